// Scene files on arbitrary text, with every component type of the platform and the game registered:
// built aside, checked, and committed (Awake and OnEnable run) when accepted, as a load does. What the
// loader accepts must also play: a few frames run (Start, updates, physics). One engine serves the
// whole run; every object goes between inputs, the survivors of loads included.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/game_fuzz_support.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  platform::Engine& engine = fuzz_support::GameEngine();
  static const auto file = fuzz_support::ScratchFolder() / "scene.json";
  if (!platform::WriteTextFile(file, fuzz_support::Text(data, size)))
    fuzz_support::Fail("cannot write the scratch file", file.string());
  std::string error;
  const bool loaded = engine.LoadSceneFile(file, &error);
  if (!loaded && error.empty()) fuzz_support::Fail("a scene was refused without a reason", "");
  for (int frame = 0; loaded && frame < 3; ++frame) engine.Frame(0.02f);
  fuzz_support::RemoveEverything(engine);
  return 0;
}
