/*
 * Checks the daily moving average first as a bare calculation and then through its calculator
 * window. Both halves run on the same made-up market, whose closes rise by 1 per record, so an
 * expected average follows from record numbers alone. The calculation tests hand CalculateDailySma
 * a progress report and a pump callback, and learn from them how many days it went through. The
 * window tests put that market into the shared program() state, load chart 4, and then work the
 * window's boxes and click handlers directly.
 */
#include "simulator/chart_windows/daily_sma.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/progress_window.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/program.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

// Daily records on the weekdays of 2 January to 30 March 2012 but the holiday
// of Monday 16 January; record n closes at 100 + n, opens 1 lower, reaches 2
// higher and 2 lower.
MarketData weekdayMarket() {
  // Prices follow the record number and not the date, so a skipped day leaves a gap in the dates
  // but none in the prices: record 10 is Friday 13 January and closes at 110, record 11 is Tuesday
  // 17 January and closes at 111.
  MarketData market;
  for (int month = 1; month <= 3; ++month) {
    for (int day = 1; day <= 31; ++day) {
      const double date = platform::ToJulianDate(2012, month, day, 0, 0, 0);
      const platform::DateParts parts = platform::JulianToDateParts(date);
      // A day past the month's end comes back as one of the next month: 30 February 2012 turns
      // into 1 March and ends the loop for February.
      if (parts.m_month != month) break;
      const int weekday = static_cast<int>(AutomationDate({2012, month, day})) % 7;  // 0 Saturday
      if (weekday == 0 || weekday == 1 || (month == 1 && day == 16)) continue;
      DayRecord record;
      record.Date = date;
      const float close = 100.0f + static_cast<float>(market.DayRecords.size() + 1);
      record.Close = close;
      record.Open = close - 1.0f;
      record.High = close + 2.0f;
      record.Low = close - 2.0f;
      record.Volume = 5000;
      market.DayRecords.push_back(record);
    }
  }
  market.DayCount = static_cast<std::int32_t>(market.DayRecords.size());
  return market;
}

// The record number of a day of the weekday market.
std::int32_t recordOf(const MarketData& market, int month, int day) {
  // The exact comparison of doubles holds because weekdayMarket built its dates with the same call
  // at midnight. 5 March gives 45; a day without a record gives 0, which is no record's number
  // since they count from 1.
  const double date = platform::ToJulianDate(2012, month, day, 0, 0, 0);
  for (std::int32_t n = 1; n <= market.DayCount; ++n) {
    if (market.Day(n).Date == date) return n;
  }
  return 0;
}

class CountingProgress final : public ProgressReport {
public:
  void setCaption(const std::string&) override {}
  void setMax(int max) override { this->max = max; }
  void setValue(int value) override { this->value = value; }
  void show() override { shown = true; }
  int max = 0;
  int value = -1;
  bool shown = false;
};

TEST(DailySmaCalculationTest, AveragesTheRecordsBeforeTheStartDayNearestFirst) {
  const MarketData market = weekdayMarket();
  const std::int32_t monday = recordOf(market, 3, 5);
  ASSERT_GT(monday, 10);
  const std::int32_t second = recordOf(market, 1, 3);
  ASSERT_EQ(second, 2);
  struct Case {
    const char* source;
    std::int32_t period;
    platform::CalendarDate start;
    double expected;
  };
  // The five records before record S are centred on S-3, so their average is the price of that
  // record. For 5 March S is 45: records 40 to 44 close at 140 to 144 and average 142, which is
  // 100 + 45 - 3.
  const double m = monday;
  const double holiday = recordOf(market, 1, 19);
  const Case cases[] = {
      // Monday: the weekend passed over, records S-1 to S-5 (Friday back to Monday).
      {"ES.close", 5, {2012, 3, 5}, 100 + m - 3},
      {"ES.open", 5, {2012, 3, 5}, 99 + m - 3},
      {"ES.high", 5, {2012, 3, 5}, 102 + m - 3},
      {"ES.low", 5, {2012, 3, 5}, 98 + m - 3},
      // Across the holiday the count goes on by records: S-1 to S-5 still.
      {"ES.close", 5, {2012, 1, 19}, 100 + holiday - 3},
      // Fewer records than the period before the start: the ones found.
      {"ES.close", 200, {2012, 1, 4}, 101.5},
      // No price series, no average.
      {"ES.volume", 5, {2012, 3, 5}, 0},
      {"SMA(ES.close,20)", 5, {2012, 3, 5}, 0},
      {"es.close", 5, {2012, 3, 5}, 0},
      // A start day without a record, and the data's first day.
      {"ES.close", 5, {2012, 3, 3}, 0},
      {"ES.close", 5, {2012, 1, 16}, 0},
      {"ES.close", 5, {2012, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.start.month) + "/" +
                 std::to_string(c.start.day));
    NoProgressReport progress;
    const double average = CalculateDailySma(market, {c.source, c.period, c.start, "ES"}, progress);
    // The cases that find no records must give 0 and not the NaN of 0/0; this check makes such a
    // division show up as what it is.
    EXPECT_TRUE(std::isfinite(average));
    EXPECT_DOUBLE_EQ(average, c.expected);
  }
}

