#pragma once
// Screenshots for the store page. Nothing in the game calls it.

#include <string>

#include "core/mono_singleton.h"
#include "platform/routine.h"

namespace sneakout {

class ScreenShotManager : public MonoSingleton<ScreenShotManager> {
 public:
  platform::Routine TakeScreenShotCo();
  // "Screenshot_20270101_93005.png" for 2027-01-01 09:30:05 local time.
  static std::string ScreenshotName(int64_t local_seconds);
};

}  // namespace sneakout
