#pragma once
// A button that repeats its action while held: once every `requiredHoldTime` seconds of holding.

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class HoldButton : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler {
 public:
  bool isHolding = false;
  float holdTime = 0;  // seconds since the last repeat
  float requiredHoldTime = 1;
  // Bound by the screen that owns the button.
  platform::UIEvent<> onButtonHold;

  template <class F>
  static void Reflect(F& f) {
    f.Field("requiredHoldTime", &HoldButton::requiredHoldTime);
  }

  void Update() override;
  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnPointerUp(const platform::PointerEventData& e) override;
};

}  // namespace sneakout
