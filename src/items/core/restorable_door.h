#pragma once
// What the save loader needs of a door. The house's door implements it beside StaticItemCore, so the
// loader can restore doors without knowing their class.

#include <string>

namespace sneakout {

class IRestorableDoor {
 public:
  virtual ~IRestorableDoor() = default;
  // The scene-object name: the key of the door's saved record.
  virtual const std::string& DoorName() const = 0;
  // The lock is gone for good: the required kind becomes None.
  virtual void DisableRequire() = 0;
  // Each only from the opposite state; the door's own guards decide.
  virtual void OpenDoor() = 0;
  virtual void CloseDoor() = 0;
};

}  // namespace sneakout
