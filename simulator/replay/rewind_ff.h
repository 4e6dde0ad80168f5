// Rewind and fast forward: the replay always starts again at the session's
// first minute and hurries without waits up to a chosen day, hour and minute,
// which may lie before or after the current tick. The order book and the trade
// table are put back as they stood at that target, the chart templates are saved
// and the charts rebuilt from the history, and the loop's catch-up does the rest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/services.h"
#include "simulator/charts/chart_template_saving.h"
#include "simulator/shared/program.h"
#include "simulator/trading/order_engine.h"

namespace kesto {

// The dialog's texts, the notice of templates that could not be saved or read
// ("%1" stands for their files) and the dialog's help topic.
inline constexpr int kTextRewFFCaption = 360;
inline constexpr int kTextRewFFCurrentTime = 362;
inline constexpr int kTextRewFFOk = 364;
inline constexpr int kTextRewFFCancel = 366;
inline constexpr int kTextRewFFHelp = 368;
inline constexpr int kTextRewFFMinute = 370;
inline constexpr int kTextRewFFHour = 372;
inline constexpr int kTextRewFFTo = 374;
inline constexpr int kTextTemplatesNotRestored = 1454;
inline constexpr int kHelpTopicRewFF = 5040;

// The days the dialog offers, into `Session.RewFF`: from the daily record of the
// session's start day to the one of the current tick's day (six trading days
// further in continuous trading), never past the data and never more than
// `RewindChoice::kMaxDays`. An unexpected error is reported and ends the program.
void BuildRewFFDateList(Program& program);

// The hours offered for day `dateIndex` of the list: the session's hours in
// intraday trading; otherwise from the session's start hour on the start day and
// the whole day on later days.
std::vector<std::int32_t> RewFFHours(const Program& program, std::int32_t dateIndex);
// The minutes offered: 1 to 60, 60 standing for minute 0 of the next hour.
std::vector<std::int32_t> RewFFMinutes();

// The tick count the replay hurries to for `targetTime` (a chart Julian date):
// ten ticks for every minute record of the session before the first one dated
// at or after the target's minute, the record held inside the session.
std::int32_t RewFFTargetTick(const Program& program, double targetTime);

// Puts the order book and the trade table back as they stood once tick
// `targetTick` had been replayed: later fills removed with their markers, orders
// placed later gone, orders placed before it that left the book later live
// again in their state then (triggered or not), waiting market executions
// dropped, and `OrderCounter` at the highest number handed out by then (a kept
// fill's, or an order's placed by then, live or not). The session's `BookTick`
// goes back to the target when the book stood later, so that the replay's
// catch-up examines no order on a tick the book has already been through.
void RewindTradeBook(Program& program, OrderEngine& engine, std::int32_t targetTick);

// The dialog's OK: the hour and minute as typed (the leading number, 0 when
// there is none, rounded a half to the even one; a value too large to read keeps
// the last choice), the day of list entry `dateIndex`, held inside the session
// hours; the book rewound to the target and `RewindRequested` set.
struct RewFFEntry {
  std::string HourText;
  std::string MinuteText;
  std::int32_t DateIndex = 0;
};
void ConfirmRewFF(Program& program, OrderEngine& engine, const RewFFEntry& entry);

// The chart windows as a rewind rebuilds them.
struct RewindCharts {
  // The controls of charts 1 to 4; a chart that is not there is null and
  // passed by.
  ChartControls controls{};
  std::filesystem::path programFolder;
  // Empties chart n's series, keeping their settings, studies and drawings.
  std::function<void(int chart)> clearChartValues;
  // Rebuilds the history of the four charts behind a progress window with
  // `caption`; `loadChartTemplate(n)` reloads chart n's general template where
  // the history building reloads it.
  std::function<void(const std::string& caption,
                     const std::function<void(int chart)>& loadChartTemplate)>
      loadHistory;
  // Chart n's window loads its general (object) template from the file; left
  // empty, the control is given the file directly.
  std::function<void(int chart)> loadChartTemplate;
  std::function<void(int chart)> loadChartObjectTemplate;
  // Whether chart n shows the drawings its object template holds; only then is
  // the file written over. Left empty, no object template is written.
  std::function<bool(int chart)> drawingsLoaded;
  // Whether chart n may write its general template (false while a damaged one
  // it could not keep aside is in its place). Left empty, every chart does.
  std::function<bool(int chart)> writesStudies;
};

// The notice of text `text` with the template files named in place of its "%1",
// one a line; nothing when there are none.
void TellTemplateFiles(platform::Services& services, int text,
                       const std::vector<std::string>& files);

// Applies the chosen target: the resume point cleared; the general templates
// of charts 1 to 4 saved, and the object templates of the charts that show
// their drawings; the charts cleared; the history rebuilt; the drawings of
// charts 1 to 4 loaded back; `FastForwardTarget` set. A template
// that cannot be saved or read costs at most its chart's studies or drawings:
// the rewind completes and the user is told once, with the files named.
void ApplyRewFF(Program& program, platform::Services& services, const RewindCharts& charts);

}  // namespace kesto
