/*
 * Runs LoadChartHistory on a test market and compares the recorded chart calls with bars worked
 * out independently from the same minute records. The fixture seeds the scripted random source
 * with kSeed, and randomDraws repeats that sequence, so a test can name the draw behind a given
 * bar. Prices are compared exactly, which makes the number and order of draws part of what is
 * tested. The last tests compare minutes found once for three charts with those each chart finds
 * alone, and check the first history day by itself.
 */
#include "simulator/charts/history_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulator/files/error_report.h"
#include "simulator/shared/date_helpers.h"
#include "tests/support/history_market.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using testing::ChartCall;
using testing::historyRecord;
using testing::historyStamp;

constexpr std::uint32_t kSeed = 0x2A5F1;

// The numbers the scripted random source gives after kSeed, in order.
std::vector<double> randomDraws(std::size_t count) {
  // Starts from the seed that SetUp gives the services, so element i is the draw the code under
  // test receives as its draw number i, counting from 0.
  std::uint32_t state = kSeed;
  std::vector<double> draws;
  for (std::size_t i = 0; i < count; ++i) draws.push_back(platform::nextRandom(state));
  return draws;
}

// One expected bar. Its date is the stamp of the last minute folded in, not of the first.
struct Bar {
  double date = 0;
  double open = 0, high = 0, low = 0, close = 0;
};

// The minutes folded into a bar, lifted by the jitter of draw r.
Bar expectedBar(const MarketData& market, const std::vector<std::int32_t>& minutes, double r) {
  // The list must not be empty, as its first and last entries give the opening and closing
  // minutes. It need not be a run of neighbours: the continuous session leaves out the 23:59
  // record.
  Bar bar;
  const MinuteRecord& opening = market.Minute(minutes.front());
  const MinuteRecord& closing = market.Minute(minutes.back());
  double high = opening.Open;
  double low = opening.Open;
  for (const std::int32_t n : minutes) {
    const MinuteRecord& m = market.Minute(n);
    // The prices are widened to double before they are compared, so the jitter below is worked out
    // in double as well.
    high = std::max({high, double{m.Open}, double{m.High}, double{m.Low}, double{m.Close}});
    low = std::min({low, double{m.Open}, double{m.High}, double{m.Low}, double{m.Close}});
  }
  // The jitter is a tiny share of the bar's high, added alike to the four prices. For a draw of
  // 0.5 and a high of 104 it is floor(75.5) = 75, over 1e8, times 104, or 0.000078. Keep the order
  // of the arithmetic: the results are compared without a tolerance, and another order could round
  // differently.
  const double jitter = std::floor(r * 49 + 51) / 100000000.0 * high;
  bar.date = closing.Date;
  bar.open = opening.Open + jitter;
  bar.high = high + jitter;
  bar.low = low + jitter;
  bar.close = closing.Close + jitter;
  return bar;
}

// Folds the records first to last, both included, so a 3-minute bar passes first + 2. Record
// numbers start at 1, while the MinuteRecords vector is indexed from 0.
Bar expectedBar(const MarketData& market, std::int32_t first, std::int32_t last, double r) {
  std::vector<std::int32_t> minutes;
  for (std::int32_t n = first; n <= last; ++n) minutes.push_back(n);
  return expectedBar(market, minutes, r);
}

// Both ends are included; a last below first sums to 0.
std::int32_t volumeOf(const MarketData& market, std::int32_t first, std::int32_t last) {
  std::int32_t sum = 0;
  for (std::int32_t n = first; n <= last; ++n) sum += market.Minute(n).Volume;
  return sum;
}

