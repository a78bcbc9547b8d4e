/*
 * Counts how long a press lasts and invokes onButtonHold at requiredHoldTime; an early release
 * drops the count.
 */
#include "player/hold_button.h"

#include "platform/engine.h"

namespace sneakout {

void HoldButton::OnPointerDown(const platform::PointerEventData& /*e*/) {
  holdTime = 0;
  isHolding = true;
}

void HoldButton::OnPointerUp(const platform::PointerEventData& /*e*/) {
  isHolding = false;
  holdTime = 0;
}

void HoldButton::Update() {
  if (!isHolding) return;
  holdTime += platform::Current().time().deltaTime;
  if (holdTime >= requiredHoldTime) {
    // Counting restarts, so a continued press fires again after each further requiredHoldTime.
    holdTime = 0;
    onButtonHold.Invoke();
  }
}

}  // namespace sneakout
