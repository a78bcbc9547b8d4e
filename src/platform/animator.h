#pragma once
// Animators as data: named parameters and the last state the game asked for. There are no clips or
// state graphs here; the desktop host reads CurrentState() and poses the model, and tests read it to
// see what the game asked for.
//
// A trigger stays set until the end of the frame that set it (AnimatorSystem::EndFrame), so every
// update and late update of that frame sees it, and the next frame does not.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };

inline std::span<const EnumEntry<AnimatorParameterType>> EnumTable(AnimatorParameterType) {
  static constexpr EnumEntry<AnimatorParameterType> kTable[] = {{AnimatorParameterType::Bool, "Bool"},
                                                                {AnimatorParameterType::Trigger, "Trigger"},
                                                                {AnimatorParameterType::Float, "Float"},
                                                                {AnimatorParameterType::Int, "Int"}};
  return kTable;
}

// A parameter a designer declares, with its starting value (a bool starts true when value is not 0).
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float value = 0;
  template <class F>
  static void Reflect(F& f) {
    f.Field("name", &AnimatorParameter::name);
    f.Field("type", &AnimatorParameter::type);
    f.Field("value", &AnimatorParameter::value);
  }
};

// What asked for the current state.
enum class AnimatorRequest { None, Play, Trigger, Bool };

struct AnimatorState {
  std::string name;  // the state played, or the trigger or bool parameter set
  AnimatorRequest request = AnimatorRequest::None;
  bool value = false;  // the bool's new value
  int64_t frame = -1;  // Engine time().frameCount when it was asked for
  int serial = 0;      // counts requests, so a replay of the same state is seen as new
};

class Animator : public Component {
 public:
  // Declared parameters. While the list is empty any name is accepted and takes its type from the
  // first call; once there is a list, other names are refused with one warning per name.
  std::vector<AnimatorParameter> parameters;
  std::string controller;  // which animation set the host plays; free text to the platform
  float speed = 1;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void Play(std::string_view state_name);

  // Setting a bool to the value it already has is not a request: game code may set it every frame.
  const AnimatorState& CurrentState() const { return state_; }

  // End of frame: clears the triggers set during it.
  void ConsumeTriggers();

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("parameters", &Animator::parameters);
    f.Field("controller", &Animator::controller);
    f.Field("speed", &Animator::speed);
  }

 private:
  struct Value {
    std::string name;
    AnimatorParameterType type;
    float number = 0;
    int integer = 0;
    bool flag = false;  // bools and triggers
  };
  // The parameter, created on first use when nothing is declared; null (with a warning the first
  // time) when the name is unknown or of another type.
  Value* Find(std::string_view name, AnimatorParameterType type, bool create);
  const Value* Peek(std::string_view name, AnimatorParameterType type) const;
  void Request(std::string_view name, AnimatorRequest request, bool value);
  void LoadDeclared();

  std::vector<Value> values_;
  bool declared_loaded_ = false;
  std::vector<std::string> warned_;
  AnimatorState state_;
  bool has_triggers_queued_ = false;
};

// Clears the triggers of every animator that set one this frame.
class AnimatorSystem : public EngineSystem {
 public:
  explicit AnimatorSystem(Engine&) {}
  void EndFrame() override;
  void Queue(Animator* animator) { queued_.emplace_back(animator); }

 private:
  std::vector<Handle<Animator>> queued_;
};

void RegisterAnimatorTypes(Registry& r);

}  // namespace platform
