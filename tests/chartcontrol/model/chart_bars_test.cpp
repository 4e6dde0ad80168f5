// The bars of a chart as drawings find their points in time: which minute each
// bar holds up to, for bars appended whole (dated at their last minute, as the
// history of one-minute records dates them) and for bars that ticks opened (dated
// where they begin).
#include "chartcontrol/model/chart_bars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/dates/julian_date.h"

namespace plotvane {
namespace {

// 8 March 2012, 9:32, and 7 March, 15:17, in minutes from the start of 1900 (by
// the calendar).
constexpr BarTime kNine32 = 59003132;
constexpr BarTime kEve1517 = 59002037;

double julianOf(BarTime minute) { return platform::kMinuteCountStart + minute / 1440.0; }

std::vector<SeriesRecord> recordsAt(const std::vector<BarTime>& minutes) {
  std::vector<SeriesRecord> records;
  for (const BarTime minute : minutes) records.push_back({julianOf(minute), 1.0});
  return records;
}

// Three-minute bars of the 8 March history, appended whole and dated at their
// last minute: 7 March 15:14 and 15:17, then 8 March 9:32, 9:35 and 9:38.
class AppendedBarsTest : public testing::Test {
protected:
  std::vector<SeriesRecord> m_records =
      recordsAt({kEve1517 - 3, kEve1517, kNine32, kNine32 + 3, kNine32 + 6});
  ChartBars m_bars{m_records, m_records.size(), 3, true};
};

TEST_F(AppendedBarsTest, ABarHoldsItsMinuteAndTheTwoBefore) {
  struct Case {
    BarTime time;
    int record;
  };
  const Case cases[] = {
      {kNine32, 3},      {kNine32 - 1, 3}, {kNine32 - 2, 3},  // 9:30 to 9:32
      {kNine32 + 1, 4},  {kNine32 + 3, 4}, {kNine32 + 6, 5},  // 9:33 to 9:38
      {kEve1517 - 5, 1}, {kEve1517, 2},                       // 15:12, 15:17
      {kNine32 - 3, 0},                                       // 9:29: not traded
      {kEve1517 + 1, 0},                                      // 15:18: left out
      {kEve1517 - 6, 0},                                      // before the first bar
      {kNine32 + 7, 0},                                       // after the last
      {kNoBarTime, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_bars.RecordAt(c.time), c.record) << c.time;
    // The record a drawing had, tried first, right or wrong, finds the same bar.
    for (const double likely : {1.0, 2.5, 3.0, 4.0, 5.0, 6.0, -2.0}) {
      EXPECT_EQ(m_bars.RecordAt(c.time, likely), c.record) << c.time << " from " << likely;
    }
  }
}

TEST_F(AppendedBarsTest, ARecordTakesTheTimeOfItsBarButNotAtTheChartsEdges) {
  EXPECT_EQ(m_bars.TimeOf(2.0), kEve1517);
  EXPECT_EQ(m_bars.TimeOf(3.75), kNine32);  // a place within the bar
  EXPECT_EQ(m_bars.TimeOf(5.0), kNine32 + 6);
  // The first bar and before it, the space after the last, and no number.
  for (const double record :
       {1.0, 1.5, 0.0, -4.0, 6.0, 2000.0, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(m_bars.TimeOf(record), kNoBarTime) << record;
  }
  EXPECT_TRUE(m_bars.NewestHolds(kNine32 + 4));
  EXPECT_TRUE(m_bars.NewestHolds(kNine32 + 6));
  EXPECT_FALSE(m_bars.NewestHolds(kNine32 + 3));
  EXPECT_FALSE(m_bars.NewestHolds(kNine32 + 7));
}

// The 8 March replay: the 7 March history, then bars that ticks opened on the
// grid of the history's dates, at 9:29, 9:32 and 9:35. Each holds the ticks of its
// date and the two minutes after it.
TEST(TickBarsTest, ABarTheTicksOpenedHoldsItsDateAndTheMinutesAfterIt) {
  const std::vector<SeriesRecord> records =
      recordsAt({kEve1517 - 3, kEve1517, kNine32 - 3, kNine32, kNine32 + 3});
  const ChartBars bars(records, 2, 3, true);
  EXPECT_EQ(bars.CloseOf(1), kEve1517);
  EXPECT_EQ(bars.CloseOf(2), kNine32 - 1);
  EXPECT_EQ(bars.CloseOf(4), kNine32 + 5);
  struct Case {
    BarTime time;
    int record;
  };
  const Case cases[] = {
      {kNine32 - 2, 3}, {kNine32 - 1, 3},  // 9:30, 9:31
      {kNine32, 4},     {kNine32 + 2, 4},  // 9:32 to 9:34
      {kNine32 + 3, 5}, {kNine32 + 5, 5},  // 9:35 to 9:37
      {kNine32 + 6, 0}, {kEve1517 + 1, 0}, {kEve1517, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(bars.RecordAt(c.time), c.record) << c.time;
  // A point on the 9:32 bar keeps 9:34, which the next day's history holds in
  // its 9:35 bar (9:33 to 9:35).
  EXPECT_EQ(bars.TimeOf(4.0), kNine32 + 2);
}

TEST(ChartBarsTest, AnotherBarLengthFindsTheBarHoldingTheMinute) {
  // Five-minute bars from 9:30: 9:34 and 9:39.
  const std::vector<SeriesRecord> records = recordsAt({kNine32 + 2, kNine32 + 7});
  const ChartBars bars(records, records.size(), 5, true);
  EXPECT_EQ(bars.RecordAt(kNine32), 1);      // 9:32 of a three-minute bar
  EXPECT_EQ(bars.RecordAt(kNine32 + 3), 2);  // 9:35
  EXPECT_EQ(bars.RecordAt(kNine32 - 3), 0);  // 9:29
}

TEST(ChartBarsTest, BarsWithoutTimesPlaceNothing) {
  const std::vector<SeriesRecord> inOrder = recordsAt({kNine32, kNine32 + 3, kNine32 + 6});
  const std::vector<SeriesRecord> down = recordsAt({kNine32, kNine32 + 6, kNine32 + 3});
  const std::vector<SeriesRecord> farOff = {{1.0, 1.0}, {2.0, 1.0}, {3.0, 1.0}};
  const ChartBars none;
  const ChartBars backwards(down, down.size(), 3, false);
  const ChartBars ancient(farOff, farOff.size(), 3, true);
  EXPECT_TRUE(ChartBars(inOrder, inOrder.size(), 3, true).Timed());
  for (const ChartBars* bars : {&none, &backwards, &ancient}) {
    EXPECT_FALSE(bars->Timed());
    EXPECT_EQ(bars->RecordAt(kNine32 + 3), 0);
    EXPECT_EQ(bars->TimeOf(2.0), kNoBarTime);
    EXPECT_FALSE(bars->NewestHolds(kNine32 + 6));
  }
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(backwards.Count(), 3);
}

}  // namespace
}  // namespace plotvane
