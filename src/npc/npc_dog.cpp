/*
 * Replaces the base NPC's frame step with a row of tests that ends in a single bark. The cheap
 * tests on game state, distance and room come first and the ray comes last; when it hits the
 * player, the dog plays its attack, tells the other NPCs and sets _seedPlayer, which stops the
 * search. The sleep message stops it too, through _isSleep.
 */
#include "npc/npc_dog.h"

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "player/player_handle.h"

namespace sneakout {
namespace {

constexpr std::string_view kBark = "npc|dog_seeded";
constexpr std::string_view kSleep = "npc_dog|sleep";
constexpr float kSightLimit = 116;  // beyond this the dog does not look

}  // namespace

// The base also asks for \"Walk\", \"Run\" and \"Hit\"; those names are dropped here and do not
// reach the animator.
void NPCDog::onAniamtion(const std::string& name) {
  if (name != "Idle" && name != "Sleep" && name != "Attack") return;
  if (platform::Animator* anim = animator.Get()) anim->SetTrigger(name);
}

void NPCDog::_onReplayEvent(int msg) {
  NPCHandle::_onReplayEvent(msg);
  _isSleep = false;
  onAniamtion("Idle");
}

void NPCDog::_NPCEvent(const std::string& msg) {
  if (msg != kSleep) return;
  onAniamtion("Sleep");
  _isSleep = true;
}

// The base Update is not called, so the route, chase and catch states do not run for the dog.
void NPCDog::Update() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->_GameState != GameManager::GameState::InGame || _isSleep || _seedPlayer) return;
  PlayerHandle* player = FindPlayer();
  if (!player) return;
  const platform::Transform* eyes = _viewCenter.Get();
  if (!eyes) eyes = transform();
  const platform::Vec3 center = player->GetCenter();
  // SightRay uses this distance as the length of its ray, so it has to be set first. With the
  // player 20 away the ray is 20 long, and whatever it meets before him hides him.
  _objectDistance = glm::distance(eyes->position(), center);
  if (_objectDistance > kSightLimit) return;
  // It watches the hall, the yard and the attic: the parts of the house outside the rooms.
  if (player->_Room != Room::None) return;
  // SightRay also keeps the time between rays and returns false until its interval has passed.
  // That timer advances only in frames that get this far.
  if (!SightRay(center)) return;
  onAniamtion("Attack");
  InGameEvent::OnGameNPCMethod(std::string(kBark));
  _seedPlayer = true;
  if (SoundManager* sounds = SoundManager::Existing())
    sounds->PlaySoundAtLocation(Sound::DogBraking, transform()->position(), 1);
}

}  // namespace sneakout
