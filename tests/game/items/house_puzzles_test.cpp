// The paper box, the toy cat and the garret chest in the real house, played with taps from where a
// player would stand, and each carried over a restart (quit, a new engine, the same data folder) where
// what it keeps matters: the knife and the battery are used up on them, so a box or a cat that forgot
// them would keep the crowbar or the gem, and the way out, for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tom_spot.h"
#include "core/listen_message.h"
#include "core/manager.h"
#include "game/support/house_play.h"
#include "game/support/object_scene.h"
#include "game/support/touch_player.h"
#include "items/puzzles/cat_object.h"
#include "items/puzzles/chest_garret_object.h"
#include "items/puzzles/painting_kitchen_object.h"
#include "items/puzzles/paper_box_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

using namespace sneakout;
using object_testing::BusWatcher;
using platform::Vec3;

namespace {

constexpr const char* kBox = "House/Props/DryingRoom/Paper Box";
constexpr const char* kCrowbar = "House/Props/DryingRoom/Paper Box/Crowbar";
constexpr const char* kKnife = "House/Props/Kitchen/Kitchen Knife";
constexpr const char* kCat = "House/Props/Garret/Toy Cat";
constexpr const char* kBlueGem = "House/Props/Garret/Blue Gem";
constexpr const char* kRedGem = "House/Props/Garret/Red Gem";
constexpr const char* kChest = "House/Props/Garret/Garret Chest";
constexpr const char* kGateKey = "House/Props/Garret/Garret Chest/Gate Key";

// Where he stands (his eyes) for each, facing it.
constexpr Vec3 kAtTheBox{54, 4.05f, 31.5f};    // in front of its front flaps
constexpr Vec3 kAtTheKnife{9.5f, 4.05f, -24};  // in front of the counter
constexpr Vec3 kAtTheCat{45, 18.05f, -10};     // before its nose, on the garret floor
constexpr Vec3 kAtTheCandles{34, 18.05f, -20};
constexpr Vec3 kAtTheChest{24.5f, 18.05f, -8};  // before its front
constexpr Vec3 kBoxTop{54, 2.53f, 37.5f};       // the top flap over the crowbar
constexpr Vec3 kChestFront{24.5f, 15.3f, -4.5f};

class HousePuzzlesTest : public game_testing::HousePlayTest {
 protected:
  // He stands at `at` facing `yaw`, looks at `target` and taps it.
  void TapFrom(Vec3 at, float yaw, Vec3 target) {
    ASSERT_TRUE(PlaceTom({at, yaw}));
    Wait(0.3);
    LookAt(target);
    TapOn(target);
    Wait(0.6);  // whatever it starts has finished moving
  }
  void TapFrom(Vec3 at, float yaw, const std::string& path) { TapFrom(at, yaw, At(path)); }

  // How far the flap stands turned from its shut pose, in degrees.
  float FlapTurn(int i) {
    const platform::GameObject* flap = engine().FindByPath(std::string(kBox) + "/Flap " + std::to_string(i));
    EXPECT_NE(flap, nullptr);
    return flap ? glm::degrees(glm::angle(flap->transform()->localRotation())) : 0;
  }
  float LidPitch() {
    return game_testing::Wrap180(
        engine().FindByPath(std::string(kChest) + "/Lid")->transform()->localEulerAngles().x);
  }
};

TEST_F(HousePuzzlesTest, TheKnifeCutsThePaperBoxOpenForTheCrowbarAndTheBoxStaysCutOverARestart) {
  Start();
  // Without the knife the box stays shut, and the crowbar cannot be reached through its flaps.
  TapFrom(kAtTheBox, 0, kBoxTop);
  EXPECT_TRUE(Object<PaperBoxObject>(kBox)._requireKnife);
  EXPECT_EQ(Object<PaperBoxObject>(kBox)._State, ItemCore::State::None);
  for (int i = 0; i < 4; ++i) EXPECT_LT(FlapTurn(i), 1.0f) << "flap " << i;
  TapFrom(kAtTheBox, 0, kCrowbar);
  EXPECT_TRUE(Carried().empty());
  EXPECT_TRUE(Shows(kCrowbar));

  TapFrom(kAtTheKnife, 180, kKnife);
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::Knife});

  // The knife cuts the tape and the same tap opens the flaps; the knife is used up.
  TapFrom(kAtTheBox, 0, kBoxTop);
  EXPECT_FALSE(Object<PaperBoxObject>(kBox)._requireKnife);
  EXPECT_EQ(Object<PaperBoxObject>(kBox)._State, ItemCore::State::Using);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(FlapTurn(i), 150, 1) << "flap " << i;
  EXPECT_TRUE(Carried().empty());
  EXPECT_EQ(Record("Paper Box"), (TextList{"Paper Box", "PaperBox", "False"}));
  EXPECT_EQ(Record("Kitchen Knife"), (TextList{"Kitchen Knife", "Knife", "Used"}));

  // Over the hanging front flap the crowbar lies in reach.
  watch_->Clear();
  TapFrom(kAtTheBox, 0, kCrowbar);
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::CrowBar});
  EXPECT_FALSE(Shows(kCrowbar));
  EXPECT_EQ(watch_->missions, (std::vector<std::pair<PoolName, TextList>>{{PoolName::CrowBar, {"claim"}}}));

  // A tap on the flap that hangs before it shuts it again. After a restart it is still cut: it opens
  // with no knife.
  TapFrom(kAtTheBox, 0, std::string(kBox) + "/Flap 3/Card");
  EXPECT_EQ(Object<PaperBoxObject>(kBox)._State, ItemCore::State::None);
  Restart();
  EXPECT_FALSE(Object<PaperBoxObject>(kBox)._requireKnife);
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::CrowBar});
  for (int i = 0; i < 4; ++i) EXPECT_LT(FlapTurn(i), 1.0f) << "a new launch finds it folded shut";
  TapFrom(kAtTheBox, 0, kBoxTop);
  EXPECT_EQ(Object<PaperBoxObject>(kBox)._State, ItemCore::State::Using);
  EXPECT_NEAR(FlapTurn(0), 150, 1);
}

