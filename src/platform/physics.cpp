// The physics world: Bullet objects kept in step with the scene graph, the fixed step with its
// reports, and scene queries.
//
// Each collider is one Bullet collision object, except the solid colliders of a Rigidbody, which are
// the shape of that body's btRigidBody (the collider's own shape for one collider, a compound for
// several). Triggers on a body are objects of their own that follow the body. Every object's user
// pointer leads to an ObjectInfo; the pair filter and the reports read only that.
//
// Queries use Bullet's broadphase tree for the search and test the shapes here, exactly: Bullet's own
// casts would report a ray that starts inside a shape and hit triangles from behind, and a closed-form
// test of a box is many times cheaper than a GJK cast.

#include "platform/physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace platform {

namespace physics_detail {

// --- Small math -------------------------------------------------------------------------------------

namespace {

constexpr float kMinExtent = 1e-3f;  // the smallest half size or radius Bullet is given
// Bullet takes a mass of 0 to mean an immovable body, so a dynamic body is given at least this
// much.
constexpr float kMinMass = 1e-4f;
// Stands for "no hit yet" in the distance tests; a best distance that is still this large is
// turned into a miss.
constexpr float kHuge = 1e30f;

btVector3 Bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 Glm(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float MaxOf(const Vec3& v) {
  return std::max(v.x, std::max(v.y, v.z));
}
float MinOf(const Vec3& v) {
  return std::min(v.x, std::min(v.y, v.z));
}

}  // namespace

struct Pose {
  Vec3 p{0, 0, 0};
  Quat q = QuatIdentity();
  // Compared exactly on purpose: the question is whether anything touched the pose, not whether
  // two poses are close. A pose holding a NaN never equals itself and so always looks changed.
  bool operator==(const Pose& o) const { return p == o.p && q == o.q; }
};

namespace {

// The pose b, given in the frame of a, brought into the frame a is given in. With a at (1, 0, 0)
// turned 90 degrees about Y and b at (0, 0, 2), the result lies at (3, 0, 0). Scale plays no part,
// so callers multiply it in beforehand.
Pose Compose(const Pose& a, const Pose& b) {
  return {a.p + a.q * b.p, a.q * b.q};
}
// Built so that Compose(a, Inverse(a)) is the identity; WriteBack uses it to get from the Bullet
// body's frame back to the transform's.
Pose Inverse(const Pose& a) {
  const Quat iq = glm::inverse(a.q);
  return {iq * -a.p, iq};
}
bool Finite(const Pose& p) {
  return Finite(p.p) && Finite(p.q);
}
// Normalised here because products of many rotations drift from unit length. Bullet's quaternion
// takes x, y, z, w, while glm's constructor takes w first.
btTransform Bt(const Pose& pose) {
  const Quat q = glm::normalize(pose.q);
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(pose.p));
}
Pose Glm(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return {Glm(t.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z())};
}

}  // namespace

// A walk up the scene graph from a transform: the pose of `point` (given in that transform's space)
// in the space of `stop` (null: the world), the product of the scales on the way, and which
// transforms were passed, so a change of parents shows.
struct Chain {
  Pose pose;
  Vec3 scale{1, 1, 1};
  // A hash of the transforms passed, compared by SyncStatics to notice a new parent.
  uint64_t links = 0;
  bool reached = true;
};

namespace {

// Applies scale, rotation and translation of each level from the inside out, as
// Transform::TransformPoint does, while rotation and scale are also gathered on their own. The
// point (1, 0, 0) under a local scale of 2 at position (5, 0, 0) ends at (7, 0, 0). When `from` is
// already `stop`, the loop does not run and the point comes back unchanged with scale 1.
Chain Walk(const Transform* from, const Transform* stop, const Vec3& point) {
  Chain c;
  c.pose.p = point;
  const Transform* t = from;
  for (; t && t != stop; t = t->parent()) {
    const Vec3 s = t->localScale();
    const Quat r = t->localRotation();
    c.pose.p = r * (c.pose.p * s) + t->localPosition();
    c.pose.q = r * c.pose.q;
    c.scale = s * c.scale;
    // Multiplying after each xor makes the value depend on the order of the transforms as well as
    // on which they are.
    c.links = (c.links ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 0x100000001b3ull;
  }
  // False only when a stop was given and the walk ran past the root without meeting it, which
  // tells SyncBody that a collider has left its body.
  c.reached = t == stop;
  return c;
}

}  // namespace

// The local poses up a transform's parents as last seen. Comparing them is the whole per-step cost
// of an unmoved static collider: no pose is composed unless one of them changed.
struct ChainSnapshot {
  static constexpr int kMaxDepth = 6;
  struct Level {
    const Transform* t;
    Vec3 p;
    Quat q;
    Vec3 s;
  };
  int depth = -1;  // -1: nothing taken, or too deep to keep
  Level levels[kMaxDepth];

  // The pointer is compared first, so a chain that has become shorter meets null and fails before
  // anything is read through it. A chain that has become longer passes the loop but leaves `t`
  // non-null at the end.
  bool Same(const Transform* from) const {
    if (depth < 0) return false;
    const Transform* t = from;
    for (int i = 0; i < depth; ++i, t = t->parent()) {
      const Level& l = levels[i];
      if (t != l.t || t->localPosition() != l.p || t->localRotation() != l.q || t->localScale() != l.s)
        return false;
    }
    return t == nullptr;
  }
  void Take(const Transform* from) {
    depth = 0;
    for (const Transform* t = from; t; t = t->parent()) {
      // A seventh level does not fit. The snapshot then stays invalid, Same answers false at each
      // check, and the collider gets a full walk each time: slower, with the same result.
      if (depth == kMaxDepth) {
        depth = -1;
        return;
      }
      levels[depth++] = {t, t->localPosition(), t->localRotation(), t->localScale()};
    }
  }
};

// A collider's own fields that shape its Bullet side, as last seen.
struct FieldSnapshot {
  Vec3 center{0, 0, 0};
  // Holds whatever sizes the shape has: a box's size, a sphere's radius in x, a capsule's radius
  // and height, a mesh's corner count in x.
  Vec3 dims{0, 0, 0};
  int extra = 0;
  bool trigger = false;
  int layer = 0;
  bool operator==(const FieldSnapshot& o) const {
    return center == o.center && dims == o.dims && extra == o.extra && trigger == o.trigger &&
           layer == o.layer;
  }
};

namespace {

// Reads the component as game code sees it now, without scale, which the chain snapshot covers.
// Unused members keep their defaults, so two snapshots of one collider compare equal unless a
// field that matters to its shape changed.
FieldSnapshot FieldsOf(const Collider& c) {
  FieldSnapshot f;
  f.center = c.center;
  f.trigger = c.isTrigger;
  f.layer = c.gameObject()->layer();
  switch (c.shapeType()) {
    case ColliderShape::Box:
      f.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      f.dims.x = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      f.dims = {capsule.radius, capsule.height, 0};
      f.extra = capsule.direction;
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      // Only the number of corners enters, so the comparison costs the same for a mesh of any
      // size.
      f.dims.x = static_cast<float>(mesh.triangles.size());
      f.extra = static_cast<int>(mesh.mesh);
      break;
    }
  }
  return f;
}

}  // namespace

// What a collider's Bullet shape is made from, in world units. Equal params give equal shapes.
struct ShapeParams {
  ColliderShape kind = ColliderShape::Box;
  Vec3 half{0, 0, 0};
  float radius = 0;
  // Half the distance between the centres of a capsule's two caps; 0 makes it a sphere.
  float half_segment = 0;
  int axis = 1;
  PrimitiveMesh primitive = PrimitiveMesh::Cube;
  size_t corners = 0;
  // Used by meshes only; the other kinds have the scale worked into their sizes already.
  Vec3 scale{1, 1, 1};
  bool operator==(const ShapeParams& o) const {
    return kind == o.kind && half == o.half && radius == o.radius && half_segment == o.half_segment &&
           axis == o.axis && primitive == o.primitive && corners == o.corners && scale == o.scale;
  }
};

namespace {

// Turns a collider's own sizes and its world scale into the sizes Bullet and the queries use. The
// absolute scale serves for all kinds but the mesh, since mirroring does not alter a box, sphere
// or capsule. Sizes are raised to kMinExtent, so a flat or zero-sized collider still has some
// thickness.
ShapeParams ParamsOf(const Collider& c, const Vec3& lossy_scale) {
  ShapeParams params;
  params.kind = c.shapeType();
  const Vec3 s = glm::abs(lossy_scale);
  switch (params.kind) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      params.half = glm::max(glm::abs(box.size) * s * 0.5f, Vec3(kMinExtent));
      break;
    }
    case ColliderShape::Sphere:
      // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 under
      // scale (1, 2, 3) gives 1.5.
      params.radius =
          std::max(std::fabs(static_cast<const SphereCollider&>(c).radius) * MaxOf(s), kMinExtent);
      break;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      params.axis = std::clamp(capsule.direction, 0, 2);
      // The larger scale of the two axes across the capsule widens it, the one along it stretches
      // it. Radius 0.5 and height 2 along Y under scale (1, 2, 1) give radius 0.5, half height 2
      // and a half segment of 1.5. A height below the diameter leaves a half segment of 0.
      const float across = std::max(s[(params.axis + 1) % 3], s[(params.axis + 2) % 3]);
      params.radius = std::max(std::fabs(capsule.radius) * across, kMinExtent);
      const float half_height = std::fabs(capsule.height) * s[params.axis] * 0.5f;
      params.half_segment = std::max(0.0f, half_height - params.radius);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      params.primitive = mesh.mesh;
      params.corners = mesh.triangles.size();
      // Keeps its signs, because MakeShape has to know whether the scale mirrors the faces.
      params.scale = lossy_scale;
      break;
    }
  }
  return params;
}

}  // namespace

// A collider's shape in the world as the queries see it.
struct Geometry {
  bool valid = false;
  ColliderShape kind = ColliderShape::Box;
  Vec3 center{0, 0, 0};
  glm::mat3 rotation{1.0f};
  glm::mat3 inverse{1.0f};  // world to local
  Vec3 half{0, 0, 0};
  float radius = 0;
  Vec3 seg0{0, 0, 0}, seg1{0, 0, 0};  // a capsule's inner segment, world
  btBvhTriangleMeshShape* mesh = nullptr;
};

namespace {

// Prepares what the exact tests need so that a query does no setup per collider. It has to be
// called again whenever the params or the pose change, or queries would answer for the old place.
// `mesh` is null for all kinds but the mesh.
Geometry MakeGeometry(const ShapeParams& params, const Pose& pose, btBvhTriangleMeshShape* mesh) {
  Geometry g;
  g.valid = true;
  g.kind = params.kind;
  g.center = pose.p;
  g.rotation = glm::mat3_cast(glm::normalize(pose.q));
  // The transpose of a pure rotation is its inverse; this holds because the quaternion was
  // normalised just before.
  g.inverse = glm::transpose(g.rotation);
  g.half = params.half;
  g.radius = params.radius;
  if (params.kind == ColliderShape::Capsule) {
    // Column `axis` of the rotation is that local axis as seen in the world.
    const Vec3 axis = g.rotation[params.axis];
    g.seg0 = g.center - axis * params.half_segment;
    g.seg1 = g.center + axis * params.half_segment;
  }
  g.mesh = mesh;
  return g;
}

}  // namespace

