/*
 * Fits the father to the shared NPC state machine: its hooks pick his route, speed, sounds and
 * voice lines. `_event` ties them together. A pizza or bark message sets it, sends him home and
 * selects the pizza route; while it stands, the hooks act on it. It is cleared at the route's end
 * or when a chase ends in a catch.
 */
#include "npc/npc_father.h"

#include "npc/parent_support.h"
#include "platform/tween.h"
#include "world/location_manager.h"

namespace sneakout {
namespace {

constexpr std::string_view kFatherWho = "NPCFather";
constexpr std::string_view kPizza = "npc_father|pizza";
constexpr std::string_view kFatherDogBark = "npc|dog_seeded";
constexpr float kFatherWalkSpeed = 5, kFatherRunSpeed = 10;
constexpr float kFirstSitSeconds = 1;  // real time
constexpr float kTurnToSofaSeconds = 0.2f;

}  // namespace

void NPCFather::Start() {
  NPCHandle::Start();
  platform::tween::DelayedCall(
      kFirstSitSeconds, [this] { onAniamtion("Sit"); }, true)
      .SetTarget(this);
}

void NPCFather::onAniamtion(const std::string& requested) {
  // A bark turns every request into a run, including the "Walk" the state step asks for when a
  // route begins.
  const std::string name = _event == kFatherDogBark ? "Run" : requested;
  platform::Animator* anim = animator.Get();
  auto trigger = [anim](std::string_view t) {
    if (anim) anim->SetTrigger(t);
  };
  if (name == "Walk") {
    trigger("Walk");
    parent::LoopSteps(_audioSource.Get(), Sound::DadFootstep);
    _speed = kFatherWalkSpeed;
  } else if (name == "Run") {
    trigger("Run");
    parent::LoopSteps(_audioSource.Get(), Sound::MomOrDadRun);
    _speed = kFatherRunSpeed;
  } else if (name == "Idle") {
    trigger("Idle");
    stopAudio();
  } else if (name == "Sit" || name == "Hit") {
    trigger(name);
  } else if (name == "Attack") {
    trigger("Attack");
    parent::PlaySlap();
  }
}

void NPCFather::onWayComplete() {
  // The event ends before the "Idle": asked while the bark still stands, it would be a run, and he
  // would stand at the route's end running on the spot with the run loop playing.
  _event.clear();
  onAniamtion("Idle");
  if (_Room == Room::Bedroom) parent::SayOwn(_audioSource.Get(), _clips, {4, 6}, kFatherWho);
}

void NPCFather::onWayReturnComplete() {
  NPCHandle::onWayReturnComplete();
  if (_event == kPizza || _event == kFatherDogBark) {
    // Longer than either wait set below (20 or 25), so the next Init step asks for a route at once
    // instead of letting him sit down.
    _time = 100;
    return;
  }
  platform::tween::Kill(transform());
  platform::tween::Rotate(transform(), {0, 0, 0}, kTurnToSofaSeconds).OnComplete([this] {
    onAniamtion("Sit");
  });
  if (_Room == Room::LivingRoom) parent::SayOwn(_audioSource.Get(), _clips, {8, 1, 7, 2}, kFatherWho);
  // `_wayIndex` still names the route just walked: after "2" he rests 25 seconds, otherwise 20.
  _initTime = _wayIndex == "2" ? 25.0f : 20.0f;
}

void NPCFather::_OnSceneButton(const std::string& msg) {
  if (msg == "Checking") parent::FlipOutlines(outlines, outlineState);
}

void NPCFather::_onReplayEvent(int msg) {
  NPCHandle::_onReplayEvent(msg);
  onAniamtion("Sit");
}

void NPCFather::_NPCEvent(const std::string& msg) {
  if (msg != kPizza && msg != kFatherDogBark) return;
  // Must be set before onWayReturnComplete, which would otherwise seat him.
  _event = msg;
  onAniamtion(msg == kPizza ? "Walk" : "Run");
  _state = State::Return;
  onWayReturnComplete();
  // Put home at once, he is at the start of any route (see NPCMother::_NPCEvent).
  currentPointIndex = 0;
  caculateWay();
}

void NPCFather::onChangeState(State state) {
  if (state != State::Follow) return;
  parent::PlayChaseMusic();
  parent::SayThroughSoundManager(_clips, {0, 9}, kFatherWho);
}

void NPCFather::caculateWay() {
  LocationManager* location = LocationManager::Existing();
  if (!location) {
    // With no route he stays in Init, which asks again each frame.
    SetWay(nullptr);
    return;
  }
  SetWay(_event == kPizza || _event == kFatherDogBark ? location->getFatherWayPizza() : location->getFatherWay());
}

void NPCFather::onFollowCompleted() {
  // Catch asks for "Idle" right after this; a bark still standing would make it a run.
  _event.clear();
}

}  // namespace sneakout
