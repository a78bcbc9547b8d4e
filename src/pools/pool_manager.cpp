/*
 * Keeps finished objects in one first-in, first-out queue per kind and hands them out again before
 * building new ones. A push parks the object under this component, hides it and queues a handle to
 * it; a pop takes the front live handle or instantiates the kind's template, then shows, poses and
 * names the object. Delayed pushes wait on the routine runner and come back through the ordinary
 * push. Kinds outside the effect table also raise a create or remove event.
 */
#include "pools/pool_manager.h"

#include <string>

#include "core/event_bus.h"
#include "core/routine_runner.h"
#include "core/static_variable.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene_file.h"
#include "platform/tween.h"

namespace sneakout {

namespace {

std::string NameOf(PoolName name) {
  const std::string_view text = platform::EnumToString(name);
  return text.empty() ? std::to_string(static_cast<int>(name)) : std::string(text);
}

// Runs on the routine runner rather than on the pool manager, so a push still happens while the
// pool's own object is disabled.
platform::Routine DelayedPush(platform::Handle<PoolManager> pool, platform::Handle<platform::GameObject> obj,
                              PoolName name, float time, std::function<void()> callback, bool extra_second) {
  // Only handles are held across the waits, so a pool destroyed meanwhile cancels the push and a
  // destroyed object reaches PushPool as null, which it ignores. The callback runs in either case.
  // With `time` 2 and the extra second, the callback comes at 2 s and the push at 3 s.
  co_await platform::WaitSeconds(time);
  if (callback) callback();
  if (extra_second) co_await platform::WaitSeconds(1.0f);
  if (PoolManager* p = pool.Get()) p->PushPool(obj.Get(), name, false);
}

}  // namespace

void PoolManager::Awake() {
  MonoSingleton<PoolManager>::Awake();
  // A duplicate that does not own the singleton leaves its table unbuilt.
  if (!IsSingletonOwner()) return;
  poolNameAndTemplate.clear();
  poolNameAndTemplate.insert(poolNameAndTemplate.end(), effectObjects.begin(), effectObjects.end());
  poolNameAndTemplate.insert(poolNameAndTemplate.end(), otherObjects.begin(), otherObjects.end());
}

void PoolManager::PushPool(platform::GameObject* obj, PoolName poolName, bool isParent) {
  if (!obj || !obj->IsAlive()) return;
  if (!isParent) obj->transform()->SetParent(transform());
  auto& queue = pools[poolName];
  if (obj->activeSelf()) {
    // Tweens still running on the transform would go on moving an object that is already stored.
    platform::tween::Kill(obj->transform());
    StaticVariable::Hide(obj);
  }
  queue.emplace_back(obj);
  // Raised after queueing, so the object is already in its queue when the event goes out.
  if (!IsEffect(poolName)) GameEvent::RemoveObjectMethod(obj);
}

void PoolManager::PushPool(platform::GameObject* go) {
  if (!go || !go->IsAlive()) return;
  const auto name = platform::EnumFromString<PoolName>(go->name());
  if (!name) {
    platform::log::Error("[PoolManager] cannot push '" + go->name() + "': its name is not a pool name");
    return;
  }
  PushPool(go, *name, false);
}

void PoolManager::PushToPushAfter(platform::GameObject* obj, PoolName name, float time) {
  if (RoutineRunner* runner = RoutineRunner::Instance())
    runner->StartRoutine(DelayedPush(this, obj, name, time, nullptr, false));
}

void PoolManager::PushToPushAfter(platform::GameObject* obj, PoolName name, float time,
                                  std::function<void()> callback) {
  // Without a runner nothing is scheduled: neither the callback nor the push happens.
  if (RoutineRunner* runner = RoutineRunner::Instance())
    runner->StartRoutine(DelayedPush(this, obj, name, time, std::move(callback), true));
}

platform::GameObject* PoolManager::TakeOldest(PoolName name) {
  // Uses find rather than operator[], so asking for a kind never pushed adds no empty queue.
  auto it = pools.find(name);
  if (it == pools.end()) return nullptr;
  auto& queue = it->second;
  while (!queue.empty()) {
    platform::GameObject* o = queue.front().Get();
    queue.pop_front();
    if (o) return o;  // objects destroyed while stored are dropped on the way
  }
  return nullptr;
}

void PoolManager::Name(platform::GameObject* obj, PoolName name) const {
  obj->SetName(NameOf(name));
}

platform::GameObject* PoolManager::PopPool(PoolName name, platform::Vec3 pos, platform::Quat rotation,
                                           bool isParent) {
  // With a null parent, reparenting means detaching; when `isParent` is true, a stored object
  // stays under whatever parent it has, normally this component.
  return Pop(name, nullptr, !isParent, pos, rotation);
}

platform::GameObject* PoolManager::PopPool(PoolName name, platform::Transform* parent, platform::Vec3 pos,
                                           platform::Quat rotation) {
  return Pop(name, parent, true, pos, rotation);
}

// Both forms: the oldest stored object or a new one (under `parent`; only the form without one says
// so in the log), shown, placed under `parent` when `reparent`, posed, named and announced.
platform::GameObject* PoolManager::Pop(PoolName name, platform::Transform* parent, bool reparent,
                                       platform::Vec3 pos, platform::Quat rotation) {
  platform::GameObject* obj = TakeOldest(name);
  if (!obj) {
    const auto prefab = GetTemplateByName(name);
    if (!prefab) {
      platform::log::Error("[PoolManager] no template for " + NameOf(name) + ": nothing to pop");
      return nullptr;
    }
    if (!parent) platform::log::Info("Spawn new item");
    obj = platform::Current().Instantiate(*prefab, pos, rotation, parent);
    if (!obj) return nullptr;  // the template could not be built; the engine said why
  }
  StaticVariable::Show(obj);
  if (reparent) obj->transform()->SetParent(parent);
  // Set after the parent, so the pose is final whatever the reparenting did to the transform.
  obj->transform()->SetPositionAndRotation(pos, rotation);
  // The one-argument PushPool reads the kind back from this name, so renaming a popped object
  // breaks that route.
  Name(obj, name);
  if (!IsEffect(name)) GameEvent::OnCreateObjectMethod(obj);
  return obj;
}

platform::GameObject* PoolManager::ActiveObjectInPools(PoolName name) {
  platform::GameObject* obj = TakeOldest(name);
  if (!obj) return nullptr;
  StaticVariable::Show(obj);
  Name(obj, name);
  return obj;
}

std::shared_ptr<const platform::Prefab> PoolManager::GetTemplateByName(PoolName name) const {
  // The first row wins: a kind listed in both tables gets its effect template, because Awake puts
  // effects first. A matching row with an empty template ends the search with null.
  for (const auto& entry : poolNameAndTemplate)
    if (entry.poolName == name) return entry.poolRef;
  return nullptr;
}

bool PoolManager::IsEffect(PoolName name) const {
  for (const auto& entry : effectObjects)
    if (entry.poolName == name) return true;
  return false;
}

}  // namespace sneakout