// Sets up the market, the session hours and recording charts that the tests share. A test changes
// m_program first, then calls build, then reads m_charts and m_program.Session.
class HistoryBarsTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    // The sequence starts anew for each test; a draw made before build would shift the expected
    // ones.
    m_services.seedRandom(kSeed);
    m_program.Market = testing::historyMarket();
    m_program.Instrument.Symbol = "ES";
    m_program.Instrument.HasVolume = true;
    m_program.Startup.SessionStartDate = testing::kHistoryDays[5];
    m_program.Hours.IntradayMode = -1;
    // Minutes of the day: 570 is 09:30 and 963 is 16:03, which makes 394 minutes with both ends
    // counted.
    m_program.Hours.SessionWindowStart = 570;
    m_program.Hours.SessionWindowEnd = 963;
    m_program.Hours.HideInactiveMode = 0;
  }

  HistoryChart chart(int number) {
    HistoryChart chart;
    chart.number = number;
    chart.calls = &m_charts.chart(number);
    // Differs from chart to chart, so the MaxDisplayRecords call shows whose value was used: 121
    // for chart 1, 122 for chart 2.
    chart.recordsShown = 120 + number;
    // The callbacks note the chart number in the fixture instead of touching a template. They hold
    // a pointer to the fixture, so the chart must not outlive it.
    chart.loadChartTemplate = [this, number] {
      ChartCall call;
      call.chart = number;
      call.member = "LoadChartTemplate";
      m_templateLog.push_back(call);
    };
    chart.deleteChartTemplate = [this, number] { m_deletedTemplates.push_back(number); };
    return chart;
  }

  void build(int number, std::int32_t interval) {
    LoadChartHistory(chart(number), "ES", interval, m_program, m_services);
  }

  // Keeps the order of the calls, so element b belongs to bar b of that series.
  std::vector<ChartCall> appendsTo(const std::string& series) const {
    std::vector<ChartCall> selected;
    for (const ChartCall& call : m_charts.callsTo("AppendValue")) {
      if (call.name == series) selected.push_back(call);
    }
    return selected;
  }

  void expectPrices(const std::vector<Bar>& bars) const {
    const std::vector<ChartCall> open = appendsTo("ES.open");
    const std::vector<ChartCall> high = appendsTo("ES.high");
    const std::vector<ChartCall> low = appendsTo("ES.low");
    const std::vector<ChartCall> close = appendsTo("ES.close");
    // The sizes are checked first because the loop indexes the four lists by bar. A fatal failure
    // here ends this helper, not the test that called it.
    ASSERT_EQ(open.size(), bars.size());
    ASSERT_EQ(high.size(), bars.size());
    ASSERT_EQ(low.size(), bars.size());
    ASSERT_EQ(close.size(), bars.size());
    for (std::size_t b = 0; b < bars.size(); ++b) {
      SCOPED_TRACE("bar " + std::to_string(b));
      for (const auto* series : {&open, &high, &low, &close}) {
        // A wrong date stops the comparison at once, since a missing or extra bar would make the
        // later ones differ too.
        ASSERT_EQ((*series)[b].date, bars[b].date);
      }
      EXPECT_EQ(open[b].value, bars[b].open);
      EXPECT_EQ(high[b].value, bars[b].high);
      EXPECT_EQ(low[b].value, bars[b].low);
      EXPECT_EQ(close[b].value, bars[b].close);
    }
  }

  Program m_program;
  testing::RecordingCharts m_charts;
  std::vector<ChartCall> m_templateLog;
  std::vector<int> m_deletedTemplates;
};

// Chart 1 every 3 minutes, session 09:30 to 16:03, start on the sixth data day:
// the history runs from Monday (day 2) to Thursday (day 5), 131 bars a day.
TEST_F(HistoryBarsTest, ThreeMinuteBarsOfTheFourDaysBeforeTheStart) {
  build(1, 3);
  const MarketData& market = m_program.Market;
  // Four days of 131 bars make 524, with two draws a bar: draw 2b for the jitter of bar b and draw
  // 2b + 1 for its volume.
  const std::vector<double> draws = randomDraws(2 * 524);

  std::vector<Bar> bars;
  std::vector<double> volumes;
  for (int day = 2; day <= 5; ++day) {
    for (int j = 0; j < 131; ++j) {
      const std::int32_t first = historyRecord(day, 570 + 3 * j);
      const std::size_t b = bars.size();
      bars.push_back(expectedBar(market, first, first + 2, draws[2 * b]));
      // Bar j covers minutes 570 + 3j to 572 + 3j. The last one, j = 130, ends at 962, which
      // leaves 963 without a bar.
      ASSERT_EQ(bars.back().date, historyStamp(day, 572 + 3 * j));
      // The 16:03 minute left over from the day before goes into the first bar.
      const std::int32_t carried =
          j == 0 && day > 2 ? market.Minute(historyRecord(day - 1, 963)).Volume : 0;
      // The volume is raised by a whole number from its own draw: 0.37 gives floor(4.7) = 4.
      volumes.push_back(volumeOf(market, first, first + 2) + carried +
                        std::floor(draws[2 * b + 1] * 10 + 1));
    }
  }
  expectPrices(bars);
  const std::vector<ChartCall> volume = appendsTo("ES.volume");
  ASSERT_EQ(volume.size(), 524u);
  for (std::size_t b = 0; b < volume.size(); ++b) {
    EXPECT_EQ(volume[b].date, bars[b].date) << b;
    EXPECT_EQ(volume[b].value, volumes[b]) << b;
  }

  // The range is the start day's session, not the history: the two indices are 393 apart, which
  // fits the 394 minutes from 09:30 to 16:03. The tick time, in contrast, is the last history
  // minute, on the day before.
  EXPECT_EQ(m_program.Session.SessionFirstIndex, 7770);
  EXPECT_EQ(m_program.Session.SessionLastIndex, 8163);
  EXPECT_EQ(m_program.Session.CurrentTickTime, historyStamp(5, 963));
  EXPECT_FALSE(m_program.Session.FlatMinute);

  // The bars of each day start at its 09:30 minute.
  const std::vector<ChartCall> starts = m_charts.callsTo("BarStartTime");
  ASSERT_EQ(starts.size(), 4u);
  for (int day = 2; day <= 5; ++day) EXPECT_EQ(starts[day - 2].date, historyStamp(day, 570));
}

