// The way line's graph and search: A* on small graphs built to show one rule each, the authoring steps
// on a fixture, and the lookups and searches of the real house as the find-way button makes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/game_manager.h"
#include "game/support/game_fixture.h"
#include "game/support/touch_player.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/path_drawer.h"
#include "npc/pathfinding/point_node.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

namespace {

using platform::Vec3;
using sneakout::AStarPathfinder;
using sneakout::GraphManager;
using sneakout::PointNode;

std::vector<std::string> Names(const AStarPathfinder::Route* route) {
  std::vector<std::string> out;
  if (route)
    for (const auto& p : *route) out.push_back(p ? p->gameObject()->name() : "(gone)");
  return out;
}

class WaypointGraphTest : public game_testing::GameTest {
 protected:
  WaypointGraphTest() {
    platform::GameObject* managers = engine().CreateObject("Managers");
    graph_ = managers->AddComponent<GraphManager>();
    search_ = managers->AddComponent<AStarPathfinder>();
    search_->graphManager = graph_;
  }
  PointNode* Add(const std::string& name, Vec3 at) {
    platform::GameObject* o = engine().CreateObject(name);
    o->transform()->SetPosition(at);
    PointNode* p = o->AddComponent<PointNode>();
    graph_->points.emplace_back(p);
    return p;
  }
  static void Link(PointNode* from, std::initializer_list<PointNode*> to) {
    for (PointNode* n : to) from->neighbors.emplace_back(n);
  }
  GraphManager* graph_;
  AStarPathfinder* search_;
};

TEST_F(WaypointGraphTest, ASearchFromAWaypointToItselfIsThatWaypointAndANullEndFindsNothing) {
  PointNode* a = Add("a", {0, 0, 0});
  PointNode* b = Add("b", {3, 0, 0});
  Link(a, {b});
  EXPECT_EQ(Names(search_->FindPath(a, a)), std::vector<std::string>{"a"});
  EXPECT_EQ(search_->FindPath(a, nullptr), nullptr);
  EXPECT_EQ(search_->FindPath(nullptr, b), nullptr);
  // One way only: b leads nowhere back.
  EXPECT_EQ(Names(search_->FindPath(a, b)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(search_->FindPath(b, a), nullptr);
}

// s has two neighbours with exactly the same f score; only the second leads on to g. An open set keyed
// by f alone keeps one of them and loses the route.
TEST_F(WaypointGraphTest, TwoWaypointsArrivingWithTheSameScoreAreBothKeptSoTheRouteIsFound) {
  PointNode* s = Add("s", {0, 0, 0});
  PointNode* dead_end = Add("dead end", {-1, 0, 1});
  PointNode* via = Add("via", {1, 0, 1});
  PointNode* g = Add("g", {0, 0, 2});
  Link(s, {dead_end, via});
  Link(dead_end, {s});
  Link(via, {s, g});
  ASSERT_EQ(AStarPathfinder::Heuristic(*dead_end, *g) + AStarPathfinder::Heuristic(*s, *dead_end),
            AStarPathfinder::Heuristic(*via, *g) + AStarPathfinder::Heuristic(*s, *via));
  EXPECT_EQ(Names(search_->FindPath(s, g)), (std::vector<std::string>{"s", "via", "g"}));
}

// Two equally short ways: the waypoint that entered the open set first is taken out first, so the way
// through the earlier neighbour wins; the shorter way wins over the one with fewer waypoints.
TEST_F(WaypointGraphTest, AmongEqualWaysTheEarlierNeighbourWinsAndAShorterWayBeatsFewerSteps) {
  PointNode* s = Add("s", {0, 0, 0});
  PointNode* left = Add("left", {-1, 0, 1});
  PointNode* right = Add("right", {1, 0, 1});
  PointNode* g = Add("g", {0, 0, 2});
  Link(left, {g});
  Link(right, {g});
  Link(s, {left, right});
  EXPECT_EQ(Names(search_->FindPath(s, g)), (std::vector<std::string>{"s", "left", "g"}));
  s->neighbors.clear();
  Link(s, {right, left});
  graph_->GraphChanged();
  EXPECT_EQ(Names(search_->FindPath(s, g)), (std::vector<std::string>{"s", "right", "g"}));

  // A long hop straight across against three short ones along a line.
  PointNode* far = Add("far", {10, 0, 0});
  PointNode* bend = Add("bend", {0, 0, 30});
  PointNode* m1 = Add("m1", {4, 0, 0});
  PointNode* m2 = Add("m2", {7, 0, 0});
  Link(s, {bend});
  Link(bend, {far});
  Link(s, {m1});
  Link(m1, {m2});
  Link(m2, {far});
  graph_->GraphChanged();
  EXPECT_EQ(Names(search_->FindPath(s, far)), (std::vector<std::string>{"s", "m1", "m2", "far"}));
}

TEST_F(WaypointGraphTest, TheSearchFollowsTheGraphAsItChangesAndRoutesAroundADestroyedWaypoint) {
  // a - b - c and a - d - e - c: the short way through b, until b is gone.
  PointNode* a = Add("a", {0, 0, 0});
  PointNode* b = Add("b", {4, 0, 0});
  PointNode* c = Add("c", {8, 0, 0});
  PointNode* d = Add("d", {0, 0, 4});
  PointNode* e = Add("e", {8, 0, 4});
  Link(a, {b, d});
  Link(b, {c});
  Link(d, {e});
  Link(e, {c});
  const AStarPathfinder::Route* first = search_->FindPath(a, c);
  EXPECT_EQ(Names(first), (std::vector<std::string>{"a", "b", "c"}));
  engine().Destroy(b->gameObject());
  const AStarPathfinder::Route* second = search_->FindPath(a, c);
  EXPECT_EQ(Names(second), (std::vector<std::string>{"a", "d", "e", "c"}));
  EXPECT_EQ(first, second) << "the route is one list, reused by every search";

  // A waypoint that is in no list of the manager is still searched from.
  PointNode* loose = engine().CreateObject("loose")->AddComponent<PointNode>();
  Link(loose, {a});
  EXPECT_EQ(Names(search_->FindPath(loose, c)), (std::vector<std::string>{"loose", "a", "d", "e", "c"}));
}

TEST_F(WaypointGraphTest, BuildGraphLinksWaypointsCloserThanTheConnectionDistanceInAllThreeAxes) {
  PointNode* a = Add("a", {0, 0, 0});
  PointNode* b = Add("b", {4.9f, 0, 0});
  PointNode* c = Add("c", {5, 0, 0});        // exactly 5 from a: not linked
  PointNode* up = Add("up", {0, 4.99f, 0});  // straight above a
  PointNode* high = Add("high", {3, 4, 0});  // 5 from a, through the height
  PointNode* gone = Add("gone", {1, 0, 0});
  engine().Destroy(gone->gameObject());
  a->neighbors.emplace_back(c);  // a stale link is dropped
  graph_->BuildGraph();
  auto names = [](const PointNode* p) {
    std::vector<std::string> out;
    for (const auto& n : p->neighbors) out.push_back(n->gameObject()->name());
    return out;
  };
  EXPECT_EQ(names(a), (std::vector<std::string>{"b", "up"}));
  EXPECT_EQ(names(b), (std::vector<std::string>{"a", "c", "high"}));
  EXPECT_EQ(names(c), (std::vector<std::string>{"b", "high"}));
  EXPECT_EQ(names(up), (std::vector<std::string>{"a", "high"}));
  EXPECT_EQ(names(high), (std::vector<std::string>{"b", "c", "up"}));
  // The search sees the new links without being told.
  EXPECT_EQ(Names(search_->FindPath(a, c)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(WaypointGraphTest, LookupsGoToTheEarlierWaypointOnATieAndDuplicatesAreRemovedBeforeRenaming) {
  PointNode* west = Add("west", {-2, 0, 0});
  PointNode* east = Add("east", {2, 0, 0});
  PointNode* east_again = Add("east again", {2, 0, 0});
  west->targets = {"cua1"};
  east->targets = {"cua2", "Sofa"};
  east_again->targets = {"Sofa"};
  EXPECT_EQ(graph_->FindNearestPoint({0, 0, 0}), west);
  EXPECT_EQ(graph_->FindNearestPoint({0.01f, 0, 0}), east);
  EXPECT_EQ(graph_->FindEndPoint("Sofa"), east);
  EXPECT_EQ(graph_->FindEndPoint("sofa"), nullptr);
  EXPECT_EQ(graph_->FindEndPoint("cua10"), nullptr);

  platform::log::Capture log;
  graph_->RemoveDuplicateNodes();
  EXPECT_FALSE(east_again->IsAlive());
  ASSERT_EQ(graph_->points.size(), 2u);
  EXPECT_EQ(graph_->FindEndPoint("Sofa"), east);
  graph_->Rename();
  EXPECT_EQ(west->gameObject()->name(), "Waypoint 0");
  EXPECT_EQ(east->gameObject()->name(), "Waypoint 1");
  EXPECT_EQ(log.Count("🗑 Xóa node trùng: "), 1u);
  EXPECT_TRUE(log.Contains("🗑 Xóa node trùng: east again"));

  GraphManager empty_list;
  EXPECT_EQ(empty_list.FindNearestPoint({0, 0, 0}), nullptr);
}

TEST_F(WaypointGraphTest, TheWayLineGetsTheRouteAndKeepsItsPointsForTheAutoWalkAfterItIsTakenAway) {
  PointNode* a = Add("a", {0, 0.1f, 0});
  PointNode* b = Add("b", {4, 0.1f, 0});
  Link(a, {b});
  platform::GameObject* line_object = engine().CreateObject("Way Line");
  line_object->transform()->SetPosition({0, 1, 0});
  auto* line = line_object->AddComponent<platform::LineRenderer>();
  line->useWorldSpace = false;
  line->material = std::make_shared<platform::Material>();
  auto* drawer = line_object->AddComponent<sneakout::PathDrawer>();
  drawer->lineRenderer = line;
  drawer->scrollSpeed = 2;

  drawer->DrawPath(search_->FindPath(a, b));
  EXPECT_TRUE(drawer->IsDraw);
  EXPECT_EQ(drawer->GetPathNumber(), 2);
  EXPECT_EQ(drawer->GetAllPath()[1], Vec3(4, 0.1f, 0));
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(4, 0.1f - 1, 0)) << "the line keeps its points in its own space";
  RunFrames(30);
  const float expected = static_cast<float>(engine().time().time) * 2;
  EXPECT_NEAR(line->material->mainTextureOffset.x, expected, 1e-4f);

  drawer->RemovePath();
  EXPECT_FALSE(drawer->IsDraw);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(drawer->GetPathNumber(), 2);
  const float stopped = line->material->mainTextureOffset.x;
  RunFrames(5);
  EXPECT_EQ(line->material->mainTextureOffset.x, stopped);

  drawer->DrawPath(search_->FindPath(b, a));  // no way back: nothing drawn, still "drawing"
  EXPECT_TRUE(drawer->IsDraw);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(drawer->GetPathNumber(), 0);
}

// The house as the find-way button meets it: Tom at his start, the waypoint of a named object, and a
// route between them along stored links.
class HouseWaypointTest : public game_testing::TouchPlayerTest {
 protected:
  static float Length(const AStarPathfinder::Route& route) {
    float sum = 0;
    for (size_t i = 1; i < route.size(); ++i)
      sum += glm::distance(route[i - 1]->transform()->position(), route[i]->transform()->position());
    return sum;
  }
  // The shortest way along the stored links, found the plain way.
  static float Shortest(PointNode* from, PointNode* to) {
    std::vector<std::pair<float, PointNode*>> heap{{0, from}};
    std::unordered_map<PointNode*, float> best{{from, 0}};
    auto later = [](auto& x, auto& y) { return x.first > y.first; };
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), later);
      auto [d, p] = heap.back();
      heap.pop_back();
      if (p == to) return d;
      if (d > best[p]) continue;
      for (const auto& h : p->neighbors) {
        const float nd = d + glm::distance(p->transform()->position(), h->transform()->position());
        auto it = best.find(h.Get());
        if (it == best.end() || nd < it->second) {
          best[h.Get()] = nd;
          heap.push_back({nd, h.Get()});
          std::push_heap(heap.begin(), heap.end(), later);
        }
      }
    }
    return std::numeric_limits<float>::infinity();
  }
};

TEST_F(HouseWaypointTest, FromTomsStartTheWayToHisBedroomDoorRunsAlongLinkedWaypoints) {
  StartTheGame();
  GraphManager* graph = GraphManager::Existing();
  AStarPathfinder* search = AStarPathfinder::Existing();
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(search, nullptr);
  // Every waypoint the house carries is listed.
  const platform::GameObject* waypoints = engine().FindByPath("House/Waypoints");
  ASSERT_NE(waypoints, nullptr);
  ASSERT_GT(graph->points.size(), 100u);
  ASSERT_EQ(graph->points.size(), static_cast<size_t>(waypoints->transform()->childCount()));

  PointNode* start = graph->FindStartPoint();
  ASSERT_NE(start, nullptr);
  const Vec3 tom = Body().position();
  for (PointNode* p : engine().FindObjectsOfType<PointNode>())
    EXPECT_GE(glm::distance(p->transform()->position(), tom),
              glm::distance(start->transform()->position(), tom))
        << p->gameObject()->name() << " is nearer to Tom";

  PointNode* door = graph->FindEndPoint("cua10");
  ASSERT_NE(door, nullptr);
  EXPECT_LT(glm::distance(door->transform()->position(), At("House/Doors/cua10")), 1.0f);

  // Every door of the house is reached from Tom's start, each by a shortest way along stored links.
  for (const char* name : {"cua1", "cua2", "cua3", "cua4", "cua5", "cua6", "cua7", "cua8", "cua10"}) {
    PointNode* end = graph->FindEndPoint(name);
    ASSERT_NE(end, nullptr) << name;
    const AStarPathfinder::Route* route = search->FindPath(start, end);
    ASSERT_NE(route, nullptr) << name;
    ASSERT_GE(route->size(), 1u);
    EXPECT_EQ(route->front().Get(), start);
    EXPECT_EQ(route->back().Get(), end);
    for (size_t i = 1; i < route->size(); ++i) {
      const auto& links = (*route)[i - 1]->neighbors;
      EXPECT_NE(std::find(links.begin(), links.end(), (*route)[i]), links.end()) << name << " step " << i;
    }
    EXPECT_NEAR(Length(*route), Shortest(start, end), 1e-3f) << name;
  }
}

// The designer's check of the whole graph: from Tom's start every waypoint of the house is reached.
TEST_F(HouseWaypointTest, EveryWaypointOfTheHouseIsReachedFromTomsStart) {
  StartTheGame("Easy");
  AStarPathfinder* search = AStarPathfinder::Existing();
  ASSERT_NE(search, nullptr);
  search->startNode = GraphManager::Existing()->FindStartPoint();
  platform::log::Capture log;
  search->UnitTesting();
  EXPECT_EQ(log.Count("Path found"), GraphManager::Existing()->points.size() - 1);
  EXPECT_FALSE(log.Contains("Path not found"));
}

}  // namespace
