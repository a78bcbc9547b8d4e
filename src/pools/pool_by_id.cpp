/*
 * Hands out game objects and takes them back, so that a copy is built only when no idle one is
 * found. A request by path loads its template once and then goes the way of a request by template:
 * an idle copy is reused, or a new one is instantiated and recorded. Copies of live objects are
 * tracked apart, by the original's id. There is no free list: a copy is idle when its active flag
 * is off and it is not reserved, so returning one means hiding it.
 */
#include "pools/pool_by_id.h"

#include <string_view>

#include "core/static_variable.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"
#include "platform/tween.h"

namespace sneakout {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

void NameLikeTemplate(platform::GameObject* copy) {
  std::string name = copy->name();
  // The length test comes first because the subtraction is unsigned: for a shorter name it would
  // wrap and substr would throw. One suffix is removed, so "Chair(Clone)" becomes "Chair".
  if (name.size() >= kCloneSuffix.size() &&
      std::string_view(name).substr(name.size() - kCloneSuffix.size()) == kCloneSuffix)
    name.erase(name.size() - kCloneSuffix.size());
  copy->SetName(std::move(name));
}

void Detach(platform::GameObject* obj) {
  obj->transform()->SetParent(nullptr);
}

}  // namespace

platform::GameObject* PoolByID::GetTemplate(const std::string& path) {
  auto it = poolTemplates.find(path);
  if (it == poolTemplates.end()) {
    std::string error;
    Template loaded = platform::Current().LoadTemplate(path, &error);
    // A failure is remembered too, so a broken path is reported once, not on every request.
    if (!loaded) platform::log::Error("[PoolByID] cannot load the template '" + path + "': " + error);
    it = poolTemplates.emplace(path, std::move(loaded)).first;
  }
  // For a path that failed to load, the stored template is null and this returns null.
  return GetTemplate(it->second);
}

platform::GameObject* PoolByID::GetTemplate(const Template& prefab) {
  if (!prefab) return nullptr;
  if (platform::GameObject* reused = FindReusable(prefab)) {
    Reserve(reused);
    return reused;
  }
  return Adopt(prefab, platform::Current().Instantiate(*prefab));
}

platform::GameObject* PoolByID::GetTemplate(const Template& prefab, bool isActive) {
  if (!prefab) return nullptr;
  if (platform::GameObject* reused = FindReusable(prefab)) {
    Reserve(reused, isActive);
    return reused;
  }
  return Adopt(prefab, platform::Current().Instantiate(*prefab));
}

platform::GameObject* PoolByID::GetTemplate(const Template& prefab, platform::Vec3 pos,
                                            platform::Quat rotation) {
  if (!prefab) return nullptr;
  if (platform::GameObject* reused = FindReusable(prefab)) {
    // The pose is set before the activation, so the object does not appear at the place where it
    // was last used.
    reused->transform()->SetPositionAndRotation(pos, rotation);
    Reserve(reused);
    return reused;
  }
  platform::GameObject* copy = Adopt(prefab, platform::Current().Instantiate(*prefab, pos, rotation));
  // A new copy is switched on directly instead of through Reserve, so it needs no hold.
  if (copy) copy->SetActive(true);
  return copy;
}

platform::GameObject* PoolByID::GetTemplate(const Template& prefab, platform::Vec3 pos,
                                            platform::Quat rotation, platform::Transform* parent) {
  if (!prefab) return nullptr;
  if (platform::GameObject* reused = FindReusable(prefab)) {
    reused->transform()->SetPositionAndRotation(pos, rotation);
    reused->transform()->SetParent(parent);
    Reserve(reused);
    return reused;
  }
  platform::GameObject* copy = Adopt(prefab, platform::Current().Instantiate(*prefab, pos, rotation, parent));
  if (copy) copy->SetActive(true);
  return copy;
}

