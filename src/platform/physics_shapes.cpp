// Exact tests of one collider's shape: rays, swept spheres and overlaps.
//
// Queries use Bullet's broadphase tree for the search (physics_queries.cpp) and test the shapes here,
// exactly: Bullet's own casts would report a ray that starts inside a shape and hit triangles from
// behind, and a closed-form test of a box is many times cheaper than a GJK cast.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics_internal.h"

namespace platform {

namespace physics_detail {

namespace {

// Finds where a ray or a moving sphere first meets one collider, and whether a resting sphere
// touches it. RayTest, SweepTest and OverlapTest choose by shape: boxes and meshes are handled in
// the collider's own frame and the results rotated back, while spheres and capsules stay in world
// space. Sweeps are turned into rays against the shape grown by the sphere's radius. Directions
// must have unit length and the change of frame must keep lengths, because the same t is used in
// both frames. A cast starting inside a box, sphere or capsule reports nothing, and ShapeHit is
// written only on success.
bool RayBoxLocal(const Vec3& o, const Vec3& d, const Vec3& h, float& t, Vec3& n) {
  float tnear = -kHuge, tfar = kHuge;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces cannot be divided by d[i]. It either lies outside them
    // and misses, or the axis sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    // Sign of the normal: -1 when the ray enters through the low face, +1 after a swap. From x =
    // -3 going +x against h = 0.5, t1 is 2.5, t2 is 3.5 and the normal is -x.
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tnear) {
      tnear = t1;
      axis = i;
      sign = s;
    }
    tfar = std::min(tfar, t2);
    if (tnear > tfar) return false;
  }
  // A negative tnear means the origin is already inside or the box lies behind, and neither counts
  // as an entry.
  if (axis < 0 || tnear < 0) return false;
  t = tnear;
  n = Vec3(0);
  n[axis] = sign;
  return true;
}

// Entry into a sphere centred at the origin, for an origin outside it.
bool RaySphereEntry(const Vec3& o, const Vec3& d, float r, float& t) {
  // Solves t^2 + 2bt + c = 0, which has this short form only for a unit d. From z = -3 going +z
  // with r = 1: b = -3, c = 8, disc = 1, so t = 2.
  const float b = glm::dot(o, d);
  const float c = glm::dot(o, o) - r * r;
  if (c < 0) return false;
  if (b > 0) return false;
  const float disc = b * b - c;
  if (disc < 0) return false;
  // For an origin on the surface, rounding could give a value just below 0, which is raised to 0.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment with no length would divide by zero, so it is treated as the point a.
  if (len2 < 1e-20f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float DistSqToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 d = p - ClosestOnSegment(p, a, b);
  return glm::dot(d, d);
}

// Clamping gives the nearest point of the box, so the distance is 0 for a point inside.
float DistSqToBox(const Vec3& p, const Vec3& h) {
  const Vec3 d = p - glm::clamp(p, -h, h);
  return glm::dot(d, d);
}

// Entry into the capsule around segment p0-p1, for an origin outside it.
bool RayCapsuleEntry(const Vec3& o, const Vec3& d, const Vec3& p0, const Vec3& p1, float r, float& t) {
  float best = kHuge;
  const Vec3 ba = p1 - p0;
  const float baba = glm::dot(ba, ba);
  if (baba > 1e-12f) {
    const Vec3 oa = o - p0;
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    const float a = baba - bard * bard;
    // When the ray is nearly parallel to the axis, a goes to 0. From outside, such a ray can only
    // enter through an end sphere, so the side is skipped.
    if (a > 1e-7f * baba) {
      const float b = baba * glm::dot(d, oa) - baoa * bard;
      const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      const float h = b * b - a * c;
      if (h >= 0) {
        const float tc = (-b - std::sqrt(h)) / a;
        // Position along the axis scaled by baba: 0 at p0 and baba at p1. A hit outside that range
        // is on the endless cylinder beyond the segment, where the end spheres decide instead.
        const float y = baoa + tc * bard;
        if (tc >= 0 && y >= 0 && y <= baba) best = tc;
      }
    }
  }
  float ts;
  // The end spheres refuse only origins inside themselves. An origin in the middle of a long
  // capsule could still hit one from within, which is why callers check the distance to the
  // segment first.
  if (RaySphereEntry(o - p0, d, r, ts)) best = std::min(best, ts);
  if (baba > 1e-12f && RaySphereEntry(o - p1, d, r, ts)) best = std::min(best, ts);
  if (best >= kHuge) return false;
  t = best;
  return true;
}

// A sphere of radius r swept against a box: a ray against the box grown by r with rounded edges,
// which is three boxes grown along one axis each and twelve capsules along the edges.
bool SweepBoxLocal(const Vec3& o, const Vec3& d, const Vec3& h, float r, float& t) {
  float best = kHuge, ti;
  Vec3 n;
  // Each pass moves one pair of faces out by r. A single box grown on all axes would have sharp
  // corners r * sqrt(3) from the real ones and would report contact too early.
  for (int i = 0; i < 3; ++i) {
    Vec3 e = h;
    e[i] += r;
    if (RayBoxLocal(o, d, e, ti, n)) best = std::min(best, ti);
  }
  for (int a = 0; a < 3; ++a) {
    // Axis a runs along the edge while sb and sc pick its side on the other two axes: four edges
    // for each of three axes. The capsule ends also round off the corners.
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    for (int sb = -1; sb <= 1; sb += 2)
      for (int sc = -1; sc <= 1; sc += 2) {
        Vec3 p0, p1;
        p0[a] = -h[a];
        p1[a] = h[a];
        p0[b] = p1[b] = static_cast<float>(sb) * h[b];
        p0[c] = p1[c] = static_cast<float>(sc) * h[c];
        if (RayCapsuleEntry(o, d, p0, p1, r, ti)) best = std::min(best, ti);
      }
  }
  if (best >= kHuge) return false;
  t = best;
  return true;
}

// Ericson, Real-Time Collision Detection 5.1.5.
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Checks the regions nearest a corner or an edge first, returning as soon as one fits. What
  // remains projects inside the triangle, where va, vb and vc divided by their sum are the corner
  // weights.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Front side only: the side cross(b - a, c - a) points to.
bool RayTriangleFront(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float& t) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  // det is positive only when d runs against the front normal, so this drops back faces, rays
  // parallel to the triangle and triangles with almost no area.
  if (det <= 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = o - a;
  const float u = glm::dot(s, p) * inv;
  // u, v and u + v may equal their bounds, so a ray exactly on an edge counts as a hit.
  if (u < 0 || u > 1) return false;
  const Vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < 0 || u + v > 1) return false;
  const float ti = glm::dot(e2, q) * inv;
  if (ti < 0) return false;
  t = ti;
  return true;
}

Vec3 Corner(const btVector3* triangle, int i) {
  return Glm(triangle[i]);
}

// Receives candidate triangles from Bullet and keeps the nearest front-face hit. o and d must be
// set first, in the mesh's frame; best stays at kHuge when nothing was hit.
struct MeshRay final : btTriangleCallback {
  Vec3 o, d;
  float best = kHuge;
  Vec3 normal{0, 0, 0};
  void processTriangle(btVector3* tri, int, int) override {
    const Vec3 a = Corner(tri, 0), b = Corner(tri, 1), c = Corner(tri, 2);
    float t;
    if (RayTriangleFront(o, d, a, b, c, t) && t < best) {
      best = t;
      normal = glm::normalize(glm::cross(b - a, c - a));
    }
  }
};

// Keeps the triangle that the moving sphere touches first, so SweepTest can work out contact point
// and normal once at the end. o, d and r must be set before the cast.
struct MeshSweep final : btTriangleCallback {
  Vec3 o, d;
  float r = 0;
  float best = kHuge;
  bool overlapping = false;
  Vec3 a_, b_, c_;  // the triangle hit first
  void processTriangle(btVector3* tri, int, int) override {
    const Vec3 a = Corner(tri, 0), b = Corner(tri, 1), c = Corner(tri, 2);
    const Vec3 q = ClosestOnTriangle(o, a, b, c);
    // One triangle closer than r at the start spoils the whole sweep, whatever the others report.
    // Touching at exactly r is still allowed.
    if (glm::dot(o - q, o - q) < r * r) {
      overlapping = true;
      return;
    }
    float t = kHuge, ti;
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len > 1e-12f) {
      // When the sphere rests on the face, its centre is r in front of it, so the centre's ray is
      // tested against the triangle moved out by r. The three capsules below cover contact with
      // edges and corners.
      const Vec3 off = n * (r / len);
      if (RayTriangleFront(o, d, a + off, b + off, c + off, ti)) t = std::min(t, ti);
    }
    if (RayCapsuleEntry(o, d, a, b, r, ti)) t = std::min(t, ti);
    if (RayCapsuleEntry(o, d, b, c, r, ti)) t = std::min(t, ti);
    if (RayCapsuleEntry(o, d, c, a, r, ti)) t = std::min(t, ti);
    if (t < best) {
      best = t;
      a_ = a;
      b_ = b;
      c_ = c;
    }
  }
};

