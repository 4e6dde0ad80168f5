// The swing, mass and volatility indicators on a chart: the swing indexes'
// limit move, the mass index's lead-in and its date series, and the historical
// volatility's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/chartcontrol/indicators/indicator_bars_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

class SwingIndicatorTest : public IndicatorBarsTest {};

TEST_F(SwingIndicatorTest, SwingIndexesShowFromTheFirstRecord) {
  // With a limit move of 12, the standard swing index formula gives 50 * 2.25 / 2.5 * 2 / 12 = 7.5
  // for the second bar and 50 * 1.125 / 1.875 * 1 / 12 = 2.5 for the third. The first bar has no
  // previous bar and shows 0, not null. The accumulative index is the running sum, 0, 7.5, 10.
  addBars("x", {{10, 10.5, 9.5, 10, 0}, {10, 12, 9.5, 11.5, 0}, {11.5, 12.5, 11, 12, 0}});
  for (const auto& [code, key] : {std::pair{typelib::indSwingIndex, "SI"},
                                  std::pair{typelib::indAccumulativeSwingIndex, "ASI"}}) {
    ASSERT_EQ(addIndicator(code, key), kOk);
    setStr(key, 1, "x");
    setDbl(key, 2, 12);
  }
  update();
  expectClose(values("SI"), {0, 7.5, 2.5});
  expectClose(values("ASI"), {0, 7.5, 10});
  EXPECT_EQ(series("ASI").DateAt(2), series("x.close").DateAt(2));
}

TEST_F(SwingIndicatorTest, LimitMoveMustBeAboveZero) {
  addBars("x", WavyBars(10));
  for (std::int32_t code : {typelib::indSwingIndex, typelib::indAccumulativeSwingIndex}) {
    // NaN compares false with everything, so a check written as limit <= 0 would let it through;
    // it must be refused like 0 and -1. The tiny 0.0001 shows that any positive value near zero is
    // enough.
    for (double limit : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 0.0001}) {
      SCOPED_TRACE(std::to_string(code) + " " + std::to_string(limit));
      ASSERT_EQ(addIndicator(code, "K"), kOk);
      setStr("K", 1, "x");
      setDbl("K", 2, limit);
      if (limit == 0.0001) {
        EXPECT_EQ(tryUpdate(), kOk) << exception.description;
      } else {
        expectRefused("K", 5208, "Invalid Limit Move Value for indicator K");
      }
      control->RemoveSeries("K");
    }
  }
}

TEST_F(SwingIndicatorTest, MassIndexLeadInAndPeriods) {
  addBars("x", WavyBars(40));
  addReady(typelib::indMassIndex, "MI", "x", 8);
  update();
  const std::vector<double> mass = values("MI");
  // The lead-in is three times the periods: 3 * 8 = 24 null records, then values up to the end.
  for (int r = 0; r < 24; ++r) EXPECT_EQ(mass[r], kNull) << r;
  for (int r = 24; r < 40; ++r) EXPECT_NE(mass[r], kNull) << r;
  addReady(typelib::indMassIndex, "M3", "x", 3);
  expectRefused("M3", 5208, "Invalid Periods (min 4) for indicator M3");
  // The refused M3 is taken off the chart so that the next refusal can only be about M21. Its 21
  // periods exceed half of the 40 records, and the message again names only the minimum.
  control->RemoveSeries("M3");
  addReady(typelib::indMassIndex, "M21", "x", 21);
  expectRefused("M21", 5208, "Invalid Periods (min 4) for indicator M21");
}

// Its dates come from the symbol's close, which is not among its inputs: a
// missing close is reported as a missing input and the records stay.
TEST_F(SwingIndicatorTest, MassIndexWithoutItsCloseIsAMissingInput) {
  addBars("x", WavyBars(40));
  addReady(typelib::indMassIndex, "MI", "x", 4);
  update();
  ASSERT_EQ(values("MI").size(), 40u);
  control->RemoveSeries("x.close");
  // The periods stay at a valid 4, so the refusal below comes from the missing close and not from
  // the periods check.
  setInt("MI", 2, 4);
  expectRefused("MI", 5207, "Invalid source field Close for indicator MI");
  EXPECT_EQ(values("MI").size(), 40u);

  // Calculate() is called directly here, with m_userParams set. The failure then shows as a false
  // return and m_removePending at 1, while the values already calculated stay as they were.
  indicator("MI").m_userParams = 1;
  const std::vector<double> before = values("MI");
  EXPECT_FALSE(indicator("MI").Calculate());
  EXPECT_EQ(values("MI"), before);
  EXPECT_EQ(indicator("MI").m_removePending, 1);
}

TEST_F(SwingIndicatorTest, HistoricalVolatility) {
  // A constant price has no returns to vary, so the volatility is exactly 0. That differs from the
  // null of the first 30 records, which have no full window yet.
  addSource("x.close", std::vector<double>(60, 12.5));
  ASSERT_EQ(addIndicator(typelib::indHistoricalVolatility, "HV"), kOk);
  setStr("HV", 1, "x.close");
  setInt("HV", 2, 30);
  setInt("HV", 3, 365);
  setInt("HV", 4, 2);
  update();
  const std::vector<double> hv = values("HV");
  for (int r = 0; r < 30; ++r) EXPECT_EQ(hv[r], kNull) << r;
  for (int r = 30; r < 60; ++r) EXPECT_EQ(hv[r], 0.0) << r;

  struct Case {
    std::int16_t periods, barHistory, deviations;
    std::string error;
  };
  // With 60 records, 30 periods pass and 31 do not. The rows with several bad values fix the order
  // of the checks: periods first, then bar history, then deviations. The last row holds the lowest
  // bar history and deviations shown to pass, 1 and 0.
  const Case cases[] = {
      {31, 365, 2, "Invalid Periods for indicator HV"},
      {0, 0, -1, "Invalid Periods for indicator HV"},
      {30, 0, -1, "Invalid Bar History for indicator HV"},
      {30, 1, -1, "Invalid Standard Deviations for indicator HV"},
      {30, 1, 0, ""},
  };
  // The same HV series is changed in place and never removed, so the accepted last row also shows
  // that an indicator works again after earlier refusals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    setInt("HV", 2, c.periods);
    setInt("HV", 3, c.barHistory);
    setInt("HV", 4, c.deviations);
    if (c.error.empty()) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
    } else {
      expectRefused("HV", 5208, c.error);
    }
  }
}

}  // namespace
}  // namespace plotvane::charttest
