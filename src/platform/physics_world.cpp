// The physics world's life: making and tearing down Bullet, colliders and bodies coming and going, the
// components' own calls, and the world's settings and entry points.

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/physics_internal.h"

namespace platform {

namespace physics_detail {

// Keeps the collider and rigidbody components matched with slots that tie them to Bullet's
// objects. A component registers in OnEnable and leaves in OnDisable, OnDestroy or its destructor;
// component and slot point at each other, and the slot lives in a vector that knows its position.
// Registering only adds the slot and sets needs_prepare, so the Bullet side is built later.
// Rigidbody setters likewise just store checked values in the component. PhysicsWorld forwards to
// WorldImpl, where the settings, the layer matrix and the step live.
WorldImpl::WorldImpl(Engine& e, PhysicsWorld& w) : engine(e), owner(w) {
  matrix.fill(0xFFFFFFFFu);
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  empty_shape = std::make_unique<btEmptyShape>();
  filter.matrix = &matrix;
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Static objects get their bounds updated when they move, not every step (see SyncStatics).
  world->setForceUpdateAllAabbs(false);
  world->setGravity(Bt(gravity));
  world->getDispatchInfo().m_useContinuous = true;
}

// Components can outlive the world, so their pointers back to it are cleared first; their own
// destructors then find world_ null and do nothing. The known set is walked rather than the slots
// because a disabled collider has no slot but still keeps world_.
WorldImpl::~WorldImpl() {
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

// Stops a fault that repeats every step from flooding the log: messages 1 to 49 go out as they
// are, the 50th carries the closing note, and later ones are dropped.
void WorldImpl::Warn(const std::string& text) {
  if (warnings >= 50) return;
  ++warnings;
  log::Warning("[Physics] " + text + (warnings == 50 ? " (further physics warnings are not shown)" : ""));
}

// --- Registration ------------------------------------------------------------------------------------

void WorldImpl::Register(Collider* c) {
  // A collider that already has a slot is left alone, so enabling it twice cannot give it two.
  if (c->slot_) return;
  c->world_ = &owner;
  known.insert(c);
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = c;
  slot->id = c->InstanceId();
  // Read before the push_back, so it equals the position the slot is about to take.
  slot->index = colliders.size();
  // The raw pointer stays good when the vector grows or reorders, because the slot itself is on
  // the heap.
  c->slot_ = slot.get();
  colliders.push_back(std::move(slot));
  needs_prepare = true;
}

// Pairs are ended while the slot is still attached, and only then is it unplaced and freed. world_
// and the entry in known stay, so that the destructor can still reach Forget. A second call finds
// no slot and returns.
void WorldImpl::Unregister(Collider* c, bool report) {
  ColliderSlot* s = c->slot_;
  if (!s) return;
  EndPairs(c, report);
  Unplace(s);
  c->slot_ = nullptr;
  // Copied out first, since the move or the pop below frees the slot.
  const size_t i = s->index;
  // The last slot fills the gap, which avoids shifting the rest: removing index 1 of 4 moves slot
  // 3 to position 1 and sets its index to 1. Order in the vector is therefore not stable.
  if (i + 1 != colliders.size()) {
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
}

// Called from the collider's destructor, when nothing may keep its address. Exits still waiting
// for delivery hold raw pointers, so those naming it are dropped too, even if it was disabled long
// before and has no slot left.
void WorldImpl::Forget(Collider* c) {
  Unregister(c, false);
  std::erase_if(pending_exits, [c](const PendingExit& p) { return p.a == c || p.b == c; });
  known.erase(c);
  c->world_ = nullptr;
}

// Unlike a collider, a body has world_ set only while it is registered, so no set of known bodies
// is needed.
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
  // Cleared before the colliders are placed again, so a lookup through the component no longer
  // finds this body.
  rb->slot_ = nullptr;
  rb->world_ = nullptr;
  // Solids and triggers are copied into one list that does not depend on the slot's own lists
  // while colliders are being unplaced.
  std::vector<ColliderSlot*> attached = b->solids;
  attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderSlot* s : attached) Unplace(s);
  if (b->in_world) world->removeRigidBody(b->body.get());
  b->in_world = false;
  const size_t i = b->index;
  // Held in a local so the slot and its Bullet body live until the function returns, after the
  // colliders have been placed elsewhere.
  std::unique_ptr<BodySlot> dying = std::move(bodies[i]);
  if (i + 1 != bodies.size()) {
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  // The colliders fall to a parent's body, or become static.
  for (ColliderSlot* s : attached) Place(s);
}

}  // namespace physics_detail

using physics_detail::WorldImpl;

// --- Components --------------------------------------------------------------------------------------

Collider::~Collider() {
  if (world_) world_->Forget(this);
}

// Once the slot is built, the answer is the body it was really attached to, null meaning static.
// Before that, or while disabled, the answer is worked out from the hierarchy.
Rigidbody* Collider::attachedRigidbody() const {
  if (slot_ && slot_->built) return slot_->body ? slot_->body->rb : nullptr;
  if (shape_type_ == ColliderShape::Mesh) return nullptr;
  // Starts at the collider's own object, so a body there wins over one on a parent. Disabled
  // bodies are passed over.
  for (const Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// An object without an engine has no physics world to join, so the collider stays unregistered.
void Collider::OnEnable() {
  if (Engine* e = gameObject()->engine()) e->System<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(this);
}

// Does nothing if OnDisable has already run, as the slot is gone by then.
void Collider::OnDestroy() {
  if (world_) world_->Unregister(this);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(this);
}

namespace {

// The x, y and z flags are three neighbouring bits starting at first_bit. With first_bit 2 they
// are 2, 4 and 8, so constraints of 4 zero only y; with 16 they are 16, 32 and 64.
Vec3 WithoutFrozen(Vec3 v, RigidbodyConstraints c, unsigned first_bit) {
  for (int i = 0; i < 3; ++i)
    if (static_cast<unsigned>(c) & (first_bit << i)) v[i] = 0;
  return v;
}

// Infinities are refused as well as NaN. The callers then keep the value they had.
bool FiniteInput(const Vec3& v, const Component& who, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  log::Warning(std::string("[Physics] ") + what + " of the Rigidbody on " + who.name() +
               " was given a value that is not a number; ignored");
  return false;
}

}  // namespace

void Rigidbody::SetVelocity(const Vec3& v) {
  if (FiniteInput(v, *this, "the velocity")) velocity_ = WithoutFrozen(v, constraints, 2u);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (FiniteInput(w, *this, "the angular velocity")) angular_velocity_ = WithoutFrozen(w, constraints, 16u);
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (FiniteInput(position, *this, "MovePosition")) move_position_ = position;
}

// A quaternion of almost no length, such as all zeros, has no direction to normalise and would
// turn into NaN, so it is refused along with non-finite parts.
void Rigidbody::MoveRotation(const Quat& rotation) {
  if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
      !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
    log::Warning("[Physics] MoveRotation of the Rigidbody on " + name() +
                 " was given an unusable rotation; ignored");
    return;
  }
  move_rotation_ = glm::normalize(rotation);
}

// Calls add up within each mode: two forces of (0, 10, 0) leave (0, 20, 0) in force_. The four
// sums are kept apart because they differ in whether mass and step length count.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!FiniteInput(force, *this, "AddForce")) return;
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

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Register(Collider* collider) {
  impl_->Register(collider);
}
void PhysicsWorld::Unregister(Collider* collider) {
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

// Only the stored vector changes here; a bad value leaves the old gravity in force.
void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!physics_detail::Finite(gravity)) {
    impl_->Warn("gravity was given a value that is not a number; ignored");
    return;
  }
  impl_->gravity = gravity;
}

// The matrix is kept symmetric: for layers 2 and 5, bit 5 of row 2 and bit 2 of row 5 change
// together.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    impl_->Warn("SetLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                ") names a layer outside 0..31");
    return;
  }
  auto& m = impl_->matrix;
  const uint32_t before_a = m[static_cast<size_t>(a)], before_b = m[static_cast<size_t>(b)];
  if (collide) {
    m[static_cast<size_t>(a)] |= 1u << b;
    m[static_cast<size_t>(b)] |= 1u << a;
  } else {
    m[static_cast<size_t>(a)] &= ~(1u << b);
    m[static_cast<size_t>(b)] &= ~(1u << a);
  }
  // Setting a pair to what it already was costs nothing, as the flags are raised only on a real
  // change.
  if (m[static_cast<size_t>(a)] != before_a || m[static_cast<size_t>(b)] != before_b) {
    impl_->matrix_dirty = true;
    impl_->needs_prepare = true;
  }
}

// One row is enough because both halves of the matrix agree. Layers outside 0..31 report no
// collision, without a warning.
bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return ((impl_->matrix[static_cast<size_t>(a)] >> b) & 1u) != 0;
}

// Takes in transforms changed since the last sync without advancing the simulation.
void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll();
  for (auto& b : impl_->bodies) impl_->TeleportIfMoved(b.get());
}

void PhysicsWorld::FixedStep(float fixed_dt) {
  impl_->Step(fixed_dt);
}

void PhysicsWorld::EndFrame() {
  impl_->DeliverPendingExits();
}

}  // namespace platform
