// Scene files on arbitrary text, with every component type of the platform and the game registered:
// built aside, checked, and committed (Awake and OnEnable run) when accepted, as a load does. What the
// loader accepts must also play: a few frames run (Start, updates, physics). One engine serves the
// whole run; every object goes between inputs, the survivors of loads included.

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/storage.h"

namespace {

platform::Engine& TheEngine() {
  static platform::Engine* engine = [] {
    auto* e = new platform::Engine(7);
    sneakout::RegisterAllTypes(e->registry());
    // Templates and sounds that a scene names come from the game's own assets.
    e->SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    return e;
  }();
  return *engine;
}

void RemoveEverything(platform::Engine& engine) {
  // An OnDestroy may make an object (a temporary singleton) or ask for a scene: a few rounds settle it.
  for (int round = 0; round < 4 && !engine.Roots().empty(); ++round) {
    for (platform::GameObject* root : std::vector<platform::GameObject*>(engine.Roots()))
      engine.Destroy(root);
    engine.LoadScene(-1);
    engine.Frame(0);
  }
  engine.LoadScene(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  platform::Engine& engine = TheEngine();
  static const auto file = fuzz_support::ScratchFolder() / "scene.json";
  if (!platform::WriteTextFile(file, fuzz_support::Text(data, size)))
    fuzz_support::Fail("cannot write the scratch file", file.string());
  std::string error;
  const bool loaded = engine.LoadSceneFile(file, &error);
  if (!loaded && error.empty()) fuzz_support::Fail("a scene was refused without a reason", "");
  for (int frame = 0; loaded && frame < 3; ++frame) engine.Frame(0.02f);
  RemoveEverything(engine);
  return 0;
}
