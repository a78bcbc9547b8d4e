#include "ui/tutorial_system.h"

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "persistence/runtime_data.h"
#include "persistence/settings_override.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "ui/game_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/screen_system.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

constexpr float kTutorialFirstDelay = 0.2f;
constexpr float kTutorialLockedDoorDelay = 1.6f;
constexpr float kTutorialKeyDelay = 0.2f;
constexpr float kTutorialStickSquaredLength = 1e-10f;
constexpr float kHandTapScale = 0.82f;
constexpr float kHandTapSeconds = 0.35f;
constexpr float kStickHintScale = 1.12f;
constexpr float kStickHintSeconds = 0.6f;
constexpr const char* kTutorialPlayer = "Player";
constexpr const char* kTutorialDoorSpot = "Position_1";
constexpr const char* kTutorialCabinetSpot = "Position_2";

// The item bar's slot that shows the carried item at `index`, or null.
platform::Transform* TutorialSlot(size_t index) {
  const ItemUICanvas* bar = ScreenSystem::ItemBar();
  if (!bar || index >= bar->ItemContents.size()) return nullptr;
  return bar->ItemContents[index].Get();
}

}  // namespace

void TutorialSystem::OnEnable() {
  InGameEvent::OnTutorialEvent.Add(this, &TutorialSystem::OnTutorialEvent);
  InGameEvent::OnJoystick.Add(this, &TutorialSystem::OnJoystick);
  for (const auto& spot : _tutorialMessages)
    if (TutorialMessage* m = spot.Get()) m->_msg.Add(this, &TutorialSystem::OnMessage);
}

void TutorialSystem::OnDisable() {
  InGameEvent::OnTutorialEvent.Remove(this, &TutorialSystem::OnTutorialEvent);
  InGameEvent::OnJoystick.Remove(this, &TutorialSystem::OnJoystick);
  for (const auto& spot : _tutorialMessages)
    if (TutorialMessage* m = spot.Get()) m->_msg.Remove(this, &TutorialSystem::OnMessage);
}

void TutorialSystem::Start() {
  if (platform::Text* line = _textTutorial.Get()) line->text.clear();
  Tutorial(-1);
  // The hand taps (it shrinks towards its fingertip, its pivot) and the stick's hint breathes, in real
  // time so that both go on under a popup that stops the game's clock.
  if (platform::GameObject* hand = _touchTutorial.Get())
    platform::tween::Scale(hand->transform(), kHandTapScale, kHandTapSeconds)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetUpdate(true);
  if (platform::GameObject* stick = _joystickTutorial.Get())
    platform::tween::Scale(stick->transform(), kStickHintScale, kStickHintSeconds)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetUpdate(true);
}

bool TutorialSystem::FirstTime(const char* flag) {
  if (SettingsOverride::GetBool(flag)) return false;
  SettingsOverride::SetBool(flag, true);
  return true;
}

// --- Steps ------------------------------------------------------------------------------------------

void TutorialSystem::OnTutorialEvent(const std::string& msg) {
  // The delayed steps go with this object: a scene unloaded before they are due drops them.
  auto later = [this](float seconds, int marker, const char* hint) {
    platform::tween::DelayedCall(seconds, [this, marker, hint] {
      Tutorial(marker);
      ShowMessage(hint);
    }).SetTarget(gameObject());
  };
  if (msg == kFirstStep) {
    if (!FirstTime(kFirstStep)) return;
    ShowJoystickTutorial();
    later(kTutorialFirstDelay, 0, kMoveToDoor);
  } else if (msg == kLockedDoorStep) {
    if (!FirstTime(kKeyStepFlag)) return;
    // Once the key is in his hands the way to the dresser is no help: a locked door met later (the
    // parents', the garage's) would send him back to his own room.
    if (SettingsOverride::GetBool(kKeyTakenStep)) return;
    later(kTutorialLockedDoorDelay, 1, kMoveToCabinet);
  } else if (msg == kKeyTakenStep) {
    if (!FirstTime(kKeyTakenStep)) return;
    later(kTutorialKeyDelay, -1, kComeBackWithKey);
  } else if (msg == kDoorOpenedStep) {
    if (!FirstTime(kDoorOpenedStep)) return;
    if (GameUICanvas* hud = GameUICanvas::Existing()) hud->CheckingMinimap();
  }
}

void TutorialSystem::OnMessage(const std::string& other, const std::string& trigger) {
  if (other != kTutorialPlayer) return;
  if (trigger == kTutorialDoorSpot) {
    if (FirstTime(kDoorSpotFlag)) ShowMessage(kPressDoor);
  } else if (trigger == kTutorialCabinetSpot) {
    if (FirstTime(kCabinetSpotFlag)) ShowMessage(kPressCabinet);
  }
}

void TutorialSystem::OnJoystick(platform::Vec2 v) {
  if (_isJoystickTutorial && glm::dot(v, v) >= kTutorialStickSquaredLength) HideJoystickTutorial();
}

// --- The hint line and the markers --------------------------------------------------------------------

