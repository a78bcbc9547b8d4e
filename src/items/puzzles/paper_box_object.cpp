/*
 * Keeps a box shut until a knife has been spent on it, then folds its four flaps open and shut by
 * turns. OnListenMessage drives it: while _requireKnife holds, it uses up a carried knife and
 * calls OnUse, which clears the flag and saves it, and _State then chooses OpenFlaps or
 * CloseFlaps. ImportData clears the same flag from a saved record.
 */
#include "items/puzzles/paper_box_object.h"

#include "core/listen_message.h"
#include "items/core/furniture_moves.h"
#include "items/core/saved_record.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace sneakout {
namespace {

constexpr float kFoldSeconds = 0.5f;
constexpr float kFrontFlapYaw = 150;  // the two front flaps swing aside, one each way
constexpr float kTopFlapPitch = 150;  // the two top flaps fold back over the sides

platform::Tween Flatten(platform::Transform* flap) {
  if (!flap) return {};
  // A fold still running is dropped first, so that two tweens do not pull at the same flap.
  platform::tween::Kill(flap);
  return platform::tween::LocalRotate(flap, {0, 0, 0}, kFoldSeconds);
}

}  // namespace

void PaperBoxObject::OnCreate() {
  _ObjectID = PoolName::PaperBox;
  _Interactive = Interactive::Static;
  // Taped once, at creation: a later enable must not tape a cut box again.
  _requireKnife = true;
}

void PaperBoxObject::OnInitialized() {
  StaticItemCore::OnInitialized();
  ForEachPart(&ListenMessage::OnStandard);
  _State = State::None;
  for (auto& flap : _rotations) Flatten(flap.Get());
}

void PaperBoxObject::OnListenMessage(const TextList& msg) {
  if (msg.empty()) return;
  if (_requireKnife) {
    RuntimeData* bag = RuntimeData::Instance();
    if (!bag || !bag->IsImplements(PoolName::Knife)) return;
    bag->OnThrowImplementMethod(PoolName::Knife);
    OnUse(PoolName::Knife);
  }
  if (_State == State::None)
    OpenFlaps();
  else if (_State == State::Using)
    CloseFlaps();
}

void PaperBoxObject::OnUse(PoolName objectId) {
  if (objectId != PoolName::Knife || !_requireKnife) return;
  _requireKnife = false;
  // Saved after the flag is cleared: ImportData looks for the false value.
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(_requireKnife)}));
}

void PaperBoxObject::OpenFlaps() {
  _State = State::Using;
  // Paired by index with _rotations, so the order of that list matters: flaps 0 and 1 are the
  // front ones, 2 and 3 the top ones.
  const float angles[] = {kFrontFlapYaw, -kFrontFlapYaw, kTopFlapPitch, -kTopFlapPitch};
  for (size_t i = 0; i < _rotations.size() && i < 4; ++i)
    furniture::TurnAbout(_rotations[i].Get(), i < 2 ? 1 : 0, angles[i], kFoldSeconds);
}

void PaperBoxObject::CloseFlaps() {
  _State = State::None;
  for (auto& flap : _rotations) Flatten(flap.Get());
}

void PaperBoxObject::ImportData(const TextList& msg) {
  if (SavedRecord::IsFor(msg, *this) && SavedRecord::IsFalse(msg, SavedRecord::State)) _requireKnife = false;
}

}  // namespace sneakout
