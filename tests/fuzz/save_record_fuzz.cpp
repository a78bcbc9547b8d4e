// The saved records from their JSON text: the player record, the sound record and the progress save
// it carries, each read the way a launch reads it, then handed to the progress keeper the game plays
// with. What was read must save to a text that reads back the same, with nothing refused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/game_fuzz_support.h"
#include "persistence/game_runtime_data.h"
#include "persistence/game_save.h"
#include "persistence/player_serializable.h"
#include "persistence/record_json.h"
#include "persistence/runtime_storage_data.h"
#include "persistence/sound_serializable.h"
#include "platform/engine.h"
#include "pools/pool_name.h"

namespace {

using namespace sneakout;

template <class T>
void ReadAndWriteAgain(std::string_view text) {
  T record{};
  std::string error;
  std::vector<std::string> problems;
  if (!RecordFromJson(text, record, &error, &problems)) return;
  const std::string written = RecordToJson(record);
  T reread{};
  if (!RecordFromJson(written, reread, &error, &problems) || !problems.empty())
    fuzz_support::Fail("a written record is refused when read back", written + "\n" + error);
  if (RecordToJson(reread) != written)
    fuzz_support::Fail("a written record reads back different", written + "\n" + RecordToJson(reread));
}

// One engine for the whole run; the keeper is made afresh for every input, as a launch makes it.
platform::Engine& TheEngine() {
  static platform::Engine* engine = [] {
    auto* e = new platform::Engine(7);
    e->registry().Add<GameRuntimeData>("GameRuntimeData");
    return e;
  }();
  return *engine;
}

void PlayWithTheKeeper(std::string_view text) {
  platform::Engine& engine = TheEngine();
  RuntimeStorageData::Player = std::make_shared<PlayerSerializable>();
  RuntimeStorageData::Player->GameData = std::string(text);
  platform::GameObject* holder = engine.CreateObject("GameRuntimeData");
  auto* keeper = holder->AddComponent<GameRuntimeData>();
  // What a run does with a restored save: read it, mark an implement used, save a door and an item.
  (void)keeper->MissionNumber();
  (void)keeper->IsMode("Easy");
  keeper->RuntimeItemSaveChange(PoolName::KeyGold);
  keeper->RuntimeDoorSave({"cua10", "None", "Using"});
  keeper->RuntimeItemSave({"KeyGold", "KeyGold", "Claim"});
  keeper->SetMissionPosition(3);
  const std::string saved = RuntimeStorageData::Player->GameData;
  fuzz_support::ExpectSaveReadsBack(saved);
  engine.Destroy(holder);
  engine.Frame(0);
  RuntimeStorageData::Player.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text = fuzz_support::Text(data, size);
  ReadAndWriteAgain<PlayerSerializable>(text);
  ReadAndWriteAgain<SoundSerializable>(text);
  ReadAndWriteAgain<AllOfGameSave>(text);
  PlayWithTheKeeper(text);
  return 0;
}
