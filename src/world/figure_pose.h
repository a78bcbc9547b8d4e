#pragma once
// The people of the house have no animated meshes: their figures are primitives hung on pivot objects,
// and this component poses the pivots from what the figure's Animator was last asked to play ("Walk",
// "Run", "Sit", "Cook", "Attack", ...). It runs in the late update, after the behaviour has asked.
//
// The pivots are found by name under the component's object, anywhere below it, once at start:
//   Figure                      the whole figure: moved back onto a seat, lowered to lie down
//   Hips, Torso, Neck, Jaw      the pelvis, the upper body (the dog's body), the head, the dog's jaw
//   Shoulder L/R, Elbow L/R     a person's arms
//   Hip L/R, Knee L/R           a person's legs
//   Leg FL/FR/BL/BR, Tail       a dog's legs (front and back) and tail
// A pivot that is missing is simply not posed. Each pose is an offset from the pivot's pose in the
// scene (its rest pose): a rotation in degrees and, for Figure, Hips and Torso, a move.

#include <array>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class FigurePose : public platform::Component {
 public:
  enum class Joint {
    Figure,
    Hips,
    Torso,
    Neck,
    Jaw,
    ShoulderL,
    ShoulderR,
    ElbowL,
    ElbowR,
    HipL,
    HipR,
    KneeL,
    KneeR,
    LegFL,
    LegFR,
    LegBL,
    LegBR,
    Tail,
  };
  static constexpr int kJointCount = static_cast<int>(Joint::Tail) + 1;

  // What the figure is doing, from the animator's last request.
  enum class Action { Idle, Walk, Run, Sit, Cook, Dry, Flinch, Attack, Sleep };

  bool fourLegs = false;      // a dog: "Attack" is its bark, "Sleep" lies it down
  float blendSeconds = 0.3f;  // time taken to pass from one pose into the next
  float walkCadence = 1.1f;   // strides (left and right step) per second
  float runCadence = 1.7f;
  float sitBack = 0;    // how far behind the figure's feet its seat is
  float sitHeight = 2;  // height of the hip joints when seated
  float lieHeight = 0;  // how far the body comes down when the dog lies

  template <class F>
  static void Reflect(F& f) {
    f.Field("fourLegs", &FigurePose::fourLegs);
    f.Field("blendSeconds", &FigurePose::blendSeconds);
    f.Field("walkCadence", &FigurePose::walkCadence);
    f.Field("runCadence", &FigurePose::runCadence);
    f.Field("sitBack", &FigurePose::sitBack);
    f.Field("sitHeight", &FigurePose::sitHeight);
    f.Field("lieHeight", &FigurePose::lieHeight);
  }

  void Start() override;
  void LateUpdate() override;

  Action action() const { return action_; }
  platform::Transform* pivot(Joint j) const { return joints_[static_cast<int>(j)].pivot.Get(); }

  // The animator's state name as an action; names the figure has no pose for stand idle.
  static Action ActionOf(std::string_view state);

 private:
  struct Offsets {
    std::array<platform::Vec3, kJointCount> turn{};  // degrees
    std::array<platform::Vec3, kJointCount> move{};
  };
  struct Pivot {
    platform::Handle<platform::Transform> pivot;
    platform::Vec3 restPosition{0, 0, 0};
    platform::Quat restRotation{1, 0, 0, 0};
  };

  void FindPivots();
  // The pose of `action` `t` seconds after it was asked for, at stride phase `phase_`.
  void Evaluate(Action action, float t, Offsets& out) const;
  void EvaluatePerson(Action action, float t, Offsets& out) const;
  void EvaluateDog(Action action, float t, Offsets& out) const;
  void Apply();

  std::array<Pivot, kJointCount> joints_{};
  bool found_ = false;
  int serial_ = -1;
  Action action_ = Action::Idle;
  float actionTime_ = 0;  // seconds since the current action was asked for
  float blend_ = 1;       // 0 at a change of action, 1 once the new pose is reached
  float phase_ = 0;       // stride cycles walked, fractional part
  Offsets from_, target_, shown_;
};

}  // namespace sneakout
