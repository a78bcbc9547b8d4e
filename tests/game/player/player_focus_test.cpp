#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "core/static_variable.h"
#include "platform/camera.h"
#include "player/raycast_system.h"
#include "game/support/player_fixture.h"
#include "pools/pool_name.h"

using namespace player_testing;
using sneakout::PoolName;
using GameState = sneakout::GameManager::GameState;

namespace {

class PlayerFocusTest : public PlayerTest {
 protected:
  static constexpr Vec2 kScreenCentre{640, 360};

  bool Outlined(const std::string& object) {
    return Find(object + "/Part")->GetComponent<platform::Outline>()->enabled();
  }
  // The crosshair variant on screen, or -1 unless exactly one shows.
  int Crosshair() {
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (!Find("HUD/Crosshair/Center" + std::to_string(i))->activeSelf()) continue;
      if (shown >= 0) return -1;
      shown = i;
    }
    return shown;
  }
  // A fresh focus, as if the last check had just run.
  void RestartFocus() {
    Focus().DisableOutline();
    Focus()._delayRaycastTimer = 0;
  }
};

// What the touch events of the bus carried, in order.
struct TouchEvents {
  std::vector<std::string> heard;
  void Began(Vec2 p) { heard.push_back("began " + Text(p)); }
  void BeganOn(const platform::RaycastHit& hit) { heard.push_back("began on " + hit.collider->gameObject()->name()); }
  void Drag(Vec2 p) { heard.push_back("drag " + Text(p)); }
  void Ended(Vec2 p) { heard.push_back("ended " + Text(p)); }
  static std::string Text(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

  TouchEvents() {
    sneakout::GameEvent::OnTouchPBegan.Add(this, &TouchEvents::Began);
    sneakout::GameEvent::OnTouchBegan.Add(this, &TouchEvents::BeganOn);
    sneakout::GameEvent::OnTouchDrag.Add(this, &TouchEvents::Drag);
    sneakout::GameEvent::OnTouchEnded.Add(this, &TouchEvents::Ended);
  }
  ~TouchEvents() {
    sneakout::GameEvent::OnTouchPBegan.Remove(this, &TouchEvents::Began);
    sneakout::GameEvent::OnTouchBegan.Remove(this, &TouchEvents::BeganOn);
    sneakout::GameEvent::OnTouchDrag.Remove(this, &TouchEvents::Drag);
    sneakout::GameEvent::OnTouchEnded.Remove(this, &TouchEvents::Ended);
  }
};

TEST_F(PlayerFocusTest, TheFirstTouchIsRoutedToTheBusUnlessItPressesTheUI) {
  PlaceAt(100, 0);
  TouchEvents events;
  platform::ScriptedInput script;
  const int64_t at = Now();
  script.AddTouch(at, 0, platform::TouchPhase::Began, {600, 360});
  script.AddTouch(at + 1, 0, platform::TouchPhase::Moved, {610, 360});
  script.AddTouch(at + 3, 0, platform::TouchPhase::Ended, {610, 360});
  // A second touch is cancelled by the system: it ends when no finger is left.
  script.AddTouch(at + 5, 0, platform::TouchPhase::Began, {100, 500});
  script.AddTouch(at + 6, 0, platform::TouchPhase::Canceled, {100, 500});
  // A press on a button is the UI's alone, and so is its release.
  script.AddTouch(at + 9, 0, platform::TouchPhase::Began, {1180, 620});
  script.AddTouch(at + 10, 0, platform::TouchPhase::Ended, {1180, 620});
  Play(script, 12);
  EXPECT_EQ(events.heard, (std::vector<std::string>{"began 600,360", "began on Part", "drag 610,360",
                                                     "drag 610,360", "ended 610,360", "began 100,500",
                                                     "ended 0,0"}));
}

TEST_F(PlayerFocusTest, ATouchIsATapUpToThirtyPixelsOfTravel) {
  struct Case {
    float travel;
    bool clicks;
  };
  for (const Case c : {Case{30, true}, Case{31, false}, Case{0, true}}) {
    SCOPED_TRACE(c.travel);
    PlaceAt(100, 0);  // the door 8 ahead, covering the middle of the screen
    PlayerTestItem& door = Item("Door");
    door.heard.clear();
    // On the left half of the screen, away from the stick and the look pad.
    const Vec2 from{598, 360};
    platform::ScriptedInput script;
    script.AddTouch(Now(), 0, platform::TouchPhase::Began, from);
    script.AddTouch(Now() + 1, 0, platform::TouchPhase::Moved, from + Vec2(c.travel, 0));
    script.AddTouch(Now() + 2, 0, platform::TouchPhase::Ended, from + Vec2(c.travel, 0));
    Play(script, 4);
    if (!c.clicks) {
      EXPECT_TRUE(door.heard.empty());
      continue;
    }
    ASSERT_EQ(door.heard.size(), 1u);
    EXPECT_EQ(door.heard[0].message, (TextList{"Click", "Part", "Untagged", "Claim"}));
  }
}

TEST_F(PlayerFocusTest, TheInteractionButtonUsesOnlyWhatIsStrictlyWithinReach) {
  PlaceAt(100, 0);
  platform::RaycastHit hit;
  ASSERT_TRUE(sneakout::RaycastSystem::Instance()->PerformRaycast(hit, kScreenCentre));
  ASSERT_EQ(hit.collider->gameObject(), Find("Door/Part"));
  PlayerTestItem& door = Item("Door");

  Manager()._distanceImplements = hit.distance;
  SendSceneButton("Interactive");
  EXPECT_TRUE(door.heard.empty()) << "at exactly the reach";

  Manager()._distanceImplements = std::nextafter(hit.distance, 100.0f);
  SendSceneButton("Interactive");
  ASSERT_EQ(door.heard.size(), 1u);
  EXPECT_EQ(door.heard[0].message, (TextList{"Click", "Part", "Untagged"}));
}

TEST_F(PlayerFocusTest, TheFocusIsCheckedOnceASecondAndSetsOutlineCurrentObjectAndCrosshair) {
  PlaceAt(100, 0);
  RestartFocus();
  RunFrames(55);
  EXPECT_FALSE(Outlined("Door"));
  EXPECT_EQ(Crosshair(), 0);
  RunFrames(7);  // past one second
  EXPECT_TRUE(Outlined("Door"));
  EXPECT_EQ(Manager()._ObjectId, PoolName::Door);
  EXPECT_EQ(Manager()._ObjectTransform.Get(), Find("Door")->transform());
  EXPECT_EQ(Crosshair(), 1);

  // A quarter turn right, to the drawer: nothing changes until the next check.
  DragLook({540, 0}, 10);
  EXPECT_NEAR(Body().eulerAngles().y, 90, 0.01f);
  EXPECT_TRUE(Outlined("Door"));
  EXPECT_EQ(Crosshair(), 1);
  RunFrames(50);
  EXPECT_FALSE(Outlined("Door"));
  EXPECT_TRUE(Outlined("Drawer"));
  EXPECT_EQ(Manager()._ObjectId, PoolName::Cabinet);
  EXPECT_EQ(Crosshair(), 2);

  // Round to the sign: outlined, but it is no object, so nothing is current and the crosshair is plain.
  DragLook({-1080, 0}, 20);
  RunSeconds(1.1);
  EXPECT_FALSE(Outlined("Drawer"));
  EXPECT_TRUE(Outlined("Sign"));
  EXPECT_EQ(Manager()._ObjectId, PoolName::None);
  EXPECT_FALSE(Manager()._ObjectTransform);
  EXPECT_EQ(Crosshair(), 0);

  // With a close-up view open, what comes under the centre is focused but told to hide its outline.
  Manager()._GameState = GameState::JustLooks;
  Body().SetEulerAngles({0, 0, 0});
  RunSeconds(1.1);
  EXPECT_FALSE(Outlined("Sign"));
  EXPECT_FALSE(Outlined("Door"));
  EXPECT_EQ(Manager()._ObjectId, PoolName::Door);
  EXPECT_EQ(Crosshair(), 1);

  // Looking at nothing within reach lets the focus go.
  Manager()._GameState = GameState::InGame;
  Body().SetEulerAngles({0, 180, 0});
  RunSeconds(1.1);
  EXPECT_EQ(Manager()._ObjectId, PoolName::None);
  EXPECT_EQ(Crosshair(), 0);
}

// The whole way a tap travels, from the screen to the object: a walk on the stick, a look round on the
// pad, then a tap on the toy.
TEST_F(PlayerFocusTest, AScriptedWalkLookAndTapReachesTheToyAsAClaimClick) {
  PlaceAt(150, 0);
  platform::ScriptedInput script;
  const int64_t at = Now();
  script.AddTouch(at, 0, platform::TouchPhase::Began, kStick + Vec2(0, kStickReach));
  script.AddTouch(at + 120, 0, platform::TouchPhase::Ended, kStick + Vec2(0, kStickReach));  // 2 s
  script.Drag(at + 125, at + 185, {700, 360}, {1240, 360});  // 9 pixels a frame: a quarter turn right
  Play(script, 190);
  EXPECT_NEAR(Body().position().z, 16, 0.3f);
  EXPECT_NEAR(Body().position().x, 150, 0.05f);
  EXPECT_NEAR(Body().eulerAngles().y, 90, 0.01f);

  PlayerTestItem& toy = Item("Toy");
  EXPECT_TRUE(toy.heard.empty()) << "walking and looking clicked nothing";
  RunSeconds(1.1);
  ASSERT_TRUE(Outlined("Toy")) << "the toy is in focus";

  const platform::Vec3 on_screen = Find("Player/PlayerCamera")->GetComponent<platform::Camera>()->WorldToScreenPoint(
      Find("Toy/Part")->transform()->position());
  platform::ScriptedInput tap;
  tap.Tap(Now(), {on_screen.x, on_screen.y});
  Play(tap, 3);
  ASSERT_EQ(toy.heard.size(), 1u);
  EXPECT_EQ(toy.heard[0].message, (TextList{"Click", "Part", "Untagged", "Claim"}));
  EXPECT_TRUE(toy.heard[0].outlined);
  EXPECT_FALSE(Outlined("Toy")) << "the click is followed by Outline, Disable";
}

}  // namespace