struct ColliderSlot;
struct BodySlot;

// What a Bullet object's user pointer leads to.
struct ObjectInfo {
  ColliderSlot* collider = nullptr;  // null for a body with several solid colliders
  BodySlot* body = nullptr;          // the body the object moves with; null when static
  bool trigger = false;
  bool dynamic = false;
  bool empty = false;  // a body without solid colliders: simulated, never paired
  int layer = 0;
};

// None has nothing in Bullet. Static and BodyTrigger have a collision object of their own, the
// latter following a body. BodySolid has none, its shape being part of the body's btRigidBody.
// Unplace relies on this to know what to undo.
enum class Placement { None, Static, BodyTrigger, BodySolid };

struct ColliderSlot {
  Collider* collider = nullptr;
  int id = 0;
  // The slot's place in WorldImpl::colliders, corrected whenever another slot is swapped into a
  // gap, so removal needs no search.
  size_t index = 0;
  // False from registration until Prepare first places the collider.
  bool built = false;
  Placement placement = Placement::None;
  BodySlot* body = nullptr;
  bool trigger = false;
  int layer = 0;
  ShapeParams params;
  bool has_shape = false;  // `shape` was made from `params` (it may still be null: nothing to collide)
  Chain seen;              // the last walk: to the world when static, to the body's transform otherwise
  Pose rel;                // on a body: the shape's pose in the frame of the body's transform
  Pose placed;             // the shape's world pose as Bullet and the queries have it
  std::unique_ptr<btTriangleMesh> triangle_mesh;  // before `shape`, which points into it
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers on bodies
  ObjectInfo info;
  Geometry geom;
  ChainSnapshot chain;  // static colliders: the transforms up to the root
  FieldSnapshot fields;
  bool warned = false;
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  int id = 0;
  size_t index = 0;
  // FindBody passes over a body until this is set, so colliders cannot attach to one that Prepare
  // has not reached.
  bool built = false;
  bool dirty = true;                  // the btRigidBody must be made again from `solids`
  std::vector<ColliderSlot*> solids;  // by instance id; the compound's children in this order
  std::vector<ColliderSlot*> triggers;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  bool in_world = false;
  ObjectInfo info;
  Pose offset;  // the Bullet body's frame in the transform's frame
  Chain seen;   // the transform's world pose as the body last left it
  bool kinematic = false;
  float mass = 0;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  int layer = 0;
  // The velocity going into the step. Reports use it because after the step the impact has already
  // changed the body's velocity.
  Vec3 pre_velocity{0, 0, 0};
  Pose pre_pose;         // the Bullet pose before the step, for frozen axes
  bool gliding = false;  // a kinematic body on its way to a MovePosition/MoveRotation target
  Pose target;           // where the transform is during this step
};

// Identifies a touching pair from step to step. The default comparison orders by a, then b, then
// trigger, and the merge in Report needs both lists in that order. As `trigger` is part of the
// key, a collider that switches to being a trigger ends one pair and starts another.
struct PairKey {
  int a = 0, b = 0;  // instance ids, a < b
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct ContactRecord {
  Vec3 point;
  Vec3 normal;  // towards the pair's `a`
  float separation;
};

struct Pair {
  PairKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  // A range in the contact list that belongs to the same step; trigger pairs have a count of 0.
  uint32_t first = 0, count = 0;  // contact records
};

struct RawContact {
  PairKey key;
  Collider* a;
  Collider* b;
  ContactRecord record;
};

// Exits of pairs whose collider left the world between steps; the colliders' memory lasts until the
// end of the frame at least, and Forget drops entries whose collider goes sooner.
struct PendingExit {
  PairKey key;
  Collider* a;
  Collider* b;
  // Handles, because a rigidbody may be destroyed before the exit is delivered; ExitOf then passes
  // null.
  Handle<Rigidbody> ra, rb;
};

// One report, filled in before any handler runs. Handlers may disable colliders or bodies, so
// bodies and velocities are copied here and not looked up during the dispatch.
struct Event {
  enum class Kind { Exit, Enter, Stay } kind;
  PairKey key;
  Collider* a;
  Collider* b;
  Rigidbody* ra;
  Rigidbody* rb;
  Vec3 va, vb;
  uint32_t first, count;
};

namespace {

const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Shifted as unsigned so that layer 31 works as well; Bullet takes the bits as an int.
int Group(int layer) {
  return static_cast<int>(1u << layer);
}

// Decides which objects Bullet pairs at all; everything the reports promise is decided here.
struct PairFilter final : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectInfo* i0 = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectInfo* i1 = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // An object without solid colliders is simulated but has nothing to touch with.
    if (!i0 || !i1 || i0->empty || i1->empty) return false;
    // Keeps a trigger on a body from reporting that same body's solid colliders.
    if (i0->body && i0->body == i1->body) return false;
    // One direction is enough, since SetLayerCollision writes both rows of the matrix alike.
    if ((((*matrix)[static_cast<size_t>(i0->layer)] >> i1->layer) & 1u) == 0) return false;
    // A trigger needs a body on at least one side, kinematic or not, so two static triggers never
    // pair. Solid shapes need a dynamic one: a kinematic body against a wall or another kinematic
    // body gives no pair.
    if (i0->trigger || i1->trigger) return i0->body || i1->body;
    return i0->dynamic || i1->dynamic;
  }
};

// Bullet keeps the predictive contacts of continuous collision among the ordinary manifolds; they
// are guesses about the next step and must not count as touching.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Looked up by address in Bullet's own list, for manifolds that hold at least one contact.
  bool IsPredictive(const btPersistentManifold* m) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
      if (m_predictiveManifolds[i] == m) return true;
    return false;
  }
};

}  // namespace

// --- Exact shape tests ------------------------------------------------------------------------------
//
// Rays have unit directions, so t is a distance. A test returns false when its origin starts inside
// the shape (or, for sweeps, when the sphere starts overlapping it).

