// How the window host lays a line renderer's strip: flat on the floor when the line faces its object's
// forward (the way line), turned to the camera otherwise, and how its texture runs along it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "host/desktop/line_strip.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace {

using platform::LineAlignment;
using platform::LineTextureMode;
using platform::Vec3;
using sneakout::desktop::BuildLineStrip;
using sneakout::desktop::LineStripVertex;

class LineStripTest : public testing::Test {
 protected:
  LineStripTest() : line_(*engine_.CreateObject("Line")->AddComponent<platform::LineRenderer>()) {
    line_.startWidth = line_.endWidth = 1.6f;
  }
  platform::Engine engine_;
  platform::LineRenderer& line_;
  // A way on the floor 0.1 up: east along the hall, then a turn north through a door.
  const std::vector<Vec3> way_{{10, 0.1f, 6}, {0, 0.1f, 6}, {-10, 0.1f, 6}, {-10, 0.1f, 12}};
  const Vec3 down_{0, -1, 0};
  const Vec3 eye_{14, 4.05f, 6};  // a boy's eyes at the start of it
};

TEST_F(LineStripTest, AWayFacingDownLiesFlatOnTheFloorItsFullWidth) {
  line_.alignment = LineAlignment::TransformZ;
  std::vector<LineStripVertex> strip;
  BuildLineStrip(line_, way_, down_, eye_, strip);
  ASSERT_EQ(strip.size(), way_.size() * 2);
  for (size_t i = 0; i < way_.size(); ++i) {
    const Vec3 a = strip[2 * i].position, b = strip[2 * i + 1].position;
    EXPECT_NEAR(a.y, 0.1f, 1e-5f) << i;
    EXPECT_NEAR(b.y, 0.1f, 1e-5f) << i;
    EXPECT_NEAR(glm::distance(a, b), 1.6f, 1e-4f) << i;
    EXPECT_NEAR(glm::length((a + b) * 0.5f - way_[i]), 0, 1e-4f) << "centred on its point " << i;
  }
  // Along the hall the strip spreads north and south, across the way.
  EXPECT_NEAR(std::abs(strip[2].position.z - strip[3].position.z), 1.6f, 1e-4f);
}

TEST_F(LineStripTest, AStripFacingTheViewStandsUpWhereTheWayCrossesIt) {
  std::vector<LineStripVertex> strip;
  BuildLineStrip(line_, way_, down_, eye_, strip);  // View, the default
  // The last leg runs across his view: facing him, the strip stands half under the floor.
  EXPECT_GT(std::abs(strip.back().position.y - 0.1f), 0.3f);
}

TEST_F(LineStripTest, AFlatWayUpALadderFacesTheViewThere) {
  line_.alignment = LineAlignment::TransformZ;
  const std::vector<Vec3> ladder{{44, 0.1f, -15}, {44, 8, -15}, {44, 16, -15}};
  std::vector<LineStripVertex> strip;
  BuildLineStrip(line_, ladder, down_, {44, 4, -5}, strip);
  for (size_t i = 0; i < ladder.size(); ++i)
    EXPECT_NEAR(glm::distance(strip[2 * i].position, strip[2 * i + 1].position), 1.6f, 1e-4f) << i;
}

TEST_F(LineStripTest, ATiledTextureRepeatsPerUnitOfLengthAStretchedOneOnce) {
  struct Case {
    LineTextureMode mode;
    float u_last_point;  // the way is 26 long
  };
  for (const Case c : {Case{LineTextureMode::Tile, 26}, Case{LineTextureMode::Stretch, 1}}) {
    line_.textureMode = c.mode;
    std::vector<LineStripVertex> strip;
    BuildLineStrip(line_, way_, down_, eye_, strip);
    EXPECT_FLOAT_EQ(strip[0].uv.x, 0);
    EXPECT_NEAR(strip[2].uv.x, c.u_last_point * 10 / 26, 1e-4f);
    EXPECT_NEAR(strip.back().uv.x, c.u_last_point, 1e-4f);
    EXPECT_FLOAT_EQ(strip[0].uv.y, 0);
    EXPECT_FLOAT_EQ(strip[1].uv.y, 1);
  }
}

}  // namespace
