// The close-up objects and the code locks in the real house, played with taps, drags, keys and the
// close-up controls from where a player stands: the padlock and the medicine cabinet it holds shut,
// the keypad safe over a restart, the bedroom safe and its two keys, the phone's pizza number, the door
// bell, and the battery and the wine taken from the bag over the cat and the cola. Its names live in a
// namespace of the file's own, as the test programs compile in batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tom_spot.h"
#include "core/display_text.h"
#include "core/manager.h"
#include "game/support/house_play.h"
#include "game/support/object_scene.h"
#include "game/support/touch_player.h"
#include "items/closeup/phone_object.h"
#include "items/closeup/ring_object.h"
#include "items/closeup/use_objects.h"
#include "items/core/furniture_moves.h"
#include "items/furniture/medicine_cabinet_object.h"
#include "items/locks/padlock_object.h"
#include "items/locks/safe_bed_room_object.h"
#include "items/locks/safe_object.h"
#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "ui/item_ui_canvas.h"
#include "ui/screen_system.h"

using namespace sneakout;
using object_testing::BusWatcher;
using platform::Vec2;
using platform::Vec3;
using GameStateOf = GameManager::GameState;

namespace house_closeup_test {

constexpr const char* kPadlock = "House/Props/Bathroom/Padlock";
constexpr const char* kCabinet = "House/Props/Bathroom/Medicine Cabinet";
constexpr const char* kWallSafe = "House/Props/LivingRoom/Wall Safe";
constexpr const char* kPainting = "House/Props/LivingRoom/Living Room Painting/Frame/Canvas";
constexpr const char* kBedroomSafe = "House/Props/MasterBedroom/Bedroom Safe";
constexpr const char* kPhone = "House/Props/LivingRoom/Phone";
constexpr const char* kBell = "House/Props/Hall/Door Bell";
constexpr const char* kBattery = "House/Props/Kitchen/Kitchen Drawers/Position/Battery";
constexpr const char* kDrawerFront = "House/Props/Kitchen/Kitchen Drawers/Position/Front";
constexpr const char* kCat = "House/Props/Garret/Toy Cat";
constexpr const char* kWine = "House/Props/Kitchen/Fridge/Wine";
constexpr const char* kFridgeTop = "House/Props/Kitchen/Fridge/Top Door/Top Door Panel";
constexpr const char* kCola = "House/Props/LivingRoom/Cola";
constexpr const char* kLooks = "HUD/JustLooksUICanvas";

// Where he stands (his eyes) for each, and which way he faces.
constexpr Vec3 kAtThePadlock{-35, 4.05f, 23};       // yaw -90
constexpr Vec3 kAtTheWallSafe{-62, 4.05f, -8};      // yaw -90
constexpr Vec3 kAtTheBedroomSafe{-60, 4.05f, 24};   // yaw -90
constexpr Vec3 kAtThePhone{-57, 4.05f, -17};        // yaw -90
constexpr Vec3 kAtTheBell{39, 4.05f, -24};          // yaw 180
constexpr Vec3 kAtTheDrawers{14, 4.05f, -20};       // yaw 180
constexpr Vec3 kAtTheCat{45, 18.05f, -10};          // yaw 0
constexpr Vec3 kAtTheFridge{-2, 4.05f, -6.25f};     // yaw -90
constexpr Vec3 kAtTheCola{-55.5f, 4.05f, -5};       // yaw 180

class HouseCloseUpTest : public game_testing::HousePlayTest {
 protected:
  void StandAt(Vec3 at, float yaw) {
    ASSERT_TRUE(PlaceTom({at, yaw}));
    Wait(0.3);
  }
  // He looks at `target` and taps it, then lets whatever it starts finish.
  void LookAndTap(Vec3 target, double settle = 0.6) {
    LookAt(target);
    TapOn(target);
    Wait(settle);
  }
  void LookAndTap(const std::string& path, double settle = 0.6) { LookAndTap(At(path), settle); }
  // A tap where the part shows now, the view as it is (while an object is held up).
  void TapPart(const std::string& path, double settle = 0.1) {
    TapOn(At(path));
    Wait(settle);
  }
  // A finger on the middle of a button of the HUD.
  void Press(const std::string& path) {
    platform::GameObject* button = engine().FindByPath(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->activeInHierarchy()) << path << " is not on the screen";
    journal_.Tap(Now(), button->GetComponent<platform::RectTransform>()->ScreenRect().center());
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
  void Key(platform::Key key) {
    journal_.AddKey(Now(), key, true);
    Frame(std::nullopt, std::nullopt);
    journal_.AddKey(Now(), key, false);
    Frame(std::nullopt, std::nullopt);
    Wait(0.2);  // the wheel's snap
  }

  GameStateOf State() { return GameManager::Instance()->_GameState; }
  float Yaw(const std::string& path) { return furniture::SignedYaw(engine().FindByPath(path)->transform()); }
  std::string Digits() {
    std::string code;
    for (int i = 0; i < 4; ++i) code += Object<PadlockObject>(kPadlock).getPassFromIndex(i);
    return code;
  }
  std::string Gear(int i) { return std::string(kPadlock) + "/" + std::to_string(i + 1) + "Gear"; }
};

// --- The padlock and the medicine cabinet -----------------------------------------------------------

TEST_F(HouseCloseUpTest, APadlockWheelLetGoSnapsToTheNearestDigit) {
  Start();
  StandAt(kAtThePadlock, -90);
  LookAndTap(At(kPadlock) + Vec3(0, -0.2f, 0));  // the case, under the wheels
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  struct Case {
    float angle;
    float snapped;
    const char* digit;
  };
  const Case cases[] = {{17, 0, "0"}, {19, 36, "1"}, {358, 360, "0"}, {200, 216, "6"}};
  platform::Transform* gear = engine().FindByPath(Gear(1))->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Vec3 e = gear->localEulerAngles();
    gear->SetLocalEulerAngles({e.x, e.y, c.angle});
    // A finger lands on the wheel and lifts without moving: the wheel snaps where it stands.
    TapPart(Gear(1), 0.3);
    EXPECT_NEAR(platform::Repeat(gear->localEulerAngles().z, 360), platform::Repeat(c.snapped, 360), 0.5f);
    EXPECT_EQ(Object<PadlockObject>(kPadlock).getPassFromIndex(1), c.digit);
    EXPECT_EQ(PadlockObject::FindNearestMultipleOf36(static_cast<int>(c.angle)), static_cast<int>(c.snapped));
  }
  EXPECT_TRUE(Object<PadlockObject>(kPadlock)._isLock);

