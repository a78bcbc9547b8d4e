#pragma once
// The on-screen stick of the HUD. Dragging its knob broadcasts a movement direction on the bus
// (`OnJoystick`), which the player controller turns into a velocity.
//
// Three ways in: the pointer handlers (a finger or the mouse on the stick); SetJoystickInput, for
// anything that steers without touching the stick (the mission auto-walk); and the input's movement
// stick (WASD, a gamepad), which steers while it is off centre and once more when it comes back,
// so that a finger on the stick keeps it while the keys are left alone.
//
// The object's first child's first child is the ring (an image); the ring's first child is the knob.

#include <span>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class Joystick : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IDragHandler,
                 public platform::IPointerUpHandler {
 public:
  enum class JoystickDirection { Horizontal = 0, Vertical = 1, Both = 2 };
  friend std::span<const platform::EnumEntry<JoystickDirection>> EnumTable(JoystickDirection) {
    static constexpr platform::EnumEntry<JoystickDirection> kTable[] = {{JoystickDirection::Horizontal, "Horizontal"},
                                                                        {JoystickDirection::Vertical, "Vertical"},
                                                                        {JoystickDirection::Both, "Both"}};
    return kTable;
  }
  // Nothing reads it; the stick marks itself as the last input.
  enum class InputType { Joystick = 0, Keyboard = 1 };
  friend std::span<const platform::EnumEntry<InputType>> EnumTable(InputType) {
    static constexpr platform::EnumEntry<InputType> kTable[] = {{InputType::Joystick, "Joystick"},
                                                                {InputType::Keyboard, "Keyboard"}};
    return kTable;
  }

  InputType _InputType = InputType::Keyboard;
  platform::Handle<platform::Image> outerCircle;  // the ring
  float bgImageSizeX = 0;
  float bgImageSizey = 0;
  platform::Handle<platform::Image> innerCircle;  // the knob
  JoystickDirection joyStickDirection = JoystickDirection::Horizontal;
  float offsetFactorWithBgSize = 0.5f;  // fraction of the ring's size that is full deflection
  platform::Vec2 InputDirection{0, 0};  // each component in -1..1, length at most 1
  platform::Vec2 fixedOuterCircle{250, 250};  // ring size the knob is placed by

  template <class F>
  static void Reflect(F& f) {
    f.Field("joyStickDirection", &Joystick::joyStickDirection);
    f.Field("offsetFactorWithBgSize", &Joystick::offsetFactorWithBgSize);
    f.Field("fixedOuterCircle", &Joystick::fixedOuterCircle);
  }

  // Steers without the stick: the direction is normalised (zero when it is almost zero), the knob
  // shows it and it is broadcast.
  void SetJoystickInput(platform::Vec2 direction);

  void Start() override;
  void Update() override;
  // The stick takes the selection, as a button does, so that a thumb lifted from it close to where it
  // landed is never taken for a tap on what lies behind the stick.
  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnDrag(const platform::PointerEventData& e) override { Drag(e); }
  void OnPointerUp(const platform::PointerEventData& e) override;

 private:
  void FindCircles();
  void Drag(const platform::PointerEventData& e);
  void SetJoyStickDirection(float x, float y);
  void PlaceKnob();

  platform::Vec2 keys_{0, 0};  // the input's stick as last seen
};

}  // namespace sneakout
