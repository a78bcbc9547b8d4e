// minigame-generator: writes the MiniGame scene (load index 2).
//
//   minigame-generator REPO            writes assets/scenes/minigame.json under REPO
//   minigame-generator --check REPO    writes nothing; fails when the file differs from what the
//                                      generator writes now

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_registry.h"
#include "minigame/minigame_scene.h"
#include "platform/engine.h"
#include "platform/storage.h"

// Exits with 2 on a bad command line, with 1 when the scene has errors, differs under --check or
// cannot be written, and with 0 otherwise.
int main(int argc, char** argv) {
  bool check = false;
  std::string repo;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A second path or an unknown option empties repo and ends the loop, so the test below prints
    // the usage even when a good path came first.
    if (a == "--check")
      check = true;
    else if (repo.empty() && !a.starts_with("-"))
      repo = a;
    else
      repo.clear(), i = argc;
  }
  if (repo.empty()) {
    std::fputs("usage: minigame-generator [--check] REPO\n", stderr);
    return 2;
  }
  platform::Engine engine;
  // The types must be registered first, since BuildScene writes the components against this
  // registry and reports one of an unregistered type as an error.
  sneakout::RegisterAllTypes(engine.registry());
  const minigame::Scene scene = minigame::BuildScene(engine.registry());
  if (!scene.errors.empty()) {
    for (const auto& e : scene.errors) std::fprintf(stderr, "minigame: %s\n", e.c_str());
    return 1;
  }
  const std::filesystem::path file = std::filesystem::path(repo) / "assets/scenes/minigame.json";
  const std::string text = house::Format(scene.json);
  if (check) {
    // A file that cannot be read leaves current empty and so counts as different.
    auto current = platform::ReadTextFile(file);
    if (current && *current == text) return 0;
    std::fprintf(stderr,
                 "minigame: %s is not what the generator writes now; run the minigame-generator "
                 "(cmake --build <build> --target regenerate-minigame) and check the result in\n",
                 file.string().c_str());
    return 1;
  }
  std::string why;
  if (!platform::WriteTextFile(file, text, &why)) {
    std::fprintf(stderr, "minigame: cannot write %s: %s\n", file.string().c_str(), why.c_str());
    return 1;
  }
  std::printf("minigame: wrote %s\n", file.string().c_str());
  return 0;
}
