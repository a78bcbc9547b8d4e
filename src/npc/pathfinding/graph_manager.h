#pragma once
// The waypoints of the way line: which one is nearest to a spot or to Tom, which one a named object is
// reached at, and the authoring steps that link them (run on the scene by a level designer, never
// while playing).

#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "npc/pathfinding/point_node.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace sneakout {

class GraphManager : public MonoSingleton<GraphManager> {
 public:
  // The order matters: ties of the lookups go to the earlier waypoint.
  std::vector<platform::Handle<PointNode>> points;
  float connectionDistance = 5;

  template <class F>
  static void Reflect(F& f) {
    f.Field("points", &GraphManager::points);
    f.Field("connectionDistance", &GraphManager::connectionDistance);
  }

  // Null when there is no waypoint.
  PointNode* FindNearestPoint(const platform::Vec3& target) const;
  // Nearest to Tom; null without a player.
  PointNode* FindStartPoint() const;
  // The first waypoint in list order whose targets hold `objectId` exactly; null when none does.
  PointNode* FindEndPoint(const std::string& objectId) const;

  // Authoring. Each tells the pathfinder that its copy of the graph is out of date.
  void BuildGraph();
  void RemoveDuplicateNodes();
  void Rename();

  // Counts changes to the waypoints: the pathfinder copies the graph again when it moves on. Code that
  // moves waypoints or edits neighbour lists by hand calls GraphChanged().
  unsigned Revision() const { return _revision; }
  void GraphChanged() { ++_revision; }

 private:
  unsigned _revision = 0;
};

}  // namespace sneakout
