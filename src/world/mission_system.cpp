#include "world/mission_system.h"

#include "core/event_bus.h"
#include "persistence/game_runtime_data.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {

void MissionSystem::Awake() {
  // Every load of the house brings its own copy of the missions. After the first, the one that has
  // lived since then keeps the run's flags: the copy is expected, and leaves without an error line.
  SingletonSlot* slot = detail::SlotOf<MissionSystem>();
  if (MissionSystem* first = slot ? static_cast<MissionSystem*>(slot->m_Instance.Get()) : nullptr;
      first && first != this) {
    platform::log::Info("[MissionSystem] the missions of " + first->gameObject()->name() +
                        " stay; this scene's copy is removed");
    platform::Current().Destroy(gameObject());
    return;
  }
  MonoSingletonGlobal<MissionSystem>::Awake();
}

void MissionSystem::OnEnable() {
  InGameEvent::OnGameMission.Add(this, &MissionSystem::OnGameMission);
}

void MissionSystem::OnDisable() {
  InGameEvent::OnGameMission.Remove(this, &MissionSystem::OnGameMission);
}

MissionData* MissionSystem::GetMissionData() {
  GameRuntimeData* save = GameRuntimeData::Instance();
  if (!save) return nullptr;
  const int number = save->MissionNumber();
  if (number < 0 || number >= static_cast<int>(missionDatas.size())) return nullptr;
  return &missionDatas[static_cast<size_t>(number)];
}

void MissionSystem::OnGameMission(PoolName target, const TextList& param) {
  // Every matching mission counts, done before or not and in whichever group: an act that also
  // finishes a mission of a later group adds to the current group's count.
  for (MissionData& group : missionDatas) {
    for (Mission& mission : group.Missions) {
      if (mission.MissionTarget != target || mission.MissionParams != param) continue;
      mission._IsComplete = true;
      if (GameRuntimeData* save = GameRuntimeData::Instance()) save->SetMissionPosition(save->MissionPosition() + 1);
      CheckingCompleteTask();
    }
  }
}

void MissionSystem::CheckingCompleteTask() {
  bool complete = true;
  if (const MissionData* group = GetMissionData())
    for (const Mission& mission : group->Missions) complete = complete && mission._IsComplete;
  if (complete) {
    if (GameRuntimeData* save = GameRuntimeData::Instance()) {
      save->SetMissionPosition(0);
      save->SetMissionNumber(save->MissionNumber() + 1);
    }
  }
  InGameEvent::OnGameMissionCompleteMethod(false);
}

void MissionSystem::LoadMission() {
  resetMissionData();
  GameRuntimeData* save = GameRuntimeData::Instance();
  const int number = save ? save->MissionNumber() : 0;
  const int position = save ? save->MissionPosition() : 0;
  // Only how many were done is saved, not which: the first ones of the group count as done. Earlier
  // groups get the same count; nothing but the current group's flags is ever read back.
  for (int g = 0; g < static_cast<int>(missionDatas.size()) && g <= number; ++g) {
    std::vector<Mission>& missions = missionDatas[static_cast<size_t>(g)].Missions;
    for (int m = 0; m < static_cast<int>(missions.size()) && m < position; ++m)
      missions[static_cast<size_t>(m)]._IsComplete = true;
  }
  CheckingCompleteTask();
}

void MissionSystem::ResetMission() {
  if (GameRuntimeData* save = GameRuntimeData::Instance()) {
    save->SetMissionNumber(0);
    save->SetMissionPosition(0);
  }
  resetMissionData();
}

void MissionSystem::resetMissionData() {
  for (MissionData& group : missionDatas)
    for (Mission& mission : group.Missions) mission._IsComplete = false;
}

}  // namespace sneakout
