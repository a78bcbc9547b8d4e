/*
 * Tracks two gem flags and a lid that may move only when both are set. Clicks, OnUse and
 * ImportData all set the flags through PutIn, which also shows the matching gem, so flag and
 * picture stay together. _State tells whether the lid is up, and the record holds the flags but
 * not the lid.
 */
#include "items/puzzles/chest_garret_object.h"

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kLidSeconds = 0.5f;
constexpr float kLidOpenPitch = 90;

void PlayOpenChest() {
  if (SoundManager* sound = SoundManager::Existing()) sound->PlaySound(Sound::OpenChest, 1);
}

}  // namespace

void ChestGarretObject::OnCreate() {
  _ObjectID = PoolName::ChestGarret;
  _Interactive = Interactive::Static;
  // ImportData has to run after this, or the restored flags would be cleared and the gems hidden
  // again.
  _isRedGem = false;
  _isBlueGem = false;
  if (platform::GameObject* red = _redGem.Get()) StaticVariable::Hide(red);
  if (platform::GameObject* blue = _blueGem.Get()) StaticVariable::Hide(blue);
}

void ChestGarretObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
}

void ChestGarretObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("chest_garret");
  // Tested before any gem goes in, so the click that adds the second gem lifts the lid once and
  // does not also toggle it.
  if (BothIn()) {
    PlayOpenChest();
    if (_State == State::Using) {
      _State = State::None;
      furniture::TurnAbout(_rotation.Get(), 0, 0, kLidSeconds);
    } else {
      _State = State::Using;
      furniture::TurnAbout(_rotation.Get(), 0, kLidOpenPitch, kLidSeconds);
    }
  } else if (RuntimeData* bag = RuntimeData::Instance()) {
    for (PoolName gem : {PoolName::BlueGem, PoolName::RedGem}) {
      // The order matters: a gem leaves the bag only after PutIn has accepted it, so one that is
      // already in the chest costs nothing.
      if (!bag->IsImplements(gem) || !PutIn(gem)) continue;
      bag->OnThrowImplementMethod(gem);
    }
    if (BothIn()) LiftLid();
  }
  Save();
}

void ChestGarretObject::OnUse(PoolName objectId) {
  if (BothIn() || !PutIn(objectId)) return;
  if (BothIn()) {
    InGameEvent::OnPlayerSoundMethod("quest complete");
    LiftLid();
  }
  Save();
}

bool ChestGarretObject::PutIn(PoolName gem) {
  // Anything but the two gems gives a null flag and is refused, as is a gem already in; the
  // callers then neither use it up nor save on its account.
  bool* flag = gem == PoolName::BlueGem ? &_isBlueGem : gem == PoolName::RedGem ? &_isRedGem : nullptr;
  if (!flag || *flag) return false;
  *flag = true;
  if (platform::GameObject* visual = (gem == PoolName::BlueGem ? _blueGem : _redGem).Get())
    StaticVariable::Show(visual);
  return true;
}

void ChestGarretObject::LiftLid() {
  _State = State::Using;
  furniture::TurnAbout(_rotation.Get(), 0, kLidOpenPitch, kLidSeconds);
}

void ChestGarretObject::Save() {
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(
        SavedRecord::Of(*this, {SavedRecord::Flag(_isBlueGem), SavedRecord::Flag(_isRedGem)}));
}

// _State is left alone, so after both gems are restored the first click finds the lid shut and
// opens it.
void ChestGarretObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  // The flags come back with the gems: both were used up on the chest, and a chest that showed them
  // but did not count them would never open.
  if (SavedRecord::IsTrue(msg, SavedRecord::State)) PutIn(PoolName::BlueGem);
  if (SavedRecord::IsTrue(msg, SavedRecord::State + 1)) PutIn(PoolName::RedGem);
}

}  // namespace sneakout
