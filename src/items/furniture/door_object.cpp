/*
 * Toggles a hinged door on clicks, spending the matching key first when one is still required. A
 * click without the key only shows a hint, plays a failure sound and shakes the leaf. Opening and
 * closing are guarded by the state, and each handled click ends by reporting and saving the
 * result.
 */
#include "items/furniture/door_object.h"

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/tutorial_hint.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kDoorTurnSeconds = 0.5f;
constexpr float kDoorSoundVolume = 0.5f;
constexpr platform::Color kUnlockedMark{0, 1, 0, 1};

}  // namespace

void DoorObject::OnCreate() {
  _ObjectID = PoolName::Door;
  _doorRotation = StaticVariable::FindChildByParent(transform(), "Rotation");
  if (platform::Transform* leaf = _doorRotation.Get()) {
    // Zeroing only the yaw gives the leaf the pose that CloseDoor turns back to; its other angles
    // stay as they were.
    platform::Vec3 euler = leaf->localEulerAngles();
    euler.y = 0;
    leaf->SetLocalEulerAngles(euler);
  }
}

void DoorObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void DoorObject::OnListenMessage(const TextList& msg) {
  if (msg.empty() || !furniture::IsDefaultGame()) return;
  if (_require == PoolName::None) {
    changeStateDoor(msg);
  } else if (RuntimeData* bag = RuntimeData::Instance(); bag && bag->IsImplements(_require)) {
    // The key goes first, because DisableRequire sets _require to None and the kind to drop would
    // be lost.
    bag->OnThrowImplementMethod(_require);
    DisableRequire();
    changeStateDoor(msg);
    InGameEvent::OnTutorialEventMethod("tutorial_3rd");
  } else {
    TutorialHint::ShowMessage(TutorialHint::DoorLocked);
    furniture::PlayAt(Sound::DoorFailed, transform(), 1);
    furniture::ShakeRefused(_doorRotation.Get());
    InGameEvent::OnTutorialEventMethod("_tutorial_2nd");
  }
  // Taken after the branches, so a shut door just unlocked is recorded with no required kind and
  // Using, while a refused click records both unchanged.
  const TextList record = Record();
  InGameEvent::OnGameMissionMethod(PoolName::Door, record);
  if (GameRuntimeData* save = GameRuntimeData::Instance()) save->RuntimeDoorSave(record);
}

void DoorObject::changeStateDoor(const TextList& msg) {
  if (msg.empty()) return;
  if (_State == State::Using)
    CloseDoor();
  else if (_State == State::None)
    OpenDoor();
}

void DoorObject::OpenDoor() {
  if (_State != State::None) return;
  furniture::PlayAt(Sound::OpenDoor, transform(), kDoorSoundVolume);
  // Set before the turn runs, so a second click within the 0.5 s already takes the closing branch.
  _State = State::Using;
  furniture::TurnYaw(_doorRotation.Get(), DoorObject::kOpenYaw, kDoorTurnSeconds);
}

void DoorObject::CloseDoor() {
  if (_State != State::Using) return;
  furniture::PlayAt(Sound::CloseDoor, transform(), kDoorSoundVolume);
  _State = State::None;
  furniture::TurnYaw(_doorRotation.Get(), 0, kDoorTurnSeconds);
}

void DoorObject::DisableRequire() {
  _require = PoolName::None;
  if (platform::GameObject* lock = _requireObject.Get()) StaticVariable::Hide(lock);
  if (platform::MeshRenderer* mark = _minimapDoor.Get()) mark->material()->color = kUnlockedMark;
}

void DoorObject::_onReplayEvent(int msg) {
  if (msg != 2 || _State != State::Using) return;
  _State = State::None;
  if (platform::Transform* leaf = _doorRotation.Get()) {
    // A turn still running would go on writing the yaw after the reset.
    platform::tween::Kill(leaf);
    platform::Vec3 euler = leaf->localEulerAngles();
    euler.y = 0;
    leaf->SetLocalEulerAngles(euler);
  }
}

TextList DoorObject::Record() const {
  return {name(), std::string(platform::EnumToString(_require)), std::string(platform::EnumToString(_State))};
}

}  // namespace sneakout
