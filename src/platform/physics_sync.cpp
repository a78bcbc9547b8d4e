// Keeping Bullet in step with the scene graph: placing colliders on bodies or in the static world,
// making shapes and bodies, noticing what moved or changed, and moving bodies before and after a step.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics_internal.h"

namespace platform {

namespace physics_detail {

namespace {

// Carries a point, rotation and scale from one transform up through its parents, ending before
// stop. A point at x 1 under scale 2 and position 5 becomes 7; a parent at the origin with scale 3
// makes that 21 and the total scale 6.
Chain Walk(const Transform* from, const Transform* stop, const Vec3& point) {
  Chain c;
  c.pose.p = point;
  const Transform* t = from;
  for (; t && t != stop; t = t->parent()) {
    const Vec3 s = t->localScale();
    const Quat r = t->localRotation();
    c.pose.p = r * (c.pose.p * s) + t->localPosition();
    c.pose.q = r * c.pose.q;
    // Scales multiply axis by axis without regard to rotation, so a turned child of an unevenly
    // scaled parent is not skewed.
    c.scale = s * c.scale;
    // Mixes the address of each transform passed into an order-dependent hash, which lets
    // SyncStatics notice a changed parent chain even when the pose stayed the same.
    c.links = (c.links ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 0x100000001b3ull;
  }
  // False when stop is not among the parents, which is how SyncBody finds a collider that left its
  // body. With a null stop it is true.
  c.reached = t == stop;
  return c;
}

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
      // A mesh's corners are represented by their number alone, here and in ParamsOf.
      f.dims.x = static_cast<float>(mesh.triangles.size());
      f.extra = static_cast<int>(mesh.mesh);
      break;
    }
  }
  return f;
}

// Turns a collider's fields and total scale into plain shape sizes. Comparing the result with the
// stored params decides whether a shape must be made again.
ShapeParams ParamsOf(const Collider& c, const Vec3& lossy_scale) {
  ShapeParams params;
  params.kind = c.shapeType();
  const Vec3 s = glm::abs(lossy_scale);
  switch (params.kind) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      // Half extents are kept at kMinExtent or more, so a zero size or a flattened axis still
      // yields a box with volume.
      params.half = glm::max(glm::abs(box.size) * s * 0.5f, Vec3(kMinExtent));
      break;
    }
    case ColliderShape::Sphere:
      // A sphere cannot be stretched, so the largest axis scale applies to the whole radius.
      params.radius =
          std::max(std::fabs(static_cast<const SphereCollider&>(c).radius) * MaxOf(s), kMinExtent);
      break;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      params.axis = std::clamp(capsule.direction, 0, 2);
      // The radius follows the larger of the two scales across the axis, the height the scale
      // along it. Radius 0.5, height 2, direction 1 and scale (1, 3, 2) give radius 1, half height
      // 3 and half segment 2.
      const float across = std::max(s[(params.axis + 1) % 3], s[(params.axis + 2) % 3]);
      params.radius = std::max(std::fabs(capsule.radius) * across, kMinExtent);
      const float half_height = std::fabs(capsule.height) * s[params.axis] * 0.5f;
      // The height includes the round ends. One no longer than the diameter leaves a segment of
      // zero, and MakeShape then builds a sphere.
      params.half_segment = std::max(0.0f, half_height - params.radius);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      params.primitive = mesh.mesh;
      params.corners = mesh.triangles.size();
      // The signs are kept here, unlike for the other shapes, because MakeShape needs them to
      // detect mirroring.
      params.scale = lossy_scale;
      break;
    }
  }
  return params;
}

Geometry MakeGeometry(const ShapeParams& params, const Pose& pose, btBvhTriangleMeshShape* mesh) {
  Geometry g;
  g.valid = true;
  g.kind = params.kind;
  g.center = pose.p;
  g.rotation = glm::mat3_cast(glm::normalize(pose.q));
  // For a pure rotation the transpose is the inverse; the quaternion is normalized above so that
  // this holds.
  g.inverse = glm::transpose(g.rotation);
  g.half = params.half;
  g.radius = params.radius;
  if (params.kind == ColliderShape::Capsule) {
    // Indexing a glm matrix yields a column, which is the capsule's local axis turned into world
    // space.
    const Vec3 axis = g.rotation[params.axis];
    g.seg0 = g.center - axis * params.half_segment;
    g.seg1 = g.center + axis * params.half_segment;
  }
  g.mesh = mesh;
  return g;
}

}  // namespace

