// The figures of the parents and the dog in the real house, posed from what their animators were asked
// to play: legs that swing when walking and more when running, a father who sits on the sofa, a dog
// that lies down on its bed, a slap, and blends that take the same time whatever the frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/event_bus.h"
#include "game/support/game_fixture.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "world/figure_pose.h"

using namespace sneakout;
using game_testing::GameTest;
using Joint = FigurePose::Joint;
using platform::Vec3;

namespace {

class FigurePoseTest : public GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/house_scene.json", &error)) << error;
    // Whatever the figures' own behaviour asks for when the house starts has been asked by now.
    RunSeconds(1.5);
  }

  platform::GameObject* Npc(const std::string& name) {
    platform::GameObject* o = engine().FindByPath("House/NPCs/" + name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  FigurePose& Pose(const std::string& npc) {
    FigurePose* pose = Npc(npc)->GetComponent<FigurePose>();
    EXPECT_NE(pose, nullptr) << npc;
    return *pose;
  }
  platform::Transform& Pivot(const std::string& npc, Joint j) {
    platform::Transform* t = Pose(npc).pivot(j);
    EXPECT_NE(t, nullptr) << npc << " joint " << static_cast<int>(j);
    return *t;
  }
  void Ask(const std::string& npc, const char* state) {
    Npc(npc)->GetComponent<platform::Animator>()->SetTrigger(state);
  }

  // How far (along the figure's forward) the left knee travels back and forth over `seconds`.
  float KneeTravel(const std::string& npc, double seconds) {
    platform::Transform& body = *Npc(npc)->transform();
    platform::Transform& knee = Pivot(npc, Joint::KneeL);
    float lo = 1e9f, hi = -1e9f;
    const double end = engine().time().time + seconds;
    while (engine().time().time < end) {
      RunFrames(1);
      const float along = body.InverseTransformPoint(knee.position()).z;
      lo = std::min(lo, along);
      hi = std::max(hi, along);
    }
    return hi - lo;
  }
};

TEST_F(FigurePoseTest, TheMothersLegsSwingWhenSheWalksAndWiderWhenSheRuns) {
  Ask("NPC_Mother", "Idle");
  RunSeconds(0.5);
  const float idle = KneeTravel("NPC_Mother", 2);
  Ask("NPC_Mother", "Walk");
  RunSeconds(0.5);
  const float walk = KneeTravel("NPC_Mother", 2);
  Ask("NPC_Mother", "Run");
  RunSeconds(0.5);
  const float run = KneeTravel("NPC_Mother", 2);
  EXPECT_LT(idle, 0.05f) << "standing still";
  EXPECT_GT(walk, 0.8f);
  EXPECT_GT(run, walk * 1.5f);
  EXPECT_EQ(Pose("NPC_Mother").action(), FigurePose::Action::Run);
  // Walking on after a waypoint asks for "Walk" again: the stride goes on rather than starting over.
  Ask("NPC_Mother", "Walk");
  RunSeconds(0.5);
  const Vec3 before = Pivot("NPC_Mother", Joint::KneeL).position();
  Ask("NPC_Mother", "Walk");
  RunFrames(1);
  EXPECT_LT(glm::distance(before, Pivot("NPC_Mother", Joint::KneeL).position()), 0.2f);
}

TEST_F(FigurePoseTest, TheFatherSitsOnTheSofaSeatAndStandsUpAgain) {
  Ask("NPC_Father", "Idle");  // he sits down as soon as he is home
  RunSeconds(1);
  const float standing = Pivot("NPC_Father", Joint::Hips).position().y;
  Ask("NPC_Father", "Sit");
  RunSeconds(1);
  const Vec3 hips = Pivot("NPC_Father", Joint::Hips).position();
  EXPECT_LT(hips.y, standing - 1.2f) << "the hips come down";
  // The seat of the living-room sofa: x -61..-49, z -18.4..-15.5, its top 2 above the floor.
  EXPECT_GT(hips.x, -61);
  EXPECT_LT(hips.x, -49);
  EXPECT_GT(hips.z, -18.4f);
  EXPECT_LT(hips.z, -15.5f);
  EXPECT_NEAR(hips.y, 2, 0.4f);
  // The knees come out over the seat's front edge, so the shins hang in front of it.
  EXPECT_GT(Pivot("NPC_Father", Joint::KneeL).position().z, -15.5f);
  Ask("NPC_Father", "Idle");
  RunSeconds(1);
  EXPECT_NEAR(Pivot("NPC_Father", Joint::Hips).position().y, standing, 0.05f);
}

TEST_F(FigurePoseTest, TheDogLiesDownOnItsBedWhenItSleeps) {
  const float awake = Pivot("NPC_Dog", Joint::Torso).position().y;
  const float head = Pivot("NPC_Dog", Joint::Neck).position().y;
  Ask("NPC_Dog", "Sleep");
  RunSeconds(1.5);
  const float asleep = Pivot("NPC_Dog", Joint::Torso).position().y;
  EXPECT_LT(asleep, awake - 0.8f);
  EXPECT_GT(asleep, 0.5f) << "above the bed's cushion, not sunk through it";
  EXPECT_LT(Pivot("NPC_Dog", Joint::Neck).position().y, head - 0.8f) << "the head comes down with it";
}

TEST_F(FigurePoseTest, ASlapSwingsTheRightHandFastAndThenLetsItDown) {
  Ask("NPC_Mother", "Idle");
  RunSeconds(1);
  platform::Transform& elbow = Pivot("NPC_Mother", Joint::ElbowR);
  const Vec3 rest = elbow.position();
  Ask("NPC_Mother", "Attack");
  float farthest = 0;
  for (int i = 0; i < 30; ++i) {  // half a second
    RunFrames(1);
    farthest = std::max(farthest, glm::distance(rest, elbow.position()));
  }
  EXPECT_GT(farthest, 1.0f);
  RunSeconds(1.5);
  EXPECT_LT(glm::distance(rest, elbow.position()), 0.3f) << "the arm is let down after the blow";
}

TEST_F(FigurePoseTest, APoseIsReachedInTheSameTimeAtAnyFrameRate) {
  // How far the hips have come down a fifth of a second into sitting, once at 30 frames a second and
  // once, in a new house, at 120.
  auto drop = [this](float dt) {
    Ask("NPC_Father", "Idle");
    RunSeconds(1, dt);
    const float standing = Pivot("NPC_Father", Joint::Hips).position().y;
    Ask("NPC_Father", "Sit");
    RunSeconds(0.2, dt);
    return standing - Pivot("NPC_Father", Joint::Hips).position().y;
  };
  const float slow = drop(1.0f / 30);
  NewEngine();
  SetUp();
  const float fast = drop(1.0f / 120);
  EXPECT_GT(slow, 0.3f) << "under way";
  EXPECT_LT(slow, 1.2f) << "not there yet";
  EXPECT_NEAR(slow, fast, 0.05f);
}

TEST_F(FigurePoseTest, TheRevealLightsUpEveryVisiblePartOfBothParents) {
  // Each drawn part of a parent, with the outline that covers it (on the part or above it).
  auto parts = [this](const std::string& npc) {
    std::vector<const platform::Outline*> covering;
    platform::GameObject* root = Npc(npc);
    for (const platform::MeshRenderer* r : root->GetComponentsInChildren<platform::MeshRenderer>()) {
      const platform::Outline* outline = nullptr;
      for (const platform::Transform* t = r->transform(); t && !outline; t = t->parent()) {
        outline = t->gameObject()->GetComponent<platform::Outline>();
        if (t == root->transform()) break;
      }
      covering.push_back(outline);
    }
    return covering;
  };
  auto lit = [&](const std::string& npc) {
    int on = 0, off = 0;
    for (const platform::Outline* o : parts(npc)) {
      EXPECT_NE(o, nullptr) << "a part of " << npc << " no outline covers";
      if (o) ++(o->enabled() ? on : off);
    }
    return std::pair{on, off};
  };
  for (const char* npc : {"NPC_Mother", "NPC_Father"}) {
    const auto [on, off] = lit(npc);
    EXPECT_GT(off, 20) << npc << ": a figure of many parts, all dark at first";
    EXPECT_EQ(on, 0) << npc;
  }
  InGameEvent::OnSceneButtonMethod("Checking");
  RunFrames(1);
  for (const char* npc : {"NPC_Mother", "NPC_Father"}) EXPECT_EQ(lit(npc).second, 0) << npc << " fully lit";
  InGameEvent::OnSceneButtonMethod("Checking");  // the power's end
  RunFrames(1);
  for (const char* npc : {"NPC_Mother", "NPC_Father"}) EXPECT_EQ(lit(npc).first, 0) << npc << " dark again";
}

}  // namespace
