#include "world/figure_pose.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/animator.h"
#include "platform/engine.h"

namespace sneakout {
namespace {

using platform::Vec3;
using Joint = FigurePose::Joint;
using Action = FigurePose::Action;

constexpr float kTau = 6.2831853f;

// Order of FigurePose::Joint.
constexpr std::string_view kPivotNames[FigurePose::kJointCount] = {
    "Figure", "Hips",  "Torso",  "Neck",   "Jaw",    "Shoulder L", "Shoulder R", "Elbow L", "Elbow R",
    "Hip L",  "Hip R", "Knee L", "Knee R", "Leg FL", "Leg FR",     "Leg BL",     "Leg BR",  "Tail"};

platform::Transform* FindBelow(platform::Transform* t, std::string_view name) {
  for (platform::Transform* child : t->children()) {
    if (child->gameObject()->name() == name) return child;
    if (platform::Transform* found = FindBelow(child, name)) return found;
  }
  return nullptr;
}

float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// 0 before `from`, 1 after `to`, eased in between.
float Ramp(float t, float from, float to) {
  return Smooth((t - from) / (to - from));
}

struct Pose {
  std::array<Vec3, FigurePose::kJointCount>& turn;
  std::array<Vec3, FigurePose::kJointCount>& move;
  Vec3& Turn(Joint j) { return turn[static_cast<int>(j)]; }
  Vec3& Move(Joint j) { return move[static_cast<int>(j)]; }
};

}  // namespace

FigurePose::Action FigurePose::ActionOf(std::string_view state) {
  struct Name {
    std::string_view name;
    Action action;
  };
  static constexpr Name kNames[] = {
      {"Walk", Action::Walk},  {"Run", Action::Run},       {"Sit", Action::Sit},
      {"Cook", Action::Cook},  {"Dry", Action::Dry},       {"Hit React", Action::Flinch},
      {"Hit", Action::Flinch}, {"Attack", Action::Attack}, {"Sleep", Action::Sleep}};
  for (const Name& n : kNames)
    if (n.name == state) return n.action;
  return Action::Idle;
}

void FigurePose::Start() {
  FindPivots();
}

void FigurePose::FindPivots() {
  found_ = true;
  for (int i = 0; i < kJointCount; ++i) {
    Pivot& p = joints_[i];
    p.pivot = FindBelow(transform(), kPivotNames[i]);
    if (platform::Transform* t = p.pivot.Get()) {
      p.restPosition = t->localPosition();
      p.restRotation = t->localRotation();
    }
  }
}

void FigurePose::LateUpdate() {
  if (!found_) FindPivots();
  const float dt = platform::Current().time().deltaTime;
  if (const platform::Animator* animator = GetComponent<platform::Animator>()) {
    const platform::AnimatorState& state = animator->CurrentState();
    if (state.serial != serial_) {
      serial_ = state.serial;
      const Action next = ActionOf(state.name);
      // Asking again for what it already does (walking on after a waypoint) keeps the motion going;
      // only a new action, or a one-off asked for again, starts over from the pose on show.
      if (next != action_ || next == Action::Attack) {
        action_ = next;
        actionTime_ = 0;
        from_ = shown_;
        blend_ = 0;
      }
    }
  }
  actionTime_ += dt;
  if (action_ == Action::Walk || action_ == Action::Run)
    phase_ = std::fmod(phase_ + dt * (action_ == Action::Run ? runCadence : walkCadence), 1.0f);
  blend_ = blendSeconds > 0 ? std::min(1.0f, blend_ + dt / blendSeconds) : 1.0f;

  Evaluate(action_, actionTime_, target_);
  const float s = Smooth(blend_);
  for (int i = 0; i < kJointCount; ++i) {
    shown_.turn[i] = glm::mix(from_.turn[i], target_.turn[i], s);
    shown_.move[i] = glm::mix(from_.move[i], target_.move[i], s);
  }
  Apply();
}

void FigurePose::Apply() {
  for (int i = 0; i < kJointCount; ++i) {
    platform::Transform* t = joints_[i].pivot.Get();
    if (!t) continue;
    t->SetLocalPosition(joints_[i].restPosition + shown_.move[i]);
    t->SetLocalRotation(joints_[i].restRotation * platform::QuatFromEuler(shown_.turn[i]));
  }
}

void FigurePose::Evaluate(Action action, float t, Offsets& out) const {
  out.turn.fill(Vec3(0));
  out.move.fill(Vec3(0));
  if (fourLegs)
    EvaluateDog(action, t, out);
  else
    EvaluatePerson(action, t, out);
}

// Angles: a positive pitch (x) swings a limb that hangs down backwards and tips a body forwards; a
// positive roll (z) swings a hanging limb towards +x, the figure's right. Legs and arms swing in
// opposition, the knee folds while its leg swings forward, and the hips drop as the legs part so that
// the feet stay on the floor.
void FigurePose::EvaluatePerson(Action action, float t, Offsets& out) const {
  Pose p{out.turn, out.move};
  const float legLength = joints_[static_cast<int>(Joint::Hips)].restPosition.y;
  // Arms hang a little away from the body in every pose that does not use them.
  p.Turn(Joint::ShoulderL) = {0, 0, -5};
  p.Turn(Joint::ShoulderR) = {0, 0, 5};
  p.Turn(Joint::ElbowL) = p.Turn(Joint::ElbowR) = {-8, 0, 0};
  switch (action) {
    case Action::Idle: {
      const float breath = std::sin(kTau * 0.25f * t);
      p.Turn(Joint::Torso).x = 1.5f * breath;
      p.Turn(Joint::Neck).y = 8 * std::sin(kTau * 0.07f * t);
      break;
    }
    case Action::Walk:
    case Action::Run: {
      const bool run = action == Action::Run;
      const float legSwing = run ? 48.0f : 26.0f, armSwing = run ? 50.0f : 22.0f;
      const float a = kTau * phase_;
      const float s = std::sin(a), c = std::cos(a);
      p.Turn(Joint::HipL).x = -legSwing * s;
      p.Turn(Joint::HipR).x = legSwing * s;
      // Each knee folds during its leg's swing forward, more when running.
      const float fold = run ? 75.0f : 30.0f;
      p.Turn(Joint::KneeL).x = 5 + fold * std::max(0.0f, c);
      p.Turn(Joint::KneeR).x = 5 + fold * std::max(0.0f, -c);
      p.Turn(Joint::ShoulderL).x = armSwing * s;
      p.Turn(Joint::ShoulderR).x = -armSwing * s;
      p.Turn(Joint::ElbowL).x = p.Turn(Joint::ElbowR).x = run ? -80.0f : -15.0f;
      p.Turn(Joint::Torso).x = run ? 14.0f : 3.0f;
      p.Turn(Joint::Hips).y = (run ? 8.0f : 5.0f) * s;
      const float spread = glm::radians(legSwing * std::fabs(s));
      p.Move(Joint::Hips).y = -legLength * (1 - std::cos(spread)) + (run ? 0.15f * std::fabs(c) : 0.0f);
      break;
    }
    case Action::Sit:
      p.Move(Joint::Figure) = {0, 0, -sitBack};
      p.Move(Joint::Hips).y = sitHeight - legLength;
      p.Turn(Joint::HipL).x = p.Turn(Joint::HipR).x = -88;
      p.Turn(Joint::HipL).z = -4;
      p.Turn(Joint::HipR).z = 4;
      p.Turn(Joint::KneeL).x = p.Turn(Joint::KneeR).x = 84;
      p.Turn(Joint::Torso).x = -12 + std::sin(kTau * 0.2f * t);  // leaning into the back rest
      p.Turn(Joint::Neck).x = 10;
      p.Turn(Joint::ShoulderL) = {-30, 0, -3};
      p.Turn(Joint::ShoulderR) = {-30, 0, 3};
      p.Turn(Joint::ElbowL).x = p.Turn(Joint::ElbowR).x = -45;  // hands on the thighs
      break;
    case Action::Cook: {
      // Stirring a pot on the hob: the right hand circles in front, the left steadies the pan.
      const float a = kTau * 0.7f * t;
      p.Turn(Joint::Torso).x = 12;
      p.Turn(Joint::Neck).x = 20;
      p.Turn(Joint::ShoulderR) = {-62 + 10 * std::sin(a), -12 + 14 * std::cos(a), 6};
      p.Turn(Joint::ElbowR).x = -40 + 8 * std::cos(a);
      p.Turn(Joint::ShoulderL) = {-48, 10, -8};
      p.Turn(Joint::ElbowL).x = -50;
      break;
    }
    case Action::Dry: {
      // Pegging laundry on the line: both arms up, reaching in turn.
      const float a = kTau * 0.5f * t;
      p.Turn(Joint::ShoulderL) = {-150 + 12 * std::sin(a), 0, -8};
      p.Turn(Joint::ShoulderR) = {-150 - 12 * std::sin(a), 0, 8};
      p.Turn(Joint::ElbowL).x = p.Turn(Joint::ElbowR).x = -25;
      p.Turn(Joint::Neck).x = -18;
      p.Turn(Joint::Torso).x = -4;
      break;
    }
    case Action::Flinch: {
      // Struck by the spray: reeling back, hands to the face, trembling.
      const float in = Ramp(t, 0, 0.15f);
      const float shake = 3 * std::sin(kTau * 7 * t);
      p.Turn(Joint::Torso).x = -14 * in + shake * 0.5f;
      p.Turn(Joint::Neck).x = -12 * in + shake;
      p.Turn(Joint::ShoulderL) = {-105 * in, 0, 12 * in};
      p.Turn(Joint::ShoulderR) = {-105 * in, 0, -12 * in};
      p.Turn(Joint::ElbowL).x = p.Turn(Joint::ElbowR).x = -115 * in;
      p.Turn(Joint::KneeL).x = p.Turn(Joint::KneeR).x = 18 * in;
      p.Turn(Joint::HipL).x = p.Turn(Joint::HipR).x = -9 * in;
      p.Move(Joint::Hips).y = -0.15f * in;
      break;
    }
    case Action::Attack: {
      // The slap: the right arm drawn back at shoulder height, swung across fast, then let down.
      const float draw = Ramp(t, 0, 0.25f), swing = Ramp(t, 0.3f, 0.42f), down = Ramp(t, 0.7f, 1.1f);
      const float yaw = 75 * draw - 130 * swing + 55 * down;
      p.Turn(Joint::ShoulderR) = {-85 * (draw - down) - 5, yaw, 5};
      p.Turn(Joint::ElbowR).x = -35 * draw + 25 * swing + 2 * down;
      p.Turn(Joint::Torso).y = 18 * draw - 36 * swing + 18 * down;
      p.Turn(Joint::Torso).x = 6 * swing * (1 - down);
      p.Turn(Joint::ShoulderL) = {-20 * (draw - down), 0, -10};
      break;
    }
    case Action::Sleep:
      break;
  }
}

// The dog: a negative pitch lifts the head (it sits in front of its pivot) and a positive one the tail
// (behind); the legs hang from the body like a person's.
void FigurePose::EvaluateDog(Action action, float t, Offsets& out) const {
  Pose p{out.turn, out.move};
  switch (action) {
    case Action::Walk:
    case Action::Run: {
      const float swing = action == Action::Run ? 40.0f : 22.0f;
      const float s = std::sin(kTau * phase_);
      p.Turn(Joint::LegFL).x = p.Turn(Joint::LegBR).x = -swing * s;
      p.Turn(Joint::LegFR).x = p.Turn(Joint::LegBL).x = swing * s;
      p.Turn(Joint::Tail) = {30, 20 * std::sin(kTau * 2 * t), 0};
      break;
    }
    case Action::Attack: {
      // Two barks, as in its sound: head up, the jaw snapping open, the body jolting with each.
      const float up = Ramp(t, 0, 0.12f);
      float bark = 0;
      for (float at : {0.15f, 0.44f}) {
        const float x = (t - at) / 0.17f;
        if (x > 0 && x < 1) bark = std::max(bark, std::sin(3.1415927f * x));
      }
      p.Turn(Joint::Neck).x = -22 * up - 8 * bark;
      p.Turn(Joint::Jaw).x = 38 * bark;
      p.Turn(Joint::Torso).x = -4 * bark;
      p.Move(Joint::Torso) = {0, 0.08f * bark, -0.15f * bark};
      p.Turn(Joint::LegFL).x = p.Turn(Joint::LegFR).x = -6 * up;  // braced
      p.Turn(Joint::LegBL).x = p.Turn(Joint::LegBR).x = 6 * up;
      p.Turn(Joint::Tail) = {50 * up, 0, 0};
      break;
    }
    case Action::Sleep: {
      // Lying on its bed: the body down, front legs stretched forward, back legs out behind, the head
      // on the paws and the tail curled round.
      const float breath = std::sin(kTau * 0.25f * t);
      p.Move(Joint::Torso).y = -lieHeight + 0.03f * breath;
      p.Turn(Joint::LegFL).x = p.Turn(Joint::LegFR).x = -84;
      p.Turn(Joint::LegBL).x = p.Turn(Joint::LegBR).x = 84;
      p.Turn(Joint::Neck).x = 24;
      p.Turn(Joint::Tail) = {-35, 65, 0};
      break;
    }
    default: {
      // Awake on its bed: looking about, wagging now and then.
      p.Turn(Joint::Neck).y = 15 * std::sin(kTau * 0.09f * t);
      p.Turn(Joint::Tail) = {20, 22 * std::sin(kTau * 2.2f * t) * Smooth(std::sin(kTau * 0.15f * t)), 0};
      p.Turn(Joint::Torso).x = 0.8f * std::sin(kTau * 0.3f * t);
      break;
    }
  }
}

}  // namespace sneakout
