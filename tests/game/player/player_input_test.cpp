#include <gtest/gtest.h>

#include <cmath>

#include "core/center_handle.h"
#include "core/game_manager.h"
#include "player/fixed_touch_field.h"
#include "player/hold_button.h"
#include "player/joystick_path_follower.h"
#include "game/support/player_fixture.h"

using namespace player_testing;
using sneakout::Joystick;
using GameState = sneakout::GameManager::GameState;

namespace {

// What the bus carried on one of its vector events.
struct Broadcasts {
  std::vector<Vec2> heard;
  void On(Vec2 v) { heard.push_back(v); }
};

class PlayerInputTest : public PlayerTest {
 protected:
  Joystick& Stick() { return *Find("HUD/Joystick")->GetComponent<Joystick>(); }
  Vec2 Knob() {
    return Find("HUD/Joystick/Background/Ring/Knob")->GetComponent<platform::RectTransform>()->anchoredPosition;
  }
  float Yaw() { return Body().eulerAngles().y; }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(PlayerInputTest, TheStickPassesItsAxesProportionallyUpToTheRingAndStopsThere) {
  struct Case {
    const char* what;
    Joystick::JoystickDirection axes;
    Vec2 finger;  // from the stick's centre, pixels
    Vec2 output;
    Vec2 knob;
  };
  const Case cases[] = {
      {"inside the ring", Joystick::JoystickDirection::Both, {50, -25}, {0.4f, -0.2f}, {50, -25}},
      {"on the ring", Joystick::JoystickDirection::Both, {0, 125}, {0, 1}, {0, 125}},
      {"beyond the ring", Joystick::JoystickDirection::Both, {300, 400}, {0.6f, 0.8f}, {75, 100}},
      {"a horizontal stick", Joystick::JoystickDirection::Horizontal, {50, 100}, {0.4f, 0}, {50, 0}},
      {"a vertical stick", Joystick::JoystickDirection::Vertical, {50, 100}, {0, 0.8f}, {0, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stick().joyStickDirection = c.axes;
    Broadcasts moved;
    sneakout::InGameEvent::OnJoystick.Add(&moved, &Broadcasts::On);
    platform::ScriptedInput script;
    script.AddTouch(Now(), 0, platform::TouchPhase::Began, kStick);
    script.AddTouch(Now() + 1, 0, platform::TouchPhase::Moved, kStick + c.finger);
    script.AddTouch(Now() + 3, 0, platform::TouchPhase::Ended, kStick + c.finger);
    Play(script, 3);
    ExpectNear(Stick().InputDirection, c.output);
    ExpectNear(Knob(), c.knob, 1e-3f);
    ASSERT_FALSE(moved.heard.empty());
    ExpectNear(moved.heard.back(), c.output);
    // Letting go always sends one zero and centres the knob.
    const size_t before = moved.heard.size();
    Play(script, 3);
    sneakout::InGameEvent::OnJoystick.Remove(&moved, &Broadcasts::On);
    ASSERT_EQ(moved.heard.size(), before + 1);
    ExpectNear(moved.heard.back(), {0, 0});
    ExpectNear(Knob(), {0, 0});
  }

  // Steering without the stick (the auto-walk, keys, a gamepad) gives a unit direction, or none.
  Broadcasts moved;
  sneakout::InGameEvent::OnJoystick.Add(&moved, &Broadcasts::On);
  Stick().SetJoystickInput({0.1f, 0.1f});
  Stick().SetJoystickInput({0.000001f, 0});
  sneakout::InGameEvent::OnJoystick.Remove(&moved, &Broadcasts::On);
  ASSERT_EQ(moved.heard.size(), 2u);
  ExpectNear(moved.heard[0], {std::sqrt(0.5f), std::sqrt(0.5f)});
  ExpectNear(moved.heard[1], {0, 0});
  ExpectNear(Knob(), {0, 0});
}

TEST_F(PlayerInputTest, DraggingTheLookPadTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
  // 6 pixels a frame is one degree of yaw a frame at 60 frames a second.
  const float yaw = Yaw();
  DragLook({360, 0}, 60);
  EXPECT_NEAR(Yaw(), yaw + 60, 0.01f);
  EXPECT_NEAR(Look().xRotation, 0, 1e-4f);
  // Held objects go to the centre anchor, 2 in front of the eyes.
  const sneakout::CenterHandle* centre = sneakout::CenterHandle::Existing();
  ASSERT_TRUE(centre);
  EXPECT_LT(glm::distance(centre->GetPosition(), Camera().position() + Camera().forward() * 2.0f), 1e-4f);
  EXPECT_GT(glm::dot(centre->GetDirection(), Camera().forward()), 0.9999f);
  // Three pixels a frame is half a degree: finger jitter, dropped.
  DragLook({180, 0}, 60);
  EXPECT_NEAR(Yaw(), yaw + 60, 0.01f);

  // Up looks up, and never past 85 degrees either way.
  DragLook({0, 2000}, 20);
  EXPECT_FLOAT_EQ(Look().xRotation, -85);
  RunSeconds(2);
  EXPECT_NEAR(Camera().localEulerAngles().x, 360 - 85, 0.1f);
  DragLook({0, -4000}, 20);
  EXPECT_FLOAT_EQ(Look().xRotation, 85);

  // A mouse or a gamepad stick looks through the pad too, without a finger on it: the look axis,
  // which adds up within a frame.
  const float before = Yaw();
  platform::ScriptedInput looks;
  for (int i = 0; i < 30; ++i) looks.AddLook(Now() + i, {4, 0}).AddLook(Now() + i, {8, 0});
  Play(looks, 32);
  EXPECT_NEAR(Yaw(), before + 60, 0.01f);

  // A close-up view has the look input to itself.
  Manager()._GameState = GameState::JustLooks;
  const platform::Quat camera = Camera().localRotation();
  DragLook({360, 600}, 60);
  EXPECT_NEAR(Yaw(), before + 60, 0.01f);
  EXPECT_EQ(Camera().localRotation(), camera);
}

TEST_F(PlayerInputTest, TheLookFollowsItsOwnFingerWhenTheStickFingerLifts) {
  platform::ScriptedInput script;
  const int64_t at = Now();
  script.AddTouch(at, 0, platform::TouchPhase::Began, kStick + Vec2(0, 100));  // walking
  script.AddTouch(at + 1, 1, platform::TouchPhase::Began, {800, 360});          // then looking
  for (int i = 1; i <= 60; ++i) script.AddTouch(at + 1 + i, 1, platform::TouchPhase::Moved, {800.0f + 6 * i, 360});
  script.AddTouch(at + 20, 0, platform::TouchPhase::Ended, kStick + Vec2(0, 100));  // the walk ends
  script.AddTouch(at + 62, 1, platform::TouchPhase::Ended, {1160, 360});
  const float yaw = Yaw();
  Broadcasts looked;
  sneakout::InGameEvent::OnJoyStickRotationed.Add(&looked, &Broadcasts::On);
  Play(script, 64);
  sneakout::InGameEvent::OnJoyStickRotationed.Remove(&looked, &Broadcasts::On);
  for (const Vec2& delta : looked.heard) EXPECT_LE(glm::length(delta), 6.0f + 1e-3f) << "no jump";
  EXPECT_NEAR(Yaw(), yaw + 60, 0.01f);
}

TEST_F(PlayerInputTest, AHoldButtonRepeatsItsActionEverySecondWhileHeld) {
  int repeats = 0;
  Find("HUD/Hold")->GetComponent<sneakout::HoldButton>()->onButtonHold.AddListener([&] { ++repeats; });
  platform::ScriptedInput script;
  script.AddTouch(Now(), 0, platform::TouchPhase::Began, {100, 620});
  script.AddTouch(Now() + 150, 0, platform::TouchPhase::Ended, {100, 620});
  Play(script, 59);
  EXPECT_EQ(repeats, 0);
  Play(script, 2);
  EXPECT_EQ(repeats, 1);
  Play(script, 90);  // let go at 2.5 s
  EXPECT_EQ(repeats, 2);
  RunSeconds(2);
  EXPECT_EQ(repeats, 2);
}

// The auto-walk with a way line of its own: in the game the missions, the guidance and the way line
// answer these.
class TestPathFollower : public sneakout::JoystickPathFollower {
 public:
  bool missionAuto = false;
  int switchedOff = 0;
  std::vector<Vec3> path;
  platform::Handle<platform::Transform> target;

 protected:
  bool MissionAuto() const override { return missionAuto; }
  void SetMissionAutoOff() override {
    missionAuto = false;
    ++switchedOff;
  }
  platform::Transform* TargetResponse() const override { return target.Get(); }
  std::vector<Vec3> PathPoints() const override { return path; }
};

TEST_F(PlayerInputTest, TheAutoWalkFollowsTheWayAndStopsNearTheTargetWithPointsLeft) {
  // The scene's own follower has no way line to follow in this build: it never steers.
  Broadcasts moved;
  sneakout::InGameEvent::OnJoystick.Add(&moved, &Broadcasts::On);
  RunSeconds(1);
  EXPECT_TRUE(moved.heard.empty());

  platform::GameObject* goal = engine().CreateObject("Mission target");
  goal->transform()->SetPosition({5, 4.05f, 13});
  auto* follower = engine().CreateObject("Follower")->AddComponent<TestPathFollower>();
  follower->joystick = &Stick();
  follower->target = goal->transform();
  // Way points lie on the floor; the last one is past the target and is never reached.
  follower->path = {{0, 0, 5}, {5, 0, 10}, {5, 0, 40}};
  follower->missionAuto = true;
  RunFrames(1);
  EXPECT_EQ(Look()._viewCenter.Get(), goal->transform()) << "the camera turns to the target";
  EXPECT_NEAR(follower->_offset, 4.05f, 0.01f);

  RunSeconds(4);
  EXPECT_EQ(follower->switchedOff, 1);
  EXPECT_FALSE(Look()._viewCenter) << "the look is the player's again";
  EXPECT_EQ(moved.heard.back(), Vec2(0, 0));
  const Vec3 stop = Body().position();
  EXPECT_LT(glm::distance(stop, goal->transform()->position()), 2.5f + 0.3f);
  EXPECT_LT(stop.z, 13);
  RunSeconds(1);
  EXPECT_NEAR(glm::distance(Body().position(), stop), 0, 1e-3f);
  sneakout::InGameEvent::OnJoystick.Remove(&moved, &Broadcasts::On);
}

}  // namespace
