// Start-up: from a fresh engine to the end of the first frame of the Loading scene, where the opening
// story runs (the loading screen over the story's house, the bar filling). What a player waits for
// after the process has started: every type registered, the scene read and built (the story's house
// with it), the storage files read and the first frame's starts and updates.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "world/story_manager.h"

namespace {

namespace fs = std::filesystem;

const bool g_startup_quiet = [] {
  platform::log::SetStderrLevel(platform::log::Level::Warning);
  return true;
}();

void BM_StartupToFirstStoryFrame(benchmark::State& state) {
  std::string folder = (fs::temp_directory_path() / "sneakout-startup-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  size_t objects = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<platform::Engine>(7);
    sneakout::RegisterAllTypes(engine->registry());
    engine->SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    engine->SetDataFolder(folder);
    if (!engine->LoadSceneNow(0)) {
      state.SkipWithError("the Loading scene did not load");
      break;
    }
    engine->Frame(1.0f / 60);
    if (!engine->FindObjectOfType<sneakout::StoryManager>()) {
      state.SkipWithError("the Loading scene has no story");
      break;
    }
    objects = engine->LiveObjectCount();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_StartupToFirstStoryFrame)->Unit(benchmark::kMillisecond);

}  // namespace
