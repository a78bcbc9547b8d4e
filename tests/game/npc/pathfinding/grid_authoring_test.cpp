// The authoring tools behind the parents' routes and the floor grids: the Catmull-Rom smoothing at its
// edges, lines made from children, and a node grid laid out, linked by sight and searched.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/support/game_fixture.h"
#include "npc/pathfinding/a_star_pathfinding.h"
#include "npc/pathfinding/line_renderer_auto.h"
#include "npc/pathfinding/node.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using platform::Vec3;
using sneakout::AStarPathfinding;
using sneakout::LineRendererAuto;
using sneakout::Node;

// A NaN or infinite coordinate makes this false, since the comparison with the tolerance fails, so
// a broken point cannot pass as near.
bool Near(const Vec3& a, const Vec3& b) {
  return glm::distance(a, b) < 1e-4f;
}

// Distance of p from the straight line through a and b.
float OffLine(const Vec3& p, const Vec3& a, const Vec3& b) {
  // The cross product with a unit direction has the length of the part of p - a at right angles to
  // the line. From (0, 0, 0) to (4, 0, 0), the point (3, 0, 1) gives 1. a and b must differ, as a
  // zero vector has no direction to normalize.
  return glm::length(glm::cross(p - a, glm::normalize(b - a)));
}

TEST(CatmullRomTest, TheCurvePassesThroughEveryControlPointWhateverTheirNumberOrRepeats) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
  };
  const Case cases[] = {
      {"one point", {{1, 2, 3}}},
      {"two points", {{0, 0, 0}, {4, 0, 2}}},
      {"three points", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}},
      {"four points", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 1, 4}}},
      {"a repeated point", {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 4}}},
      {"all one point", {{2, 0, 2}, {2, 0, 2}, {2, 0, 2}}},
      {"closed: the last back at the first", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    // n counts the spans between points, and control point i is expected at t = i / n however far
    // apart the points lie: three points sit at 0, 0.5 and 1. One point has no span, and 0 / 0
    // would be NaN, so any time will do there.
    const int n = static_cast<int>(c.points.size()) - 1;
    for (int i = 0; i <= n; ++i) {
      const float t = n == 0 ? 0.5f : static_cast<float>(i) / n;
      EXPECT_TRUE(Near(LineRendererAuto::CatmullRom(c.points, t), c.points[static_cast<size_t>(i)]))
          << c.what << ", point " << i;
    }
    // The loop above looks only at the control points. Repeated ones make spans of zero length,
    // where dividing by a distance would give NaN between them, so the samples are checked too.
    for (const Vec3& p : LineRendererAuto::Smooth(c.points, 50))
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
  }
  EXPECT_EQ(LineRendererAuto::CatmullRom({}, 0.5f), Vec3(0, 0, 0));
}

TEST(CatmullRomTest, TwoPointsGiveTheStraightSegmentAndTheEndsHoldOpenAndClosedLines) {
  const std::vector<Vec3> segment = {{0, 0, 0}, {4, 0, 2}};
  const std::vector<Vec3> samples = LineRendererAuto::Smooth(segment, 50);
  ASSERT_EQ(samples.size(), 50u);
  EXPECT_TRUE(Near(samples.front(), segment[0]));
  EXPECT_TRUE(Near(samples.back(), segment[1]));
  for (size_t i = 1; i < samples.size(); ++i) {
    // Two conditions together make a straight segment: no sample leaves the line, and each lies
    // farther from the start than the one before, so the curve neither stops nor doubles back.
    EXPECT_LT(OffLine(samples[i], segment[0], segment[1]), 1e-4f) << i;
    EXPECT_GT(glm::distance(samples[i], segment[0]), glm::distance(samples[i - 1], segment[0])) << i;
  }

  const std::vector<Vec3> open = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  // A route is closed only by repeating its first point at the end; Smooth gets no flag for it.
  std::vector<Vec3> closed = open;
  closed.push_back(open.front());
  const auto o = LineRendererAuto::Smooth(open, 30), c = LineRendererAuto::Smooth(closed, 30);
  EXPECT_TRUE(Near(o.front(), open.front()));
  EXPECT_TRUE(Near(o.back(), open.back()));
  EXPECT_TRUE(Near(c.front(), c.back())) << "a closed route ends where it starts";

  // Sample counts and times at and past the edges.
  EXPECT_TRUE(LineRendererAuto::Smooth(open, 0).empty());
  EXPECT_TRUE(LineRendererAuto::Smooth(open, -3).empty());
  // A single sample has no step to the next, so spacing by count - 1 would divide by zero. It must
  // be the start of the line.
  ASSERT_EQ(LineRendererAuto::Smooth(open, 1).size(), 1u);
  EXPECT_TRUE(Near(LineRendererAuto::Smooth(open, 1)[0], open.front()));
  // Times outside 0 to 1 hold the nearer end. NaN needs its own care, because it fails every
  // ordered comparison and can slip through a plain clamp; it must give the start.
  EXPECT_TRUE(Near(LineRendererAuto::CatmullRom(open, -2), open.front()));
  EXPECT_TRUE(Near(LineRendererAuto::CatmullRom(open, 7), open.back()));
  EXPECT_TRUE(
      Near(LineRendererAuto::CatmullRom(open, std::numeric_limits<float>::quiet_NaN()), open.front()));
}