namespace {

// Intersects the ray with the three pairs of faces of a box centred at the origin and keeps the
// latest entry and the earliest exit. From (-3, 0, 0) along +X against half size 1, the X faces
// give 2 and 4, so t is 2 and the normal is (-1, 0, 0).
bool RayBoxLocal(const Vec3& o, const Vec3& d, const Vec3& h, float& t, Vec3& n) {
  float tnear = -kHuge, tfar = kHuge;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them: it is either between them all the way or
    // misses. Dividing by such a small number is avoided.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    float s = -1;
    // Travelling in the negative direction the ray enters through the positive face, so the
    // distances swap and the normal flips.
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
  // A negative entry means the origin is inside or the box is behind it; both count as no hit. An
  // origin exactly on the face it enters gives t = 0.
  if (axis < 0 || tnear < 0) return false;
  t = tnear;
  n = Vec3(0);
  n[axis] = sign;
  return true;
}

// Entry into a sphere centred at the origin, for an origin outside it.
bool RaySphereEntry(const Vec3& o, const Vec3& d, float r, float& t) {
  const float b = glm::dot(o, d);
  const float c = glm::dot(o, o) - r * r;
  // An origin inside is no hit, and neither is one outside that moves away from the centre.
  if (c < 0) return false;
  if (b > 0) return false;
  // With a unit direction the quadratic loses its leading factor. From (0, 0, -5) along +Z with
  // radius 1, b is -5, c is 24 and disc is 1, so t is 4.
  const float disc = b * b - c;
  if (disc < 0) return false;
  // On the surface, rounding can make the root slightly negative; it counts as a hit at 0.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment of no length is a point; dividing by its squared length would fail.
  if (len2 < 1e-20f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float DistSqToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 d = p - ClosestOnSegment(p, a, b);
  return glm::dot(d, d);
}

float DistSqToBox(const Vec3& p, const Vec3& h) {
  // A point inside the box clamps to itself and so has distance 0.
  const Vec3 d = p - glm::clamp(p, -h, h);
  return glm::dot(d, d);
}

// Entry into the capsule around segment p0-p1, for an origin outside it.
bool RayCapsuleEntry(const Vec3& o, const Vec3& d, const Vec3& p0, const Vec3& p1, float r, float& t) {
  // Takes the earliest entry into the cylinder's side or into either end sphere. The parts overlap
  // inside the capsule, but for an origin outside it the smallest of the entries is the one on the
  // outer surface.
  float best = kHuge;
  const Vec3 ba = p1 - p0;
  const float baba = glm::dot(ba, ba);
  if (baba > 1e-12f) {
    const Vec3 oa = o - p0;
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    const float a = baba - bard * bard;
    // This shrinks to 0 as the ray becomes parallel to the segment. The side cannot then be the
    // first thing hit, so the end spheres decide alone.
    if (a > 1e-7f * baba) {
      const float b = baba * glm::dot(d, oa) - baoa * bard;
      const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      const float h = b * b - a * c;
      if (h >= 0) {
        const float tc = (-b - std::sqrt(h)) / a;
        // The hit's position along the segment, scaled by the squared length: between 0 and baba
        // it lies on the side, beyond that the end spheres take over.
        const float y = baoa + tc * bard;
        if (tc >= 0 && y >= 0 && y <= baba) best = tc;
      }
    }
  }
  float ts;
  if (RaySphereEntry(o - p0, d, r, ts)) best = std::min(best, ts);
  // Skipped for a segment of no length, where both ends are the same sphere.
  if (baba > 1e-12f && RaySphereEntry(o - p1, d, r, ts)) best = std::min(best, ts);
  if (best >= kHuge) return false;
  t = best;
  return true;
}

// A sphere of radius r swept against a box: a ray against the box grown by r with rounded edges,
// which is three boxes grown along one axis each and twelve capsules along the edges.
bool SweepBoxLocal(const Vec3& o, const Vec3& d, const Vec3& h, float r, float& t) {
  // Needs a start that does not overlap the box, which SweepTest checks beforehand. For half size
  // (1, 1, 1) and r = 0.5 the first grown box is (1.5, 1, 1), which moves only the X faces
  // outwards and leaves rounded edges and corners to the capsules.
  float best = kHuge, ti;
  Vec3 n;
  for (int i = 0; i < 3; ++i) {
    Vec3 e = h;
    e[i] += r;
    if (RayBoxLocal(o, d, e, ti, n)) best = std::min(best, ti);
  }
  for (int a = 0; a < 3; ++a) {
    // Runs along axis a at the four sign combinations of the other two, which makes twelve edges
    // in all. The capsules' round ends also cover the corners.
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
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  // The tests run from corners to edges to the face, and each return handles the region of space
  // that is nearest to that corner or edge. Later tests count on the earlier regions being ruled
  // out, so their order matters.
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
  // Reached only when the point projects into the triangle; va, vb and vc divided by their sum are
  // the weights of the corners.
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Front side only: the side cross(b - a, c - a) points to.
bool RayTriangleFront(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float& t) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = glm::cross(d, e2);
  const float det = glm::dot(e1, p);
  // Positive only when the ray runs against the triangle's normal, so this one test drops both
  // faces seen from behind and rays parallel to the plane.
  if (det <= 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = o - a;
  const float u = glm::dot(s, p) * inv;
  // u and v are the weights of b and c; the hit is inside when neither is negative and their sum
  // is at most 1.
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

// Receives the triangles Bullet finds near the ray and keeps the nearest front-side hit.
// Everything is in the mesh's local space, so RayTest has to turn the normal back into the world.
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

// Collects the earliest contact of a moving sphere with any of the triangles, in the mesh's local
// space. The triangle is kept as well, because SweepTest works out the touching point from it
// afterwards.
struct MeshSweep final : btTriangleCallback {
  Vec3 o, d;
  float r = 0;
  float best = kHuge;
  bool overlapping = false;
  Vec3 a_, b_, c_;  // the triangle hit first
  void processTriangle(btVector3* tri, int, int) override {
    const Vec3 a = Corner(tri, 0), b = Corner(tri, 1), c = Corner(tri, 2);
    const Vec3 q = ClosestOnTriangle(o, a, b, c);
    // A single triangle overlapping the start is enough for SweepTest to reject the whole mesh,
    // whatever lies further ahead.
    if (glm::dot(o - q, o - q) < r * r) {
      overlapping = true;
      return;
    }
    float t = kHuge, ti;
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len > 1e-12f) {
      // The sphere's centre meets the face when it reaches the plane moved out by r along the
      // normal. Only the front side is moved, so the back of a face is not hit; the capsules
      // around the edges are met from any side.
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
    // Bullet goes on calling for each triangle in range, so a hit already found must not be
    // overwritten by a later miss.
    if (hit) return;
    const Vec3 q = ClosestOnTriangle(c, Corner(tri, 0), Corner(tri, 1), Corner(tri, 2));
    hit = glm::dot(c - q, c - q) <= r2;
  }
};

// The part [t0, t1] of a ray inside the box lo..hi (the origin may be inside).
bool ClipToBox(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi, float tmax, float& t0,
               float& t1) {
  // Starting at 0 keeps the part behind the origin out: from inside the box t0 stays 0. With the
  // box from 2 to 4 along the ray and tmax 3, the result is 2 to 3.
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

struct ShapeHit {
  float t = 0;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
};

// Tests one shape and fills `hit` only when it is met within tmax. Boxes and meshes are tested in
// their local space; turning and moving a ray does not change lengths, so t needs no conversion,
// only the normal is turned back.
bool RayTest(const Geometry& g, const Vec3& o, const Vec3& d, float tmax, ShapeHit& hit) {
  float t = 0;
  Vec3 n;
  switch (g.kind) {
    case ColliderShape::Box: {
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
      // RayCapsuleEntry assumes an origin outside the capsule, so this has to come first.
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
      if (!ClipToBox(cb.o, cb.d, Glm(g.mesh->getLocalAabbMin()), Glm(g.mesh->getLocalAabbMax()), tmax, t0,
                     t1))
        return false;
      // Only the stretch within the mesh's bounds is handed to Bullet, which keeps a ray with a
      // huge or infinite limit finite. MeshRay still measures from the full ray's origin, so its
      // distances need no correction.
      g.mesh->performRaycast(&cb, Bt(cb.o + cb.d * t0), Bt(cb.o + cb.d * t1));
      if (cb.best >= kHuge) return false;
      t = cb.best;
      n = g.rotation * cb.normal;
      break;
    }
  }
  if (t > tmax) return false;
  hit.t = t;
  hit.point = o + d * t;
  hit.normal = n;
  return true;
}

// Sweeps a sphere of radius r and reports how far its centre travels, the touching point on the
// shape's surface and the normal from there towards the centre. As in RayTest, `hit` is left alone
// on a miss.
bool SweepTest(const Geometry& g, const Vec3& o, const Vec3& d, float r, float tmax, ShapeHit& hit) {
  float t = 0;
  Vec3 n, point;
  switch (g.kind) {
    case ColliderShape::Box: {
      const Vec3 lo = g.inverse * (o - g.center), ld = g.inverse * d;
      // The sweep below is only right for a start clear of the box; a sphere that exactly touches
      // it still counts as clear.
      if (DistSqToBox(lo, g.half) < r * r) return false;
      if (!SweepBoxLocal(lo, ld, g.half, r, t)) return false;
      // p is the sphere's centre at contact; the nearest point of the box to it is where they
      // touch.
      const Vec3 p = lo + ld * t;
      const Vec3 q = glm::clamp(p, -g.half, g.half);
      n = g.rotation * glm::normalize(p - q);
      point = g.center + g.rotation * q;
      break;
    }
    case ColliderShape::Sphere: {
      // A moving sphere meets a fixed one when its centre enters a sphere of both radii together.
      // With r = 0.5 and radius 1 at distance 10, t is 8.5 and the touching point lies at 9.
      const float rr = r + g.radius;
      if (!RaySphereEntry(o - g.center, d, rr, t)) return false;
      n = glm::normalize(o + d * t - g.center);
      point = g.center + n * g.radius;
      break;
    }
    case ColliderShape::Capsule: {
      // The same growth by r as for the sphere, applied around the capsule's segment.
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
      // Bounds are grown by the radius because the sphere can touch while its centre is still
      // outside them.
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
  // When the centre lies on the touching point itself there is no direction between them and
  // normalising gives a NaN; such a result is dropped.
  if (t > tmax || !Finite(n)) return false;
  hit.t = t;
  hit.point = point;
  hit.normal = n;
  return true;
}

// Touching counts as overlapping here, while the sweeps treat a sphere that only touches at the
// start as clear.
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
      // The box around the sphere limits Bullet to the triangles that could be in reach.
      g.mesh->processAllTriangles(&cb, Bt(cb.c - Vec3(r)), Bt(cb.c + Vec3(r)));
      return cb.hit;
    }
  }
  return false;
}

// An exact 0 becomes a huge finite number. An infinity would give a NaN in RayHitsVolume when
// multiplied by a distance of 0.
float SafeInverse(float v) {
  return v != 0 ? 1.0f / v : std::copysign(kHuge, v);
}

// The ray o + t d for t in [0, tmax] against an AABB grown by `grow`.
bool RayHitsVolume(const Vec3& o, const Vec3& inv, const btDbvtVolume& v, float grow, float tmax) {
  const btVector3& lo = v.Mins();
  const btVector3& hi = v.Maxs();
  float t0 = 0, t1 = tmax;
  for (int i = 0; i < 3; ++i) {
    // On an axis the ray does not move along, both products are huge. With opposite signs the ray
    // is between the sides and nothing is cut off; with equal signs the interval falls behind the
    // start or far beyond an ordinary tmax. Too many hits would only cost time, since the exact
    // tests decide.
    float a = (lo[i] - grow - o[i]) * inv[i], b = (hi[i] + grow - o[i]) * inv[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 <= t1;
}

}  // namespace

// --- The world ---------------------------------------------------------------------------------------

struct WorldImpl {
  WorldImpl(Engine& e, PhysicsWorld& w);
  ~WorldImpl();

  // Registration.
  void Register(Collider* c);
  // With `report` false, the collider's pairs end without an exit call.
  void Unregister(Collider* c, bool report);
  void Forget(Collider* c);
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);

  // Keeping Bullet in step with the scene.
  void Prepare();
  BodySlot* FindBody(const Collider* c) const;
  void Place(ColliderSlot* s);
  void Unplace(ColliderSlot* s);
  void Replace(ColliderSlot* s) {
    Unplace(s);
    Place(s);
  }
  void MakeShape(ColliderSlot* s, const ShapeParams& params);
  void MakeObject(ColliderSlot* s, const Pose& pose, bool on_body);
  void Detach(BodySlot* b);
  void RebuildBody(BodySlot* b);
  void ApplyMass(BodySlot* b);
  void ApplyConstraints(BodySlot* b);
  int BodyLayer(const BodySlot* b) const;
  void ReattachUnder(BodySlot* b);
  void Refilter();
  void SyncStatics();
  void SyncBody(BodySlot* b);
  void TeleportIfMoved(BodySlot* b);
  void PrepareMotion(BodySlot* b, float dt);
  void WriteBack(BodySlot* b);
  void FollowBody(BodySlot* b, const Pose& transform_pose);
  void SyncAll();

  // The step and its reports.
  void Step(float dt);
  void ForgetTriggerContacts();
  void Collect();
  void Report();
  void EndPairs(Collider* c, bool report);
  void DeliverPendingExits();
  void Dispatch(const std::vector<Event>& events);
  Event ExitOf(const PendingExit& p) const;

  // Queries.
  bool CheckQuery(const Vec3& o, const Vec3& d, float max_distance, Vec3& unit);
  template <class Leaf>
  void TraverseRay(const Vec3& o, const Vec3& d, float grow, const float& tmax, Leaf&& leaf);
  template <class Leaf>
  void TraverseBox(const Vec3& lo, const Vec3& hi, Leaf&& leaf);
  template <class F>
  static void ForEachCollider(const btBroadphaseProxy* proxy, F&& f);
  static bool Accepts(const ColliderSlot* s, uint32_t mask, QueryTriggers q);
  static RaycastHit MakeHit(const ColliderSlot* s, const ShapeHit& h);
  void Warn(const std::string& text);

  Engine& engine;
  PhysicsWorld& owner;
  Vec3 gravity{0, -9.81f, 0};
  // Bit b of row a says whether the two layers meet; PairFilter reads it through a pointer to this
  // member.
  std::array<uint32_t, 32> matrix;
  bool matrix_dirty = false;
  // Set by registration, by Detach and by a change of the matrix, so that Prepare costs nothing
  // when none of these happened.
  bool needs_prepare = false;
  static constexpr int kRebuildTreeAfter = 32;
  int fresh_statics = 0;  // static objects added since the broadphase tree was last rebuilt

  // Declared in the order Bullet needs them built; destroyed the other way round.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  std::unique_ptr<btEmptyShape> empty_shape;
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_set<Collider*> known;  // colliders whose world_ points here

  // `pairs` and `contacts` describe the last step and stay sorted by key; Collect fills the next_
  // ones and Report swaps them in.
  std::vector<Pair> pairs, next_pairs;
  std::vector<ContactRecord> contacts, next_contacts;
  std::vector<RawContact> raw;
  std::vector<PendingExit> pending_exits;
  std::vector<ColliderSlot*> scratch;
  // Shared by both traversals, so a leaf callback must not start another query.
  std::vector<const btDbvtNode*> stack;
  int warnings = 0;
};

WorldImpl::WorldImpl(Engine& e, PhysicsWorld& w) : engine(e), owner(w) {
  // All layers meet each other until SetLayerCollision says otherwise.
  matrix.fill(0xFFFFFFFFu);
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  empty_shape = std::make_unique<btEmptyShape>();
  filter.matrix = &matrix;
  // Must be in place before any object is added, because Bullet asks the filter when it forms a
  // pair.
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Static objects get their bounds updated when they move, not every step (see SyncStatics).
  world->setForceUpdateAllAabbs(false);
  world->setGravity(Bt(gravity));
  // Bullet looks at the continuous collision settings that RebuildBody gives each body only while
  // this is on.
  world->getDispatchInfo().m_useContinuous = true;
}

WorldImpl::~WorldImpl() {
  // Components can outlive the world, and their destructors call into it while world_ is set. The
  // set is used and not the slots, since a disabled collider has no slot but still points here.
  for (Collider* c : known) {
    c->world_ = nullptr;
    c->slot_ = nullptr;
  }
  for (auto& b : bodies) {
    b->rb->world_ = nullptr;
    b->rb->slot_ = nullptr;
  }
  // Bullet's world lets go of its objects' proxies in its destructor, so it goes before them.
  world.reset();
  colliders.clear();
  bodies.clear();
}

void WorldImpl::Warn(const std::string& text) {
  // The fiftieth warning carries the closing note and later ones are swallowed, so a broken object
  // cannot flood the log at each step.
  if (warnings >= 50) return;
  ++warnings;
  log::Warning("[Physics] " + text + (warnings == 50 ? " (further physics warnings are not shown)" : ""));
}

// --- Registration ------------------------------------------------------------------------------------

void WorldImpl::Register(Collider* c) {
  // Only makes the slot; the Bullet side waits for Prepare, when the whole hierarchy of a freshly
  // loaded scene is there. The early return makes a repeated call harmless.
  if (c->slot_) return;
  c->world_ = &owner;
  known.insert(c);
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = c;
  slot->id = c->InstanceId();
  slot->index = colliders.size();
  // This raw pointer stays good while slots change places, because the vector moves the owning
  // pointers and not the slots.
  c->slot_ = slot.get();
  colliders.push_back(std::move(slot));
  needs_prepare = true;
}

void WorldImpl::Unregister(Collider* c, bool report) {
  ColliderSlot* s = c->slot_;
  if (!s) return;
  // Comes first: EndPairs looks up the rigidbodies through slots and their bodies, which the next
  // two lines take away. world_ stays set, so that the destructor still reaches Forget.
  EndPairs(c, report);
  Unplace(s);
  c->slot_ = nullptr;
  const size_t i = s->index;
  // The last slot fills the gap; when the slot is itself the last, it must not be moved onto
  // itself.
  if (i + 1 != colliders.size()) {
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
}

void WorldImpl::Forget(Collider* c) {
  // The collider's memory is going, so no exit may be queued for it, and exits already waiting are
  // dropped as they hold raw pointers to it. The other party then hears no exit for these pairs.
  Unregister(c, false);
  std::erase_if(pending_exits, [c](const PendingExit& p) { return p.a == c || p.b == c; });
  known.erase(c);
  c->world_ = nullptr;
}

void WorldImpl::Register(Rigidbody* rb) {
  if (rb->slot_) return;
  rb->world_ = &owner;
  auto slot = std::make_unique<BodySlot>();
  slot->rb = rb;
  slot->id = rb->InstanceId();
  slot->index = bodies.size();
  rb->slot_ = slot.get();
  bodies.push_back(std::move(slot));
  needs_prepare = true;
}

void WorldImpl::Unregister(Rigidbody* rb) {
  BodySlot* b = rb->slot_;
  if (!b) return;
  // Cleared before the colliders are placed again below, so that FindBody no longer finds this
  // body.
  rb->slot_ = nullptr;
  rb->world_ = nullptr;
  // A copy, because Unplace removes each collider from the very lists it came from.
  std::vector<ColliderSlot*> attached = b->solids;
  attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderSlot* s : attached) Unplace(s);
  // Unplacing a solid collider has already taken the body out through Detach; this is for a body
  // that had no solid ones.
  if (b->in_world) world->removeRigidBody(b->body.get());
  b->in_world = false;
  const size_t i = b->index;
  std::unique_ptr<BodySlot> dying = std::move(bodies[i]);
  if (i + 1 != bodies.size()) {
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  // The colliders fall to a parent's body, or become static.
  for (ColliderSlot* s : attached) Place(s);
}

// --- Keeping Bullet in step --------------------------------------------------------------------------

void WorldImpl::Prepare() {
  // Brings new registrations and pending rebuilds into Bullet. Queries call it as well, so a
  // collider enabled a moment ago can be hit without waiting for a step.
  if (!needs_prepare) return;
  // Bodies first, so the colliders placed below find them.
  for (auto& b : bodies)
    if (!b->built) {
      // Set before ReattachUnder, whose FindBody calls accept built bodies only.
      b->built = true;
      b->dirty = true;
      ReattachUnder(b.get());
    }
  for (auto& s : colliders)
    if (!s->built) {
      s->built = true;
      Place(s.get());
    }
  // After all colliders are in place, so a body that has just received five of them is made once,
  // not five times.
  for (auto& b : bodies)
    if (b->dirty) RebuildBody(b.get());
  if (matrix_dirty) Refilter();
  if (fresh_statics >= kRebuildTreeAfter) {
    // A scene's worth of new static objects sits in Bullet's tree for moving proxies, in insertion
    // order; rays through such a tree visit nearly twice the nodes. Two passes of the broadphase move
    // unmoving proxies to the fixed tree (as two steps would), then both trees are rebuilt top-down.
    fresh_statics = 0;
    for (int i = 0; i < 2; ++i) broadphase->calculateOverlappingPairs(dispatcher.get());
    broadphase->optimize();
  }
  needs_prepare = false;
}

BodySlot* WorldImpl::FindBody(const Collider* c) const {
  // Starts at the collider's own object and goes up, so the nearest enabled body wins. A disabled
  // one has no slot and is passed over.
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->slot_ && rb->slot_->built)
        return rb->slot_;
  return nullptr;
}

void WorldImpl::ReattachUnder(BodySlot* b) {
  const Transform* top = b->rb->transform();
  // Takes over colliders that were static or hung on a body further up. Those with a nearer body
  // keep it, since FindBody still returns that one; colliders not yet built are placed right
  // afterwards by Prepare.
  for (auto& s : colliders)
    if (s->built && s->collider->shapeType() != ColliderShape::Mesh &&
        s->collider->transform()->IsChildOf(top) && FindBody(s->collider) != s->body)
      Replace(s.get());
}

void WorldImpl::Place(ColliderSlot* s) {
  // Decides where a collider belongs and creates its Bullet side. It expects a slot that is new or
  // has just been unplaced, otherwise the old object or list entry would stay behind.
  Collider* c = s->collider;
  s->chain.depth = -1;  // the next static check walks the whole chain again
  s->trigger = c->isTrigger;
  s->layer = c->gameObject()->layer();
  BodySlot* body = FindBody(c);
  if (body && c->shapeType() == ColliderShape::Mesh) {
    if (!s->warned)
      Warn("the MeshCollider on " + c->name() + " stays static: mesh colliders cannot move with a Rigidbody");
    s->warned = true;
    body = nullptr;
  }
  Vec3 scale;
  Chain body_pose;
  if (body) {
    // Walking up from the body with the point 0 gives the transform's own world pose and scale.
    body_pose = Walk(body->rb->transform(), nullptr, Vec3(0));
    s->seen = Walk(c->transform(), body->rb->transform(), c->center);
    // Bullet bodies carry no scale, so the body's world scale goes into the offset: a collider
    // centred at (1, 0, 0) on a body scaled by 2 sits at (2, 0, 0).
    s->rel = {s->seen.pose.p * body_pose.scale, s->seen.pose.q};
    scale = s->seen.scale * body_pose.scale;
  } else {
    s->seen = Walk(c->transform(), nullptr, c->center);
    scale = s->seen.scale;
  }
  const ShapeParams params = ParamsOf(*c, scale);
  // A collider that only changed body, layer or trigger state keeps its shape, which for a mesh
  // saves building its tree again.
  if (!s->has_shape || !(params == s->params)) MakeShape(s, params);
  s->placement = Placement::None;
  s->body = nullptr;
  if (!s->shape) return;
  const Pose pose = body ? Compose(body_pose.pose, s->rel) : s->seen.pose;
  // A NaN must not reach the broadphase, whose tree compares bounds.
  if (!Finite(pose) || !Finite(scale)) {
    Warn("the collider on " + c->name() + " has a transform that is not a number; it is left out");
    return;
  }
  s->body = body;
  if (!body) {
    s->placement = Placement::Static;
    MakeObject(s, pose, false);
  } else if (s->trigger) {
    s->placement = Placement::BodyTrigger;
    body->triggers.push_back(s);
    MakeObject(s, pose, true);
  } else {
    s->placement = Placement::BodySolid;
    // Sorted by instance id, so the compound's child order does not depend on the order of
    // enabling. Collect turns a child index back into a collider through this same list.
    auto at = std::lower_bound(body->solids.begin(), body->solids.end(), s,
                               [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
    body->solids.insert(at, s);
    // A body's shape is fixed when it is made, so a new solid collider means making the body again
    // at the next Prepare.
    Detach(body);
    s->placed = pose;
    s->geom = MakeGeometry(s->params, pose, nullptr);
  }
}

// Undoes Place. The shape itself is kept, as the next Place often finds the same params and can
// use it again.
void WorldImpl::Unplace(ColliderSlot* s) {
  switch (s->placement) {
    case Placement::None:
      break;
    case Placement::Static:
    case Placement::BodyTrigger:
      // Bullet has to let go of the object before it is freed.
      world->removeCollisionObject(s->object.get());
      s->object.reset();
      if (s->placement == Placement::BodyTrigger) std::erase(s->body->triggers, s);
      break;
    case Placement::BodySolid:
      std::erase(s->body->solids, s);
      Detach(s->body);
      break;
  }
  s->placement = Placement::None;
  s->body = nullptr;
  // Hides the collider from the queries, which skip slots without valid geometry.
  s->geom.valid = false;
}

void WorldImpl::MakeShape(ColliderSlot* s, const ShapeParams& params) {
  // Released before the triangles it points into. No Bullet object may be using the shape at this
  // moment, which holds because callers unplace the collider first.
  s->shape.reset();
  s->triangle_mesh.reset();
  s->has_shape = true;
  s->params = params;
  switch (params.kind) {
    case ColliderShape::Box: {
      auto box = std::make_unique<btBoxShape>(Bt(params.half));
      // Bullet rounds a box's corners by its margin, inside the given size; thin walls need less.
      box->setMargin(std::min(0.04f, 0.2f * MinOf(params.half)));
      s->shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere:
      s->shape = std::make_unique<btSphereShape>(params.radius);
      break;
    case ColliderShape::Capsule:
      // Bullet's capsule height is the distance between the cap centres and not the full height,
      // hence twice the half segment; with next to none left, a sphere does the same job.
      if (params.half_segment < 1e-5f)
        s->shape = std::make_unique<btSphereShape>(params.radius);
      else if (params.axis == 0)
        s->shape = std::make_unique<btCapsuleShapeX>(params.radius, 2 * params.half_segment);
      else if (params.axis == 2)
        s->shape = std::make_unique<btCapsuleShapeZ>(params.radius, 2 * params.half_segment);
      else
        s->shape = std::make_unique<btCapsuleShape>(params.radius, 2 * params.half_segment);
      break;
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(*s->collider);
      std::vector<Vec3> corners = mesh.triangles.empty() ? PrimitiveMeshTriangles(mesh.mesh) : mesh.triangles;
      if (corners.size() % 3 != 0)
        Warn("the MeshCollider on " + s->collider->name() + " has " + std::to_string(corners.size()) +
             " corners, not a whole number of triangles; the last ones are left out");
      // A mirroring scale turns faces inside out; swapping two corners turns them back.
      const bool mirrored = ((params.scale.x < 0) != (params.scale.y < 0)) != (params.scale.z < 0);
      // 32-bit indices, and vertices of three components.
      auto triangles = std::make_unique<btTriangleMesh>(true, false);
      for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vec3 a = corners[i] * params.scale, b = corners[i + 1] * params.scale,
             c = corners[i + 2] * params.scale;
        if (mirrored) std::swap(b, c);
        // Triangles with hardly any area have no usable normal for the tests.
        if (!Finite(a) || !Finite(b) || !Finite(c) || glm::length(glm::cross(b - a, c - a)) < 1e-10f)
          continue;
        triangles->addTriangle(Bt(a), Bt(b), Bt(c), false);
      }
      if (triangles->getNumTriangles() == 0) {
        Warn("the MeshCollider on " + s->collider->name() + " has no usable triangles");
        break;
      }
      s->shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      // Moving the pointer leaves the triangle data at the same address, so the shape made on the
      // line before stays valid.
      s->triangle_mesh = std::move(triangles);
      break;
    }
  }
}

void WorldImpl::MakeObject(ColliderSlot* s, const Pose& pose, bool on_body) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(s->shape.get());
  object->setWorldTransform(Bt(pose));
  // Both transforms are equal, so Bullet sees no motion and derives no velocity from the
  // placement.
  object->setInterpolationWorldTransform(Bt(pose));
  object->setFriction(s->collider->friction);
  object->setRestitution(s->collider->bounciness);
  int flags = on_body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // A trigger still gets contact points, which Collect reads, but it pushes nothing.
  if (s->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  // Lives in the slot, whose address does not change, so Bullet's user pointer stays good. s->body
  // has to be set before this call, as Place does.
  s->info = ObjectInfo{s, s->body, s->trigger, false, false, s->layer};
  object->setUserPointer(&s->info);
  // The mask lets everything through because PairFilter alone decides about pairs; the group is
  // not consulted there.
  world->addCollisionObject(object.get(), Group(s->layer), -1);
  // Asleep, a static object is left alone by Bullet's per-step bounds update; triggers on bodies must
  // stay awake so that they pair with static colliders.
  object->forceActivationState(on_body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s->object = std::move(object);
  if (!on_body) ++fresh_statics;
  s->placed = pose;
  s->geom = MakeGeometry(
      s->params, pose,
      s->params.kind == ColliderShape::Mesh ? static_cast<btBvhTriangleMeshShape*>(s->shape.get()) : nullptr);
}

// Takes the body out of Bullet and off any collider shape, so that shapes can change or go; the
// body is made again at the next Prepare.
void WorldImpl::Detach(BodySlot* b) {
  if (b->in_world) world->removeRigidBody(b->body.get());
  b->in_world = false;
  // The btRigidBody stays allocated but would still point at a collider's shape or at the compound
  // freed on the next line; the shared empty shape takes their place.
  if (b->body) b->body->setCollisionShape(empty_shape.get());
  b->compound.reset();
  b->dirty = true;
  needs_prepare = true;
}

int WorldImpl::BodyLayer(const BodySlot* b) const {
  // A Bullet object has a single layer. With one solid collider that collider's layer counts, with
  // none or several the layer of the body's own object does.
  return b->solids.size() == 1 ? b->solids.front()->layer : b->rb->gameObject()->layer();
}

void WorldImpl::RebuildBody(BodySlot* b) {
  // Makes the btRigidBody anew from the current solid colliders and the component's settings.
  // Nothing is carried over from the old one: pose comes from the transform and velocities from
  // the component.
  if (b->in_world) world->removeRigidBody(b->body.get());
  b->in_world = false;
  b->dirty = false;
  Rigidbody* rb = b->rb;
  b->seen = Walk(rb->transform(), nullptr, Vec3(0));
  if (!Finite(b->seen.pose)) {
    Warn("the Rigidbody on " + rb->name() + " has a transform that is not a number; it is left out");
    return;
  }

  btCollisionShape* shape = empty_shape.get();
  b->compound.reset();
  b->offset = Pose{};
  const bool single = b->solids.size() == 1;
  // A single shape is used directly and the body's frame moves to it, which `offset` records. With
  // several, the compound keeps the transform's frame, offset stays the identity, and the body
  // turns about the transform's origin.
  if (single) {
    shape = b->solids.front()->shape.get();
    b->offset = b->solids.front()->rel;
  } else if (!b->solids.empty()) {
    b->compound = std::make_unique<btCompoundShape>();
    for (ColliderSlot* s : b->solids) b->compound->addChildShape(Bt(s->rel), s->shape.get());
    shape = b->compound.get();
  }

  b->kinematic = rb->isKinematic;
  b->mass = rb->mass;
  // Mass 0 is how Bullet knows a body that forces do not move.
  const float mass = b->kinematic ? 0.0f : std::max(rb->mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  // Without solid colliders the inertia stays 0, which Bullet treats as a body that cannot be
  // turned by torque.
  if (!b->kinematic && shape != empty_shape.get()) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_friction = b->solids.empty() ? 0.6f : b->solids.front()->collider->friction;
  info.m_restitution = b->solids.empty() ? 0.0f : b->solids.front()->collider->bounciness;
  info.m_startWorldTransform = Bt(Compose(b->seen.pose, b->offset));
  b->body = std::make_unique<btRigidBody>(info);
  btRigidBody* body = b->body.get();
  if (b->kinematic)
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  // Keeps Bullet from giving the body the world's gravity when it is added; PrepareMotion sets it
  // for each step according to useGravity.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // A sleeping body would not move on the velocities PrepareMotion writes into it.
  body->forceActivationState(DISABLE_DEACTIVATION);
  // Drag is applied in PrepareMotion; damping here would slow the body twice.
  body->setDamping(0, 0);
  if (single) {
    // For a box of half size (0.5, 0.1, 0.5) the inner size is 0.1, so sweeping starts at 0.05 per
    // step with a sphere of radius 0.098. Bodies with a compound get no sweep.
    const ShapeParams& params = b->solids.front()->params;
    const float inner = params.kind == ColliderShape::Box ? MinOf(params.half) : params.radius;
    // A step shorter than half the body's thickness cannot carry it through anything; above that a
    // sphere nearly as thick as the body is swept ahead of it and the body stops where that touches.
    body->setCcdMotionThreshold(0.5f * inner);
    body->setCcdSweptSphereRadius(0.98f * inner);
  }
  b->constraints = rb->constraints;
  ApplyConstraints(b);
  if (!b->kinematic) {
    body->setLinearVelocity(Bt(rb->velocity_));
    body->setAngularVelocity(Bt(rb->angular_velocity_));
  }
  b->layer = BodyLayer(b);
  b->info =
      ObjectInfo{single ? b->solids.front() : nullptr, b, false, !b->kinematic, b->solids.empty(), b->layer};
  body->setUserPointer(&b->info);
  world->addRigidBody(body, Group(b->layer), -1);
  b->in_world = true;
  // Queries work from this geometry and not from Bullet's body, so it must match the new
  // placement.
  for (ColliderSlot* s : b->solids) {
    s->placed = Compose(b->seen.pose, s->rel);
    s->geom = MakeGeometry(s->params, s->placed, nullptr);
  }
}

void WorldImpl::ApplyMass(BodySlot* b) {
  // The raw value is remembered, not the raised one, so a mass of 0 does not look like a change at
  // each check in SyncBody.
  b->mass = b->rb->mass;
  if (b->kinematic || !b->body) return;
  const float mass = std::max(b->mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = b->body->getCollisionShape();
  if (shape != empty_shape.get()) shape->calculateLocalInertia(mass, inertia);
  b->body->setMassProps(mass, inertia);
  b->body->updateInertiaTensor();
}

void WorldImpl::ApplyConstraints(BodySlot* b) {
  b->constraints = b->rb->constraints;
  const unsigned c = static_cast<unsigned>(b->constraints);
  // A set bit gives factor 0. With bits 4 and 16 set, the linear factor is (1, 0, 1) and the
  // angular one (0, 1, 1): no movement along Y and no turning about X.
  auto factor = [c](unsigned bit) { return (c & bit) ? 0.0f : 1.0f; };
  b->body->setLinearFactor(btVector3(factor(2), factor(4), factor(8)));
  b->body->setAngularFactor(btVector3(factor(16), factor(32), factor(64)));
}

void WorldImpl::Refilter() {
  matrix_dirty = false;
  // Refreshing a proxy discards its pairs and lets the filter judge again. Bodies and their
  // triggers are enough, because each pair the filter accepts has one of them on at least one
  // side.
  for (auto& b : bodies)
    if (b->in_world) world->refreshBroadphaseProxy(b->body.get());
  for (auto& s : colliders)
    if (s->placement == Placement::BodyTrigger) world->refreshBroadphaseProxy(s->object.get());
}

// The cheap change check: one walk up the parents per static collider, compared with the last one.
void WorldImpl::SyncStatics() {
  for (auto& up : colliders) {
    ColliderSlot* s = up.get();
    // Colliders on bodies are compared with their body by SyncBody. Those with no placement are
    // looked at here, since a changed size or parent may make them usable.
    if (!s->built || s->placement == Placement::BodySolid || s->placement == Placement::BodyTrigger) continue;
    const Collider* c = s->collider;
    const FieldSnapshot fields = FieldsOf(*c);
    if (fields == s->fields && s->chain.Same(c->transform())) continue;
    s->fields = fields;
    s->chain.Take(c->transform());
    const Chain w = Walk(c->transform(), nullptr, c->center);
    // The parents differ, so a body may now be above the collider. The hash is stored at once,
    // because the rest of `seen` is only updated when the pose changed.
    if (w.links != s->seen.links) {
      s->seen.links = w.links;
      if (c->shapeType() != ColliderShape::Mesh && FindBody(c)) {
        Replace(s);
        continue;
      }
    }
    // These are built into the Bullet object or its shape, so the object is made again; a mere
    // move is handled below without that.
    if (c->isTrigger != s->trigger || c->gameObject()->layer() != s->layer ||
        !(ParamsOf(*c, w.scale) == s->params)) {
      Replace(s);
      continue;
    }
    if (s->placement != Placement::Static || w.pose == s->seen.pose) continue;
    if (!Finite(w.pose)) {
      Warn("the collider on " + c->name() + " has a transform that is not a number; it stays where it was");
      s->seen = w;
      continue;
    }
    s->seen = w;
    s->placed = w.pose;
    s->object->setWorldTransform(Bt(w.pose));
    // Bullet does not refresh the bounds of a sleeping static object by itself, so they are
    // updated here, or the broadphase would look for it in the old place.
    world->updateSingleAabb(s->object.get());
    // The shape is unchanged, so the mesh pointer carries over.
    s->geom = MakeGeometry(s->params, w.pose, s->geom.mesh);
  }
}

// Colliders that moved on the body, changed shape or left it; the body's own settings.
void WorldImpl::SyncBody(BodySlot* b) {
  Rigidbody* rb = b->rb;
  const Transform* top = rb->transform();
  const Chain tp = Walk(top, nullptr, Vec3(0));
  // Colliders to place again are only noted during the loops, since Replace changes the lists
  // being walked.
  scratch.clear();
  auto check = [&](ColliderSlot* s) {
    const Collider* c = s->collider;
    const Chain cr = Walk(c->transform(), top, c->center);
    // Not reached means that the collider's object was moved out from under this body; Replace
    // then finds its new one or makes it static.
    if (!cr.reached || c->isTrigger != s->trigger || c->gameObject()->layer() != s->layer ||
        !(ParamsOf(*c, cr.scale * tp.scale) == s->params)) {
      scratch.push_back(s);
      return;
    }
    const Pose rel{cr.pose.p * tp.scale, cr.pose.q};
    if (!(rel == s->rel)) {
      s->rel = rel;
      // A solid collider's offset is part of the compound or of the body's frame, so the body must
      // be rebuilt. A trigger is an object of its own and needs only the new offset.
      if (s->placement == Placement::BodySolid) Detach(b);
    }
    s->seen = cr;
  };
  for (ColliderSlot* s : b->solids) check(s);
  for (ColliderSlot* s : b->triggers) check(s);
  for (ColliderSlot* s : std::vector<ColliderSlot*>(scratch)) Replace(s);
  // Covers changes noted above and those that Bullet takes only at creation here: kinematic state
  // and layer. The rebuild reads mass and constraints too, so the checks below are not needed
  // after it.
  if (b->dirty || rb->isKinematic != b->kinematic || (b->in_world && BodyLayer(b) != b->layer)) {
    RebuildBody(b);
    return;
  }
  if (!b->in_world) return;
  if (rb->mass != b->mass) ApplyMass(b);
  if (rb->constraints != b->constraints) ApplyConstraints(b);
}

void WorldImpl::FollowBody(BodySlot* b, const Pose& transform_pose) {
  // Solid colliders are moved by Bullet with the body; only the geometry for the queries has to
  // follow.
  for (ColliderSlot* s : b->solids) {
    s->placed = Compose(transform_pose, s->rel);
    s->geom = MakeGeometry(s->params, s->placed, nullptr);
  }
  for (ColliderSlot* s : b->triggers) {
    const Pose pose = Compose(transform_pose, s->rel);
    // A trigger that has not moved saves the update of its bounds.
    if (pose == s->placed) continue;
    s->placed = pose;
    s->object->setWorldTransform(Bt(pose));
    world->updateSingleAabb(s->object.get());
    s->geom = MakeGeometry(s->params, pose, nullptr);
  }
}

// Without a step: a transform moved by game code puts its body there at once.
void WorldImpl::TeleportIfMoved(BodySlot* b) {
  // Compares the transform with the pose the body last left it in; any difference comes from
  // outside the step. Moving the interpolation transform as well makes it a jump without velocity,
  // and the new `seen` keeps the next step from taking it for another one.
  if (!b->in_world) return;
  const Chain tp = Walk(b->rb->transform(), nullptr, Vec3(0));
  if (tp.pose == b->seen.pose || !Finite(tp.pose)) return;
  const btTransform t = Bt(Compose(tp.pose, b->offset));
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);
  world->updateSingleAabb(b->body.get());
  b->seen = tp;
  FollowBody(b, tp.pose);
}

void WorldImpl::SyncAll() {
  // Runs once so that the checks meet placed colliders, and again at the end because they may have
  // detached bodies that now need rebuilding.
  Prepare();
  SyncStatics();
  for (size_t i = 0; i < bodies.size(); ++i) SyncBody(bodies[i].get());
  Prepare();
}

void WorldImpl::PrepareMotion(BodySlot* b, float dt) {
  if (!b->in_world) return;
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  const Chain tp = Walk(rb->transform(), nullptr, Vec3(0));
  // A transform with a NaN is ignored and the body goes on from its last good pose.
  Pose target = Finite(tp.pose) ? tp.pose : b->seen.pose;
  const bool teleported = !(target == b->seen.pose);
  const bool gliding = rb->move_position_ || rb->move_rotation_;
  // A requested move replaces only its own part, so MovePosition alone keeps the transform's
  // rotation. The requests are cleared below and hold for one step.
  if (rb->move_position_) target.p = *rb->move_position_;
  if (rb->move_rotation_) target.q = glm::normalize(*rb->move_rotation_);
  rb->move_position_.reset();
  rb->move_rotation_.reset();
  b->target = target;
  const btTransform next = Bt(Compose(target, b->offset));

  if (b->kinematic) {
    // Bullet takes a kinematic body's velocity from where it was to where it is at the step's start.
    const Pose before = Glm(body->getWorldTransform());
    // For a requested move the old place is given, so the body gets a velocity and pushes what it
    // meets. A transform set directly passes the new place twice and yields no velocity.
    body->setInterpolationWorldTransform(gliding ? body->getWorldTransform() : next);
    body->setWorldTransform(next);
    if (gliding || teleported) world->updateSingleAabb(body);
    b->gliding = gliding;
    // A move of 0.1 in a step of 0.02 counts as a speed of 5 in the collision reports.
    b->pre_velocity = gliding ? (Glm(next.getOrigin()) - before.p) / dt : Vec3(0);
    FollowBody(b, target);
    return;
  }

  // For a dynamic body both kinds are jumps: it is put there at once, and its velocity stays what
  // it was.
  if (teleported || gliding) {
    body->setWorldTransform(next);
    body->setInterpolationWorldTransform(next);
    world->updateSingleAabb(body);
    FollowBody(b, target);
  }
  const unsigned c = static_cast<unsigned>(rb->constraints);
  const float mass = std::max(b->mass, kMinMass);
  // Force and acceleration act over the step, impulse and velocity change at once. With mass 2 and
  // dt 0.02, a force of 10 adds 0.1 to the speed and an impulse of 10 adds 5.
  Vec3 v = rb->velocity_ + (rb->force_ / mass + rb->acceleration_) * dt + rb->impulse_ / mass +
           rb->velocity_change_;
  Vec3 w = rb->angular_velocity_;
  rb->force_ = rb->acceleration_ = rb->impulse_ = rb->velocity_change_ = Vec3(0);
  // Dividing can slow a body but never turn it round, however strong the drag: drag 1 at dt 0.02
  // divides by 1.02, drag 100 by 3.
  v /= 1.0f + std::max(0.0f, rb->drag) * dt;
  w /= 1.0f + std::max(0.0f, rb->angularDrag) * dt;
  for (int i = 0; i < 3; ++i) {
    // The bits for X, Y and Z follow each other, from 2 for position and from 16 for rotation.
    if (c & (2u << i)) v[i] = 0;
    if (c & (16u << i)) w[i] = 0;
  }
  if (!Finite(v)) v = Vec3(0);
  if (!Finite(w)) w = Vec3(0);
  body->setLinearVelocity(Bt(v));
  body->setAngularVelocity(Bt(w));
  // Bullet adds gravity itself during the step, so it is neither in v nor in the velocity kept for
  // the reports, and drag has not touched it.
  body->setGravity(rb->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
  b->pre_velocity = v;
  b->pre_pose = Glm(body->getWorldTransform());
}

void WorldImpl::WriteBack(BodySlot* b) {
  if (!b->in_world) return;
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  Transform* t = rb->transform();
  if (b->kinematic) {
    rb->velocity_ = Glm(body->getLinearVelocity());
    rb->angular_velocity_ = Glm(body->getAngularVelocity());
    // The transform is moved only now, after the step, and only when a move was requested;
    // otherwise it already is where game code put it.
    if (b->gliding) t->SetPositionAndRotation(b->target.p, b->target.q);
    b->gliding = false;
    b->seen = Walk(t, nullptr, Vec3(0));
    FollowBody(b, b->seen.pose);
    return;
  }
  const unsigned c = static_cast<unsigned>(rb->constraints);
  // 112 is 16 + 32 + 64, all three rotation axes. With only one or two frozen, the angular factors
  // alone hold them and the rotation is still read back.
  const bool rotation_frozen = (c & 112u) == 112u;
  Pose pose = Glm(body->getWorldTransform());
  bool corrected = false;
  for (int i = 0; i < 3; ++i)
    if (c & (2u << i)) {
      // Puts a frozen axis back to exactly what it was before the step, so small corrections
      // cannot add up to a drift.
      pose.p[i] = b->pre_pose.p[i];
      corrected = true;
    }
  if (rotation_frozen) {
    pose.q = b->pre_pose.q;
    corrected = true;
  }
  if (corrected) {
    body->setWorldTransform(Bt(pose));
    body->setInterpolationWorldTransform(Bt(pose));
  }
  // Queries between steps search the broadphase, so the bounds have to match the new pose.
  world->updateSingleAabb(body);
  Vec3 v = Glm(body->getLinearVelocity()), w = Glm(body->getAngularVelocity());
  for (int i = 0; i < 3; ++i) {
    if (c & (2u << i)) v[i] = 0;
    if (c & (16u << i)) w[i] = 0;
  }
  rb->velocity_ = v;
  rb->angular_velocity_ = w;
  Pose tpose;
  if (rotation_frozen) {
    // Leave the rotation alone rather than round it through Bullet's matrix each step.
    tpose.q = b->seen.pose.q;
    tpose.p = pose.p - tpose.q * b->offset.p;
  } else {
    // The Bullet pose is the transform's pose composed with the offset, so the offset's inverse
    // leads back. With the collider centred at (0, 1, 0) and the Bullet body at (0, 5, 0), both
    // unturned, the transform goes to (0, 4, 0).
    tpose = Compose(pose, Inverse(b->offset));
  }
  if (Finite(tpose)) {
    t->SetPosition(tpose.p);
    if (!rotation_frozen) t->SetRotation(tpose.q);
  } else {
    Warn("the Rigidbody on " + rb->name() + " left the numbers; its transform is not moved");
  }
  // Read back through the parents and not taken from tpose: the conversion to local values rounds,
  // and the difference would look like a move by game code at the next step.
  b->seen = Walk(t, nullptr, Vec3(0));
  FollowBody(b, b->seen.pose);
}

// --- The step ----------------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
  // Written this way round so that a NaN is refused along with 0 and negative steps.
  if (!(dt > 0)) return;
  // The order matters: the scene goes into Bullet, velocities and targets are set, Bullet runs,
  // poses come back, and only then do handlers run, which therefore see transforms after the step.
  SyncAll();
  for (auto& b : bodies) PrepareMotion(b.get(), dt);
  ForgetTriggerContacts();
  // With 0 substeps Bullet advances by exactly dt in a single step and keeps no time back for
  // later.
  world->stepSimulation(dt, 0, dt);
  for (auto& b : bodies) WriteBack(b.get());
  Collect();
  Report();
}

// Bullet keeps contact points from step to step and drops one only when the shapes drift apart
// across it. Nothing pushes a trigger's shapes apart, so a point made on the way in lives on, ever
// deeper, until the other leaves through the far side. Emptied before the step, a trigger's manifold
// holds only what this step found.
void WorldImpl::ForgetTriggerContacts() {
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    if (m->getNumContacts() > 0 && ((i0 && i0->trigger) || (i1 && i1->trigger))) m->clearManifold();
  }
}

void WorldImpl::Collect() {
  // Turns Bullet's contact points into a list of touching pairs sorted by key, each with its range
  // of contact records.
  raw.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0 || world->IsPredictive(m)) continue;
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    if (!i0 || !i1) continue;
    auto resolve = [](const ObjectInfo* info, int index) -> ColliderSlot* {
      // For a body with several solid colliders the point's index is the compound child, which
      // matches the order of `solids`. Objects with one collider answer first, so a mesh's
      // triangle index is never taken for a child.
      if (info->collider) return info->collider;
      if (info->body && index >= 0 && static_cast<size_t>(index) < info->body->solids.size())
        return info->body->solids[static_cast<size_t>(index)];
      return nullptr;
    };
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderSlot* s0 = resolve(i0, pt.m_index0);
      ColliderSlot* s1 = resolve(i1, pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      const bool trigger = s0->trigger || s1->trigger;
      // Bullet also keeps points for shapes that are merely close. Triggers must really touch,
      // while solid shapes count as touching up to kContactOffset apart.
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      // The smaller id becomes `a`, so the pair has the same key whichever way round Bullet lists
      // the two objects.
      const bool swap = s1->id < s0->id;
      ColliderSlot* a = swap ? s1 : s0;
      ColliderSlot* b = swap ? s0 : s1;
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = Glm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      const Vec3 point = (Glm(pt.getPositionWorldOnA()) + Glm(pt.getPositionWorldOnB())) * 0.5f;
      raw.push_back(
          {PairKey{a->id, b->id, trigger}, a->collider, b->collider, {point, normal, pt.getDistance()}});
    }
  }
  // Brings the points of one pair together even when they come from several manifolds; being
  // stable, it keeps Bullet's order within a pair.
  std::stable_sort(raw.begin(), raw.end(),
                   [](const RawContact& x, const RawContact& y) { return x.key < y.key; });
  next_pairs.clear();
  next_contacts.clear();
  // Keys (1,2), (1,2), (1,3) of solid colliders become two pairs: the first with records 0 and 1,
  // the second with record 2. Points of a trigger pair are skipped and only the pair is kept.
  for (size_t i = 0; i < raw.size();) {
    Pair p{raw[i].key, raw[i].a, raw[i].b, static_cast<uint32_t>(next_contacts.size()), 0};
    for (; i < raw.size() && raw[i].key == p.key; ++i)
      if (!p.key.trigger) {
        next_contacts.push_back(raw[i].record);
        ++p.count;
      }
    next_pairs.push_back(p);
  }
}

Event WorldImpl::ExitOf(const PendingExit& p) const {
  // No velocities or contacts: the shapes no longer touch, and a body destroyed since then is
  // passed as null.
  return Event{Event::Kind::Exit, p.key, p.a, p.b, p.ra.Get(), p.rb.Get(), Vec3(0), Vec3(0), 0, 0};
}

void WorldImpl::Report() {
  // Merges the sorted pairs of the last step with those of this one. Old pairs 1-2 and 1-3 against
  // new pairs 1-3 and 1-4 give an exit for 1-2 and an enter for 1-4. All events are built before
  // the first handler runs and go out as exits, then enters, then stays.
  std::vector<Event> events;
  auto body_of = [](const Collider* c) -> BodySlot* { return c->slot_ ? c->slot_->body : nullptr; };
  auto make = [&](Event::Kind kind, const Pair& p) {
    BodySlot* ba = body_of(p.a);
    BodySlot* bb = body_of(p.b);
    return Event{kind,
                 p.key,
                 p.a,
                 p.b,
                 ba ? ba->rb : nullptr,
                 bb ? bb->rb : nullptr,
                 ba ? ba->pre_velocity : Vec3(0),
                 bb ? bb->pre_velocity : Vec3(0),
                 p.first,
                 kind == Event::Kind::Enter ? p.count : 0};
  };
  std::vector<Event> enters, stays;
  for (const PendingExit& p : pending_exits) events.push_back(ExitOf(p));
  pending_exits.clear();
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < next_pairs.size()) {
    if (j == next_pairs.size() || (i < pairs.size() && pairs[i].key < next_pairs[j].key)) {
      events.push_back(make(Event::Kind::Exit, pairs[i++]));
    } else if (i == pairs.size() || next_pairs[j].key < pairs[i].key) {
      enters.push_back(make(Event::Kind::Enter, next_pairs[j++]));
    } else {
      // Only triggers report staying; a solid pair that goes on touching is silent.
      if (next_pairs[j].key.trigger) stays.push_back(make(Event::Kind::Stay, next_pairs[j]));
      ++i;
      ++j;
    }
  }
  // Exits left over from between the steps and those found now come from two lists, so they are
  // put in key order together.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& x, const Event& y) { return x.key < y.key; });
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  // Swapped before the dispatch: a handler that disables a collider ends pairs in the current
  // list, and Dispatch reads the contact records of this step.
  pairs.swap(next_pairs);
  contacts.swap(next_contacts);
  Dispatch(events);
}

void WorldImpl::EndPairs(Collider* c, bool report) {
  auto rigidbody_of = [](const Collider* x) -> Rigidbody* {
    return x->slot_ && x->slot_->body ? x->slot_->body->rb : nullptr;
  };
  // Erasing keeps the order of the remaining pairs, which the merge in Report depends on. The
  // bodies are noted now because the collider is about to lose its slot.
  std::erase_if(pairs, [&](const Pair& p) {
    if (p.a != c && p.b != c) return false;
    if (report) pending_exits.push_back({p.key, p.a, p.b, rigidbody_of(p.a), rigidbody_of(p.b)});
    return true;
  });
}

void WorldImpl::DeliverPendingExits() {
  // Handlers may end more pairs; those go out in the same call, a few rounds at most.
  for (int round = 0; round < 8 && !pending_exits.empty(); ++round) {
    std::vector<Event> events;
    for (const PendingExit& p : pending_exits) events.push_back(ExitOf(p));
    // Emptied before the dispatch so that exits caused by handlers collect for the next round.
    // What is left after eight rounds waits for the next step or frame end.
    pending_exits.clear();
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.key < y.key; });
    Dispatch(events);
  }
}

namespace {

// Every component of the collider's object, and of its rigidbody's object when that is another one,
// taken before any of them runs.
void Receivers(const Collider* self, const Rigidbody* body, std::vector<Handle<Component>>& out) {
  // Handles are used because one handler may destroy a component whose turn is still to come; its
  // handle is then null and Dispatch skips it.
  out.clear();
  const GameObject* o = self->gameObject();
  if (o->IsAlive())
    for (const auto& c : o->components()) out.emplace_back(c.get());
  if (body && body->gameObject() != o && body->gameObject()->IsAlive())
    for (const auto& c : body->gameObject()->components()) out.emplace_back(c.get());
}

// Describes the event from one side. With a moving at (3, 0, 0) and b at rest, a is told a
// relative velocity of (3, 0, 0) and b one of (-3, 0, 0); the normals are flipped alike, so they
// point towards the receiver.
Collision MakeCollision(const Event& e, bool for_a, const std::vector<ContactRecord>& records) {
  Collision c;
  Collider* self = for_a ? e.a : e.b;
  Collider* other = for_a ? e.b : e.a;
  Rigidbody* other_body = for_a ? e.rb : e.ra;
  c.collider = other;
  c.rigidbody = other_body;
  c.gameObject = other->gameObject();
  c.transform = other_body ? other_body->transform() : other->transform();
  c.relativeVelocity = for_a ? e.va - e.vb : e.vb - e.va;
  for (uint32_t k = e.first; k < e.first + e.count && k < records.size(); ++k) {
    const ContactRecord& r = records[k];
    c.contacts.push_back({r.point, for_a ? r.normal : -r.normal, r.separation, self, other});
  }
  return c;
}

}  // namespace

void WorldImpl::Dispatch(const std::vector<Event>& events) {
  // Tells both sides of each event, `a` first. The receivers are gathered anew for each side, so
  // whatever earlier handlers added or destroyed is taken into account.
  std::vector<Handle<Component>> receivers;
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      const bool for_a = side == 0;
      Collider* self = for_a ? e.a : e.b;
      Collider* other = for_a ? e.b : e.a;
      Receivers(self, for_a ? e.ra : e.rb, receivers);
      if (e.key.trigger) {
        for (auto& h : receivers)
          if (Component* c = h.Get()) {
            if (e.kind == Event::Kind::Enter)
              c->OnTriggerEnter(*other);
            else if (e.kind == Event::Kind::Stay)
              c->OnTriggerStay(*other);
            else
              c->OnTriggerExit(*other);
          }
      } else {
        // One description is shared by all receivers on this side, and handlers get it as const.
        const Collision collision = MakeCollision(e, for_a, contacts);
        for (auto& h : receivers)
          if (Component* c = h.Get()) {
            if (e.kind == Event::Kind::Enter)
              c->OnCollisionEnter(collision);
            else if (e.kind == Event::Kind::Exit)
              c->OnCollisionExit(collision);
          }
      }
    }
  }
}

