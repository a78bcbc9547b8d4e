/*
 * Runs a clock puzzle whose hands are stepped by scene buttons until they show 7:30 or 19:30.
 * OnSceneButton changes _timeHour and _timeMinute, caculateTimeToRotation turns the hands to
 * match, and checkingTimeWithQuest then tests the time and, on a solve, opens the compartment and
 * saves. Being solved has no flag of its own: it is read from the two time fields, which is why
 * ImportData restores a solve by setting them.
 */
#include "items/puzzles/pendulum_object.h"

#include "core/center_handle.h"
#include "core/event_bus.h"
#include "core/run_services.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "items/puzzles/puzzle_view.h"
#include "persistence/game_runtime_data.h"

namespace sneakout {
namespace {

constexpr float kClockHandSeconds = 0.3f;
constexpr float kClockDoorSeconds = 0.3f;
constexpr float kClockDoorOpenY = -1.2f;
constexpr float kClockAnswerHour = 7;
constexpr float kClockAnswerMinute = 30;

void ClockTurnRoll(platform::Transform* hand, float roll) {
  if (!hand) return;
  // Starts from the hand's present angles, so that only its roll changes.
  platform::Vec3 to = hand->localEulerAngles();
  to.z = roll;
  platform::tween::LocalRotate(hand, to, kClockHandSeconds);
}

}  // namespace

void PendulumObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::Pendulum;
  _Mechanism = Mechanism::CenterLook;
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
  _timeHour = 0;
  _timeMinute = 0;
  caculateTimeToRotation();
  Outline(false);
}

void PendulumObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

bool PendulumObject::ShowsHalfPastSeven() const {
  // Exact comparison of floats works here: from 0 the minutes move by 10 and the hours by 1, whole
  // numbers that a float holds exactly.
  return (_timeHour == kClockAnswerHour || _timeHour == kClockAnswerHour + 12) &&
         _timeMinute == kClockAnswerMinute;
}

void PendulumObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("pendulum_clock");
  if (ShowsHalfPastSeven()) return;
  _JustLooksState = std::string(JustLooksWord::Quest);
  RunServices::Get().SetImplementStates(
      {std::string(JustLooksWord::PendulumClock), std::string(JustLooksWord::Quest)});
  AddJustLooksEvent();
  InGameEvent::OnPlayerSoundMethod("open quest");
}

void PendulumObject::OnSceneButton(const std::string& msg) {
  DynamicItemCore::OnSceneButton(msg);
  if (msg == SceneButton::Skip) {
    _timeHour = kClockAnswerHour;
    _timeMinute = kClockAnswerMinute;
  } else if (msg == SceneButton::BackButton) {
    puzzle_view::Play(Sound::ClockRotation, 0.5f);
    // A step back borrows from the hour: 0:00 gives minute -10, which becomes 50, and hour -1,
    // which becomes 23, so the clock shows 23:50.
    _timeMinute -= kStepMinutes;
    if (_timeMinute < 0) {
      _timeMinute += 60;
      _timeHour -= 1;
      if (_timeHour < 0) _timeHour = 23;
    }
  } else if (msg == SceneButton::NextButton) {
    puzzle_view::Play(Sound::ClockRotation, 0.5f);
    // The minutes are multiples of 10, so the last step lands on 60 exactly and setting 0 loses
    // nothing; 23:50 goes on to 0:00.
    _timeMinute += kStepMinutes;
    if (_timeMinute >= 60) {
      _timeMinute = 0;
      _timeHour += 1;
      if (_timeHour >= 24) _timeHour = 0;
    }
  } else {
    // The exit button ends here too. A solve sends Exit itself, and if that reached the check
    // below, the solved time would pass it again.
    return;
  }
  caculateTimeToRotation();
  checkingTimeWithQuest();
}

void PendulumObject::Skip() {
  OnSceneButton(std::string(SceneButton::Skip));
}

void PendulumObject::caculateTimeToRotation() {
  ClockTurnRoll(_rotationMinute.Get(), _angleWithMinute * _timeMinute);
  // An hour is five minute marks. With 6 degrees per minute mark and 0.5 for the hour hand per
  // minute, 7:30 gives 6 * 5 * 7 + 0.5 * 30 = 225 degrees.
  ClockTurnRoll(_rotationHour.Get(), _angleWithMinute * 5 * _timeHour + _angleWithHour * _timeMinute);
}

void PendulumObject::checkingTimeWithQuest() {
  if (!ShowsHalfPastSeven()) return;
  puzzle_view::PlayAt(Sound::ClockRing, transform(), 0.5f);
  InGameEvent::OnPlayerSoundMethod("quest complete");
  puzzle_view::ExitCloseUpView();
  OpenCompartment();
  if (KeyAndTagObject* key = _keyObject.Get()) key->Outline(true);
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(SavedRecord::Open)}));
}

void PendulumObject::OpenCompartment() {
  if (platform::Transform* door = _door.Get()) {
    platform::Vec3 to = door->localPosition();
    // An absolute height, so opening twice ends in the same place.
    to.y = kClockDoorOpenY;
    furniture::MoveLocal(door, to, kClockDoorSeconds);
  }
}

void PendulumObject::Update() {
  if (_State == State::None) return;
  platform::Vec3 position;
  if (puzzle_view::InFront(_offSetDistance, _offSetHieght, position)) transform()->SetPosition(position);
  if (const CenterHandle* center = CenterHandle::Existing()) {
    const platform::Vec3 angles = center->GetTransform()->eulerAngles();
    // Only the anchor's yaw is followed, plus _offSet.y, so the clock stays upright when the
    // camera tilts.
    transform()->SetEulerAngles(platform::Vec3(0, angles.y + _offSet.y, 0));
  }
}

void PendulumObject::JustLooksOnExitButton() {
  GlideBack(_initalizedPosition);
  DynamicItemCore::JustLooksOnExitButton();
}

void PendulumObject::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

void PendulumObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this) || SavedRecord::At(msg, SavedRecord::State) != SavedRecord::Open)
    return;
  // The ring, the key's outline and the save belong to a live solve and are not repeated here.
  _timeHour = kClockAnswerHour;
  _timeMinute = kClockAnswerMinute;
  caculateTimeToRotation();
  OpenCompartment();
}

}  // namespace sneakout
