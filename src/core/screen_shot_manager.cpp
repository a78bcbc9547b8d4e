#include "core/screen_shot_manager.h"

#include <cstdio>

#include "core/static_timer_helper.h"
#include "platform/engine.h"

namespace sneakout {

std::string ScreenShotManager::ScreenshotName(int64_t local_seconds) {
  const auto t = StaticTimerHelper::ToLocalDateTime(local_seconds);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Screenshot_%04d%02d%02d_%d%02d%02d.png", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

platform::Routine ScreenShotManager::TakeScreenShotCo() {
  // Asked for now, the picture is the one the host draws at the end of this frame.
  platform::GameEngine& engine = platform::Current();
  const auto folder = engine.dataFolder().parent_path();
  engine.RequestFrameCapture(folder / ScreenshotName(StaticTimerHelper::CurrentTimeInSecond()));
  co_return;
}

}  // namespace sneakout
