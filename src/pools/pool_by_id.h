#pragma once
// Pools by template: hands out an inactive instance made earlier from the same template, or a fresh
// copy, and takes instances back by deactivating them. Copies are named exactly like their template.
//
// A reused instance is activated through the main-thread task queue, so its flag still reads inactive
// until the queue runs; it is held back from a second request in between, so two requests in one
// frame never get the same instance.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {
struct Prefab;
}

namespace sneakout {

class PoolByID : public MonoSingleton<PoolByID> {
 public:
  using Template = std::shared_ptr<const platform::Prefab>;

  struct Instances {
    Template source;  // kept alive so the key cannot be reused by another template
    std::vector<platform::Handle<platform::GameObject>> list;  // in creation order
  };
  // Keyed by the template's identity.
  std::map<const platform::Prefab*, Instances> pools;
  // Resource path -> template loaded from it, once.
  std::map<std::string, Template> poolTemplates;

  // Loads the template at `path` (under assets/, without ".json") once; null, logged, when it fails.
  platform::GameObject* GetTemplate(const std::string& path);
  platform::GameObject* GetTemplate(const Template& prefab);
  platform::GameObject* GetTemplate(const Template& prefab, bool isActive);
  platform::GameObject* GetTemplate(const Template& prefab, platform::Vec3 pos, platform::Quat rotation);
  platform::GameObject* GetTemplate(const Template& prefab, platform::Vec3 pos, platform::Quat rotation,
                                    platform::Transform* parent);
  platform::GameObject* GetTemplate(const Template& prefab, platform::Transform* parent);

  template <class T>
  T* GetTemplate(const Template& prefab) {
    return ComponentOf<T>(GetTemplate(prefab));
  }
  template <class T>
  T* GetTemplate(const Template& prefab, platform::Vec3 pos, platform::Quat rotation) {
    return ComponentOf<T>(GetTemplate(prefab, pos, rotation));
  }
  template <class T>
  T* GetTemplate(const Template& prefab, platform::Transform* parent) {
    return ComponentOf<T>(GetTemplate(prefab, parent));
  }

  // A live object of the scene as the template (the weapon's trail): a reused copy is moved and
  // activated, a new one copied from the object's current state, at the pose and active.
  platform::GameObject* GetTemplate(platform::GameObject* original, platform::Vec3 pos,
                                    platform::Quat rotation);

  // Detached from its parent and deactivated.
  void PushToPool(platform::GameObject* obj);
  // Deactivated; detached unless `isParent`.
  void PushToPool(platform::GameObject* obj, bool isParent);
  // Detached and deactivated after `time` seconds of real time.
  void PushToPool(platform::GameObject* obj, float time);

 private:
  template <class T>
  static T* ComponentOf(platform::GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
  }
  // The first inactive instance of `prefab` not already handed out this frame; null when none.
  platform::GameObject* FindReusable(const Template& prefab);
  // A copy made by `make`, named like the template and appended to its list.
  platform::GameObject* Adopt(const Template& prefab, platform::GameObject* copy);
  // Sets a reused instance's flag through the task queue, holding it back until that has happened.
  void Reserve(platform::GameObject* obj, bool active = true);

  std::set<int> reserved_;  // instance ids handed out whose activation is still queued
  // Copies of live templates, by the template object's instance id, in creation order.
  std::map<int, std::vector<platform::Handle<platform::GameObject>>> live_copies_;
};

}  // namespace sneakout
