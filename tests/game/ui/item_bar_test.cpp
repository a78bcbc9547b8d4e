// The item bar, its countdowns and the two screen markers in the real house, driven as a player drives
// them: the key taken from the dresser, a finger on its slot, the keys Shift+1..6, the bell rung.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/run_services.h"
#include "game/npc/npc_fixture.h"
#include "game/ui/hud_fixture.h"
#include "items/furniture/door_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/marker_ui.h"
#include "ui/screen_system.h"
#include "world/direction_system.h"
#include "world/mission_system.h"

using namespace sneakout;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr const char* kBar = "HUD/ItemUICanvas/Bar";
constexpr const char* kTarget = "HUD/GameUICanvas/Markers/Target";
constexpr const char* kPointer = "HUD/GameUICanvas/Markers/Pointer";

class ItemBarTest : public hud_testing::HudFixture {
 protected:
  ItemUICanvas& Bar() { return *ScreenSystem::ItemBar(); }
  platform::Transform* Slot(int i) { return Bar().ItemContents[i].Get(); }
  bool SlotShown(int i) { return Slot(i)->GetChild(0)->gameObject()->activeInHierarchy(); }
  std::string SlotName(int i) {
    return Slot(i)->GetChild(0)->GetChild(1)->gameObject()->GetComponent<platform::Text>()->text;
  }
  TargetUI& Target() { return *Object(kTarget)->GetComponent<TargetUI>(); }
  PointerUI& Pointer() { return *Object(kPointer)->GetComponent<PointerUI>(); }
  bool MarkerShown(const std::string& marker) { return Shown(marker + "/Marker"); }
  Vec2 MarkerOnScreen(const std::string& marker) {
    return Object(marker + "/Marker")->GetComponent<platform::RectTransform>()->ScreenRect().center();
  }
};

}  // namespace

// The key from the dresser lands in the first slot under its name; a tap on the slot puts the target
// marker over his bedroom door, which needs it, and the marker lets go 7.5 s later. The door opened with
// the key takes it out of the bar again.
TEST_F(ItemBarTest, ATakenKeyShowsInTheBarAndItsSlotPointsTheTargetMarkerAtItsDoor) {
  StartTheGame("Easy");
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(SlotShown(i)) << "slot " << i << " before anything is taken";
  EXPECT_EQ(DirectionSystem::Existing()->_PointerTargetObject.Get(), Object(kTarget))
      << "the marker found the guidance";
  EXPECT_FALSE(MarkerShown(kTarget));

  TakeTheBedroomKey();
  Wait(1.2);  // it flies in from the middle of the screen
  ASSERT_EQ(RuntimeData::Existing()->Implements, std::vector<PoolName>{PoolName::Key});
  EXPECT_TRUE(SlotShown(0));
  EXPECT_FALSE(SlotShown(1));
  EXPECT_EQ(SlotName(0), "Key");
  EXPECT_EQ(Slot(0)->gameObject()->name(), "Key");
  EXPECT_EQ(Slot(0)->GetChild(0)->localScale(), Vec3(1, 1, 1)) << "back to its size after the flight";

  // Tom looks away from his door: the marker goes to the screen's edge with the distance.
  const Vec3 door = At("House/Doors/cua10");
  Body().SetEulerAngles({0, Body().eulerAngles().y + 180, 0});
  Frame(std::nullopt, std::nullopt);
  Press(Slot(0)->gameObject());
  ASSERT_TRUE(MarkerShown(kTarget)) << "the slot's tap points the marker";
  EXPECT_EQ(Target()._positionTarget.Get(), Object("House/Doors/cua10")->transform());
  Wait(0.5);
  const Vec2 behind = MarkerOnScreen(kTarget);
  EXPECT_TRUE(behind.x < 120 || behind.x > 1160 || behind.y < 120 || behind.y > 640)
      << "at the edge: " << behind.x << ", " << behind.y;
  EXPECT_TRUE(Shown(std::string(kTarget) + "/Marker/OutScreen"));
  EXPECT_EQ(TextOf(std::string(kTarget) + "/Marker/Distance"),
            MarkerUI::DistanceLabel(glm::distance(Eye().transform()->position(), door)));

  // Facing it again: the marker sits over the door.
  LookAt(door);
  const Vec3 over = Eye().WorldToScreenPoint(door);
  EXPECT_LT(glm::distance(MarkerOnScreen(kTarget), Vec2(over.x, over.y)), 2.0f);
  EXPECT_TRUE(Shown(std::string(kTarget) + "/Marker/InScreen"));
  EXPECT_FALSE(Shown(std::string(kTarget) + "/Marker/OutScreen"));

  // 7.5 s after the tap it hides by itself (LookAt took part of them).
  const double shown_for = Target()._timer;
  Wait(7.5 - shown_for - 0.2);
  EXPECT_TRUE(MarkerShown(kTarget));
  Wait(0.4);
  EXPECT_FALSE(MarkerShown(kTarget));
  EXPECT_EQ(Target()._positionTarget.Get(), nullptr);

  // Shift+1 is the slot's key; a plain 1 is the speed power's and leaves the marker alone.
  journal_.AddKey(Now(), platform::Key::Alpha1, true);
  Frame(std::nullopt, std::nullopt);
  journal_.AddKey(Now(), platform::Key::Alpha1, false);
  Frame(std::nullopt, std::nullopt);
  EXPECT_FALSE(MarkerShown(kTarget));
  journal_.AddKey(Now(), platform::Key::LeftShift, true);
  journal_.AddKey(Now(), platform::Key::Alpha1, true);
  Frame(std::nullopt, std::nullopt);
  journal_.AddKey(Now(), platform::Key::Alpha1, false);
  journal_.AddKey(Now(), platform::Key::LeftShift, false);
  Frame(std::nullopt, std::nullopt);
  Frame(std::nullopt, std::nullopt);
  EXPECT_TRUE(MarkerShown(kTarget));

  // To the door and a tap on it: the key opens it and leaves the bar, and the marker leaves the door
  // he used, well inside its 7.5 s.
  Vec3 in_front = door - Body().position();
  in_front.y = 0;
  WalkTo(door - glm::normalize(in_front) * 4.0f);
  LookAt(door + Vec3(0, 3, 0));
  Target()._timer = 0;
  TapOn(door + Vec3(0, 3, 0));
  Wait(1.0);
  ASSERT_EQ(Object("House/Doors/cua10")->GetComponent<DoorObject>()->_State, ItemCore::State::Using);
  EXPECT_TRUE(RuntimeData::Existing()->Implements.empty());
  EXPECT_FALSE(SlotShown(0));
  EXPECT_FALSE(MarkerShown(kTarget));
}

