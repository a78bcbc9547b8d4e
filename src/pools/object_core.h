#pragma once
// The root of everything in the house that has a kind: interactive objects and the player. It holds
// the kind id and runs the object's one-time creation, however often the object is enabled again.

#include "core/bus_types.h"
#include "platform/math.h"
#include "platform/object.h"
#include "pools/pool_name.h"

namespace sneakout {

class ObjectCore : public platform::Component {
 public:
  bool _IsCreated = false;
  // The kind. Most classes set it in OnCreate; the few whose kind comes from the scene (keys, gems,
  // view objects, placeholders) register it as a field of their own.
  PoolName _ObjectID = PoolName::None;

  // Stores the kind, then the one-time creation.
  virtual void OnInitialized(PoolName objectID);
  // Creation on the first call only. Concrete classes override it, call this first and then return
  // their state to idle, so every enable starts idle while creation runs once.
  virtual void OnInitialized();
  // Kind, mechanism, initial pose and closed pose of the moving parts.
  virtual void OnCreate() {}
  virtual platform::Vec3 GetCenter() { return transform()->position(); }
  virtual platform::Transform* GetTransform() { return transform(); }
  // Nothing raises the replay notification today; doors and furniture reset on the value 2.
  virtual void _onReplayEvent(int /*msg*/) {}

  // Subclasses that override these call the base.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace sneakout
