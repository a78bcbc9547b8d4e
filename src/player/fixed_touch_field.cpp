#include "player/fixed_touch_field.h"

#include "core/event_bus.h"
#include "platform/input.h"

namespace sneakout {

void FixedTouchField::OnPointerDown(const platform::PointerEventData& e) {
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const platform::PointerEventData& /*e*/) {
  Pressed = false;
}

void FixedTouchField::Update() {
  if (Pressed) {
    const platform::Vec2 current = PointerPosition();
    TouchDist = current - PointerOld;
    PointerOld = current;
  } else {
    TouchDist = {0, 0};
  }
  TouchDist += platform::input::lookDelta();
  // Every frame, so a resting finger (or none) reads as no look at all.
  InGameEvent::OnJoyStickRotationedMethod(TouchDist);
}

platform::Vec2 FixedTouchField::PointerPosition() const {
  // The finger is found by its id, not by its place in the touch list: when a finger that landed
  // earlier (the one on the stick) lifts, the others move up the list, and reading the list at the
  // id's index would take the pointer's stale position for this finger's.
  for (const platform::Touch& touch : platform::Current().System<platform::InputSystem>().touches())
    if (touch.fingerId == PointerId) return touch.position;
  return platform::input::mousePosition();
}

}  // namespace sneakout
