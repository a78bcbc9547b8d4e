/*
 * Lets the player turn numbered wheels until they spell the code, then opens the lock. A click
 * puts _State to Using and subscribes to touch events; a drag or a key press turns a wheel, and
 * both end in Snap, whose completion runs Test. _gearSelected marks the wheel in motion and keeps
 * the keys out until Snap lets go of it. Digits are not stored: getPassFromIndex reads them from
 * the wheels' angles, so a wheel must come to rest before Test. Opening clears _isLock, which is
 * what the cabinet asks for through IsLocked.
 */
#include "items/locks/padlock_object.h"

#include <cmath>

#include "core/center_handle.h"
#include "core/event_bus.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kPadlockSnapSeconds = 0.1f;
constexpr float kPadlockSkipTurnSeconds = 0.2f;
constexpr float kPadlockSkipTestAfter = 0.5f;
constexpr float kPadlockShackleRise = 0.01f;
constexpr float kPadlockShackleSeconds = 0.1f;

bool PadlockEndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The wheel's turn about its own Z, in 0..360.
float PadlockWheelAngle(const platform::Transform* gear) {
  // fmod keeps the sign, so -36 is moved up to 324.
  float z = std::fmod(gear->localEulerAngles().z, 360.0f);
  return z < 0 ? z + 360 : z;
}

}  // namespace

int PadlockObject::FindNearestMultipleOf36(int a) {
  // Expects an angle that is not negative. 50 leaves 14 and goes down to 36; 55 leaves 19 and goes
  // up to 72; the midpoint 54 goes down. 350 gives 360, which reads as digit 0 just as 0 does.
  const int rest = a % kDigitAngle;
  return rest <= kDigitAngle / 2 ? a - rest : a - rest + kDigitAngle;
}

void PadlockObject::OnCreate() {
  CloseUpObject::OnCreate();
  _ObjectID = PoolName::Padlock;
  _Mechanism = Mechanism::CenterLook;
  RememberPose();
}

void PadlockObject::OnDestroy() {
  CloseUpObject::OnDestroy();
  // The event lists were given this object's pointer, so it must be taken out of them before the
  // object is gone.
  Subscribe(false);
}

void PadlockObject::Subscribe(bool on) {
  // Repeated calls change nothing, so Add and Remove stay in pairs and no handler is listed twice.
  if (on == subscribed_) return;
  subscribed_ = on;
  if (on) {
    GameEvent::OnTouchBegan.Add(this, &PadlockObject::OnTouchBegan);
    GameEvent::OnTouchDrag.Add(this, &PadlockObject::OnTouchDrag);
    GameEvent::OnTouchEnded.Add(this, &PadlockObject::OnTouchEnded);
  } else {
    GameEvent::OnTouchBegan.Remove(this, &PadlockObject::OnTouchBegan);
    GameEvent::OnTouchDrag.Remove(this, &PadlockObject::OnTouchDrag);
    GameEvent::OnTouchEnded.Remove(this, &PadlockObject::OnTouchEnded);
  }
}

void PadlockObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("padlock_medicine_cabinet");
  // An opened padlock cannot be taken up again.
  if (_State != State::None || !_isLock) return;
  SetJustLooksState(std::string(JustLooksWord::Quest));
  AddJustLooksEvent();
  _State = State::Using;
  Subscribe(true);
}

void PadlockObject::Update() {
  if (_State == State::None) return;
  if (const CenterHandle* center = CenterHandle::Existing()) {
    transform()->SetPosition(center->GetPosition(_distanceFromCamera));
    transform()->SetRotation(IsReverseRotation ? center->GetRotation()
                                               : platform::QuatLookRotation(-center->GetDirection()));
  }
  TurnByKeys();
}

void PadlockObject::OnTouchBegan(const platform::RaycastHit& hit) {
  if (_State == State::None || !hit.collider) return;
  platform::Transform* touched = hit.collider->transform();
  if (PadlockEndsWith(touched->gameObject()->name(), "Gear")) {
    _gearSelected = touched;
    key_gear_ = touched;
  }
  _touchLastPosition = {0, 0};
}

void PadlockObject::OnTouchDrag(platform::Vec2 position) {
  platform::Transform* gear = _gearSelected.Get();
  if (!gear) return;
  if (_touchLastPosition == platform::Vec2(0, 0)) {
    _touchLastPosition = position;
    return;
  }
  // The side is judged against the drag's start, which is not moved along, so the wheel keeps
  // turning one way until the finger crosses back over that point. At the default speed of 100 and
  // a frame of 0.02 s, each drag event turns it 2 degrees.
  const float side = position.x > _touchLastPosition.x ? -1.0f : position.x < _touchLastPosition.x ? 1.0f : 0.0f;
  gear->Rotate(platform::Vec3(0, 0, side * _rotationSpeed * platform::Current().time().deltaTime),
               platform::Space::Self);
}

void PadlockObject::OnTouchEnded(platform::Vec2 /*position*/) {
  platform::Transform* gear = _gearSelected.Get();
  if (!gear) return;
  Snap(gear, static_cast<float>(FindNearestMultipleOf36(static_cast<int>(PadlockWheelAngle(gear)))), kPadlockSnapSeconds);
}

