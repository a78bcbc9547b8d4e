/*
 * Gives the close-up puzzles their shared helpers, which read the save, leave the view, play
 * sounds and work out a pose from the centre anchor. They keep no state: each looks up the manager
 * or anchor it needs at the time of the call. When there is no anchor, the pose helpers return
 * false and leave their output argument untouched.
 */
#include "items/puzzles/puzzle_view.h"

#include "audio/sound_manager.h"
#include "core/center_handle.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "items/core/item_messages.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"

namespace sneakout::puzzle_view {

bool WasClaimed(const platform::GameObject& object) {
  GameRuntimeData* save = GameRuntimeData::Instance();
  if (!save) return false;
  for (const ObjectSave& entry : save->GameItemInfomation()) {
    if (entry.ObjectId != object.name()) continue;
    const std::string_view state = SavedRecord::At(entry.ObjectData, SavedRecord::State);
    // The first record with the object's name decides. An object with no record counts as not
    // taken.
    return state == SavedRecord::Claim || state == SavedRecord::Used;
  }
  return false;
}

void ExitCloseUpView() {
  // The viewed object hears Exit before the game state goes back to play.
  InGameEvent::OnSceneButtonMethod(std::string(SceneButton::Exit));
  if (GameManager* game = GameManager::Instance()) game->_GameState = GameManager::GameState::InGame;
}

void Play(Sound id, float volume) {
  if (SoundManager* sound = SoundManager::Existing()) sound->PlaySound(id, volume);
}

void PlayAt(Sound id, const platform::Transform* where, float volume) {
  if (SoundManager* sound = SoundManager::Existing(); sound && where)
    sound->PlaySoundAtLocation(id, where->position(), volume);
}

bool InFront(float distance, float height, platform::Vec3& position) {
  const CenterHandle* center = CenterHandle::Existing();
  if (!center) return false;
  // The height is added along world y, whatever the camera's tilt.
  position = center->GetPosition(distance) + platform::Vec3(0, height, 0);
  return true;
}

bool AnchorTurned(const platform::Vec3& offset, platform::Quat& rotation) {
  const CenterHandle* center = CenterHandle::Existing();
  if (!center) return false;
  rotation = platform::QuatFromEuler(center->GetTransform()->eulerAngles() + offset);
  return true;
}

bool FacingCamera(platform::Quat& rotation) {
  const CenterHandle* center = CenterHandle::Existing();
  if (!center) return false;
  rotation = platform::QuatLookRotation(-center->GetDirection());
  return true;
}

}  // namespace sneakout::puzzle_view
