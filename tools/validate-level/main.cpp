// validate-level: checks the game's scenes against what the game looks up in them.
//
//   validate-level ASSETS                 every scene of ASSETS/scenes/index.json
//   validate-level ASSETS SCENE...        the given scene files (templates and sounds still from ASSETS)
//   --chain                               also print an order in which the escape can be played
//
// Every problem is printed as "scene: object: what is wrong"; the exit status is 1 when there is one.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "validate-level/level_rules.h"

int main(int argc, char** argv) {
  std::filesystem::path assets;
  std::vector<std::filesystem::path> scenes;
  bool chain = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--chain")
      chain = true;
    else if (a == "--help" || a == "-h") {
      std::fputs("usage: validate-level [--chain] ASSETS [SCENE...]\n", stdout);
      return 0;
    } else if (assets.empty())
      assets = a;
    else
      scenes.push_back(a);
  }
  if (assets.empty()) {
    std::fputs("usage: validate-level [--chain] ASSETS [SCENE...]\n", stderr);
    return 2;
  }
  std::vector<level::Problem> index_problems;
  const auto shipped = level::ShippedScenes(assets, index_problems);
  size_t problems = 0;
  for (const auto& p : index_problems) {
    std::printf("%s: %s\n", p.object.c_str(), p.message.c_str());
    ++problems;
  }
  const bool all = scenes.empty();
  if (all) scenes = shipped;
  for (const auto& scene : scenes) {
    int index = -1;
    for (size_t i = 0; i < shipped.size(); ++i)
      if (std::filesystem::weakly_canonical(shipped[i]) == std::filesystem::weakly_canonical(scene))
        index = static_cast<int>(i);
    const level::Report report = level::ValidateScene(assets, scene, index);
    for (const auto& p : report.problems)
      std::printf("%s: %s: %s\n", scene.filename().string().c_str(), p.object.c_str(), p.message.c_str());
    problems += report.problems.size();
    if (chain && !report.chain.empty()) {
      std::printf("%s: the escape, in order:\n", scene.filename().string().c_str());
      int n = 0;
      for (const auto& step : report.chain) std::printf("  %2d. %s\n", ++n, step.c_str());
    }
  }
  if (problems == 0)
    std::printf("validate-level: %zu scene(s), no problems\n", scenes.size());
  else
    std::printf("validate-level: %zu problem(s)\n", problems);
  return problems == 0 ? 0 : 1;
}
