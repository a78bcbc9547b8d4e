#pragma once
// The look pad of the HUD: every frame it broadcasts how far the finger that pressed it moved since
// the last frame (`OnJoyStickRotationed`), zero when nothing presses it.
//
// Looking without a finger (the desktop host's mouse-look and gamepad stick) goes through AddDrag,
// not through the bus: the pad broadcasts every frame, so a delta raised beside it would be
// overwritten by the pad's own.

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

  // Adds `pixels` to the next broadcast, as if a finger on the pad had moved so far: call it before
  // the frame (with the host's other input) or during it before the pad's update. Several calls add up.
  void AddDrag(platform::Vec2 pixels) { added_ += pixels; }

  void Update() override;
  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnPointerUp(const platform::PointerEventData& e) override;

 private:
  platform::Vec2 PointerPosition() const;

  platform::Vec2 added_{0, 0};
};

}  // namespace sneakout
