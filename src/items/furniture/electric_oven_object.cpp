/*
 * Swings the oven door between yaw 0 and 90 on each non-empty click message. The state flips as
 * the turn starts, so a click during the swing sends the door back the other way.
 */
#include "items/furniture/electric_oven_object.h"

#include "items/core/furniture_moves.h"

namespace sneakout {
namespace {

constexpr float kOvenTurnSeconds = 0.5f;
constexpr float kOvenOpenYaw = 90;

}  // namespace

void ElectricOvenObject::OnCreate() {
  _ObjectID = PoolName::ElectricOven;
  _doorRotation = transform()->GetChild(1);
  if (platform::Transform* door = _doorRotation.Get()) {
    // Creation forces the closed yaw, matching the None state set on initialization.
    platform::Vec3 euler = door->localEulerAngles();
    euler.y = 0;
    door->SetLocalEulerAngles(euler);
  }
}

void ElectricOvenObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void ElectricOvenObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  if (_State == State::None) {
    _State = State::Using;
    furniture::TurnYaw(_doorRotation.Get(), kOvenOpenYaw, kOvenTurnSeconds);
  } else if (_State == State::Using) {
    _State = State::None;
    furniture::TurnYaw(_doorRotation.Get(), 0, kOvenTurnSeconds);
  }
}

}  // namespace sneakout