platform::GameObject* PoolByID::GetTemplate(const Template& prefab, platform::Transform* parent) {
  if (!prefab) return nullptr;
  if (platform::GameObject* reused = FindReusable(prefab)) {
    reused->transform()->SetParent(parent);
    Reserve(reused);
    return reused;
  }
  platform::GameObject* copy = Adopt(prefab, platform::Current().Instantiate(*prefab, parent));
  if (copy) copy->SetActive(true);
  return copy;
}

platform::GameObject* PoolByID::GetTemplate(platform::GameObject* original, platform::Vec3 pos,
                                            platform::Quat rotation) {
  // The copies are filed under the original's instance id, so a destroyed original yields null
  // even if copies of it are still idle.
  if (!original || !original->IsAlive()) return nullptr;
  auto& copies = live_copies_[original->InstanceId()];
  for (const auto& handle : copies) {
    platform::GameObject* o = handle.Get();
    if (!o || o->activeSelf() || reserved_.contains(o->InstanceId())) continue;
    o->transform()->SetPositionAndRotation(pos, rotation);
    Reserve(o);
    return o;
  }
  platform::GameObject* copy = platform::Current().Instantiate(original, pos, rotation);
  if (!copy) return nullptr;
  NameLikeTemplate(copy);
  copy->SetActive(true);
  copies.emplace_back(copy);
  return copy;
}

void PoolByID::PushToPool(platform::GameObject* obj) {
  PushToPool(obj, false);
}

void PoolByID::PushToPool(platform::GameObject* obj, bool isParent) {
  if (!obj || !obj->IsAlive()) return;
  // With isParent true the object stays under its current parent while it waits for reuse.
  if (!isParent) Detach(obj);
  StaticVariable::Hide(obj);
}

void PoolByID::PushToPool(platform::GameObject* obj, float time) {
  if (!obj || !obj->IsAlive()) return;
  // The handle, unlike a raw pointer, reads null if the object is destroyed during the delay, and
  // the push is then skipped.
  platform::Handle<platform::GameObject> target(obj);
  platform::tween::DelayedCall(
      time,
      [this, target] {
        if (platform::GameObject* o = target.Get()) PushToPool(o, false);
      },
      true)
      .SetTarget(this);
}

platform::GameObject* PoolByID::FindReusable(const Template& prefab) {
  // Pools are keyed by the template's address, so equal templates loaded separately do not share
  // copies.
  auto it = pools.find(prefab.get());
  if (it == pools.end()) {
    pools.emplace(prefab.get(), Instances{prefab, {}});
    return nullptr;
  }
  for (const auto& handle : it->second.list) {
    platform::GameObject* o = handle.Get();
    // Handles of destroyed copies stay in the list and are passed over here.
    if (o && !o->activeSelf() && !reserved_.contains(o->InstanceId())) return o;
  }
  return nullptr;
}

platform::GameObject* PoolByID::Adopt(const Template& prefab, platform::GameObject* copy) {
  if (!copy) return nullptr;  // the template could not be built; the engine said why
  NameLikeTemplate(copy);
  auto& entry = pools[prefab.get()];
  entry.source = prefab;
  entry.list.emplace_back(copy);
  return copy;
}

void PoolByID::Reserve(platform::GameObject* obj, bool active) {
  const int id = obj->InstanceId();
  // The flag may still read inactive after this call. If two requests come before the queue runs,
  // the first takes copy A, and the second finds A's id here and moves on to another copy.
  reserved_.insert(id);
  StaticVariable::SetActiveWithMainThresh(obj, active);
  // Queued behind the change of flag, so the hold ends exactly when the flag reads active.
  platform::Handle<PoolByID> self(this);
  // The task holds a handle to the pool because the pool may be gone when the queue reaches it.
  platform::Current().tasks().Enqueue([self, id] {
    if (PoolByID* pool = self.Get()) pool->reserved_.erase(id);
  });
}

}  // namespace sneakout
