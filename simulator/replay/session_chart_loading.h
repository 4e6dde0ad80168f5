// Filling the four chart windows with the market as it stood before the session's
// first minute: the history bars of charts 1 to 3 and the daily bars of chart 4,
// behind the progress window. Runs at Play and after every rewind or fast forward.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/services.h"
#include "simulator/forms/progress_window.h"
#include "simulator/seams/chart_calls.h"
#include "simulator/shared/program.h"

namespace kesto {

// The chart windows as the loading sees them, by chart number 1 to 4.
struct HistoryCharts {
  ChartSet charts;
  // The records chart n shows. Empty: 100, as a chart window loads.
  std::function<std::int32_t(int chart)> recordsShown;
  // Reloads chart n's saved general template. Empty: nothing.
  std::function<void(int chart)> loadChartTemplate;
  // Deletes chart n's saved general template, before the program ends on an
  // unexpected error. Empty: nothing.
  std::function<void(int chart)> deleteChartTemplate;
  // Loads the progress window. Empty: LoadProgressWindow when the program has a
  // user interface, else no window.
  std::function<std::unique_ptr<ProgressReport>()> openProgressWindow;
};

// Builds the history bars of charts 1, 2 and 3 (chart 1 fixes the replay's
// range of minute records), updates chart 3, fills chart 4 with LoadDailyChart,
// with the progress window showing `caption` and a bar that moves by thirds.
// An unexpected error is reported, the four saved general templates are deleted
// and the program ends.
void LoadHistory(Program& program, platform::Services& services, const HistoryCharts& charts,
                 const std::string& caption);

// Appends to chart 4 the daily records dated from 00:01 of the 250th day before
// the start date up to, not including, the start day's midnight, then reloads its
// template and shows all of it. A step that fails is passed over.
void LoadDailyChart(Program& program, const HistoryCharts& charts);

}  // namespace kesto
