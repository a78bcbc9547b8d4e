#pragma once
// The two singleton bases through which the game's managers are found.
//
// `MonoSingleton<T>`: one instance per scene; a lookup that finds none makes a temporary one.
// `MonoSingletonGlobal<T>`: one instance per process, kept across scene loads, never made on demand.
//
// The per-type state (`m_Instance`, `shuttingDown`) lives with the running Engine rather than in a C++
// static, so every Engine (each test makes its own) starts as a fresh process would.
//
// A type that overrides Awake, OnDestroy or OnApplicationQuit calls the base's version first.

#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace sneakout {

struct SingletonSlot {
  platform::Handle<platform::Component> m_Instance;
  bool shuttingDown = false;
};

// Per-engine table of the singleton slots, one per singleton type.
class SingletonSlots : public platform::EngineSystem {
 public:
  explicit SingletonSlots(platform::Engine&) {}
  SingletonSlot& Of(std::type_index type) { return slots_[type]; }

 private:
  std::unordered_map<std::type_index, SingletonSlot> slots_;
};

// "sneakout::Manager" -> "Manager": the name the game's messages use.
std::string SingletonTypeName(const std::type_info& type);

namespace detail {

template <class T>
SingletonSlot* SlotOf() {
  if (!platform::HasCurrent()) return nullptr;
  return &platform::Current().System<SingletonSlots>().Of(std::type_index(typeid(T)));
}

// Shared by both bases: the lookup (without the creation policy) and the creation step.
template <class T>
T* FindInstance(SingletonSlot& slot) {
  if (auto* live = static_cast<T*>(slot.m_Instance.Get())) return live;
  if (slot.shuttingDown) return nullptr;
  if (T* found = platform::Current().template FindObjectOfType<T>()) {
    slot.m_Instance = found;
    return found;
  }
  return nullptr;
}

// True when `self` is (now) the instance; otherwise logs and destroys the newcomer's whole object.
template <class T>
bool Register(T* self) {
  SingletonSlot* slot = SlotOf<T>();
  if (!slot) return false;
  platform::Component* current = slot->m_Instance.Get();
  if (!current) {
    slot->m_Instance = self;
    return true;
  }
  if (current == self) return true;
  platform::log::Error("Another instance of " + SingletonTypeName(typeid(T)) +
                       " is already exist! Destroying self...");
  platform::Current().Destroy(self->gameObject());
  return false;
}

template <class T>
void Unregister(T* self) {
  if (SingletonSlot* slot = SlotOf<T>(); slot && slot->m_Instance.Get() == self) slot->m_Instance.Reset();
}

// Only a top-level object outlives a scene load, and marking a child would mark its whole top-level
// ancestor: a global manager placed inside a level (the missions sit in the house) would keep the
// level alive beside the next copy of it. Such a manager is lifted to the top first.
void KeepAcrossLoads(platform::GameObject& object);

template <class T>
void MarkQuitting() {
  if (SingletonSlot* slot = SlotOf<T>()) {
    slot->m_Instance.Reset();
    slot->shuttingDown = true;
  }
}

}  // namespace detail

template <class T>
class MonoSingleton : public platform::Component {
 public:
  static T* Instance() {
    SingletonSlot* slot = detail::SlotOf<T>();
    if (!slot) return nullptr;
    if (T* found = detail::FindInstance<T>(*slot)) return found;
    if (slot->shuttingDown) return nullptr;
    const std::string name = SingletonTypeName(typeid(T));
    platform::log::Warning("No instance of " + name + ", a temporary one is created.");
    platform::GameObject* holder = platform::Current().CreateObject("Temp Instance of " + name);
    T* made = holder->AddComponent<T>();  // its Awake registers it
    slot->m_Instance = made;
    return made;
  }
  static T* Get() { return Instance(); }
  // The instance if there is one, without creating or warning: for code that runs fine without it.
  static T* Existing() {
    SingletonSlot* slot = detail::SlotOf<T>();
    return slot ? detail::FindInstance<T>(*slot) : nullptr;
  }

  void Awake() override { owner_ = detail::Register<T>(static_cast<T*>(this)); }
  void OnDestroy() override { detail::Unregister<T>(static_cast<T*>(this)); }
  void OnApplicationQuit() override { detail::MarkQuitting<T>(); }

 protected:
  // False for a duplicate, whose object is already destroyed: the type's own creation steps stop.
  bool IsSingletonOwner() const { return owner_; }

 private:
  bool owner_ = false;
};

template <class T>
class MonoSingletonGlobal : public platform::Component {
 public:
  // No type sets it: a missing global singleton is a fault of the scene, not something to paper over.
  static inline bool IsAutoCreate = false;

  static T* Instance() {
    SingletonSlot* slot = detail::SlotOf<T>();
    if (!slot) return nullptr;
    if (T* found = detail::FindInstance<T>(*slot)) return found;
    if (slot->shuttingDown) return nullptr;
    const std::string name = SingletonTypeName(typeid(T));
    platform::log::Warning("No instance of " + name + ", a temporary one is created.");
    if (!IsAutoCreate) return nullptr;
    platform::GameObject* holder = platform::Current().CreateObject("Temp Instance of " + name);
    T* made = holder->AddComponent<T>();
    slot->m_Instance = made;
    return made;
  }
  // The instance if there is one, without searching or warning: for code that runs fine without it.
  static T* Existing() {
    SingletonSlot* slot = detail::SlotOf<T>();
    return slot ? detail::FindInstance<T>(*slot) : nullptr;
  }

  void Awake() override {
    owner_ = detail::Register<T>(static_cast<T*>(this));
    if (owner_) detail::KeepAcrossLoads(*gameObject());
  }
  void OnDestroy() override { detail::Unregister<T>(static_cast<T*>(this)); }
  void OnApplicationQuit() override { detail::MarkQuitting<T>(); }

 protected:
  bool IsSingletonOwner() const { return owner_; }

 private:
  bool owner_ = false;
};

}  // namespace sneakout
