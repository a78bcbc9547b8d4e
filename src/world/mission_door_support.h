#pragma once
// On a door's trigger volume: while the mission auto-walk leads Tom through, a shut door opens for
// him as if he had tapped it (and a locked one tries his keys the same way). An open door is left
// alone, so the walk never shuts one in front of him.

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace sneakout {

class DoorObject;

class MissionDoorSupport : public platform::Component {
 public:
  platform::Handle<DoorObject> _doorObject;  // the door on the same object, found on first use

  template <class F>
  static void Reflect(F& /*f*/) {}

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace sneakout
