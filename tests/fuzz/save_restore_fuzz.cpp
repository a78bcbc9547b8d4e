// A progress save from its JSON text, continued as a run continues it: read by the keeper, restored
// onto a scene with doors, furniture and carried items of many kinds (restore_scene.json), where each
// object reads its own record back, played for a few frames, then changed and written again. Whatever
// the save held, what the keeper writes afterwards must read back whole.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "fuzz/game_fuzz_support.h"
#include "persistence/game_runtime_data.h"
#include "persistence/game_save.h"
#include "persistence/player_serializable.h"
#include "persistence/record_json.h"
#include "persistence/runtime_storage_data.h"
#include "platform/engine.h"
#include "pools/pool_name.h"
#include "world/game_save_restore.h"

namespace {

using namespace sneakout;

constexpr const char* kRestoreScene = SNEAKOUT_FUZZ_DIR "/restore_scene.json";

void LoadTheScene(platform::Engine& engine) {
  std::string error;
  if (!engine.LoadSceneFile(kRestoreScene, &error))
    fuzz_support::Fail("the restore scene does not load", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  platform::Engine& engine = fuzz_support::GameEngine();
  RuntimeStorageData::Player = std::make_shared<PlayerSerializable>();
  RuntimeStorageData::Player->GameData = std::string(fuzz_support::Text(data, size));
  auto* keeper = engine.CreateObject("GameRuntimeData")->AddComponent<GameRuntimeData>();
  LoadTheScene(engine);
  GameSaveRestore::CreateFromGameSave();
  for (int frame = 0; frame < 3; ++frame) engine.Frame(0.02f);
  // What a run goes on to do: use up a key, open a door, pick up an item, reach the next mission step.
  keeper->RuntimeItemSaveChange(PoolName::KeyGold);
  keeper->RuntimeDoorSave({"cua1", "KeyGold", "Using"});
  keeper->RuntimeItemSave({"Gold Key", "KeyGold", "Claim"});
  keeper->SetMissionPosition(3);
  const std::string saved = RuntimeStorageData::Player->GameData;
  fuzz_support::ExpectSaveReadsBack(saved);
  fuzz_support::RemoveEverything(engine);
  RuntimeStorageData::Player.reset();
  return 0;
}
