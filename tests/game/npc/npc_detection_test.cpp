// How a parent notices Tom in the house: by the noise he makes walking behind her, by seeing him in
// front of her through anything but a wall or a closed door, never in his own bedroom; and what the
// chase and the catch do once she has.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/npc/npc_fixture.h"
#include "items/furniture/door_object.h"
#include "player/camera_look.h"

using namespace npc_testing;
using sneakout::PlayerHandle;

namespace {

class NpcDetectionTest : public NpcTest {
 protected:
  // The mother in the hall, east of the kitchen door, looking west along it.
  void MotherInTheHall() {
    Quiet();
    PutNpc(Mother(), 40, 6, -90);
  }
  bool Chasing() { return Mother()._state == State::Follow; }
  // The voice playing her footstep loop; 0 when none does.
  int StepsVoice() {
    for (const auto& voice : engine().System<platform::AudioSystem>().Voices())
      if (voice.source == Mother()._audioSource.Get() && voice.loop) return voice.id;
    return 0;
  }
  // Chasing him, or holding him already.
  bool Noticed() { return Chasing() || Mother()._state == State::Attack; }
};

}  // namespace

TEST_F(NpcDetectionTest, SheHearsTomWalkBehindHerStandingWithinTwentyButNotCrouchingPastTen) {
  Start();
  struct Case {
    float behind;  // how far behind her he starts walking away
    bool crouch;
    bool heard;
  };
  // Walking away at 8 a second standing, 4 crouching: the first sight ray, half a second in, finds
  // him 4 (or 2) further off.
  const Case cases[] = {{12, false, true}, {12, true, false}, {6, true, true}, {22, false, false}};
  for (const Case& c : cases) {
    MotherInTheHall();
    PutTom(40 + c.behind, 6, 90, c.crouch);
    WalkFor({0, 1}, 1.5);
    EXPECT_EQ(Noticed(), c.heard) << c.behind << " behind, " << (c.crouch ? "crouching" : "standing");
    if (!Chasing()) continue;
    EXPECT_EQ(Mother()._animStr, "Run");
    // Still hearing him as she runs after him, she does not start running, or her steps, again.
    const int asked = Mother().animator->CurrentState().serial;
    const int steps = StepsVoice();
    ASSERT_NE(steps, 0) << "her run loop is not playing";
    WalkFor({0, 1}, 1);
    ASSERT_TRUE(Chasing());
    EXPECT_EQ(Mother().animator->CurrentState().serial, asked);
    EXPECT_EQ(StepsVoice(), steps) << "the run loop started over";
  }
}

TEST_F(NpcDetectionTest, StandingStillHeIsSeenOnlyInsideTheConeAtAnyDistanceAndNotThroughAClosedDoor) {
  Start();
  struct Case {
    const char* where;
    Vec2 at;
    bool seen;
  };
  const Case cases[] = {{"60 ahead down the hall", {-20, 6}, true},
                        {"8 behind her", {48, 6}, false},
                        {"4 to her side", {40, 10}, false},
                        {"30 ahead, off to one side", {10, 2}, true}};
  for (const Case& c : cases) {
    MotherInTheHall();
    PutTom(c.at.x, c.at.y, 0);
    Wait(1.2);
    EXPECT_EQ(Noticed(), c.seen) << c.where;
  }

  // In the kitchen, straight ahead of her through its door: the closed door hides him, open it does not.
  auto* door = engine().FindByPath("House/Doors/cua5")->GetComponent<sneakout::DoorObject>();
  ASSERT_EQ(door->_State, sneakout::ItemCore::State::None);
  Quiet();
  PutNpc(Mother(), 5, 10, 180);
  PutTom(5, -8, 0);
  Wait(2);
  EXPECT_FALSE(Noticed()) << "seen through the closed kitchen door";
  door->OpenDoor();
  Wait(1.5);
  EXPECT_TRUE(Noticed()) << "not seen through the open kitchen door";
}

TEST_F(NpcDetectionTest, InHisBedroomHeIsNeverDetected) {
  Start();
  Quiet();
  engine().FindByPath("House/Doors/cua10")->GetComponent<sneakout::DoorObject>()->OpenDoor();
  // She stands inside his room looking at him, and he walks about in front of her.
  PutNpc(Mother(), 8, 19.5f, 0);
  PutTom(8, 28, 180);
  ASSERT_EQ(player_->_Room, sneakout::Room::Bedroom);
  WalkFor({1, 0}, 1);
  WalkFor({-1, 0}, 1);
  Wait(1);
  EXPECT_EQ(Mother()._state, State::Wait);
  // Only the room keeps him safe: counted outside every room where he stands, he is seen.
  player_->_Room = sneakout::Room::None;
  Wait(1);
  EXPECT_TRUE(Noticed());
}