TEST_F(HistoryBarsTest, AppendsBetweenSettingUpTheChartAndShowingIt) {
  build(1, 3);
  const std::vector<ChartCall>& calls = m_charts.calls();
  // Without this check n - 3 could wrap around, as sizes are unsigned.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front().member, "IgnoreSeriesLengthErrors");
  EXPECT_TRUE(calls.front().flag);
  const std::size_t n = calls.size();
  // The chart is shown by the last three calls: the record limit, the redraw, then the scale reset
  // on panel 0.
  EXPECT_EQ(calls[n - 3].member, "MaxDisplayRecords");
  EXPECT_EQ(calls[n - 3].record, 121);
  EXPECT_EQ(calls[n - 2].member, "Update");
  EXPECT_EQ(calls[n - 1].member, "ResetYScale");
  EXPECT_EQ(calls[n - 1].panel, 0);
  for (const ChartCall& call : calls) EXPECT_EQ(call.chart, 1);
  ASSERT_EQ(m_templateLog.size(), 1u);
  EXPECT_EQ(m_templateLog[0].chart, 1);
}

// Chart 2 every 5 minutes reaches back 6 days, to Saturday, and so steps back
// over the weekend to Friday: days 1 to 5, 78 bars a day from 09:30. The four
// minutes left at the end of a day are dropped, their volume kept.
TEST_F(HistoryBarsTest, FiveMinuteBarsDropTheDaysRemainderButKeepItsVolume) {
  // Values that no session here would give, so a write by chart 2 would show.
  m_program.Session.SessionFirstIndex = 11;
  m_program.Session.SessionLastIndex = 22;
  build(2, 5);
  const MarketData& market = m_program.Market;
  const std::vector<double> draws = randomDraws(2 * 390);

  std::vector<Bar> bars;
  for (int day = 1; day <= 5; ++day) {
    for (int j = 0; j < 78; ++j) {
      const std::int32_t first = historyRecord(day, 570 + 5 * j);
      // The argument is worked out before the bar is added, so bars.size() is still this bar's own
      // index.
      bars.push_back(expectedBar(market, first, first + 4, draws[2 * bars.size()]));
    }
  }
  EXPECT_EQ(bars.front().date, historyStamp(1, 574));
  // The last bar of a day starts at 570 + 5 * 77 = 955 and ends at 959; minutes 960 to 963 are too
  // few for another.
  EXPECT_EQ(bars[77].date, historyStamp(1, 959));
  EXPECT_EQ(bars.back().date, historyStamp(5, 959));
  expectPrices(bars);

  const std::vector<ChartCall> volume = appendsTo("ES.volume");
  ASSERT_EQ(volume.size(), 390u);
  const std::int32_t remainder = volumeOf(market, historyRecord(1, 960), historyRecord(1, 963));
  // Bar 78 is the first of the second day. It takes the first day's four leftover minutes on top
  // of its own five, and draw 157 for its rise.
  EXPECT_EQ(volume[78].value, remainder +
                                  volumeOf(market, historyRecord(2, 570), historyRecord(2, 574)) +
                                  std::floor(draws[2 * 78 + 1] * 10 + 1));
  // The first bar of the history has no earlier day to take a remainder from.
  EXPECT_EQ(volume[0].value, volumeOf(market, historyRecord(1, 570), historyRecord(1, 574)) +
                                 std::floor(draws[1] * 10 + 1));

  // Only chart 1 fixes the replay's range.
  EXPECT_EQ(m_program.Session.SessionFirstIndex, 11);
  EXPECT_EQ(m_program.Session.SessionLastIndex, 22);
  EXPECT_EQ(m_charts.callsTo("MaxDisplayRecords").at(0).record, 122);
}

