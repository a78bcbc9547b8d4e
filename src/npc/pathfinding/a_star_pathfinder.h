#pragma once
// The A* search of the way line between two waypoints.
//
// The search runs on a copy of the graph (positions, neighbour ids and edge lengths in flat arrays)
// made at the first search and again whenever GraphManager's revision moves on, a waypoint outside the
// copy is asked for, or a waypoint of the copy is gone. Searches then allocate nothing: the working
// arrays and the route are kept between searches, and the route a search returns is valid until the
// next one.

#include <cstdint>
#include <vector>

#include "core/mono_singleton.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/point_node.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace sneakout {

class AStarPathfinder : public MonoSingleton<AStarPathfinder> {
 public:
  using Route = std::vector<platform::Handle<PointNode>>;

  platform::Handle<PointNode> startNode;  // the diagnostics' start and end
  platform::Handle<PointNode> endNode;
  platform::Handle<GraphManager> graphManager;

  template <class F>
  static void Reflect(F& f) {
    f.Field("startNode", &AStarPathfinder::startNode);
    f.Field("endNode", &AStarPathfinder::endNode);
    f.Field("graphManager", &AStarPathfinder::graphManager);
  }

  // From `start` to `goal`, both included; null when either is null or no way joins them.
  const Route* FindPath(PointNode* start, PointNode* goal);
  static float Heuristic(const PointNode& a, const PointNode& b);

  // Diagnostics: a search from startNode to a random waypoint, or to every waypoint in turn.
  void Find();
  void UnitTesting();

  // Waypoints in the search's copy of the graph.
  int CompiledNodeCount() const { return static_cast<int>(_position.size()); }

 private:
  struct Edge {
    int to;
    float length;
  };
  // What one search knows of a waypoint; `scored` and `open` count only when they hold this search's
  // mark, so nothing is cleared between searches.
  struct Visit {
    uint32_t scored = 0;  // gScore and cameFrom hold a value
    uint32_t open = 0;    // the waypoint has an entry in the open set
    float gScore = 0;
    int cameFrom = -1;
  };

  bool Covers(const PointNode* p) const {
    return p && p->_graphStamp == _stamp && p->_graphId >= 0 &&
           p->_graphId < static_cast<int>(_node.size()) && _node[p->_graphId].Get() == p;
  }
  void Compile(PointNode* start, PointNode* goal);
  // The goal's id when a way was found, else -1.
  int Search(int start, int goal);
  // Null when a waypoint on the way is gone since the copy was made.
  const Route* ReconstructPath(int current);

  // The copy of the graph.
  uint32_t _stamp = 0;
  const GraphManager* _compiledFor = nullptr;
  unsigned _compiledRevision = 0;
  std::vector<platform::Handle<PointNode>> _node;
  std::vector<platform::Vec3> _position;
  std::vector<uint32_t> _firstEdge;  // edges of node i: [_firstEdge[i], _firstEdge[i + 1])
  std::vector<Edge> _edges;

  // The search's working arrays, by node id.
  uint32_t _search = 0;
  std::vector<Visit> _visit;
  // The open set: f score and arrival packed into one number that orders as the pair does (f scores
  // are never negative, and the bits of a non-negative float order as the float), smallest on top.
  std::vector<uint64_t> _openSet;
  std::vector<int> _arrivalNode;  // by arrival: which waypoint came in
  Route path;
};

}  // namespace sneakout
