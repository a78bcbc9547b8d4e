#pragma once
// The way line: the route the search found, drawn on the floor with a scrolling texture, and its
// points kept for the mission auto-walk (JoystickPathFollower), which walks them after the line is
// taken away too.

#include <memory>
#include <vector>

#include "core/mono_singleton.h"
#include "npc/pathfinding/point_node.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

class PathDrawer : public MonoSingleton<PathDrawer> {
 public:
  bool IsDraw = false;
  platform::Handle<platform::LineRenderer> lineRenderer;
  std::shared_ptr<platform::Material> lineMaterial;  // the line's, taken when a route is drawn
  std::vector<platform::Vec3> positions;
  float scrollSpeed = 1;

  template <class F>
  static void Reflect(F& f) {
    f.Field("lineRenderer", &PathDrawer::lineRenderer);
    f.Field("scrollSpeed", &PathDrawer::scrollSpeed);
  }

  // Null or empty clears the line and leaves the auto-walk alone; a route turns it on.
  void DrawPath(const std::vector<platform::Handle<PointNode>>* path);
  void RemovePath();
  const std::vector<platform::Vec3>& GetAllPath() const { return positions; }
  int GetPathNumber() const { return static_cast<int>(positions.size()); }

  void Update() override;
};

}  // namespace sneakout
