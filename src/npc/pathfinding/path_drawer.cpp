/*
 * Shows a found route as a line with a moving texture: DrawPath fills the line and keeps its
 * material, Update scrolls that material until RemovePath empties the line.
 */
#include "npc/pathfinding/path_drawer.h"

#include "npc/pathfinding/line_points.h"
#include "platform/engine.h"
#include "world/mission_system.h"

namespace sneakout {

void PathDrawer::DrawPath(const std::vector<platform::Handle<PointNode>>* path) {
  positions.clear();
  IsDraw = true;
  platform::LineRenderer* line = lineRenderer.Get();
  lineMaterial = line ? line->material : nullptr;
  if (!path || path->empty()) {
    if (line) line->SetPositionCount(0);
    return;
  }
  // A destroyed waypoint is skipped, so the line runs straight between its neighbours.
  for (const auto& handle : *path)
    if (const PointNode* p = handle.Get()) positions.push_back(p->transform()->position());
  if (line) SetWorldPoints(*line, positions);
  if (MissionSystem* missions = MissionSystem::Existing()) missions->AutomationActive();
}

void PathDrawer::RemovePath() {
  IsDraw = false;
  if (platform::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
}

void PathDrawer::Update() {
  if (!IsDraw || !lineRenderer || !lineMaterial) return;
  const auto& time = platform::Current().time();
  // Taken from total time, not added up: at speed 0.5, second 4 gives offset 2.
  lineMaterial->mainTextureOffset = {static_cast<float>(time.time) * scrollSpeed, 0};
}

}  // namespace sneakout