// The countdowns as the phone, the door bell and the computer start them through the run services:
// at zero the pizza sends the father to the door and the bell the mother; a second bell while one
// rings, door or computer, is not taken.
TEST_F(ItemBarTest, CountdownsSendAParentToTheDoorAtZeroAndABellWhileOneRingsIsIgnored) {
  Start("Normal");
  npc_events_.clear();
  const std::string badges = "HUD/ItemUICanvas/Badges";
  RunServices::Get().CreateItemTimer("DoorBell", 2);
  Frame(std::nullopt, std::nullopt);
  EXPECT_TRUE(Shown(badges + "/Bell"));
  EXPECT_EQ(TextOf(badges + "/Bell/Text (TMP)"), "00:01");
  Wait(1.0);
  RunServices::Get().CreateItemTimer("DoorBell", 20);      // no restart
  RunServices::Get().CreateItemTimer("ComputerBell", 20);  // no queue either
  Wait(0.9);
  EXPECT_EQ(Count(npc_events_, "npc_mother|pizza"), 0);
  Wait(0.2);
  EXPECT_EQ(Count(npc_events_, "npc_mother|pizza"), 1) << "two seconds after the first ring";
  EXPECT_FALSE(Shown(badges + "/Bell"));
  Wait(20);
  EXPECT_EQ(Count(npc_events_, "npc_mother|pizza"), 1) << "the ignored bells never ring";

  // Once idle again a bell is taken; the computer's rings like the door's.
  RunServices::Get().CreateItemTimer("ComputerBell", 1);
  RunServices::Get().CreateItemTimer("Fireworks", 1);  // not a countdown
  Wait(1.2);
  EXPECT_EQ(Count(npc_events_, "npc_mother|pizza"), 2);

  // The pizza is its own countdown, running beside a bell.
  RunServices::Get().CreateItemTimer("PizzaCalling", 25);
  RunServices::Get().CreateItemTimer("DoorBell", 3);
  Frame(std::nullopt, std::nullopt);
  EXPECT_EQ(TextOf(badges + "/Pizza/Text (TMP)"), "00:24");
  RunServices::Get().CreateItemTimer("PizzaCalling", 2);
  Wait(3.2);
  EXPECT_EQ(Count(npc_events_, "npc_mother|pizza"), 3);
  EXPECT_EQ(Count(npc_events_, "npc_father|pizza"), 0);
  EXPECT_TRUE(Shown(badges + "/Pizza"));
  Wait(22);
  EXPECT_EQ(Count(npc_events_, "npc_father|pizza"), 1);
  EXPECT_FALSE(Shown(badges + "/Pizza"));
}