// --- Queries -----------------------------------------------------------------------------------------

bool WorldImpl::CheckQuery(const Vec3& o, const Vec3& d, float max_distance, Vec3& unit) {
  if (!Finite(o) || !Finite(d)) {
    Warn("a query was given an origin or direction that is not a number");
    return false;
  }
  const float len = glm::length(d);
  // The negated comparisons also refuse a NaN distance. A direction of no length is a quiet miss,
  // without a warning.
  if (!(len > 1e-12f) || !(max_distance >= 0)) return false;
  // The tests expect a unit direction; with it, distances are in world units however long the
  // given direction was.
  unit = d / len;
  // Makes newly enabled colliders visible to the query. Transforms moved since the last step are
  // not looked at here; that takes SyncTransforms.
  Prepare();
  return true;
}

template <class Leaf>
void WorldImpl::TraverseRay(const Vec3& o, const Vec3& d, float grow, const float& tmax, Leaf&& leaf) {
  // Bullet keeps one tree for moving and one for resting proxies, and both are searched. `tmax` is
  // a reference: a leaf that finds a hit may lower it, and nodes still on the stack that lie
  // beyond are then skipped.
  const Vec3 inv(SafeInverse(d.x), SafeInverse(d.y), SafeInverse(d.z));
  for (const btDbvt& tree : broadphase->m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      if (!RayHitsVolume(o, inv, n->volume, grow, tmax)) continue;
      if (n->isleaf()) {
        leaf(static_cast<const btDbvtProxy*>(n->data));
        continue;
      }
      // The nearer child goes on top, so hits found there shorten the ray for the other.
      const float d0 = glm::dot(Glm(n->childs[0]->volume.Center()), d);
      const float d1 = glm::dot(Glm(n->childs[1]->volume.Center()), d);
      stack.push_back(n->childs[d0 <= d1 ? 1 : 0]);
      stack.push_back(n->childs[d0 <= d1 ? 0 : 1]);
    }
  }
}