  // The mouse wheel over a wheel turns that wheel by one digit, up or down.
  ASSERT_EQ(Object<PadlockObject>(kPadlock).getPassFromIndex(2), "7");
  journal_.AddPointer(Now(), Vec2(Eye().WorldToScreenPoint(At(Gear(2)))), false);
  Frame(std::nullopt, std::nullopt);
  journal_.AddScroll(Now(), {0, 1});
  Frame(std::nullopt, std::nullopt);
  Wait(0.3);
  EXPECT_EQ(Object<PadlockObject>(kPadlock).getPassFromIndex(2), "8");
  journal_.AddScroll(Now(), {0, -1});
  Frame(std::nullopt, std::nullopt);
  Wait(0.3);
  journal_.AddScroll(Now(), {0, -1});
  Frame(std::nullopt, std::nullopt);
  Wait(0.3);
  EXPECT_EQ(Object<PadlockObject>(kPadlock).getPassFromIndex(2), "6");
}

// The wheels turned to 7049 with the finger and the keys open the lock; the cabinet then opens. A
// wrong code leaves it locked in the view, and the cabinet shut.
TEST_F(HouseCloseUpTest, ThePadlockOpensOn7049AndThenTheMedicineCabinetOpens) {
  Start();
  StandAt(kAtThePadlock, -90);
  const std::string left_wing = std::string(kCabinet) + "/_rotationLeft";
  // Locked, the cabinet's wing does not move.
  LookAndTap(At(left_wing + "/Panel") + Vec3(0, 0.5f, 0));
  EXPECT_NEAR(Yaw(left_wing), 0, 0.5f);

  LookAndTap(At(kPadlock) + Vec3(0, -0.2f, 0));
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  EXPECT_TRUE(Shows(std::string(kLooks) + "/Quest")) << "the skip is offered";
  ASSERT_EQ(Digits(), "0371");

  // A drag to the right of where it began turns the first wheel down; held there it keeps turning.
  const Vec2 on = Vec2(Eye().WorldToScreenPoint(At(Gear(0))));
  journal_.AddTouch(Now(), 5, platform::TouchPhase::Began, on);
  Frame(std::nullopt, std::nullopt);
  journal_.AddTouch(Now(), 5, platform::TouchPhase::Stationary, on);  // where the drag starts
  Frame(std::nullopt, std::nullopt);
  for (int frame = 0; frame < 20; ++frame) {
    journal_.AddTouch(Now(), 5, platform::TouchPhase::Moved, on + Vec2(40, 0));
    Frame(std::nullopt, std::nullopt);
  }
  const float turned = platform::Repeat(engine().FindByPath(Gear(0))->transform()->localEulerAngles().z, 360);
  EXPECT_GT(turned, 300) << "down from 0, by about 100 degrees a second";
  journal_.AddTouch(Now(), 5, platform::TouchPhase::Ended, on + Vec2(40, 0));
  Frame(std::nullopt, std::nullopt);
  Wait(0.3);

  ASSERT_EQ(Digits(), "9371");

  // The keys set the rest: up and down turn the wheel touched last, left and right pick the next.
  Key(platform::Key::DownArrow);  // 9 -> 8 -> 7
  Key(platform::Key::DownArrow);
  Key(platform::Key::RightArrow);
  for (int i = 0; i < 3; ++i) Key(platform::Key::DownArrow);  // 3 -> 0
  Key(platform::Key::RightArrow);
  for (int i = 0; i < 3; ++i) Key(platform::Key::DownArrow);  // 7 -> 4
  ASSERT_EQ(Digits(), "7041");
  EXPECT_TRUE(Object<PadlockObject>(kPadlock)._isLock) << "a wrong code keeps it locked";
  EXPECT_EQ(State(), GameStateOf::JustLooks) << "and in the view";
  EXPECT_TRUE(Record("Padlock").empty());
  Key(platform::Key::RightArrow);
  Key(platform::Key::DownArrow);  // 1 -> 0 -> 9
  Key(platform::Key::DownArrow);
  Wait(0.3);  // the shackle rises
  EXPECT_EQ(Digits(), "7049");
  EXPECT_FALSE(Object<PadlockObject>(kPadlock)._isLock);
  EXPECT_EQ(State(), GameStateOf::InGame) << "the view closed itself";
  EXPECT_EQ(Record("Padlock"), (TextList{"Padlock", "Padlock", "Open"}));

  // Opened, the lock takes no view again, and the cabinet's wing swings open.
  LookAndTap(At(kPadlock) + Vec3(0, -0.2f, 0));
  EXPECT_EQ(State(), GameStateOf::InGame);
  LookAndTap(At(left_wing + "/Panel") + Vec3(0, 0.5f, 0));
  EXPECT_NEAR(Yaw(left_wing), 90, 1);

  // The next launch finds it open.
  Restart();
  EXPECT_FALSE(Object<PadlockObject>(kPadlock)._isLock);
}

TEST_F(HouseCloseUpTest, TheSkipOpensThePadlockFromAnyWheelsAndACabinetWithoutItsLockStaysShut) {
  Start();
  StandAt(kAtThePadlock, -90);
  LookAndTap(At(kPadlock) + Vec3(0, -0.2f, 0));
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  InGameEvent::OnSceneButtonMethod("Skip");  // what the skip's rewarded advert sends
  Wait(1.0);
  EXPECT_EQ(Digits(), "7049");
  EXPECT_FALSE(Object<PadlockObject>(kPadlock)._isLock);
  EXPECT_EQ(State(), GameStateOf::InGame);

  // A cabinet whose padlock is gone holds shut and says so.
  Object<MedicineCabinetObject>(kCabinet)._require.Reset();
  platform::log::Capture log;
  const std::string left_wing = std::string(kCabinet) + "/_rotationLeft";
  LookAndTap(At(left_wing + "/Panel") + Vec3(0, 0.5f, 0));
  EXPECT_NEAR(Yaw(left_wing), 0, 0.5f);
  EXPECT_TRUE(log.Contains("no padlock to ask"));
}

// --- The keypad safe --------------------------------------------------------------------------------

TEST_F(HouseCloseUpTest, TheKeypadSafeTakesFourDigitsOpensOnItsCodeAndIsStillOpenAfterARestart) {
  Start();
  StandAt(kAtTheWallSafe, -90);
  LookAndTap(kPainting);  // swings aside
  LookAndTap(std::string(kWallSafe) + "/Door/Panel", 0.3);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  SafeObject& safe = Object<SafeObject>(kWallSafe);
  const std::string keys = std::string(kWallSafe) + "/Door/";
  EXPECT_EQ(safe.Display(), "____");

  // The panel round the keys types nothing; a wrong code shows red, takes no fifth key, and clears.
  // (the door's lower corner, clear of the keys)
  TapOn(engine().FindByPath(std::string(kWallSafe) + "/Door")->transform()->TransformPoint({0.3f, 0.3f, 0.12f}));
  Wait(0.1);
  EXPECT_EQ(safe.Display(), "____");
  for (const char* key : {"1", "2", "3", "4"}) TapPart(keys + key);
  EXPECT_EQ(safe.Display(), "<color=red>WRONG</color>");
  TapPart(keys + "5");
  EXPECT_EQ(safe._passwordInput, "1234") << "a fifth key does nothing";
  Wait(1.0);
  EXPECT_EQ(safe.Display(), "____");
  for (const char* key : {"4", "7", "Clear"}) TapPart(keys + key);
  EXPECT_EQ(safe._passwordInput, "");

  for (const char* key : {"4", "7", "1", "2"}) TapPart(keys + key);
  EXPECT_EQ(safe.Display(), "<color=green>OPEN</color>");
  EXPECT_EQ(Record("Wall Safe"), (TextList{"Wall Safe", "Safe", "False"})) << "saved at the click";
  Wait(1.3);  // the bolt, then the door
  EXPECT_TRUE(safe._isOpen);
  EXPECT_EQ(State(), GameStateOf::InGame);
  EXPECT_NEAR(Yaw(keys.substr(0, keys.size() - 1)), -90, 1);
  // Nobody clicks it again: the record has the open door all the same.
  EXPECT_EQ(Record("Wall Safe"), (TextList{"Wall Safe", "Safe", "True"}));

  Restart();
  Wait(1.5);  // it opens itself as the skip does
  EXPECT_TRUE(Object<SafeObject>(kWallSafe)._isOpen);
  EXPECT_NEAR(Yaw(std::string(kWallSafe) + "/Door"), -90, 1);
  EXPECT_EQ(Record("Wall Safe"), (TextList{"Wall Safe", "Safe", "True"}));
  // Open, a click swings its door shut and the next open again, with no view.
  StandAt(kAtTheWallSafe, -90);
  LookAndTap(kPainting);
  LookAndTap(std::string(kWallSafe) + "/Door/Panel");
  EXPECT_EQ(State(), GameStateOf::InGame);
  EXPECT_NEAR(Yaw(std::string(kWallSafe) + "/Door"), 0, 1);

  // And a third launch still finds it open.
  Restart();
  Wait(1.5);
  EXPECT_TRUE(Object<SafeObject>(kWallSafe)._isOpen);
}

// --- The bedroom safe -------------------------------------------------------------------------------

TEST_F(HouseCloseUpTest, TheBedroomSafeTakesEachKeyOnAClickAndOpensOnlyWithBoth) {
  Start();
  StandAt(kAtTheBedroomSafe, -90);
  const std::string panel = std::string(kBedroomSafe) + "/Door/Panel";
  const std::string door = std::string(kBedroomSafe) + "/Door";
  SafeBedRoomObject& safe = Object<SafeBedRoomObject>(kBedroomSafe);
  Carried().push_back(PoolName::KeyGold);
  LookAndTap(panel);
  EXPECT_TRUE(safe._isGoldKey);
  EXPECT_FALSE(safe._isSliverKey);
  EXPECT_TRUE(Shows(door + "/Gold Key Slot"));
  EXPECT_TRUE(Carried().empty()) << "the gold key is used up";
  EXPECT_NEAR(Yaw(door), 0, 0.5f);
  LookAndTap(panel);
  EXPECT_NEAR(Yaw(door), 0, 0.5f) << "one key opens nothing";
  EXPECT_TRUE(Record("Bedroom Safe").empty());

  Carried().push_back(PoolName::KeySliver);
  LookAndTap(panel);
  EXPECT_TRUE(safe._isSliverKey);
  EXPECT_TRUE(Shows(door + "/Silver Key Slot"));
  EXPECT_NEAR(Yaw(door), -90, 1);
  EXPECT_EQ(Record("Bedroom Safe"), (TextList{"Bedroom Safe", "SafeBedRoom", "Open"}));
  LookAndTap(panel);
  EXPECT_NEAR(Yaw(door), 0, 1);

  // The next launch has both keys in, the door shut; a click opens it.
  Restart();
  EXPECT_TRUE(Shows(door + "/Gold Key Slot"));
  EXPECT_TRUE(Shows(door + "/Silver Key Slot"));
  EXPECT_NEAR(Yaw(door), 0, 0.5f);
  StandAt(kAtTheBedroomSafe, -90);
  LookAndTap(panel);
  EXPECT_NEAR(Yaw(door), -90, 1);
}

// --- The phone and the door bell --------------------------------------------------------------------

TEST_F(HouseCloseUpTest, ThePhoneDialsFiveCharactersAndOnlyThePizzaNumberCallsThePizza) {
  Start();
  StandAt(kAtThePhone, -90);
  PhoneObject& phone = Object<PhoneObject>(kPhone);
  const std::string keys = std::string(kPhone) + "/";
  struct Case {
    std::vector<const char*> keys;
    const char* shown;  // right after the last key
    bool pizza;
  };
  const Case cases[] = {
      {{"2", "0", "3", "4"}, "WRONG NUMBER", false},  // dials at five characters; the sixth is ignored
      {{"1", "Call"}, "WRONG NUMBER", false},         // the green key dials what is there
      {{"2", "0", "2"}, "CALLING", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    watch_->Clear();
    LookAndTap(keys + "Handset", 0.3);
    ASSERT_EQ(State(), GameStateOf::JustLooks);
    EXPECT_EQ(phone.Display(), "+1");
    EXPECT_TRUE(Shows(std::string(kLooks) + "/Quest"));
    platform::log::Capture log;
    for (const char* key : c.keys) TapPart(keys + key);
    EXPECT_EQ(phone.Display(), c.shown);
    if (!c.pizza) {
      Wait(1.1);
      EXPECT_EQ(State(), GameStateOf::InGame) << "a wrong number puts the phone down after a second";
      EXPECT_EQ(phone.Display(), "");
      EXPECT_TRUE(watch_->missions.empty());
      EXPECT_FALSE(ScreenSystem::ItemBar()->IsPizzaShiping);
      Wait(0.5);
      continue;
    }
    EXPECT_EQ(watch_->missions,
              (std::vector<std::pair<PoolName, TextList>>{{PoolName::Phone, {"call father to pizza"}}}));
    const ItemUICanvas& bar = *ScreenSystem::ItemBar();
    Wait(2.5);
    EXPECT_FALSE(bar.IsPizzaShiping);
    Wait(0.6);
    EXPECT_TRUE(bar.IsPizzaShiping) << "the item bar counts the pizza down";
    EXPECT_NEAR(bar.pizzaTimer, 25, 0.5) << "the pizza comes in 25 s";
    EXPECT_EQ(State(), GameStateOf::InGame);
  }
}

TEST_F(HouseCloseUpTest, TheDoorBellLightsItsLampsGreenForTwoSecondsOnEachRing) {
  Start();
  StandAt(kAtTheBell, 180);
  auto lamp = [&](const char* side) {
    return engine().FindByPath(std::string("House/Props/Hall/Porch Lamp ") + side)->GetComponent<platform::MeshRenderer>();
  };
  const platform::Color green(0, 1, 0, 1), white(1, 1, 1, 1);
  for (int ring = 0; ring < 2; ++ring) {
    SCOPED_TRACE(ring);
    watch_->Clear();
    platform::log::Capture log;
    LookAndTap(std::string(kBell) + "/Button", 0.1);
    EXPECT_EQ(lamp("L")->EffectiveColor(), green);
    EXPECT_EQ(lamp("R")->EffectiveColor(), green);
    EXPECT_TRUE(ScreenSystem::ItemBar()->IsDoorBell) << "the item bar counts the bell down";
    EXPECT_NEAR(ScreenSystem::ItemBar()->doorBellTimer, 2, 0.2);
    EXPECT_EQ(watch_->missions, (std::vector<std::pair<PoolName, TextList>>{{PoolName::DoorRing, {"ringggg"}}}));
    Wait(1.5);
    EXPECT_EQ(lamp("L")->EffectiveColor(), green) << "still lit";
    Wait(0.6);
    EXPECT_EQ(lamp("L")->EffectiveColor(), white);
    EXPECT_EQ(lamp("R")->EffectiveColor(), white);
  }
}

// --- Used on what lies at the centre: the battery on the cat, the wine on the cola --------------------

TEST_F(HouseCloseUpTest, TheBatteryTakenFromTheDrawerIsUsedOnTheCatFromTheBag) {
  Start();
  StandAt(kAtTheDrawers, 180);
  LookAndTap(kDrawerFront);
  LookAndTap(kBattery, 0.3);
  BatteryObject& battery = Object<BatteryObject>(kBattery);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  EXPECT_EQ(battery._JustLooksState, "Claim") << "nothing to use it on here";
  EXPECT_FALSE(Shows(std::string(kLooks) + "/Use"));
  battery.onBehavierCanvas("UseButton");  // and the use does nothing
  EXPECT_EQ(State(), GameStateOf::JustLooks);
  Press(std::string(kLooks) + "/Claim/BtnClaim");
  Wait(0.3);
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::Battery});
  EXPECT_FALSE(Shows(kBattery));
  EXPECT_EQ(State(), GameStateOf::InGame);

