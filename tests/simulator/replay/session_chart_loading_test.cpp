/*
 * Checks that LoadHistory fills three intraday charts and then the daily one, and that
 * LoadDailyChart picks the right days. The charts are recorders that keep their calls in order in
 * m_charts, while the progress window and the event handler write to m_progress with the number of
 * chart calls made so far, so the two logs can be laid side by side. A second fixture swaps the
 * daily records for a long run of calendar days, which tests where the daily range begins and
 * ends.
 */
#include "simulator/replay/session_chart_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/dates/julian_date.h"
#include "simulator/files/error_report.h"
#include "simulator/shared/date_helpers.h"
#include "tests/support/history_market.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using testing::ChartCall;

// What the progress window was told, each with the number of chart calls made
// by then, so the bar's moves can be placed among the loading stages.
struct ProgressEvent {
  std::string what;
  std::size_t chartCalls = 0;
  friend bool operator==(const ProgressEvent&, const ProgressEvent&) = default;
};

// Writes what the progress window is told to a log it does not own. The log and the chart recorder
// are held by reference and must outlive the window; here both are members of the fixture.
class FakeProgress final : public ProgressReport {
public:
  FakeProgress(std::vector<ProgressEvent>& log, const testing::RecordingCharts& charts)
      : m_log(log), m_charts(charts) {}
  // The window is handed over in a unique_ptr, so its destruction is the sign that it was closed.
  // Noting it here also catches the case where an exception unwinds the stack.
  ~FakeProgress() override { note("unload"); }
  void setCaption(const std::string& text) override { note("caption " + text); }
  void setMax(int max) override { note("max " + std::to_string(max)); }
  void setValue(int value) override { note("value " + std::to_string(value)); }
  void show() override { note("show"); }

private:
  void note(std::string what) { m_log.push_back({std::move(what), m_charts.calls().size()}); }
  std::vector<ProgressEvent>& m_log;
  const testing::RecordingCharts& m_charts;
};

class SessionChartLoadingTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    m_program.Market = testing::historyMarket();
    m_program.Instrument.Symbol = "ES";
    m_program.Instrument.HasVolume = true;
    // The sixth history day, which leaves five earlier days for the daily chart.
    m_program.Startup.SessionStartDate = testing::kHistoryDays[5];
    // Entry n - 1 belongs to chart n, so chart 3 builds 15-minute bars.
    m_program.Setup.ChartBarInterval = {3, 5, 15, 1440};
    m_program.Hours.IntradayMode = -1;
    // The window spans 393 minutes. That is 131 bars of 3 minutes; at 5 and 15 minutes the
    // division gives 78.6 and 26.2, and the tests expect the whole bars, 78 and 26.
    m_program.Hours.SessionWindowStart = 570;
    m_program.Hours.SessionWindowEnd = 963;

    m_history.charts = m_charts.set();
    // Differs from chart to chart, so a count given to the wrong chart is noticed.
    m_history.recordsShown = [](int chart) { return 100 + chart; };
    m_history.loadChartTemplate = [this](int chart) { m_templates.push_back(chart); };
    m_history.deleteChartTemplate = [this](int chart) { m_deleted.push_back(chart); };
    m_history.openProgressWindow = [this] {
      return std::make_unique<FakeProgress>(m_progress, m_charts);
    };
    // Event handling goes into the same log as the window's moves, so the expected list can fix
    // its place among them.
    m_services.onProcessEvents([this](int) {
      m_progress.push_back({"events", m_charts.calls().size()});
    });
  }

  // Index of the last call to `member` on `chart`, counted from 1 (0: none).
  std::size_t lastCall(int chart, const std::string& member) const {
    // Overwritten at each match, so the last one wins. Counted from 1, the result is also the
    // number of calls made up to and including that one, which makes it comparable with
    // ProgressEvent::chartCalls; used as an index from 0 it points at the call that follows.
    std::size_t found = 0;
    const std::vector<ChartCall>& calls = m_charts.calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].chart == chart && calls[i].member == member) found = i + 1;
    }
    return found;
  }

  // The name must match in case too: the minute charts use "ES.close" where the daily chart uses
  // "ES.Close".
  std::size_t appendsOn(int chart, const std::string& series) const {
    std::size_t count = 0;
    for (const ChartCall& call : m_charts.callsTo("AppendValue")) {
      if (call.chart == chart && call.name == series) ++count;
    }
    return count;
  }

  Program m_program;
  testing::RecordingCharts m_charts;
  HistoryCharts m_history;
  std::vector<ProgressEvent> m_progress;
  std::vector<int> m_templates;
  std::vector<int> m_deleted;
};