template <class Leaf>
void WorldImpl::TraverseBox(const Vec3& lo, const Vec3& hi, Leaf&& leaf) {
  // Visits the leaves whose bounds meet the box. Their order carries no meaning; OverlapSphere
  // sorts what it collects.
  const btDbvtVolume box = btDbvtVolume::FromMM(Bt(lo), Bt(hi));
  for (const btDbvt& tree : broadphase->m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      if (!Intersect(n->volume, box)) continue;
      if (n->isleaf()) {
        leaf(static_cast<const btDbvtProxy*>(n->data));
        continue;
      }
      stack.push_back(n->childs[1]);
      stack.push_back(n->childs[0]);
    }
  }
}

template <class F>
void WorldImpl::ForEachCollider(const btBroadphaseProxy* proxy, F&& f) {
  const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!info) return;
  // A body with several solid colliders is one proxy, so each of them is offered and the exact
  // test sorts out which are met.
  if (info->collider) {
    f(info->collider);
  } else if (info->body) {
    for (ColliderSlot* s : info->body->solids) f(s);
  }
}

bool WorldImpl::Accepts(const ColliderSlot* s, uint32_t mask, QueryTriggers q) {
  if (!s->geom.valid) return false;
  const Collider* c = s->collider;
  // Trigger flag and layer are read from the component and not from the slot, so a change by game
  // code counts for the very next query.
  if (c->isTrigger && q == QueryTriggers::Ignore) return false;
  return ((mask >> c->gameObject()->layer()) & 1u) != 0;
}