  // Looking at the cat in the garret, a tap on it takes the battery out of the bag to be used there.
  StandAt(kAtTheCat, 0);
  LookAndTap(At(kCat) + Vec3(0, 0.6f, 0), 0.3);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  EXPECT_EQ(battery._JustLooksState, "Use");
  EXPECT_TRUE(Shows(kBattery));
  Press(std::string(kLooks) + "/Use/BtnUse");
  Wait(0.5);
  EXPECT_TRUE(Shows("House/Props/Garret/Blue Gem"));
  EXPECT_TRUE(Carried().empty());
  EXPECT_FALSE(Shows(kBattery)) << "used up, it is gone";
  EXPECT_EQ(State(), GameStateOf::InGame);
}

TEST_F(HouseCloseUpTest, TheWineFromTheFridgeGoesIntoTheColaAndStandsInItsPlace) {
  Start();
  StandAt(kAtTheFridge, -90);
  LookAndTap(kFridgeTop);
  LookAndTap(kWine, 0.3);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  EXPECT_TRUE(Shows(std::string(kLooks) + "/Claim"));
  Press(std::string(kLooks) + "/Claim/BtnClaim");
  Wait(0.3);
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::Wine});

  // A tap on something else than the cola leaves the wine in the bag.
  StandAt(kAtTheCola, 180);
  LookAndTap("House/Props/LivingRoom/TV Remote/Body", 0.3);
  EXPECT_FALSE(Shows(kWine));
  Press(std::string(kLooks) + "/BtnExit");
  Wait(0.5);

  const Vec3 cola = At(kCola);
  LookAndTap(kCola, 0.3);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  EXPECT_EQ(Object<WineObject>(kWine)._JustLooksState, "Use");
  Press(std::string(kLooks) + "/Use/BtnUse");
  Wait(0.5);
  EXPECT_FALSE(Shows(kCola));
  EXPECT_TRUE(Carried().empty());
  ASSERT_TRUE(Shows(kWine));
  EXPECT_NEAR(At(kWine).x, cola.x, 0.01f);
  EXPECT_NEAR(At(kWine).z, cola.z, 0.01f);
  EXPECT_NEAR(At(kWine).y, 1.85f, 0.01f) << "standing on the table where the cola stood";
  EXPECT_EQ(State(), GameStateOf::InGame);
}


