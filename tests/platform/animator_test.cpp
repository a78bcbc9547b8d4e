/*
 * Checks how an Animator keeps account of what it is asked to play. Triggers, plays and changed
 * bools become the current state, stamped with a serial and a frame number, while floats and
 * integers are only stored. Each test builds its own Engine and steps it by hand, so frame numbers
 * and the end of a trigger can be checked exactly. Two small helper components set and sample a
 * trigger from inside the frame, and a log capture counts the warnings for refused parameters.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

// Sets a trigger in its third Update; a late updater on the same object writes down, every frame,
// whether the trigger is set.
class Jumper : public Component {
 public:
  Animator* animator = nullptr;
  int updates = 0;
  int64_t jumped_on_frame = -1;
  void Update() override {
    // The counter keeps rising past 3, so the trigger is set exactly once.
    if (++updates != 3) return;
    animator->SetTrigger("Jump");
    jumped_on_frame = gameObject()->engine()->time().frameCount;
  }
};

class TriggerWatcher : public Component {
 public:
  Animator* animator = nullptr;
  std::vector<bool> seen;
  // Sampling in LateUpdate comes after the frame's Update calls, so a trigger set in the same
  // frame is already visible here.
  void LateUpdate() override { seen.push_back(animator->IsTriggerSet("Jump")); }
};

TEST(AnimatorTest, TriggerLastsUntilTheEndOfTheFrameThatSetIt) {
  Engine engine;
  GameObject* o = engine.CreateObject("Mother");
  auto* animator = o->AddComponent<Animator>();
  auto* jumper = o->AddComponent<Jumper>();
  auto* watcher = o->AddComponent<TriggerWatcher>();
  jumper->animator = watcher->animator = animator;

  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);

  // The third of five samples is the only true one: set in frame three, the trigger is gone by
  // frame four. The current state still names it afterwards.
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_FALSE(animator->IsTriggerSet("Jump"));
  EXPECT_EQ(animator->CurrentState().name, "Jump");
  EXPECT_EQ(animator->CurrentState().request, AnimatorRequest::Trigger);
  EXPECT_EQ(animator->CurrentState().frame, jumper->jumped_on_frame);
}

TEST(AnimatorTest, CurrentStateIsTheLastRequest) {
  Engine engine;
  auto* animator = engine.CreateObject("Father")->AddComponent<Animator>();
  animator->Play("Idle");
  EXPECT_EQ(animator->CurrentState().name, "Idle");
  EXPECT_EQ(animator->CurrentState().request, AnimatorRequest::Play);

  engine.Frame(0.02f);
  const int64_t walked_on_frame = engine.time().frameCount;
  animator->SetBool("Walk", true);
  // Kept as a copy, so that later serials and frames can be compared with those of this request.
  const AnimatorState walking = animator->CurrentState();
  EXPECT_EQ(walking.name, "Walk");
  EXPECT_EQ(walking.request, AnimatorRequest::Bool);
  EXPECT_TRUE(walking.value);
  EXPECT_EQ(walking.frame, walked_on_frame);

  // Game code sets its bools every frame; only a change is a request.
  engine.Frame(0.02f);
  animator->SetBool("Walk", true);
  EXPECT_EQ(animator->CurrentState().serial, walking.serial);
  EXPECT_EQ(animator->CurrentState().frame, walked_on_frame);

  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger("Mood", 3);
  EXPECT_EQ(animator->CurrentState().serial, walking.serial) << "numbers are not requests";
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Mood"), 3);

  animator->Play("Idle");
  animator->Play("Idle");
  EXPECT_EQ(animator->CurrentState().serial, walking.serial + 2) << "playing the same state again is new";
  // Switching a bool off is a change too, so "Walk" becomes the current state with a false value.
  // A reader must check the value as well as the name.
  animator->SetBool("Walk", false);
  EXPECT_EQ(animator->CurrentState().name, "Walk");
  EXPECT_FALSE(animator->CurrentState().value);
  EXPECT_FALSE(animator->GetBool("Walk"));
}

TEST(AnimatorTest, DeclaredParametersRefuseOthersWithOneWarningEach) {
  Engine engine;
  GameObject* o = engine.CreateObject("Dog");
  // The object stays inactive until its parameters are declared, so their defaults are in place
  // when it wakes.
  o->SetActive(false);
  auto* animator = o->AddComponent<Animator>();
  animator->parameters = {{"Bark", AnimatorParameterType::Trigger, 0},
                          {"Sleeping", AnimatorParameterType::Bool, 1},
                          {"Speed", AnimatorParameterType::Float, 0.5f}};
  o->SetActive(true);

  EXPECT_TRUE(animator->GetBool("Sleeping"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);

  log::Capture capture;
  animator->SetBool("Run", true);
  animator->SetBool("Run", true);
  EXPECT_FALSE(animator->GetBool("Run"));
  animator->SetBool("Speed", true);  // a Float
  animator->SetBool("Speed", true);
  animator->SetTrigger("Bark");

  EXPECT_EQ(capture.Count("'Run' does not exist"), 1u);
  EXPECT_EQ(capture.Count("'Speed' is a Float, not a Bool"), 1u);
  // The refused SetBool calls left the float at its default, and the current state below comes
  // from the accepted trigger.
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  EXPECT_EQ(animator->CurrentState().name, "Bark");
  EXPECT_TRUE(animator->IsTriggerSet("Bark"));
  engine.Frame(0.02f);
  EXPECT_FALSE(animator->IsTriggerSet("Bark"));
}

}  // namespace
}  // namespace platform
