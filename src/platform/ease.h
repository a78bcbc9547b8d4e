#pragma once
// Ease curves for tweens, by the names game code and designers know them (easings.net shapes).
//
// Every curve maps 0 to 0 and 1 to 1 exactly, so a tween that completes lands on its end value. Back
// and Elastic overshoot in between; that is their point.

#include <span>

#include "platform/registry.h"

namespace platform {

// Scene files store eases by name (EnumTable), never by number, so the order may change.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value of `t` in [0, 1]; t outside is clamped.
float EaseValue(Ease ease, float t);

// Names for designer fields ("OutQuad") and for logs.
std::span<const EnumEntry<Ease>> EnumTable(Ease);

}  // namespace platform
