/*
 * Keeps one flag, set by OnUse or ImportData, and shows the gem when it is set unless the gem's
 * own saved record says it was claimed or used.
 */
#include "items/puzzles/cat_object.h"

#include "core/static_variable.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"

namespace sneakout {

void CatObject::OnCreate() {
  _ObjectID = PoolName::Cat;
  _Interactive = Interactive::Static;
}

void CatObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  _State = State::None;
  // Works whether the record is imported before or after this call: an earlier import has set the
  // flag, and a later one shows the gem itself.
  if (_isBattery)
    ShowGemIfUnclaimed();
  else if (platform::GameObject* gem = _gem.Get())
    StaticVariable::Hide(gem);
}

void CatObject::OnUse(PoolName objectId) {
  if (objectId != PoolName::Battery || _isBattery) return;
  _isBattery = true;
  ShowGemIfUnclaimed();
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(true)}));
}

void CatObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this) || !SavedRecord::IsTrue(msg, SavedRecord::State)) return;
  _isBattery = true;
  ShowGemIfUnclaimed();
}

bool CatObject::IsGemClaimed() const {
  const platform::GameObject* gem = _gem.Get();
  GameRuntimeData* save = GameRuntimeData::Instance();
  if (!gem || !save) return false;
  // The first record under the gem's name decides; with no such record the gem counts as
  // unclaimed.
  for (const ObjectSave& entry : save->GameItemInfomation()) {
    if (entry.ObjectId != gem->name()) continue;
    const std::string_view state = SavedRecord::At(entry.ObjectData, SavedRecord::State);
    return state == SavedRecord::Claim || state == SavedRecord::Used;
  }
  return false;
}

void CatObject::ShowGemIfUnclaimed() {
  platform::GameObject* gem = _gem.Get();
  if (gem && !IsGemClaimed()) StaticVariable::Show(gem);
}

}  // namespace sneakout
