/*
 * Opens its door only after two keys have been handed over. OnListenMessage first takes whichever
 * missing keys the bag holds, then, with both flags set, swings the door by _State: None is shut,
 * Using is open. ImportData sets both flags and shows both keys, leaving the door to the next
 * click.
 */
#include "items/locks/safe_bed_room_object.h"

#include "audio/sound_manager.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kBedroomSafeDoorSeconds = 0.5f;
constexpr float kBedroomSafeOpenYaw = -90;

}  // namespace

void SafeBedRoomObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::SafeBedRoom;
  _Mechanism = Mechanism::Belongings;
  if (platform::Transform* door = _rotation.Get()) door->SetLocalEulerAngles({0, 0, 0});
}

void SafeBedRoomObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void SafeBedRoomObject::OnListenMessage(const TextList& msg) {
  RuntimeData* data = RuntimeData::Instance();
  // Both keys can go in on one click, which then also opens the door. The flag keeps a key from
  // being taken twice.
  if (data && !_isSliverKey && data->IsImplements(PoolName::KeySliver)) {
    _isSliverKey = true;
    StaticVariable::Show(_sliverKey.Get());
    data->OnThrowImplementMethod(PoolName::KeySliver);
  }
  if (data && !_isGoldKey && data->IsImplements(PoolName::KeyGold)) {
    _isGoldKey = true;
    StaticVariable::Show(_goldKey.Get());
    data->OnThrowImplementMethod(PoolName::KeyGold);
  }
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("safe_bedroom");
  // Clicks are counted even while a key is missing, but get no further than this.
  if (!_isSliverKey || !_isGoldKey) return;
  SoundManager* sounds = SoundManager::Instance();
  if (_State == State::Using) {
    if (sounds) sounds->PlaySound(Sound::Close_Save, 1);
    _State = State::None;
    furniture::TurnYaw(_rotation.Get(), 0, kBedroomSafeDoorSeconds);
  } else {
    if (sounds) sounds->PlaySound(Sound::Open_Save, 1);
    _State = State::Using;
    furniture::TurnYaw(_rotation.Get(), kBedroomSafeOpenYaw, kBedroomSafeDoorSeconds);
  }
  // The record says only that both keys are in, so opening and shutting write the same thing.
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(SavedRecord::Open)}));
}

void SafeBedRoomObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this) || SavedRecord::At(msg, SavedRecord::State) != SavedRecord::Open) return;
  _isSliverKey = _isGoldKey = true;
  StaticVariable::Show(_sliverKey.Get());
  StaticVariable::Show(_goldKey.Get());
}

}  // namespace sneakout