// --- Keeping Bullet in step --------------------------------------------------------------------------

void WorldImpl::Prepare() {
  // Nearly every caller finds nothing to do, so the flag spares the passes over all bodies and
  // colliders.
  if (!needs_prepare) return;
  // Bodies first, so the colliders placed below find them.
  for (auto& b : bodies)
    if (!b->built) {
      // Set before ReattachUnder, since FindBody ignores bodies that are not yet built.
      b->built = true;
      b->dirty = true;
      ReattachUnder(b.get());
    }
  for (auto& s : colliders)
    if (!s->built) {
      s->built = true;
      Place(s.get());
    }
  // Comes after placing, because each solid placed on a body detaches it and marks it dirty. A
  // body with ten new colliders is thus rebuilt once.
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
  // Cleared last, since Place sets it again through Detach during this very call.
  needs_prepare = false;
}

// The nearest built Rigidbody wins, starting with the collider's own object and going up through
// the parents.
BodySlot* WorldImpl::FindBody(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->slot_ && rb->slot_->built)
        return rb->slot_;
  return nullptr;
}

// A new body may sit between a collider and the body or static world it belonged to. Colliders not
// built yet are left to Prepare's next loop, and meshes stay static in any case.
void WorldImpl::ReattachUnder(BodySlot* b) {
  const Transform* top = b->rb->transform();
  for (auto& s : colliders)
    if (s->built && s->collider->shapeType() != ColliderShape::Mesh &&
        s->collider->transform()->IsChildOf(top) && FindBody(s->collider) != s->body)
      Replace(s.get());
}

// Decides where a collider belongs and puts it there. The slot must not be placed already, since
// this adds to the body's lists without looking for an earlier entry.
void WorldImpl::Place(ColliderSlot* s) {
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
    body_pose = Walk(body->rb->transform(), nullptr, Vec3(0));
    s->seen = Walk(c->transform(), body->rb->transform(), c->center);
    // Bullet poses have no scale, so the body's scale is multiplied into the offset: a collider 1
    // away on a body of scale 2 gets 2.
    s->rel = {s->seen.pose.p * body_pose.scale, s->seen.pose.q};
    scale = s->seen.scale * body_pose.scale;
  } else {
    s->seen = Walk(c->transform(), nullptr, c->center);
    scale = s->seen.scale;
  }
  // Reset first, so that each early return below leaves the slot consistently unplaced.
  s->placement = Placement::None;
  s->body = nullptr;
  // A scale that is not finite skips this test and is left to the checks below.
  if (Finite(scale) && MaxOf(glm::abs(scale)) > kMaxColliderScale) {
    Warn("the collider on " + c->name() + " is scaled beyond " + std::to_string(kMaxColliderScale) +
         "; it is left out");
    return;
  }
  const ShapeParams params = ParamsOf(*c, scale);
  if (!s->has_shape || !(params == s->params)) MakeShape(s, params);
  // MakeShape sets has_shape even when it produces nothing, so a mesh without usable triangles is
  // not built and warned about again while its params stay equal.
  if (!s->shape) return;
  const Pose pose = body ? Compose(body_pose.pose, s->rel) : s->seen.pose;
  if (!Finite(pose) || !Finite(scale)) {
    Warn("the collider on " + c->name() + " has a transform that is not a number; it is left out");
    return;
  }
  if (MaxOf(glm::abs(pose.p)) > kMaxColliderDistance) {
    Warn("the collider on " + c->name() + " lies beyond " + std::to_string(kMaxColliderDistance) +
         " from the origin; it is left out");
    return;
  }
  // Set before MakeObject, which copies it into the object's info.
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
    // Kept sorted by id, so the child order in the compound, and the front solid that supplies
    // friction and bounciness, do not depend on the order of placing.
    auto at = std::lower_bound(body->solids.begin(), body->solids.end(), s,
                               [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
    body->solids.insert(at, s);
    // The body's present shape lacks this collider; detaching marks it for the RebuildBody pass in
    // Prepare.
    Detach(body);
    s->placed = pose;
    s->geom = MakeGeometry(s->params, pose, nullptr);
  }
}

