/*
 * Runs tweens through hand-stepped engine frames and checks the values, callbacks and handles that
 * come out. Most tests set up a tween, step the frames with chosen times, then compare exact
 * floats, so a frame time or duration can't be changed without working out the expected values
 * again. A tween does nothing until a frame runs its update, which is why many checks come in
 * pairs, one before and one after a frame. Later groups cover sequences, rich text and easing
 * curves, the last two partly through plain functions with no engine. The shake tests build
 * engines of their own from a seed so that whole runs can be compared.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/engine_fixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// Frame times below are powers of two so that tween fractions come out exact.
constexpr float kEighth = 0.125f;

// The getter and setter hold a reference to the caller's float, so that float must outlive the
// tween or at least the last frame that updates it. No ease is set here: a test that needs linear
// values must ask for Ease::Linear, otherwise it gets the default OutQuad. With a null target, the
// tween can't be reached by the functions that look tweens up by target.
Tween FloatTo(float& value, float end, float duration, Object* target = nullptr) {
  return tween::To(
      target, [&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}

// Adds no behaviour; it gives tests a component that can be a tween target distinct from the game
// object it sits on.
class Marker : public Component {};

class TweenTest : public EngineTest {
 protected:
  GameObject* Make(const char* name, const Vec3& position = Vec3(0)) {
    GameObject* o = engine().CreateObject(name);
    o->transform()->SetLocalPosition(position);
    return o;
  }
};

}  // namespace

// --- One tween -----------------------------------------------------------------------------------------

TEST_F(TweenTest, FirstFrameConsumesThatFramesTimeWithTheDefaultEase) {
  Transform* t = Make("Box")->transform();
  tween::LocalMove(t, Vec3(4, -2, 8), 1.0f);
  EXPECT_EQ(t->localPosition(), Vec3(0)) << "nothing moves before the tween pass";

  // OutQuad is 1 - (1 - t)^2, so t = 0.25 gives 1 - 0.5625 = 0.4375, and 0.4375 * (4, -2, 8) is
  // the position expected below. Had the first frame only started the tween, the box would still
  // be at zero.
  engine().Frame(0.25f);
  // OutQuad: 0.4375 at a quarter, 0.75 at half time.
  EXPECT_EQ(t->localPosition(), Vec3(1.75f, -0.875f, 3.5f));
  engine().Frame(0.25f);
  EXPECT_EQ(t->localPosition(), Vec3(3, -1.5f, 6));
}

TEST_F(TweenTest, CompletionLandsExactlyOnTheEndAndCallsOnCompleteOnce) {
  Transform* t = Make("Box", Vec3(1, 2, 3))->transform();
  // These coordinates have no exact binary form, and OutBack overshoots before it settles. The
  // exact comparison further down therefore holds only if the last update lands on the end value
  // itself, not on one with rounding left in it.
  const Vec3 end(0.1f, 0.7f, -3.3f);
  int completes = 0, kills = 0;
  Tween move = tween::Move(t, end, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++completes; }).OnKill([&] {
    EXPECT_EQ(completes, 1) << "OnKill comes after OnComplete";
    ++kills;
  });

  // 25 frames of 0.02f add up to a little less than 0.5 in floats; the tween must still end on the 25th.
  RunFrames(24, 0.02f);
  EXPECT_TRUE(move.IsActive());
  EXPECT_EQ(completes, 0);
  engine().Frame(0.02f);
  EXPECT_EQ(t->position(), end);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(move.IsActive());

  // A finished tween no longer drives the transform, and its handle does nothing.
  t->SetPosition(Vec3(9));
  // Kill(true) asks for completion, so if the handle still reached the tween, the box would jump
  // from 9 back to `end` and `completes` would become 2. The OnComplete added on the next line
  // would raise the count in the same way.
  move.Complete();
  move.Kill(true);
  move.SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completes; });
  RunFrames(10, 0.02f);
  EXPECT_EQ(t->position(), Vec3(9));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(move.Elapsed(), 0);

  float v = 2;
  int zero_completes = 0;
  FloatTo(v, 5, 0).OnComplete([&] { ++zero_completes; });
  engine().Frame(0.02f);
  EXPECT_EQ(v, 5) << "a zero-length tween completes on its first update";
  EXPECT_EQ(zero_completes, 1);
}

TEST_F(TweenTest, RelativeFromAndLoopsEndWhereTheyShould) {
  struct Case {
    const char* name;
    std::function<void(Tween&)> setup;
    // Checked before any frame has run, so it separates what the setup call does at once from what
    // the tween does later.
    float after_creation;  // From() jumps at once
    float end;
  };
  // Each row starts at 2 with 10 as the given end. Relative adds the start, 2 + 10 = 12, and From
  // swaps the two ends. Incremental shifts each loop by the distance of one, so three loops end at
  // 2 + 3 * 8 = 26. An even number of yoyo loops finishes back at the start.
  const std::vector<Case> cases = {
      {"to", [](Tween&) {}, 2, 10},
      {"relative", [](Tween& t) { t.SetRelative(); }, 2, 12},
      {"from", [](Tween& t) { t.From(); }, 10, 2},
      {"relative from", [](Tween& t) { t.SetRelative().From(); }, 12, 2},
      {"restart x3", [](Tween& t) { t.SetLoops(3); }, 2, 10},
      {"yoyo x2 comes back", [](Tween& t) { t.SetLoops(2, LoopType::Yoyo); }, 2, 2},
      {"yoyo x3", [](Tween& t) { t.SetLoops(3, LoopType::Yoyo); }, 2, 10},
      {"incremental x3", [](Tween& t) { t.SetLoops(3, LoopType::Incremental); }, 2, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float v = 2;
    Tween t = FloatTo(v, 10, 0.25f).SetEase(Ease::InOutCubic);
    c.setup(t);
    EXPECT_EQ(v, c.after_creation);
    // Eight frames make 1 s, more than the 0.75 s that three loops of 0.25 s take, so every row
    // has finished and its handle must be inactive.
    RunFrames(8, kEighth);
    EXPECT_EQ(v, c.end);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  float v = 0;
  int steps = 0, completes = 0;
  FloatTo(v, 1, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  std::vector<float> seen;
  // Each 0.5 s loop takes four frames and three loops take twelve. The two extra frames show that
  // the value stays at 1 and that no further callback fires.
  for (int i = 0; i < 14; ++i) {
    engine().Frame(kEighth);
    seen.push_back(v);
  }
  const std::vector<float> expected = {0.25f, 0.5f,  0.75f, 1,     0.75f, 0.5f, 0.25f,
                                       0,     0.25f, 0.5f,  0.75f, 1,     1,    1};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessToldOtherwise) {
  struct Case {
    const char* name;
    Vec3 from, to;
    RotateMode mode;
    Vec3 at_quarter, at_half;
  };
  // The start of 350 and end of 10 are 20 degrees apart the short way, so a quarter is 355 and
  // half is 360, the same as 0. With FastBeyond360 the full 720 is kept: a quarter is 180 and half
  // is one whole turn, again 0.
  const std::vector<Case> cases = {
      // 350 -> 10 crosses 0, not 180.
      {"fast", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, {0, 355, 0}, {0, 0, 0}},
      {"beyond 360 spins twice", {0, 0, 0}, {0, 720, 0}, RotateMode::FastBeyond360, {0, 180, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make("Door")->transform();
    t->SetLocalEulerAngles(c.from);
    tween::LocalRotate(t, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    engine().Frame(0.25f);
    // Rotations are compared by the angle between them, since different Euler values, such as 0
    // and 360, can describe the same orientation.
    EXPECT_LT(QuatAngle(t->localRotation(), QuatFromEuler(c.at_quarter)), 0.01f);
    engine().Frame(0.25f);
    EXPECT_LT(QuatAngle(t->localRotation(), QuatFromEuler(c.at_half)), 0.01f);
    RunFrames(2, 0.25f);
    EXPECT_LT(QuatAngle(t->localRotation(), QuatFromEuler(c.to)), 0.01f);
  }

  Transform* t = Make("Valve")->transform();
  const Quat end = QuatAngleAxis(120, Vec3(1, 1, 0));
  tween::RotateQuaternion(t, end, 0.5f).SetEase(Ease::OutBack);
  RunFrames(4, kEighth);
  EXPECT_LT(QuatAngle(t->rotation(), end), 0.01f);
}

// --- Time ------------------------------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotRealTimeOnes) {
  float scaled = 0, real = 0;
  int scaled_starts = 0, scaled_calls = 0, real_calls = 0;
  FloatTo(scaled, 1, 1).SetEase(Ease::Linear).OnStart([&] { ++scaled_starts; });
  // SetUpdate(true) puts this tween on real time; the last argument of the second DelayedCall
  // below does the same for a delayed call.
  FloatTo(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  tween::DelayedCall(0.25f, [&] { ++scaled_calls; });
  tween::DelayedCall(
      0.25f, [&] { ++real_calls; }, true);

  engine().time().timeScale = 0;
  // Half a second of real time passes with no scaled time. The real tween reaches 0.5 and its 0.25
  // s call fires, while the scaled tween doesn't even get its OnStart.
  RunFrames(4, kEighth);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(scaled_starts, 0);
  EXPECT_EQ(scaled_calls, 0);
  EXPECT_EQ(real, 0.5f);
  EXPECT_EQ(real_calls, 1);

  engine().time().timeScale = 1;
  // Only these 0.25 s count for the scaled tweens, so nothing is caught up from the stopped
  // frames. The scaled call is due exactly at 0.25 s and fires on that frame; the real one must
  // not fire again.
  RunFrames(2, kEighth);
  EXPECT_EQ(scaled, 0.25f);
  EXPECT_EQ(scaled_starts, 1);
  EXPECT_EQ(scaled_calls, 1);
  EXPECT_EQ(real_calls, 1);
}

TEST_F(TweenTest, DelayAndPauseAreNotCountedAsPlayedTime) {
  GameObject* box = Make("Box");
  float v = 0;
  Tween t = FloatTo(v, 1, 1, box).SetEase(Ease::Linear).SetDelay(0.25f).SetLoops(2);
  // Duration() covers both loops but not the delay, 2 * 1 s; with false it gives a single loop.
  EXPECT_EQ(t.Duration(), 2);
  EXPECT_EQ(t.Duration(false), 1);

  // Of these 0.5 s, the first 0.25 s is used up by the delay, which leaves 0.25 s of play.
  RunFrames(4, kEighth);
  EXPECT_EQ(t.Elapsed(), 0.25f);
  EXPECT_EQ(v, 0.25f);

  EXPECT_EQ(tween::Pause(box), 1);
  RunFrames(4, kEighth);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(t.Elapsed(), 0.25f);
  EXPECT_EQ(tween::Play(box), 1);
  // One more second brings the played time to 0.25 + 1 = 1.25 s: one finished loop and 0.25 s of
  // the second. The four paused frames add nothing.
  RunFrames(8, kEighth);
  EXPECT_EQ(t.Elapsed(), 1.25f);
  EXPECT_EQ(t.Elapsed(false), 0.25f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_EQ(v, 0.25f);
}

// --- Ends decided from outside -----------------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetFindsAnObjectThroughItsTransformAndBack) {
  struct Case {
    bool pass_transform;
    bool complete;
  };
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.pass_transform ? "transform" : "game object") +
                 (c.complete ? ", complete" : ""));
    GameObject* door = Make("Door");
    auto* marker = door->AddComponent<Marker>();
    GameObject* other = Make("Other");
    float alpha = 1, glow = 0;
    int completes = 0, kills = 0;
    // This tween is created from the transform and the next one is given the game object as
    // target. Killing through either must find both, hence the count of 2 below, while `kills`
    // stays at 1 because only this one has an OnKill.
    tween::LocalMove(door->transform(), Vec3(0, 0, 2), 1)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    FloatTo(alpha, 0, 1, door).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    FloatTo(glow, 1, 1, marker);  // a component is a target of its own
    tween::LocalMove(other->transform(), Vec3(5), 1);
    engine().Frame(0.25f);

    Object* target = c.pass_transform ? static_cast<Object*>(door->transform()) : door;
    EXPECT_EQ(tween::Kill(target, c.complete), 2);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, c.complete ? 2 : 0);
    // Without completion the values stay where the one 0.25 s frame left them: z at 0.25 * 2 = 0.5
    // and alpha at 1 - 0.25 = 0.75. With it they jump to their ends and OnComplete runs.
    EXPECT_EQ(door->transform()->localPosition(), c.complete ? Vec3(0, 0, 2) : Vec3(0, 0, 0.5f));
    EXPECT_EQ(alpha, c.complete ? 0 : 0.75f);
    EXPECT_FALSE(tween::IsTweening(door));
    EXPECT_FALSE(tween::IsTweening(door->transform()));
    EXPECT_TRUE(tween::IsTweening(marker));
    EXPECT_TRUE(tween::IsTweening(other));

    const Vec3 held = door->transform()->localPosition();
    // Two seconds is longer than any of the 1 s tweens had left, so a killed tween that was still
    // running would show up here, and the marker's tween has time to finish.
    RunFrames(8, 0.25f);
    EXPECT_EQ(door->transform()->localPosition(), held);
    EXPECT_EQ(completes, c.complete ? 2 : 0);
    EXPECT_EQ(glow, 1);
    // The lambdas refer to locals of this pass, so no tween may stay active into the next one.
    tween::KillAll();
  }
}

TEST_F(TweenTest, KillByIdAndKillAll) {
  float a = 0, b = 0, c = 0;
  FloatTo(a, 1, 1).SetId("door");
  FloatTo(b, 1, 1).SetId("door");
  FloatTo(c, 1, 1).SetEase(Ease::Linear).SetId(7);
  EXPECT_EQ(tween::Kill("door"), 2);
  // The second kill returns 0 because killed tweens no longer count as matches.
  EXPECT_EQ(tween::Kill("door"), 0);
  EXPECT_EQ(tween::Kill(8), 0);
  RunFrames(2, 0.25f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 0.5f);
  // Only the tween with id 7 is left, so one is killed, and completing it takes `c` from 0.5
  // straight to 1.
  EXPECT_EQ(tween::KillAll(true), 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(engine().tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectDiesSilently) {
  GameObject* lamp = Make("Lamp");
  auto* marker = lamp->AddComponent<Marker>();
  float glow = 0;
  int setter_calls_after_destroy = 0, callbacks = 0;
  bool destroyed = false;
  // Shared by every callback that must stay silent, OnKill included, so one check for zero at the
  // end covers them all.
  auto count = [&] { ++callbacks; };
  Tween fade = tween::To(
                   lamp, [&] { return glow; },
                   [&](float v) {
                     glow = v;
                     // Adds 0 until `destroyed` is set and 1 per call after that, so setter calls
                     // made while the lamp still exists aren't counted.
                     setter_calls_after_destroy += destroyed;
                   },
                   1.0f, 1.0f)
                   .OnComplete(count)
                   .OnKill(count)
                   .OnUpdate([&] { callbacks += destroyed; });
  // The target here is a component, so the call has to die when the game object that owns the
  // component is destroyed.
  Tween call = tween::DelayedCall(0.5f, count).SetTarget(marker).OnKill(count);
  // Inside a sequence the dead target's tween leaves the timeline; the rest plays on.
  bool after = false;
  Sequence s = tween::NewSequence();
  s.Append(tween::LocalMove(lamp->transform(), Vec3(1), 0.5f).OnComplete(count)).AppendCallback([&] {
    after = true;
  });

  // Destroyed by its own last OnUpdate: the OnComplete that would follow is not called either.
  GameObject* bulb = Make("Bulb");
  float light = 0;
  FloatTo(light, 1, 0.25f, bulb)
      .OnUpdate([&] {
        // Comparing with 1 is exact because the last update lands on the end value. That update
        // comes on the second 0.125 s frame.
        if (light == 1) engine().Destroy(bulb);
      })
      .OnComplete(count);

  RunFrames(2, kEighth);
  EXPECT_EQ(light, 1);
  engine().Destroy(lamp);
  destroyed = true;
  RunFrames(16, kEighth);

  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(setter_calls_after_destroy, 0);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_TRUE(after);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillOrStartTweens) {
  float a = 0, b = 0, c = 0, d = 0;
  int b_completes = 0, b_kills = 0, a_completes = 0, a_kills = 0;
  // Declared before the tweens exist so that the callbacks can capture the handles by reference.
  // Both are assigned before a callback uses them.
  Tween tb, tc;
  Tween ta = FloatTo(a, 1, 0.25f).SetEase(Ease::Linear);
  ta.OnUpdate([&] { tb.Kill(); }).OnComplete([&] {
    ++a_completes;
    tc = FloatTo(c, 1, 0.25f).SetEase(Ease::Linear);
    ta.Kill();  // itself, from its own OnComplete
    ta.Complete();
  });
  ta.OnKill([&] { ++a_kills; });
  // Created after `ta`, so it is later in the frame's walk when `ta` kills it.
  tb = FloatTo(b, 1, 0.25f).OnComplete([&] { ++b_completes; }).OnKill([&] { ++b_kills; });

  // `ta` reaches half way, and its OnUpdate kills `tb` before the walk gets to it. That is why `b`
  // is still 0 although its OnKill has run.
  engine().Frame(kEighth);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(b_kills, 1);

  // `ta` now finishes. Kill and Complete on itself from inside its own OnComplete must neither run
  // that callback again nor cause a second OnKill.
  engine().Frame(kEighth);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(a_completes, 1);
  EXPECT_EQ(a_kills, 1);
  EXPECT_TRUE(tc.IsActive());
  EXPECT_EQ(c, 0) << "a tween started in a callback waits for the next frame";

  engine().Frame(kEighth);
  EXPECT_EQ(c, 0.5f);
  EXPECT_EQ(b_completes, 0);

  // Killing everything from inside the pass, the caller included.
  FloatTo(d, 1, 1).OnUpdate([] { tween::KillAll(); });
  engine().Frame(kEighth);
  EXPECT_EQ(engine().tweens().ActiveCount(), 0u);
  EXPECT_FALSE(tc.IsActive());
  // Whatever `c` reached during the frame that killed everything is kept, and one more frame must
  // not change it.
  const float c_then = c;
  engine().Frame(kEighth);
  EXPECT_EQ(c, c_then);
}

// --- Sequences ---------------------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacksOnOneTimeline) {
  Transform* t = Make("Box")->transform();
  float glow = 0;
  std::vector<std::pair<std::string, double>> timeline;
  // `what` is captured by copy because the parameter is gone once `mark` returns. The engine time
  // is noted when the callback runs; with frames of 1/8 s it is exact and can be compared with ==.
  auto mark = [&](std::string what) {
    return [&timeline, this, what] { timeline.emplace_back(what, engine().time().time); };
  };
  auto traced = [&](Tween tw, const std::string& name) {
    return tw.SetEase(Ease::Linear).OnStart(mark(name + "+")).OnComplete(mark(name + "-"));
  };

  Sequence s = tween::NewSequence();
  s.Append(traced(tween::LocalMoveX(t, 1, 0.5f), "A"))
      .Join(traced(tween::Scale(t, 2, 0.25f), "B"))
      .AppendInterval(0.25f)
      .AppendCallback(mark("callback"))
      .Insert(0.25f, traced(FloatTo(glow, 1, 0.5f), "C"))
      .Append(traced(tween::LocalMoveY(t, 3, 0.25f).SetDelay(0.125f), "D"))
      .PrependInterval(0.25f)
      .OnComplete(mark("sequence-"));
  // A takes 0 to 0.5 and the interval extends the end to 0.75, where D is appended with 0.125 of
  // delay and 0.25 of movement, ending at 1.125. PrependInterval then shifts everything by 0.25,
  // giving 1.375. Inside a sequence a tween's delay does take up time on the timeline.
  EXPECT_EQ(s.Duration(), 1.375f);

  // At 0.5 s the timeline is 0.25 s past the prepended interval: A is half way and the shorter B
  // has just finished.
  RunFrames(4, kEighth);
  EXPECT_EQ(t->localPosition().x, 0.5f);
  EXPECT_EQ(t->localScale(), Vec3(2));
  RunFrames(8, kEighth);

  // The order of entries with equal times is checked too. C ends before the callback at 1.0
  // although the callback was added first.
  const std::vector<std::pair<std::string, double>> expected = {
      {"A+", 0.25}, {"B+", 0.25},      {"B-", 0.5},   {"C+", 0.5},   {"A-", 0.75},
      {"C-", 1.0},  {"callback", 1.0}, {"D+", 1.125}, {"D-", 1.375}, {"sequence-", 1.375},
  };
  EXPECT_EQ(timeline, expected);
  EXPECT_EQ(t->localPosition(), Vec3(1, 3, 0));
  EXPECT_EQ(glow, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceLoopsReplayTheirTimeline) {
  struct Case {
    const char* name;
    LoopType type;
    float dt;
    std::vector<float> x;
  };
  // One loop lasts 0.5 s, with x going 0 to 1 and then 1 to 3. In the long-frame row, 0.3125 s is
  // a quarter into the second move, x = 1.5. At 0.625 s the yoyo is back at 0.375 on the timeline,
  // x = 2, and at 0.9375 s at 0.0625, x = 0.25. The fourth frame passes the end and lands on 0.
  const std::vector<Case> cases = {
      // At the exact loop boundary the next loop has begun.
      {"restart", LoopType::Restart, kEighth, {0.5f, 1, 2, 0, 0.5f, 1, 2, 3}},
      {"yoyo", LoopType::Yoyo, kEighth, {0.5f, 1, 2, 3, 2, 1, 0.5f, 0}},
      // The third frame goes back across both moves at once.
      {"yoyo, long frames", LoopType::Yoyo, 0.3125f, {1.5f, 2, 0.25f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = Make("Box")->transform();
    int at_start = 0, between = 0, loops_done = 0;
    // The second move starts where the first ended: start values are read when a tween starts.
    tween::NewSequence()
        .InsertCallback(0, [&] { ++at_start; })
        .Append(tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++between; })
        .Append(tween::LocalMoveX(t, 3, 0.25f).SetEase(Ease::Linear))
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++loops_done; });
    std::vector<float> x;
    for (size_t i = 0; i < c.x.size(); ++i) {
      engine().Frame(c.dt);
      x.push_back(t->localPosition().x);
    }
    EXPECT_EQ(x, c.x);
    // Once per loop: a restart starts over without playing back, a yoyo passes each one going back.
    EXPECT_EQ(at_start, 2);
    EXPECT_EQ(between, 2);
    EXPECT_EQ(loops_done, 2);
  }
}

// --- Text
// ----------------------------------------------------------------------------------------------------

TEST(TweenText, VisibleRichTextKeepsTagsWholeAndClosed) {
  struct Case {
    std::string full;
    size_t visible;
    std::string expected;
  };
  // Tags cost no visible characters. An opening tag appears only once a character after it is
  // shown, and tags still open at the cut are closed, innermost first, in the spelling they were
  // opened with. The short colour form closes with </color>, while <br> and <sprite> get no
  // closing tag. Counting is by UTF-8 character, not byte, and a < that doesn't form a tag counts
  // as text.
  const std::vector<Case> cases = {
      {"<color=#FF0000>red</color> fox", 0, ""},
      {"<color=#FF0000>red</color> fox", 1, "<color=#FF0000>r</color>"},
      {"<color=#FF0000>red</color> fox", 3, "<color=#FF0000>red</color>"},
      {"<color=#FF0000>red</color> fox", 4, "<color=#FF0000>red</color> "},
      {"<color=#FF0000>red</color> fox", 7, "<color=#FF0000>red</color> fox"},
      {"a<b>bc</b>d", 1, "a"},
      {"a<b>bc</b>d", 2, "a<b>b</b>"},
      {"<size=20><b>héllo</b></size>!", 2, "<size=20><b>hé</b></size>"},
      {"<size=20><b>héllo</b></size>!", 5, "<size=20><b>héllo</b></size>"},
      {"<B>Ünïcödé</B>", 3, "<B>Ünï</B>"},
      {"日本語のテキスト", 2, "日本"},
      {"<#00FF00>go</color>", 1, "<#00FF00>g</color>"},
      {"a<sprite=1>b", 1, "a"},
      {"line<br>two", 5, "line<br>t"},
      {"<b>never closed", 2, "<b>ne</b>"},
      {"x < y", 3, "x <"},
      {"<color=red", 3, "<co"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full + " @" + std::to_string(c.visible));
    EXPECT_EQ(tween::VisibleRichText(c.full, c.visible), c.expected);
  }

  // A lone UTF-8 lead byte, as in the last entry, still counts as one character.
  const std::vector<std::pair<std::string, size_t>> lengths = {
      {"<b>héllo</b>", 5}, {"日本語", 3}, {"a < b", 5}, {"<size=20></size>", 0}, {"", 0}, {"\xC3", 1}};
  for (const auto& [text, length] : lengths) EXPECT_EQ(tween::RichTextLength(text), length) << text;
}

TEST_F(TweenTest, TypeTextRevealsCharactersOverItsDuration) {
  struct Case {
    bool rich;
    std::vector<std::string> frames;
  };
  // With rich text there are 8 visible characters, so the quarters show 2, 4, 6 and 8. Without it
  // the shown count is rounded down: 15 * 0.25 = 3.75 gives 3, then 7.5 gives 7 and 11.25 gives
  // 11.
  const std::vector<Case> cases = {
      {true, {"<b>Hi</b>", "<b>Hi</b> t", "<b>Hi</b> the", "<b>Hi</b> there"}},
      // Without rich text the tags are just characters: 15 of them.
      {false, {"<b>", "<b>Hi</", "<b>Hi</b> t", "<b>Hi</b> there"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rich ? "rich" : "plain");
    GameObject* label = Make("Label");
    std::string shown = "old";
    tween::TypeText(
        label, [&](const std::string& s) { shown = s; }, "<b>Hi</b> there", 1.0f, c.rich)
        .SetEase(Ease::Linear);
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
      engine().Frame(0.25f);
      frames.push_back(shown);
    }
    EXPECT_EQ(frames, c.frames);
  }
}

// --- Curves
// ----------------------------------------------------------------------------------------------------

TEST(TweenEase, CurvesEndExactlyAndPassKnownPoints) {
  // Adding or removing an ease changes this count, which is a reminder to look at the known points
  // below as well.
  ASSERT_EQ(EnumTable(Ease{}).size(), 31u);
  for (const auto& entry : EnumTable(Ease{})) {
    SCOPED_TRACE(entry.name);
    // Exact equality matters at both ends: a plain 2^(10(t - 1)) curve, for one, would give about
    // 0.001 at 0 instead of 0.
    EXPECT_EQ(EaseValue(entry.value, 0), 0);
    EXPECT_EQ(EaseValue(entry.value, 1), 1);
    EXPECT_EQ(EnumFromString<Ease>(entry.name), entry.value);
  }
  struct Case {
    Ease ease;
    float t, expected;
  };
  // In and Out forms mirror each other, so at 0.5 their values add up to 1, as with InBounce
  // 0.234375 and OutBounce 0.765625. Back and Elastic leave the 0 to 1 range on purpose.
  // InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EnumToString(c.ease)));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

// --- Shakes
// ----------------------------------------------------------------------------------------------------

namespace {

struct ShakeRun {
  std::vector<Vec3> positions;
  Quat final_rotation;
  Vec3 final_scale;
};

// Plays the same three effects on a fresh engine, so the seed is the only thing that differs
// between runs.
ShakeRun RunShake(uint64_t seed) {
  Engine engine(seed);
  GameObject* o = engine.CreateObject("Camera");
  Transform* t = o->transform();
  // The pose is not zero, so returning to the start can be told apart from being reset to the
  // origin.
  t->SetLocalPosition(Vec3(1, 2, 3));
  t->SetLocalEulerAngles(Vec3(10, 20, 0));
  tween::ShakePosition(t, 0.5f, 0.4f);
  tween::ShakeRotation(t, 0.5f, 15);
  tween::PunchScale(t, Vec3(0.5f), 0.5f);
  ShakeRun run;
  // Thirty frames make 0.6 s, past the 0.5 s of each effect, so the last position, rotation and
  // scale are those left after everything has ended.
  for (int i = 0; i < 30; ++i) {
    engine.Frame(0.02f);
    run.positions.push_back(t->localPosition());
  }
  run.final_rotation = t->localRotation();
  run.final_scale = t->localScale();
  return run;
}

}  // namespace

TEST(TweenShake, ShakesReturnToTheStartAndRepeatForASeed) {
  const ShakeRun a = RunShake(42), b = RunShake(42), other = RunShake(43);
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_NE(a.positions, other.positions);

  float furthest = 0;
  // Distance is measured from the start position set in RunShake; the two must be changed
  // together.
  for (const Vec3& p : a.positions) furthest = std::max(furthest, glm::length(p - Vec3(1, 2, 3)));
  EXPECT_GT(furthest, 0.1f) << "it did shake";
  // The small margin allows for float rounding in the length.
  EXPECT_LE(furthest, 0.4f + 1e-4f) << "never further than the strength";

  EXPECT_EQ(a.positions.back(), Vec3(1, 2, 3));
  EXPECT_LT(QuatAngle(a.final_rotation, QuatFromEuler(Vec3(10, 20, 0))), 1e-3f);
  EXPECT_EQ(a.final_scale, Vec3(1));
}
