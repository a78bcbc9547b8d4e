/*
 * Builds an engine from the options, loads the first scene and steps frames of fixed length.
 */
#include "host/headless/headless_host.h"

#include "platform/log.h"
#include "platform/storage.h"

namespace platform {

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : options_(std::move(options)), engine_(std::make_unique<Engine>(options_.seed)) {
  if (!options_.asset_dir.empty()) engine_->SetSceneCatalog(SceneCatalog::FromAssetDir(options_.asset_dir));
}

// Ends the engine while the hook still exists; by member order the hook would go first.
HeadlessHost::~HeadlessHost() { engine_.reset(); }

bool HeadlessHost::Start(std::string* error) {
  if (options_.first_scene < 0) return true;
  return engine_->LoadSceneNow(options_.first_scene, error);
}

int HeadlessHost::RunFrames(int frames) {
  int run = 0;
  // A quit raised during the third of 10 frames returns 3.
  for (; run < frames && !engine_->quitRequested(); ++run) {
    if (before_frame_) before_frame_(frames_run_);
    engine_->Frame(options_.frame_time);
    ++frames_run_;
  }
  return run;
}

}  // namespace platform