void WorldImpl::Unplace(ColliderSlot* s) {
  switch (s->placement) {
    case Placement::None:
      break;
    case Placement::Static:
    case Placement::BodyTrigger:
      // The world holds a plain pointer to the object, so it is removed there before being
      // destroyed.
      world->removeCollisionObject(s->object.get());
      s->object.reset();
      if (s->placement == Placement::BodyTrigger) std::erase(s->body->triggers, s);
      break;
    case Placement::BodySolid:
      std::erase(s->body->solids, s);
      // Also lets go of the compound, which refers to this collider's shape without owning it.
      Detach(s->body);
      break;
  }
  s->placement = Placement::None;
  s->body = nullptr;
  s->geom.valid = false;
}

void WorldImpl::MakeShape(ColliderSlot* s, const ShapeParams& params) {
  // The slot must be unplaced by now, as this destroys a shape that Bullet would otherwise still
  // use. The shape goes before the triangle mesh it refers to.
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
      // Bullet's capsules take the distance between the centres of the round ends, not the full
      // height, hence twice the half segment below.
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
      // An empty triangle list means the primitive named by mesh supplies the corners.
      std::vector<Vec3> corners = mesh.triangles.empty() ? PrimitiveMeshTriangles(mesh.mesh) : mesh.triangles;
      if (corners.size() % 3 != 0)
        Warn("the MeshCollider on " + s->collider->name() + " has " + std::to_string(corners.size()) +
             " corners, not a whole number of triangles; the last ones are left out");
      // A mirroring scale turns faces inside out; swapping two corners turns them back.
      const bool mirrored = ((params.scale.x < 0) != (params.scale.y < 0)) != (params.scale.z < 0);
      auto triangles = std::make_unique<btTriangleMesh>(true, false);
      for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vec3 a = corners[i] * params.scale, b = corners[i + 1] * params.scale,
             c = corners[i + 2] * params.scale;
        if (mirrored) std::swap(b, c);
        // The cross product's length is twice the triangle's area; a triangle close to zero has no
        // dependable normal.
        if (!Finite(a) || !Finite(b) || !Finite(c) || glm::length(glm::cross(b - a, c - a)) < 1e-10f)
          continue;
        triangles->addTriangle(Bt(a), Bt(b), Bt(c), false);
      }
      if (triangles->getNumTriangles() == 0) {
        Warn("the MeshCollider on " + s->collider->name() + " has no usable triangles");
        // Leaves the shape null, which Place takes as a reason to stop.
        break;
      }
      s->shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      // The shape only points at the triangle data, so the slot has to keep it alive as long as
      // the shape.
      s->triangle_mesh = std::move(triangles);
      break;
    }
  }
}

void WorldImpl::MakeObject(ColliderSlot* s, const Pose& pose, bool on_body) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(s->shape.get());
  object->setWorldTransform(Bt(pose));
  object->setInterpolationWorldTransform(Bt(pose));
  object->setFriction(s->collider->friction);
  object->setRestitution(s->collider->bounciness);
  int flags = on_body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  s->info = ObjectInfo{s, s->body, s->trigger, false, false, s->layer};
  // Bullet hands this pointer back in contacts, so the info lives in the slot, which must outlast
  // the object.
  object->setUserPointer(&s->info);
  // A mask of -1 has all bits set, so this object's own mask turns no group away.
  world->addCollisionObject(object.get(), Group(s->layer), -1);
  // Asleep, a static object is left alone by Bullet's per-step bounds update; triggers on bodies must
  // stay awake so that they pair with static colliders.
  object->forceActivationState(on_body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s->object = std::move(object);
  // Counted so that Prepare can rebuild the broadphase trees after a large batch.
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
  if (b->body) b->body->setCollisionShape(empty_shape.get());
  b->compound.reset();
  b->dirty = true;
  needs_prepare = true;
}