TEST_F(HistoryBarsTest, WithoutVolumeOnlyThePricesAreAppendedAndOneDrawIsMadePerBar) {
  m_program.Instrument.HasVolume = false;
  build(1, 3);
  EXPECT_TRUE(appendsTo("ES.volume").empty());
  const std::vector<double> draws = randomDraws(524);
  const std::vector<ChartCall> open = appendsTo("ES.open");
  ASSERT_EQ(open.size(), 524u);
  const MarketData& market = m_program.Market;
  // The last bar starts at 570 + 3 * 130 = 960. Testing the final bar shows any drift in the
  // draws: with a volume draw for each bar it would use draw 1046 and not 523.
  const std::int32_t last = historyRecord(5, 960);
  EXPECT_EQ(open.back().value, expectedBar(market, last, last + 2, draws[523]).open);
}

// In continuous trading the day ends with the minute stamped 00:00 of the next
// day, which stands for minute 1440 in place of the 23:59 record; the replay
// then runs from the start day's session start to the end of the file.
TEST_F(HistoryBarsTest, ContinuousSessionEndsEachDayWithTheMidnightRecord) {
  m_program.Hours.IntradayMode = 0;
  m_program.Hours.SessionWindowEnd = 1440;
  m_program.Instrument.HasVolume = false;
  // A 23:59 minute that would show in any bar holding it.
  m_program.Market.MinuteRecords[historyRecord(2, 1439) - 1].High = 900.0f;
  build(1, 3);

  // 570..1438 and the midnight record: 870 minutes, 290 bars a day.
  const std::vector<ChartCall> high = appendsTo("ES.high");
  ASSERT_EQ(high.size(), 4u * 290u);
  const std::vector<double> draws = randomDraws(4 * 290);
  // The bar skips record 1439, whose high of 900 would otherwise become the bar's high. With
  // volume off there is one draw a bar, so bar 289 uses draw 289.
  const Bar lastOfMonday = expectedBar(
      m_program.Market, {historyRecord(2, 1437), historyRecord(2, 1438), historyRecord(2, 1440)},
      draws[289]);
  EXPECT_EQ(high[289].date, historyStamp(2, 1440));
  EXPECT_EQ(high[289].value, lastOfMonday.high);
  EXPECT_EQ(appendsTo("ES.close")[289].value, lastOfMonday.close);
  // Tuesday begins again at 09:30.
  EXPECT_EQ(high[290].date, historyStamp(3, 572));
  EXPECT_EQ(m_program.Session.SessionFirstIndex, historyRecord(6, 570));
  // The replay runs to the last minute record, not to a session end on the start day.
  EXPECT_EQ(m_program.Session.SessionLastIndex, m_program.Market.MinuteCount);
  EXPECT_EQ(m_program.Session.CurrentTickTime, historyStamp(5, 1440));
}

TEST_F(HistoryBarsTest, AFileEndingOnA2359RecordUsesItAsTheLastMinute) {
  m_program.Hours.IntradayMode = 0;
  m_program.Hours.SessionWindowEnd = 1440;
  m_program.Instrument.HasVolume = false;
  // Cuts the table right after the 23:59 record, so no midnight record follows it. MinuteCount is
  // stored apart from the vector and has to be changed with it.
  m_program.Market.MinuteRecords.resize(static_cast<std::size_t>(historyRecord(5, 1439)));
  m_program.Market.MinuteCount = historyRecord(5, 1439);
  build(1, 3);
  const std::vector<ChartCall> close = appendsTo("ES.close");
  // The last day still gives 290 bars, as 570 to 1439 is 870 minutes with the 23:59 record in the
  // place of midnight.
  ASSERT_EQ(close.size(), 4u * 290u);
  EXPECT_EQ(close.back().date, historyStamp(5, 1439));
  EXPECT_EQ(m_program.Session.SessionLastIndex, historyRecord(5, 1439));
}

