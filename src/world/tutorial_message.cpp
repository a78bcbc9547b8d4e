/*
 * Passes every trigger entry on through `_msg`, whoever the collider belongs to.
 */
#include "world/tutorial_message.h"

#include "platform/physics.h"

namespace sneakout {

void TutorialMessage::OnTriggerEnter(platform::Collider& other) {
  _msg.Raise(other.name(), name());
}

}  // namespace sneakout
