// The house's furniture as the level builds it: whatever opens, opens out into the room, never into its
// own wall. A hinge on the wrong edge or an angle of the wrong sign
// in the level data shows here, and nowhere else: the furniture's own tests build their pieces by hand.
#include <gtest/gtest.h>

#include <string>

#include "core/listen_message.h"
#include "game/support/game_fixture.h"
#include "items/core/item_core.h"
#include "platform/engine.h"

using game_testing::GameTest;
using platform::Vec3;

namespace {

class HouseFurnitureTest : public GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/house_scene.json", &error)) << error;
    RunFrames(2);
  }
};

TEST_F(HouseFurnitureTest, EverythingThatOpensOpensOutIntoTheRoom) {
  struct Case {
    const char* part;  // under House/Props
    Vec3 out;          // from its wall into the room
  };
  const Case cases[] = {
      {"Bedroom/Dresser/Drawer_1/Front_1", {-1, 0, 0}},
      {"Bedroom/Dresser/Drawer_2/Front_2", {-1, 0, 0}},
      {"Kitchen/Fridge/Top Door/Top Door Panel", {1, 0, 0}},
      {"Kitchen/Fridge/Bottom Door/Bottom Door Panel", {1, 0, 0}},
      {"Kitchen/Oven/Door Pivot/Panel", {0, 0, 1}},
      {"Kitchen/Kitchen Drawers/Position/Front", {0, 0, 1}},
      {"Kitchen/Wall Cupboard/Left Wing/Left Panel", {0, 0, 1}},
      {"Kitchen/Wall Cupboard/Right Wing/Right Panel", {0, 0, 1}},
      {"Kitchen/Cutting Board/Slander/Board", {0, 0, 1}},
      {"DryingRoom/Linen Cupboard/Rotation/Panel", {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    platform::GameObject* part = engine().FindByPath(std::string("House/Props/") + c.part);
    ASSERT_NE(part, nullptr);
    auto* listen = part->GetComponent<sneakout::ListenMessage>();
    ASSERT_NE(listen, nullptr) << "not clickable";
    const Vec3 closed = part->transform()->position();
    listen->SendMessage({"Click", part->name(), part->tag(), "Claim"});
    RunSeconds(0.6);
    EXPECT_GT(glm::dot(part->transform()->position() - closed, c.out), 0.3f)
        << "it did not open into the room";
  }
}

}  // namespace