RaycastHit WorldImpl::MakeHit(const ColliderSlot* s, const ShapeHit& h) {
  RaycastHit hit;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.t;
  hit.collider = s->collider;
  hit.rigidbody = s->body ? s->body->rb : nullptr;
  // A hit on any part of a body reports the body's transform; the collider that was struck is
  // still given separately.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : s->collider->transform();
  return hit;
}

}  // namespace physics_detail

using physics_detail::ColliderSlot;
using physics_detail::ShapeHit;
using physics_detail::WorldImpl;

// --- Components --------------------------------------------------------------------------------------

Collider::~Collider() {
  // Forget and not just Unregister: a collider without a slot can still be named by waiting exits.
  if (world_) world_->Forget(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once placed, the slot knows the answer. Before that, the search below follows the rules of
  // Place: meshes never attach, and the nearest active body upwards wins.
  if (slot_ && slot_->built) return slot_->body ? slot_->body->rb : nullptr;
  if (shape_type_ == ColliderShape::Mesh) return nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  // System creates the physics world when the first collider or body needs it.
  if (Engine* e = gameObject()->engine()) e->System<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
  // Usually OnDisable has done this already; without a slot the call returns at once.
  if (world_) world_->Unregister(this);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(this);
}

namespace {

Vec3 WithoutFrozen(Vec3 v, RigidbodyConstraints c, unsigned first_bit) {
  // Starts at bit 2 for movement or 16 for turning: constraints of 8 with first bit 2 zero the Z
  // part only.
  for (int i = 0; i < 3; ++i)
    if (static_cast<unsigned>(c) & (first_bit << i)) v[i] = 0;
  return v;
}

bool FiniteInput(const Vec3& v, const Component& who, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  log::Warning(std::string("[Physics] ") + what + " of the Rigidbody on " + who.name() +
               " was given a value that is not a number; ignored");
  return false;
}

}  // namespace

void Rigidbody::SetVelocity(const Vec3& v) {
  // Reaches Bullet in the next step. Frozen axes are cleared now, so reading the velocity back
  // shows what will be used.
  if (FiniteInput(v, *this, "the velocity")) velocity_ = WithoutFrozen(v, constraints, 2u);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (FiniteInput(w, *this, "the angular velocity")) angular_velocity_ = WithoutFrozen(w, constraints, 16u);
}

void Rigidbody::MovePosition(const Vec3& position) {
  // Kept until the next step, which uses and clears it; of several calls before that, the last one
  // counts.
  if (FiniteInput(position, *this, "MovePosition")) move_position_ = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  // A quaternion of almost no length cannot be normalised into a rotation.
  if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
      !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
    log::Warning("[Physics] MoveRotation of the Rigidbody on " + name() +
                 " was given an unusable rotation; ignored");
    return;
  }
  move_rotation_ = glm::normalize(rotation);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!FiniteInput(force, *this, "AddForce")) return;
  // Each kind is summed on its own, because mass and step length come in only when PrepareMotion
  // combines them.
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      velocity_change_ += force;
      break;
  }
}

