// Out of Tom's bedroom, across the hall and into the kitchen on touches alone: the doors he taps open,
// the hall lets him through, and the rooms follow him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "game/support/touch_player.h"
#include "items/core/item_core.h"
#include "items/furniture/cabinet_object.h"
#include "world/enviroment_system.h"

using namespace sneakout;
using platform::Vec3;

namespace {

class HouseTourTest : public game_testing::TouchPlayerTest {
 protected:
  HouseTourTest() { GameEvent::OnChangeRoom.Add(this, &HouseTourTest::Heard); }
  ~HouseTourTest() override { GameEvent::OnChangeRoom.Remove(this, &HouseTourTest::Heard); }
  void Heard(const std::string& room) { rooms_.push_back(room); }
  bool Shown(const std::string& room) { return engine().FindByPath("House/Rooms/" + room)->activeSelf(); }
  ItemCore::State State(const std::string& path) {
    return engine().FindByPath(path)->GetComponent<ItemCore>()->_State;
  }

  std::vector<std::string> rooms_;
};

}  // namespace

TEST_F(HouseTourTest, FromHisBedroomThroughTheHallIntoTheKitchen) {
  // Nobody at home: the mother cooking in the kitchen would hear him come in.
  StartTheGame("Easy");
  rooms_.clear();
  // His door first: the key from the dresser's top drawer.
  TakeTheBedroomKey();
  WalkTo(At("House/Doors/cua10") + Vec3(0, 0, 7));
  LookAt(At("House/Doors/cua10/Rotation/Leaf"));
  TapOn(At("House/Doors/cua10/Rotation/Leaf"));
  Wait(0.8);
  ASSERT_EQ(State("House/Doors/cua10"), ItemCore::State::Using);

  // Through the doorway, past the swung leaf, to the kitchen door across the hall.
  WalkTo(At("House/Doors/cua10") + Vec3(1.5f, 0, 0));
  WalkTo({9, 0, 6});
  EXPECT_EQ(rooms_, std::vector<std::string>{"None"}) << "the hall belongs to no room";
  LookAt(At("House/Doors/cua5/Rotation/Leaf"));
  TapOn(At("House/Doors/cua5/Rotation/Leaf"));
  Wait(0.8);
  ASSERT_EQ(State("House/Doors/cua5"), ItemCore::State::Using) << "an unlocked door opens with one tap";
  WalkTo({3, 0, 4});
  WalkTo({3, 0, -4});
  WalkTo({13, 0, -21});
  EXPECT_EQ(rooms_, (std::vector<std::string>{"None", "Kitchen"}));
  EXPECT_EQ(EnviromentSystem::Existing()->_Room, Room::Kitchen);
  EXPECT_TRUE(Shown("Kitchen"));
  EXPECT_FALSE(Shown("Bedroom")) << "out of sight from the kitchen";

  LookAt(At("House/Props/Kitchen/Wall Cupboard/Left Wing/Left Panel"));
  TapOn(At("House/Props/Kitchen/Wall Cupboard/Left Wing/Left Panel"));
  Wait(0.6);
  const auto& wings =
      engine().FindByPath("House/Props/Kitchen/Wall Cupboard")->GetComponent<CabinetObject>()->_Infos;
  ASSERT_EQ(wings.size(), 2u);
  EXPECT_EQ(wings[0]._State, ItemCore::State::Using);
  EXPECT_EQ(wings[1]._State, ItemCore::State::None) << "each wing opens on its own";
}