class GridAuthoringTest : public game_testing::GameTest {};

TEST_F(GridAuthoringTest, ALineIsMadeFromTheChildrenAsTheyStandOrSmoothedThroughThem) {
  platform::GameObject* route = engine().CreateObject("Route");
  // The route stands away from the origin so that local and world positions differ: the last child
  // is at (3, 0, 3) locally and at (13, 0, 3) in the world.
  route->transform()->SetPosition({10, 0, 0});
  auto* line = route->AddComponent<platform::LineRenderer>();
  line->useWorldSpace = false;
  const std::vector<Vec3> local = {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}};
  for (size_t i = 0; i < local.size(); ++i) {
    platform::GameObject* point = engine().CreateObject("Point " + std::to_string(i), route->transform());
    point->transform()->SetLocalPosition(local[i]);
  }
  auto* tool = route->AddComponent<LineRendererAuto>();

  tool->UpdateLineRenderer();
  ASSERT_EQ(line->positionCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(line->GetPosition(i), local[static_cast<size_t>(i)])) << i;

  // Nine samples make eight steps, so sample 4 falls at t = 0.5, exactly on the middle of three
  // control points. An even count would have no sample there.
  tool->numberOfPoints = 9;
  tool->UpdateSmoothLineRenderer();
  EXPECT_EQ(tool->controlPoints.size(), 3u);
  ASSERT_EQ(line->positionCount(), 9);
  EXPECT_TRUE(Near(line->GetPosition(0), local[0]));
  EXPECT_TRUE(Near(line->GetPosition(4), local[1]));
  EXPECT_TRUE(Near(line->GetPosition(8), local[2]));
  // The curve itself is read in world space, though the line holds local positions: (3, 0, 3) plus
  // the route's 10 along x.
  EXPECT_TRUE(Near(tool->GetCatmullRomPosition(1), Vec3(13, 0, 3)));
}

TEST_F(GridAuthoringTest, GridCountsRoundHalvesToEvenAndASpacingOfZeroMakesNoGrid) {
  // 10 / 4 is 2.5 and goes down to 2, while 14 / 4 is 3.5 and goes up to 4. Rounding halves away
  // from zero would give 3 for the first.
  EXPECT_EQ(AStarPathfinding::GridCount(10, 4), 2);
  EXPECT_EQ(AStarPathfinding::GridCount(14, 4), 4);
  EXPECT_EQ(AStarPathfinding::GridCount(12, 4), 3);
  // The quotient must be checked before it becomes an int: a zero spacing or an infinite size
  // gives infinity, whose conversion is undefined, and a negative count would be no use as a size.
  EXPECT_EQ(AStarPathfinding::GridCount(10, 0), 0);
  EXPECT_EQ(AStarPathfinding::GridCount(10, -2), 0);
  EXPECT_EQ(AStarPathfinding::GridCount(-10, 2), 0);
  EXPECT_EQ(AStarPathfinding::GridCount(std::numeric_limits<float>::infinity(), 2), 0);
}