void Rigidbody::OnEnable() {
  if (Engine* e = gameObject()->engine()) e->System<PhysicsWorld>().Register(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Unregister(this);
}

// --- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<WorldImpl>(engine, *this)) {}

// Defined here because the owning pointer needs the complete WorldImpl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider* collider) {
  impl_->Register(collider);
}
void PhysicsWorld::Unregister(Collider* collider) {
  // Exits are reported: the collider leaves the world but its memory lasts beyond this call.
  impl_->Unregister(collider, true);
}
void PhysicsWorld::Forget(Collider* collider) {
  impl_->Forget(collider);
}
void PhysicsWorld::Register(Rigidbody* body) {
  impl_->Register(body);
}
void PhysicsWorld::Unregister(Rigidbody* body) {
  impl_->Unregister(body);
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!physics_detail::Finite(gravity)) {
    impl_->Warn("gravity was given a value that is not a number; ignored");
    return;
  }
  // Read afresh for each body in each step, so Bullet's world need not be told.
  impl_->gravity = gravity;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    impl_->Warn("SetLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                ") names a layer outside 0..31");
    return;
  }
  // Both rows are written, because PairFilter looks at only one of them. For layers 3 and 5 these
  // are bit 5 of row 3 and bit 3 of row 5.
  auto& m = impl_->matrix;
  const uint32_t before_a = m[static_cast<size_t>(a)], before_b = m[static_cast<size_t>(b)];
  if (collide) {
    m[static_cast<size_t>(a)] |= 1u << b;
    m[static_cast<size_t>(b)] |= 1u << a;
  } else {
    m[static_cast<size_t>(a)] &= ~(1u << b);
    m[static_cast<size_t>(b)] &= ~(1u << a);
  }
  // Refiltering touches each body, so setting a value that already holds costs nothing.
  if (m[static_cast<size_t>(a)] != before_a || m[static_cast<size_t>(b)] != before_b) {
    impl_->matrix_dirty = true;
    impl_->needs_prepare = true;
  }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((impl_->matrix[static_cast<size_t>(a)] >> b) & 1u) != 0;
}

