#pragma once
// A spot of the tutorial: a trigger volume in the house ("Position_1" at Tom's door, "Position_2" at
// his dresser) that tells whoever listens when something walks into it. The tutorial (ui) subscribes
// to `_msg`; the volume knows nothing of it.

#include <string>

#include "core/event.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class TutorialMessage : public platform::Component {
 public:
  // The entering collider's object name, then this trigger's own object name.
  Event<const std::string&, const std::string&> _msg;

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace sneakout
