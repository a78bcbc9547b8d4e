#pragma once
// Pools by kind id. An item that leaves the world (claimed into the bag, dropped from a close-up, used
// up) is pushed here: hidden and queued under its id. Popping hands the oldest stored object back, or
// makes a new one from the template tables when the queue is empty. Pools start empty.
//
// Showing and hiding go through the main-thread task queue: right after a push the object is still
// active, right after a pop still inactive; both settle when the queue next runs.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/math.h"
#include "platform/object.h"
#include "pools/pool_name.h"
#include "pools/pool_name_and_template.h"

namespace sneakout {

class PoolManager : public MonoSingleton<PoolManager> {
 public:
  // Kinds listed here are effects: their pushes and pops raise no object events.
  std::vector<PoolNameAndTemplate> effectObjects;
  std::vector<PoolNameAndTemplate> otherObjects;
  // effectObjects then otherObjects, built when the component is created.
  std::vector<PoolNameAndTemplate> poolNameAndTemplate;
  std::map<PoolName, std::deque<platform::Handle<platform::GameObject>>> pools;

  template <class F>
  static void Reflect(F& f) {
    f.Field("effectObjects", &PoolManager::effectObjects);
    f.Field("otherObjects", &PoolManager::otherObjects);
  }

  void Awake() override;

  // Unless `isParent`, the object is moved under the pool manager. Not an effect: the remove-object
  // event is raised with it. Pushing an object twice queues it twice.
  void PushPool(platform::GameObject* obj, PoolName poolName, bool isParent = false);
  // The id is the object's name read as a kind name; a name that is none is logged and ignored.
  void PushPool(platform::GameObject* go);
  // Pushes after `time` seconds of game time (isParent false).
  void PushToPushAfter(platform::GameObject* obj, PoolName name, float time);
  // After `time` seconds calls `callback` (if any), then pushes one second later.
  void PushToPushAfter(platform::GameObject* obj, PoolName name, float time, std::function<void()> callback);

  // The oldest stored object, or a new one from the id's template ("Spawn new item"), shown, placed at
  // the pose and named after the id. An id with neither a stored object nor a template is logged and
  // gives null. Unless `isParent`, the object is detached from its parent.
  platform::GameObject* PopPool(PoolName name, platform::Vec3 pos, platform::Quat rotation, bool isParent);
  // The same, but the object (new or stored) is placed under `parent`; nothing is logged for a new one.
  platform::GameObject* PopPool(PoolName name, platform::Transform* parent, platform::Vec3 pos,
                                platform::Quat rotation);
  // The component T of the popped object. The pose form always detaches, whatever `isParent` says.
  template <class T>
  T* PopPoolWithComponent(PoolName name, platform::Vec3 pos, platform::Quat rotation, bool isParent = false) {
    (void)isParent;
    platform::GameObject* o = PopPool(name, pos, rotation, false);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* PopPoolWithComponent(PoolName name, platform::Transform* parent, platform::Vec3 pos,
                          platform::Quat rotation) {
    platform::GameObject* o = PopPool(name, parent, pos, rotation);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // The oldest stored object of the id, shown and named, without any event; null when none is stored.
  platform::GameObject* ActiveObjectInPools(PoolName name);

  std::shared_ptr<const platform::Prefab> GetTemplateByName(PoolName name) const;
  bool IsTemplateByName(PoolName name) const { return GetTemplateByName(name) != nullptr; }
  bool IsEffect(PoolName name) const;

 private:
  // The oldest live object stored under `name`, taken off its queue; null when none.
  platform::GameObject* TakeOldest(PoolName name);
  platform::GameObject* Pop(PoolName name, platform::Transform* parent, bool reparent, platform::Vec3 pos,
                            platform::Quat rotation);
  void Name(platform::GameObject* obj, PoolName name) const;
};

}  // namespace sneakout
