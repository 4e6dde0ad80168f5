// The history bars of an intraday chart window: the one-minute records of the
// days before the session's start date, inside the session window of each day,
// folded into bars of the chart's interval and appended to the chart's control,
// so that the replay continues a chart that has a past.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/services.h"
#include "simulator/replay/chart_calls.h"
#include "simulator/shared/program.h"

namespace kesto {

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