// With exactly one solid its own layer decides; with none or several the layer of the Rigidbody's
// object does.
int WorldImpl::BodyLayer(const BodySlot* b) const {
  return b->solids.size() == 1 ? b->solids.front()->layer : b->rb->gameObject()->layer();
}

// Makes the Bullet body anew from the Rigidbody and its solids. The old one has to leave the world
// first, because it is destroyed when b->body is replaced.
void WorldImpl::RebuildBody(BodySlot* b) {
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
  if (single) {
    shape = b->solids.front()->shape.get();
    // A lone collider's shape is used directly, so Bullet's body frame sits at the collider's
    // centre. The offset leads from the transform to that frame, and WriteBack undoes it.
    b->offset = b->solids.front()->rel;
  } else if (!b->solids.empty()) {
    b->compound = std::make_unique<btCompoundShape>();
    // The order must stay that of solids, since Collect uses a contact's child index to look up
    // the collider there.
    for (ColliderSlot* s : b->solids) b->compound->addChildShape(Bt(s->rel), s->shape.get());
    shape = b->compound.get();
  }

  b->kinematic = rb->isKinematic;
  b->mass = rb->mass;
  // Bullet treats zero mass as immovable. Kinematic bodies want that; for the others kMinMass
  // prevents it when the mass is zero or negative.
  const float mass = b->kinematic ? 0.0f : std::max(rb->mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  // Without a solid the inertia stays zero, which Bullet turns into zero inverse inertia, so
  // torques do not turn such a body.
  if (!b->kinematic && shape != empty_shape.get()) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  // Bullet has one friction and one restitution per body, so the solid with the lowest id speaks
  // for all of them.
  info.m_friction = b->solids.empty() ? 0.6f : b->solids.front()->collider->friction;
  info.m_restitution = b->solids.empty() ? 0.0f : b->solids.front()->collider->bounciness;
  info.m_startWorldTransform = Bt(Compose(b->seen.pose, b->offset));
  b->body = std::make_unique<btRigidBody>(info);
  btRigidBody* body = b->body.get();
  // Bullet marks a body of zero mass static when it is made; that flag has to give way to the
  // kinematic one.
  if (b->kinematic)
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  // Keeps the world from overwriting the body's gravity when it is added; PrepareMotion sets it
  // each step according to useGravity.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->forceActivationState(DISABLE_DEACTIVATION);
  // Drag is applied in PrepareMotion, so Bullet's own damping would slow the body twice.
  body->setDamping(0, 0);
  if (single) {
    const ShapeParams& params = b->solids.front()->params;
    // The thinnest half extent counts: a box with halves (2, 0.1, 1) gives 0.1, a threshold of
    // 0.05 and a swept radius of 0.098. Bodies with several solids keep Bullet's default, which is
    // no sweeping.
    const float inner = params.kind == ColliderShape::Box ? MinOf(params.half) : params.radius;
    // A step shorter than half the body's thickness cannot carry it through anything; above that a
    // sphere nearly as thick as the body is swept ahead of it and the body stops where that touches.
    body->setCcdMotionThreshold(0.5f * inner);
    body->setCcdSweptSphereRadius(0.98f * inner);
  }
  b->constraints = rb->constraints;
  ApplyConstraints(b);
  // The new Bullet body starts at rest, so the motion is carried over from the Rigidbody.
  if (!b->kinematic) {
    body->setLinearVelocity(Bt(rb->velocity_));
    body->setAngularVelocity(Bt(rb->angular_velocity_));
  }
  b->layer = BodyLayer(b);
  // The collider is named only when it is the sole solid; otherwise Collect has to resolve it from
  // the child index.
  b->info =
      ObjectInfo{single ? b->solids.front() : nullptr, b, false, !b->kinematic, b->solids.empty(), b->layer};
  body->setUserPointer(&b->info);
  world->addRigidBody(body, Group(b->layer), -1);
  b->in_world = true;
  for (ColliderSlot* s : b->solids) {
    s->placed = Compose(b->seen.pose, s->rel);
    s->geom = MakeGeometry(s->params, s->placed, nullptr);
  }
}

void WorldImpl::ApplyMass(BodySlot* b) {
  // Recorded for kinematic bodies too, or SyncBody would see a difference on every pass.
  b->mass = b->rb->mass;
  if (b->kinematic || !b->body) return;
  const float mass = std::max(b->mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = b->body->getCollisionShape();
  if (shape != empty_shape.get()) shape->calculateLocalInertia(mass, inertia);
  b->body->setMassProps(mass, inertia);
  // setMassProps changes only the local inertia; the world-space tensor used by the solver is
  // refreshed separately.
  b->body->updateInertiaTensor();
}

void WorldImpl::ApplyConstraints(BodySlot* b) {
  b->constraints = b->rb->constraints;
  const unsigned c = static_cast<unsigned>(b->constraints);
  // Bits 2, 4 and 8 freeze position on x, y and z, and 16, 32 and 64 rotation. A value of 66 gives
  // linear factors (0, 1, 1) and angular factors (1, 1, 0).
  auto factor = [c](unsigned bit) { return (c & bit) ? 0.0f : 1.0f; };
  b->body->setLinearFactor(btVector3(factor(2), factor(4), factor(8)));
  b->body->setAngularFactor(btVector3(factor(16), factor(32), factor(64)));
}

void WorldImpl::Refilter() {
  matrix_dirty = false;
  // Existing overlap pairs were filtered under the old matrix, so the proxies are renewed to make
  // Bullet pair them again. Static objects can be passed over, as refreshing the moving side is
  // enough.
  for (auto& b : bodies)
    if (b->in_world) world->refreshBroadphaseProxy(b->body.get());
  for (auto& s : colliders)
    if (s->placement == Placement::BodyTrigger) world->refreshBroadphaseProxy(s->object.get());
}

// The cheap change check: one walk up the parents per static collider, compared with the last one.
void WorldImpl::SyncStatics() {
  for (auto& up : colliders) {
    ColliderSlot* s = up.get();
    // Colliders on bodies are checked by SyncBody. Unplaced ones do pass through here, so that a
    // changed setting or shape gives them another try.
    if (!s->built || s->placement == Placement::BodySolid || s->placement == Placement::BodyTrigger) continue;
    const Collider* c = s->collider;
    const FieldSnapshot fields = FieldsOf(*c);
    if (fields == s->fields && s->chain.Same(c->transform())) continue;
    s->fields = fields;
    s->chain.Take(c->transform());
    const Chain w = Walk(c->transform(), nullptr, c->center);
    // A new parent chain may have brought the collider under a Rigidbody. The hash is stored
    // first, so the search for a body runs once per change.
    if (w.links != s->seen.links) {
      s->seen.links = w.links;
      if (c->shapeType() != ColliderShape::Mesh && FindBody(c)) {
        Replace(s);
        continue;
      }
    }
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
    // The object sleeps, so Bullet's per-step update would leave its bounds at the old place.
    world->updateSingleAabb(s->object.get());
    // The shape did not change, so the mesh pointer is carried over from the old geometry.
    s->geom = MakeGeometry(s->params, w.pose, s->geom.mesh);
  }
}

// Colliders that moved on the body, changed shape or left it; the body's own settings.
void WorldImpl::SyncBody(BodySlot* b) {
  Rigidbody* rb = b->rb;
  const Transform* top = rb->transform();
  const Chain tp = Walk(top, nullptr, Vec3(0));
  scratch.clear();
  auto check = [&](ColliderSlot* s) {
    const Collider* c = s->collider;
    const Chain cr = Walk(c->transform(), top, c->center);
    if (!cr.reached || c->isTrigger != s->trigger || c->gameObject()->layer() != s->layer ||
        !(ParamsOf(*c, cr.scale * tp.scale) == s->params)) {
      // Only collected here, because Replace edits the solids and triggers lists that are being
      // walked.
      scratch.push_back(s);
      return;
    }
    const Pose rel{cr.pose.p * tp.scale, cr.pose.q};
    if (!(rel == s->rel)) {
      s->rel = rel;
      // The offset is built into the body's shape or frame, so a moved solid needs a rebuild. A
      // trigger is its own object and picks up the new rel in FollowBody.
      if (s->placement == Placement::BodySolid) Detach(b);
    }
    s->seen = cr;
  };
  for (ColliderSlot* s : b->solids) check(s);
  for (ColliderSlot* s : b->triggers) check(s);
  for (ColliderSlot* s : std::vector<ColliderSlot*>(scratch)) Replace(s);
  // Replacing or moving solids above may have set dirty. A rebuild reads mass and constraints
  // afresh, so the checks below are not needed after it.
  if (b->dirty || rb->isKinematic != b->kinematic || (b->in_world && BodyLayer(b) != b->layer)) {
    RebuildBody(b);
    return;
  }
  if (!b->in_world) return;
  if (rb->mass != b->mass) ApplyMass(b);
  if (rb->constraints != b->constraints) ApplyConstraints(b);
}

// Solids move inside Bullet with their body, so only their recorded pose and geometry are renewed.
// Triggers are separate objects and must be moved by hand.
void WorldImpl::FollowBody(BodySlot* b, const Pose& transform_pose) {
  for (ColliderSlot* s : b->solids) {
    s->placed = Compose(transform_pose, s->rel);
    s->geom = MakeGeometry(s->params, s->placed, nullptr);
  }
  for (ColliderSlot* s : b->triggers) {
    const Pose pose = Compose(transform_pose, s->rel);
    if (pose == s->placed) continue;
    s->placed = pose;
    s->object->setWorldTransform(Bt(pose));
    world->updateSingleAabb(s->object.get());
    s->geom = MakeGeometry(s->params, pose, nullptr);
  }
}

// Without a step: a transform moved by game code puts its body there at once.
void WorldImpl::TeleportIfMoved(BodySlot* b) {
  if (!b->in_world) return;
  const Chain tp = Walk(b->rb->transform(), nullptr, Vec3(0));
  if (tp.pose == b->seen.pose || !Finite(tp.pose)) return;
  const btTransform t = Bt(Compose(tp.pose, b->offset));
  b->body->setWorldTransform(t);
  // Both transforms are set, so Bullet does not take the jump for motion.
  b->body->setInterpolationWorldTransform(t);
  world->updateSingleAabb(b->body.get());
  // Remembered so that the next PrepareMotion does not count the same move as a teleport again.
  b->seen = tp;
  FollowBody(b, tp.pose);
}

void WorldImpl::SyncAll() {
  Prepare();
  SyncStatics();
  // Runs after SyncStatics, which may have handed colliders over to bodies.
  for (size_t i = 0; i < bodies.size(); ++i) SyncBody(bodies[i].get());
  // Replacing colliders and detaching bodies only mark work to do; this second call carries it out
  // before the step.
  Prepare();
}

void WorldImpl::PrepareMotion(BodySlot* b, float dt) {
  if (!b->in_world) return;
  Rigidbody* rb = b->rb;
  btRigidBody* body = b->body.get();
  const Chain tp = Walk(rb->transform(), nullptr, Vec3(0));
  Pose target = Finite(tp.pose) ? tp.pose : b->seen.pose;
  // Any difference from the pose last seen means something other than the physics step moved the
  // transform.
  const bool teleported = !(target == b->seen.pose);
  const bool gliding = rb->move_position_ || rb->move_rotation_;
  // A requested move takes precedence over the transform, separately for position and rotation.
  // Requests are cleared below and so last one step.
  if (rb->move_position_) target.p = *rb->move_position_;
  if (rb->move_rotation_) target.q = glm::normalize(*rb->move_rotation_);
  rb->move_position_.reset();
  rb->move_rotation_.reset();
  b->target = target;
  const btTransform next = Bt(Compose(target, b->offset));

  if (b->kinematic) {
    // Bullet takes a kinematic body's velocity from where it was to where it is at the step's start.
    const Pose before = Glm(body->getWorldTransform());
    // A glide leaves the starting pose in place, so Bullet derives a velocity: from x 0 to 0.1 in
    // 0.02 seconds is 5. Otherwise both poses are equal, and an edited transform jumps without
    // pushing anything.
    body->setInterpolationWorldTransform(gliding ? body->getWorldTransform() : next);
    body->setWorldTransform(next);
    if (gliding || teleported) world->updateSingleAabb(body);
    b->gliding = gliding;
    b->pre_velocity = gliding ? (Glm(next.getOrigin()) - before.p) / dt : Vec3(0);
    FollowBody(b, target);
    return;
  }

  if (teleported || gliding) {
    body->setWorldTransform(next);
    body->setInterpolationWorldTransform(next);
    world->updateSingleAabb(body);
    FollowBody(b, target);
  }
  const unsigned c = static_cast<unsigned>(rb->constraints);
  const float mass = std::max(b->mass, kMinMass);
  // Forces and accelerations act over dt, impulses and velocity changes at once. With mass 2 and
  // dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
  Vec3 v = rb->velocity_ + (rb->force_ / mass + rb->acceleration_) * dt + rb->impulse_ / mass +
           rb->velocity_change_;
  Vec3 w = rb->angular_velocity_;
  // What was gathered applies to one step only.
  rb->force_ = rb->acceleration_ = rb->impulse_ = rb->velocity_change_ = Vec3(0);
  // Dividing slows the body without ever reversing it, however large the drag: drag 5 at dt 0.02
  // divides by 1.1.
  v /= 1.0f + std::max(0.0f, rb->drag) * dt;
  w /= 1.0f + std::max(0.0f, rb->angularDrag) * dt;
  for (int i = 0; i < 3; ++i) {
    // Shifting by the axis gives 2, 4, 8 for position and 16, 32, 64 for rotation, the same bits
    // as in ApplyConstraints.
    if (c & (2u << i)) v[i] = 0;
    if (c & (16u << i)) w[i] = 0;
  }
  if (!Finite(v)) v = Vec3(0);
  if (!Finite(w)) w = Vec3(0);
  body->setLinearVelocity(Bt(v));
  body->setAngularVelocity(Bt(w));
  body->setGravity(rb->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
  // Gravity is not part of this velocity, since Bullet adds it during the step.
  b->pre_velocity = v;
  // Taken after any teleport, so WriteBack holds frozen axes at the new place rather than the old
  // one.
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
    // Without a glide the transform already has the pose, as it was the source of the target.
    if (b->gliding) t->SetPositionAndRotation(b->target.p, b->target.q);
    b->gliding = false;
    b->seen = Walk(t, nullptr, Vec3(0));
    FollowBody(b, b->seen.pose);
    return;
  }
  const unsigned c = static_cast<unsigned>(rb->constraints);
  // 112 is 16 + 32 + 64, so this holds only when all three rotation axes are frozen.
  const bool rotation_frozen = (c & 112u) == 112u;
  Pose pose = Glm(body->getWorldTransform());
  bool corrected = false;
  for (int i = 0; i < 3; ++i)
    if (c & (2u << i)) {
      // The solver can still shift a frozen axis slightly while resolving overlaps; restoring the
      // earlier value keeps that from adding up.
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
  // The step moved the body after its bounds were computed, so they are brought up to date for
  // what comes after.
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
    // Undoes the offset with the kept rotation: an offset of 1 in y and a Bullet body at y 3 put
    // an unrotated transform at 2.
    tpose.p = pose.p - tpose.q * b->offset.p;
  } else {
    tpose = Compose(pose, Inverse(b->offset));
  }
  if (Finite(tpose)) {
    t->SetPosition(tpose.p);
    if (!rotation_frozen) t->SetRotation(tpose.q);
  } else {
    Warn("the Rigidbody on " + rb->name() + " left the numbers; its transform is not moved");
  }
  // Read back from the transform instead of reusing tpose, because passing through the parents can
  // round the values, and PrepareMotion would take the difference for a teleport.
  b->seen = Walk(t, nullptr, Vec3(0));
  FollowBody(b, b->seen.pose);
}

}  // namespace physics_detail

}  // namespace platform
