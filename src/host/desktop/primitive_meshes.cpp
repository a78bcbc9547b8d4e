/*
 * Generates the vertices, triangle indices and bounds of the built-in shapes. BuildPrimitiveMesh
 * picks a shape function, which adds its corners through a Builder and joins them by index; the
 * sphere, the capsule and the cylinder's side share BuildRevolution, which sweeps a profile round
 * Y. Winding is settled in one place, Builder::Triangle, from the vertex normals, so a shape with
 * wrong normals also gets wrong winding.
 */
#include "host/desktop/primitive_meshes.h"

#include <cmath>
#include <numbers>

namespace sneakout::desktop {

namespace {

using platform::Vec2;
using platform::Vec3;

// Appends to a MeshData it does not own, which must outlive it. Vertices have to be added before
// the triangles that index them.
class Builder {
 public:
  explicit Builder(MeshData& out) : out_(out) {}

  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    out_.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(out_.vertices.size() - 1);
  }

  // Puts the triangle's winding right by comparing it with its vertices' normals, so the shapes below
  // can be written without minding the order of their corners.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex& va = out_.vertices[a];
    const MeshVertex& vb = out_.vertices[b];
    const MeshVertex& vc = out_.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area, so this drops triangles whose
    // doubled area is below 1e-7.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate, as at a sphere's poles
    const Vec3 normals = va.normal + vb.normal + vc.normal;
    // Swapping two corners reverses the face direction. In BuildPlane the first triangle's cross
    // product is (0, -100, 0) against normals pointing up, so it is swapped.
    if (glm::dot(face, normals) < 0) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // corners in order round the edge
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  MeshData& out_;
};

// A unit cube centred on the origin. Each face has its own four vertices, 24 in all, because
// corners shared between faces could not keep flat normals.
void BuildCube(Builder& b) {
  // Each face: its normal, and two axes spanning it.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // The first axis must not be parallel to the normal: Y serves the four sides, X the top and
    // bottom. For +X, u is Y and v is Z, so corner 0 lies at (0.5, -0.5, -0.5).
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 v = glm::cross(n, u);
    uint32_t corner[4];
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const float su = uv[i].x - 0.5f;
      const float sv = uv[i].y - 0.5f;
      corner[i] = b.Vertex(n * 0.5f + u * su + v * sv, n, uv[i]);
    }
    b.Quad(corner[0], corner[1], corner[2], corner[3]);
  }
}

// A one-sided 10 x 10 square at y = 0 facing up; texture u grows towards -X and v towards -Z.
void BuildPlane(Builder& b) {
  const Vec3 n(0, 1, 0);
  const uint32_t a = b.Vertex({5, 0, 5}, n, {0, 0});
  const uint32_t c = b.Vertex({-5, 0, 5}, n, {1, 0});
  const uint32_t d = b.Vertex({-5, 0, -5}, n, {1, 1});
  const uint32_t e = b.Vertex({5, 0, -5}, n, {0, 1});
  b.Quad(a, c, d, e);
}

// A one-sided unit square facing -Z.
void BuildQuad(Builder& b) {
  const Vec3 n(0, 0, -1);
  const uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  const uint32_t c = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  const uint32_t d = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  const uint32_t e = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(a, c, d, e);
}

// A surface of revolution round Y: `profile` gives radius and height for t in 0..1 from the bottom
// pole to the top; normals come from the profile's own derivative.
template <class Profile>
void BuildRevolution(Builder& b, int rings, int segments, Profile profile) {
  const float two_pi = 2 * std::numbers::pi_v<float>;
  std::vector<uint32_t> ring_start;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / rings;
    Vec2 radius_height, normal2;  // normal2: (radial, vertical)
    profile(t, radius_height, normal2);
    // A placeholder, overwritten by the index of the ring's first vertex.
    ring_start.push_back(0);
    // One vertex more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = two_pi * static_cast<float>(s) / segments;
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      const Vec3 p = dir * radius_height.x + Vec3(0, radius_height.y, 0);
      const Vec3 n = glm::normalize(dir * normal2.x + Vec3(0, normal2.y, 0));
      const uint32_t id = b.Vertex(p, n, Vec2(static_cast<float>(s) / segments, t));
      if (s == 0) ring_start.back() = id;
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // A ring's vertices are contiguous, so ring start plus s finds them. At a pole one triangle
      // of each quad collapses and Triangle drops it: the full sphere keeps 12 * 18 * 2 - 36 =
      // 396.
      const uint32_t a = ring_start[r] + s, c = ring_start[r + 1] + s;
      b.Quad(a, a + 1, c + 1, c);
    }
}

