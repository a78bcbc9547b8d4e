/*
 * Implements the parts of objects, transforms and components that need the engine or walk the
 * hierarchy. World poses are not stored: each read composes the local values up through the
 * parents, and each world setter converts back into the parent's space. Changes to parenting,
 * active state, components and their enabled flag are recorded here first and then passed to the
 * engine, when there is one, so that it sees the finished state. Objects without a parent are
 * listed by the engine as roots, which SetParent keeps up to date.
 */
#include "platform/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace platform {

static std::atomic<int> g_next_instance_id{1};

// Only the token's existence counts, not its value 0: handles hold a weak reference to it and turn
// null once the last shared one is reset.
Object::Object() : life_(std::make_shared<int>(0)), instance_id_(g_next_instance_id++) {}

namespace detail {
std::string DemangledName(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && out ? out : mangled;
  std::free(out);
  // Keeps what follows the last "::", so "platform::Collider" becomes "Collider".
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

// --- Transform -------------------------------------------------------------------------------------

Mat4 Transform::LocalToWorldMatrix() const {
  // Scale acts first, then rotation, then translation, the same order as TransformPoint.
  Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
               glm::scale(Mat4(1.0f), local_scale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

// Multiplied per axis without regard to rotations in between, so a turned child under an unevenly
// scaled parent gets only an approximation.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_; }

void Transform::SetPosition(const Vec3& p) {
  local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  const Vec3 local = local_rotation_ * (p * local_scale_) + local_position_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  const Vec3 in_parent = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Vec3 unrotated = glm::inverse(local_rotation_) * (in_parent - local_position_);
  // An axis scaled to zero has no inverse; it gives 0 instead of an infinity.
  auto safe_div = [](float v, float s) { return std::fabs(s) < 1e-12f ? 0.0f : v / s; };
  return {safe_div(unrotated.x, local_scale_.x), safe_div(unrotated.y, local_scale_.y),
          safe_div(unrotated.z, local_scale_.z)};
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler_degrees, Space space) {
  const Quat r = QuatFromEuler(euler_degrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(local_rotation_ * r);
  else SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& world_point, const Vec3& up) {
  const Vec3 dir = world_point - position();
  if (glm::length(dir) > 1e-6f) SetRotation(QuatLookRotation(dir, up));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  // IsChildOf also counts the transform itself, so this refuses both self-parenting and any loop,
  // which would make the walks up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    log::Error("[Transform] cannot parent " + owner_->name() + " under its own child " +
               parent->owner_->name());
    return;
  }
  // Read before any link changes, because these values are composed through the old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  Engine* engine = owner_->engine();
  // Has to be decided while parent_ still names the old parent; only a root is in the engine's
  // list.
  if (!parent_ && engine) engine->UnregisterRoot(owner_);
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else if (engine) engine->RegisterRoot(owner_);
  if (world_position_stays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Unlike in InverseTransformPoint, a parent axis of zero scale keeps the world value: no local
    // scale could reproduce it.
    auto safe_div = [](float v, float s) { return std::fabs(s) < 1e-12f ? v : v / s; };
    local_scale_ = {safe_div(ws.x, ps.x), safe_div(ws.y, ps.y), safe_div(ws.z, ps.z)};
  }
  // Survivors of scene loads are roots; an object moved under one shares its fate.
  if (parent_) owner_->survives_load_ = parent_->owner_->survives_load_;
  if (engine) engine->PropagateActive(owner_);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    Engine* engine = owner_->engine();
    if (!engine) return 0;
    const auto& roots = engine->Roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
  }
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the erase: with three children, index 3 becomes 2 and appends, which is what
  // SetAsLastSibling relies on.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    // Without a slash the whole rest is taken. "a/b" looks for "a" first, then for "b" below it.
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (!child->owner_->IsDestroyed() && child->owner_->name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves the start and yields null, not the transform itself.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// --- GameObject ------------------------------------------------------------------------------------

GameObject::GameObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(this) {
  // The transform was built with a token of its own; from here on it shares the object's.
  transform_.ShareLifeOf(*this);
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warning("[GameObject] layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31");
    // Physics shifts a bit by the layer, so a value outside 0..31 must not be stored.
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || active_self_ == active) return;
  active_self_ = active;
  if (engine_) engine_->PropagateActive(this);
}

Component* GameObject::AddComponentOwned(std::unique_ptr<Component> component, unsigned callbacks) {
  Component* c = component.get();
  // Owner and callbacks are set before the engine hears of the component.
  c->owner_ = this;
  c->callbacks_ = callbacks;
  components_.push_back(std::move(component));
  if (engine_) engine_->OnComponentAdded(c);
  return c;
}

// --- Component -------------------------------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (Engine* e = owner_->engine()) e->OnComponentEnabledChanged(this);
}

std::string Component::TypeName() const {
  if (HasCurrent())
    if (const auto* info = CurrentEngine().registry().FindType(typeid(*this))) return info->name;
  return detail::DemangledName(typeid(*this).name());
}

}  // namespace platform
