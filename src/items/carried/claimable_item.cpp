/*
 * Turns one click into a claim, and replays that claim from a save. OnListenMessage runs the whole
 * live sequence: the gates, then bag, pool and save record, then the events that the row's extras
 * ask for, and last the subclass hook. ImportData repeats just the bag and pool steps, so a
 * restore reports no mission act and writes no record here.
 */
#include "items/carried/claimable_item.h"

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "items/core/saved_record.h"
#include "items/core/furniture_moves.h"
#include "items/core/tutorial_hint.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/log.h"
#include "pools/pool_manager.h"

namespace sneakout {

bool ClaimableItem::IsBagFull() {
  const RuntimeData* bag = RuntimeData::Instance();
  return bag && static_cast<int>(bag->Implements.size()) >= bag->maxImplements;
}

void ClaimableItem::SayHandsFull() {
  TutorialHint::ShowMessage(TutorialHint::HandsFull);
}

void ClaimableItem::OnCreate() {
  DynamicItemCore::OnCreate();
  _Mechanism = Mechanism::Implement;
  // A row with kind None keeps the _ObjectID the scene gave; any other kind overwrites it, so a
  // knife is Knife whatever the scene says.
  if (row_.kind != PoolName::None) _ObjectID = row_.kind;
}

void ClaimableItem::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void ClaimableItem::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  // Counted before the bag check, so a refused claim still counts as a click.
  CountItemClick(AnalyticsId());
  if (IsBagFull()) {
    SayHandsFull();
    return;
  }
  // The extras are bits: the crow bar's kMission is 2, and 2 & 1 is 0, so no sound plays, while 2
  // & 2 passes the mission test below.
  if (row_.extras & kSound)
    if (SoundManager* sound = SoundManager::Existing()) sound->PlaySound(Sound::Claim, 1);
  RuntimeData::Instance()->OnTakeImplementMethod(gameObject(), true);
  if (LeavesTheWorld()) ReturnToPool();
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {std::string(SavedRecord::Claim)}));
  if (row_.extras & kMission) InGameEvent::OnGameMissionMethod(_ObjectID, {"claim"});
  if (row_.extras & kDropOutline) ForEachPart(&ListenMessage::OnStandard);
  if (row_.extras & kKeyTutorial) InGameEvent::OnTutorialEventMethod("_tutorial_2nd|getkeycomplete");
  AfterClaim();
}

void ClaimableItem::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this)) return;
  const std::string_view state = SavedRecord::At(msg, SavedRecord::State);
  if (state == SavedRecord::Claim) {
    if (IsBagFull()) {
      // Only an edited save gets here; dropping the item would lose it, so it stays in sight.
      platform::log::Warning(std::string("[").append(TypeName()) + "] " + name() +
                             " is saved as carried but the bag is full; it stays where it lies");
      return;
    }
    RuntimeData::Instance()->OnTakeImplementMethod(gameObject(), false);
    if (LeavesTheWorld()) ReturnToPool();
  } else if (state == SavedRecord::Used) {
    // A used item does not go back into the bag; it just leaves the world.
    if (LeavesTheWorld()) ReturnToPool();
  }
}

void ClaimableItem::ReturnToPool() {
  PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
}

}  // namespace sneakout
