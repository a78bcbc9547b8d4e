#pragma once
// Time texts and the local wall clock, as the game shows them.

#include <cstdint>
#include <string>

namespace sneakout {

class StaticTimerHelper {
 public:
  // Whole seconds from 1 January 1970 00:00 to now on the local wall clock, as the platform reads it.
  static int64_t CurrentTimeInSecond();
  // "2m 5s" for 125.
  static std::string ConvertSeconds(int64_t n);
  // "02:05" for 125.
  static std::string FormatTime(int64_t n);
  // A countdown's text: the time left truncated to whole seconds, "00:00" once it is out.
  static std::string FormatTimeLeft(float seconds);

  struct LocalDateTime {
    int year, month, day, hour, minute, second;
  };
  // The calendar date and time of a local wall-clock second (proleptic Gregorian).
  static LocalDateTime ToLocalDateTime(int64_t local_seconds);
};

}  // namespace sneakout
