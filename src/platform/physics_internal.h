#pragma once
// The physics world's insides, shared by the physics_*.cpp files beside this one; nothing outside
// them includes it.
//
// Each collider is one Bullet collision object, except the solid colliders of a Rigidbody, which are
// the shape of that body's btRigidBody (the collider's own shape for one collider, a compound for
// several). Triggers on a body are objects of their own that follow the body. Every object's user
// pointer leads to an ObjectInfo; the pair filter and the reports read only that.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/physics.h"

namespace platform {

namespace physics_detail {

// --- Small math -------------------------------------------------------------------------------------

inline constexpr float kMinExtent = 1e-3f;  // the smallest half size or radius Bullet is given
inline constexpr float kMinMass = 1e-4f;
inline constexpr float kHuge = 1e30f;

inline btVector3 Bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 Glm(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}

inline bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline float MaxOf(const Vec3& v) {
  return std::max(v.x, std::max(v.y, v.z));
}
inline float MinOf(const Vec3& v) {
  return std::min(v.x, std::min(v.y, v.z));
}

struct Pose {
  Vec3 p{0, 0, 0};
  Quat q = QuatIdentity();
  bool operator==(const Pose& o) const { return p == o.p && q == o.q; }
};

inline Pose Compose(const Pose& a, const Pose& b) {
  return {a.p + a.q * b.p, a.q * b.q};
}
inline Pose Inverse(const Pose& a) {
  const Quat iq = glm::inverse(a.q);
  return {iq * -a.p, iq};
}
inline bool Finite(const Pose& p) {
  return Finite(p.p) && Finite(p.q);
}

// Bullet's broadphase corrupts its own heap on shapes about 1e13 across, and loses all precision long
// before; nothing a level holds comes within orders of magnitude of these.
inline constexpr float kMaxColliderScale = 1e6f;
inline constexpr float kMaxColliderDistance = 1e7f;
inline btTransform Bt(const Pose& pose) {
  const Quat q = glm::normalize(pose.q);
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(pose.p));
}
inline Pose Glm(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return {Glm(t.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z())};
}

// A walk up the scene graph from a transform: the pose of `point` (given in that transform's space)
// in the space of `stop` (null: the world), the product of the scales on the way, and which
// transforms were passed, so a change of parents shows.
struct Chain {
  Pose pose;
  Vec3 scale{1, 1, 1};
  uint64_t links = 0;
  bool reached = true;
};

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
  Vec3 dims{0, 0, 0};
  int extra = 0;
  bool trigger = false;
  int layer = 0;
  bool operator==(const FieldSnapshot& o) const {
    return center == o.center && dims == o.dims && extra == o.extra && trigger == o.trigger &&
           layer == o.layer;
  }
};

// What a collider's Bullet shape is made from, in world units. Equal params give equal shapes.
struct ShapeParams {
  ColliderShape kind = ColliderShape::Box;
  Vec3 half{0, 0, 0};
  float radius = 0;
  float half_segment = 0;
  int axis = 1;
  PrimitiveMesh primitive = PrimitiveMesh::Cube;
  size_t corners = 0;
  Vec3 scale{1, 1, 1};
  bool operator==(const ShapeParams& o) const {
    return kind == o.kind && half == o.half && radius == o.radius && half_segment == o.half_segment &&
           axis == o.axis && primitive == o.primitive && corners == o.corners && scale == o.scale;
  }
};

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

enum class Placement { None, Static, BodyTrigger, BodySolid };

struct ColliderSlot {
  Collider* collider = nullptr;
  int id = 0;
  size_t index = 0;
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
  Vec3 pre_velocity{0, 0, 0};
  Pose pre_pose;         // the Bullet pose before the step, for frozen axes
  bool gliding = false;  // a kinematic body on its way to a MovePosition/MoveRotation target
  Pose target;           // where the transform is during this step
};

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
  Handle<Rigidbody> ra, rb;
};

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

inline const ObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

inline int Group(int layer) {
  return static_cast<int>(1u << layer);
}

// Decides which objects Bullet pairs at all; everything the reports promise is decided here.
struct PairFilter final : btOverlapFilterCallback {
  const std::array<uint32_t, 32>* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectInfo* i0 = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectInfo* i1 = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!i0 || !i1 || i0->empty || i1->empty) return false;
    if (i0->body && i0->body == i1->body) return false;
    if ((((*matrix)[static_cast<size_t>(i0->layer)] >> i1->layer) & 1u) == 0) return false;
    if (i0->trigger || i1->trigger) return i0->body || i1->body;
    return i0->dynamic || i1->dynamic;
  }
};

// Bullet keeps the predictive contacts of continuous collision among the ordinary manifolds; they
// are guesses about the next step and must not count as touching.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  bool IsPredictive(const btPersistentManifold* m) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
      if (m_predictiveManifolds[i] == m) return true;
    return false;
  }
};

// --- Exact shape tests (physics_shapes.cpp) ---------------------------------------------------------
//
// Rays have unit directions, so t is a distance. A test returns false when its origin starts inside
// the shape (or, for sweeps, when the sphere starts overlapping it).

struct ShapeHit {
  float t = 0;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
};

bool RayTest(const Geometry& g, const Vec3& o, const Vec3& d, float tmax, ShapeHit& hit);
bool SweepTest(const Geometry& g, const Vec3& o, const Vec3& d, float r, float tmax, ShapeHit& hit);
bool OverlapTest(const Geometry& g, const Vec3& c, float r);

// --- The world ---------------------------------------------------------------------------------------

struct WorldImpl {
  WorldImpl(Engine& e, PhysicsWorld& w);
  ~WorldImpl();

  // Registration.
  void Register(Collider* c);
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
  std::array<uint32_t, 32> matrix;
  bool matrix_dirty = false;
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

  std::vector<Pair> pairs, next_pairs;
  std::vector<ContactRecord> contacts, next_contacts;
  std::vector<RawContact> raw;
  std::vector<PendingExit> pending_exits;
  std::vector<ColliderSlot*> scratch;
  std::vector<const btDbvtNode*> stack;
  int warnings = 0;
};

}  // namespace physics_detail

}  // namespace platform
