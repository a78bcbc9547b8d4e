/*
 * Drives the mother's routes, animations and answers to house events on top of the base NPC.
 * `_event` ties the parts together: _NPCEvent stores it, caculateWay picks the route by it,
 * onAniamtion forces a run while it holds the bark, and onWayComplete and onFollowCompleted clear
 * it. The bowl runs beside this: checkingNPC sets `_isDogFood` and onWayComplete spends it.
 */
#include "npc/npc_mother.h"

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/carried/dog_food_object.h"
#include "items/furniture/washing_machine_object.h"
#include "npc/parent_support.h"
#include "platform/tween.h"
#include "world/location_manager.h"

namespace sneakout {
namespace {

constexpr std::string_view kMotherWho = "NPCMother";
constexpr std::string_view kDoorBell = "npc_mother|pizza";
constexpr std::string_view kMotherDogBark = "npc|dog_seeded";
constexpr std::string_view kDogSleep = "npc_dog|sleep";
constexpr std::string_view kWashingMachine = "WashingMachine";
constexpr std::string_view kBowlRoute = "7";
constexpr int kBowlPoint = 29;  // on route "7": beside the bowl
constexpr float kMotherWalkSpeed = 5, kMotherRunSpeed = 10;
constexpr float kFirstCookSeconds = 1;  // real time
constexpr float kChiliWaitSeconds = 30;
constexpr float kHomeWaitSeconds = 15;

}  // namespace

void NPCMother::Start() {
  NPCHandle::Start();
  platform::tween::DelayedCall(
      kFirstCookSeconds, [this] { onAniamtion("Cook"); }, true)
      .SetTarget(this);
}

// An unlisted name sets no trigger and just stops her audio. _animStr keeps the name after the
// override: asked for "Walk" during a bark, it holds "Run" and her speed becomes 10, not 5.
void NPCMother::onAniamtion(const std::string& requested) {
  // Called by the dog's bark, she runs whatever she is asked to do until the pizza route's end.
  const std::string name = _event == kMotherDogBark ? "Run" : requested;
  _animStr = name;
  platform::Animator* anim = animator.Get();
  auto trigger = [anim](std::string_view t) {
    if (anim) anim->SetTrigger(t);
  };
  if (name == "Walk") {
    trigger("Walk");
    parent::LoopSteps(_audioSource.Get(), Sound::MomFootstep);
    _speed = kMotherWalkSpeed;
  } else if (name == "Run") {
    trigger("Run");
    parent::LoopSteps(_audioSource.Get(), Sound::MomOrDadRun);
    _speed = kMotherRunSpeed;
  } else if (name == "Idle" || name == "Cook") {
    trigger(name);
    stopAudio();
  } else if (name == "Dry") {
    trigger("Dry");
  } else if (name == "Hit") {
    trigger("Hit React");
  } else if (name == "Attack") {
    trigger("Attack");
    parent::PlaySlap();
  } else {
    stopAudio();
  }
}

void NPCMother::onWayComplete() {
  // Cleared before any animation is asked for: with the bark still held, onAniamtion would turn
  // "Cook", "Dry" or "Idle" into "Run".
  _event.clear();
  if (_wayIndex == "1") {
    onAniamtion("Cook");
  } else if (_wayIndex == "4") {
    onAniamtion("Dry");
  } else {
    onAniamtion("Idle");
    if (_wayIndex == kBowlRoute && _isDogFood) {
      _isDogFood = false;
      const platform::Transform* bowl = items.empty() ? nullptr : items[0].Get();
      const DogFoodObject* food = bowl ? bowl->gameObject()->GetComponent<DogFoodObject>() : nullptr;
      if (food && food->_isMedicine) InGameEvent::OnGameNPCMethod(std::string(kDogSleep));
    }
  }
  if (_Room == Room::Bedroom)
    parent::SayOwn(_audioSource.Get(), _clips, {1, 5}, kMotherWho);
  else if (_Room == Room::Kitchen)
    parent::SayOwn(_audioSource.Get(), _clips, {2, 6}, kMotherWho);
}

void NPCMother::onWayReturnComplete() {
  NPCHandle::onWayReturnComplete();
  if (_event == kDoorBell) {
    // Home from wherever she was: the next frame leaves at once along the pizza route.
    caculateWay();
    // Far above the 15 seconds put in _waitTime below, so no wait at home holds her back.
    _time = 100;
  } else if (_event == kMotherDogBark) {
    // No route is chosen here: _NPCEvent does that after this call, once currentPointIndex is back
    // at 0.
    _time = 100;
  } else {
    _initTime = _wayIndex == "2" ? 20.0f : 15.0f;
    onAniamtion("Cook");
    parent::SayThroughSoundManager(_clips, {2, 6}, kMotherWho);
  }
  _waitTime = kHomeWaitSeconds;
}

void NPCMother::_OnSceneButton(const std::string& msg) {
  if (msg == "Checking") parent::FlipOutlines(outlines, outlineState);
}

void NPCMother::_onReplayEvent(int msg) {
  NPCHandle::_onReplayEvent(msg);
  onAniamtion("Idle");
}

// The bell lets her walk home first, where onWayReturnComplete changes the route; the bark skips
// that walk by calling the method directly.
void NPCMother::_NPCEvent(const std::string& msg) {
  if (msg == kDoorBell) {
    _event = msg;
    _state = State::Return;
    onAniamtion("Walk");
  } else if (msg == kMotherDogBark) {
    _event = msg;
    _state = State::Return;
    onAniamtion("Run");
    onWayReturnComplete();
    // Put home at once, she is at the start of any route: left at the point she had reached on the
    // old one, she would cut straight across the house to that point of the new one.
    currentPointIndex = 0;
    caculateWay();
  }
}

void NPCMother::onChangeState(State state) {
  if (state != State::Follow) return;
  parent::PlayChaseMusic();
  parent::SayThroughSoundManager(_clips, {8, 7, 9, 3}, kMotherWho);
}

// One point serves both directions: moving out she takes the bowl, returning she makes it visible
// again. The flag is set even without items[0]; onWayComplete then finds no food and sends
// nothing.
void NPCMother::checkingNPC() {
  if (_wayIndex != kBowlRoute || currentPointIndex != kBowlPoint) return;
  platform::Transform* bowl = items.empty() ? nullptr : items[0].Get();
  if (_state == State::Move) {
    _isDogFood = true;
    if (bowl) StaticVariable::Hide(bowl);
  } else if (_state == State::Return) {
    if (bowl) StaticVariable::Show(bowl);
  }
}

void NPCMother::caculateWay() {
  LocationManager* location = LocationManager::Existing();
  if (!location) {
    SetWay(nullptr);
    return;
  }
  SetWay(_event == kDoorBell || _event == kMotherDogBark ? location->getMotherPizzaWay()
                                                   : location->getMotherWay());
}

// Ends the stop begun in OnTriggerEnter. OnTriggerExit closes the machine's door only in Move, so
// this must come before she leaves the trigger.
void NPCMother::onForkComplete() {
  _state = State::Move;
  onAniamtion("Walk");
}

void NPCMother::onFollowCompleted() {
  _event.clear();
}

void NPCMother::OnTriggerEnter(platform::Collider& other) {
  NPCHandle::OnTriggerEnter(other);
  if (other.name() != kWashingMachine || _state != State::Move) return;
  _state = State::Fork;
  platform::Vec3 to = other.transform()->position() - transform()->position();
  // Without height she turns but does not tilt: an offset of (3, 1, 4) becomes (3, 0, 4), length
  // 5, direction (0.6, 0, 0.8). A near-zero offset has no direction, so her rotation is kept.
  to.y = 0;
  if (glm::length(to) > 1e-5f) transform()->SetRotation(platform::QuatLookRotation(glm::normalize(to)));
  onAniamtion("Idle");
  WashingMachineObject* machine = other.GetComponent<WashingMachineObject>();
  if (!machine) return;
  machine->openDoor();
  // Cleared so that one chili wash costs one long wait; onWayReturnComplete puts _waitTime back to
  // 15.
  if (machine->_isChili) {
    machine->_isChili = false;
    _waitTime = kChiliWaitSeconds;
    machine->changeColorDrum(platform::Color{1, 1, 1, 1});
  }
}

void NPCMother::OnTriggerExit(platform::Collider& other) {
  NPCHandle::OnTriggerExit(other);
  if (other.name() != kWashingMachine || _state != State::Move) return;
  if (WashingMachineObject* machine = other.GetComponent<WashingMachineObject>()) machine->closeDoor();
}

}  // namespace sneakout