TEST_F(HousePuzzlesTest, TheToyCatShowsItsGemOnlyForTheBatteryAndStillShowsItAfterARestartUntilItIsTaken) {
  Start();
  CatObject& cat = Object<CatObject>(kCat);
  // A tap, or anything but the battery, wakes nothing.
  TapFrom(kAtTheCat, 0, At(kCat) + Vec3(0, 0.6f, 0));
  cat.OnUse(PoolName::Knife);
  Wait(0.1);
  EXPECT_FALSE(cat.HasBattery());
  EXPECT_FALSE(Shows(kBlueGem));
  EXPECT_TRUE(Record("Toy Cat").empty());

  // The battery's use button gives it the battery, as it does while Tom looks at the cat.
  cat.OnUse(PoolName::Battery);
  Wait(0.1);
  EXPECT_TRUE(Shows(kBlueGem));
  EXPECT_EQ(Record("Toy Cat"), (TextList{"Toy Cat", "Cat", "True"}));

  // The next launch shows the gem it gave and has not been taken yet.
  Restart();
  EXPECT_TRUE(Object<CatObject>(kCat).HasBattery());
  EXPECT_TRUE(Shows(kBlueGem));
  TapFrom(kAtTheCat, 0, kBlueGem);
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::BlueGem});
  EXPECT_FALSE(Shows(kBlueGem));
  EXPECT_EQ(watch_->missions, (std::vector<std::pair<PoolName, TextList>>{{PoolName::BlueGem, {"claim"}}}));

  // Taken, it is not shown again by the cat on the launch after, but it is carried.
  Restart();
  EXPECT_FALSE(Shows(kBlueGem));
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::BlueGem});
}

TEST_F(HousePuzzlesTest, TheChestTakesOneGemAndKeepsItOverARestartThenOpensOnTheSecondForTheGateKey) {
  Start();
  // With no gem a tap on the chest leaves it shut.
  TapFrom(kAtTheChest, 0, kChestFront);
  EXPECT_NEAR(LidPitch(), 0, 1);
  EXPECT_FALSE(Shows(std::string(kChest) + "/Blue Socket Gem"));

  // The blue gem from the cat goes into its socket; one gem opens nothing.
  Object<CatObject>(kCat).OnUse(PoolName::Battery);
  Wait(0.1);
  TapFrom(kAtTheCat, 0, kBlueGem);
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::BlueGem});
  TapFrom(kAtTheChest, 0, kChestFront);
  EXPECT_TRUE(Carried().empty()) << "the gem is used up";
  EXPECT_TRUE(Shows(std::string(kChest) + "/Blue Socket Gem"));
  EXPECT_FALSE(Shows(std::string(kChest) + "/Red Socket Gem"));
  EXPECT_NEAR(LidPitch(), 0, 1);
  EXPECT_EQ(Object<ChestGarretObject>(kChest)._State, ItemCore::State::None);
  EXPECT_EQ(Record("Garret Chest"), (TextList{"Garret Chest", "ChestGarret", "True", "False"}));

  // The next launch still counts the blue gem, shown in its socket.
  Restart();
  EXPECT_TRUE(Object<ChestGarretObject>(kChest)._isBlueGem);
  EXPECT_TRUE(Shows(std::string(kChest) + "/Blue Socket Gem"));

  // The red gem, as the candles give it, goes in second and the lid lifts on the gate key.
  engine().FindByPath(kRedGem)->SetActive(true);
  TapFrom(kAtTheCandles, 180, kRedGem);
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::RedGem});
  TapFrom(kAtTheChest, 0, kChestFront);
  EXPECT_TRUE(Carried().empty());
  EXPECT_TRUE(Shows(std::string(kChest) + "/Red Socket Gem"));
  EXPECT_NEAR(LidPitch(), 90, 1);
  EXPECT_EQ(Record("Garret Chest"), (TextList{"Garret Chest", "ChestGarret", "True", "True"}));

  watch_->Clear();
  TapFrom(kAtTheChest, 0, kGateKey);
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::KeyGate});
  EXPECT_EQ(watch_->missions, (std::vector<std::pair<PoolName, TextList>>{{PoolName::KeyGate, {"claim"}}}));

  // From now on a tap shuts the lid and the next opens it.
  TapFrom(kAtTheChest, 0, kChestFront);
  EXPECT_NEAR(LidPitch(), 0, 1);
  TapFrom(kAtTheChest, 0, kChestFront);
  EXPECT_NEAR(LidPitch(), 90, 1);
}