// A floor of 3 x 2 nodes 4 apart with a wall across the middle of its first row: the grid, its links
// by sight, and the route the tool draws on its first frame.
TEST_F(GridAuthoringTest, AGridIsLaidOutLinkedWhereNodesSeeEachOtherAndSearchedOnItsFirstFrame) {
  platform::GameObject* floor = engine().CreateObject("Grid");
  auto* tool = floor->AddComponent<AStarPathfinding>();
  platform::GameObject* from = engine().CreateObject("Start", floor->transform());
  platform::GameObject* to = engine().CreateObject("Target", floor->transform());
  platform::GameObject* cube = engine().CreateObject("Nodes", floor->transform());
  cube->AddComponent<platform::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  // The template is switched off, so its copies must be switched on to be shown, as checked below.
  cube->SetActive(false);
  platform::GameObject* line_object = engine().CreateObject("Line");
  auto* line = line_object->AddComponent<platform::LineRenderer>();
  tool->_cubePoint = cube;
  tool->lineRenderer = line;
  // nodeRadius serves as the distance between nodes: 12 / 4 gives three along x and 8 / 4 gives
  // two along z.
  tool->nodeRadius = {4, 4};
  tool->gridWorldSize = {12, 8};
  tool->offSet = {6, 4};

  tool->CreateGrid();
  ASSERT_EQ(tool->gridSizeX, 3);
  ASSERT_EQ(tool->gridSizeY, 2);
  ASSERT_EQ(tool->nodes.size(), 6u);
  // Node (i, j) stands at (4i, 4, 4j), shown, under the tool's object.
  EXPECT_EQ(tool->nodes[3]->Position(), Vec3(4, 4, 4));
  EXPECT_TRUE(tool->nodes[3]->gameObject()->activeInHierarchy());
  // Start, Target and the template, plus six nodes.
  EXPECT_EQ(floor->transform()->childCount(), 9);

  platform::GameObject* wall = engine().CreateObject("Wall");
  // The wall covers x from 1.75 to 2.25 and z from -0.5 to 0.5, so it cuts the first row between
  // its first two nodes and leaves the second row, at z = 4, open. It must stand before
  // ConnectNodes looks for sight lines.
  wall->transform()->SetPosition({2, 4, 0});
  wall->AddComponent<platform::BoxCollider>()->size = {0.5f, 3, 1};
  tool->ConnectNodes();
  // Looks one way only: whether b is among the neighbours of a.
  auto linked = [&](int a, int b) {
    for (const auto& n : tool->nodes[static_cast<size_t>(a)]->neighbors)
      if (n.Get() == tool->nodes[static_cast<size_t>(b)].Get()) return true;
    return false;
  };
  // Node order: (0,0) (0,1) (1,0) (1,1) (2,0) (2,1).
  EXPECT_FALSE(linked(0, 2)) << "the wall stands between them";
  EXPECT_TRUE(linked(1, 3));
  EXPECT_TRUE(linked(2, 4));
  EXPECT_TRUE(linked(0, 1));
  // What the line meets first decides: here it is the wall, before the node at x = 4.
  EXPECT_FALSE(linked(0, 4));
  EXPECT_TRUE(linked(1, 5)) << "the line meets the node between first, and that counts as seeing";

  // Round the wall from (0, 0) to (4, 0).
  tool->FindPath(tool->GetClosestNode({0, 4, -1}), tool->GetClosestNode({4, 4, -1}));
  // With the direct link blocked, the route needs at least one node between, and the goal comes
  // last.
  ASSERT_GE(line->positionCount(), 2);
  EXPECT_TRUE(Near(line->GetPosition(line->positionCount() - 1), Vec3(4, 4, 0)));
  EXPECT_FALSE(Near(line->GetPosition(0), Vec3(0, 4, 0))) << "the start node is not on the line";

  // To itself: a line of no points. A marker farther than 10 from every node: no search at all.
  tool->FindPath(tool->nodes[0].Get(), tool->nodes[0].Get());
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(tool->GetClosestNode({40, 4, 0}), nullptr);
  // One point placed by hand tells an untouched line from one that a search has cleared or
  // redrawn.
  line->SetPositions({{1, 1, 1}});
  // Only the start is out of reach, 32 from the nearest node; the target stands exactly on node
  // (2, 1). One missing end must be enough to stop the search.
  from->transform()->SetPosition({40, 4, 0});
  to->transform()->SetPosition({8, 4, 4});
  tool->startPosition = from->transform();
  tool->targetPosition = to->transform();
  RunFrames(1);
  EXPECT_EQ(line->positionCount(), 1) << "nothing drawn";

  tool->RemoveConnect();
  EXPECT_TRUE(tool->nodes[1]->neighbors.empty());
  // The template is a child of the same object as the nodes, so clearing every child would take it
  // and both markers along. The count is read without running a frame, so the nodes must be gone
  // at once.
  tool->DestroyGrid();
  EXPECT_EQ(floor->transform()->childCount(), 3);
  EXPECT_TRUE(cube->IsAlive());
}

}  // namespace
