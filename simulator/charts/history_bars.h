// The history bars of an intraday chart window: the one-minute records of the
// days before the session's start date, inside the session window of each day,
// folded into bars of the chart's interval and appended to the chart's control,
// so that the replay continues a chart that has a past.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/services.h"
#include "simulator/seams/chart_calls.h"
#include "simulator/shared/program.h"

namespace kesto {

// The minute records dated from `from` up to, not including, `to`, in the file's
// order (whatever the order of their dates), each with its time of day: what the
// history building of a chart goes through. Found once for a window that holds
// the windows of all three intraday charts, it serves each of them.
struct HistoryMinutes {
  double from = 0.0;
  double to = 0.0;
  std::vector<std::int32_t> numbers;       // record numbers, counted from 1
  std::vector<std::int32_t> minutesOfDay;  // platform::MinuteOfDay of each one's date
};
HistoryMinutes FindHistoryMinutes(const MarketData& market, double from, double to);

// The dates of the minute records a chart of `interval` minutes builds its history
// from: 00:01 of its first history day up to, not including, 00:01 of `startDate`.
struct HistoryWindow {
  double from = 0.0;
  double to = 0.0;
};
HistoryWindow HistoryWindowOf(double startDate, std::int32_t interval, const MarketData& market);

// One intraday chart window (1, 2 or 3) as the history building sees it.
struct HistoryChart {
  int number = 1;
  ChartCalls* calls = nullptr;  // the window's control; none: nothing is drawn
  std::int32_t recordsShown = 100;
  // Reloads the chart's saved general template; errors are passed over.
  std::function<void()> loadChartTemplate;
  // Deletes the chart's saved general template, before chart 1 ends the program
  // on an interval it cannot build bars of.
  std::function<void()> deleteChartTemplate;
  // The minute records of a window holding the chart's, found beforehand; none:
  // found for this chart alone.
  const HistoryMinutes* minutes = nullptr;
};

// The longest bar interval in minutes: four prices a minute must still count.
inline constexpr std::int32_t kLongestHistoryInterval = 536870911;

// The first calendar day of the history (an automation date): `interval` + 1 days
// before `startDate`, not before the first data day, then stepped back over days
// without a daily record, but never past the first data day.
double FirstHistoryDay(double startDate, std::int32_t interval, const MarketData& market);

// Appends the history bars of the chart, reloads its template and resets its
// value scale. Sets `CurrentTickTime` and `FlatMinute`; chart 1 also fixes
// `SessionFirstIndex` and `SessionLastIndex` at every session end it meets.
// The random source moves each bar by a tiny jitter and adds to each volume.
//
// An interval below one minute or above kLongestHistoryInterval throws
// std::invalid_argument, except on chart 1, which reports the error, deletes its
// template and ends the program.
void LoadChartHistory(const HistoryChart& chart, const std::string& symbol, std::int32_t interval,
                      Program& program, platform::Services& services);

}  // namespace kesto
