#pragma once
// The triangle strip a line renderer is drawn as: two vertices per point, spread across the line. Kept
// apart from the GL code so that how a line lies and how its texture runs can be checked without a
// window.

#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace sneakout::desktop {

struct LineStripVertex {
  platform::Vec3 position;
  platform::Vec2 uv;  // u along the line, v 0 and 1 across it
  platform::Color colour;
};

// `points` in world space; `forward` is the line object's (for TransformZ); `eye` the camera's position
// (for View). `out` is cleared first.
void BuildLineStrip(const platform::LineRenderer& line, const std::vector<platform::Vec3>& points,
                    const platform::Vec3& forward, const platform::Vec3& eye, std::vector<LineStripVertex>& out);

}  // namespace sneakout::desktop