void PadlockObject::Snap(platform::Transform* gear, float angle, float seconds) {
  const platform::Vec3 e = gear->localEulerAngles();
  platform::tween::Kill(gear);
  platform::tween::LocalRotate(gear, platform::Vec3(e.x, e.y, angle), seconds).OnComplete([this] {
    // Letting go of the wheel here readies the keys again; Test follows because the angle is now
    // final.
    _gearSelected.Reset();
    Test();
  });
}

// The mouse wheel over a wheel, or the up and down arrows for the wheel touched last (the first one
// before any), turn it by one digit; left and right pick the wheel beside it.
void PadlockObject::TurnByKeys() {
  if (_gears.empty() || _gearSelected.Get()) return;
  const platform::InputSystem& input = platform::Current().System<platform::InputSystem>();
  int index = 0;
  for (size_t i = 0; i < _gears.size(); ++i)
    if (_gears[i].Get() && _gears[i].Get() == key_gear_.Get()) index = static_cast<int>(i);
  if (input.GetKeyDown(platform::Key::LeftArrow)) index = std::max(0, index - 1);
  if (input.GetKeyDown(platform::Key::RightArrow)) index = std::min(static_cast<int>(_gears.size()) - 1, index + 1);
  key_gear_ = _gears[index].Get();
  int step = 0;
  if (input.GetKeyDown(platform::Key::UpArrow)) step = 1;
  if (input.GetKeyDown(platform::Key::DownArrow)) step = -1;
  platform::Transform* gear = key_gear_.Get();
  const float wheel = input.mouseScrollDelta().y;
  // Scrolling comes last and replaces any arrow step; the wheel under the pointer also becomes the
  // one the arrows turn.
  if (wheel != 0) {
    platform::RaycastHit hit;
    const platform::Camera* camera = platform::Camera::main();
    if (camera && platform::physics::Raycast(camera->ScreenPointToRay(input.mousePosition()), hit, 100) &&
        hit.collider && PadlockEndsWith(hit.collider->gameObject()->name(), "Gear")) {
      gear = hit.collider->transform();
      key_gear_ = gear;
      step = wheel > 0 ? 1 : -1;
    }
  }
  if (step == 0 || !gear) return;
  const int from = FindNearestMultipleOf36(static_cast<int>(std::lround(PadlockWheelAngle(gear))));
  _gearSelected = gear;
  // The target may leave 0..360: down from 0 gives -36, which later reads as 324, digit 9, and up
  // from 324 gives 360, digit 0.
  Snap(gear, static_cast<float>(from + step * kDigitAngle), kPadlockSnapSeconds);
}

std::string PadlockObject::getPassFromIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(_gears.size()) || !_gears[index].Get()) return "";
  // Rounding absorbs small angle errors and the remainder folds the top back: 359.9 / 36 rounds to
  // 10, which becomes 0.
  const int digit = static_cast<int>(std::lround(PadlockWheelAngle(_gears[index].Get()) / kDigitAngle)) % 10;
  return std::to_string(digit);
}

void PadlockObject::Test() {
  // The late test from Skip may come after a snap has already opened the lock; this keeps the
  // opening to once.
  if (!_isLock) return;
  std::string code;
  // Wheels at 252, 0, 144 and 324 give "7049". A missing wheel adds no digit, so the code comes
  // out shorter.
  for (int i = 0; i < static_cast<int>(_gears.size()); ++i) code += getPassFromIndex(i);
  if (code != _requirePasswordConvert) return;
  _isLock = false;
  // The padlock's first child is taken to be its shackle, so the order of its children matters.
  if (transform()->childCount() > 0) {
    platform::Transform* shackle = transform()->GetChild(0);
    platform::tween::LocalMoveY(shackle, shackle->localPosition().y + kPadlockShackleRise, kPadlockShackleSeconds)
        .SetTarget(gameObject())
        .OnComplete([this] { LeaveView(); });
  } else {
    LeaveView();
  }
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(SavedRecord::Open)}));
}

// Left already (the skip's test comes half a second later), it closes no other object's view.
void PadlockObject::LeaveView() {
  if (_State != State::None) ExitCloseUpView();
}

void PadlockObject::Skip() {
  for (size_t i = 0; i < _gears.size() && i < _requirePasswordConvert.size(); ++i) {
    platform::Transform* gear = _gears[i].Get();
    if (!gear) continue;
    const int digit = _requirePasswordConvert[i] - '0';
    const platform::Vec3 e = gear->localEulerAngles();
    platform::tween::Kill(gear);
    platform::tween::LocalRotate(gear, platform::Vec3(e.x, e.y, static_cast<float>(digit * kDigitAngle)),
                                 kPadlockSkipTurnSeconds);
  }
  // The wheels need 0.2 s to turn, so at 0.5 s Test reads them at rest.
  platform::tween::DelayedCall(kPadlockSkipTestAfter, [this] { Test(); }).SetTarget(gameObject());
}

void PadlockObject::OnSceneButton(const std::string& msg) {
  if (msg == SceneButton::Skip)
    Skip();
  else
    DynamicItemCore::OnSceneButton(msg);
}

void PadlockObject::JustLooksOnExitButton() {
  _gearSelected.Reset();
  GlideHomeAndExit();
  Subscribe(false);
}

void PadlockObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  if (SavedRecord::At(msg, SavedRecord::State) == SavedRecord::Open) _isLock = false;
}

}  // namespace sneakout
