// One frame of the house in play: the whole Ingame scene headless, in Hard, with the mother and the
// father walking their routes and the dog awake, and Tom in the garage where no one sees or hears him
// (the parents still look for him every frame).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "npc/npc_dog.h"
#include "npc/npc_father.h"
#include "npc/npc_mother.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "player/player_handle.h"

namespace {

namespace fs = std::filesystem;

const bool g_quiet = [] {
  platform::log::SetStderrLevel(platform::log::Level::Warning);
  return true;
}();

// Out at once, back at once: the parents spend the run walking rather than waiting.
void KeepWalking(sneakout::NPCHandle& npc) {
  using State = sneakout::NPCHandle::State;
  if (npc._state == State::Init || npc._state == State::Wait) npc._time = 1000;
}

void HouseFrames(benchmark::State& state, const char* mode) {
  std::string folder = (fs::temp_directory_path() / "sneakout-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    platform::Engine engine(7);
    sneakout::RegisterAllTypes(engine.registry());
    engine.SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    engine.SetDataFolder(folder);
    if (!engine.LoadSceneNow(1)) {
      state.SkipWithError("the Ingame scene did not load");
      return;
    }
    engine.Frame(1.0f / 60);
    sneakout::GameManager* game = sneakout::GameManager::Instance();
    auto* mother = engine.FindObjectOfType<sneakout::NPCMother>();
    auto* father = engine.FindObjectOfType<sneakout::NPCFather>();
    auto* dog = engine.FindObjectOfType<sneakout::NPCDog>();
    auto* tom = engine.FindObjectOfType<sneakout::PlayerHandle>();
    if (!game || !mother || !father || !dog || !tom) {
      state.SkipWithError("the house lacks its people");
      return;
    }
    sneakout::InGameEvent::OnChangeModeMethod(mode);
    game->_gamePhase = 3;  // both parents have routes in the garage phase
    tom->transform()->SetPosition({66, 4.05f, -15});
    for (int i = 0; i < 120; ++i) {
      KeepWalking(*mother);
      KeepWalking(*father);
      engine.Frame(1.0f / 60);
    }
    int walking = 0, frames = 0;
    for (auto _ : state) {
      KeepWalking(*mother);
      KeepWalking(*father);
      engine.Frame(1.0f / 60);
      ++frames;
      walking += mother->_state == sneakout::NPCHandle::State::Move ||
                 mother->_state == sneakout::NPCHandle::State::Return;
    }
    state.counters["mother_walking"] = frames ? static_cast<double>(walking) / frames : 0;
    state.counters["caught"] = game->DeadBy.empty() ? 0 : 1;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}
void BM_HouseFrame(benchmark::State& state) {
  HouseFrames(state, "Hard");
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

// The same house with nobody at home: what the rest of a frame costs.
void BM_HouseFrameNobodyHome(benchmark::State& state) {
  HouseFrames(state, "Easy");
}
BENCHMARK(BM_HouseFrameNobodyHome)->Unit(benchmark::kMicrosecond);

}  // namespace