// Runs each test with hiding of inactive periods off and on.
class FlatBarsTest : public HistoryBarsTest, public ::testing::WithParamInterface<bool> {};

// Monday's second 3-minute bar (09:33 to 09:35) made flat.
TEST_P(FlatBarsTest, FlatBarsAreLeftOutOnlyWhenInactivePeriodsAreHidden) {
  const bool hide = GetParam();
  m_program.Hours.HideInactiveMode = hide ? -1 : 0;
  for (std::int32_t n = historyRecord(2, 573); n <= historyRecord(2, 575); ++n) {
    // The vector index is one less than the record number.
    MinuteRecord& m = m_program.Market.MinuteRecords[static_cast<std::size_t>(n - 1)];
    m.Open = m.High = m.Low = m.Close = 104.0f;
  }
  build(1, 3);
  const std::vector<ChartCall> close = appendsTo("ES.close");
  const std::vector<ChartCall> volume = appendsTo("ES.volume");
  // Only the one flattened bar may go missing from the 524.
  ASSERT_EQ(close.size(), hide ? 523u : 524u);
  ASSERT_EQ(volume.size(), close.size());
  const MarketData& market = m_program.Market;
  const std::int32_t flat = volumeOf(market, historyRecord(2, 573), historyRecord(2, 575));
  const std::int32_t third = volumeOf(market, historyRecord(2, 576), historyRecord(2, 578));
  // Eight draws are enough, as the first three bars use at most six.
  const std::vector<double> draws = randomDraws(8);
  if (hide) {
    // Draws: bar 1 jitter and volume, bar 2 jitter only, bar 3 jitter and volume.
    EXPECT_EQ(close[1].date, historyStamp(2, 578));
    // The hidden bar's volume is not lost but moves into the next bar shown. That bar uses draws 3
    // and 4, since the hidden one took draw 2 and no volume draw.
    EXPECT_EQ(volume[1].value, flat + third + std::floor(draws[4] * 10 + 1));
  } else {
    EXPECT_EQ(close[1].date, historyStamp(2, 575));
    // The shown flat bar is lifted like the others, with 104 as its high.
    EXPECT_EQ(close[1].value, 104.0 + std::floor(draws[2] * 49 + 51) / 1e8 * 104.0);
    EXPECT_EQ(volume[1].value, flat + std::floor(draws[3] * 10 + 1));
    EXPECT_EQ(volume[2].value, third + std::floor(draws[5] * 10 + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(HideInactive, FlatBarsTest, ::testing::Bool());

TEST_F(HistoryBarsTest, FewerMinutesThanTheIntervalGiveNoBarButStillFixTheSession) {
  // A session has 394 minutes, so 400 leaves each day short of a bar. Minutes are not joined
  // across days, or the four days' 1576 would have made three bars.
  build(1, 400);
  EXPECT_TRUE(m_charts.callsTo("AppendValue").empty());
  EXPECT_EQ(m_program.Session.SessionFirstIndex, 7770);
  EXPECT_EQ(m_program.Session.SessionLastIndex, 8163);
  EXPECT_EQ(m_charts.callsTo("ResetYScale").size(), 1u);
  EXPECT_EQ(m_templateLog.size(), 1u);
}

TEST_F(HistoryBarsTest, AStartOnTheFirstDataDayBuildsNothingAndKeepsTheSessionRange) {
  // No data day lies before this start, so there is no history to build. The preset range of 5 and
  // 6 must survive, although chart 1 normally sets it.
  m_program.Startup.SessionStartDate = testing::kHistoryDays[0];
  m_program.Session.SessionFirstIndex = 5;
  m_program.Session.SessionLastIndex = 6;
  build(1, 3);
  EXPECT_TRUE(m_charts.callsTo("AppendValue").empty());
  EXPECT_TRUE(m_charts.callsTo("BarStartTime").empty());
  EXPECT_EQ(m_program.Session.SessionFirstIndex, 5);
  EXPECT_EQ(m_program.Session.SessionLastIndex, 6);
  // The empty chart is still redrawn once.
  EXPECT_EQ(m_charts.callsTo("Update").size(), 1u);
}

TEST_F(HistoryBarsTest, ATemplateThatFailsToLoadLeavesTheRestToRun) {
  HistoryChart failing = chart(3);
  // The exception must end inside LoadChartHistory: the closing calls still come, and no message
  // is shown.
  failing.loadChartTemplate = [] { throw std::runtime_error("template unreadable"); };
  LoadChartHistory(failing, "ES", 15, m_program, m_services);
  EXPECT_EQ(m_charts.callsTo("MaxDisplayRecords").size(), 1u);
  EXPECT_EQ(m_charts.callsTo("ResetYScale").size(), 1u);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(HistoryBarsTest, AnIntervalBelowOneMinuteEndsTheProgramFromChartOne) {
  useBundledLanguageFile();
  // Chart 1 handles the bad interval itself: it shows messages, deletes its template and ends the
  // program. The interval is refused before the first chart call, so the chart's list stays empty.
  EXPECT_THROW(build(1, 0), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_EQ(m_services.messages()[1].text, ErrorLocationText("921_chart1"));
  EXPECT_EQ(m_deletedTemplates, std::vector<int>{1});
  EXPECT_TRUE(m_charts.calls().empty());
}

TEST_F(HistoryBarsTest, AnIntervalBelowOneMinuteGoesToTheCallerFromChartsTwoAndThree) {
  EXPECT_THROW(build(2, -5), std::invalid_argument);
  // The upper limit is tested here too: one more than the longest interval is refused in the same
  // way as a negative one.
  EXPECT_THROW(build(3, kLongestHistoryInterval + 1), std::invalid_argument);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(m_deletedTemplates.empty());
  EXPECT_TRUE(m_charts.calls().empty());
}

// Equal calls, their numbers compared bit for bit (a stamp that is not a number
// included).
bool sameBits(ChartCall a, ChartCall b) {
  const bool numbers =
      std::bit_cast<std::uint64_t>(a.date) == std::bit_cast<std::uint64_t>(b.date) &&
      std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
  // The doubles are set to zero in these copies so that the plain comparison covers just the other
  // members. Left in place, two equal calls holding a NaN would compare as different, and 0.0
  // would match -0.0.
  a.date = b.date = a.value = b.value = 0.0;
  return numbers && a == b;
}

// The minute records found once for the three charts give each chart the calls
// and the session range it gets from the records found for itself alone, on
// tables whose stamps are out of order, repeated, not numbers, far off, or a
// day's 23:59 record, in intraday and continuous trading.
TEST_F(HistoryBarsTest, MinutesFoundForTheThreeChartsBuildWhatEachFindsAlone) {
  // A fixed seed makes a failing table come back on the next run with the same standard library.
  std::mt19937 random(39);
  const MarketData ordered = testing::historyMarket();
  // Gives an index from 0 to size - 1; the size must be at least 1.
  const auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  for (int table = 0; table < 8; ++table) {
    MarketData market = ordered;
    std::vector<MinuteRecord>& records = market.MinuteRecords;
    // Each of the five kinds of damage is applied 80 times. Only stamps change; prices and volumes
    // stay with their records.
    for (int change = 0; change < 400; ++change) {
      MinuteRecord& record = records[pick(records.size())];
      switch (change % 5) {
        case 0: {
          MinuteRecord& other = records[pick(records.size())];
          // The swap puts two records out of order and keeps the set of stamps.
          const double date = record.Date;
          record.Date = other.Date;
          other.Date = date;
          break;
        }
        case 1: record.Date = std::numeric_limits<double>::quiet_NaN(); break;
        case 2: record.Date = historyStamp(static_cast<int>(pick(6)) + 1, 1439); break;
        case 3: record.Date = records[pick(records.size())].Date; break;
        default: record.Date = historyStamp(6, 1440) + 400.0; break;
      }
    }
    // A 23:59 record last in the file.
    if (table % 2 == 1) records.back().Date = historyStamp(5, 1439);
    m_program.Market = market;
    m_program.Hours.IntradayMode = table % 2 == 0 ? -1 : 0;
    m_program.Hours.SessionWindowEnd = table % 2 == 0 ? 963 : 1440;
    // Together with the trading mode this gives four combinations, each met by two of the eight
    // tables.
    m_program.Hours.HideInactiveMode = table % 4 < 2 ? 0 : -1;

    // The window for 15, the longest of the three intervals, reaches back furthest, so the minutes
    // found for it can serve the two shorter ones as well.
    const HistoryWindow widest =
        HistoryWindowOf(AutomationDate(m_program.Startup.SessionStartDate), 15, market);
    const HistoryMinutes minutes = FindHistoryMinutes(market, widest.from, widest.to);
    for (const auto& [number, interval] : {std::pair{1, 3}, {2, 5}, {3, 15}}) {
      SCOPED_TRACE("table " + std::to_string(table) + ", chart " + std::to_string(number));
      std::array<std::vector<ChartCall>, 2> calls;
      std::array<SessionState, 2> sessions;
      // The flag doubles as the index: 0 is the chart's own search, 1 the shared minutes.
      for (const bool shared : {false, true}) {
        // Both runs must start alike. A seed, recorded call or session value left from the first
        // would make the second differ for reasons of its own.
        m_services.seedRandom(kSeed);
        m_charts.clear();
        m_program.Session = SessionState{};
        HistoryChart built = chart(number);
        // The chart keeps only a pointer, so the minutes have to live until the load is done.
        if (shared) built.minutes = &minutes;
        LoadChartHistory(built, "ES", interval, m_program, m_services);
        calls[shared] = m_charts.calls();
        sessions[shared] = m_program.Session;
      }
      // Two empty or nearly empty runs would match without proving anything.
      ASSERT_GT(calls[0].size(), 100u);
      ASSERT_EQ(calls[1].size(), calls[0].size());
      for (std::size_t c = 0; c < calls[0].size(); ++c) {
        ASSERT_TRUE(sameBits(calls[1][c], calls[0][c]))
            << c << ": " << ::testing::PrintToString(calls[1][c]) << " against "
            << ::testing::PrintToString(calls[0][c]);
      }
      EXPECT_EQ(sessions[1].SessionFirstIndex, sessions[0].SessionFirstIndex);
      EXPECT_EQ(sessions[1].SessionLastIndex, sessions[0].SessionLastIndex);
      // Compared by bits, as the damaged stamps can make this time a NaN, which never equals
      // itself.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(sessions[1].CurrentTickTime),
                std::bit_cast<std::uint64_t>(sessions[0].CurrentTickTime));
      EXPECT_EQ(sessions[1].FlatMinute, sessions[0].FlatMinute);
    }
  }
}

// The first history day: interval + 1 days back, held to the first data day,
// then back over days without a daily record, never past the first data day.
TEST(FirstHistoryDay, StepsBackOverDaysWithoutRecordsDownToTheFirstDataDay) {
  const MarketData market = testing::historyMarket();
  MarketData noFridayRecord = market;
  // Takes away the first data day's daily record but leaves its minutes; the count has to follow
  // the vector.
  noFridayRecord.DayRecords.erase(noFridayRecord.DayRecords.begin());
  noFridayRecord.DayCount = 5;
  // Keeps the daily records and drops the minutes, which shows that without minutes there is no
  // stepping back: the result stays on a Saturday.
  MarketData noMinutes = market;
  noMinutes.MinuteRecords.clear();
  noMinutes.MinuteCount = 0;

  struct Case {
    const char* what;
    const MarketData* market;
    platform::CalendarDate start;
    std::int32_t interval;
    platform::CalendarDate first;
  };
  // From the 9th, interval 3 goes back 4 days to the 5th. Interval 5 goes back 6 to Saturday the
  // 3rd, then on to Friday the 2nd. Interval 15 would go back 16 days and is held at the 2nd. From
  // the 20th, 4 days back is the 16th, which has no record, so the search ends on the 9th.
  const Case cases[] = {
      {"a weekday", &market, {2012, 3, 9}, 3, {2012, 3, 5}},
      {"over the weekend", &market, {2012, 3, 9}, 5, {2012, 3, 2}},
      {"before the data", &market, {2012, 3, 9}, 15, {2012, 3, 2}},
      {"exactly the first data day", &market, {2012, 3, 6}, 3, {2012, 3, 2}},
      {"first data day without a daily record", &noFridayRecord, {2012, 3, 9}, 5, {2012, 3, 2}},
      {"a start after the data", &market, {2012, 3, 20}, 3, {2012, 3, 9}},
      {"no minute records", &noMinutes, {2012, 3, 9}, 5, {2012, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalendarDateOf(FirstHistoryDay(AutomationDate(c.start), c.interval, *c.market)),
              c.first)
        << c.what;
  }
}

}  // namespace
}  // namespace kesto
