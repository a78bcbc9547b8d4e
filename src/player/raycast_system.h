#pragma once
// Touches on the world. Every frame the first touch is turned into the bus's touch events (began with
// the point and with what lies under it, drag, ended), and screen points are turned into rays into the
// house for whoever asks: the player's taps and interaction button, and the focus check.
//
// The rays take solid colliders only: room, view, stair and door volumes never stand between the
// player and what he points at.
//
// A mouse is a finger here: while no finger is on the screen, the left button's press, hold and
// release are routed as the first touch at the pointer, so a click on the world is a tap there.
// TapAt raises the same events for a tap that no pointer made (the interaction key's tap at the
// centre of the view).

#include <span>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "core/mono_singleton.h"

namespace sneakout {

class RaycastSystem : public MonoSingleton<RaycastSystem> {
 public:
  enum class RaycastState { None = 0, Running = 1 };
  friend std::span<const platform::EnumEntry<RaycastState>> EnumTable(RaycastState) {
    static constexpr platform::EnumEntry<RaycastState> kTable[] = {{RaycastState::None, "None"},
                                                                   {RaycastState::Running, "Running"}};
    return kTable;
  }

  RaycastState state = RaycastState::None;  // Running while a touch is in progress
  int IngoreLayer = 0;   // layer mask: layers that touch rays pass through
  int OutlineLayer = 0;  // layer mask: layers that interaction rays pass through

  template <class F>
  static void Reflect(F& f) {
    f.Field("IngoreLayer", &RaycastSystem::IngoreLayer);
    f.Field("OutlineLayer", &RaycastSystem::OutlineLayer);
  }

  // The interaction ray through a screen point: from the main camera, 1000 long, through the layers
  // of OutlineLayer. False, with an empty hit, while a press lands on the UI.
  bool PerformRaycast(platform::RaycastHit& hit, platform::Vec2 screenPoint);
  // The same through the layers of IngoreLayer instead.
  bool CenterRaycast(platform::RaycastHit& hit, platform::Vec2 screenPoint);
  // The primary pointer went down this frame on a UI element that took the selection.
  bool IsClickingUI() const;
  // The centre of the view, where the crosshair is: the integer halves of the screen's size.
  static platform::Vec2 ScreenCentre();

  // A whole tap at `screenPoint` at once: touch began (with the point, and with what lies under it),
  // then touch ended, as a finger that lands and lifts there. Nothing while the UI or a popup has
  // the pointer, or while a touch is in progress (it would cut that touch short).
  void TapAt(platform::Vec2 screenPoint);

  void Update() override;

 private:
  bool ScreenRay(platform::RaycastHit& hit, platform::Vec2 screenPoint, int passThrough) const;
  void RouteTouches();
  void RoutePauseState();

  bool mouse_down_seen_ = false;  // the mouse's press has been routed and its release has not
};

}  // namespace sneakout