TEST_F(SessionChartLoadingTest, LoadsTheThreeHistoriesThenTheDailyChartBehindTheProgressBar) {
  LoadHistory(m_program, m_services, m_history, "Loading");

  // Each chart at its own interval: 131 bars a day over four days at 3 minutes,
  // 78 over five at 5 minutes, 26 over sixteen calendar days (all six) at 15.
  EXPECT_EQ(appendsOn(1, "ES.close"), 524u);
  EXPECT_EQ(appendsOn(2, "ES.close"), 390u);
  EXPECT_EQ(appendsOn(3, "ES.close"), 26u * 5u);
  // Both ends count: 8163 - 7770 + 1 = 394 minutes, the same as from 570 to 963 inclusive.
  EXPECT_EQ(m_program.Session.SessionFirstIndex, 7770);
  EXPECT_EQ(m_program.Session.SessionLastIndex, 8163);
  // The daily chart takes the five days before the start day.
  EXPECT_EQ(appendsOn(4, "ES.open"), 5u);
  EXPECT_EQ(m_templates, (std::vector<int>{1, 2, 3, 4}));
  for (int chart = 1; chart <= 3; ++chart) {
    for (const ChartCall& call : m_charts.callsTo("MaxDisplayRecords")) {
      if (call.chart == chart) {
        EXPECT_EQ(call.record, 100 + chart);
      }
    }
  }

  // ResetYScale closes a chart's stage, so the bar's next move must carry exactly this number of
  // calls.
  const std::size_t chart1Done = lastCall(1, "ResetYScale");
  const std::size_t chart2Done = lastCall(2, "ResetYScale");
  const std::size_t chart3Done = lastCall(3, "ResetYScale");
  const std::vector<ProgressEvent> expected = {
      {"caption Loading", 0}, {"max 75", 0},
      {"value 0", 0},         {"show", 0},
      {"events", 0},          {"value 25", chart1Done},
      {"events", chart1Done}, {"value 50", chart2Done},
      {"events", chart2Done}, {"value 75", chart3Done},
      {"events", chart3Done}, {"unload", m_charts.calls().size()},
  };
  // Does not stop the test on a wrong length; the loop then runs over the shorter list and still
  // shows which entry differs.
  EXPECT_EQ(m_progress.size(), expected.size());
  for (std::size_t i = 0; i < std::min(expected.size(), m_progress.size()); ++i) {
    EXPECT_EQ(m_progress[i].what, expected[i].what) << i;
    EXPECT_EQ(m_progress[i].chartCalls, expected[i].chartCalls) << m_progress[i].what;
  }
  // Chart 3 is updated once more before the daily chart is filled.
  const std::vector<ChartCall>& calls = m_charts.calls();
  ASSERT_GT(calls.size(), chart3Done);
  EXPECT_EQ(calls[chart3Done].chart, 3);
  EXPECT_EQ(calls[chart3Done].member, "Update");
  EXPECT_TRUE(m_services.messages().empty());
}

