/*
 * Keeps a marker on one target: over it while it is in view, otherwise at the canvas margin with
 * an arrow and a distance. FindObject sets the target, Update places the marker while there is
 * one, and DisableFindObject lets go and hides it. Update clamps to the canvas bounds that Start
 * measures. TargetUI also replaces a target already shown and releases it on a timer run from
 * AfterFrame.
 */
#include "ui/marker_ui.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/static_variable.h"
#include "platform/engine.h"
#include "world/direction_system.h"

namespace sneakout {
namespace {

constexpr float kMarkerDegrees = 57.29577951308232f;

platform::GameObject* MarkerObjectOf(const platform::RectTransform* rect) {
  return rect ? rect->gameObject() : nullptr;
}

}  // namespace

platform::Camera* MarkerUI::PlayerCamera() const {
  if (platform::Camera* camera = _playerCamera.Get()) return camera;
  return platform::Camera::main();
}

void MarkerUI::Start() {
  if (!_positionTarget) StaticVariable::Hide(MarkerObjectOf(_centerRect.Get()));
  GetAnchoredPositionBounds(_canvasRectransform.Get(), minAnchoredPosition, maxAnchoredPosition);
  // The guidance is below the HUD and cannot name it: the marker tells it where it is.
  if (DirectionSystem::Existing())
    if (platform::Handle<platform::GameObject>* field = GuidanceField(); field && !*field) *field = gameObject();
}

// A null rect leaves min and max as they were. A rect of 1920 by 1080 gives (-960, -540) and (960,
// 540).
void MarkerUI::GetAnchoredPositionBounds(const platform::RectTransform* rect, platform::Vec2& min,
                                         platform::Vec2& max) {
  if (!rect) return;
  const platform::Rect own = rect->rect();
  // Anchored at the centre: offsets from it.
  min = own.min() - own.center();
  max = own.max() - own.center();
}

void MarkerUI::FindObject(platform::Transform* target) {
  if (!target) return;
  _positionTarget = target;
  StaticVariable::Show(MarkerObjectOf(_centerRect.Get()));
}

// Only the target now shown can be released, so a late call for an earlier one does not take the
// marker off its successor. The target is cleared before the callback, so a callback that releases
// it again changes nothing.
void MarkerUI::DisableFindObject(platform::Transform* target,
                                 const std::function<void(platform::Transform*)>& callback) {
  if (!target || !_positionTarget || _positionTarget.Get() != target) return;
  _positionTarget.Reset();
  if (callback) callback(target);
  StaticVariable::Hide(MarkerObjectOf(_centerRect.Get()));
}

float MarkerUI::caculateAngle() const {
  const platform::Transform* target = _positionTarget.Get();
  const platform::Camera* camera = platform::Camera::main();
  if (!target || !camera) return 0;
  const platform::Vec3 forward = camera->transform()->forward();
  const platform::Vec3 to = target->position() - camera->transform()->position();
  const float lengths = glm::length(forward) * glm::length(to);
  // Avoids dividing by nearly zero. The clamp below keeps a cosine that rounding pushed past 1
  // inside the range acos accepts; outside it the result would be NaN.
  if (lengths < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(forward, to) / lengths, -1.0f, 1.0f)) * kMarkerDegrees;
}

std::string MarkerUI::DistanceLabel(float distance) {
  const float tenths = distance / 10;
  float rounded = std::round(tenths);
  // std::round takes halves away from zero, so exact halves are redone: a distance of 25 gives
  // 2.5, then 2 * round(1.25) = 2, while 35 gives 3.5, then 2 * round(1.75) = 4.
  if (std::fabs(tenths - std::trunc(tenths)) == 0.5f) rounded = 2 * std::round(tenths / 2);
  return std::to_string(static_cast<long long>(rounded)) + "m";
}

void MarkerUI::SwitchState(bool inScreen) {
  const char* state = inScreen ? "InScreen" : "OutScreen";
  // The icons are switched only on a change. _State starts as "InScreen", so the scene has to
  // begin with the icons set for a target in view.
  if (_State == state) return;
  _State = state;
  StaticVariable::SetActiveWithMainThresh(_inScreenIcon.Get(), inScreen);
  StaticVariable::SetActiveWithMainThresh(_outScreenIcon.Get(), !inScreen);
  if (platform::Text* label = _distanceOutScreen.Get())
    StaticVariable::SetActiveWithMainThresh(label->gameObject(), !inScreen);
}

void MarkerUI::ShowDistance(const platform::Transform* target) {
  const platform::Camera* camera = PlayerCamera();
  if (platform::Text* label = _distanceOutScreen.Get(); label && camera)
    label->text = DistanceLabel(glm::distance(camera->transform()->position(), target->position()));
}

