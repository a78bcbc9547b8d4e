#pragma once
// The look pad of the HUD: every frame it broadcasts how far the finger that pressed it moved since
// the last frame (`OnJoyStickRotationed`), zero when nothing presses it.
//
// Looking without a finger (mouse-look, a gamepad's right stick) is the input's look axis, which the
// pad adds to its own broadcast: a delta raised beside the pad would be overwritten by the pad's.

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class FixedTouchField : public platform::Component,
                        public platform::IPointerDownHandler,
                        public platform::IPointerUpHandler {
 public:
  platform::Vec2 TouchDist{0, 0};   // pixels moved since the previous frame
  platform::Vec2 PointerOld{0, 0};  // the last position
  int PointerId = 0;                // the finger that pressed the pad (the mouse is -1)
  bool Pressed = false;

  void Update() override;
  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnPointerUp(const platform::PointerEventData& e) override;

 private:
  platform::Vec2 PointerPosition() const;
};

}  // namespace sneakout
