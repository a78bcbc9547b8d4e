/*
 * Turns the player's entry into a door's trigger volume into a click message for that door, sent
 * only while the mission system reports the auto-walk as on.
 */
#include "world/mission_door_support.h"

#include "core/listen_message.h"
#include "items/furniture/door_object.h"
#include "world/mission_system.h"

namespace sneakout {

void MissionDoorSupport::OnTriggerEnter(platform::Collider& other) {
  MissionSystem* missions = MissionSystem::Existing();
  if (!missions || !missions->AutomationState()) return;
  if (other.gameObject()->name() != "Player") return;
  if (!_doorObject) _doorObject = gameObject()->GetComponent<DoorObject>();
  DoorObject* door = _doorObject.Get();
  if (!door || door->_State == ItemCore::State::Using) return;
  // front() needs a non-empty list, so a door without clickable parts gets no message.
  if (door->_ListenMessages.empty()) return;
  ListenMessage* part = door->_ListenMessages.front().Get();
  if (!part) return;
  platform::GameObject* clicked = part->gameObject();
  // What a tap on the door's first clickable part sends.
  door->OnListenParamsMessage({"Click", clicked->name(), clicked->tag(), "Claim"});
}

}  // namespace sneakout