TEST(DailySmaCalculationTest, ReportsAndPumpsOnceForEveryExaminedDay) {
  const MarketData market = weekdayMarket();
  CountingProgress progress;
  int pumps = 0;
  // Sunday back to the Monday before: seven days examined for five records.
  CalculateDailySma(market, {"ES.close", 5, {2012, 3, 5}, "ES"}, progress, [&] { ++pumps; });
  EXPECT_TRUE(progress.shown);
  EXPECT_EQ(progress.max, 298);
  EXPECT_EQ(progress.value, 7);
  EXPECT_EQ(pumps, 8);

  // At most 300 days: from the data's first day nothing is ever found.
  CountingProgress capped;
  pumps = 0;
  EXPECT_EQ(
      CalculateDailySma(market, {"ES.close", 200, {2012, 1, 2}, "ES"}, capped, [&] { ++pumps; }),
      0.0);
  // The value ends at the maximum of 298 although 300 days were examined, as the 301 pumps show:
  // 300 for the days and one more.
  EXPECT_EQ(capped.value, 298);
  EXPECT_EQ(pumps, 301);
}

// The calculator window over a loaded chart 4.
class DailySmaWindowTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that method alone, so without this check the
    // rest would run on a half-built fixture.
    if (HasFatalFailure()) return;
    chartWindows() = ChartWindowsState{};
    Program& p = program();
    SetDefaultSetup(p.Setup, (folder() / "Data" / "").string());
    p.Setup.ChartBarInterval = {3, 5, 15, 200};
    p.Startup.SessionStartDate = {2012, 3, 5};
    p.Instrument.Symbol = "ES";
    p.Instrument.Decimals = 2;
    p.Instrument.PriceStep = 0.25;
    p.Instrument.HasVolume = true;
    p.Market = weekdayMarket();
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1000, 800);
    m_chart4 = new ChartWindow(4, m_sandbox.registryFile());
    m_chart4->Load(*m_area);
  }

  void TearDown() override {
    // ClosingAllowed is raised while the windows still stand, and the shared window state is
    // cleared after they are gone, so nothing they do on the way out is left for the next test.
    program().ClosingAllowed = true;
    m_area.reset();
    chartWindows() = ChartWindowsState{};
    ShellAppTest::TearDown();
  }

  frm_Studies_DailySMA& show() { return *ShowDailySMA(*m_area, m_chart4); }

  std::unique_ptr<QMdiArea> m_area;
  ChartWindow* m_chart4 = nullptr;
};

