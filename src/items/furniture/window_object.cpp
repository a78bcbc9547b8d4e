/*
 * Keeps two separate facts: _active, whether the window was ever forced, and _State, whether it is
 * open now. Clicks before the forcing need the crowbar in the bag, and otherwise only shake the
 * wings; later clicks go straight to changStateWindows. ImportData brings back _active alone, so a
 * restored window is ready to open but no wing is turned.
 */
#include "items/furniture/window_object.h"

#include "core/event_bus.h"
#include "items/core/saved_record.h"
#include "items/core/furniture_moves.h"
#include "items/core/tutorial_hint.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kWindowTurnSeconds = 0.1f;
// Both wings swing through 110 degrees: the first from -180 to -70, the second from 0 to -110.
constexpr float kWing1Open = -70, kWing1Shut = -180;
constexpr float kWing2Open = -110, kWing2Shut = 0;

}  // namespace

void WindowObject::OnCreate() {
  _ObjectID = PoolName::Window;
  _Interactive = Interactive::Static;
}

void WindowObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void WindowObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  if (_active) {
    changStateWindows();
    return;
  }
  RuntimeData* bag = RuntimeData::Instance();
  // A missing bag counts as one without the crowbar; past this test bag is not null.
  if (!bag || !bag->IsImplements(PoolName::CrowBar)) {
    TutorialHint::ShowMessage(TutorialHint::DoorLocked);
    furniture::PlayAt(Sound::DoorFailed, transform(), 1);
    furniture::ShakeRefused(_rotation1.Get());
    furniture::ShakeRefused(_rotation2.Get());
    return;
  }
  furniture::PlayAt(Sound::Creaking_Windows, transform(), 1);
  _active = true;
  furniture::TurnYaw(_rotation1.Get(), kWing1Open, kWindowTurnSeconds);
  furniture::TurnYaw(_rotation2.Get(), kWing2Open, kWindowTurnSeconds);
  bag->OnThrowImplementMethod(PoolName::CrowBar);
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(true)}));
  InGameEvent::OnGameMissionMethod(PoolName::Window, {"open windows"});
  // _State is still None here, so this takes the opening branch and sets Using. Without it the
  // next click would open the window again instead of shutting it.
  changStateWindows();
}

void WindowObject::changStateWindows() {
  if (_State == State::None) {
    furniture::PlayAt(Sound::OpenDoor, transform(), 1);
    _State = State::Using;
    furniture::TurnYaw(_rotation1.Get(), kWing1Open, kWindowTurnSeconds);
    furniture::TurnYaw(_rotation2.Get(), kWing2Open, kWindowTurnSeconds);
  } else if (_State == State::Using) {
    furniture::PlayAt(Sound::CloseDoor, transform(), 1);
    _State = State::None;
    furniture::TurnYaw(_rotation1.Get(), kWing1Shut, kWindowTurnSeconds);
    furniture::TurnYaw(_rotation2.Get(), kWing2Shut, kWindowTurnSeconds);
  }
}

void WindowObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  if (SavedRecord::IsTrue(msg, SavedRecord::State)) _active = true;
}

}  // namespace sneakout