// Chart 2 fails after chart 1 has been loaded. The error must be reported, the templates of all
// four charts deleted, and ProgramEnded must leave LoadHistory before the daily chart is touched.
TEST_F(SessionChartLoadingTest, AnUnexpectedErrorDeletesTheFourTemplatesAndEndsTheProgram) {
  useBundledLanguageFile();
  m_program.Setup.ChartBarInterval[1] = 0;  // chart 2 cannot build bars of it
  EXPECT_THROW(LoadHistory(m_program, m_services, m_history, "Loading"), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_EQ(m_services.messages()[1].text, ErrorLocationText("6322"));
  EXPECT_EQ(m_deleted, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(appendsOn(2, "ES.close"), 0u);
  EXPECT_EQ(appendsOn(4, "ES.open"), 0u);
  ASSERT_FALSE(m_progress.empty());
  // The window is destroyed as the exception passes, and nothing may be logged after that.
  EXPECT_EQ(m_progress.back().what, "unload");
}

// Daily records on every calendar day from 260 days before 1 October 2012 to
// 5 days after it, each dated at its midnight.
class DailyChartTest : public SessionChartLoadingTest {
protected:
  void SetUp() override {
    // Has to run first, because it fills the market whose daily records are replaced below.
    SessionChartLoadingTest::SetUp();
    m_program.Startup.SessionStartDate = {2012, 10, 1};
    m_start = AutomationDate(m_program.Startup.SessionStartDate);
    MarketData& market = m_program.Market;
    market.DayRecords.clear();
    for (int offset = -260; offset <= 5; ++offset) {
      // dayDate() takes the same path from offset to date, so the doubles can be compared for
      // exact equality.
      const platform::CalendarDate day = CalendarDateOf(m_start + offset);
      DayRecord record;
      record.Date = platform::ToJulianDate(day.year, day.month, day.day, 0, 0, 0);
      // The prices are multiples of a quarter, which a float holds exactly, so they survive the
      // widening to double. Offset -249 gives open 751.5, high 758.75, low 748 and close 753.25:
      // four different values, so swapped series would fail.
      record.Open = 1000.5f + static_cast<float>(offset);
      record.High = record.Open + 7.25f;
      record.Low = record.Open - 3.5f;
      record.Close = record.Open + 1.75f;
      record.Volume = 50000 + offset;
      market.DayRecords.push_back(record);
    }
    market.DayCount = static_cast<std::int32_t>(market.DayRecords.size());
  }

  double dayDate(int offset) const {
    const platform::CalendarDate day = CalendarDateOf(m_start + offset);
    return platform::ToJulianDate(day.year, day.month, day.day, 0, 0, 0);
  }

  double m_start = 0;
};

TEST_F(DailyChartTest, TakesTheDaysFrom249DaysBeforeTheStartToTheDayBefore) {
  LoadDailyChart(m_program, m_history);
  const std::vector<ChartCall> appends = m_charts.callsTo("AppendValue");
  ASSERT_EQ(appends.size(), 249u * 5u);
  for (std::size_t d = 0; d < 249; ++d) {
    const int offset = static_cast<int>(d) - 249;
    SCOPED_TRACE(offset);
    // Offset -260 is record 0, so offset -249 (d = 0) is record 11 and offset -1 (d = 248) is
    // record 259.
    const DayRecord expected = m_program.Market.DayRecords[static_cast<std::size_t>(offset + 260)];
    const std::string names[] = {"ES.open", "ES.High", "ES.Low", "ES.Close", "ES.volume"};
    const double values[] = {expected.Open, expected.High, expected.Low, expected.Close,
                             static_cast<double>(expected.Volume)};
    for (std::size_t s = 0; s < 5; ++s) {
      const ChartCall& call = appends[d * 5 + s];
      EXPECT_EQ(call.chart, 4);
      EXPECT_EQ(call.name, names[s]);
      EXPECT_EQ(call.date, dayDate(offset));
      EXPECT_EQ(call.value, values[s]);
    }
  }
  // Loading leaves the session clock at the last day taken, not at the start day.
  EXPECT_EQ(m_program.Session.CurrentTickTime, dayDate(-1));

  const std::vector<ChartCall>& calls = m_charts.calls();
  const std::vector<std::string> tail = {"Update", "ResetZoom", "ResetYScale", "Update"};
  // With the total fixed, the four display calls can only come after the whole run of appends,
  // with nothing in between.
  ASSERT_EQ(calls.size(), appends.size() + tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    EXPECT_EQ(calls[appends.size() + i].member, tail[i]);
    EXPECT_EQ(calls[appends.size() + i].chart, 4);
  }
  EXPECT_EQ(calls[appends.size() + 2].panel, 0);
  EXPECT_EQ(m_templates, std::vector<int>{4});
}

TEST_F(DailyChartTest, WithoutVolumeFourSeriesAndWithoutRecordsOnlyTheDisplaySteps) {
  m_program.Instrument.HasVolume = false;
  LoadDailyChart(m_program, m_history);
  EXPECT_EQ(m_charts.callsTo("AppendValue").size(), 249u * 4u);
  EXPECT_EQ(appendsOn(4, "ES.volume"), 0u);

  m_charts.clear();
  m_program.Market.DayRecords.clear();
  // The count is kept apart from the vector, so both have to be emptied.
  m_program.Market.DayCount = 0;
  // A marker value: with no day taken, the clock must stay as it was.
  m_program.Session.CurrentTickTime = 42;
  LoadDailyChart(m_program, m_history);
  EXPECT_EQ(m_charts.calls().size(), 4u);
  EXPECT_EQ(m_program.Session.CurrentTickTime, 42);
}

TEST_F(DailyChartTest, AStartBeforeTheFileTakesNothingAndAFailingTemplateIsPassedOver) {
  // This lies 40 days before the first record, at offset -260, so no record comes before the
  // start.
  m_program.Startup.SessionStartDate = CalendarDateOf(m_start - 300);
  // The exception must not leave LoadDailyChart, and the four display calls must still be made.
  m_history.loadChartTemplate = [](int) { throw std::runtime_error("template unreadable"); };
  LoadDailyChart(m_program, m_history);
  EXPECT_TRUE(m_charts.callsTo("AppendValue").empty());
  EXPECT_EQ(m_charts.calls().size(), 4u);
}

}  // namespace
}  // namespace kesto
