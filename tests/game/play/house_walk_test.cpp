// The boy in the real house: the Ingame scene as shipped, driven through the on-screen stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "game/support/game_fixture.h"
#include "items/core/item_core.h"
#include "items/core/restorable_door.h"
#include "platform/audio.h"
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

namespace {

// Steers the stick toward a point, as a thumb would: the stick is read in the body's own frame.
platform::Vec2 StickToward(const platform::Transform& body, const platform::Vec3& target) {
  platform::Vec3 local = body.InverseTransformDirection(target - body.position());
  platform::Vec2 flat(local.x, local.z);
  const float length = glm::length(flat);
  return length < 1e-3f ? platform::Vec2(0) : flat / length;
}

}  // namespace

TEST_F(HouseWalk, FromTomsBedroomThroughHisOpenDoorIntoTheHall) {
  platform::GameObject* door_object = engine().FindByPath("House/Doors/cua10");
  ASSERT_NE(door_object, nullptr);
  auto* door = dynamic_cast<IRestorableDoor*>(door_object->GetComponent<ItemCore>());
  ASSERT_NE(door, nullptr);
  door->OpenDoor();
  RunSeconds(1.0);

  const platform::Vec3 doorway = door_object->transform()->position();
  const platform::Vec3 legs[] = {doorway + platform::Vec3(0, 0, 4), doorway + platform::Vec3(0, 0, -5)};
  std::vector<Room> rooms{player_->_Room};
  float lowest = player_->transform()->position().y;
  for (const platform::Vec3& goal : legs) {
    for (int frame = 0; frame < 60 * 8; ++frame) {
      const platform::Vec3 p = player_->transform()->position();
      if (glm::length(platform::Vec2(goal.x - p.x, goal.z - p.z)) < 0.8f) break;
      joystick_->SetJoystickInput(StickToward(*player_->transform(), platform::Vec3(goal.x, p.y, goal.z)));
      engine().Frame(1.0f / 60.0f);
      lowest = std::min(lowest, player_->transform()->position().y);
      if (rooms.back() != player_->_Room) rooms.push_back(player_->_Room);
    }
    const platform::Vec3 p = player_->transform()->position();
    EXPECT_LT(glm::length(platform::Vec2(goal.x - p.x, goal.z - p.z)), 0.8f)
        << "stuck on the way to " << goal.z;
  }
  joystick_->SetJoystickInput({0, 0});
  EXPECT_EQ(rooms.front(), Room::Bedroom);
  EXPECT_EQ(rooms.back(), Room::None) << "the hall belongs to no room";
  EXPECT_GT(lowest, 3.5f) << "he never drops through a floor";
  EXPECT_LT(player_->transform()->position().z, doorway.z) << "he is on the hall side of the door";
}

// His own voice in his own house: five seconds in his room, and he says what he thinks of it.
TEST_F(HouseWalk, TomSpeaksHisBedroomLineAfterFiveSecondsInHisRoom) {
  const auto saying = [&] {
    std::string line;
    for (const auto& voice : engine().System<platform::AudioSystem>().Voices())
      if (voice.clip && voice.clip->path().filename().string().starts_with("Tom_"))
        line = voice.clip->path().stem();
    return line;
  };
  EXPECT_EQ(saying(), "") << "two seconds in";
  RunSeconds(3.2);
  EXPECT_EQ(saying(), "Tom_Bedroom");
}
