// The indexes of the technical-analysis library: the volume indexes, momentum
// and strength, and the swing, mass and volatility indexes, against the
// worked values and, where a definition is the textbook one, against an
// independent computation.
#include "chartcontrol/indicators/indexes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/chartcontrol/indicators/ta_fixture.h"

namespace plotvane {
namespace {

using tatest::kIntMin;
using tatest::kIntMax;

using tatest::Close;
using tatest::ColumnValues;
using tatest::ExpectValues;
using tatest::kNull;
using tatest::TaInput;
using tatest::Wave;


// A symbol's bars from a wave: open, high, low, close and volume.
void AddBars(TaInput& in, int n) {
  // Open, high, low and volume all derive from the closes by fixed formulas, so each run gets the
  // same bars. The high lies at least 0.5 - 0.3 = 0.2 above the larger of open and close, and the
  // low at least 0.4 - 0.2 = 0.2 below the smaller. No bar therefore has a zero range, which
  // matters to the indexes that divide by high minus low.
  const std::vector<double> close = Wave(n);
  std::vector<double> open, high, low, volume;
  for (int i = 0; i < n; ++i) {
    open.push_back(close[i] - 0.6 * std::sin(i * 0.9));
    high.push_back(std::max(open.back(), close[i]) + 0.5 + 0.3 * std::cos(i * 0.5));
    low.push_back(std::min(open.back(), close[i]) - 0.4 - 0.2 * std::sin(i * 0.7));
    // Stays between 700 and 1540, so a sum of volumes is never zero here.
    volume.push_back(1000.0 + 300.0 * std::sin(i * 0.21) + (i % 7) * 40.0);
  }
  in.add("Open", open);
  in.add("High", high);
  in.add("Low", low);
  in.add("Close", close);
  in.add("Volume", volume);
}

// ---------------------------------------------------------------------------
// Volume

TEST(TaVolumeIndexesTest, WorkedValues) {
  // The rise to 11 adds 200, the unchanged price adds nothing and the fall to 10 takes 400 away:
  // 0, 200, 200, -200.
  TaInput in;
  const TaColumn& s = in.add("Source", {10, 11, 11, 10});
  const TaColumn& v = in.add("Volume", {100, 200, 300, 400});
  // The cursor starts away from the first record to show that the result does not depend on where
  // the caller left it; afterwards it must stand on record 1.
  in.cursor.SetPosition(3);
  ExpectValues(ColumnValues(*TaIndexes::OnBalanceVolume(in.cursor, s, v, "OBV"), "OBV"),
               {0, 200, 200, -200});
  EXPECT_EQ(in.cursor.Position(), 1);

  // With a tick of 0.25, +0.5 sets the direction up and adds 2, +0.1 is within the tick and still
  // adds 3, and -0.4 turns the direction down and takes 4 away: 2, 5, 1.
  TaInput tvi;
  const TaColumn& ts = tvi.add("Source", {10, 10.5, 10.6, 10.2});
  const TaColumn& tv = tvi.add("Volume", {1, 2, 3, 4});
  // The change of 0.1 continues the upward direction.
  ExpectValues(ColumnValues(*TaIndexes::TradeVolumeIndex(tvi.cursor, ts, tv, 0.25, "T"), "T"),
               {0, 2, 5, 1});
  // The steps of 0.25 are exact in binary, so they really test the bound: a change equal to the
  // tick counts as none. Only the last step, +0.75, passes it and adds its volume of 5.
  TaInput small;
  const TaColumn& ss = small.add("Source", {10, 10.25, 10.5, 10.25, 11});
  const TaColumn& sv = small.add("Volume", {1, 2, 3, 4, 5});
  // Changes within the tick, bounds included, have no direction to continue yet.
  ExpectValues(ColumnValues(*TaIndexes::TradeVolumeIndex(small.cursor, ss, sv, 0.25, "T"), "T"),
               {0, 0, 0, 0, 5});

  // Both indexes start at 1 and change only on their own kind of record. Volume rises on record 2,
  // so the positive index becomes 1 + 1 * (11 - 10) / 10 = 1.1 and then holds. Volume falls on
  // record 3, so the negative index holds first and becomes 1 + (12 - 11) / 11 there.
  TaInput pv;
  const TaColumn& ps = pv.add("Source", {10, 11, 12});
  const TaColumn& pvv = pv.add("Volume", {100, 200, 150});
  ExpectValues(ColumnValues(*TaIndexes::PositiveVolumeIndex(pv.cursor, ps, pvv, "P"), "P"),
               {1, 1.1, 1.1});
  ExpectValues(ColumnValues(*TaIndexes::NegativeVolumeIndex(pv.cursor, ps, pvv, "N"), "N"),
               {1, 1, 1.0909090909090908});
}

TEST(TaVolumeIndexesTest, AChangeFromZeroReadsBackAsNullAndTheNextBuildsOnIt) {
  // Record 2 falls to 0, which takes the positive index to 1 + 1 * (0 - 10) / 10 = 0. Record 3
  // then needs the relative change 5 / 0, which has no finite value. Volume rises on each record,
  // so the positive index is recalculated on all of them.
  TaInput in;
  const TaColumn& s = in.add("Source", {10, 0, 5, 6});
  const TaColumn& v = in.add("Volume", {1, 2, 3, 4});
  const std::vector<double> pvi =
      ColumnValues(*TaIndexes::PositiveVolumeIndex(in.cursor, s, v, "P"), "P");
  // Record 4 is calculated from the null marker as if it were an ordinary value: the marker plus
  // itself times (6 - 5) / 5.
  ExpectValues(pvi, {1, 0, kNull, kNull + kNull * (1.0 / 5.0)});
  const std::vector<double> pvt =
      ColumnValues(*TaIndexes::PriceVolumeTrend(in.cursor, s, v, "T"), "T");
  // The marker itself is compared exactly; the record after it comes from arithmetic and is
  // compared with a tolerance.
  EXPECT_EQ(pvt[2], kNull);
  EXPECT_TRUE(Close(pvt[3], kNull + 4.0 * (1.0 / 5.0)));
}

TEST(TaVolumeIndexesTest, TextbookIndexesEqualADirectComputation) {
  TaInput in;
  AddBars(in, 200);
  const TaColumn& s = in["Close"];
  const TaColumn& v = in["Volume"];
  const std::vector<double> obv =
      ColumnValues(*TaIndexes::OnBalanceVolume(in.cursor, s, v, "OBV"), "OBV");
  const std::vector<double> pvt =
      ColumnValues(*TaIndexes::PriceVolumeTrend(in.cursor, s, v, "PVT"), "PVT");
  const std::vector<double> performance =
      ColumnValues(*TaIndexes::PerformanceIndex(in.cursor, s, "PI"), "PI");
  // Both sums start at 0, the value the indexes have on record 1, and the loop starts at record 2,
  // the first with a predecessor. Column records count from 1 but the copied vectors from 0, hence
  // the i - 1 in the comparisons.
  double onBalance = 0.0;
  double trend = 0.0;
  for (int i = 2; i <= 200; ++i) {
    const double now = s.Value(i);
    const double before = s.Value(i - 1);
    // An unchanged close must add 0; taking it as a fall would subtract its volume.
    onBalance += now > before ? v.Value(i) : (now < before ? -v.Value(i) : 0.0);
    trend += v.Value(i) * (now - before) / before;
    EXPECT_TRUE(Close(obv[i - 1], onBalance)) << i;
    EXPECT_TRUE(Close(pvt[i - 1], trend)) << i;
    // Performance is measured against record 1 throughout, not against the record before.
    EXPECT_TRUE(Close(performance[i - 1], (now - s.Value(1)) / s.Value(1) * 100.0)) << i;
  }
}

TEST(TaVolumeIndexesTest, MoneyFlows) {
  // With two periods the first value appears on record 3; records 1 and 2 hold 0.
  TaInput cmf;
  cmf.add("High", {12, 12, 12});
  cmf.add("Low", {10, 10, 10});
  cmf.add("Close", {11.5, 11.5, 11.5});
  cmf.add("Volume", {100, 100, 100});
  ExpectValues(ColumnValues(*TaIndexes::ChaikinMoneyFlow(cmf.cursor, cmf.table, 2, "C"), "C"),
               {0, 0, 2.0});
  // With one period each bar stands alone: ((11.5 - 10) - (12 - 11.5)) / (12 - 10) = 0.5, and only
  // record 1 stays 0.
  ExpectValues(ColumnValues(*TaIndexes::ChaikinMoneyFlow(cmf.cursor, cmf.table, 1, "C"), "C"),
               {0, 0.5, 0.5});

  // Without any volume there is nothing to divide by, and the result is null rather than 0. The
  // closes differ so that this is seen both for a bar with a money flow factor of 0.5 (close 11.5)
  // and for one with 0 (close 11).
  TaInput silent;
  silent.add("High", {12, 12, 12});
  silent.add("Low", {10, 10, 10});
  silent.add("Close", {11, 11.5, 11});
  silent.add("Volume", {0, 0, 0});
  ExpectValues(ColumnValues(*TaIndexes::ChaikinMoneyFlow(silent.cursor, silent.table, 1, "C"), "C"),
               {0, kNull, kNull});

  // The typical prices are 10, 11, 10, 10. On record 3 the two periods hold an inflow of 1100 and
  // an outflow of 1000, so the value is 100 - 100 / (1 + 1.1) = 52.38. On record 4 the window
  // holds one fall and one unchanged price, so there is no inflow and the value is 0.
  TaInput mfi;
  mfi.add("High", {11, 12, 11, 11});
  mfi.add("Low", {9, 10, 9, 9});
  mfi.add("Close", {10, 11, 10, 10});
  mfi.add("Volume", {100, 100, 100, 100});
  mfi.cursor.SetPosition(3);
  ExpectValues(ColumnValues(*TaIndexes::MoneyFlowIndex(mfi.cursor, mfi.table, 2, "M"), "M"),
               {0, 0, 52.38095238095238, 0});
  EXPECT_EQ(mfi.cursor.Position(), 1);
  // Five is one more than the four records. Periods below 1 or above the record count give no
  // result at all, the extremes of int included.
  for (int periods : {0, 5, kIntMin, kIntMax}) {
    EXPECT_EQ(TaIndexes::MoneyFlowIndex(mfi.cursor, mfi.table, periods, "M"), nullptr) << periods;
  }
}

// ---------------------------------------------------------------------------
// Momentum and strength

TEST(TaStrengthIndexesTest, WorkedValues) {
  // The changes are +1, -0.5, +1, +0.5. The first two seed the averages with a gain of 0.5 and a
  // loss of 0.25. Record 4, the first one written, smooths them to (0.5 + 1) / 2 = 0.75 and 0.25 /
  // 2 = 0.125, a ratio of 6, hence 100 - 100 / 7 = 85.71. Record 5 has 0.625 and 0.0625, a ratio
  // of 10, hence 90.91.
  TaInput rsi;
  const TaColumn& x = rsi.add("Source", {10, 11, 10.5, 11.5, 12});
  ExpectValues(ColumnValues(*TaIndexes::RelativeStrengthIndex(rsi.cursor, x, 2, "R"), "R"),
               {0, 0, 0, 85.71428571428571, 90.9090909090909});
  // A source without a single loss is expected at 50, not at 100.
  TaInput rising;
  const TaColumn& up = rising.add("Source", {1, 2, 3, 4, 5});
  ExpectValues(ColumnValues(*TaIndexes::RelativeStrengthIndex(rising.cursor, up, 2, "R"), "R"),
               {0, 0, 0, 50, 50});
  // With neither gains nor losses the strength is null.
  TaInput flat;
  const TaColumn& level = flat.add("Source", {3, 3, 3, 3});
  ExpectValues(ColumnValues(*TaIndexes::RelativeStrengthIndex(flat.cursor, level, 2, "R"), "R"),
               {0, 0, 0, kNull});

  // The ratios are 10 / 5 = 2, 20 / 20 = 1 and 30 / 10 = 3; a ratio of exactly 1 is expected as
  // null.
  TaInput crs;
  const TaColumn& a = crs.add("A", {10, 20, 30});
  const TaColumn& b = crs.add("B", {5, 20, 10});
  ExpectValues(ColumnValues(*TaIndexes::ComparativeRelativeStrength(crs.cursor, a, b, "C"), "C"),
               {2, kNull, 3});

  // Measured from the first value, 50: +5 is 10 percent and -5 is -10 percent.
  TaInput perf;
  const TaColumn& p = perf.add("Source", {50, 55, 45});
  ExpectValues(ColumnValues(*TaIndexes::PerformanceIndex(perf.cursor, p, "P"), "P"), {0, 10, -10});
}

TEST(TaStrengthIndexesTest, CommodityChannelIndexAgainstItsDefinition) {
  constexpr int P = 5;
  TaInput in;
  AddBars(in, 40);
  in.cursor.SetPosition(7);
  const std::vector<double> cci =
      ColumnValues(*TaIndexes::CommodityChannelIndex(in.cursor, in.table, P, "CCI"), "CCI");
  EXPECT_EQ(in.cursor.Position(), 1);
  // Indexed by record number, so element 0 is unused. Averages not calculated below stay 0, and
  // the deviation sum relies on that.
  std::vector<double> tp(41, 0.0), tm(41, 0.0);
  for (int i = 1; i <= 40; ++i) {
    tp[i] =
        (in["High"].Value(i) + (in["Low"].Value(i) + in["Close"].Value(i))) * 0.3333333333333333;
  }
  // The average starts at record P + 1 = 6, not at 5, although five prices are there by then.
  for (int i = P + 1; i <= 40; ++i) {
    for (int j = i - P + 1; j <= i; ++j) tm[i] += tp[j];
    tm[i] /= P;
  }
  for (int i = 1; i <= 40; ++i) {
    // The first value stands on record 2 * P = 10; the ones before it are exactly 0.
    if (i < 2 * P) {
      EXPECT_EQ(cci[i - 1], 0.0) << i;
      continue;
    }
    double m = 0.0;
    // The sum takes P + 1 records but is divided by P. For i = 10 it runs over records 5 to 10,
    // and since tm[5] is still 0, all of tp[5] enters it. Changing either bound breaks the
    // agreement with the library.
    for (int j = i - P; j <= i; ++j) m += std::fabs(tp[j] - tm[j]);
    EXPECT_TRUE(Close(cci[i - 1], (tp[i] - tm[i]) / (m / P * 0.015))) << i;
  }
}

TEST(TaStrengthIndexesTest, StochasticMomentumIndexLines) {
  TaInput in;
  AddBars(in, 60);
  const auto smi = TaIndexes::StochasticMomentumIndex(in.cursor, in.table, 5, 3, 2, 3, 1, 0);
  ASSERT_NE(smi, nullptr);
  ASSERT_EQ(smi->ColumnCount(), 2);
  // %D comes first although it is derived from %K, so callers should find the lines by name.
  EXPECT_EQ(smi->ColumnName(1), "%D");
  EXPECT_EQ(smi->ColumnName(2), "%K");
  const std::vector<double> k = ColumnValues(*smi, "%K");
  // With five %K periods the first value stands on record 6.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(k[i], 0.0) << i;
  for (int i = 5; i < 60; ++i) EXPECT_NE(k[i], 0.0) << i;

  // %D periods of 1 make no %D.
  const auto single = TaIndexes::StochasticMomentumIndex(in.cursor, in.table, 5, 3, 2, 1, 1, 1);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->ColumnCount(), 1);
  EXPECT_EQ(single->ColumnName(1), "%K");
  // A type the averages have no table for gives no result.
  EXPECT_EQ(TaIndexes::StochasticMomentumIndex(in.cursor, in.table, 5, 3, 2, 3, 8, 1), nullptr);
  // The two types are refused independently: 8 was given in the first place above, -1 is given in
  // the second here.
  EXPECT_EQ(TaIndexes::StochasticMomentumIndex(in.cursor, in.table, 5, 3, 2, 3, 1, -1), nullptr);

