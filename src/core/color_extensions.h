/*
 * Replaces a colour's alpha on a copy, leaving the caller's colour unchanged.
 */
#pragma once

#include "platform/math.h"

namespace sneakout {

class ColorExtensions {
 public:
  static platform::Color WithAlpha(platform::Color c, float a) {
    c.a = a;
    return c;
  }
};

}  // namespace sneakout