constexpr const char* kKitchenPainting = "House/Props/Kitchen/Kitchen Painting";
constexpr const char* kPiece = "House/Props/Garage/Wooden Box/Painting Piece";
constexpr const char* kLadder = "House/Props/Hall/Attic Stair/Ladder";
constexpr const char* kLivingPainting = "House/Props/LivingRoom/Living Room Painting";
constexpr Vec3 kAtTheKitchenPainting{14, 4.05f, -7};  // before it, in the kitchen
constexpr Vec3 kAtTheLivingPainting{-62, 4.05f, -8};  // before it, in the living room

// The missing piece goes in, the frame slides up off the switch, and the switch lets the attic stair
// down; the stair stays down over a restart, and switched off it goes up again without a word.
TEST_F(HousePuzzlesTest, TheKitchenPaintingTakesItsPieceThenItsSwitchLetsTheStairDownAndKeepsItDown) {
  Start();
  const std::string frame = std::string(kKitchenPainting) + "/" + PaintingKitchenObject::kFramePart;
  const std::string switcher = std::string(kKitchenPainting) + "/" + PaintingKitchenObject::kSwitchPart;
  const float frame_y = At(frame).y;
  // Before the piece the frame does not move.
  TapFrom(kAtTheKitchenPainting, 0, frame);
  EXPECT_NEAR(At(frame).y, frame_y, 0.01f);
  EXPECT_FALSE(Shows(frame + "/Missing Piece"));

  // The piece, taken as a tap in the open wooden box takes it.
  platform::GameObject* piece = engine().FindByPath(kPiece);
  ASSERT_NE(piece, nullptr);
  piece->GetComponent<ListenMessage>()->SendMessage({"Click", piece->name(), piece->tag(), "Claim"});
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::PaintingPiece});
  TapFrom(kAtTheKitchenPainting, 0, frame);
  EXPECT_TRUE(Carried().empty());
  EXPECT_TRUE(Shows(frame + "/Missing Piece"));
  EXPECT_NEAR(At(frame).y, frame_y, 0.01f) << "putting the piece in does not slide the frame";
  EXPECT_EQ(Record("Kitchen Painting"), (TextList{"Kitchen Painting", "PaintingKitchen", "True", "False"}));

  TapFrom(kAtTheKitchenPainting, 0, frame);
  EXPECT_NEAR(At(frame).y, frame_y + 3, 0.05f) << "slid up off the switch";
  watch_->Clear();
  TapFrom(kAtTheKitchenPainting, 0, switcher);
  EXPECT_TRUE(Shows(kLadder));
  EXPECT_EQ(watch_->missions,
            (std::vector<std::pair<PoolName, TextList>>{{PoolName::PaintingKitchen, {"open stair"}}}));
  EXPECT_EQ(Record("Kitchen Painting"), (TextList{"Kitchen Painting", "PaintingKitchen", "True", "True"}));

  Restart();
  EXPECT_TRUE(Shows(frame + "/Missing Piece"));
  EXPECT_TRUE(Shows(kLadder));
  TapFrom(kAtTheKitchenPainting, 0, frame);
  TapFrom(kAtTheKitchenPainting, 0, switcher);
  EXPECT_FALSE(Shows(kLadder));
  EXPECT_TRUE(watch_->missions.empty());
  EXPECT_EQ(Record("Kitchen Painting"), (TextList{"Kitchen Painting", "PaintingKitchen", "True", "False"}));
}

// The living-room painting swings about its own face on the wall it hangs on, and back.
TEST_F(HousePuzzlesTest, TheLivingRoomPaintingSwingsAsideOnItsWallAndBack) {
  Start();
  const std::string frame = std::string(kLivingPainting) + "/Frame";
  const Vec3 facing = engine().FindByPath(frame)->transform()->forward();
  const Vec3 canvas = At(frame + "/Canvas");
  TapFrom(kAtTheLivingPainting, -90, canvas);
  const platform::Transform& swung = *engine().FindByPath(frame)->transform();
  EXPECT_NEAR(game_testing::Wrap180(swung.localEulerAngles().z), -60, 1);
  EXPECT_GT(glm::dot(swung.forward(), facing), 0.99f) << "it still faces the room";
  EXPECT_EQ(Record("Living Room Painting"), (TextList{"Living Room Painting", "Painting", "Using"}));
  TapFrom(kAtTheLivingPainting, -90, At(frame + "/Canvas"));
  EXPECT_NEAR(game_testing::Wrap180(swung.localEulerAngles().z), 0, 1);
  EXPECT_EQ(Record("Living Room Painting"), (TextList{"Living Room Painting", "Painting", "None"}));
}

}  // namespace
