// The way line's search (BM_WaypointAStar): across the house's waypoint graph from one far corner to
// the other, and across a generated graph of 10,000 waypoints, each beside the same search made by
// Boost Graph's astar_search on the same waypoints, links and lengths. Every benchmark reports the
// length of the route it found (route_length) and its number of waypoints. The two may differ by a
// little: a waypoint waiting in our open set keeps the f score it came in with when a shorter way to it
// turns up, so our route is not always the shortest one, where Boost's is.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game_registry.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/point_node.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec3;
using sneakout::PointNode;

const bool g_quiet = [] {
  platform::log::SetStderrLevel(platform::log::Level::Warning);
  return true;
}();

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// One search case: the waypoints, the two ends, and the same graph for Boost.
struct Case {
  std::vector<PointNode*> nodes;
  PointNode* start = nullptr;
  PointNode* goal = nullptr;
  sneakout::GraphManager* manager = nullptr;
  BoostGraph boost_graph;
  std::vector<Vec3> positions;
  Vertex boost_start = 0, boost_goal = 0;

  void BuildBoost() {
    std::unordered_map<const PointNode*, int> id;
    for (const PointNode* p : nodes) {
      id.emplace(p, static_cast<int>(positions.size()));
      positions.push_back(p->transform()->position());
    }
    boost_graph = BoostGraph(nodes.size());
    for (const PointNode* p : nodes)
      for (const auto& n : p->neighbors)
        if (n) {
          const int a = id.at(p), b = id.at(n.Get());
          boost::add_edge(static_cast<Vertex>(a), static_cast<Vertex>(b),
                          glm::distance(positions[static_cast<size_t>(a)], positions[static_cast<size_t>(b)]),
                          boost_graph);
        }
    boost_start = static_cast<Vertex>(id.at(start));
    boost_goal = static_cast<Vertex>(id.at(goal));
  }
};

struct World {
  std::string folder;
  std::unique_ptr<platform::Engine> engine;
  sneakout::AStarPathfinder* search = nullptr;
  Case house, generated;
  std::string error;
};

// The two waypoints of the house farthest apart.
void FarCorners(Case& c) {
  float best = -1;
  for (PointNode* a : c.nodes)
    for (PointNode* b : c.nodes) {
      const float d = glm::distance(a->transform()->position(), b->transform()->position());
      if (d > best) best = d, c.start = a, c.goal = b;
    }
}

// 100 x 100 waypoints about 4 apart, shaken a little so that ways rarely tie, linked to the eight
// around them; one in twelve is left out, like furniture standing in the way.
void Generate(World& w) {
  platform::Engine& engine = *w.engine;
  platform::Random random(11);
  constexpr int kSide = 100;
  platform::Transform* root = engine.CreateObject("Generated Waypoints")->transform();
  std::vector<PointNode*> grid(kSide * kSide, nullptr);
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const bool corner = (i == 0 && j == 0) || (i == kSide - 1 && j == kSide - 1);
      if (!corner && random.Range(0, 12) == 0) continue;
      platform::GameObject* o = engine.CreateObject("Waypoint", root);
      o->transform()->SetPosition({i * 4 + random.Range(-1.0f, 1.0f), 0, j * 4 + random.Range(-1.0f, 1.0f)});
      grid[static_cast<size_t>(i * kSide + j)] = o->AddComponent<PointNode>();
    }
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      PointNode* p = grid[static_cast<size_t>(i * kSide + j)];
      if (!p) continue;
      w.generated.nodes.push_back(p);
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) {
          const int a = i + di, b = j + dj;
          if ((di == 0 && dj == 0) || a < 0 || b < 0 || a >= kSide || b >= kSide) continue;
          if (PointNode* n = grid[static_cast<size_t>(a * kSide + b)]) p->neighbors.emplace_back(n);
        }
    }
  // Exactly 10,000 waypoints: the gaps are filled with unlinked ones far away.
  while (w.generated.nodes.size() < kSide * kSide) {
    platform::GameObject* o = engine.CreateObject("Spare Waypoint", root);
    o->transform()->SetPosition({-1000, 0, static_cast<float>(w.generated.nodes.size())});
    w.generated.nodes.push_back(o->AddComponent<PointNode>());
  }
  w.generated.start = grid.front();
  w.generated.goal = grid.back();
  // Its own list of waypoints, on an object kept inactive so that it does not take the house's place
  // as the scene's graph manager.
  platform::GameObject* holder = engine.CreateObject("Generated Graph");
  holder->SetActive(false);
  w.generated.manager = holder->AddComponent<sneakout::GraphManager>();
  for (PointNode* p : w.generated.nodes) w.generated.manager->points.emplace_back(p);
}