void MarkerUI::Update() {
  platform::Transform* target = _positionTarget.Get();
  if (!target) return;
  platform::Camera* camera = PlayerCamera();
  const platform::RectTransform* canvas = _canvasRectransform.Get();
  platform::RectTransform* marker = _centerRect.Get();
  if (camera && canvas && marker) {
    const platform::Vec2 lo = minAnchoredPosition + platform::Vec2(kSideMargin, kBottomMargin);
    const platform::Vec2 hi = maxAnchoredPosition - platform::Vec2(kSideMargin, kSideMargin);
    const platform::RectTransform::Placement place = canvas->ComputePlacement();
    // A zero scale cannot be divided by, and the clamp needs lo below hi. When this fails the
    // marker keeps its place and counts as out of view.
    const bool usable = place.scale.x != 0 && place.scale.y != 0 && lo.x < hi.x && lo.y < hi.y;
    bool inScreen = false;
    float arrow = 0;
    if (usable && caculateAngle() < 90) {
      // In front: the screen point in the canvas's units, as an offset from its centre.
      const platform::Vec3 screen = camera->WorldToScreenPoint(target->position());
      // With origin (0, 0), scale 2 and local centre (960, 540), screen point (1440, 810) becomes
      // (720, 405), then (-240, -135).
      const platform::Vec2 at =
          (platform::Vec2(screen.x, screen.y) - place.origin) / place.scale - place.local.center();
      if (platform::RectTransform* fake = _fakeRect.Get()) fake->anchoredPosition = at;
      const platform::Vec2 clamped = glm::clamp(at, lo, hi);
      marker->anchoredPosition = clamped;
      const platform::Vec2 off = at - clamped;
      // No offset means the clamp moved nothing and the target is within the margins; otherwise
      // the offset gives the arrow's direction.
      inScreen = glm::dot(off, off) < 1e-10f;
      arrow = std::atan2(off.y, off.x);
    } else if (usable) {
      // Behind: on the edge, on the side the object lies, the arrow pointing out that way. (Keeping
      // the last place would leave the marker wherever it was, often the middle of the screen when the
      // object was behind Tom from the start.)
      const platform::Transform* eye = camera->transform();
      const platform::Vec3 to = target->position() - eye->position();
      platform::Vec2 side(glm::dot(to, eye->right()), glm::dot(to, eye->up()));
      if (glm::length(side) < 1e-5f) side = platform::Vec2(0, -1);
      side = glm::normalize(side);
      const platform::Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
      // The edge met first sets the reach. With lo (-920, -460) and hi (920, 500), side (0.6, 0.8)
      // allows 920 / 0.6 = 1533 and 480 / 0.8 = 600, so the marker lands 600 out from (0, 20), at
      // (360, 500). An axis with almost no share gets 1e9 and so does not limit.
      const float reach = std::min(std::fabs(side.x) > 1e-6f ? half.x / std::fabs(side.x) : 1e9f,
                                   std::fabs(side.y) > 1e-6f ? half.y / std::fabs(side.y) : 1e9f);
      marker->anchoredPosition = centre + side * reach;
      if (platform::RectTransform* fake = _fakeRect.Get()) fake->anchoredPosition = centre + side * (reach + 1);
      arrow = std::atan2(side.y, side.x);
    }
    SwitchState(inScreen);
    if (!inScreen)
      if (platform::Transform* icon = _outScreenIcon.Get()) icon->SetLocalEulerAngles(platform::Vec3(0, 0, arrow * kMarkerDegrees));
    if (!inScreen || LabelInView()) ShowDistance(target);
  }
  // Outside the block above, so TargetUI's timer goes on even while the camera or canvas is
  // missing.
  AfterFrame();
}

platform::Handle<platform::GameObject>* PointerUI::GuidanceField() {
  DirectionSystem* guidance = DirectionSystem::Existing();
  return guidance ? &guidance->_PointerFindObject : nullptr;
}

platform::Handle<platform::GameObject>* TargetUI::GuidanceField() {
  DirectionSystem* guidance = DirectionSystem::Existing();
  return guidance ? &guidance->_PointerTargetObject : nullptr;
}

void TargetUI::TargetObject(platform::Transform* target) {
  if (!target) return;
  if (platform::Transform* shown = _positionTarget.Get()) DisableFindObject(shown);
  // The qualified call skips the override: TargetUI::FindObject comes back here, so a plain call
  // would recurse without end.
  MarkerUI::FindObject(target);
}

void TargetUI::AfterFrame() {
  if (!_positionTarget) return;
  _timer += platform::Current().time().deltaTime;
  if (_timer > kShowSeconds) {
    _timer = 0;
    DisableFindObject(_positionTarget.Get());
  }
}

}  // namespace sneakout
