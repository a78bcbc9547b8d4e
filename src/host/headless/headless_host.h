#pragma once
// The host without a window: fixed frame time, scripted input, silent audio. Tests, bots and
// benchmarks run the game through it exactly as the desktop host would, minus drawing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace platform {

struct HeadlessOptions {
  uint64_t seed = 1;
  float frame_time = 1.0f / 60.0f;
  std::filesystem::path asset_dir;
  std::filesystem::path data_dir;  // empty: no data folder (tests that touch no files)
  int first_scene = 0;             // -1: load nothing
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options);
  ~HeadlessHost();

  Engine& engine() { return *engine_; }
  const HeadlessOptions& options() const { return options_; }
  // False, with the reason logged, when the first scene was refused.
  bool Start(std::string* error = nullptr);
  // Runs frames until `frames` have run or the game asked to quit; a hook runs before each frame
  // (scripted input).
  int RunFrames(int frames);
  void SetBeforeFrame(std::function<void(int frame)> hook) { before_frame_ = std::move(hook); }
  // The notices a phone sends when the app goes to the background and comes back.
  void Pause() { engine_->SendApplicationPause(true); }
  void Resume() { engine_->SendApplicationPause(false); }
  void Quit() { engine_->Quit(); }
  int framesRun() const { return frames_run_; }

 private:
  HeadlessOptions options_;
  std::unique_ptr<Engine> engine_;
  std::function<void(int)> before_frame_;
  int frames_run_ = 0;
};

}  // namespace platform