World& TheWorld() {
  static World world = [] {
    World w;
    w.folder = (fs::temp_directory_path() / "sneakout-bench-XXXXXX").string();
    if (!mkdtemp(w.folder.data())) {
      w.error = "no temporary folder";
      return w;
    }
    w.engine = std::make_unique<platform::Engine>(7);
    sneakout::RegisterAllTypes(w.engine->registry());
    w.engine->SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    w.engine->SetDataFolder(w.folder);
    if (!w.engine->LoadSceneNow(1)) {
      w.error = "the Ingame scene did not load";
      return w;
    }
    w.engine->Frame(1.0f / 60);
    w.house.manager = sneakout::GraphManager::Existing();
    w.search = sneakout::AStarPathfinder::Existing();
    if (!w.house.manager || !w.search) {
      w.error = "the house has no waypoint graph";
      return w;
    }
    for (const auto& p : w.house.manager->points)
      if (p) w.house.nodes.push_back(p.Get());
    FarCorners(w.house);
    w.house.BuildBoost();
    Generate(w);
    w.generated.BuildBoost();
    return w;
  }();
  return world;
}

Case* CaseOf(benchmark::State& state, bool house) {
  World& w = TheWorld();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return nullptr;
  }
  return house ? &w.house : &w.generated;
}

void Ours(benchmark::State& state, bool house) {
  Case* c = CaseOf(state, house);
  if (!c) return;
  sneakout::AStarPathfinder& search = *TheWorld().search;
  search.graphManager = c->manager;
  const sneakout::AStarPathfinder::Route* route = search.FindPath(c->start, c->goal);  // copies the graph
  for (auto _ : state) {
    route = search.FindPath(c->start, c->goal);
    benchmark::DoNotOptimize(route);
  }
  if (!route) {
    state.SkipWithError("no route");
    return;
  }
  double length = 0;
  for (size_t i = 1; i < route->size(); ++i)
    length += glm::distance((*route)[i - 1]->transform()->position(), (*route)[i]->transform()->position());
  state.counters["route_length"] = length;
  state.counters["route_waypoints"] = static_cast<double>(route->size());
  state.counters["graph_waypoints"] = search.CompiledNodeCount();
}

struct FoundGoal {};

class StopAtGoal : public boost::default_astar_visitor {
 public:
  explicit StopAtGoal(Vertex goal) : goal_(goal) {}
  void examine_vertex(Vertex u, const BoostGraph&) {
    if (u == goal_) throw FoundGoal{};
  }

 private:
  Vertex goal_;
};

class Distance : public boost::astar_heuristic<BoostGraph, float> {
 public:
  Distance(const std::vector<Vec3>* positions, Vertex goal) : positions_(positions), goal_(goal) {}
  float operator()(Vertex v) const { return glm::distance((*positions_)[v], (*positions_)[goal_]); }

 private:
  const std::vector<Vec3>* positions_;
  Vertex goal_;
};

void WithBoost(benchmark::State& state, bool house) {
  Case* c = CaseOf(state, house);
  if (!c) return;
  const size_t n = boost::num_vertices(c->boost_graph);
  std::vector<Vertex> predecessor(n);
  std::vector<float> distance(n), cost(n);
  std::vector<boost::default_color_type> color(n);
  bool found = false;
  for (auto _ : state) {
    found = false;
    try {
      boost::astar_search(c->boost_graph, c->boost_start, Distance(&c->positions, c->boost_goal),
                          boost::predecessor_map(predecessor.data())
                              .distance_map(distance.data())
                              .rank_map(cost.data())
                              .color_map(color.data())
                              .visitor(StopAtGoal(c->boost_goal)));
    } catch (const FoundGoal&) {
      found = true;
    }
    benchmark::DoNotOptimize(distance.data());
  }
  if (!found) {
    state.SkipWithError("no route");
    return;
  }
  int waypoints = 1;
  for (Vertex v = c->boost_goal; v != c->boost_start; v = predecessor[v]) ++waypoints;
  state.counters["route_length"] = distance[c->boost_goal];
  state.counters["route_waypoints"] = waypoints;
  state.counters["graph_waypoints"] = static_cast<double>(n);
}

BENCHMARK_CAPTURE(Ours, house, true)->Name("BM_WaypointAStar/house")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WithBoost, house, true)
    ->Name("BM_WaypointAStar/house/boost")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ours, generated, false)->Name("BM_WaypointAStar/10000")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WithBoost, generated, false)
    ->Name("BM_WaypointAStar/10000/boost")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