// --- Held up to look at ---------------------------------------------------------------------------------

// Each viewing object is taken up with a tap, held in front of the camera (not inside the furniture it
// lay on), and glides back to where it lay when the view's exit is pressed.
TEST_F(HouseCloseUpTest, EachViewingObjectIsHeldInFrontOfTomAndGlidesBackOnTheExit) {
  Start();
  struct Case {
    const char* path;
    Vec3 at;
    float yaw;
    const char* word;
    const char* analytics;
  };
  const Case cases[] = {
      {"House/Props/Bedroom/Birthday Card", {7.5f, 4.05f, 33}, 0, "None", "birthday_paper"},
      {"House/Props/Bedroom/Alarm Clock", {-1.75f, 4.05f, 34}, 0, "None", "alarm_clock"},
      {"House/Props/Bedroom/Rubix Cube", {13, 4.05f, 34}, 0, "None", "rubix"},
      {"House/Props/LivingRoom/TV Remote", {-57, 4.05f, -4}, 180, "Claim", nullptr},
      {"House/Props/MasterBedroom/Wedding Picture", {-58, 4.05f, 13.6f}, -90, "None", "wedding_picture"},
      {"House/Props/Bathroom/Sleeping Pills", {-32, 4.05f, 25.3f}, -90, "None", "sleeping_pills"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    StandAt(c.at, c.yaw);
    const Vec3 home = At(c.path);
    const std::string target = std::string(c.path) + (std::string(c.path).find("Remote") != std::string::npos ? "/Body" : "");
    const int clicks = c.analytics ? FirebaseRuntimeData::Instance()->AddItemClick(c.analytics) : 0;
    LookAndTap(target, 0.3);
    ASSERT_EQ(State(), GameStateOf::JustLooks);
    auto& held = Object<DynamicItemCore>(c.path);
    EXPECT_EQ(held._JustLooksState, c.word);
    EXPECT_EQ(DynamicItemCore::Viewed(), &held);
    if (c.analytics) {
      EXPECT_EQ(FirebaseRuntimeData::Instance()->AddItemClick(c.analytics), clicks + 2) << "the tap was counted";
    }
    const Vec3 eye = Eye().transform()->position();
    const float away = glm::distance(At(c.path), eye);
    EXPECT_GT(away, 1.5f);
    EXPECT_LT(away, 4.5f) << "held in front of him";
    const Vec3 on_screen = Eye().WorldToScreenPoint(At(c.path));
    EXPECT_LT(glm::distance(Vec2(on_screen), Vec2(640, 360)), 60.0f) << "in the middle of the view";
    if (c.path == std::string("House/Props/LivingRoom/TV Remote")) {
      EXPECT_TRUE(Shows(std::string(c.path) + "/Lit Buttons"));
      EXPECT_TRUE(Shows(std::string(kLooks) + "/Claim")) << "a tap took it up: it may be taken";
    }
    Press(std::string(kLooks) + "/BtnExit");
    Wait(0.6);
    EXPECT_EQ(State(), GameStateOf::InGame);
    EXPECT_LT(glm::distance(At(c.path), home), 0.02f) << "back where it lay";
    EXPECT_EQ(held._State, ItemCore::State::None);
    EXPECT_EQ(DynamicItemCore::Viewed(), nullptr);
  }
  EXPECT_FALSE(Shows("House/Props/LivingRoom/TV Remote/Lit Buttons"));
}

// The cube turns once for each new value of the look drag, not on every notification of the same one.
TEST_F(HouseCloseUpTest, ThePuzzleCubeTurnsOnceForEachChangeOfTheDrag) {
  Start();
  const char* cube = "House/Props/Bedroom/Rubix Cube";
  StandAt({13, 4.05f, 34}, 0);
  LookAndTap(cube, 0.3);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  auto yaw = [&] { return engine().FindByPath(cube)->transform()->eulerAngles().y; };
  const float start = yaw();
  for (int i = 0; i < 5; ++i) {
    InGameEvent::OnJoyStickRotationedMethod({-20, 0});  // held at the same place
    Frame(std::nullopt, std::nullopt);
  }
  EXPECT_NEAR(game_testing::Wrap180(yaw() - start), 10, 0.1f) << "-x * 0.5, once";
  InGameEvent::OnJoyStickRotationedMethod({-40, 0});
  Frame(std::nullopt, std::nullopt);
  EXPECT_NEAR(game_testing::Wrap180(yaw() - start), 30, 0.1f);
  InGameEvent::OnJoyStickRotationedMethod({0.05f, 0});  // inside the dead zone: no change
  Frame(std::nullopt, std::nullopt);
  EXPECT_NEAR(game_testing::Wrap180(yaw() - start), 30, 0.1f);
}

TEST_F(HouseCloseUpTest, TheFlashlightOffersToMergeWithACarriedBatteryAndToTakeAMergedOneOut) {
  Start();
  const char* flash = "House/Props/Garage/Flashlight";
  StandAt({71, 4.05f, -15}, 90);
  // Without the battery it is an ordinary find: take it or put it down.
  LookAndTap(flash, 0.3);
  ASSERT_EQ(State(), GameStateOf::JustLooks);
  EXPECT_EQ(Object<FlashObject>(flash)._JustLooksState, "Claim");
  EXPECT_TRUE(Shows(std::string(kLooks) + "/Claim"));
  EXPECT_FALSE(Shows(std::string(kLooks) + "/Merge"));
  Press(std::string(kLooks) + "/BtnExit");
  Wait(0.6);

  Carried().push_back(PoolName::Battery);
  LookAndTap(flash, 0.3);
  EXPECT_EQ(Object<FlashObject>(flash)._JustLooksState, "Merge");
  EXPECT_TRUE(Shows(std::string(kLooks) + "/Merge"));
  EXPECT_FALSE(Shows(std::string(kLooks) + "/Claim"));
  {
    platform::log::Capture log;
    Press(std::string(kLooks) + "/Merge/BtnMerge");
    EXPECT_TRUE(log.Contains("tinted FFFF00"));
  }
  EXPECT_TRUE(Shows(std::string(kLooks) + "/Merge")) << "the word is shown again";

  // Merged, the battery can be taken out: the flashlight goes into the bag and offers the merge.
  Object<FlashObject>(flash)._MergeId = PoolName::Battery;
  Object<FlashObject>(flash).onBehavierCanvas("UnMergeButton");
  Frame(std::nullopt, std::nullopt);
  EXPECT_EQ(Carried(), (std::vector<PoolName>{PoolName::Battery, PoolName::Flash}));
  EXPECT_EQ(Object<FlashObject>(flash)._MergeId, PoolName::None);
  EXPECT_EQ(Object<FlashObject>(flash)._JustLooksState, "Merge");
  Press(std::string(kLooks) + "/BtnExit");
  Wait(0.6);
  EXPECT_FALSE(Shows(flash)) << "after a merge it leaves for its pool";
}

}  // namespace house_closeup_test
