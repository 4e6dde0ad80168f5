// The momentum and strength indicators on a chart: their lead-ins, the RSI's
// null after a 0, the comparative RSI's sameness check, the CCI's 1.8 x
// periods lead-in and the stochastic momentum index's two lines and checks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/chartcontrol/indicators/indicator_bars_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

class MomentumIndicatorTest : public IndicatorBarsTest {};

TEST_F(MomentumIndicatorTest, WorkedValuesBehindTheirLeadIns) {
  // Sources of several lengths: each indicator shows as many records as its source.
  control->m_props.ignoreSeriesLengthErrors = 1;
  addSource("r.close", {10, 11, 10.5, 11.5, 12});
  addSource("u.close", {1, 2, 3, 4, 5});
  addSource("d.close", {5, 4, 3, 2, 1, 2, 3});
  addSource("m.close", {10, 11, 12, 13, 14});
  addSource("c.close", {10, 11, 10.5, 11.5});
  addSource("f.close", {10, 10, 10, 10});
  addReady(typelib::indRelativeStrengthIndex, "RSI", "r.close", 2);
  addReady(typelib::indRelativeStrengthIndex, "UP", "u.close", 2);
  addReady(typelib::indRelativeStrengthIndex, "DOWN", "d.close", 2);
  addReady(typelib::indMomentumOscillator, "MOM", "m.close", 2);
  addReady(typelib::indChandeMomentumOscillator, "CMO", "c.close", 2);
  addReady(typelib::indChandeMomentumOscillator, "FLAT", "f.close", 2);
  update();
  // The changes are +1, -0.5, +1 and +0.5. The first averages over two changes are 0.5 up and 0.25
  // down, a result that stays blank as lead-in. Record 3 smooths them to 0.75 and 0.125, a ratio
  // of 6, which gives 100 - 100 / 7 = 85.71.
  expectClose(values("RSI"), {kNull, kNull, kNull, 85.71428571428571, 90.9090909090909});
  // A source that only rises has no average loss to divide by, and the indicator shows 50.
  expectClose(values("UP"), {kNull, kNull, kNull, 50, 50});
  // Record 3 shows 0, so record 4 (also 0) is missing; record 5 follows a
  // missing value and shows its own again.
  expectClose(values("DOWN"), {kNull, kNull, kNull, 0, kNull, 50, 75});
  // The value is the price as a percentage of the one two records earlier: 13 / 11 gives 118.18.
  // Record 2 could be worked out as 12 / 10 but belongs to the blank lead-in.
  expectClose(values("MOM"), {kNull, kNull, kNull, 118.18181818181819, 116.66666666666667});
  // The changes +1 and -0.5 give 100 * (1 - 0.5) / 1.5 = 33.33. This lead-in is one record shorter
  // than that of the RSI and the momentum.
  expectClose(values("CMO"), {kNull, kNull, 33.333333333333336, 33.333333333333336});
  // Without any change the sum of the movements is 0, and the value is missing rather than 0.
  expectClose(values("FLAT"), {kNull, kNull, kNull, kNull});
  EXPECT_EQ(series("MOM").DateAt(4), series("m.close").DateAt(4));
}

TEST_F(MomentumIndicatorTest, ComparativeStrengthAndPerformance) {
  addSource("a.close", {10, 20, 30});
  addSource("b.close", {5, 20, 10});
  addSource("p.close", {50, 55, 45});
  ASSERT_EQ(addIndicator(typelib::indComparativeRelativeStrength, "CRS"), kOk);
  setStr("CRS", 1, "a.close");
  setStr("CRS", 2, "b.close");
  ASSERT_EQ(addIndicator(typelib::indPerformanceIndex, "PI"), kOk);
  setStr("PI", 1, "p.close");
  update();
  // The values are the ratios 10 / 5 and 30 / 10. At record 1 both sources are 20, and a ratio of
  // exactly 1 shows as missing.
  expectClose(values("CRS"), {2, kNull, 3});
  // Performance is the change from the first record in percent: 55 against 50 is 10, and 45
  // against 50 is -10.
  expectClose(values("PI"), {0, 10, -10});
  EXPECT_EQ(series("CRS").DateAt(2), series("a.close").DateAt(2));

  // Named alike only in other letters, the sources pass the check.
  setStr("CRS", 2, "A.CLOSE");
  EXPECT_EQ(tryUpdate(), kOk) << exception.description;
  // The sameness check compares the names with their case, so only the identical spelling is
  // refused.
  setStr("CRS", 2, "a.close");
  expectRefused("CRS", 5208, "Source 1 cannot be the same as Source 2");
}

