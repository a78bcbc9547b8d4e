#include "player/joystick.h"

#include "core/event_bus.h"
#include "core/run_services.h"
#include "platform/input.h"

namespace sneakout {
namespace {

platform::Transform* FirstChild(const platform::Transform* t) {
  return t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

}  // namespace

void Joystick::Start() {
  _InputType = InputType::Joystick;
  FindCircles();
}

void Joystick::Update() {
  // Under a popup the keys' stick is as out of reach as the on-screen one is to a finger.
  const platform::Vec2 keys = RunServices::Get().IsPopup() ? platform::Vec2(0, 0) : platform::input::stick();
  // Every frame while held, not only on a change: the body turns under a held key, and the player
  // works out the walking direction from the stick's broadcasts.
  if (keys != platform::Vec2(0, 0) || keys != keys_) SetJoystickInput(keys);
  keys_ = keys;
}

void Joystick::FindCircles() {
  platform::Transform* ring = FirstChild(FirstChild(transform()));
  if (ring) outerCircle = ring->gameObject()->GetComponent<platform::Image>();
  if (platform::Transform* knob = FirstChild(ring)) innerCircle = knob->gameObject()->GetComponent<platform::Image>();
  if (platform::Image* image = outerCircle.Get()) {
    const platform::Rect r = image->rectTransform()->rect();
    bgImageSizeX = r.width;
    bgImageSizey = r.height;
  }
}

void Joystick::Drag(const platform::PointerEventData& e) {
  // A press in the frame the stick appears comes before its first frame.
  if (!outerCircle) FindCircles();
  platform::Image* ring = outerCircle.Get();
  if (!ring) return;
  platform::Vec2 local;
  if (!platform::ui::ScreenPointToLocalPointInRectangle(ring->rectTransform(), e.position, nullptr, local)) return;
  // With a ring 200 wide and a factor of 0.5, full_x is 100, so a local.x of 50 gives a half push.
  const float full_x = bgImageSizeX * offsetFactorWithBgSize;
  const float full_y = bgImageSizey * offsetFactorWithBgSize;
  if (full_x <= 0 || full_y <= 0) return;
  SetJoyStickDirection(local.x / full_x, local.y / full_y);
  // The axis limit comes first, so in Horizontal (0.5, 2) becomes (0.5, 0) and is kept as a half
  // push.
  if (glm::length(InputDirection) > 1) InputDirection = glm::normalize(InputDirection);
  PlaceKnob();
  _InputType = InputType::Joystick;
  InGameEvent::OnJoystickMethod(InputDirection);
}

void Joystick::SetJoyStickDirection(float x, float y) {
  switch (joyStickDirection) {
    case JoystickDirection::Horizontal:
      InputDirection = {x, 0};
      break;
    case JoystickDirection::Vertical:
      InputDirection = {0, y};
      break;
    case JoystickDirection::Both:
      InputDirection = {x, y};
      break;
  }
}

void Joystick::OnPointerUp(const platform::PointerEventData& /*e*/) {
  _InputType = InputType::Joystick;
  InputDirection = {0, 0};
  PlaceKnob();
  // The player keeps the last direction it was sent, so letting go has to send zero.
  InGameEvent::OnJoystickMethod(InputDirection);
}

void Joystick::SetJoystickInput(platform::Vec2 direction) {
  // A zero vector can't be normalised. Unlike in a drag, a slight push becomes full length: (0.3,
  // 0) turns into (1, 0).
  InputDirection = glm::length(direction) > 0.00001f ? glm::normalize(direction) : platform::Vec2(0, 0);
  PlaceKnob();
  InGameEvent::OnJoystickMethod(InputDirection);
}

void Joystick::PlaceKnob() {
  platform::Image* knob = innerCircle.Get();
  if (!knob) return;
  knob->rectTransform()->anchoredPosition = {InputDirection.x * fixedOuterCircle.x * offsetFactorWithBgSize,
                                             InputDirection.y * fixedOuterCircle.y * offsetFactorWithBgSize};
}

void Joystick::OnPointerDown(const platform::PointerEventData& e) {
  if (platform::EventSystem* events = platform::EventSystem::current()) events->SetSelectedGameObject(gameObject());
  Drag(e);
}

}  // namespace sneakout
