#pragma once
#include <cstdint>

namespace platform {

// Game time. Scaled time stops when `timeScale` is 0; unscaled time always runs. While fixed updates
// and physics run, `deltaTime` is the fixed step, so code shared between the two loops reads one field.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is simulated as at most this much
  double time = 0;                       // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;  // frames begun so far; 1 during the first frame
  bool inFixedStep = false;
};

// The wall clock as the host reads it; headless runs start from a fixed date and follow simulated time.
struct WallTime {
  int64_t unix_seconds = 0;
  int utc_offset_seconds = 0;
  int64_t LocalSeconds() const { return unix_seconds + utc_offset_seconds; }
};

}  // namespace platform