void PhysicsWorld::SyncTransforms() {
  // Shapes and attachments are brought up to date first, then bodies jump to their transforms, so
  // that queries see the scene as it is now. No time passes and nothing is reported.
  impl_->SyncAll();
  for (auto& b : impl_->bodies) impl_->TeleportIfMoved(b.get());
}

void PhysicsWorld::FixedStep(float fixed_dt) {
  impl_->Step(fixed_dt);
}

void PhysicsWorld::EndFrame() {
  // Colliders disabled since the last step get their exits here, even in a frame without a further
  // step.
  impl_->DeliverPendingExits();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance,
                           uint32_t layer_mask, QueryTriggers triggers) {
  WorldImpl& w = *impl_;
  Vec3 d;
  if (!w.CheckQuery(origin, direction, max_distance, d)) return false;
  // Shrinks with each hit and is the same variable the traversal prunes by, so the search narrows
  // as it goes.
  float limit = max_distance;
  const ColliderSlot* best = nullptr;
  ShapeHit best_hit;
  w.TraverseRay(origin, d, 0.0f, limit, [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      ShapeHit h;
      if (!WorldImpl::Accepts(s, layer_mask, triggers) ||
          !physics_detail::RayTest(s->geom, origin, d, limit, h))
        return;
      // Of two hits at the same distance the lower instance id wins, which keeps the answer
      // independent of the order in the tree.
      if (best && (h.t > limit || (h.t == limit && s->id > best->id))) return;
      best = s;
      best_hit = h;
      limit = h.t;
    });
  });
  if (!best) return false;
  hit = WorldImpl::MakeHit(best, best_hit);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float max_distance, uint32_t layer_mask,
                                                 QueryTriggers triggers) {
  WorldImpl& w = *impl_;
  std::vector<RaycastHit> hits;
  Vec3 d;
  if (!w.CheckQuery(origin, direction, max_distance, d)) return hits;
  // The id travels with each hit to settle equal distances in the sort. The limit is not lowered
  // here, since all hits are wanted.
  std::vector<std::pair<int, RaycastHit>> found;
  w.TraverseRay(origin, d, 0.0f, max_distance, [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      ShapeHit h;
      if (WorldImpl::Accepts(s, layer_mask, triggers) &&
          physics_detail::RayTest(s->geom, origin, d, max_distance, h))
        found.emplace_back(s->id, WorldImpl::MakeHit(s, h));
    });
  });
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  for (auto& f : found) hits.push_back(f.second);
  return hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float max_distance, uint32_t layer_mask, QueryTriggers triggers) {
  // A radius of 0, a negative one or a NaN makes it a plain ray.
  if (!(radius > 0)) return Raycast(origin, direction, hit, max_distance, layer_mask, triggers);
  WorldImpl& w = *impl_;
  Vec3 d;
  if (!w.CheckQuery(origin, direction, max_distance, d)) return false;
  float limit = max_distance;
  const ColliderSlot* best = nullptr;
  ShapeHit best_hit;
  // Bounds are grown by the radius, or shapes that the sphere only grazes would be passed over.
  w.TraverseRay(origin, d, radius, limit, [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      ShapeHit h;
      if (!WorldImpl::Accepts(s, layer_mask, triggers) ||
          !physics_detail::SweepTest(s->geom, origin, d, radius, limit, h))
        return;
      if (best && (h.t > limit || (h.t == limit && s->id > best->id))) return;
      best = s;
      best_hit = h;
      limit = h.t;
    });
  });
  if (!best) return false;
  hit = WorldImpl::MakeHit(best, best_hit);
  return true;
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layer_mask,
                            QueryTriggers triggers) {
  const Vec3 d = end - start;
  const float len = glm::length(d);
  // Raycast normalises the direction itself, so the length serves as the limit. Two equal points
  // have no direction and give a miss.
  if (!(len > 0)) return false;
  return Raycast(start, d, hit, len, layer_mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask,
                                                   QueryTriggers triggers) {
  WorldImpl& w = *impl_;
  std::vector<Collider*> out;
  if (!physics_detail::Finite(center) || !std::isfinite(radius)) {
    w.Warn("OverlapSphere was given a centre or radius that is not a number");
    return out;
  }
  // A radius of 0 is allowed and asks which colliders contain the point.
  if (radius < 0) return out;
  w.Prepare();
  std::vector<const ColliderSlot*> found;
  w.TraverseBox(center - Vec3(radius), center + Vec3(radius), [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      if (WorldImpl::Accepts(s, layer_mask, triggers) && physics_detail::OverlapTest(s->geom, center, radius))
        found.push_back(s);
    });
  });
  // The order of instance ids does not change with the layout of the tree.
  std::sort(found.begin(), found.end(),
            [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
  for (const ColliderSlot* s : found) out.push_back(s->collider);
  return out;
}

// --- Queries on the current engine ---------------------------------------------------------------------

namespace physics {

// Callers ask HaveWorld first, as the functions below do, because this one counts on a current
// engine.
PhysicsWorld& World() {
  return Current().System<PhysicsWorld>();
}

namespace {
bool HaveWorld() {
  if (HasCurrent()) return true;
  // Logged as an error and answered as a miss, so that a stray query while no engine is running
  // does not stop the program.
  log::Error("[Physics] a query was made with no engine running");
  return false;
}
}  // namespace

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance,
             uint32_t layer_mask, QueryTriggers triggers) {
  return HaveWorld() && World().Raycast(origin, direction, hit, max_distance, layer_mask, triggers);
}

bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t layer_mask,
             QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, max_distance, layer_mask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance, uint32_t layer_mask,
             QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, max_distance, layer_mask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance,
                                   uint32_t layer_mask, QueryTriggers triggers) {
  if (!HaveWorld()) return {};
  return World().RaycastAll(origin, direction, max_distance, layer_mask, triggers);
}

bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float max_distance,
                uint32_t layer_mask, QueryTriggers triggers) {
  return HaveWorld() &&
         World().SphereCast(origin, radius, direction, hit, max_distance, layer_mask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layer_mask,
              QueryTriggers triggers) {
  return HaveWorld() && World().Linecast(start, end, hit, layer_mask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, uint32_t layer_mask, QueryTriggers triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layer_mask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask,
                                     QueryTriggers triggers) {
  if (!HaveWorld()) return {};
  return World().OverlapSphere(center, radius, layer_mask, triggers);
}

void SyncTransforms() {
  if (HaveWorld()) World().SyncTransforms();
}

}  // namespace physics

}  // namespace platform