struct MeshOverlap final : btTriangleCallback {
  Vec3 c;
  float r2 = 0;
  bool hit = false;
  void processTriangle(btVector3* tri, int, int) override {
    // Bullet keeps calling for the remaining triangles after a match; this spares them the
    // distance work.
    if (hit) return;
    const Vec3 q = ClosestOnTriangle(c, Corner(tri, 0), Corner(tri, 1), Corner(tri, 2));
    hit = glm::dot(c - q, c - q) <= r2;
  }
};

// The part [t0, t1] of a ray inside the box lo..hi (the origin may be inside).
bool ClipToBox(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi, float tmax, float& t0,
               float& t1) {
  // Begins at 0 rather than at the entry point, so an origin inside the box keeps the part in
  // front of it.
  t0 = 0;
  t1 = tmax;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool RayTest(const Geometry& g, const Vec3& o, const Vec3& d, float tmax, ShapeHit& hit) {
  float t = 0;
  Vec3 n;
  switch (g.kind) {
    case ColliderShape::Box: {
      // The origin is moved and rotated into the box's frame, but the direction is only rotated.
      const Vec3 lo = g.inverse * (o - g.center), ld = g.inverse * d;
      if (!RayBoxLocal(lo, ld, g.half, t, n)) return false;
      n = g.rotation * n;
      break;
    }
    case ColliderShape::Sphere:
      if (!RaySphereEntry(o - g.center, d, g.radius, t)) return false;
      n = glm::normalize(o + d * t - g.center);
      break;
    case ColliderShape::Capsule: {
      // RayCapsuleEntry expects an origin outside, so inside starts are ruled out here.
      if (DistSqToSegment(o, g.seg0, g.seg1) < g.radius * g.radius) return false;
      if (!RayCapsuleEntry(o, d, g.seg0, g.seg1, g.radius, t)) return false;
      const Vec3 p = o + d * t;
      n = glm::normalize(p - ClosestOnSegment(p, g.seg0, g.seg1));
      break;
    }
    case ColliderShape::Mesh: {
      if (!g.mesh) return false;
      MeshRay cb;
      cb.o = g.inverse * (o - g.center);
      cb.d = g.inverse * d;
      float t0, t1;
      // Limits the ray to the mesh bounds, so a very large tmax does not hand Bullet equally
      // distant end points.
      if (!ClipToBox(cb.o, cb.d, Glm(g.mesh->getLocalAabbMin()), Glm(g.mesh->getLocalAabbMax()), tmax, t0,
                     t1))
        return false;
      // Bullet gets only the clipped piece, but cb.o is still the true origin, so cb.best is
      // measured from there and t0 must not be added.
      g.mesh->performRaycast(&cb, Bt(cb.o + cb.d * t0), Bt(cb.o + cb.d * t1));
      if (cb.best >= kHuge) return false;
      t = cb.best;
      n = g.rotation * cb.normal;
      break;
    }
  }
  // The shape tests above do not apply tmax themselves, so the range is enforced here for all of
  // them. A hit at exactly tmax counts.
  if (t > tmax) return false;
  hit.t = t;
  hit.point = o + d * t;
  hit.normal = n;
  return true;
}

bool SweepTest(const Geometry& g, const Vec3& o, const Vec3& d, float r, float tmax, ShapeHit& hit) {
  float t = 0;
  Vec3 n, point;
  switch (g.kind) {
    case ColliderShape::Box: {
      const Vec3 lo = g.inverse * (o - g.center), ld = g.inverse * d;
      // SweepBoxLocal needs a start outside the rounded box. Without this check, a sphere already
      // touching the box could report the far side of an edge capsule.
      if (DistSqToBox(lo, g.half) < r * r) return false;
      if (!SweepBoxLocal(lo, ld, g.half, r, t)) return false;
      const Vec3 p = lo + ld * t;
      // Nearest box point to the centre at contact. With half size 0.5 and r = 0.25, a sphere
      // falling from y = 3 stops at t = 2.25 with its centre at 0.75, touching y = 0.5 with normal
      // +y.
      const Vec3 q = glm::clamp(p, -g.half, g.half);
      n = g.rotation * glm::normalize(p - q);
      point = g.center + g.rotation * q;
      break;
    }
    case ColliderShape::Sphere: {
      // Two spheres touch when their centres are the sum of the radii apart. With r = 0.5 and
      // g.radius = 1, a direct approach from distance 5 hits at 3.5; the contact point then uses
      // g.radius alone.
      const float rr = r + g.radius;
      if (!RaySphereEntry(o - g.center, d, rr, t)) return false;
      n = glm::normalize(o + d * t - g.center);
      point = g.center + n * g.radius;
      break;
    }
    case ColliderShape::Capsule: {
      const float rr = r + g.radius;
      if (DistSqToSegment(o, g.seg0, g.seg1) < rr * rr) return false;
      if (!RayCapsuleEntry(o, d, g.seg0, g.seg1, rr, t)) return false;
      const Vec3 p = o + d * t;
      const Vec3 q = ClosestOnSegment(p, g.seg0, g.seg1);
      n = glm::normalize(p - q);
      point = q + n * g.radius;
      break;
    }
    case ColliderShape::Mesh: {
      if (!g.mesh) return false;
      MeshSweep cb;
      cb.o = g.inverse * (o - g.center);
      cb.d = g.inverse * d;
      cb.r = r;
      float t0, t1;
      const Vec3 grow(r);
      // The bounds are grown by r because the centre may still be outside the mesh box when the
      // sphere touches a triangle.
      if (!ClipToBox(cb.o, cb.d, Glm(g.mesh->getLocalAabbMin()) - grow, Glm(g.mesh->getLocalAabbMax()) + grow,
                     tmax, t0, t1))
        return false;
      // Triangles near the start decide whether the sphere begins inside, so the cast starts at 0.
      g.mesh->performConvexcast(&cb, Bt(cb.o), Bt(cb.o + cb.d * t1), Bt(-grow), Bt(grow));
      if (cb.overlapping || cb.best >= kHuge) return false;
      t = cb.best;
      const Vec3 p = cb.o + cb.d * t;
      const Vec3 q = ClosestOnTriangle(p, cb.a_, cb.b_, cb.c_);
      n = g.rotation * glm::normalize(p - q);
      point = g.center + g.rotation * q;
      break;
    }
  }
  // If the centre lies on the contact point at impact, normalising a zero vector gives no usable
  // normal, and the hit is dropped.
  if (t > tmax || !Finite(n)) return false;
  hit.t = t;
  hit.point = point;
  hit.normal = n;
  return true;
}

// Touching at exactly the limit counts as overlap in each shape. Squared distances are compared,
// which avoids square roots.
bool OverlapTest(const Geometry& g, const Vec3& c, float r) {
  switch (g.kind) {
    case ColliderShape::Box:
      return DistSqToBox(g.inverse * (c - g.center), g.half) <= r * r;
    case ColliderShape::Sphere: {
      const Vec3 d = c - g.center;
      return glm::dot(d, d) <= (r + g.radius) * (r + g.radius);
    }
    case ColliderShape::Capsule:
      return DistSqToSegment(c, g.seg0, g.seg1) <= (r + g.radius) * (r + g.radius);
    case ColliderShape::Mesh: {
      if (!g.mesh) return false;
      MeshOverlap cb;
      cb.c = g.inverse * (c - g.center);
      cb.r2 = r * r;
      // The box only selects candidate triangles. A mesh counts as a surface, so a sphere inside a
      // closed mesh that reaches no triangle does not overlap it.
      g.mesh->processAllTriangles(&cb, Bt(cb.c - Vec3(r)), Bt(cb.c + Vec3(r)));
      return cb.hit;
    }
  }
  return false;
}

}  // namespace physics_detail

}  // namespace platform
