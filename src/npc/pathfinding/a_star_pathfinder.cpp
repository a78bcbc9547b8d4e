#include "npc/pathfinding/a_star_pathfinder.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>

#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {
namespace {

uint32_t NextStamp() {
  static uint32_t stamp = 0;
  return ++stamp;
}

// The open set is taken smallest f first and, among equal f, first come first served. Keying it by f
// alone, with one entry per key, would drop a second waypoint arriving with an f already present, and
// on a graph where two ways tie (a grid, a symmetric room) a route that exists would not be found.
uint64_t Order(float f, uint32_t arrival) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return (static_cast<uint64_t>(bits) << 32) | arrival;
}
constexpr uint64_t kArrival = 0xffffffffu;

}  // namespace

float AStarPathfinder::Heuristic(const PointNode& a, const PointNode& b) {
  return glm::distance(a.transform()->position(), b.transform()->position());
}

void AStarPathfinder::Compile(PointNode* start, PointNode* goal) {
  const GraphManager* graph = graphManager.Get();
  _stamp = NextStamp();
  _compiledFor = graph;
  _compiledRevision = graph ? graph->Revision() : 0;
  _node.clear();
  _position.clear();
  _firstEdge.clear();
  _edges.clear();

  auto id_of = [&](PointNode* p) {
    if (p->_graphStamp != _stamp) {
      p->_graphStamp = _stamp;
      p->_graphId = static_cast<int>(_node.size());
      _node.emplace_back(p);
      _position.push_back(p->transform()->position());
    }
    return p->_graphId;
  };
  if (graph)
    for (const auto& h : graph->points)
      if (PointNode* p = h.Get()) id_of(p);
  if (start) id_of(start);
  if (goal) id_of(goal);
  // Waypoints reached through neighbour lists join the copy as they are met.
  for (size_t i = 0; i < _node.size(); ++i) {
    _firstEdge.push_back(static_cast<uint32_t>(_edges.size()));
    PointNode* p = _node[i].Get();
    for (const auto& h : p->neighbors) {
      PointNode* n = h.Get();
      if (!n) continue;
      const int to = id_of(n);
      _edges.push_back({to, glm::distance(_position[i], _position[static_cast<size_t>(to)])});
    }
  }
  _firstEdge.push_back(static_cast<uint32_t>(_edges.size()));

  const size_t n = _node.size();
  _visit.assign(n, Visit{});
  _openSet.clear();
  _openSet.reserve(n);
  _arrivalNode.clear();
  _arrivalNode.reserve(2 * n);
  path.reserve(n);
  _search = 0;
}

const AStarPathfinder::Route* AStarPathfinder::FindPath(PointNode* start, PointNode* goal) {
  if (!start || !goal) return nullptr;
  const GraphManager* graph = graphManager.Get();
  if (graph != _compiledFor || (graph && graph->Revision() != _compiledRevision) || !Covers(start) ||
      !Covers(goal))
    Compile(start, goal);
  const int found = Search(start->_graphId, goal->_graphId);
  if (found < 0) return nullptr;
  if (const Route* route = ReconstructPath(found)) return route;
  // A waypoint on the way was destroyed since the copy: copy the graph without it and search again.
  Compile(start, goal);
  const int again = Search(start->_graphId, goal->_graphId);
  return again >= 0 ? ReconstructPath(again) : nullptr;
}

int AStarPathfinder::Search(int start, int goal) {
  if (++_search == 0) {  // the marks wrapped round: start them afresh
    std::fill(_visit.begin(), _visit.end(), Visit{});
    _search = 1;
  }
  const uint32_t mark = _search;
  const platform::Vec3 goal_at = _position[static_cast<size_t>(goal)];
  uint32_t arrival = 0;
  _openSet.clear();
  _arrivalNode.clear();
  _openSet.push_back(Order(0, arrival++));
  _arrivalNode.push_back(start);
  _visit[static_cast<size_t>(start)] = {mark, mark, 0, -1};

  while (!_openSet.empty()) {
    std::pop_heap(_openSet.begin(), _openSet.end(), std::greater<>());
    const int current = _arrivalNode[static_cast<size_t>(_openSet.back() & kArrival)];
    _openSet.pop_back();
    const size_t c = static_cast<size_t>(current);
    _visit[c].open = 0;
    if (current == goal) return current;
    const float g_current = _visit[c].gScore;
    const Edge* const last = _edges.data() + _firstEdge[c + 1];
    for (const Edge* e = _edges.data() + _firstEdge[c]; e != last; ++e) {
      Visit& v = _visit[static_cast<size_t>(e->to)];
      const float tentative = g_current + e->length;
      if (v.scored == mark && !(tentative < v.gScore)) continue;
      v.scored = mark;
      v.gScore = tentative;
      v.cameFrom = current;
      // A waypoint already waiting keeps the key it came in with, even when a shorter way to it is
      // found; one taken out earlier comes back in with its new score.
      if (v.open != mark) {
        v.open = mark;
        const float f = tentative + glm::distance(_position[static_cast<size_t>(e->to)], goal_at);
        _openSet.push_back(Order(f, arrival++));
        _arrivalNode.push_back(e->to);
        std::push_heap(_openSet.begin(), _openSet.end(), std::greater<>());
      }
    }
  }
  return -1;
}

const AStarPathfinder::Route* AStarPathfinder::ReconstructPath(int current) {
  path.clear();
  for (int at = current, steps = 0; at >= 0 && steps <= static_cast<int>(_node.size()); ++steps) {
    path.push_back(_node[static_cast<size_t>(at)]);
    if (!path.back()) {
      path.clear();
      return nullptr;
    }
    at = _visit[static_cast<size_t>(at)].cameFrom;
  }
  std::reverse(path.begin(), path.end());
  return &path;
}

void AStarPathfinder::Find() {
  const GraphManager* graph = graphManager.Get();
  if (!graph || graph->points.empty()) return;
  auto& random = platform::Current().random();
  endNode = graph->points[static_cast<size_t>(random.Range(0, static_cast<int>(graph->points.size())))];
  if (endNode && endNode.Get() != startNode.Get())
    platform::log::Info(FindPath(startNode.Get(), endNode.Get()) ? "Path found" : "Path not found");
}

void AStarPathfinder::UnitTesting() {
  const GraphManager* graph = graphManager.Get();
  if (!graph) return;
  const std::vector<platform::Handle<PointNode>> all = graph->points;
  for (const auto& point : all) {
    endNode = point;
    if (!endNode || endNode.Get() == startNode.Get()) continue;
    try {
      if (FindPath(startNode.Get(), endNode.Get())) {
        platform::log::Info("Path found");
      } else {
        platform::log::Info("Path not found");
        return;
      }
    } catch (const std::exception&) {
      platform::log::Error("Error - stop for loop");
      return;
    }
  }
}

}  // namespace sneakout
