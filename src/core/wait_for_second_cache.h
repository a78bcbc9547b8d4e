#pragma once

#include "platform/routine.h"

namespace sneakout {

// The wait lengths the game's routines use. Routines here wait on plain durations, so the cache of
// ready-made wait objects is not needed; `GetWFSCache` keeps the call that other code knows.
class WaitForSecondCache {
 public:
  static constexpr float WAIT_TIME_MIN = 0.05f;
  static constexpr float WAIT_TIME_ZERO_POINT_ONE = 0.1f;
  static constexpr float WAIT_TIME_QUARTER = 0.25f;
  static constexpr float WAIT_TIME_ZERO_POINT_THIRTY_FIVE = 0.35f;
  static constexpr float WAIT_TIME_HAFT = 0.5f;
  static constexpr float WAIT_TIME_ONE = 1.0f;
  static constexpr float WAIT_TIME_ONE_POINT_FIVE = 1.5f;
  static constexpr float WAIT_TIME_TWO = 2.0f;
  static constexpr float WAIT_TIME_THREE = 3.0f;
  static constexpr float WAIT_TIME_FOUR = 4.0f;
  static constexpr float WAIT_TIME_FIVE = 5.0f;
  static constexpr float WAIT_TIME_EIGHT = 8.0f;
  static auto GetWFSCache(float key) { return platform::WaitSeconds(key); }
};

}  // namespace sneakout
