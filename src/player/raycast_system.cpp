/*
 * Turns the first finger, or the left mouse button, into began, drag and ended events on
 * GameEvent, and screen points into rays against solid colliders. Update runs once a frame and
 * does nothing on a press that lands on the UI or while a popup shows; otherwise it hands the
 * frame to one of two routes. Both routes share `state`, which is Running from a routed press to
 * its end, so drags and ends go out only for a press that was itself routed. TapAt leaves `state`
 * alone and refuses to run while it is Running.
 */
#include "player/raycast_system.h"

#include <optional>

#include "core/event_bus.h"
#include "core/run_services.h"
#include "persistence/runtime_storage_data.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "player/player_physics.h"

namespace sneakout {
namespace {

// `PopupUICanvas.IsPopup`: the popups stand above the player, behind the run services.
bool IsPopupShowing() {
  return RunServices::Get().IsPopup();
}

platform::InputSystem& Input() {
  return platform::Current().System<platform::InputSystem>();
}

// The first touch, or the mouse's left button as one while no finger is down. A click that went
// down and up between two frames reads Began now; its end is seen on the next frame, as a quick
// tap's is.
std::optional<platform::Touch> FirstTouch(const platform::InputSystem& input, bool& mouse_down_seen) {
  if (input.touchCount() > 0) {
    // A finger takes over from the mouse: with the flag cleared, a button still held from before
    // yields no more touches until it is pressed anew.
    mouse_down_seen = false;
    return input.GetTouch(0);
  }
  if (input.pointerIsTouch()) return std::nullopt;
  platform::Touch touch;
  touch.fingerId = -1;
  touch.position = input.mousePosition();
  if (input.GetMouseButtonDown(0) && !mouse_down_seen) {
    mouse_down_seen = true;
    touch.phase = platform::TouchPhase::Began;
    return touch;
  }
  // A press that Update skipped, on the UI or under a popup, never set the flag, so its hold and
  // release yield no touch either.
  if (!mouse_down_seen) return std::nullopt;
  if (input.GetMouseButton(0)) {
    touch.phase = platform::TouchPhase::Moved;
    return touch;
  }
  mouse_down_seen = false;
  touch.phase = platform::TouchPhase::Ended;
  return touch;
}

}  // namespace

bool RaycastSystem::IsClickingUI() const {
  // True on the frame of the press alone; later frames of the same hold pass, even with the
  // element still selected.
  if (!Input().GetMouseButtonDown(0)) return false;
  const platform::EventSystem* events = platform::EventSystem::current();
  return events && events->currentSelectedGameObject();
}

platform::Vec2 RaycastSystem::ScreenCentre() {
  const platform::Screen& screen = platform::ScreenOf(platform::Current());
  return {static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2)};
}

bool RaycastSystem::ScreenRay(platform::RaycastHit& hit, platform::Vec2 screenPoint, int passThrough) const {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return false;
  const platform::Ray ray = camera->ScreenPointToRay(screenPoint);
  // The mask given to the raycast names the layers to hit, so the pass-through set is inverted: 0
  // lets the ray hit every layer.
  return platform::physics::Raycast(ray, hit, PlayerPhysics::ScreenRayLength,
                                    ~static_cast<uint32_t>(passThrough), platform::QueryTriggers::Ignore);
}

bool RaycastSystem::PerformRaycast(platform::RaycastHit& hit, platform::Vec2 screenPoint) {
  hit = {};
  if (IsClickingUI()) return false;
  return ScreenRay(hit, screenPoint, OutlineLayer);
}

bool RaycastSystem::CenterRaycast(platform::RaycastHit& hit, platform::Vec2 screenPoint) {
  hit = {};
  if (IsClickingUI()) return false;
  return ScreenRay(hit, screenPoint, IngoreLayer);
}

void RaycastSystem::Update() {
  // Returning here leaves `state` and the mouse flag as they were, so a touch cut off by a popup
  // is picked up or ended once the popup is gone.
  if (IsClickingUI() || IsPopupShowing()) return;
  // No part of the game pauses the storage status today; the routing is kept for the day one does.
  if (RuntimeStorageData::_StatusGame == RuntimeStorageData::StatusGame::Pause)
    RoutePauseState();
  else
    RouteTouches();
}

void RaycastSystem::RoutePauseState() {
  const platform::InputSystem& input = Input();
  const platform::Vec2 pointer = input.mousePosition();
  if (input.GetMouseButtonDown(0)) {
    // Set even when the ray finds nothing, so the moves and the end of this press are still sent.
    state = RaycastState::Running;
    platform::RaycastHit hit;
    if (ScreenRay(hit, pointer, IngoreLayer) && hit.collider)
      GameEvent::OnTouchBeganPauseStateMethod(hit.collider->transform());
  } else if (input.GetMouseButton(0) && state == RaycastState::Running) {
    GameEvent::OnTouchMovePauseStateMethod(pointer);
  } else if (input.GetMouseButtonUp(0) && state == RaycastState::Running) {
    state = RaycastState::None;
    GameEvent::OnTouchEndPauseStateMethod(pointer);
  }
}

void RaycastSystem::TapAt(platform::Vec2 screenPoint) {
  if (IsClickingUI() || IsPopupShowing() || state == RaycastState::Running) return;
  GameEvent::OnTouchBeganMethod(screenPoint);
  platform::RaycastHit hit;
  if (ScreenRay(hit, screenPoint, IngoreLayer)) GameEvent::OnTouchBeganMethod(hit);
  GameEvent::OnTouchEndedMethod(screenPoint);
}

void RaycastSystem::RouteTouches() {
  const platform::InputSystem& input = Input();
  // FirstTouch changes the flag, so call it once a frame: a second call on the frame of a mouse
  // press would read Moved instead of Began.
  const std::optional<platform::Touch> first = FirstTouch(input, mouse_down_seen_);
  if (!first) {
    // A touch that vanished without an end (cancelled, or lifted while a popup showed) ends here.
    if (state == RaycastState::Running) {
      state = RaycastState::None;
      // The last point is not kept, so (0, 0) stands in: a touch begun at (400, 300) then ends 500
      // pixels away, far beyond TapRadius.
      GameEvent::OnTouchEndedMethod({0, 0});
    }
    return;
  }
  const platform::Touch& touch = *first;
  switch (touch.phase) {
    case platform::TouchPhase::Began: {
      state = RaycastState::Running;
      GameEvent::OnTouchBeganMethod(input.mousePosition());
      platform::RaycastHit hit;
      if (ScreenRay(hit, touch.position, IngoreLayer)) GameEvent::OnTouchBeganMethod(hit);
      break;
    }
    case platform::TouchPhase::Ended:
      // A finger that landed while a popup showed had no Began routed, so its end is dropped too.
      if (state == RaycastState::Running) {
        state = RaycastState::None;
        GameEvent::OnTouchEndedMethod(touch.position);
      }
      break;
    case platform::TouchPhase::Moved:
    case platform::TouchPhase::Stationary:
      if (state == RaycastState::Running) GameEvent::OnTouchDragMethod(touch.position);
      break;
    // `state` stays Running here; the next frame without a touch sends the end from the branch
    // above.
    case platform::TouchPhase::Canceled:
      break;
  }
}

}  // namespace sneakout
