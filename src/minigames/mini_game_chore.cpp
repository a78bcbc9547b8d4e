/*
 * Drives a chore from its enabling to its end: a delayed call starts it and shows the instruction,
 * presses are passed to the subclass, and the subclass calls Finish once its work and the parent
 * test are met. Messages and the way back go through the scene's MiniGameSystem when there is one.
 */
#include "minigames/mini_game_chore.h"

#include "core/event_bus.h"
#include "core/manager.h"
#include "core/run_services.h"
#include "minigames/mini_game_system.h"

namespace sneakout {
namespace {

constexpr float kChoreInstructionDelay = 2.0f;
constexpr float kChoreParentReach = 10.0f;

}  // namespace

void MiniGameChore::OnEnable() {
  GameEvent::OnTouchPBegan.Add(this, &MiniGameChore::OnTouchPBegan);
  start_ = platform::tween::DelayedCall(kChoreInstructionDelay, [this] {
             // Set before the hook, so a subclass already sees started() as true inside
             // OnChoreStart.
             started_ = true;
             OnChoreStart();
             if (MiniGameSystem* system = MiniGameSystem::Existing()) system->ShowMessage(Instruction());
           }, true).SetTarget(this);
}

void MiniGameChore::OnDisable() {
  GameEvent::OnTouchPBegan.Remove(this, &MiniGameChore::OnTouchPBegan);
  // A chore disabled within the first 2 s must not start or type its instruction afterwards.
  start_.Kill();
}

void MiniGameChore::OnTouchPBegan(platform::Vec2 p) {
  if (!finished_) OnPress(p);
}

void MiniGameChore::ShowDoneLine() {
  if (MiniGameSystem* system = MiniGameSystem::Existing()) system->ShowMessage(DoneLine());
}

bool MiniGameChore::NearParent() const {
  const MiniGameSystem* system = MiniGameSystem::Existing();
  if (!system) return false;
  const platform::Transform* boy = system->_PlayerObject.Get();
  const platform::Transform* parent =
      (ForParent() == Parent::Mother ? system->_MotherObject : system->_FatherObject).Get();
  // The distance includes height, and exactly 10 still counts as near.
  return boy && parent && glm::distance(boy->position(), parent->position()) <= kChoreParentReach;
}

void MiniGameChore::Finish() {
  if (finished_) return;
  // Set first, so a repeated call logs no second event and later presses are dropped.
  finished_ = true;
  RunServices::Get().LogEvent("complete_minigame" + std::to_string(Number()));
  if (MiniGameSystem* system = MiniGameSystem::Existing())
    system->BackToHouse("chore done");
  else if (Manager* manager = Manager::Existing())
    manager->ShowLoading();
}

}  // namespace sneakout
