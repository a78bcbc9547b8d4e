/*
 * Keeps the progress saves, one per game mode, in memory and mirrors them as JSON text into the
 * player record. The first access loads that text through EnsureLoaded; after that the copy in
 * memory is the one read and changed. Setters and record methods change the current mode's save,
 * then call saveData to put the whole text back into the record. The player record should
 * therefore be loaded before the first access, or the saves start empty.
 */
#include "persistence/game_runtime_data.h"

#include "core/manager.h"
#include "persistence/record_json.h"
#include "persistence/runtime_storage_data.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "pools/pool_name.h"

namespace sneakout {
namespace {

// The mode a process starts in, when there is no application manager to ask (a scene run alone).
constexpr const char* kDefaultMode = "Hard";

}  // namespace

void GameRuntimeData::Start() {
  EnsureLoaded();
}

void GameRuntimeData::EnsureLoaded() {
  if (loaded_) return;
  // Set whatever Load finds: a missing or unreadable record is not tried again by later calls.
  loaded_ = true;
  Load();
}

void GameRuntimeData::Load() {
  GameData = AllOfGameSave{};
  unread_save_ = false;
  const PlayerSerializable* player = RuntimeStorageData::Player.get();
  if (!player) {
    platform::log::Warning("[GameRuntimeData] no player record is loaded; the progress save starts empty");
  } else if (!player->GameData.empty()) {
    std::string error;
    std::vector<std::string> problems;
    if (!RecordFromJson(player->GameData, GameData, &error, &problems)) {
      platform::log::Warning("[GameRuntimeData] the progress save cannot be read (" + error +
                             "); starting with no saves");
      // A failed read may have filled part of the saves, so they are reset.
      GameData = AllOfGameSave{};
    }
    for (const auto& problem : problems)
      platform::log::Warning("[GameRuntimeData] progress save: " + problem + "; that value is ignored");
    // Also set when just single values were ignored: the text written next would lack them, so
    // saveData has to know.
    unread_save_ = !error.empty() || !problems.empty();
  }
  // GetGameData and IsMode go through GameModes, so it must hold a list, even an empty one, from
  // here on.
  if (GameData.IsNull()) GameData.GameModes.emplace();
}

std::string GameRuntimeData::CurrentMode() {
  if (const Manager* manager = Manager::Existing()) return manager->Mode;
  return kDefaultMode;
}

// Finds the save of the current mode or adds one with default values, so a mere read can add a
// save. The reference points into the list and may dangle once a save for another mode is added;
// don't keep it.
GameSave& GameRuntimeData::GetGameData() {
  EnsureLoaded();
  const std::string mode = CurrentMode();
  for (GameSave& save : *GameData.GameModes)
    if (save.GameMode == mode) return save;
  GameSave fresh;
  fresh.GameMode = mode;
  GameData.GameModes->push_back(std::move(fresh));
  return GameData.GameModes->back();
}

// Looks without adding, unlike GetGameData.
bool GameRuntimeData::IsMode(const std::string& mode) {
  EnsureLoaded();
  if (GameData.IsNull()) return false;
  for (const GameSave& save : *GameData.GameModes)
    if (save.GameMode == mode) return true;
  return false;
}

void GameRuntimeData::SetRequireComputerPassword(bool value) {
  GetGameData()._requireComputerPassword = value;
  saveData();
}

void GameRuntimeData::SetRequireLaptopPassword(bool value) {
  GetGameData()._requireLaptopPassword = value;
  saveData();
}

void GameRuntimeData::SetMissionNumber(int value) {
  GetGameData()._missionNumber = value;
  saveData();
}

void GameRuntimeData::SetMissionPosition(int value) {
  GetGameData()._missionPosition = value;
  saveData();
}

void GameRuntimeData::SetGameMode(const std::string& value) {
  // Relabels the save found under the current mode; CurrentMode itself does not change, and later
  // lookups still go by it.
  GetGameData().GameMode = value;
  saveData();
}

std::string GameRuntimeData::GameDataText() {
  EnsureLoaded();
  return RecordToJson(GameData);
}

// Updates the text in the player record in memory; writing the player file is not done here.
void GameRuntimeData::saveData() {
  PlayerSerializable* player = RuntimeStorageData::Player.get();
  if (!player) {
    platform::log::Warning("[GameRuntimeData] no player record is loaded; the progress save is kept in memory");
    return;
  }
  // Until now the player record carried the stored text unchanged; replacing it would lose what could
  // not be read, so the player file is kept aside before its next write.
  if (unread_save_) {
    // Cleared first, so the file is kept aside once per load, not at each save.
    unread_save_ = false;
    RuntimeStorageData::KeepBeforeNextWrite(RuntimeStorageData::DATATYPE::PLAYER,
                                            "its progress save could not be read whole");
  }
  player->GameData = GameDataText();
}

// Resets the current mode's save and leaves those of other modes alone. It does not call saveData,
// so the player record holds the old text until something else does.
void GameRuntimeData::RemoveAllData() {
  GameSave& save = GetGameData();
  save.GameMode = CurrentMode();
  save.Doors.clear();
  save.Items.clear();
  save._requireComputerPassword = true;
  save._requireLaptopPassword = true;
  save._missionNumber = 0;
  save._missionPosition = 0;
}

// msg[0] is the key, so `msg` must not be empty; both callers check that. A later record replaces
// the stored one whole, and if the list holds the same id twice, both entries are updated.
void GameRuntimeData::SaveEntry(std::vector<ObjectSave>& list, const TextList& msg) {
  bool matched = false;
  for (ObjectSave& entry : list) {
    if (entry.ObjectId != msg[0]) continue;
    entry.ObjectData = msg;
    matched = true;
  }
  if (!matched) list.push_back(ObjectSave{msg[0], msg});
}

void GameRuntimeData::RuntimeDoorSave(const TextList& msg) {
  if (msg.empty()) {
    platform::log::Warning("[GameRuntimeData] a door record without a name is not saved");
    return;
  }
  GameSave& save = GetGameData();
  save.GameMode = CurrentMode();
  SaveEntry(save.Doors, msg);
  saveData();
}

void GameRuntimeData::RuntimeItemSave(const TextList& msg) {
  if (msg.empty()) {
    platform::log::Warning("[GameRuntimeData] an item record without a name is not saved");
    return;
  }
  SaveEntry(GetGameData().Items, msg);
  saveData();
}

// Marks every stored item of one kind as used, not a single object. In a record, element 0 is the
// object's id, 1 its kind and 2 its state.
void GameRuntimeData::RuntimeItemSaveChange(PoolName itemId) {
  const std::string kind(platform::EnumToString(itemId));
  for (ObjectSave& entry : GetGameData().Items) {
    // Records too short to name a kind are passed over.
    if (entry.ObjectData.size() < 2 || entry.ObjectData[1] != kind) continue;
    // A record of this kind that never got a state (an edited file) still says it was used up.
    if (entry.ObjectData.size() < 3) entry.ObjectData.resize(3);
    // A record of just id and kind has been widened to three elements by now, so index 2 exists.
    entry.ObjectData[2] = "Used";
  }
  saveData();
}

}  // namespace sneakout
