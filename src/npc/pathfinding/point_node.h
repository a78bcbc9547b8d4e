#pragma once
// A waypoint of the way line's graph: where it stands, which waypoints it leads to, and the names of
// the objects (doors, furniture) for which it is the end of a way.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class PointNode : public platform::Component {
 public:
  std::vector<std::string> targets;
  // Stored with the scene; BuildGraph refills it.
  std::vector<platform::Handle<PointNode>> neighbors;

  template <class F>
  static void Reflect(F& f) {
    f.Field("targets", &PointNode::targets);
    f.Field("neighbors", &PointNode::neighbors);
  }

 private:
  friend class AStarPathfinder;
  // Where this waypoint sits in the pathfinder's copy of the graph, and which copy that was: an id
  // from an older copy is never trusted.
  int _graphId = -1;
  uint32_t _graphStamp = 0;
};

}  // namespace sneakout
