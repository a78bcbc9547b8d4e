#pragma once
// World points onto a line, in the space the line keeps them in: a line in its object's space (as the
// parents' routes are) gets them relative to its object, so it stays right wherever the object stands.

#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace sneakout {

inline void SetWorldPoints(platform::LineRenderer& line, std::vector<platform::Vec3> world) {
  if (!line.useWorldSpace)
    for (platform::Vec3& v : world) v = line.transform()->InverseTransformPoint(v);
  line.SetPositions(std::move(world));
}

}  // namespace sneakout