  // A flat market has no range: %K keeps its first value, 0, throughout.
  TaInput flat;
  flat.add("High", std::vector<double>(30, 10));
  flat.add("Low", std::vector<double>(30, 10));
  flat.add("Close", std::vector<double>(30, 10));
  const auto still = TaIndexes::StochasticMomentumIndex(flat.cursor, flat.table, 3, 2, 2, 2, 0, 0);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(ColumnValues(*still, "%K"), std::vector<double>(30, 0.0));
}

// ---------------------------------------------------------------------------
// Swings, mass and volatility

TEST(TaSwingIndexesTest, WorkedValues) {
  // On record 2 the high is 2 from the last close, the low 0.5, and high minus low is largest at
  // 2.5. So K = 2, R = 2.5 and the index is 50 * (1.5 + 0.5 * 1.5) / 2.5 * 2 / 12 = 7.5. Record 3
  // has K = 1 and R = 1.5 + 0.25 * 1.5 = 1.875, which gives 50 * 1.125 / 1.875 / 12 = 2.5.
  TaInput in;
  in.add("Open", {10, 10, 11.5});
  in.add("High", {10.5, 12, 12.5});
  in.add("Low", {9.5, 9.5, 11});
  in.add("Close", {10, 11.5, 12});
  ExpectValues(ColumnValues(*TaIndexes::SwingIndex(in.cursor, in.table, 12, "SI"), "SI"),
               {0, 7.5, 2.5});
  // The running sum of the swing indexes: 7.5, then 7.5 + 2.5 = 10.
  ExpectValues(
      ColumnValues(*TaIndexes::AccumulativeSwingIndex(in.cursor, in.table, 12, "ASI"), "ASI"),
      {0, 7.5, 10});

  // A = E tie for the largest: the range of the record before (0) carries on.
  TaInput tie;
  // The high is 12 - 10 = 2 above the last close, and the bar's own range is 12 - 10 = 2 too. With
  // a carried range of 0 the index must be 0, not the outcome of a division by zero.
  tie.add("Open", {10, 10});
  tie.add("High", {10.5, 12});
  tie.add("Low", {9.5, 10});
  tie.add("Close", {10, 11.5});
  ExpectValues(ColumnValues(*TaIndexes::SwingIndex(tie.cursor, tie.table, 12, "SI"), "SI"), {0, 0});

  // A = B: K is their common distance, not 0.
  TaInput even;
  // High and low both lie 1 from the last close, and the bar's range of 2 is the largest distance.
  even.add("Open", {10, 10});
  even.add("High", {10, 11});
  even.add("Low", {10, 9});
  even.add("Close", {10, 10.5});
  // R = E = 2, K = 1: (0.5 * 0.5 + 0 + 0.5) * 50 / 2 * 1 / 12.
  ExpectValues(ColumnValues(*TaIndexes::SwingIndex(even.cursor, even.table, 12, "SI"), "SI"),
               {0, 0.75 * 50.0 / 2.0 * 1.0 / 12.0});

  // The limit must be above 0. NaN is tried as well because each ordered comparison with it is
  // false, so a test for limit <= 0 alone would let it through.
  for (double limit : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(TaIndexes::SwingIndex(in.cursor, in.table, limit, "SI"), nullptr) << limit;
    EXPECT_EQ(TaIndexes::AccumulativeSwingIndex(in.cursor, in.table, limit, "SI"), nullptr);
  }
}

TEST(TaSwingIndexesTest, MassIndexStartsAtTwicePeriods) {
  TaInput in;
  AddBars(in, 40);
  const auto mass = TaIndexes::MassIndex(in.cursor, in.table, 8, "MI");
  ASSERT_NE(mass, nullptr);
  const std::vector<double> values = ColumnValues(*mass, "MI");
  // Records 1 to 15 hold 0; the first sum stands on record 2 * 8 = 16.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(values[i], 0.0) << i;
  // Past the averages' start each ratio is near 1, so the sum is near the periods.
  for (int i = 24; i < 40; ++i) EXPECT_NEAR(values[i], 8.0, 1.0) << i;
  // 41 is one more than the record count.
  for (int periods : {0, 41, kIntMin, kIntMax}) {
    EXPECT_EQ(TaIndexes::MassIndex(in.cursor, in.table, periods, "MI"), nullptr) << periods;
  }
}

TEST(TaSwingIndexesTest, HistoricalVolatilityIsTheScaledDeviationOfLogChanges) {
  constexpr int P = 10;
  const std::vector<double> prices = Wave(50);
  TaInput in;
  const TaColumn& x = in.add("Source", prices);
  const std::vector<double> hv =
      ColumnValues(*TaIndexes::HistoricalVolatility(in.cursor, x, P, 365, 2, "HV"), "HV");
  std::vector<double> change(51, 0.0);
  // A logarithm to base 10, not the natural one. The prices count from 0 and the changes from 1,
  // so change[i] belongs to record i and compares it with record i - 1. Record 1 has no
  // predecessor and keeps 0.
  for (int i = 2; i <= 50; ++i) change[i] = std::log10(prices[i - 1] / prices[i - 2]);
  for (int i = 1; i <= 50; ++i) {
    // The first value stands on record 11, whose window covers changes 2 to 11, so the placeholder
    // in change[1] never enters a mean.
    if (i <= P) {
      EXPECT_EQ(hv[i - 1], 0.0) << i;
      continue;
    }
    double mean = 0.0;
    for (int j = i - P + 1; j <= i; ++j) mean += change[j];
    mean /= P;
    double squares = 0.0;
    for (int j = i - P + 1; j <= i; ++j) squares += (change[j] - mean) * (change[j] - mean);
    // The squares are divided by P, not P - 1, and the deviation is scaled by the root of 365 and
    // by the factor 2, both taken from the arguments.
    EXPECT_TRUE(Close(hv[i - 1], std::sqrt(365.0) * 2.0 * std::sqrt(squares / P))) << i;
  }

  // Equal prices have log changes of 0 and therefore no deviation.
  TaInput flat;
  const TaColumn& level = flat.add("Source", std::vector<double>(30, 7));
  EXPECT_EQ(ColumnValues(*TaIndexes::HistoricalVolatility(flat.cursor, level, 5, 365, 2, "H"), "H"),
            std::vector<double>(30, 0.0));
  // A deviation factor of 0 scales each value to 0.
  const std::vector<double> none =
      ColumnValues(*TaIndexes::HistoricalVolatility(in.cursor, x, P, 365, 0, "H"), "H");
  EXPECT_EQ(none, std::vector<double>(50, 0.0));
}

// ---------------------------------------------------------------------------

// Whatever periods reach them, the functions stay inside their columns and end.
TEST(TaIndexesBoundsTest, AnyPeriodsComputeWithinTheColumns) {
  TaInput in;
  AddBars(in, 12);
  const TaColumn& x = in["Close"];
  // Chosen around the twelve records: one less, exactly as many and one more, with the extremes of
  // int to bring out overflow in sums such as periods + 1 or 2 * periods.
  for (int periods : {kIntMin, -1, 0, 6, 11, 12, 13, kIntMax}) {
    SCOPED_TRACE(periods);
    const auto cmf = TaIndexes::ChaikinMoneyFlow(in.cursor, in.table, periods, "C");
    EXPECT_EQ(ColumnValues(*cmf, "C").size(), 12u);
    // Not dereferenced, since this function returns null for periods outside the records; the call
    // only has to return. The same goes for the mass index below.
    TaIndexes::MoneyFlowIndex(in.cursor, in.table, periods, "M");
    EXPECT_EQ(
        ColumnValues(*TaIndexes::RelativeStrengthIndex(in.cursor, x, periods, "R"), "R").size(),
        12u);
    EXPECT_EQ(
        ColumnValues(*TaIndexes::CommodityChannelIndex(in.cursor, in.table, periods, "C"), "C")
            .size(),
        12u);
    TaIndexes::MassIndex(in.cursor, in.table, periods, "M");
    EXPECT_EQ(
        ColumnValues(*TaIndexes::HistoricalVolatility(in.cursor, x, periods, 365, 2, "H"), "H")
            .size(),
        12u);
    for (int other : {kIntMin, 1, kIntMax}) {
      const auto smi = TaIndexes::StochasticMomentumIndex(in.cursor, in.table, periods, other,
                                                          other, periods, 1, 1);
      // Some of these combinations may be refused, so only a result that exists is measured.
      if (smi != nullptr) {
        EXPECT_EQ(ColumnValues(*smi, "%K").size(), 12u);
      }
    }
    // The money flow's first value stands on record periods + 1, so twelve periods would need a
    // thirteenth record. Periods out of range leave the column at 0 and still give a table.
    if (periods >= 12 || periods < 1) {
      EXPECT_EQ(ColumnValues(*cmf, "C"), std::vector<double>(12, 0.0));
    }
  }
}

}  // namespace
}  // namespace plotvane
