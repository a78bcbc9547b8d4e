#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "game/support/player_fixture.h"

using namespace player_testing;
using sneakout::PlayerHandle;
using BodyState = PlayerHandle::BodyState;
using GameState = sneakout::GameManager::GameState;

namespace {

class PlayerBodyTest : public PlayerTest {};

TEST_F(PlayerBodyTest, TheStickSetsTheDirectionAndThePostureAndBoostSetTheSpeed) {
  struct Case {
    const char* what;
    Vec2 push;
    std::vector<std::string> buttons;
    Vec3 per_second;  // along the body's axes
  };
  const Case cases[] = {
      {"a full push forward", {0, 1}, {}, {0, 0, 8}},
      // How far the knob goes does not matter.
      {"a slight push forward", {0, 0.1f}, {}, {0, 0, 8}},
      {"a slight push to the right", {0.1f, 0}, {}, {8, 0, 0}},
      {"crouching", {0, 1}, {"Stoop"}, {0, 0, 4}},
      {"the speed boost", {0, 1}, {"Speed"}, {0, 0, 12}},
      {"crouching with the boost", {0, -1}, {"Stoop", "Speed"}, {0, 0, -6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceAt(0, 0, 90);  // looking along +X: the stick's forward is the world's +X
    for (const std::string& button : c.buttons) SendSceneButton(button);
    const Vec3 start = Body().position();
    Walk(c.push, 60);
    const Vec3 moved = Body().position() - start;
    // One second of pushing is 50 physics steps, give or take the step the release lands in.
    EXPECT_NEAR(moved.x, c.per_second.z, 0.2f);
    EXPECT_NEAR(moved.z, -c.per_second.x, 0.2f);
    EXPECT_NEAR(moved.y, 0, 0.05f);
    // Released: the body stands still at once.
    RunFrames(5);
    EXPECT_NEAR(glm::length(Body().position() - start - moved), 0, 0.2f);
    EXPECT_FALSE(Player().IsCharacterMoving());
    EXPECT_EQ(Find("Player/Minimap")->transform()->rotation(), platform::QuatIdentity());
    if (Player()._upSpeed) SendSceneButton("Speed");  // the HUD ends the boost with a second press
    SendSceneButton("Erect");
  }
}

TEST_F(PlayerBodyTest, FootstepsSoundOnlyWhileStandingAndTheCrouchLineComesAfterFiveSeconds) {
  platform::ScriptedInput walk = HoldStick({0, 1}, 30);
  Play(walk, 10);
  platform::Animator& animator = *Find("Player")->GetComponent<platform::Animator>();
  EXPECT_TRUE(animator.GetBool("Walk"));
  EXPECT_FALSE(animator.GetBool("Idle"));
  EXPECT_TRUE(animator.GetBool("Erect"));
  EXPECT_NE(Camera().localPosition().x, 0) << "the head bobs while walking";
  EXPECT_TRUE(Footsteps().isPlaying());
  EXPECT_EQ(Footsteps().clip->resourcePath(), "sounds/effects/TomFootstep.ogg");
  EXPECT_TRUE(Footsteps().loop);
  EXPECT_FLOAT_EQ(Footsteps().volume, 0.25f);
  Play(walk, 25);
  EXPECT_FALSE(Footsteps().isPlaying());  // the stick let go
  EXPECT_TRUE(animator.GetBool("Idle"));
  EXPECT_FLOAT_EQ(Camera().localPosition().x, 0);

  PlaceAt(0, 0, 180);
  SendSceneButton("Stoop");
  EXPECT_FLOAT_EQ(Footsteps().volume, 0.05f);
  EXPECT_FLOAT_EQ(Player()._MoveSpeed, 4);
  Walk({0, 1}, 60);
  EXPECT_FALSE(Footsteps().isPlaying());
  EXPECT_TRUE(animator.GetBool("Stoop"));
  EXPECT_FALSE(animator.GetBool("Erect"));
  EXPECT_FLOAT_EQ(Camera().localPosition().y, Player()._cameraStoop) << "the eyes went down with the body";

  // Crouched for 5 seconds in all (the walk counted): the line plays once, not before.
  RunSeconds(5.0 - 61.0 / 60 - 0.1);
  EXPECT_FALSE(Sounding(Voice(), Line(0)));
  RunSeconds(0.2);
  EXPECT_TRUE(Sounding(Voice(), Line(0)));
  EXPECT_FLOAT_EQ(Voice().volume, 0.5f);
  RunSeconds(Line(0)->length() + 6);
  EXPECT_FALSE(Sounding(Voice(), Line(0))) << "the line plays once per crouch";

  // Standing up and crouching again arms it again.
  SendSceneButton("Erect");
  RunFrames(1);
  SendSceneButton("Stoop");
  EXPECT_FALSE(Player()._stoopSound);
  RunSeconds(5.1);
  EXPECT_TRUE(Sounding(Voice(), Line(0)));
}

TEST_F(PlayerBodyTest, TheBodyStopsAtTheWall) {
  // The wall's face is 20 ahead; the capsule is 1.01 wide each side of the body.
  Walk({0, 1}, 210);
  EXPECT_GT(Body().position().z, 18.5f);
  EXPECT_LT(Body().position().z, 20 - 1.0f);
  EXPECT_NEAR(Body().position().y, 4.05f, 0.1f);
  EXPECT_NEAR(Body().position().x, 0, 0.05f);
}

TEST_F(PlayerBodyTest, TheStairIsClimbedStraightUpAndNeverDescendedBelowTheNormalHeight) {
  PlaceAt(60, 0);
  ASSERT_TRUE(Player()._isStair);
  platform::ScriptedInput climb = HoldStick({0, 1}, 30);
  Play(climb, 30);
  // Inside the band of the stair the body only rises, at twice the walking speed.
  EXPECT_NEAR(Body().position().y, 4.05f + 16 * 0.5f, 0.6f);
  EXPECT_NEAR(Body().position().z, 0, 0.2f);
  EXPECT_NEAR(Body().position().x, 60, 0.01f);
  Play(climb, 2);

  // Pulling back: straight down to the normal height, and no lower: once there the descent stops
  // (the last step down may dip into the floor by up to one step, 0.32, before the floor pushes back),
  // and the body walks backwards along the floor.
  float lowest = Body().position().y;
  platform::ScriptedInput down = HoldStick({0, -1}, 90);
  for (int i = 0; i < 60; ++i) {
    Play(down, 1);
    lowest = std::min(lowest, Body().position().y);
  }
  EXPECT_GT(lowest, 4.05f - 0.32f);
  EXPECT_NEAR(Body().position().y, 4.05f, 0.05f);
  EXPECT_EQ(Player()._movement.y, 0);
  EXPECT_LT(Body().position().z, -1.0f);
}

TEST_F(PlayerBodyTest, TheWindowSillForcesTheCrouchUntilItIsLeft) {
  PlaceAt(-60, 0);
  platform::ScriptedInput script;
  const int64_t at = Now();
  script.AddTouch(at, 0, platform::TouchPhase::Began, kStick + Vec2(0, kStickReach));
  script.AddTouch(at + 80, 0, platform::TouchPhase::Moved, kStick - Vec2(0, kStickReach));
  script.AddTouch(at + 140, 0, platform::TouchPhase::Ended, kStick - Vec2(0, kStickReach));
  Play(script, 75);  // 9.5 ahead at 8 a second, the capsule 1.01 in front of the body
  ASSERT_TRUE(Player()._isWindows);
  EXPECT_EQ(Player().bodyState, BodyState::Stoop);
  EXPECT_FLOAT_EQ(Player()._MoveSpeed, 4);
  SendSceneButton("Erect");
  EXPECT_EQ(Player().bodyState, BodyState::Stoop) << "the stand button does nothing at the sill";
  // Pushing on against the sill climbs it.
  const float before = Body().position().y;
  Play(script, 5);
  EXPECT_GT(Body().position().y, before + 0.4f);

  Play(script, 30);  // pulled back, away from the sill
  EXPECT_FALSE(Player()._isWindows);
  EXPECT_EQ(Player().bodyState, BodyState::Erect);
  SendSceneButton("Stoop");
  EXPECT_EQ(Player().bodyState, BodyState::Stoop) << "the buttons work again";
}

TEST_F(PlayerBodyTest, TheBedRaisesTheModelAndUnderTheTableThePostureStays) {
  PlaceAt(0, -30);
  RunSeconds(0.3);
  EXPECT_NEAR(Find("Player/Model")->transform()->localPosition().y, 0.9f, 1e-4f);
  PlaceAt(0, 0);
  RunSeconds(0.3);
  EXPECT_NEAR(Find("Player/Model")->transform()->localPosition().y, 0, 1e-4f);

  PlaceAt(30, -30);
  ASSERT_TRUE(Player()._isTable);
  SendSceneButton("Stoop");
  EXPECT_EQ(Player().bodyState, BodyState::Erect);
  PlaceAt(0, 0);
  EXPECT_FALSE(Player()._isTable);
  SendSceneButton("Stoop");
  EXPECT_EQ(Player().bodyState, BodyState::Stoop);
}

TEST_F(PlayerBodyTest, EnteringARoomVolumeSetsTheRoomThePhaseAndArmsTheBedroomLine) {
  PlaceAt(30, 0);
  EXPECT_EQ(Player()._Room, sneakout::Room::Bedroom);
  RunSeconds(4);
  // Into the bathroom before the line: the game phase follows, and the bedroom line is armed again.
  PlaceAt(30, 20);
  EXPECT_EQ(Player()._Room, sneakout::Room::Bathroom);
  EXPECT_EQ(Manager()._gamePhase, 1);
  PlaceAt(30, 0);
  RunSeconds(4);
  EXPECT_FALSE(Sounding(Voice(), Line(3)));
  RunSeconds(1.1);
  EXPECT_TRUE(Sounding(Voice(), Line(3)));
  EXPECT_TRUE(Player()._bedRoomSound);
}

TEST_F(PlayerBodyTest, TheVictoryZoneEndsTheRunOnce) {
  PlaceAt(-30, -44);
  Walk({0, 1}, 60);  // into the zone, 9 ahead
  EXPECT_EQ(Player()._state, PlayerHandle::State::Complete);
  EXPECT_EQ(Manager()._GameState, GameState::Complete);
  EXPECT_TRUE(Find("Player")->GetComponent<platform::Rigidbody>()->isKinematic);
  const Vec3 at = Body().position();
  Walk({0, 1}, 30);
  EXPECT_NEAR(glm::length(Body().position() - at), 0, 1e-3f) << "the run is over: the stick does nothing";

  // Whatever happens to the game afterwards, entering the zone again ends nothing.
  Manager()._GameState = GameState::InGame;
  PlaceAt(-30, -44);
  PlaceAt(-30, -30);
  EXPECT_EQ(Manager()._GameState, GameState::InGame);
}

TEST_F(PlayerBodyTest, ACaughtPlayerIsHeldRescuedByTheSprayAndDiesOfTheSecondCatch) {
  platform::GameObject* parent = engine().CreateObject("NPC_Mother");
  parent->transform()->SetPosition({0, 6, 12});
  platform::ScriptedInput walk = HoldStick({0, 1}, 240);
  Play(walk, 20);
  ASSERT_TRUE(Footsteps().isPlaying());

  // Caught with the stick still held: held still, camera and body turned to the parent, no steps.
  Player().OnDirectorView(parent->transform());
  const Vec3 held = Body().position();
  Play(walk, 90);
  EXPECT_EQ(Player()._state, PlayerHandle::State::Complete);
  EXPECT_FALSE(Footsteps().isPlaying());
  EXPECT_NEAR(glm::length(Body().position() - held), 0, 1e-3f);
  const Vec3 to_parent = glm::normalize(parent->transform()->position() - Camera().position());
  EXPECT_GT(glm::dot(Camera().forward(), to_parent), 0.99f);

  // The gas spray: control and the look come back, and the stick walks again once pressed.
  sneakout::GameEvent::OnSendMessageMethod("PLAYER", {"Gas Injection"});
  EXPECT_EQ(Player()._state, PlayerHandle::State::Normal);
  EXPECT_FALSE(Look()._viewCenter);
  EXPECT_FALSE(Find("Player")->GetComponent<platform::Rigidbody>()->isKinematic);
  Play(walk, 200);  // the finger lifts at the end
  Walk({0, 1}, 30);
  EXPECT_GT(glm::length(Body().position() - held), 3.0f);

  // Caught again, and the rescue runs out: the parent strikes. Even with game time stopped the cry
  // comes after half a second and the defeat after three.
  Player().OnDirectorView(parent->transform());
  Manager()._GameState = GameState::JustLooks;  // a close-up view was open
  struct ExitHeard {
    int count = 0;
    void On(const std::string& button) { count += button == "Exit"; }
  } exits;
  sneakout::InGameEvent::OnSceneButton.Add(&exits, &ExitHeard::On);
  Player().OnDead();
  sneakout::InGameEvent::OnSceneButton.Remove(&exits, &ExitHeard::On);
  EXPECT_EQ(exits.count, 1);
  EXPECT_EQ(Manager()._GameState, GameState::InGame);
  engine().time().timeScale = 0;
  RunFrames(27);
  EXPECT_FALSE(Sounding(Voice(), Find("Player")->GetComponent<sneakout::PlayerSoundHandle>()->_clipSlap));
  RunFrames(6);
  EXPECT_TRUE(Sounding(Voice(), Find("Player")->GetComponent<sneakout::PlayerSoundHandle>()->_clipSlap));
  EXPECT_TRUE(Find("Player")->GetComponent<sneakout::CameraShakeOnMove>()->isShakePosition);
  RunFrames(60 * 2 + 20);
  EXPECT_EQ(Manager()._GameState, GameState::InGame);
  RunFrames(20);
  EXPECT_EQ(Manager()._GameState, GameState::Complete);
}

}  // namespace
