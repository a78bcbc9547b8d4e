#pragma once
// A fresh engine per test with every game type registered, the game's scenes, and a data folder of its
// own; the process-wide records and pass phrase are reset around each test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "persistence/hash_lib.h"
#include "persistence/runtime_storage_data.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace game_testing {

namespace fs = std::filesystem;

inline fs::path MakeTempFolder(const char* tag) {
  std::string pattern = (fs::temp_directory_path() / (std::string("sneakout-") + tag + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

inline void ResetStorageStatics() {
  sneakout::RuntimeStorageData::ForgetProcessState();
  sneakout::HashLib::ResetPassPhrase();
  platform::storage_testing::SetInterruptBeforeRename(false);
}

class GameTest : public testing::Test {
 protected:
  GameTest() : data_(MakeTempFolder("game")) {
    ResetStorageStatics();
    NewEngine();
  }
  ~GameTest() override {
    engine_.reset();
    ResetStorageStatics();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }

  // A new process, as far as the game can tell: the old engine goes first (its objects with it).
  void NewEngine(uint64_t seed = 7) {
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>(seed);
    sneakout::RegisterAllTypes(engine_->registry());
    engine_->SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    engine_->SetDataFolder(data_);
  }

  platform::Engine& engine() { return *engine_; }
  const fs::path& data() const { return data_; }

  // Frames of a phone at 60 Hz.
  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }
  void RunSeconds(double seconds, float dt = 1.0f / 60.0f) {
    const double end = engine_->time().time + seconds - 1e-6;
    while (engine_->time().time < end) engine_->Frame(dt);
  }

 private:
  fs::path data_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace game_testing
