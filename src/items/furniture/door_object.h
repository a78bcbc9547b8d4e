#pragma once
// A room door: it turns open and shut on a click, and a locked one opens only for the player who
// carries its key, which the click uses up. NPCs walking through its "cua" volume call OpenDoor and
// CloseDoor directly, so a lock never stops them; the save loader restores doors through the same
// calls (IRestorableDoor).
//
// Every click, locked or not, reports the mission act (Door, [name, required kind, state]) and saves
// the same three texts as the door's record. The state changes when the turn starts, so both carry
// the state the door is heading for.

#include <string>

#include "items/core/restorable_door.h"
#include "items/core/static_item_core.h"
#include "platform/object.h"
#include "platform/render.h"
#include "pools/pool_name.h"

namespace sneakout {

class DoorObject : public StaticItemCore, public IRestorableDoor {
 public:
  // The leaf's turn about its hinge when open, degrees: the house's way line keeps clear of it.
  static constexpr float kOpenYaw = -90;

  platform::Handle<platform::Transform> _doorRotation;    // the child "Rotation", found on creation
  PoolName _require = PoolName::None;                     // the key's kind; None once unlocked
  platform::Handle<platform::GameObject> _requireObject;  // the lock on the leaf
  platform::Handle<platform::MeshRenderer> _minimapDoor;  // the door's mark on the minimap

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_require", &DoorObject::_require);
    f.Field("_requireObject", &DoorObject::_requireObject);
    f.Field("_minimapDoor", &DoorObject::_minimapDoor);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // The replay reset (2): an open door is shut at once.
  void _onReplayEvent(int msg) override;

  // Open when shut, shut when open; an empty message does nothing.
  void changeStateDoor(const TextList& msg);

  const std::string& DoorName() const override { return name(); }
  // The lock is gone for good: no kind required, the lock hidden, the minimap mark green.
  void DisableRequire() override;
  // Only from None: Using at once, then a turn to -90 in 0.5 s.
  void OpenDoor() override;
  // Only from Using: None at once, then a turn back to 0 in 0.5 s.
  void CloseDoor() override;

 protected:
  // The three texts of the mission act and the saved record.
  TextList Record() const;
};

// A look-alike door that never opens (the front door, the study's hall door): it can be clicked, so
// the guidance hears of it, and nothing else happens.
class DoorCloneObject : public DoorObject {
 public:
  void OnCreate() override {}
  void OnInitialized() override {}
  void OnListenMessage(const TextList& /*msg*/) override {}
};

}  // namespace sneakout