TEST_F(NpcDetectionTest, TheTrailKeepsTheLastSixtyPlacesHeWasSeenAt) {
  Start();
  Quiet();
  // She chases from the kitchen while he darts about in the garage, far out of her reach.
  PutNpc(Mother(), 5, -24.5f, 0);
  Mother()._state = State::Follow;
  size_t longest = 0;
  for (int i = 0; i < 150; ++i) {
    Body().SetPosition({i % 2 ? 66.0f : 72.0f, 4.05f, -15});
    Frame(std::nullopt, std::nullopt);
    longest = std::max(longest, Mother().positionsQueue.size());
  }
  EXPECT_EQ(longest, 60u);
  EXPECT_EQ(Mother().positionsQueue.size(), 60u);
  EXPECT_EQ(Mother()._state, State::Follow);
}

TEST_F(NpcDetectionTest, ACatchWithinFiveFreezesTomLookingAtHerEyesAndCallsTheRescue) {
  Start();
  MotherInTheHall();
  Mother()._clips.resize(4);  // the chase line is one of 8, 7, 9 and 3: some are missing, which only logs
  PutTom(28, 6, 90);          // 12 ahead of her, facing her
  for (int frame = 0; frame < 60 * 4 && Mother()._state != State::Attack; ++frame)
    Frame(std::nullopt, std::nullopt);
  ASSERT_EQ(Mother()._state, State::Attack);
  const Vec3 her = Mother().transform()->position(), him = player_->GetCenter();
  EXPECT_LT(std::hypot(her.x - him.x, her.z - him.z), 5.0f);
  EXPECT_GT(std::hypot(her.x - him.x, her.z - him.z), 3.5f) << "she stops as soon as she is within reach";
  EXPECT_EQ(Game().DeadBy, "NPC_Mother");
  EXPECT_EQ(Game()._GameState, sneakout::GameState::InGame);
  EXPECT_EQ(player_->_state, PlayerHandle::State::Complete);
  EXPECT_TRUE(Mother().positionsQueue.empty());
  EXPECT_EQ(Count(messages_, "Event/Dead Support"), 0) << "the rescue opens 0.2 s after the catch";

  Wait(0.3);
  EXPECT_EQ(Count(messages_, "Event/Dead Support"), 1);
  Wait(1);
  const Vec3 eyes = Mother()._viewCenter->position();
  EXPECT_EQ(look_->_viewCenter.Get(), Mother()._viewCenter.Get());
  const Vec3 toward = glm::normalize(eyes - Eye().transform()->position());
  EXPECT_GT(glm::dot(Eye().transform()->forward(), toward), 0.98f) << "his view is on her eyes";
  const Vec3 held = Body().position();
  WalkFor({0, 1}, 0.5);
  EXPECT_LT(glm::distance(Body().position(), held), 0.01f) << "a held boy does not walk";

  // The rescue ran out: she strikes, and the run ends in defeat.
  sneakout::GameEvent::OnSendMessageMethod("NPC", {"Attack"});
  EXPECT_EQ(Mother()._animStr, "Attack");
  Wait(3.2);
  EXPECT_EQ(Game()._completeMessage, "Dead");
}

TEST_F(NpcDetectionTest, TheGasSprayDrivesTheCatcherHomeAfterFiveSeconds) {
  Start();
  MotherInTheHall();
  PutTom(28, 6, 90);
  for (int frame = 0; frame < 60 * 4 && Mother()._state != State::Attack; ++frame)
    Frame(std::nullopt, std::nullopt);
  ASSERT_EQ(Mother()._state, State::Attack);
  sneakout::GameEvent::OnSendMessageMethod("NPC", {"Gas Injection"});
  sneakout::GameEvent::OnSendMessageMethod("PLAYER", {"Gas Injection"});
  EXPECT_EQ(Mother()._animStr, "Hit");
  EXPECT_EQ(Father()._state, State::Wait) << "only the parent holding him answers";
  EXPECT_EQ(player_->_state, PlayerHandle::State::Normal) << "the spray gave him back control";
  PutTom(8, 28, 0);  // he runs to his room
  Wait(4.8);
  EXPECT_EQ(Mother()._state, State::Attack) << "dazed for five seconds";
  Wait(0.4);
  EXPECT_EQ(Mother()._state, State::Return) << "then she goes home";
}
