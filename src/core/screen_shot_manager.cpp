#include "core/screen_shot_manager.h"

#include <cstdio>

#include "core/helpers.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {

std::string ScreenShotManager::ScreenshotName(int64_t local_seconds) {
  const auto t = StaticTimerHelper::ToLocalDateTime(local_seconds);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Screenshot_%04d%02d%02d_%d%02d%02d.png", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

platform::Routine ScreenShotManager::TakeScreenShotCo() {
  // The frame is drawn by the host after the frame's work; the next frame's start is the nearest
  // point after it that a routine can reach.
  co_await platform::NextFrame();
  const auto folder = platform::Current().dataFolder().parent_path();
  const std::string file = (folder / ScreenshotName(StaticTimerHelper::CurrentTimeInSecond())).string();
  // The platform offers no frame capture to the game (the window host's --screenshot takes them).
  platform::log::Debug("[ScreenShotManager] skipped, no frame capture in the platform: " + file);
}

}  // namespace sneakout
