// The bot of --autoplay at the locks of the way out, in the real house, from the mission group each
// belongs to: the padlock's wheels turned with the arrow keys from wherever they stand, the wall safe
// behind its painting typed on its keypad, both keys into the bedroom safe, and the battery from the
// kitchen drawer given to the toy cat up in the garret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/tom_spot.h"
#include "core/listen_message.h"
#include "game/support/bot_play.h"
#include "items/furniture/stair_object.h"
#include "items/locks/padlock_object.h"
#include "items/locks/safe_bed_room_object.h"
#include "items/locks/safe_object.h"
#include "items/puzzles/cat_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "world/mission_system.h"

using namespace sneakout;

namespace autoplay_closeup_test {

class AutoplayLocksTest : public game_testing::BotPlayTest {
 protected:
  void SetUp() override {
    game_testing::BotPlayTest::SetUp();
    StartTheGame("Easy");
  }
  // Frames with the bot at the controls until `done` or `seconds`, and one more second for it to say
  // what it saw done.
  template <class Done>
  void Play(double seconds, Done done) {
    BotPlayTest::Play(bot_, seconds, done);
    for (int i = 0; i < 60 && !bot_.finished(); ++i) {
      bot_.BeforeFrame(engine());
      engine().Frame(game_testing::kFrame);
    }
  }
  template <class T>
  T* Item(const std::string& path) {
    platform::GameObject* object = engine().FindByPath(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  Autoplay bot_{[this](const std::string& line) { said_.push_back(line); }};
};

// Wheels that need turning up and down, and the arrows left on the last wheel by an earlier look at
// the lock: the keys bring every wheel to 7049, the cabinet opens, and the lock pick is taken.
TEST_F(AutoplayLocksTest, ItTurnsThePadlockToItsCodeWithTheArrowKeysFromAnyWheels) {
  FromGroup("Bathroom");
  auto* lock = Item<PadlockObject>("House/Props/Bathroom/Padlock");
  ASSERT_NE(lock, nullptr);
  // 8 5 0 0: down one, five either way, up four, down one.
  const float start[] = {8 * 36, 5 * 36, 0, 0};
  for (size_t i = 0; i < lock->_gears.size(); ++i) {
    const platform::Vec3 e = lock->_gears[i]->localEulerAngles();
    lock->_gears[i]->SetLocalEulerAngles({e.x, e.y, start[i]});
  }
  ASSERT_TRUE(PlaceTom({{-33, 4.05f, 23}, -90}));
  Wait(0.5);
  // An earlier look: the lock taken up, the arrows moved to the last wheel, the view left.
  TapOn(lock->transform()->position() - lock->transform()->up() * 0.25f);
  Wait(0.6);
  ASSERT_EQ(lock->_State, ItemCore::State::Using) << "the lock did not come up";
  auto& input = engine().System<platform::InputSystem>();
  for (int i = 0; i < 3; ++i) {
    input.HostKey(platform::Key::RightArrow, true);
    Wait(0.05);
    input.HostKey(platform::Key::RightArrow, false);
    Wait(0.2);
  }
  input.HostKey(platform::Key::Escape, true);
  Wait(0.05);
  input.HostKey(platform::Key::Escape, false);
  Wait(1);
  ASSERT_EQ(lock->_State, ItemCore::State::None);
  ASSERT_EQ(lock->getPassFromIndex(0) + lock->getPassFromIndex(1) + lock->getPassFromIndex(2) +
                lock->getPassFromIndex(3),
            "8500");

  Play(60, [&] { return bot_.finished() || Carries(PoolName::KeyBedRoom); });
  EXPECT_FALSE(lock->IsLocked()) << AllSaid();
  EXPECT_EQ(lock->getPassFromIndex(0) + lock->getPassFromIndex(1) + lock->getPassFromIndex(2) +
                lock->getPassFromIndex(3),
            "7049");
  EXPECT_TRUE(Carries(PoolName::KeyBedRoom)) << AllSaid();
  EXPECT_TRUE(Said("done: Open the medicine cabinet and take the lock pick")) << AllSaid();
}

// The painting swung aside, the safe taken up, its keys tapped 4 7 1 2 where they show: the safe
// opens and the gold key is taken from it.
TEST_F(AutoplayLocksTest, ItSwingsThePaintingAsideAndTypesTheWallSafesCode) {
  FromGroup("Two keys");
  auto* safe = Item<SafeObject>("House/Props/LivingRoom/Wall Safe");
  ASSERT_NE(safe, nullptr);
  ASSERT_TRUE(PlaceTom({{-55, 4.05f, -8}, -90}));
  Wait(0.5);
  Play(60, [&] { return bot_.finished() || Carries(PoolName::KeyGold); });
  EXPECT_TRUE(safe->_isOpen) << AllSaid();
  EXPECT_TRUE(Carries(PoolName::KeyGold)) << AllSaid();
  EXPECT_TRUE(Said("done: Open the safe behind the living-room painting")) << AllSaid();
}

// Carrying both keys, one press on the bedroom safe puts them in and opens it; the lighter is taken.
TEST_F(AutoplayLocksTest, ItPutsBothKeysIntoTheBedroomSafeForTheLighter) {
  FromGroup("Bedroom safe");
  Take("House/Props/LivingRoom/Wall Safe/Gold Key");
  Take("House/Props/MasterBedroom/Puzzle Cabinet/Silver Key");
  ASSERT_TRUE(Carries(PoolName::KeyGold) && Carries(PoolName::KeySliver));
  auto* safe = Item<SafeBedRoomObject>("House/Props/MasterBedroom/Bedroom Safe");
  ASSERT_NE(safe, nullptr);
  ASSERT_TRUE(PlaceTom({{-55, 4.05f, 25}, 90}));
  Wait(0.5);
  Play(60, [&] { return bot_.finished() || Carries(PoolName::Lighter); });
  EXPECT_TRUE(safe->_isGoldKey && safe->_isSliverKey) << AllSaid();
  EXPECT_FALSE(Carries(PoolName::KeyGold) || Carries(PoolName::KeySliver)) << "the keys stay in the safe";
  EXPECT_TRUE(Carries(PoolName::Lighter)) << AllSaid();
  EXPECT_TRUE(Said("done: Open your parents' safe and take the lighter")) << AllSaid();
}

// Without the battery: the kitchen drawer opened, the battery taken up and put in the bag with the
// view's take key; up the ladder, the toy cat pressed, the battery given with the use key, and the
// blue gem that shows taken.
TEST_F(AutoplayLocksTest, ItFetchesTheBatteryAndWakesTheToyCatForTheBlueGem) {
  FromGroup("Garret", 1);
  auto* stair = Item<StairObject>("House/Props/Hall/Attic Stair");
  ASSERT_NE(stair, nullptr);
  stair->StairEnable();
  auto* cat = Item<CatObject>("House/Props/Garret/Toy Cat");
  ASSERT_NE(cat, nullptr);
  ASSERT_TRUE(PlaceTom({{12, 4.05f, -5}, 180}));
  Wait(0.5);
  Play(150, [&] { return bot_.finished() || Carries(PoolName::BlueGem); });
  EXPECT_TRUE(cat->HasBattery()) << AllSaid();
  EXPECT_FALSE(Carries(PoolName::Battery)) << "the battery is used up on the cat";
  EXPECT_TRUE(Carries(PoolName::BlueGem)) << AllSaid();
  EXPECT_TRUE(Said("done: Wake up the toy cat")) << AllSaid();
}

}  // namespace autoplay_closeup_test