// The profile is a half circle of radius 0.5, and on a sphere the normal is the same direction at
// unit length.
void BuildSphere(Builder& b, bool low) {
  BuildRevolution(b, low ? 6 : 12, low ? 10 : 18, [](float t, Vec2& rh, Vec2& n) {
    const float phi = std::numbers::pi_v<float> * (t - 0.5f);  // -90..90 degrees
    rh = Vec2(0.5f * std::cos(phi), 0.5f * std::sin(phi));
    n = Vec2(std::cos(phi), std::sin(phi));
  });
}

void BuildCapsule(Builder& b, bool low) {
  // Two hemispheres of radius 0.5 at y = +-0.5 joined by the side: rings 0..cap_rings make the bottom
  // cap, the rest the top one.
  const int cap_rings = low ? 3 : 6;
  BuildRevolution(b, 2 * cap_rings + 1, low ? 10 : 18, [cap_rings](float t, Vec2& rh, Vec2& n) {
    // Recovers the whole ring number from t, as rounding in the division could leave it slightly
    // off.
    const int ring = static_cast<int>(std::lround(t * static_cast<float>(2 * cap_rings + 1)));
    const bool top = ring > cap_rings;
    // The equator is used twice, once per cap, and the gap between the two forms the straight
    // side. With cap_rings = 3, rings 3 and 4 both get k = 3: radius 0.5, at y = -0.5 and y = 0.5.
    const int k = top ? ring - 1 : ring;  // 0..2*cap_rings over the two caps
    const float phi =
        std::numbers::pi_v<float> * (static_cast<float>(k) / static_cast<float>(2 * cap_rings) - 0.5f);
    rh = Vec2(0.5f * std::cos(phi), 0.5f * std::sin(phi) + (top ? 0.5f : -0.5f));
    n = Vec2(std::cos(phi), std::sin(phi));
  });
}

// Radius 0.5, from y = -1 to 1. The sweep makes only the side.
void BuildCylinder(Builder& b, bool low) {
  const int segments = low ? 8 : 18;
  const float two_pi = 2 * std::numbers::pi_v<float>;
  BuildRevolution(b, 1, segments, [](float t, Vec2& rh, Vec2& n) {
    rh = Vec2(0.5f, -1 + 2 * t);
    n = Vec2(1, 0);
  });
  // The caps need their own rim vertices, since their normals point along Y while the side's point
  // outwards.
  for (float y : {-1.0f, 1.0f}) {
    const Vec3 n(0, y, 0);
    const uint32_t centre = b.Vertex(Vec3(0, y, 0), n, Vec2(0.5f, 0.5f));
    uint32_t first = 0;
    for (int s = 0; s <= segments; ++s) {
      const float a = two_pi * static_cast<float>(s) / static_cast<float>(segments);
      const uint32_t id = b.Vertex(Vec3(0.5f * std::sin(a), y, 0.5f * std::cos(a)), n,
                                   Vec2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)));
      if (s == 0) first = id;
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
  }
}

}  // namespace

// Detail affects only the round shapes.
MeshData BuildPrimitiveMesh(platform::PrimitiveMesh mesh, MeshDetail detail) {
  MeshData out;
  Builder b(out);
  const bool low = detail == MeshDetail::Low;
  switch (mesh) {
    case platform::PrimitiveMesh::Cube:
      BuildCube(b);
      break;
    case platform::PrimitiveMesh::Plane:
      BuildPlane(b);
      break;
    case platform::PrimitiveMesh::Quad:
      BuildQuad(b);
      break;
    case platform::PrimitiveMesh::Cylinder:
      BuildCylinder(b, low);
      break;
    case platform::PrimitiveMesh::Sphere:
      BuildSphere(b, low);
      break;
    case platform::PrimitiveMesh::Capsule:
      BuildCapsule(b, low);
      break;
  }
  // Bounds follow the actual vertices, so they can be tighter than the ideal shape: the low sphere
  // has 10 segments and reaches only about 0.476 along X. A value matching no case leaves the mesh
  // empty, where front() would be invalid.
  if (!out.vertices.empty()) {
    out.bounds_min = out.bounds_max = out.vertices.front().position;
    for (const MeshVertex& v : out.vertices) {
      out.bounds_min = glm::min(out.bounds_min, v.position);
      out.bounds_max = glm::max(out.bounds_max, v.position);
    }
  }
  return out;
}

}  // namespace sneakout::desktop
