// The volume indicators on a chart: the running indexes of a source and a
// volume, the money flows of a symbol and its volume, and the Williams
// accumulation/distribution, with their checks and their lead-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/chartcontrol/indicators/indicator_bars_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class VolumeIndicatorTest : public IndicatorBarsTest {};

TEST_F(VolumeIndicatorTest, RunningIndexesStartAtTheFirstRecordDatedByTheSource) {
  addSource("x.close", {10, 11, 11, 10});
  addSource("x.volume", {100, 200, 300, 400});
  addSource("t.close", {10, 10.5, 10.6, 10.2});
  addSource("t.volume", {1, 2, 3, 4});
  addSource("p.close", {10, 11, 12, 13});
  addSource("p.volume", {100, 200, 150, 150});
  struct Case {
    std::int32_t code;
    std::string key;
    std::string symbol;
    std::vector<double> shown;
  };
  // OBV adds the volume on a rise and subtracts it on a fall: 0, +200, unchanged, -400. TVI with a
  // tick of 0.25 goes up at +0.5, keeps that direction at +0.1, which is within the tick, and
  // turns at -0.4: 0, 2, 5, 1. PVI moves only when volume rises, 1 * 11 / 10, and NVI only when it
  // falls, 1 * 12 / 11; equal volumes move neither. PVT adds volume times relative change: 200 * 1
  // / 10 = 20, then -400 / 11.
  const Case cases[] = {
      {typelib::indOnBalanceVolume, "OBV", "x", {0, 200, 200, -200}},
      {typelib::indTradeVolumeIndex, "TVI", "t", {0, 2, 5, 1}},
      {typelib::indPositiveVolumeIndex, "PVI", "p", {1, 1.1, 1.1, 1.1}},
      {typelib::indNegativeVolumeIndex, "NVI", "p", {1, 1, 1.0909090909090908, 1.0909090909090908}},
      {typelib::indPriceVolumeTrend, "PVT", "x", {0, 20, 20, 20 - 400.0 / 11.0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(addIndicator(c.code, c.key), kOk);
    setStr(c.key, 1, c.symbol + ".close");
    setStr(c.key, 2, c.symbol + ".volume");
  }
  // Parameter 3 is the minimum tick, which the trade volume index needs before the update; the
  // other indexes take only a source and a volume.
  setDbl("TVI", 3, 0.25);
  update();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    expectClose(values(c.key), c.shown);
    // The indicator's third value carries the date of its source's third record, so there is no
    // shift between the two.
    EXPECT_EQ(series(c.key).DateAt(3), series(c.symbol + ".close").DateAt(3));
  }
}

TEST_F(VolumeIndicatorTest, SourceAndVolumeChecks) {
  addSource("x.close", {10, 11, 12, 11});
  addSource("x.volume", {100, 200, 150, 150});
  // Passing the source as its own volume breaks two rules at once, and both messages are reported
  // together, one per line.
  const std::string same =
      "Source 1 cannot be the same as Source 2\nSource 2 must be a volume series";
  struct Case {
    std::int32_t code;
    std::string volume;
    double tick;
    std::string error;  // empty: accepted
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Both tick bounds are exclusive: 0.01 and 0.9 are refused, 0.011 and 0.89 accepted. NaN must be
  // refused too, which a check for "too small or too large" would miss, because NaN compares false
  // with both bounds.
  const Case cases[] = {
      {typelib::indOnBalanceVolume, "x.close", 0, same},
      {typelib::indPriceVolumeTrend, "x.close", 0, same},
      {typelib::indPositiveVolumeIndex, "x.close", 0, same},
      {typelib::indNegativeVolumeIndex, "x.close", 0, same},
      // Named apart only by case: the sameness check passes (and the series is found).
      {typelib::indOnBalanceVolume, "X.CLOSE", 0, ""},
      // The trade volume index checks its tick instead.
      {typelib::indTradeVolumeIndex, "x.close", 0.25, ""},
      {typelib::indTradeVolumeIndex, "x.volume", 0.01,
       "Invalid Minimum Tick Value (0.01 to 0.9) for indicator K"},
      {typelib::indTradeVolumeIndex, "x.volume", 0.9,
       "Invalid Minimum Tick Value (0.01 to 0.9) for indicator K"},
      {typelib::indTradeVolumeIndex, "x.volume", nan,
       "Invalid Minimum Tick Value (0.01 to 0.9) for indicator K"},
      {typelib::indTradeVolumeIndex, "x.volume", 0.011, ""},
      {typelib::indTradeVolumeIndex, "x.volume", 0.89, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.volume + " " + std::to_string(c.tick));
    ASSERT_EQ(addIndicator(c.code, "K"), kOk);
    setStr("K", 1, "x.close");
    setStr("K", 2, c.volume);
    if (c.code == typelib::indTradeVolumeIndex) setDbl("K", 3, c.tick);
    if (c.error.empty()) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
      EXPECT_EQ(values("K").size(), 4u);
    } else {
      expectRefused("K", 5208, c.error);
    }
    // Takes the indicator off again, whether accepted or refused, so that the next case can use
    // the key "K".
    control->RemoveSeries("K");
  }
}

// Each bar lists open, high, low, close and volume. The typical prices of "x" are 10, 11, 10 and
// 10. At record 3 the two-period window holds 1100 of rising and 1000 of falling flow, so the
// index is 100 * 1100 / 2100 = 52.38. At record 4 the window holds a fall and an unchanged price,
// hence 0. As many records as there are periods stay null at the start.
TEST_F(VolumeIndicatorTest, MoneyFlowsShowAfterTheirPeriods) {
  addBars(
      "x",
      {{10, 11, 9, 10, 100}, {11, 12, 10, 11, 100}, {10, 11, 9, 10, 100}, {10, 11, 9, 10, 100}});
  addBars("c", {{11, 12, 10, 11.5, 100},
                {11, 12, 10, 11.5, 100},
                {11, 12, 10, 11.5, 100},
                {11, 12, 10, 11.5, 100}});
  const auto add = [&](std::int32_t code, const std::string& key, const std::string& symbol,
                       std::int16_t periods) {
    // A failed ASSERT leaves only this lambda and not the test, so the calls after it still run.
    ASSERT_EQ(addIndicator(code, key), kOk);
    setStr(key, 1, symbol);
    setStr(key, 2, symbol + ".volume");
    setInt(key, 3, periods);
  };
  add(typelib::indMoneyFlowIndex, "MFI", "x", 2);
  add(typelib::indChaikinMoneyFlow, "CMF", "c", 2);
  add(typelib::indChaikinMoneyFlow, "CMF1", "c", 1);
  update();
  // A window with no rising typical price shows 0, not a missing value.
  expectClose(values("MFI"), {kNull, kNull, 52.38095238095238, 0});
  expectClose(values("CMF"), {kNull, kNull, 2.0, 2.0});
  // With one period each value is that of a single bar: ((11.5 - 10) - (12 - 11.5)) / (12 - 10) =
  // 0.5.
  expectClose(values("CMF1"), {kNull, 0.5, 0.5, 0.5});
  EXPECT_EQ(series("MFI").DateAt(2), series("x.close").DateAt(2));
}

// The largest period allowed depends on the number of records: two periods are refused here on
// three records but accepted on four in the test above. The money flow index also needs at least
// two, so on three records neither 1 nor 2 will do, and both give the same message.
TEST_F(VolumeIndicatorTest, MoneyFlowPeriodsOnThreeRecords) {
  addBars("x", WavyBars(3));
  struct Case {
    std::int32_t code;
    std::int16_t periods;
    std::string error;
  };
  const Case cases[] = {
      {typelib::indChaikinMoneyFlow, 1, ""},
      {typelib::indChaikinMoneyFlow, 0, "Invalid Periods for indicator K"},
      {typelib::indChaikinMoneyFlow, 2, "Invalid Periods for indicator K"},
      {typelib::indMoneyFlowIndex, 1, "Invalid Periods (min 2) for indicator K"},
      {typelib::indMoneyFlowIndex, 2, "Invalid Periods (min 2) for indicator K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.periods));
    ASSERT_EQ(addIndicator(c.code, "K"), kOk);
    setStr("K", 1, "x");
    setStr("K", 2, "x.volume");
    setInt("K", 3, c.periods);
    if (c.error.empty()) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
    } else {
      expectRefused("K", 5208, c.error);
    }
    control->RemoveSeries("K");
  }
}

// The message names the field whose series was not found, under error 5207, while refused
// parameters give 5208. The money flow takes a symbol as its first parameter, the on balance
// volume a full series name.
TEST_F(VolumeIndicatorTest, AMissingInputNamesItAndKeepsTheRecords) {
  addBars("x", WavyBars(10));
  ASSERT_EQ(addIndicator(typelib::indChaikinMoneyFlow, "K"), kOk);
  setStr("K", 1, "x");
  setStr("K", 2, "x.volume");
  setInt("K", 3, 2);
  ASSERT_EQ(addIndicator(typelib::indOnBalanceVolume, "O"), kOk);
  setStr("O", 1, "x.close");
  setStr("O", 2, "x.volume");
  update();
  // Shows that the indicator worked with ten values before its volume is pointed at a series that
  // does not exist.
  ASSERT_EQ(values("K").size(), 10u);
  setStr("K", 2, "y.volume");
  expectRefused("K", 5207, "Invalid source field Volume for indicator K");
  // "K" has to go first, as its own missing volume would still be refused in the updates that
  // check "O".
  control->RemoveSeries("K");
  setStr("O", 2, "y.volume");
  expectRefused("O", 5207, "Invalid source field Volume for indicator O");
  // Now both inputs of "O" are missing and the message names the source, so the source is looked
  // up before the volume.
  setStr("O", 1, "y.close");
  expectRefused("O", 5207, "Invalid source field Source for indicator O");
}

// Starts at 0. On a higher close the distance from the lower of the previous close and the low is
// added: 11.5 - 10 = 1.5. On a lower close the distance from the higher of the previous close and
// the high is added, which is negative: 10.6 - 11.8 = -1.2, leaving 0.3. The volumes are all zero
// and play no part.
TEST_F(VolumeIndicatorTest, WilliamsAccumulationDistribution) {
  addBars("x", {{10, 11, 9, 10, 0}, {11, 12, 10, 11.5, 0}, {11, 11.8, 10.5, 10.6, 0}});
  ASSERT_EQ(addIndicator(typelib::indWilliamsAccumulationDistribution, "W"), kOk);
  setStr("W", 1, "x");
  update();
  expectClose(values("W"), {0, 1.5, 0.29999999999999893});
}

}  // namespace
}  // namespace plotvane::charttest
