// The boy in the real house: the Ingame scene as shipped, driven through the on-screen stick.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "game_fixture.h"
#include "platform/engine.h"
#include "player/joystick.h"
#include "player/player_handle.h"

using namespace sneakout;
using game_testing::GameTest;

namespace {

class HouseWalk : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine().LoadSceneNow(1));
    RunSeconds(2.0);  // the body settles on Tom's floor
    player_ = engine().FindObjectOfType<PlayerHandle>();
    joystick_ = engine().FindObjectOfType<Joystick>();
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(joystick_, nullptr);
  }
  PlayerHandle* player_ = nullptr;
  Joystick* joystick_ = nullptr;
};

}  // namespace

TEST_F(HouseWalk, TomStandsInHisBedroomAndWalksAtFullSpeedWithoutSinking) {
  const platform::Vec3 start = player_->transform()->position();
  EXPECT_NEAR(start.y, 4.05f, 0.2f) << "eyes 4.05 above the floor";
  EXPECT_EQ(player_->_Room, Room::Bedroom);

  joystick_->SetJoystickInput({0, 1});
  RunSeconds(0.5);
  const platform::Vec3 after = player_->transform()->position();
  joystick_->SetJoystickInput({0, 0});
  const float walked = glm::length(platform::Vec2(after.x - start.x, after.z - start.z));
  EXPECT_NEAR(walked, 4.0f, 0.6f) << "8 units a second";
  EXPECT_NEAR(after.y, start.y, 0.2f) << "no sinking into the floor, no flying";
}

TEST_F(HouseWalk, TheBedroomWallsHoldHimIn) {
  // Ten seconds straight on is far more than the room is wide: a wall or furniture stops him.
  joystick_->SetJoystickInput({0, 1});
  RunSeconds(10.0);
  joystick_->SetJoystickInput({0, 0});
  EXPECT_EQ(player_->_Room, Room::Bedroom);
  EXPECT_GT(player_->transform()->position().y, 3.5f);
}
