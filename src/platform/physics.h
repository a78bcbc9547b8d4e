#pragma once
// Physics: rigid bodies, colliders, triggers, contact reports and scene queries. Bullet does the
// simulation behind this header; nothing here exposes a Bullet type.
//
// Conventions
// - Units: metres, seconds, kilograms; angular velocity in radians per second about world axes.
//   Gravity defaults to (0, -9.81, 0). The world steps once per engine fixed step (0.02 s), exactly
//   that long, one Bullet substep.
// - Layers: a collider's layer is its GameObject's layer (0..31). A layer mask has bit `1 << layer`
//   set for every layer it takes in; kAllLayers takes all. The layer collision matrix starts with
//   every pair colliding. The solid colliders of a Rigidbody are one Bullet body: a body with one
//   solid collider uses that collider's layer in the matrix, a body with several uses the layer of
//   the Rigidbody's object. Queries always test each collider's own layer.
// - Bodies: a collider belongs to the nearest enabled Rigidbody on its object or a parent; without
//   one it is static. Static colliders follow their transforms (and their parents') at each step;
//   a change is found by comparing the local poses up the parents with the last step's, so an
//   unmoved collider costs a few comparisons and no Bullet update.
//   A disabled Rigidbody counts as absent. Dynamic bodies never sleep. MeshColliders are always
//   static, even under a Rigidbody (a warning says so). Bodies with a single convex collider use
//   continuous collision (a swept sphere), so fast bodies do not pass through thin walls; bodies
//   with several solid colliders do not.
// - Triggers: a pair with a trigger on either side reports OnTriggerEnter/Stay/Exit when the shapes
//   overlap and at least one side belongs to a Rigidbody (kinematic counts). Two solid colliders
//   report OnCollisionEnter/Exit when they touch (closer than kContactOffset) and at least one side is
//   a dynamic (non-kinematic) body. Colliders of the same Rigidbody never pair.
// - Reports go to every component (enabled or not) of the collider's object and, when the collider
//   belongs to a Rigidbody on another object, to every component of that object too. After each step
//   all exits are sent, then all enters, then all stays; within each group pairs are ordered by the
//   colliders' instance ids, and the side with the lower id hears first. A collider that is disabled or
//   destroyed while paired sends its exits at the next step or, if that comes first, at the end of the frame.
// - Queries see colliders as of the last step (or SyncTransforms call): moving a transform is seen
//   by rays after the next fixed step. Colliders enabled since then are seen at once. A ray (or
//   sphere) that starts inside a collider does not hit that collider; mesh triangles are hit only
//   from their front side, the side cross(b - a, c - a) points to. Queries run on the main thread.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct WorldImpl;
struct ColliderSlot;
struct BodySlot;
}  // namespace physics_detail

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Two solid shapes closer than this count as touching for collision reports.
inline constexpr float kContactOffset = 0.01f;

enum class QueryTriggers { Ignore, Collide };

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0, 0, 0};  // local, scaled with the transform
  // A one-material-per-collider stand-in for physic materials. Bullet multiplies the two sides'
  // values; a body with several colliders takes its first collider's.
  float friction = 0.6f;
  float bounciness = 0.0f;

  ColliderShape shapeType() const { return shape_type_; }
  // The Rigidbody this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  template <class F>
  static void Reflect(F& f) {
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("center", &Collider::center);
    f.Field("friction", &Collider::friction);
    f.Field("bounciness", &Collider::bounciness);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  explicit Collider(ColliderShape shape) : shape_type_(shape) {}

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  const ColliderShape shape_type_;
  PhysicsWorld* world_ = nullptr;  // set while registered or while a report may still name this collider
  physics_detail::ColliderSlot* slot_ = nullptr;  // set while registered
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  Vec3 size{1, 1, 1};

  template <class F>
  static void Reflect(F& f) {
    Collider::Reflect(f);
    f.Field("size", &BoxCollider::size);
  }
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  float radius = 0.5f;  // scaled by the largest of the transform's scale axes

  template <class F>
  static void Reflect(F& f) {
    Collider::Reflect(f);
    f.Field("radius", &SphereCollider::radius);
  }
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never less than two radii
  int direction = 1;    // the axis the capsule lies along: 0 X, 1 Y, 2 Z

  template <class F>
  static void Reflect(F& f) {
    Collider::Reflect(f);
    f.Field("radius", &CapsuleCollider::radius);
    f.Field("height", &CapsuleCollider::height);
    f.Field("direction", &CapsuleCollider::direction);
  }
};

