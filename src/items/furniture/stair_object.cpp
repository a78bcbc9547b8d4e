/*
 * Shows or hides the ladder and slides the hatch to match. No state is kept, so calling either
 * method twice just heads for the same end again.
 */
#include "items/furniture/stair_object.h"

#include "core/static_variable.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kStairSlideSeconds = 0.2f;
constexpr float kDownY = -0.32f;
constexpr float kUpY = 0.5f;

void SlideHatch(platform::Transform* hatch, float y) {
  if (!hatch) return;
  // A slide still running would pull the hatch towards its old end.
  platform::tween::Kill(hatch);
  platform::tween::LocalMoveY(hatch, y, kStairSlideSeconds);
}

}  // namespace

void StairObject::StairEnable() {
  StaticVariable::Show(_stairTransform.Get());
  SlideHatch(_stairMove.Get(), kDownY);
}

void StairObject::StairDisable() {
  StaticVariable::Hide(_stairTransform.Get());
  SlideHatch(_stairMove.Get(), kUpY);
}

}  // namespace sneakout
