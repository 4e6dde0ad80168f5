/*
 * Fills charts 1 to 3 with intraday history and chart 4 with daily bars, in that order, while a
 * progress report advances. The minute records are searched once, over the widest window the three
 * intervals need, and the result is lent to each chart's load. Errors inside the daily part are
 * mostly passed over step by step, whereas one that escapes to the outer handler is shown, the
 * saved templates are deleted and the program ends. The daily pass also moves the session's
 * current tick time as it goes.
 */
#include "simulator/replay/session_chart_loading.h"

#include <QApplication>
#include <exception>
#include <optional>

#include "simulator/charts/history_bars.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/shared/date_helpers.h"

namespace kesto {

namespace {

const char* const kLoadHistoryLocation = "6322";
// Three intraday charts at 25 each; the daily chart adds no step of its own.
constexpr int kHistoryProgressMax = 75;
// Calendar days, since it is subtracted directly from the start date; weekends and holidays count.
constexpr int kDailyHistoryDays = 250;

// A caller's own window wins. The cast yields null both when no application exists and when it is
// a plain QCoreApplication, so a run without widgets gets a report that shows nothing.
std::unique_ptr<ProgressReport> openProgress(const HistoryCharts& charts, const Program& program) {
  if (charts.openProgressWindow) return charts.openProgressWindow();
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    return LoadProgressWindow(program.Startup);
  }
  return std::make_unique<NoProgressReport>();
}

// The minute records of the longest history of charts 1 to 3, found once for the
// three (an interval that cannot be built has no history to hold).
std::optional<HistoryMinutes> sharedHistoryMinutes(const Program& program) {
  const double startDate = AutomationDate(program.Startup.SessionStartDate);
  std::optional<HistoryWindow> widest;
  for (int number = 1; number <= 3; ++number) {
    const std::int32_t interval =
        program.Setup.ChartBarInterval[static_cast<std::size_t>(number - 1)];
    if (interval < 1 || interval > kLongestHistoryInterval) continue;
    const HistoryWindow window = HistoryWindowOf(startDate, interval, program.Market);
    // The window that starts earliest supplies both ends of the search below.
    if (!widest || window.from < widest->from) widest = window;
  }
  if (!widest) return std::nullopt;
  return FindHistoryMinutes(program.Market, widest->from, widest->to);
}

void loadIntradayHistory(Program& program, platform::Services& services,
                         const HistoryCharts& charts, ProgressReport& progress) {
  const std::optional<HistoryMinutes> minutes = sharedHistoryMinutes(program);
  for (int number = 1; number <= 3; ++number) {
    HistoryChart chart;
    chart.number = number;
    // Points into the local above, which outlives every pass of this loop; without a usable
    // interval the field keeps its default.
    if (minutes) chart.minutes = &*minutes;
    chart.calls = &charts.charts.chart(number);
    chart.recordsShown = charts.recordsShown ? charts.recordsShown(number) : 100;
    if (charts.loadChartTemplate) {
      chart.loadChartTemplate = [&charts, number] { charts.loadChartTemplate(number); };
    }
    if (charts.deleteChartTemplate) {
      chart.deleteChartTemplate = [&charts, number] { charts.deleteChartTemplate(number); };
    }
    LoadChartHistory(chart, program.Instrument.Symbol,
                     program.Setup.ChartBarInterval[static_cast<std::size_t>(number - 1)], program,
                     services);
    progress.setValue(25 * number);
    services.processEvents();
  }
}

}  // namespace

void LoadHistory(Program& program, platform::Services& services, const HistoryCharts& charts,
                 const std::string& caption) {
  try {
    const std::unique_ptr<ProgressReport> progress = openProgress(charts, program);
    progress->setCaption(caption);
    progress->setMax(kHistoryProgressMax);
    progress->setValue(0);
    progress->show();
    services.processEvents();

    loadIntradayHistory(program, services, charts, *progress);
    charts.charts.chart(3).Update();
    LoadDailyChart(program, charts);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    services.messageBox(error.what(), platform::kMbOkOnly, "");
    services.messageBox(ErrorLocationText(kLoadHistoryLocation), platform::kMbOkOnly, "");
    if (charts.deleteChartTemplate) {
      for (int number = 1; number <= ChartSet::kCount; ++number) {
        // Guarded one by one, so that a failed deletion stops neither the others nor the program's
        // end.
        PassOverErrors([&] { charts.deleteChartTemplate(number); });
      }
    }
    services.endProgram(1);
  }
}

void LoadDailyChart(Program& program, const HistoryCharts& charts) {
  ChartCalls& chart = charts.charts.chart(4);
  const std::string& symbol = program.Instrument.Symbol;
  const double startDate = AutomationDate(program.Startup.SessionStartDate);
  const double from =
      ToJulianDateParts(startDate - kDailyHistoryDays, kPartNotGiven, kPartNotGiven);
  const double to = ToJulianDateParts(startDate, 0, 0);

  const MarketData& market = program.Market;
  // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // index limit; a count of 300 with 250 records held reads 250.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(market.DayCount, 0)),
                                           market.DayRecords.size());
  for (std::size_t i = 0; i < count; ++i) {
    const DayRecord& day = market.DayRecords[i];
    // Written as a negated range so that a date that is not a number is skipped too.
    if (!(day.Date >= from && day.Date < to)) continue;
    // Stays at the last day taken once the loop ends, or unchanged if no record falls in the
    // range.
    program.Session.CurrentTickTime = day.Date;
    const double date = day.Date;
    // Each value has its own guard, so one failed series does not cost the day its others.
    PassOverErrors([&] { chart.AppendValue(symbol + ".open", date, day.Open); });
    PassOverErrors([&] { chart.AppendValue(symbol + ".High", date, day.High); });
    PassOverErrors([&] { chart.AppendValue(symbol + ".Low", date, day.Low); });
    PassOverErrors([&] { chart.AppendValue(symbol + ".Close", date, day.Close); });
    if (program.Instrument.HasVolume) {
      PassOverErrors([&] { chart.AppendValue(symbol + ".volume", date, day.Volume); });
    }
  }

  if (charts.loadChartTemplate) PassOverErrors([&] { charts.loadChartTemplate(4); });
  PassOverErrors([&] { chart.Update(); });
  PassOverErrors([&] { chart.ResetZoom(); });
  PassOverErrors([&] { chart.ResetYScale(0); });
  PassOverErrors([&] { chart.Update(); });
}

}  // namespace kesto
