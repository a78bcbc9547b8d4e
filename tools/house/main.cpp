// house-generator: writes the house of the Ingame scene.
//
//   house-generator REPO            writes assets/templates/house.json, assets/templates/house.pending.json,
//                                   docs/house.svg, the opening story's set (assets/templates/story_house.json),
//                                   the templates the house copies at run time (assets/templates/fire_spark.json)
//                                   and the baked light assets/textures/house_light.png under REPO
//   house-generator --check REPO    writes nothing; fails when any of those files differs from what the
//                                   generator writes now (the checked-in files must never drift)

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_registry.h"
#include "house/house.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/storage.h"

namespace {

// One generated file held in memory: where it goes and the full text it must have. Checking and
// writing both work from the same list of these.
struct File {
  std::filesystem::path path;
  std::string text;
};

// Exit code 2 means a bad command line, and --help ends here too; code 1 is kept for build errors,
// drift and failed writes.
int Usage() {
  std::fputs("usage: house-generator [--check] REPO\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::string repo;
  // The flag may stand before or after REPO, but a second path is refused.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check")
      check = true;
    else if (a == "--help" || a == "-h")
      return Usage();
    else if (repo.empty())
      repo = a;
    else
      return Usage();
  }
  if (repo.empty()) return Usage();

  platform::Engine engine;
  // Must come before the Write calls: they sort components by what this registry knows, and an
  // unregistered type would land in the pending part instead of the template.
  sneakout::RegisterAllTypes(engine.registry());
  house::House h = house::BuildHouse(engine);
  house::Output out = house::Write(*h.root, engine.registry());
  // Errors from each stage gather in one list, so a single run reports them all.
  std::vector<std::string> errors = h.errors;
  errors.insert(errors.end(), out.errors.begin(), out.errors.end());
  const house::Json story = house::BuildStoryHouse(*h.root, errors);
  std::vector<std::pair<std::string, house::Output>> templates;
  for (const house::TemplateFile& t : h.templates) {
    house::Output written = house::Write(*t.root, engine.registry());
    errors.insert(errors.end(), written.errors.begin(), written.errors.end());
    // Only the house has a pending file. A component set aside from one of these templates would
    // vanish without a word, so it is an error.
    if (!written.pending["components"].empty())
      errors.push_back("the template " + t.file + " holds components the game does not register");
    templates.emplace_back(t.file, std::move(written));
  }
  // Stops before the first file is compared or written, so a faulty house leaves the repository as
  // it was.
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "house: %s\n", e.c_str());
    return 1;
  }

  const std::filesystem::path root(repo);
  std::vector<File> files = {
      {root / "assets/templates/house.json", house::Format(out.object)},
      {root / "assets/templates/house.pending.json", house::Format(out.pending)},
      {root / "docs/house.svg", house::DrawFloorPlan(h.plan)},
      {root / "assets/templates/story_house.json", house::Format(story)},
      {root / "assets" / house::kHouseLightImage, h.light_image},
  };
  // A template named "fire_spark" becomes assets/templates/fire_spark.json.
  for (const auto& [file, written] : templates)
    files.push_back({root / "assets/templates" / (file + ".json"), house::Format(written.object)});
  int failed = 0;
  for (const File& f : files) {
    if (check) {
      auto current = platform::ReadTextFile(f.path);
      // A file that cannot be read counts as drift, just like one whose text differs.
      if (!current || *current != f.text) {
        std::fprintf(stderr,
                     "house: %s is not what the generator writes now; run the house-generator "
                     "(cmake --build <build> --target regenerate-house) and check the result in\n",
                     f.path.string().c_str());
        ++failed;
      }
      continue;
    }
    std::string why;
    // The folder comes first, as a fresh checkout may lack it. A failure is counted and the loop
    // goes on, so the other files are still written.
    if (!platform::EnsureFolder(f.path.parent_path(), &why) ||
        !platform::WriteTextFile(f.path, f.text, &why)) {
      std::fprintf(stderr, "house: cannot write %s: %s\n", f.path.string().c_str(), why.c_str());
      ++failed;
    }
  }
  if (!check && failed == 0) {
    size_t pending = out.pending["components"].size();
    std::printf("house: wrote %zu files; %zu components wait for their types (house.pending.json)\n",
                files.size(), pending);
  }
  return failed == 0 ? 0 : 1;
}
