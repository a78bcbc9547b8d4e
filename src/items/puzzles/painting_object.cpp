#include "items/puzzles/painting_object.h"

#include "audio/sound_manager.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kSwingSeconds = 0.3f;
constexpr float kSwungRoll = -60;

// The painting turns about its own forward axis, in its parent's frame: the wall it hangs on may be
// turned any way, and a turn to fixed world angles would swing it off that wall.
void Swing(platform::Transform* painting, float roll) {
  if (!painting) return;
  platform::Vec3 euler = painting->localEulerAngles();
  euler.z = roll;
  platform::tween::Kill(painting);
  platform::tween::LocalRotate(painting, euler, kSwingSeconds);
}

}  // namespace

void PaintingObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::Painting;
  _Mechanism = Mechanism::Belongings;
}

void PaintingObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void PaintingObject::OnListenMessage(const TextList& /*msg*/) {
  if (SoundManager* sound = SoundManager::Existing()) sound->PlaySound(Sound::PaitingMove, 1);
  if (_State == State::Using) {
    _State = State::None;
    Swing(_Object.Get(), 0);
  } else {
    _State = State::Using;
    Swing(_Object.Get(), kSwungRoll);
    CountItemClick("painting_livingroom");
  }
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(platform::EnumToString(_State))}));
}

}  // namespace sneakout
