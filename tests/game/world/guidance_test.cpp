// The minimap camera and the direction arrows in the real house, played from the Loading scene.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/tom_spot.h"
#include "game/support/touch_player.h"
#include "platform/camera.h"
#include "world/minimap_manager.h"

using namespace sneakout;
using game_testing::TouchPlayerTest;
using platform::Vec3;

namespace {

class GuidanceTest : public TouchPlayerTest {
 protected:
  void Place(Vec3 at) {
    ASSERT_TRUE(PlaceTom({at, 0}));
    Wait(0.1);
  }
  static void ExpectAt(const platform::Transform* t, Vec3 want, const char* what) {
    EXPECT_NEAR(t->position().x, want.x, 1e-3f) << what;
    EXPECT_NEAR(t->position().y, want.y, 1e-3f) << what;
    EXPECT_NEAR(t->position().z, want.z, 1e-3f) << what;
  }
};

}  // namespace

// In play the camera follows Tom 30 over the floor at size 150, its picture the map's texture; with the
// map open it stands over the middle of the house at size 100 and draws, and stays there while he
// walks; when the map closes it is back over him at 150.
TEST_F(GuidanceTest, TheMinimapFollowsTomAndShowsTheWholeHouseWhileTheMapIsOpen) {
  StartTheGame("Easy");
  MinimapManager* minimap = MinimapManager::Existing();
  ASSERT_NE(minimap, nullptr);
  platform::Camera* eye = minimap->camera();
  ASSERT_NE(eye, nullptr);
  ASSERT_NE(minimap->renderTextures, nullptr);
  EXPECT_EQ(eye->targetTexture, minimap->renderTextures) << "its picture is the map's";
  EXPECT_EQ(minimap->renderTextures->name(), "Minimap");
  EXPECT_TRUE(eye->orthographic);
  // Straight down, north at the top of the picture; the ceilings left out, the map's own marks seen,
  // and those marks never in Tom's eyes.
  EXPECT_NEAR(glm::distance(eye->transform()->forward(), Vec3(0, -1, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(eye->transform()->up(), Vec3(0, 0, 1)), 0, 1e-4f);
  EXPECT_FALSE(eye->Sees(29));
  EXPECT_TRUE(eye->Sees(28) && eye->Sees(30) && eye->Sees(0));
  EXPECT_FALSE(Eye().Sees(28));

  const platform::Transform* camera = eye->transform();
  EXPECT_FLOAT_EQ(eye->orthographicSize, 150);
  EXPECT_FALSE(eye->enabled()) << "nothing shows its picture in play";
  ExpectAt(camera, {Body().position().x, 30, Body().position().z}, "over Tom at the start");
  Place({-30, 4.05f, 6});
  ExpectAt(camera, {-30, 30, 6}, "over Tom in the hall");

  minimap->_State = MinimapManager::MinimapState::Minimap;
  Wait(0.05);
  EXPECT_FLOAT_EQ(eye->orthographicSize, 100);
  EXPECT_TRUE(eye->enabled()) << "it draws while the map is open";
  ExpectAt(camera, {7.5f, 30, 22}, "over the middle of the house");
  // Size 100 on a square picture: 200 across, the house (x -70 to 80, z -30 to 72) inside it.
  for (const Vec3 corner : {Vec3(-70, 0, -30), Vec3(80, 0, 72)}) {
    const Vec3 v = eye->WorldToViewportPoint(corner);
    EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f) << corner.x << ", " << corner.z;
  }
  Place({40, 4.05f, 6});
  ExpectAt(camera, {7.5f, 30, 22}, "still there while Tom walks with the map open");

  minimap->_State = MinimapManager::MinimapState::Ingame;
  Wait(0.05);
  EXPECT_FLOAT_EQ(eye->orthographicSize, 150);
  EXPECT_FALSE(eye->enabled());
  ExpectAt(camera, {Body().position().x, 30, Body().position().z}, "back over Tom");
  EXPECT_NEAR(Body().position().x, 40, 0.05f);
}

// An arrow stays while Tom is 3 or more from it and hides once he comes nearer; it is done with then,
// and stays hidden when he walks on. The others stay.
TEST_F(GuidanceTest, ADirectionArrowHidesWhenTomComesWithinThreeUnits) {
  StartTheGame("Easy");
  const std::string path = "House/Direction Arrows/To the Bathroom 1";
  platform::GameObject* arrow = engine().FindByPath(path);
  platform::GameObject* next = engine().FindByPath("House/Direction Arrows/To the Bathroom 2");
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(next, nullptr);
  const Vec3 at = arrow->transform()->position();
  struct Case {
    float away;  // along the hall, east of the arrow
    bool shown;
  };
  for (const Case c : {Case{6, true}, Case{3.2f, true}, Case{3.0f, true}, Case{2.9f, false}, Case{8, false}}) {
    Place(at + Vec3(c.away, 0, 0));
    const float distance = glm::distance(Body().position(), at);
    EXPECT_EQ(arrow->activeSelf(), c.shown) << "Tom " << distance << " from it";
    if (c.shown) {
      EXPECT_GE(distance, 3.0f);
    }
  }
  EXPECT_TRUE(next->activeSelf());
}
