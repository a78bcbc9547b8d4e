/*
 * Gives doors and furniture their click checks, positioned sounds and part tweens. The turns work
 * out a full set of local angles, changing one and keeping the rest, and pass it to TurnTo, which
 * kills the old tween before starting the new one. A null part yields an empty tween, so a part
 * absent from the scene is skipped.
 */
#include "items/core/furniture_moves.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"

namespace sneakout::furniture {
namespace {

constexpr const char* kDefaultGame = "Default Game";

platform::Tween TurnTo(platform::Transform* part, const platform::Vec3& euler, float seconds) {
  platform::tween::Kill(part);
  return platform::tween::LocalRotate(part, euler, seconds);
}

}  // namespace

bool IsDefaultGame() {
  const GameManager* game = GameManager::Instance();
  return !game || game->_GameEvent == kDefaultGame;
}

bool IsJustLooks() {
  const GameManager* game = GameManager::Instance();
  // Without a game manager no view counts as open, so clicks go through.
  return game && game->_GameState == GameManager::GameState::JustLooks;
}

void PlayAt(Sound id, const platform::Transform* where, float volume) {
  SoundManager* sound = SoundManager::Existing();
  if (!sound || !where) return;
  sound->PlaySoundAtLocation(id, where->position(), volume);
}

platform::Tween TurnYaw(platform::Transform* part, float yaw, float seconds) {
  if (!part) return {};
  platform::Vec3 euler = part->localEulerAngles();
  euler.y = yaw;
  return TurnTo(part, euler, seconds);
}

platform::Tween TurnYawLevel(platform::Transform* part, float yaw, float seconds) {
  if (!part) return {};
  const platform::Vec3 world = part->eulerAngles();
  return TurnTo(part, platform::Vec3(world.x, yaw, world.z), seconds);
}

platform::Tween TurnAbout(platform::Transform* part, int axis, float angle, float seconds) {
  // The axis is used as an index into the vector below, so anything outside 0 to 2 is turned away
  // first.
  if (!part || axis < 0 || axis > 2) return {};
  platform::Vec3 euler = part->localEulerAngles();
  // With local angles (10, 20, 30), axis 2 and angle 90, the target is (10, 20, 90).
  euler[axis] = angle;
  return TurnTo(part, euler, seconds);
}

platform::Tween MoveLocal(platform::Transform* part, const platform::Vec3& to, float seconds) {
  if (!part) return {};
  platform::tween::Kill(part);
  return platform::tween::LocalMove(part, to, seconds);
}

platform::Tween ShakeRefused(platform::Transform* part) {
  if (!part) return {};
  platform::tween::Kill(part);
  return platform::tween::ShakePosition(part, 0.5f, 0.01f, 10, 90, false, true);
}

float SignedYaw(const platform::Transform* part) {
  if (!part) return 0;
  const float yaw = part->localEulerAngles().y;
  // A reading of 270 becomes -90, while exactly 180 stays 180. This lets callers tell a turn to
  // one side from a turn to the other by its sign.
  return yaw > 180 ? yaw - 360 : yaw;
}

}  // namespace sneakout::furniture