// Every caller hands in the English line; it is typed in the player's language.
void TutorialSystem::ShowMessage(const std::string& msg) {
  platform::Text* line = _textTutorial.Get();
  if (!line) return;
  // The pending clear is not the line's: an older hint's clear stays due until the new text is in,
  // and only then gives way to the new one's.
  platform::tween::Kill(line);
  line->text.clear();
  // Both tweens go with their objects: the typing with the line, the clear with this component.
  platform::Handle<platform::Text> target(line);
  platform::ui::Type(line, LanguageLocalizationData::Localize(msg), kTypeSeconds).OnComplete([this, target] {
    _tween.Kill();
    _tween = platform::tween::DelayedCall(kClearSeconds, [target] {
               if (platform::Text* done = target.Get()) done->text.clear();
             }).SetTarget(this);
  });
}

void TutorialSystem::Tutorial(int index) {
  for (size_t i = 0; i < _tutorials.size(); ++i) StaticVariable::Hide(_tutorials[i].Get());
  if (index >= 0 && static_cast<size_t>(index) < _tutorials.size())
    StaticVariable::Show(_tutorials[static_cast<size_t>(index)].Get());
}

void TutorialSystem::ShowJoystickTutorial() {
  _isJoystickTutorial = true;
  StaticVariable::Show(_joystickTutorial.Get());
}

void TutorialSystem::HideJoystickTutorial() {
  _isJoystickTutorial = false;
  StaticVariable::Hide(_joystickTutorial.Get());
}

// --- The hand -------------------------------------------------------------------------------------------

void TutorialSystem::ResetTouch() {
  _timer = 0;
}

void TutorialSystem::SetTutorialMap() {
  ShowMessage(kUseMap);
  const GameUICanvas* hud = GameUICanvas::Existing();
  const platform::GameObject* button = hud ? hud->btnMapObject.Get() : nullptr;
  PointHandAt(button ? button->transform() : nullptr);
}

void TutorialSystem::SetTutorialCloseMap() {
  ShowMessage(kCloseMap);
  PointHandAt(_closeMapPosition.Get());
}

void TutorialSystem::SetTutorialBedroom() {
  ShowMessage(kOpenParentsBedroom);
  const RuntimeData* carried = RuntimeData::Existing();
  if (!carried || carried->Implements.empty()) return;
  PointHandAt(TutorialSlot(carried->Implements.size() - 1));
}

void TutorialSystem::HideTutorial() {
  StaticVariable::Hide(_touchTutorial.Get());
}

void TutorialSystem::PointHandAt(const platform::Transform* target) {
  platform::GameObject* hand = _touchTutorial.Get();
  auto* handRect = hand ? hand->GetComponent<platform::RectTransform>() : nullptr;
  const auto* targetRect = target ? target->gameObject()->GetComponent<platform::RectTransform>() : nullptr;
  if (!handRect || !targetRect) return;
  const platform::RectTransform* parent = handRect->parentRect();
  if (!parent) return;
  // The hand's pivot (its fingertip) where the target's middle is on screen; the two may lie on
  // canvases of their own, so the meeting place is the screen.
  handRect->anchoredPosition = platform::Vec2(0, 0);
  const platform::Vec2 rest = handRect->ComputePlacement().origin;
  const platform::Vec2 scale = parent->ComputePlacement().scale;
  if (scale.x == 0 || scale.y == 0) return;
  handRect->anchoredPosition = (targetRect->ScreenRect().center() - rest) / scale;
  handPlacedFrame_ = platform::Current().time().frameCount;
  StaticVariable::Show(hand);
}

platform::Transform* TutorialSystem::ChooseIdleTarget() {
  platform::Transform* first = _positionTouchs.empty() ? nullptr : _positionTouchs[0].Get();
  const RuntimeData* carried = RuntimeData::Existing();
  if (!carried || carried->Implements.empty()) return first;
  platform::Random& random = platform::Current().random();
  if (random.Value() < 0.5f) return first;
  return TutorialSlot(static_cast<size_t>(random.Range(0, static_cast<int>(carried->Implements.size()))));
}

bool TutorialSystem::TappedThisFrame() {
  if (platform::input::GetMouseButtonDown(0)) return true;
  for (int i = 0; i < platform::input::touchCount(); ++i)
    if (platform::input::GetTouch(i).phase == platform::TouchPhase::Began) return true;
  return false;
}

void TutorialSystem::Update() {
  if (platform::Image* plate = _textPlate.Get()) {
    const platform::Text* line = _textTutorial.Get();
    plate->color.a = line && !line->text.empty() ? kPlateAlpha : 0;
  }
  // The idle hand helps once the house has opened up past the first rooms.
  if (!SettingsOverride::GetBool(kBathroomFlag)) return;
  platform::GameObject* hand = _touchTutorial.Get();
  if (!hand) return;
  if (!hand->activeSelf()) {
    _timer += platform::Current().time().deltaTime;
    if (_timer <= _AutoTime) return;
    platform::Transform* target = ChooseIdleTarget();
    if (target && target->gameObject()->activeInHierarchy()) PointHandAt(target);
    return;
  }
  if (handPlacedFrame_ == platform::Current().time().frameCount) return;
  if (TappedThisFrame()) {
    _timer = 0;
    HideTutorial();
  }
}

}  // namespace sneakout
