/*
 * Keeps an animator's named parameters and the last request made of it, for a reader to poll
 * through CurrentState(). The typed getters and setters go through Find, which loads the declared
 * list first and then checks name and type. Bool changes, triggers and Play overwrite one shared
 * request record, so a poll sees the latest of them, and its serial tells how many came; floats
 * and integers leave it alone. Setting a trigger queues the animator with AnimatorSystem, whose
 * EndFrame clears the trigger flags.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {

namespace {

const char* TypeWord(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "a Bool";
    case AnimatorParameterType::Trigger:
      return "a Trigger";
    case AnimatorParameterType::Float:
      return "a Float";
    case AnimatorParameterType::Int:
      return "an Int";
  }
  return "?";
}

}  // namespace

void Animator::Awake() {
  LoadDeclared();
  // Made now, in the frame's ordinary flow, rather than from inside some system's end-of-frame pass.
  if (Engine* e = gameObject()->engine()) e->System<AnimatorSystem>();
}

// Runs once, from Awake or the first parameter access, whichever comes first, so values set before
// Awake survive it. Later edits to `parameters` are not picked up.
void Animator::LoadDeclared() {
  if (declared_loaded_) return;
  declared_loaded_ = true;
  for (const auto& p : parameters) {
    // When a name is declared twice, the first declaration wins.
    if (std::any_of(values_.begin(), values_.end(), [&](const Value& v) { return v.name == p.name; }))
      continue;
    Value v{p.name, p.type};
    if (p.type == AnimatorParameterType::Bool) v.flag = p.value != 0;
    if (p.type == AnimatorParameterType::Float) v.number = p.value;
    // The clamp keeps the rounded value inside int's range before the cast, and a non-finite value
    // starts as 0; 2.6 starts as 3.
    if (p.type == AnimatorParameterType::Int)
      v.integer =
          static_cast<int>(std::lround(std::clamp(std::isfinite(p.value) ? p.value : 0.0f, -2e9f, 2e9f)));
    values_.push_back(std::move(v));
  }
}

// The result points into values_, so a later call that adds a parameter can invalidate it.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool create) {
  LoadDeclared();
  auto warn_once = [&](const std::string& why) {
    // Keyed by name alone: a second wrong type asked of the same name stays quiet.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    log::Warning("[Animator] " + this->name() + ": " + why);
  };
  for (Value& v : values_) {
    if (v.name != name) continue;
    if (v.type == type) return &v;
    warn_once("Parameter '" + std::string(name) + "' is " + TypeWord(v.type) + ", not " + TypeWord(type) +
              ".");
    return nullptr;
  }
  if (!parameters.empty()) {
    warn_once("Parameter '" + std::string(name) + "' does not exist.");
    return nullptr;
  }
  // Reads and ResetTrigger pass false, so asking for an unused name does not fix its type.
  if (!create) return nullptr;
  values_.push_back(Value{std::string(name), type});
  return &values_.back();
}

const Animator::Value* Animator::Peek(std::string_view name, AnimatorParameterType type) const {
  // Reading an unknown name warns like writing it does; the lookup is otherwise const.
  return const_cast<Animator*>(this)->Find(name, type, false);
}

void Animator::Request(std::string_view name, AnimatorRequest request, bool value) {
  state_.name = std::string(name);
  state_.request = request;
  state_.value = value;
  state_.frame = gameObject()->engine() ? gameObject()->engine()->time().frameCount : -1;
  ++state_.serial;
}

void Animator::SetBool(std::string_view name, bool value) {
  Value* v = Find(name, AnimatorParameterType::Bool, true);
  // A new bool is created false, so a first SetBool(name, false) stores the parameter but makes no
  // request.
  if (!v || v->flag == value) return;
  v->flag = value;
  Request(name, AnimatorRequest::Bool, value);
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = Peek(name, AnimatorParameterType::Bool);
  return v && v->flag;
}

void Animator::SetTrigger(std::string_view name) {
  Value* v = Find(name, AnimatorParameterType::Trigger, true);
  if (!v) return;
  v->flag = true;
  Request(name, AnimatorRequest::Trigger, true);
  // Keeps the animator to one queue entry however many triggers it sets before ConsumeTriggers.
  if (!has_triggers_queued_) {
    has_triggers_queued_ = true;
    if (Engine* e = gameObject()->engine()) e->System<AnimatorSystem>().Queue(this);
  }
}

void Animator::ResetTrigger(std::string_view name) {
  // Only the flag is lowered; the recorded request and the queue entry stay.
  if (Value* v = Find(name, AnimatorParameterType::Trigger, false)) v->flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Value* v = Peek(name, AnimatorParameterType::Trigger);
  return v && v->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float, true)) v->number = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Peek(name, AnimatorParameterType::Float);
  return v ? v->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::Int, true)) v->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Peek(name, AnimatorParameterType::Int);
  return v ? v->integer : 0;
}

void Animator::Play(std::string_view state_name) {
  Request(state_name, AnimatorRequest::Play, false);
}

void Animator::ConsumeTriggers() {
  for (Value& v : values_)
    if (v.type == AnimatorParameterType::Trigger) v.flag = false;
  has_triggers_queued_ = false;
}

void AnimatorSystem::EndFrame() {
  std::vector<Handle<Animator>> queued;
  // Emptied before the walk, so the list being walked cannot change. An animator destroyed since
  // it was queued gives a null handle and is skipped.
  queued.swap(queued_);
  for (auto& h : queued)
    if (Animator* a = h.Get()) a->ConsumeTriggers();
}

void RegisterAnimatorTypes(Registry& r) {
  r.Add<Animator>("Animator");
}

}  // namespace platform
