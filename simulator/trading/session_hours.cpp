/*
 * Turns the session hours of the setup into whole chart-1 bars, then into a window in minutes of
 * the day. RoundSessionEnd has to run first, since ComputeSessionWindow reads the end hour and
 * last minute it leaves behind.
 */
#include "simulator/trading/session_hours.h"

#include <algorithm>

#include "simulator/shared/numeric_helpers.h"

namespace kesto {

namespace {

constexpr std::int32_t kFullHourMinute = 60;
constexpr std::int32_t kLastMinuteOfHour = 59;
constexpr std::int32_t kLastHourOfDay = 23;

}  // namespace

void RoundSessionEnd(SetupRecord& setup, SessionHours& hours) {
  hours.LastSessionMinute =
      setup.SessionEndMinute == kFullHourMinute ? kLastMinuteOfHour : setup.SessionEndMinute;
  const std::int32_t start = setup.SessionStartHour * 60 + setup.SessionStartMinute;
  const std::int32_t length = setup.SessionEndHour * 60 + hours.LastSessionMinute - start;
  const std::int32_t interval = std::max(1, setup.ChartBarInterval[0]);
  // Divided as doubles so that a part bar still counts: 9:30 to 16:15 with 60-minute bars is 405 /
  // 60 = 6.75, taken as 7 bars, so the end is 570 + 420 = 990, or 16:30.
  const std::int32_t end =
      start + RoundUp(static_cast<double>(length) / static_cast<double>(interval)) * interval;
  // An end of exactly 1440 also takes the other branch, as it would otherwise become hour 24.
  if (end < kMinutesPerDay) {
    setup.SessionEndHour = RoundDown(end / 60.0);
    hours.LastSessionMinute = end - 60 * setup.SessionEndHour;
  } else {
    // The session runs to the end of the day, whatever minute the end had.
    setup.SessionEndHour = kLastHourOfDay;
    hours.LastSessionMinute = kLastMinuteOfHour;
  }
}

void ComputeSessionWindow(const SetupRecord& setup, SessionHours& hours) {
  // A start minute of 60 carries into the next hour.
  hours.SessionStartTime = setup.SessionStartHour / 24.0 +
                           setup.SessionStartMinute / static_cast<double>(kMinutesPerDay);
  hours.SessionWindowStart = setup.SessionStartHour * 60 + setup.SessionStartMinute;
  if (hours.IntradayMode != 0) {
    hours.SessionWindowEnd = setup.SessionEndHour * 60 + hours.LastSessionMinute;
    // 23:59 gives 1439, which is widened to 1440 to match continuous trading.
    if (hours.SessionWindowEnd == kMinutesPerDay - 1) hours.SessionWindowEnd = kMinutesPerDay;
  } else {
    hours.SessionWindowEnd = kMinutesPerDay;
  }
}

}  // namespace kesto
