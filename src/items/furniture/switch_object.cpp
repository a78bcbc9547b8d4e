/*
 * Flips between on and off with each message that is not empty, plays the matching sound and
 * applies the new state to the objects in _actives. _State holds it: None is off, Using is on.
 */
#include "items/furniture/switch_object.h"

#include "core/static_variable.h"
#include "items/core/furniture_moves.h"

namespace sneakout {
namespace {

constexpr float kSwitchSoundVolume = 0.5f;

}  // namespace

void SwitchObject::OnCreate() {
  _ObjectID = PoolName::Switch;
  _Interactive = Interactive::Static;
}

void SwitchObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void SwitchObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  const bool on = _State == State::None;
  _State = on ? State::Using : State::None;
  furniture::PlayAt(on ? Sound::SwitchOn : Sound::SwitchOff, transform(), kSwitchSoundVolume);
  // Each object is told the switch's state rather than toggled, so one that was out of step falls
  // in line; empty handles are skipped.
  for (const auto& active : _actives)
    if (platform::GameObject* o = active.Get()) StaticVariable::SetActiveWithMainThresh(o, on);
}

}  // namespace sneakout
