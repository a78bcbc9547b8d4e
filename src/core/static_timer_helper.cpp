/*
 * Turns second counts into short texts and calendar fields by integer division; the clock reading
 * arrives already local, so no time-zone step is applied here.
 */
#include "core/static_timer_helper.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"

namespace sneakout {

int64_t StaticTimerHelper::CurrentTimeInSecond() {
  if (!platform::HasCurrent()) return 0;
  return platform::Current().WallClockNow().LocalSeconds();
}

std::string StaticTimerHelper::ConvertSeconds(int64_t n) {
  return std::to_string(n / 60) + "m " + std::to_string(n % 60) + "s";
}

namespace {
// "{0:00}": at least two digits, the sign before them.
std::string TwoDigits(int64_t v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%02lld", v < 0 ? "-" : "", static_cast<long long>(std::llabs(v)));
  return buffer;
}
}  // namespace

std::string StaticTimerHelper::FormatTimeLeft(float seconds) {
  // 0.9 gives "00:00"; negative and NaN inputs fail the test and become 0 too.
  return FormatTime(seconds > 0 ? static_cast<int64_t>(seconds) : 0);
}

std::string StaticTimerHelper::FormatTime(int64_t n) {
  return TwoDigits(n / 60) + ":" + TwoDigits(n % 60);
}

StaticTimerHelper::LocalDateTime StaticTimerHelper::ToLocalDateTime(int64_t local_seconds) {
  int64_t days = local_seconds / 86400;
  int64_t rest = local_seconds % 86400;
  // Division truncates towards zero, so times before 1970 need a borrow: -1 becomes day -1 with
  // 86399 left, which is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date: H. Hinnant's days_from_civil, inverted.
  const int64_t z = days + 719468;
  // The same flooring for negative z: -1 gives era -1 and doe 146096, keeping doe in 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // Months count from March, so a leap day ends its year: mp 0 is March, and mp 10 is January,
  // which takes the next year's number below.
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year),        static_cast<int>(month),          static_cast<int>(day),
          static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

}  // namespace sneakout
