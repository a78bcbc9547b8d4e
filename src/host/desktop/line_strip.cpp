#include "host/desktop/line_strip.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace sneakout::desktop {

using platform::Vec3;

void BuildLineStrip(const platform::LineRenderer& line, const std::vector<Vec3>& points, const Vec3& forward,
                    const Vec3& eye, std::vector<LineStripVertex>& out) {
  out.clear();
  const size_t n = points.size();
  if (n == 0) return;
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
  const float total = std::max(along.back(), 1e-6f);
  for (size_t i = 0; i < n; ++i) {
    // Each point spreads across the line and across the view (a strip that faces the camera), or
    // across the line within the plane the object's forward faces (a strip laid flat). A piece of a
    // flat line that runs along that forward (a way up a ladder) has no such plane: it faces the view.
    const Vec3 prev = points[i > 0 ? i - 1 : i];
    const Vec3 next = points[i + 1 < n ? i + 1 : i];
    Vec3 tangent = next - prev;
    if (glm::dot(tangent, tangent) < 1e-12f) tangent = Vec3(1, 0, 0);
    tangent = glm::normalize(tangent);
    Vec3 side(0);
    if (line.alignment == platform::LineAlignment::TransformZ) side = glm::cross(tangent, forward);
    if (glm::dot(side, side) < 1e-6f) side = glm::cross(tangent, points[i] - eye);
    if (glm::dot(side, side) < 1e-12f) side = Vec3(0, 1, 0);
    const float t = along[i] / total;
    const float u = line.textureMode == platform::LineTextureMode::Tile ? along[i] : t;
    const float width = line.startWidth + (line.endWidth - line.startWidth) * t;
    side = glm::normalize(side) * (width * 0.5f);
    const platform::Color c = platform::Lerp(line.startColor, line.endColor, t);
    out.push_back({points[i] + side, {u, 0}, c});
    out.push_back({points[i] - side, {u, 1}, c});
  }
}

}  // namespace sneakout::desktop
