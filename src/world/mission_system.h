#pragma once
// The missions: an ordered list of groups, each finished when every mission in it is. Objects
// announce their acts on the bus (OnGameMission: their kind and the exact texts of the act) and every
// mission whose target and texts match counts, wherever it stands and however often it has counted
// before. Progress lives in the progress save as two numbers only: the current group
// (`MissionNumber`) and how many of its missions are done (`MissionPosition`); which ones were done is
// not kept, so a reload marks the first ones of the group.
//
// The mission system lives for the whole process. It is placed in the house with its groups, so the
// first house loaded brings it; later loads of the house bring a copy that gives way to it.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/mono_singleton.h"
#include "platform/registry.h"
#include "pools/pool_name.h"

namespace sneakout {

struct Mission {
  std::string MissionID;                    // the line the HUD shows
  PoolName MissionTarget = PoolName::None;  // the kind of the object to act on
  std::vector<std::string> MissionParams;   // the exact texts the act must announce
  bool _IsComplete = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("MissionID", &Mission::MissionID);
    f.Field("MissionTarget", &Mission::MissionTarget);
    f.Field("MissionParams", &Mission::MissionParams);
  }
};

struct MissionData {
  std::string MissionID;  // the group's name
  std::vector<Mission> Missions;

  // The first mission of the group not yet done (the one the HUD shows and finds the way to); null
  // when every one is.
  const Mission* FirstUndone() const {
    for (const Mission& mission : Missions)
      if (!mission._IsComplete) return &mission;
    return nullptr;
  }

  template <class F>
  static void Reflect(F& f) {
    f.Field("MissionID", &MissionData::MissionID);
    f.Field("Missions", &MissionData::Missions);
  }
};

class MissionSystem : public MonoSingletonGlobal<MissionSystem> {
 public:
  std::vector<MissionData> missionDatas;  // in the order the groups are played

  template <class F>
  static void Reflect(F& f) {
    f.Field("missionDatas", &MissionSystem::missionDatas);
  }

  // The group at the save's `MissionNumber`; null past the last group (or without a save).
  MissionData* GetMissionData();
  // The current group done (or none left): position back to 0 and on to the next group. Always
  // announces OnGameMissionComplete(false).
  void CheckingCompleteTask();
  // The flags rebuilt from the save: the first `MissionPosition` missions of every group up to the
  // current one count as done.
  void LoadMission();
  // A new game: group 0, position 0, nothing done.
  void ResetMission();
  void resetMissionData();

  // The mission auto-walk: the way line turns it on, the end of the walk or any touch on the world
  // turns it off.
  void AutomationActive() { MissionAuto = true; }
  void AutomationDisable() { MissionAuto = false; }
  bool AutomationState() const { return MissionAuto; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameMission(PoolName target, const TextList& param);

  bool MissionAuto = false;
};

}  // namespace sneakout
