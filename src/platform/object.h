#pragma once
// The scene graph: objects, their transforms and their components, and handles that outlive them.
//
// Objects are owned by the Engine. Game code keeps `Handle<T>` to anything it does not own: a handle
// turns null the moment its object is destroyed, while raw pointers obtained from it stay valid only
// until the end of the current frame (memory is released there, never inside a call).

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
class Component;
class Collider;
struct Collision;

// Base of everything a handle can point at. The token is shared between an object and its transform,
// so a handle to either dies with the object.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  int InstanceId() const { return instance_id_; }
  bool IsAlive() const { return static_cast<bool>(life_); }
  const std::shared_ptr<int>& LifeToken() const { return life_; }

 protected:
  Object();
  void Kill() { life_.reset(); }
  void ShareLifeOf(const Object& other) { life_ = other.life_; }

 private:
  friend class Engine;
  std::shared_ptr<int> life_;
  int instance_id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p && p->IsAlive()) life_ = p->LifeToken();
    else ptr_ = nullptr;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Handle(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<int> life_;
};

enum class Space { Self, World };

class Transform final : public Object {
 public:
  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const { return local_position_; }
  Quat localRotation() const { return local_rotation_; }
  Vec3 localScale() const { return local_scale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(local_rotation_); }
  void SetLocalPosition(const Vec3& p) { local_position_ = p; }
  void SetLocalRotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
  void SetLocalEulerAngles(const Vec3& degrees) { local_rotation_ = QuatFromEuler(degrees); }
  void SetLocalScale(const Vec3& s) { local_scale_ = s; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& euler_degrees, Space space = Space::Self);
  void LookAt(const Vec3& world_point, const Vec3& up = Vec3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, as editors do when an object is dragged under another.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(childCount()); }
  // Direct child by name, or a relative path "a/b/c" through direct children; inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for the transform itself, as editors count it

 private:
  friend class GameObject;
  friend class Engine;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_ = QuatIdentity();
  Vec3 local_scale_{1, 1, 1};
};

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; out-of-range values are clamped with a warning

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Engine* engine() const { return engine_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Enable and disable calls run inside this call, children in child order.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  bool SurvivesSceneLoad() const { return survives_load_; }

  template <class T>
  T* AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object, then its parents upwards; inactive objects included.
  template <class T>
  T* GetComponentInParent() const;
  // Depth first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* AddComponentOwned(std::unique_ptr<Component> component, unsigned callbacks);

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneBuilder;
  GameObject(Engine* engine, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive, bool first_only) const;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroyed_ = false;
  bool survives_load_ = false;
  bool staged_ = false;  // built by a loader that has not committed it yet: no lifecycle calls
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Which per-frame calls a component type overrides, found at compile time so that the frame loop only
// walks components that do something there.
enum ComponentCallbacks : unsigned {
  kCallsUpdate = 1u << 0,
  kCallsFixedUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
};

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  // The registered name of the type ("DoorObject"), or the C++ name when the type is not registered.
  std::string TypeName() const;

  template <class T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    return owner_->GetComponentInChildren<T>(include_inactive);
  }

  // Lifecycle. Awake runs once, when the object is first active; Start once, before the first fixed
  // update or update after the component became enabled. The frame order is written in engine.cpp.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics reports; `other` is the collider of the other party.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;
  GameObject* owner_ = nullptr;
  unsigned callbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool destroyed_ = false;
  int slot_[3] = {-1, -1, -1};  // index in the engine's update, fixed and late lists
};

namespace detail {
template <class T>
constexpr unsigned CallbacksOf() {
  unsigned c = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) c |= kCallsUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) c |= kCallsFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) c |= kCallsLateUpdate;
  return c;
}
std::string DemangledName(const char* mangled);
}  // namespace detail

// A type's own name as its code spells it, without its namespaces ("GameManager"): for log lines.
inline std::string TypeName(const std::type_info& type) {
  return detail::DemangledName(type.name());
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(AddComponentOwned(std::make_unique<T>(), detail::CallbacksOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool include_inactive, bool first_only) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (first_only) return;
    }
  }
  for (Transform* child : transform_.children()) {
    child->gameObject()->CollectInChildren(out, include_inactive, first_only);
    if (first_only && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  std::vector<T*> out;
  CollectInChildren(out, include_inactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> out;
  CollectInChildren(out, include_inactive, false);
  return out;
}

}  // namespace platform
