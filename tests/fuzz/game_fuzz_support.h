#pragma once
// What the targets that run the game itself share: one engine with every type registered for the whole
// run, a clean slate between inputs, and the check that a progress save the game wrote reads back whole.

#include <string>
#include <vector>

#include "app/game_registry.h"
#include "fuzz/fuzz_support.h"
#include "persistence/game_save.h"
#include "persistence/record_json.h"
#include "platform/engine.h"

namespace fuzz_support {

inline platform::Engine& GameEngine() {
  static platform::Engine* engine = [] {
    auto* e = new platform::Engine(7);
    sneakout::RegisterAllTypes(e->registry());
    // Templates and sounds that a scene names come from the game's own assets.
    e->SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    return e;
  }();
  return *engine;
}

inline void RemoveEverything(platform::Engine& engine) {
  // An OnDestroy may make an object (a temporary singleton) or ask for a scene: a few rounds settle it.
  for (int round = 0; round < 4 && !engine.Roots().empty(); ++round) {
    for (platform::GameObject* root : std::vector<platform::GameObject*>(engine.Roots()))
      engine.Destroy(root);
    engine.LoadScene(-1);
    engine.Frame(0);
  }
  engine.LoadScene(-1);
}

inline void ExpectSaveReadsBack(const std::string& saved) {
  sneakout::AllOfGameSave reread;
  std::string error;
  std::vector<std::string> problems;
  if (!sneakout::RecordFromJson(saved, reread, &error, &problems) || !problems.empty() || reread.IsNull())
    Fail("the progress keeper wrote a save it cannot read", saved + "\n" + error);
}

}  // namespace fuzz_support