// The hint points the pointer at the nearest thing to find. Turned away from it, the pointer keeps to
// the screen's edge with its distance; it stays (no time limit) until Tom uses the thing.
TEST_F(ItemBarTest, ThePointerBehindTheCameraKeepsToTheEdgeWithItsDistance) {
  StartTheGame("Easy");
  EXPECT_EQ(DirectionSystem::Existing()->_PointerFindObject.Get(), Object(kPointer));
  DirectionSystem::Existing()->FindObject("cua10");
  Frame(std::nullopt, std::nullopt);
  ASSERT_TRUE(MarkerShown(kPointer));
  const Vec3 door = At("House/Doors/cua10");
  // Tom's back to the door, a little to his left behind him.
  const Vec3 from = Body().position();
  const float yaw = glm::degrees(std::atan2(door.x - from.x, door.z - from.z));
  Body().SetEulerAngles({0, yaw + 160, 0});
  Wait(0.2);
  ASSERT_GT(Pointer().caculateAngle(), 90.0f);
  EXPECT_EQ(Pointer()._State, "OutScreen");
  const Vec2 at = MarkerOnScreen(kPointer);
  const float scale = 720.0f / 1080.0f;  // canvas units to pixels, near enough at 16:9
  const bool on_edge = std::fabs(at.x - MarkerUI::kSideMargin * scale) < 30 ||
                       std::fabs(at.x - (1280 - MarkerUI::kSideMargin * scale)) < 30 ||
                       std::fabs(at.y - MarkerUI::kBottomMargin * scale) < 30 ||
                       std::fabs(at.y - (720 - MarkerUI::kSideMargin * scale)) < 30;
  EXPECT_TRUE(on_edge) << at.x << ", " << at.y;
  EXPECT_TRUE(Shown(std::string(kPointer) + "/Marker/Distance"));
  EXPECT_EQ(TextOf(std::string(kPointer) + "/Marker/Distance"),
            MarkerUI::DistanceLabel(glm::distance(Eye().transform()->position(), door)));
  Wait(10);
  EXPECT_TRUE(MarkerShown(kPointer)) << "the pointer has no time limit";
}

// Distances are tenths of units, halves to even.
TEST(MarkerDistance, HalvesGoToEven) {
  struct Case {
    float distance;
    const char* label;
  };
  for (const Case& c : {Case{25, "2m"}, Case{35, "4m"}, Case{14.9f, "1m"}, Case{0, "0m"}, Case{96, "10m"}})
    EXPECT_EQ(MarkerUI::DistanceLabel(c.distance), c.label) << c.distance;
}

// The ball-shooting event in the house: the stand in the corridor offers the join button while Tom
// looks at it; the weapon overlay takes the screen, each shot along the view knocks a target down,
// and the last one wins a gas spray, whose badge flies into the bar, and gives the play controls back.
TEST_F(ItemBarTest, TheBallShootingEventIsPlayedInTheHouseAndWinsAGasSpray) {
  StartTheGame("Easy");
  const std::string hud = "HUD/GameUICanvas";
  const Vec3 stand = At("House/Props/Hall/Ball Stand");
  PutTom(stand.x, stand.z + 6, 180);
  LookAt(stand + Vec3(0, 1.2f, 0));
  Wait(1.2);  // the focus is checked once a second
  ASSERT_TRUE(Shown(hud + "/Handle/BtnEventPlay")) << "the join button shows while he looks at the stand";
  Press(hud + "/Handle/BtnEventPlay");
  Wait(0.2);
  ASSERT_TRUE(Shown(hud + "/Weapon"));
  EXPECT_FALSE(Shown(hud + "/Handle"));
  EXPECT_FALSE(Shown("HUD/ItemUICanvas/Bar"));
  EXPECT_FALSE(Shown("House/Props/Hall/Ball Stand/Ball")) << "the ball hides while the event runs";
  EXPECT_TRUE(Shown("House/Center Anchor/WEAPON"));

  const int gas = GameRuntimeData::Instance()->NumberOfGas;
  const platform::Transform* targets = Object("House/Props/Hall/Ball Shoot")->transform();
  ASSERT_TRUE(targets->gameObject()->activeInHierarchy());
  std::vector<const platform::Transform*> all(targets->children().begin(), targets->children().end());
  for (const platform::Transform* target : all) {
    SCOPED_TRACE(target->gameObject()->name());
    // Near enough for a thumb on the look pad to aim true.
    PutTom(target->position().x + 8, target->position().z, -90);
    LookAt(target->position());
    Press(hud + "/Weapon/BtnShoot");
    EXPECT_FALSE(target->gameObject()->activeSelf()) << "knocked down";
  }
  Wait(0.3);
  EXPECT_EQ(GameRuntimeData::Instance()->NumberOfGas, gas + 1);
  EXPECT_TRUE(Shown(hud + "/Handle")) << "the event is over";
  EXPECT_FALSE(Shown(hud + "/Weapon"));
  EXPECT_TRUE(Shown("HUD/ItemUICanvas/Badges/Support/Gas"));
  EXPECT_EQ(TextOf("HUD/ItemUICanvas/Badges/Support/Gas/Text (TMP)"), "Gas x" + std::to_string(gas + 1));
  EXPECT_TRUE(Shown("House/Props/Hall/Ball Stand/Ball"));
}