// A static triangle surface: the primitive `mesh`, or `triangles` when that is not empty (three
// corners a time, in local units). Editing `triangles` in place takes effect once the collider is
// enabled again; changing their count or the primitive takes effect at the next step.
class MeshCollider final : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::Mesh) {}
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  std::vector<Vec3> triangles;

  template <class F>
  static void Reflect(F& f) {
    Collider::Reflect(f);
    f.Field("mesh", &MeshCollider::mesh);
    f.Field("triangles", &MeshCollider::triangles);
  }
};

// The primitive meshes' surfaces (sizes as in render.h), three corners per triangle, each front side
// facing out of the solid (or up for the Plane, towards -Z for the Quad).
std::vector<Vec3> PrimitiveMeshTriangles(PrimitiveMesh mesh);

// The familiar editor's values, so numbers from its scene files mean the same here.
enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) &
                                           static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flags)) != 0;
}

// Scene files write constraints as one name ("FreezeRotation"), a list of names
// (["FreezePositionY", "FreezeRotation"]) or the familiar editor's number (116).
template <>
struct FieldCodec<RigidbodyConstraints> {
  static std::string Read(const Json& j, RigidbodyConstraints& v, ReadContext&);
  static Json Write(RigidbodyConstraints v, WriteContext&);
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1;
  float drag = 0;  // linear: velocity is divided by (1 + drag * dt) each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform or MovePosition, pushes dynamic bodies, never pushed
  RigidbodyConstraints constraints = RigidbodyConstraints::None;  // freezes world axes

  // As of the last step; setting takes effect at the next one. Frozen axes read and stay 0.
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return angular_velocity_; }
  void SetAngularVelocity(const Vec3& w);

  // Kinematic bodies travel to the pose during the next step, pushing what is in the way, and their
  // transform follows after it. Dynamic bodies are placed there at the start of the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  // Applied during the next step; ignored by kinematic bodies.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  template <class F>
  static void Reflect(F& f) {
    f.Field("mass", &Rigidbody::mass);
    f.Field("drag", &Rigidbody::drag);
    f.Field("angularDrag", &Rigidbody::angularDrag);
    f.Field("useGravity", &Rigidbody::useGravity);
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("constraints", &Rigidbody::constraints);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  Vec3 velocity_{0, 0, 0};
  Vec3 angular_velocity_{0, 0, 0};
  Vec3 force_{0, 0, 0};
  Vec3 acceleration_{0, 0, 0};
  Vec3 impulse_{0, 0, 0};
  Vec3 velocity_change_{0, 0, 0};
  std::optional<Vec3> move_position_;
  std::optional<Quat> move_rotation_;
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodySlot* slot_ = nullptr;
};

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Exit receive, seen from the receiving side. Pointers are valid until the end
// of the frame; hold a Handle to keep one longer.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // the other's rigidbody, null when it is static
  Transform* transform = nullptr;      // the other's rigidbody's transform, else the other collider's
  GameObject* gameObject = nullptr;    // the other collider's object
  std::vector<ContactPoint> contacts;  // empty on exit
  Vec3 relativeVelocity{0, 0, 0};      // this side's velocity minus the other's, before the step
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the rigidbody's transform when the collider has one
  Rigidbody* rigidbody = nullptr;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void SetGravity(const Vec3& gravity);
  // Symmetric; out-of-range layers are refused with a warning.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  // Brings Bullet up to date with every transform now rather than at the next step.
  void SyncTransforms();

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance = kInfinity,
               uint32_t layer_mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float max_distance = kInfinity, uint32_t layer_mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
  // A sphere of `radius` swept from `origin`; `hit.distance` is how far its centre travelled.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float max_distance = kInfinity, uint32_t layer_mask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore);
  bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layer_mask = kAllLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders within `radius` of `center`, by instance id.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

  void FixedStep(float fixed_dt) override;
  void EndFrame() override;

 private:
  friend class Collider;
  friend class Rigidbody;
  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void Forget(Collider* collider);  // its memory is going: no report may name it any more
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);

  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

// Queries on the current engine's world (see platform::CurrentEngine()).
namespace physics {
PhysicsWorld& World();
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance = kInfinity,
             uint32_t layer_mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance = kInfinity,
             uint32_t layer_mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance = kInfinity,
             uint32_t layer_mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance = kInfinity,
                                   uint32_t layer_mask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Ignore);
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float max_distance = kInfinity, uint32_t layer_mask = kAllLayers,
                QueryTriggers triggers = QueryTriggers::Ignore);
bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layer_mask = kAllLayers,
              QueryTriggers triggers = QueryTriggers::Ignore);
bool Linecast(const Vec3& start, const Vec3& end, uint32_t layer_mask = kAllLayers,
              QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
void SyncTransforms();
}  // namespace physics

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody with their fields.
void RegisterPhysicsTypes(Registry& registry);

}  // namespace platform
