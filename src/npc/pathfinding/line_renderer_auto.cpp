/*
 * Turns the children of its object into line points, in child order. Both update methods collect
 * world positions and leave the change into the line's space to SetWorldPoints; the smooth one
 * first samples a spline through them. It also keeps the children as controlPoints, which
 * GetCatmullRomPosition reads, so that method needs UpdateSmoothLineRenderer to have run or the
 * list to be filled otherwise.
 */
#include "npc/pathfinding/line_renderer_auto.h"

#include <algorithm>
#include <cmath>

#include "npc/pathfinding/line_points.h"

namespace sneakout {

platform::LineRenderer* LineRendererAuto::Line() {
  if (!lineRenderer) lineRenderer = GetComponent<platform::LineRenderer>();
  return lineRenderer.Get();
}

std::vector<platform::Vec3> LineRendererAuto::ChildPositions() const {
  std::vector<platform::Vec3> out;
  for (const platform::Transform* child : transform()->children()) out.push_back(child->position());
  return out;
}

void LineRendererAuto::UpdateLineRenderer() {
  if (platform::LineRenderer* line = Line()) SetWorldPoints(*line, ChildPositions());
}

void LineRendererAuto::UpdateSmoothLineRenderer() {
  controlPoints.clear();
  for (platform::Transform* child : transform()->children()) controlPoints.emplace_back(child);
  if (platform::LineRenderer* line = Line()) SetWorldPoints(*line, Smooth(ChildPositions(), numberOfPoints));
}

platform::Vec3 LineRendererAuto::GetCatmullRomPosition(float t) const {
  // Read afresh on each call, so the spline follows control points that move; those that are gone
  // are left out.
  std::vector<platform::Vec3> points;
  for (const auto& p : controlPoints)
    if (p) points.push_back(p->position());
  return CatmullRom(points, t);
}

platform::Vec3 LineRendererAuto::CatmullRom(std::span<const platform::Vec3> points, float t) {
  const int k = static_cast<int>(points.size());
  if (k == 0) return {0, 0, 0};
  // Out of range (or not a number) t would pick a segment past the ends.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  const int n = k - 1;
  // Five points make four segments: t = 0.5 gives s = 2 and u = 0, the third point. At t = 1 the
  // cap holds s at 3 and u becomes 1, the end of the last segment. A single point gives s = -1,
  // which `at` takes back to 0.
  const int s = std::min(static_cast<int>(n * t), k - 2);
  const float u = n * t - s;
  // Neighbours past either end repeat the end point.
  auto at = [&](int i) { return points[static_cast<size_t>(std::clamp(i, 0, n))]; };
  const platform::Vec3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
  // Yields p1 at u = 0 and p2 at u = 1, so the curve passes through the points and the segments
  // join.
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (u * u) +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * (u * u * u));
}

std::vector<platform::Vec3> LineRendererAuto::Smooth(std::span<const platform::Vec3> points, int count) {
  std::vector<platform::Vec3> out;
  if (count < 1) return out;
  // Handled apart because the division below would be 0 / 0.
  if (count == 1) {
    out.push_back(CatmullRom(points, 0));
    return out;
  }
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(CatmullRom(points, static_cast<float>(i) / (count - 1)));
  return out;
}

}  // namespace sneakout
