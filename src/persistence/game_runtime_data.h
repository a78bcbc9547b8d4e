#pragma once
// The progress of a run, one save per difficulty mode, and a few counters of the running process.
//
// Every change of the save is written at once, as JSON, into `GameData` of the player record; the
// record reaches its file at the next pause, resume or quit. The save in use is always the one of the
// application manager's current mode, so a change of mode switches saves.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/mono_singleton.h"
#include "persistence/game_save.h"

namespace sneakout {

class GameRuntimeData : public MonoSingletonGlobal<GameRuntimeData> {
 public:
  AllOfGameSave GameData;
  // The next Ingame scene start resumes the saved run directly.
  bool IsGameEvent = false;
  // 1 when a run starts anew, 0 once the ball-shooting event is joined; nothing reads it.
  int NumberOfBallShoot = 0;
  // Gas sprays held: +1 for winning the ball-shooting event, -1 for each spray used.
  int NumberOfGas = 0;

  void Start() override;

  // The first save of the current mode; a new one with the defaults is appended (and written with the
  // next save) when there is none.
  GameSave& GetGameData();
  bool IsMode(const std::string& mode);

  bool RequireComputerPassword() { return GetGameData()._requireComputerPassword; }
  bool RequireLaptopPassword() { return GetGameData()._requireLaptopPassword; }
  int MissionNumber() { return GetGameData()._missionNumber; }
  int MissionPosition() { return GetGameData()._missionPosition; }
  std::string GameMode() { return GetGameData().GameMode; }
  // Each writes the whole save.
  void SetRequireComputerPassword(bool value);
  void SetRequireLaptopPassword(bool value);
  void SetMissionNumber(int value);
  void SetMissionPosition(int value);
  // The empty text (a won run) makes the save belong to no mode; it stays in the list.
  void SetGameMode(const std::string& value);

  // GameData of the player record = the JSON of every save.
  void saveData();
  // The JSON text saveData writes.
  std::string GameDataText();

  std::vector<ObjectSave> GetDoorInfomation() { return GetGameData().Doors; }
  std::vector<ObjectSave> GameItemInfomation() { return GetGameData().Items; }

  // Clears the save of the current mode without writing it: the next property write or object save
  // writes the cleared state.
  void RemoveAllData();
  // Every entry keyed by msg[0] gets `msg` as its data, or a new entry is appended; then saves.
  void RuntimeDoorSave(const TextList& msg);
  void RuntimeItemSave(const TextList& msg);
  // Every item entry of that kind (element 1) gets "Used" as element 2; then saves.
  void RuntimeItemSaveChange(PoolName itemId);

 private:
  // The save is parsed on the first frame, or earlier if something asks for it before then, so an
  // early write cannot replace the stored saves with a list that holds only its own.
  void EnsureLoaded();
  void Load();
  static std::string CurrentMode();
  static void SaveEntry(std::vector<ObjectSave>& list, const TextList& msg);

  bool loaded_ = false;
  // The stored progress save could not be read whole: the first save that replaces it has the player
  // file kept aside first (RuntimeStorageData::KeepBeforeNextWrite).
  bool unread_save_ = false;
};

}  // namespace sneakout
