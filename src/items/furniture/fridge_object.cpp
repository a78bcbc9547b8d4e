/*
 * Toggles one fridge door per click, found by the name of its clickable part. Clicks change only
 * that door's state; the fridge's own state is the fallback for names that match no door.
 */
#include "items/furniture/fridge_object.h"

#include "items/core/item_messages.h"
#include "items/core/furniture_moves.h"

namespace sneakout {
namespace {

constexpr float kFridgeTurnSeconds = 0.5f;
constexpr float kFridgeOpenYaw = 90;

bool IsPart(const FridgeObject::DoorInfo& info, const std::string& name) {
  return info._DoorTarget && info._DoorTarget->gameObject()->name() == name;
}

}  // namespace

void FridgeObject::OnCreate() {
  _ObjectID = PoolName::Fridge;
}

void FridgeObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

ItemCore::State FridgeObject::GetState(const std::string& name) const {
  for (const DoorInfo& info : _DoorInfos)
    if (IsPart(info, name)) return info._State;
  return _State;
}

void FridgeObject::OnListenMessage(const TextList& msg) {
  // The part name is element 1, so a message needs at least two elements.
  if (msg.size() <= ItemMessage::PartName) return;
  for (DoorInfo& info : _DoorInfos) {
    if (!IsPart(info, msg[ItemMessage::PartName])) continue;
    // Any state but None counts as open, so the click shuts the door.
    const bool closing = info._State != State::None;
    info._State = closing ? State::None : State::Using;
    furniture::TurnYawLevel(info._DoorRotation.Get(), closing ? 0 : kFridgeOpenYaw, kFridgeTurnSeconds);
    return;
  }
}

}  // namespace sneakout