TEST_F(DailySmaWindowTest, OpensWithChart4sSeriesItsCloseSelectedAndPeriod200) {
  frm_Studies_DailySMA& window = show();
  std::vector<std::string> names;
  for (int i = 0; i < window.SourceListBox()->count(); ++i) {
    names.push_back(window.SourceListBox()->itemText(i).toStdString());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"ES.open", "ES.high", "ES.low", "ES.close", "ES.volume"}));
  EXPECT_EQ(window.SourceListBox()->currentText(), "ES.close");
  EXPECT_EQ(window.PeriodBox()->text(), "200");
  EXPECT_EQ(window.SMABox()->text(), "0");
  EXPECT_EQ(chartWindows().EnumeratedSeries.size(), 5u);

  // Shown again it comes to the front as it stands.
  window.PeriodBox()->setText("7");
  // The 7 typed above would be back at 200 if the second show built a new window or filled the old
  // one afresh.
  EXPECT_EQ(&show(), &window);
  EXPECT_EQ(window.PeriodBox()->text(), "7");
}

TEST_F(DailySmaWindowTest, CalculateShowsTheAverageOfTheChosenSource) {
  frm_Studies_DailySMA& window = show();
  const double monday = recordOf(program().Market, 3, 5);
  window.PeriodBox()->setText("5");
  window.CommandCalc_Click();
  EXPECT_EQ(window.SMABox()->text().toStdString(), platform::formatGeneralNumber(100 + monday - 3));
  window.SourceListBox()->setCurrentIndex(4);  // the volume
  window.CommandCalc_Click();
  EXPECT_EQ(window.SMABox()->text(), "0");
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(DailySmaWindowTest, OnlyWholePeriodsFrom5To200AreTaken) {
  frm_Studies_DailySMA& window = show();
  const std::pair<const char*, bool> cases[] = {
      {"4", false}, {"201", false}, {"10.5", false}, {"abc", false}, {"5", true}, {"200", true},
  };
  for (const auto& [text, accepted] : cases) {
    SCOPED_TRACE(text);
    // The dash is a text that no calculation yields, so a refused period is known by the dash
    // still standing and an accepted one by a result in its place.
    window.SMABox()->setText("-");
    window.PeriodBox()->setText(text);
    EXPECT_EQ(window.ValidatePeriodBox(), accepted);
    window.CommandCalc_Click();
    EXPECT_EQ(window.SMABox()->text() != "-", accepted);
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(DailySmaWindowTest, ATypedSourceNotInTheListIsRefused) {
  frm_Studies_DailySMA& window = show();
  window.SourceListBox()->setEditText("ES.clos");
  window.PeriodBox()->setText("5");
  window.CommandCalc_Click();
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1442));
  // A calculation pumps at its start, so a count of 0 shows that the refusal came before any work.
  EXPECT_EQ(m_services.pumpCount(), 0);
  EXPECT_EQ(window.SMABox()->text(), "0");
}

TEST_F(DailySmaWindowTest, WhileItCalculatesItsButtonsAndCloseDoNothing) {
  QPointer<frm_Studies_DailySMA> window = &show();
  window->PeriodBox()->setText("5");
  bool triedDuringCalculation = false;
  // The calls are made from inside the first pump, while the outer CommandCalc_Click is still
  // running. A nested calculation would add pumps of its own and push the count over 8.
  m_services.onProcessEvents([&](int pump) {
    if (pump != 1 || window == nullptr) return;
    triedDuringCalculation = window->IsCalculating();
    window->CommandCalc_Click();
    window->CommandOK_Click();
    window->close();
  });
  window->CommandCalc_Click();
  EXPECT_TRUE(triedDuringCalculation);
  // One calculation only: seven days examined, a pump each and one at the start.
  EXPECT_EQ(m_services.pumpCount(), 8);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isHidden());
  EXPECT_FALSE(window->IsCalculating());
  EXPECT_NE(window->SMABox()->text(), "0");

  // The callback is removed so that the OK click runs without it. The click that did nothing
  // during the calculation must now close the window, whether by hiding or by deleting it.
  m_services.onProcessEvents({});
  window->CommandOK_Click();
  EXPECT_TRUE(window == nullptr || window->isHidden());
}

TEST_F(DailySmaWindowTest, HelpOpensTopic103) {
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  int topic = 0;
  shellHooks().ShowHelp = [&](const std::filesystem::path&, int t) { topic = t; };
  show().CommandHelp_Click();
  EXPECT_EQ(topic, 103);
}

}  // namespace
}  // namespace kesto
