/*
 * Runs a door with two states, None for shut and Using for open, and a drum that can be tinted. A
 * message opens a shut door; on an open one it either puts in carried chili powder or shuts the
 * door. openDoor and closeDoor check and change _State themselves, so a call that comes in the
 * wrong state repeats no sound and no turn.
 */
#include "items/furniture/washing_machine_object.h"

#include "items/core/furniture_moves.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kWasherTurnSeconds = 0.5f;
constexpr float kWasherOpenYaw = 90;
constexpr float kWasherSoundVolume = 0.5f;
constexpr platform::Color kChiliRed{1, 0, 0, 1};

}  // namespace

void WashingMachineObject::OnCreate() {
  _ObjectID = PoolName::WashingMachine;
  _Interactive = Interactive::Static;
}

void WashingMachineObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void WashingMachineObject::OnListenMessage(const TextList& msg) {
  if (_State == State::None) {
    openDoor();
    // An empty message still opens the door but is not counted as a click.
    if (!furniture::IsJustLooks() && !msg.empty()) CountItemClick("washing_machine");
    // openDoor has just set Using, so without this return the same message would go on to the
    // open-door part below and could shut the door at once.
    return;
  }
  if (_State != State::Using) return;
  RuntimeData* bag = RuntimeData::Instance();
  if (bag && bag->IsImplements(PoolName::ChiliPowder)) {
    // The powder goes in through the open door, which stays open for the mother to find.
    bag->OnThrowImplementMethod(PoolName::ChiliPowder);
    changeColorDrum(kChiliRed);
    _isChili = true;
    return;
  }
  closeDoor();
}

void WashingMachineObject::openDoor() {
  if (_State != State::None) return;
  furniture::PlayAt(Sound::OpenDoor, transform(), kWasherSoundVolume);
  _State = State::Using;
  furniture::TurnYaw(_rotationDoor.Get(), kWasherOpenYaw, kWasherTurnSeconds);
}

void WashingMachineObject::closeDoor() {
  if (_State != State::Using) return;
  furniture::PlayAt(Sound::CloseDoor, transform(), kWasherSoundVolume);
  _State = State::None;
  furniture::TurnYaw(_rotationDoor.Get(), 0, kWasherTurnSeconds);
}

void WashingMachineObject::changeColorDrum(const platform::Color& color) {
  if (platform::MeshRenderer* drum = _washingDrum.Get()) drum->material()->color = color;
}

}  // namespace sneakout