TEST_F(MomentumIndicatorTest, PeriodsAreCheckedAgainstHalfTheRecords) {
  addSource("x.close", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  addBars("s", WavyBars(10));
  for (std::int32_t code :
       {typelib::indRelativeStrengthIndex, typelib::indMomentumOscillator,
        typelib::indChandeMomentumOscillator, typelib::indCommodityChannelIndex}) {
    // Ten records allow at most 5 periods, so 6 is the first value too large; 0 and -1 cover the
    // lower end.
    for (std::int16_t periods : {std::int16_t{0}, std::int16_t{6}, std::int16_t{-1}}) {
      SCOPED_TRACE(std::to_string(code) + " " + std::to_string(periods));
      // The CCI is given the name of a bar group, while the others read one named column.
      addReady(code, "K", code == typelib::indCommodityChannelIndex ? "s" : "x.close", periods);
      expectRefused("K", 5208, "Invalid Periods for indicator K");
      // The refused indicator is still on the chart, and the next round adds another under the
      // same key.
      control->RemoveSeries("K");
    }
  }
}

TEST_F(MomentumIndicatorTest, CommodityChannelIndexLeadIn) {
  addBars("x", WavyBars(60));
  addReady(typelib::indCommodityChannelIndex, "C14", "x", 14);
  addReady(typelib::indCommodityChannelIndex, "C5", "x", 5);
  addReady(typelib::indCommodityChannelIndex, "C10", "x", 10);
  update();
  const std::vector<double> c14 = values("C14");
  // A record is blank while its index is below 1.8 times the periods. For 14 that is 25.2, so 0 to
  // 25 are blank and 26 is the first one shown.
  for (int r = 0; r <= 25; ++r) EXPECT_EQ(c14[r], kNull) << r;
  // Calculated values start at index 2 * 14 - 1 = 27, one later than the lead-in ends, so the
  // record between them shows 0.
  EXPECT_EQ(c14[26], 0.0);
  EXPECT_NE(c14[27], 0.0);
  EXPECT_NE(c14[27], kNull);
  const std::vector<double> c5 = values("C5");
  // For 5 periods the lead-in ends at 1.8 * 5 = 9, which is also 2 * 5 - 1, so there is no record
  // showing 0 in between.
  for (int r = 0; r <= 8; ++r) EXPECT_EQ(c5[r], kNull) << r;
  EXPECT_NE(c5[9], kNull);
  EXPECT_NE(c5[9], 0.0);
  // The lead-in is 18 records here and calculation starts at 19, so record 18 shows 0 as with 14
  // periods.
  EXPECT_EQ(values("C10")[17], kNull);
  EXPECT_EQ(values("C10")[18], 0.0);
}

class StochasticMomentumIndexTest : public MomentumIndicatorTest {
protected:
  // kPeriods, kSmooth, kDoubleSmooth, dPeriods, maType, dMaType
  void setParams(const std::string& key, std::array<std::int16_t, 6> params) {
    setStr(key, 1, "x");
    for (std::size_t i = 0; i < params.size(); ++i) {
      // Parameter 1 is the source, so the six integers go to numbers 2 to 7; dPeriods, the fourth
      // of them, becomes parameter 5.
      setInt(key, static_cast<std::int16_t>(i + 2), params[i]);
    }
  }
};

// The indicator's own series carries %D and is titled so, while %K goes to an extra output line
// owned by it. Both begin at record 26, so neither line shows values before the other.
TEST_F(StochasticMomentumIndexTest, TwoLinesWithTheDefaults) {
  addBars("x", WavyBars(60));
  ASSERT_EQ(addIndicator(typelib::indStochasticMomentumIndex, "SMI"), kOk);
  setParams("SMI", {13, 25, 2, 9, 1, 1});
  update();
  const std::vector<double> d = values("SMI");
  const std::vector<double> k = values("SMI %K");
  ASSERT_EQ(d.size(), 60u);
  ASSERT_EQ(k.size(), 60u);
  for (int r = 0; r < 26; ++r) {
    EXPECT_EQ(d[r], kNull) << r;
    EXPECT_EQ(k[r], kNull) << r;
  }
  for (int r = 26; r < 60; ++r) {
    EXPECT_NE(d[r], kNull) << r;
    EXPECT_NE(k[r], kNull) << r;
  }
  EXPECT_EQ(series("SMI").m_style, 2);
  EXPECT_EQ(series("SMI").m_title, "SMI %D");
  EXPECT_EQ(series("SMI %K").m_ownerKey, "SMI");
  EXPECT_EQ(series("SMI %K").DateAt(59), series("x.close").DateAt(59));
}

// With dPeriods at 1 no %D is calculated: the own line is a constant -1 from record 6 on, while %K
// still gets its values.
TEST_F(StochasticMomentumIndexTest, WithoutDTheOwnLineShowsMinusOne) {
  addBars("x", WavyBars(30));
  ASSERT_EQ(addIndicator(typelib::indStochasticMomentumIndex, "SMI"), kOk);
  setParams("SMI", {3, 2, 2, 1, 0, 0});
  update();
  const std::vector<double> d = values("SMI");
  for (int r = 6; r < 30; ++r) EXPECT_EQ(d[r], -1.0) << r;
  EXPECT_NE(values("SMI %K")[6], -1.0);
}

TEST_F(StochasticMomentumIndexTest, ChecksInOrder) {
  addBars("x", WavyBars(30));
  struct Case {
    std::array<std::int16_t, 6> params;
    std::string error;
  };
  // With 30 records a period may be at most 15, which the first row uses exactly. Rows with two
  // bad values fix the order of the checks: in {0, 16, ...} the %K periods are reported before the
  // smoothing. The last row shows that types 6 and 7 are both accepted.
  const Case cases[] = {
      {{15, 2, 2, 9, 1, 1}, ""},
      {{16, 2, 2, 9, 1, 1}, "Invalid %K Periods for indicator K"},
      {{0, 16, 2, 9, 1, 1}, "Invalid %K Periods for indicator K"},
      {{15, 16, 2, 9, 1, 1}, "Invalid %K Smoothing Periods for indicator K"},
      {{15, 2, 16, 9, 1, 1}, "Invalid %K Double Smoothing Periods for indicator K"},
      {{15, 2, 2, 16, 1, 1}, "Invalid %D Periods for indicator K"},
      // The MA types come after the periods.
      {{15, 2, 2, 16, 8, 1}, "Invalid %D Periods for indicator K"},
      {{15, 2, 2, 9, 8, 1}, "Invalid Moving Average Type for indicator K"},
      {{15, 2, 2, 9, 1, -1}, "Invalid Moving Average Type for indicator K"},
      {{15, 2, 2, 9, 6, 7}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ASSERT_EQ(addIndicator(typelib::indStochasticMomentumIndex, "K"), kOk);
    setParams("K", c.params);
    if (c.error.empty()) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
    } else {
      expectRefused("K", 5208, c.error);
    }
    // The indicator and its %K line are removed separately, so that a line left by an accepted
    // case cannot carry over into the next one, which uses the same key.
    control->RemoveSeries("K");
    control->RemoveSeries("K %K");
  }
  // The defaults need 50 records.
  ASSERT_EQ(addIndicator(typelib::indStochasticMomentumIndex, "K"), kOk);
  setParams("K", {13, 25, 2, 9, 1, 1});
  // The %K periods of 13 pass the limit of 15, so the smoothing of 25 is the first value to fail;
  // it takes 2 * 25 = 50 records to allow it.
  expectRefused("K", 5208, "Invalid %K Smoothing Periods for indicator K");
}

}  // namespace
}  // namespace plotvane::charttest
