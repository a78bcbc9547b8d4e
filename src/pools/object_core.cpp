#include "pools/object_core.h"

#include "core/event_bus.h"

namespace sneakout {

void ObjectCore::OnInitialized(PoolName objectID) {
  _ObjectID = objectID;
  OnInitialized();
}

void ObjectCore::OnInitialized() {
  if (_IsCreated) return;
  _IsCreated = true;
  OnCreate();
}

void ObjectCore::OnEnable() {
  InGameEvent::OnGameReplay.Add(this, &ObjectCore::_onReplayEvent);
}

void ObjectCore::OnDisable() {
  InGameEvent::OnGameReplay.Remove(this, &ObjectCore::_onReplayEvent);
}

void ObjectCore::OnDestroy() {
  // Usually the disable has removed it already; removing a pair that is gone does nothing.
  InGameEvent::OnGameReplay.Remove(this, &ObjectCore::_onReplayEvent);
}

}  // namespace sneakout
