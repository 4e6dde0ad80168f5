// The oscillators of the technical-analysis library: those that compare a series
// with its averages, measure trend and range, and place a bar within its range;
// the Williams accumulation/distribution, momentum, the fractal chaos and prime
// number oscillators, and the Chande momentum oscillator, which sets rises against
// falls over a window of moves. Worked values, agreement with an independent
// computation where a definition is the textbook's, the tables and cursor
// positions they leave, and periods or cycles from anywhere.
#include "chartcontrol/indicators/oscillators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "chartcontrol/indicators/moving_averages.h"
#include "tests/chartcontrol/indicators/ta_fixture.h"

namespace plotvane {
namespace {

using tatest::ColumnNames;
using tatest::ColumnValues;
using tatest::ExpectNear;
using tatest::kIntMax;
using tatest::kIntMin;
using tatest::kNull;
using tatest::Near;

// Both ends are included, and the direction follows from their order: Count(1, 20) rises and
// Count(20, 1) falls. Equal ends take the rising branch and give a single value.
std::vector<double> Count(int from, int to) {
  std::vector<double> values;
  for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
    values.push_back(i);
  }
  return values;
}

// An input table of named columns, the cursor bound to it.
class TaOscillatorFunctionsTest : public ::testing::Test {
protected:
  // Makes a column exactly as long as the values. The cursor is bound again after each column, so
  // a test can add several and use the cursor at once.
  TaColumn& Add(const std::string& name, const std::vector<double>& values) {
    TaColumn& column =
        input.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), name));
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Column positions start at 1 and vector indices at 0. The same shift recurs throughout as
      // out[i - 1] for position i.
      column.SetValue(static_cast<int>(i) + 1, values[i]);
    }
    cursor.Bind(input);
    return column;
  }
  // Bars with the given highs, lows and closes.
  void Bars(const std::vector<double>& high, const std::vector<double>& low,
            const std::vector<double>& close) {
    Add("High", high);
    Add("Low", low);
    Add("Close", close);
  }
  // Wavy bars with gaps, so that every true-range case occurs.
  void WavyBars(int count) {
    // The high lies 0.5 to 1.4 above the middle and the low 0.5 to 0.9 below it, so each bar's
    // range is at least 1 and no quotient by a range meets zero. The close swings up to 0.7 either
    // way and can therefore end outside its own bar: at bar 20 it is about 0.63 above the middle,
    // while the high is 0.5 above.
    std::vector<double> high, low, close;
    for (int i = 1; i <= count; ++i) {
      const double mid = 50 + 8 * std::sin(i * 0.45) + 2 * std::cos(i * 1.9);
      high.push_back(mid + 0.5 + 0.3 * (i % 4));
      low.push_back(mid - 0.5 - 0.2 * (i % 3));
      close.push_back(mid + 0.7 * std::sin(i * 2.3));
    }
    Bars(high, low, close);
  }
  // These read the input by position, counted from 1, so the reference loops below can be written
  // as the formulas are, with C(i - 1) for the previous close. The columns must have been added
  // first.
  double H(int i) { return input.Value("High", i); }
  double L(int i) { return input.Value("Low", i); }
  double C(int i) { return input.Value("Close", i); }

  // Declared before the cursor and so destroyed after it: the table outlives the cursor bound to
  // it.
  TaTable input;
  TaCursor cursor;
};

// --- Against averages of itself ---

TEST_F(TaOscillatorFunctionsTest, MacdIsTheShortAverageMinusTheLongWithItsSignal) {
  std::vector<double> close;
  // A sine on a slow rise keeps the short and long averages apart by a changing amount, so swapped
  // periods or a swapped subtraction would show.
  for (int i = 1; i <= 80; ++i) close.push_back(30 + 5 * std::sin(i * 0.2) + 0.1 * i);
  const TaColumn& x = Add("Close", close);
  // Starts away from 1, so that the check after the call proves that MACD itself moved the cursor
  // there.
  cursor.SetPosition(7);
  // The periods come in the order signal 9, long 26, short 13, as the averages rebuilt below show.
  // Reordering them changes which average is subtracted from which.
  const auto macd = TaOscillators::MACD(cursor, input, 9, 26, 13, "M");
  EXPECT_EQ(cursor.Position(), 1);
  EXPECT_EQ(ColumnNames(*macd), (std::vector<std::string>{"M", "MSignal"}));
  // The expected line is built from the library's own exponential averages. This test therefore
  // checks how MACD combines them, not the averages themselves.
  const auto longAverage = TaMovingAverages::Exponential(cursor, x, 26, "L");
  const auto shortAverage = TaMovingAverages::Exponential(cursor, x, 13, "S");
  std::vector<double> line;
  for (int i = 1; i <= 80; ++i)
    line.push_back(shortAverage->Value("S", i) - longAverage->Value("L", i));
  ExpectNear(ColumnValues(*macd, "M"), line, "MACD line");
  // The signal is averaged from the MACD column as returned, not from the closes.
  const auto signal = TaMovingAverages::Exponential(cursor, macd->Column("M"), 9, "G");
  ExpectNear(ColumnValues(*macd, "MSignal"), ColumnValues(*signal, "G"), "signal");

  // The same periods in the same order as the MACD call, so the histogram can be held against the
  // line and signal already computed: line less signal, position by position.
  const auto histogram = TaOscillators::MACDHistogram(cursor, input, 9, 26, 13, "H");
  EXPECT_EQ(ColumnNames(*histogram), (std::vector<std::string>{"H"}));
  std::vector<double> difference;
  for (int i = 1; i <= 80; ++i) difference.push_back(line[i - 1] - signal->Value("G", i));
  ExpectNear(ColumnValues(*histogram, "H"), difference, "histogram");
}

// The long period comes first, then the short one. On the series 1, 2, 3, ... a simple average
// over n values lies (n - 1) / 2 below the current value, so each expected figure can be worked by
// hand.
TEST_F(TaOscillatorFunctionsTest, PriceOscillatorWorkedValues) {
  const TaColumn& x = Add("Source", Count(1, 20));
  const auto result = TaOscillators::PriceOscillator(cursor, x, 4, 2, kMaSimple, "P");
  const std::vector<double> out = ColumnValues(*result, "P");
  // Results begin one position after the long period. Position 4 stays 0 although four values are
  // there by then.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], 0.0) << i;
  // Position 5: short average 4.5, long 3.5.
  EXPECT_TRUE(Near(out[4], (4.5 - 3.5) / 3.5 * 100)) << out[4];
  EXPECT_TRUE(Near(out[4], 28.571428571428573));
  // Position 14: the short average is 13.5 and the long one 12.5, so 1 / 12.5 * 100 = 8.
  EXPECT_TRUE(Near(out[13], 8.0)) << out[13];
  // Equal periods give a table without columns, so callers must not count on finding the named
  // column.
  EXPECT_EQ(TaOscillators::PriceOscillator(cursor, x, 4, 4, kMaSimple, "P")->ColumnCount(), 0);
  // With a second period above the first, the read gives -1.0 and not a percentage: averages of
  // 4.5 and 4 at position 6 would have given about -11.1.
  EXPECT_EQ(TaOscillators::PriceOscillator(cursor, x, 4, 5, kMaSimple, "P")->Value("P", 6), -1.0);
}

TEST_F(TaOscillatorFunctionsTest, DetrendedRainbowAndTrixWorkedValues) {
  const TaColumn& x = Add("Source", Count(1, 20));
  // 4.5 is the value less the four-value average of three positions earlier: at position 9, 9 - (3
  // + 4 + 5 + 6) / 4. On a steady rise that distance stays the same. Positions 5 to 8 are left
  // unchecked.
  const std::vector<double> detrended =
      ColumnValues(*TaOscillators::DetrendedPriceOscillator(cursor, x, 4, kMaSimple, "D"), "D");
  for (int i = 9; i <= 20; ++i) EXPECT_EQ(detrended[i - 1], 4.5) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(detrended[i - 1], 0.0) << i;

  // On a rise of 1 per position each simple average trails by a fixed distance, so the result is
  // one constant once the windows are full.
  const std::vector<double> rainbow =
      ColumnValues(*TaOscillators::Rainbow(cursor, x, 3, kMaSimple, "R"), "R");
  for (int i = 4; i <= 20; ++i) EXPECT_EQ(rainbow[i - 1], 0.5) << i;
  // A count of 1 or 0 leaves a full column of zeros, not an empty table or null values.
  EXPECT_EQ(ColumnValues(*TaOscillators::Rainbow(cursor, x, 1, kMaSimple, "R"), "R"),
            std::vector<double>(20, 0.0));
  EXPECT_EQ(ColumnValues(*TaOscillators::Rainbow(cursor, x, 0, kMaSimple, "R"), "R"),
            std::vector<double>(20, 0.0));

  // Rebuilt below as the percentage change, from one position to the next, of an exponential
  // average taken three times over, each pass reading the column of the pass before.
  const std::vector<double> trix = ColumnValues(*TaOscillators::TRIX(cursor, x, 5, "T"), "T");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(trix[i - 1], 0.0) << i;
  const auto e1 = TaMovingAverages::Exponential(cursor, x, 5, "E");
  const auto e2 = TaMovingAverages::Exponential(cursor, e1->Column("E"), 5, "E");
  const auto e3 = TaMovingAverages::Exponential(cursor, e2->Column("E"), 5, "E");
  for (int i = 6; i <= 20; ++i) {
    const double before = e3->Value("E", i - 1);
    // A previous average of 0 gives 0 instead of a division by zero.
    const double expected = before != 0.0 ? (e3->Value("E", i) - before) / before * 100 : 0.0;
    EXPECT_TRUE(Near(trix[i - 1], expected)) << i;
  }
}

// --- Trend and volatility ---

TEST_F(TaOscillatorFunctionsTest, TrueRangeTakesTheGapToThePreviousClose) {
  // Each later bar brings out a different case. Bar 2: high 10 less the earlier close 9.2 is 0.8.
  // Bar 3: the earlier close 10.3 less low 9.5 is 0.8. Bar 4: the close of 9.7 lies inside the
  // bar, so its own range of 0.5 is the largest. Bar 1 has no previous close and reads 0.
  Bars({10, 10, 10, 10}, {9, 9.5, 9.5, 9.5}, {9.2, 10.3, 9.7, 9.7});
  // Bar 2 after a close of 9.2, bar 3 after 10.3, bar 4 after 9.7.
  ExpectNear(ColumnValues(*TaOscillators::TrueRange(cursor, input, "TR"), "TR"), {0, 0.8, 0.8, 0.5},
             "true range");
}

TEST_F(TaOscillatorFunctionsTest, TrueRangeEqualsTheTextbook) {
  WavyBars(60);
  const std::vector<double> out =
      ColumnValues(*TaOscillators::TrueRange(cursor, input, "TR"), "TR");
  // Starts at 2 because the formula needs the close of the bar before.
  for (int i = 2; i <= 60; ++i) {
    const double expected =
        std::max({H(i) - L(i), std::fabs(H(i) - C(i - 1)), std::fabs(C(i - 1) - L(i))});
    EXPECT_TRUE(Near(out[i - 1], expected)) << i;
  }
}

TEST_F(TaOscillatorFunctionsTest, ParabolicSarWorkedValues) {
  Add("High", {10, 11, 12, 13});
  Add("Low", {9, 10, 11, 12});
  const auto sar = TaOscillators::ParabolicSAR(cursor, *input.Find("High"), *input.Find("Low"),
                                               0.02, 0.2, "SAR");
  // Each stop moves from the last one towards the previous bar's high, by a factor growing 0.02
  // per bar: 9 + 0.02 * (10 - 9) = 9.02, then 9.02 + 0.04 * (11 - 9.02) = 9.0992, then 9.0992 +
  // 0.06 * (12 - 9.0992) = 9.273248. Position 1 holds no stop and stays 0.
  ExpectNear(ColumnValues(*sar, "SAR"), {0, 9.02, 9.0992, 9.273248}, "rising bars");
}

TEST_F(TaOscillatorFunctionsTest, ParabolicSarFactorOvershootsTheMaximumByLessThanAStep) {
  // Rising bars: with 0.02 and 0.05 the factor runs 0.02, 0.04, 0.06, 0.06, ...
  std::vector<double> high, low;
  // Every bar makes a new high, so the factor has a reason to grow at each step and the long
  // position does not reverse.
  for (int i = 0; i < 8; ++i) {
    high.push_back(10 + i);
    low.push_back(9 + i);
  }
  Add("High", high);
  Add("Low", low);
  const std::vector<double> sar =
      ColumnValues(*TaOscillators::ParabolicSAR(cursor, *input.Find("High"), *input.Find("Low"),
                                                0.02, 0.05, "SAR"),
                   "SAR");
  // The stop starts from the low of bar 1. No value is expected at position 1 itself, so the loop
  // begins at 2.
  double expected = 9;
  // The maximum of 0.05 is compared before the step is added, not applied to the sum: 0.04 is
  // still below it, so one more step makes 0.06, and from there the factor stays. Clamping to 0.05
  // would change the stops from position 4 on.
  const double factors[] = {0.02, 0.04, 0.06, 0.06, 0.06, 0.06, 0.06};
  for (int i = 2; i <= 8; ++i) {
    // The extreme in force at bar i is the high of bar i - 1, which is index i - 2 in the vector.
    // The factors share that offset, the first one belonging to position 2.
    expected += factors[i - 2] * (high[static_cast<std::size_t>(i) - 2] - expected);
    EXPECT_TRUE(Near(sar[i - 1], expected)) << i;
  }
}

TEST_F(TaOscillatorFunctionsTest, ParabolicSarReversesAtTheExtreme) {
  // Long from the start; bar 3 falls through the SAR, which becomes the high of 11.
  Add("High", {10, 11, 9, 8});
  Add("Low", {9, 10, 7, 6});
  const std::vector<double> sar =
      ColumnValues(*TaOscillators::ParabolicSAR(cursor, *input.Find("High"), *input.Find("Low"),
                                                0.02, 0.2, "SAR"),
                   "SAR");
  EXPECT_TRUE(Near(sar[1], 9.02));
  // Compared exactly: on a reversal the stop takes over the extreme as it is, with no arithmetic
  // to round it.
  EXPECT_EQ(sar[2], 11.0);
  // Short now, extreme 7, factor back at 0.02: 11 + 0.02 * (7 - 11).
  EXPECT_TRUE(Near(sar[3], 10.92));
}

TEST_F(TaOscillatorFunctionsTest, ParabolicSarOfFewerThanTwoBarsReadsNothingOutsideItsColumns) {
  // The stops start from bars 1 and 2: without them nothing may be read.
  for (const std::vector<double>& bars : {std::vector<double>{}, std::vector<double>{10}}) {
    // Built afresh for each length, since the fixture's table would keep the columns of the
    // previous pass.
    TaTable table;
    for (const char* name : {"High", "Low"}) {
      TaColumn& column = table.AddColumn(
          std::make_unique<TaColumn>(static_cast<int>(bars.size()), std::string(name)));
      for (std::size_t i = 0; i < bars.size(); ++i) {
        column.SetValue(static_cast<int>(i) + 1, bars[i]);
      }
    }
    TaCursor bound;
    bound.Bind(table);
    const auto sar = TaOscillators::ParabolicSAR(bound, *table.Find("High"), *table.Find("Low"),
                                                 0.02, 0.2, "SAR");
    // The result is as long as the input, zero records included, and a single bar reads 0.
    EXPECT_EQ(ColumnValues(*sar, "SAR"), std::vector<double>(bars.size(), 0.0));
  }
}

// The highs and lows do not move, so both directional sums are 0, while the range of 1 keeps the
// divisor above zero. The quotients are therefore real zeros, unlike those of bars without any
// range. Position 1 has no previous bar and is not checked.
TEST_F(TaOscillatorFunctionsTest, DirectionalMovementOfFlatBarsIsZero) {
  Bars(std::vector<double>(20, 11), std::vector<double>(20, 10), std::vector<double>(20, 10.5));
  const auto result = TaOscillators::DirectionalMovement(cursor, input, 5);
  // The order of the columns is part of the result: DI- stands before DI+.
  EXPECT_EQ(ColumnNames(*result), (std::vector<std::string>{"ADX", "DX", "TRSum", "DI-", "DI+"}));
  for (const char* column : {"ADX", "DI+", "DI-"}) {
    for (int i = 2; i <= 20; ++i) EXPECT_EQ(result->Value(column, i), 0.0) << column << i;
  }
}

TEST_F(TaOscillatorFunctionsTest, DirectionalMovementWithoutRangeReadsNull) {
  // No range and no gap: the true-range average is 0 and the quotients are not finite.
  Bars(std::vector<double>(10, 10), std::vector<double>(10, 10), std::vector<double>(10, 10));
  const auto result = TaOscillators::DirectionalMovement(cursor, input, 3);
  for (int i = 2; i <= 10; ++i) {
    EXPECT_EQ(result->Value("DI+", i), kNull) << i;
    EXPECT_EQ(result->Value("DI-", i), kNull) << i;
  }
}

// The reference loop runs the smoothing in plain doubles and rounds at the same points as the
// library. The results are whole numbers and compared exactly, so where a floor falls matters: a
// quotient just under 25 becomes 24.
TEST_F(TaOscillatorFunctionsTest, DirectionalMovementFloorsAndRoundsInWholeNumbers) {
  WavyBars(80);
  const int p = 6;
  const auto result = TaOscillators::DirectionalMovement(cursor, input, p);
  double trSum = 0, upSum = 0, downSum = 0, adx = 0;
  for (int i = 2; i <= 80; ++i) {
    const double tr = std::max(
        {std::max(H(i) - L(i), 0.0), std::fabs(H(i) - C(i - 1)), std::fabs(C(i - 1) - L(i))});
    const double up = H(i) - H(i - 1);
    const double down = L(i - 1) - L(i);
    double plusMove = 0, minusMove = 0;
    // At most one side is credited per bar. When both moves are negative, or they are equal,
    // neither counts; otherwise the larger one does. With up 2 and down 1 the plus side gets 2;
    // with up -1 and down 0.5 the minus side gets 0.5. The amount credited is thus never negative.
    if (!((up < 0 && down < 0) || up == down))
      (up > down ? plusMove : minusMove) = up > down ? up : down;
    // Each sum starts from 0 and closes a sixth of the gap to the new value at every bar. There is
    // no separate opening average, so early sums are low, but all three are low alike and the
    // quotients still hold.
    const double step = 1.0 / p;
    trSum += step * (tr - trSum);
    upSum += step * (plusMove - upSum);
    downSum += step * (minusMove - downSum);
    const double plus = std::floor(upSum * 100 / trSum);
    const double minus = std::floor(downSum * 100 / trSum);
    // The guard avoids dividing by a sum of zero. Example: DI+ 30 and DI- 10 give 20 / 40 * 100 =
    // 50.
    const double dx = (std::fabs(plus - minus) > 0 && plus + minus > 0)
                          ? std::floor(std::fabs(plus - minus) / (plus + minus) * 100)
                          : 0.0;
    EXPECT_EQ(result->Value("DI+", i), plus) << i;
    EXPECT_EQ(result->Value("DI-", i), minus) << i;
    EXPECT_EQ(result->Value("DX", i), dx) << i;
    if (i > p) {
      // Adding 0.5 before the floor rounds to the nearest whole number, and the rounded value
      // feeds the next step. With DX 50 and a previous ADX of 21, (50 + 5 * 21) / 6 = 25.83
      // becomes 26. The running value is still 0 at position 7, the first one averaged, so a DX of
      // 50 there gives only 8.
      adx = std::floor((dx + (p - 1) * adx) / p + 0.5);
      EXPECT_EQ(result->Value("ADX", i), adx) << i;
    } else {
      EXPECT_EQ(result->Value("ADX", i), 0.0) << i;
    }
  }
}

TEST_F(TaOscillatorFunctionsTest, ChaikinEaseAndVolumeOscillators) {
  // The range is 2 on every bar, so its average does not change and the volatility, a change of
  // that average, is 0 throughout.
  Bars(std::vector<double>(30, 12), std::vector<double>(30, 10), std::vector<double>(30, 11));
  const std::vector<double> chaikin =
      ColumnValues(*TaOscillators::ChaikinVolatility(cursor, input, 5, 2, kMaSimple, "C"), "C");
  EXPECT_EQ(chaikin, std::vector<double>(30, 0.0));

  // A second table, because the fixture's own already holds High and Low columns of 30 records.
  TaTable bars;
  // The midpoints are 9.5, 10.5, 11 and 12, giving moves of 1, 0.5 and 1. Bar 3 has equal high and
  // low, so dividing its volume by its range is impossible and the previous box ratio stays in
  // force. The results are 0, 50, 25 and 50.
  const std::vector<double> high{10, 11, 11, 13};
  const std::vector<double> low{9, 10, 11, 11};
  const std::vector<double> volume{100, 200, 300, 400};
  for (const auto& [name, values] :
       {std::pair{"High", high}, std::pair{"Low", low}, std::pair{"Volume", volume}}) {
    TaColumn& column = bars.AddColumn(std::make_unique<TaColumn>(4, name));
    for (int i = 1; i <= 4; ++i) column.SetValue(i, values[static_cast<std::size_t>(i) - 1]);
  }
  TaCursor barCursor;
  barCursor.Bind(bars);
  // With one period the simple average is the move itself from position 2 on.
  const std::vector<double> ease =
      ColumnValues(*TaOscillators::EaseOfMovement(barCursor, bars, 1, kMaSimple, "E"), "E");
  // Bar 2: move 1, box 200 / 1. Bar 3 has no range: box 200 again, move 0.5.
  // Bar 4: move 1, box 400 / 2.
  ExpectNear(ease, {0, 1 / 200.0 * 10000, 0.5 / 200.0 * 10000, 1 / 200.0 * 10000}, "ease");

  // The fourth argument of the calls below is the long period, and the fifth selects the unit: 1
  // for points, 2 for percent of the long average.
  const TaColumn& v = Add("Volume", Count(1, 30));
  const std::vector<double> points =
      ColumnValues(*TaOscillators::VolumeOscillator(cursor, v, 3, 9, 1, "V"), "V");
  const std::vector<double> percent =
      ColumnValues(*TaOscillators::VolumeOscillator(cursor, v, 3, 9, 2, "V"), "V");
  const auto a1 = TaMovingAverages::Simple(cursor, v, 3, "A");
  const auto a2 = TaMovingAverages::Simple(cursor, v, 9, "A");
  // First position after the long period. There the averages are 9 (of 8 to 10) and 6 (of 2 to
  // 10), so the difference is 3 points or 50 percent.
  for (int i = 10; i <= 30; ++i) {
    const double s = a1->Value("A", i);
    const double l = a2->Value("A", i);
    EXPECT_TRUE(Near(points[i - 1], s - l)) << i;
    EXPECT_TRUE(Near(percent[i - 1], (s - l) / l * 100)) << i;
  }
  // A unit other than 1 or 2, here 3, leaves the column at zero.
  EXPECT_EQ(ColumnValues(*TaOscillators::VolumeOscillator(cursor, v, 3, 9, 3, "V"), "V"),
            std::vector<double>(30, 0.0));
}

TEST_F(TaOscillatorFunctionsTest, VerticalHorizontalFilterRisingAndFalling) {
  // The same steps upwards and downwards must give the same result, because the filter weighs the
  // size of the moves and not their sign.
  for (const auto& x : {Count(1, 20), Count(20, 1)}) {
    TaTable table;
    TaColumn& column = table.AddColumn(std::make_unique<TaColumn>(20, "Source"));
    for (int i = 1; i <= 20; ++i) column.SetValue(i, x[static_cast<std::size_t>(i) - 1]);
    TaCursor c;
    c.Bind(table);
    const std::vector<double> out =
        ColumnValues(*TaOscillators::VerticalHorizontalFilter(c, column, 4, "V"), "V");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(out[i - 1], 0.0);
    // Four neighbouring values span 3, and the four moves leading up to the current value add up
    // to 4, hence 3 / 4. The first of those moves starts from the value before the window.
    for (int i = 5; i <= 20; ++i) EXPECT_EQ(out[i - 1], 0.75) << i;
  }
}

// --- Within the range ---

class TaRangeOscillatorsTest : public TaOscillatorFunctionsTest {
protected:
  // High i + 1, low i - 1, close i at position i.
  void SteadyBars(int count) {
    // With three periods the window at position i reaches from a low of i - 3 to a high of i + 1.
    // The close is 3 above the bottom of that range of 4, which gives the 75 and -25 the tests
    // below expect.
    std::vector<double> high, low, close;
    for (int i = 1; i <= count; ++i) {
      high.push_back(i + 1);
      low.push_back(i - 1);
      close.push_back(i);
    }
    Bars(high, low, close);
  }
};

TEST_F(TaRangeOscillatorsTest, StochasticWorkedValues) {
  SteadyBars(10);
  // The three periods are those of the range, of the smoothing of %K and of %D. The raw value is
  // 75 from position 4 on, but the smoothing also takes in the zeros before it: %K climbs through
  // 25 and 50 to 75, and %D, averaging that column, starts at (0 + 0 + 25) / 3 = 8.33.
  const auto result = TaOscillators::Stochastic(cursor, input, 3, 3, 3, kMaSimple);
  EXPECT_EQ(ColumnNames(*result), (std::vector<std::string>{"%K", "%D"}));
  ExpectNear(ColumnValues(*result, "%K"), {0, 0, 0, 25, 50, 75, 75, 75, 75, 75}, "%K");
  ExpectNear(ColumnValues(*result, "%D"),
             {0, 0, 0, 8.333333333333334, 25, 50, 66.66666666666667, 75, 75, 75}, "%D");
  // A smoothing period of 1 leaves %K as it is, so the jump from 0 straight to 75 becomes visible.
  const auto raw = TaOscillators::Stochastic(cursor, input, 3, 1, 3, kMaSimple);
  ExpectNear(ColumnValues(*raw, "%K"), {0, 0, 0, 75, 75, 75, 75, 75, 75, 75}, "raw %K");
}

TEST_F(TaRangeOscillatorsTest, WilliamsAndStochasticAtTheRangeEnds) {
  SteadyBars(10);
  const std::vector<double> r =
      ColumnValues(*TaOscillators::WilliamsPctR(cursor, input, 3, "R"), "R");
  // The high is 1 above the close in a range of 4: 1 / 4 * -100.
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(r[i - 1], -25.0) << i;
  TaTable ends;
  TaCursor c;
  for (const auto& [name, values] : {std::pair{"High", std::vector<double>{5, 6, 7, 7}},
                                     std::pair{"Low", std::vector<double>{4, 3, 5, 5}},
                                     std::pair{"Close", std::vector<double>{5, 5, 7, 3}}}) {
    TaColumn& column = ends.AddColumn(std::make_unique<TaColumn>(4, name));
    for (int i = 1; i <= 4; ++i) column.SetValue(i, values[static_cast<std::size_t>(i) - 1]);
  }
  c.Bind(ends);
  // Position 3 closes at the highest high, position 4 at the lowest low.
  const std::vector<double> pctR = ColumnValues(*TaOscillators::WilliamsPctR(c, ends, 2, "R"), "R");
  EXPECT_EQ(pctR[2], 0.0);
  const std::vector<double> pctK =
      ColumnValues(*TaOscillators::Stochastic(c, ends, 2, 1, 1, kMaSimple), "%K");
  EXPECT_EQ(pctK[2], 100.0);
  // Three periods are needed for the lower end. The window of position 4 then includes bar 2,
  // whose low of 3 equals the close. With two periods the lowest low would be 5 and the close
  // would fall below the range.
  const auto three = TaOscillators::WilliamsPctR(c, ends, 3, "R");
  const auto threeK = TaOscillators::Stochastic(c, ends, 3, 1, 1, kMaSimple);
  EXPECT_EQ(three->Value("R", 4), -100.0);
  EXPECT_EQ(threeK->Value("%K", 4), 0.0);
}

TEST_F(TaRangeOscillatorsTest, WilliamsEqualsTheTextbook) {
  WavyBars(60);
  const int p = 7;
  const std::vector<double> out =
      ColumnValues(*TaOscillators::WilliamsPctR(cursor, input, p, "R"), "R");
  // Seven bars would fill the window at position 7, yet the first result is at 8, one position
  // after the period.
  for (int k = p + 1; k <= 60; ++k) {
    double hh = H(k), ll = L(k);
    for (int j = k - p + 1; j <= k; ++j) {
      hh = std::max(hh, H(j));
      ll = std::min(ll, L(j));
    }
    EXPECT_TRUE(Near(out[k - 1], (hh - C(k)) / (hh - ll) * -100)) << k;
  }
}

TEST_F(TaRangeOscillatorsTest, UltimateOscillatorOfIdenticalBars) {
  // The close equals the high, so every bar's buying pressure and true range are both 1. Each of
  // the three ratios is 1, and (4 + 2 + 1) * 100 / 7 = 100.
  Bars(std::vector<double>(29, 11), std::vector<double>(29, 10), std::vector<double>(29, 11));
  const std::vector<double> high =
      ColumnValues(*TaOscillators::Ultimate(cursor, input, 7, 14, 28, "U"), "U");
  for (int i = 1; i <= 28; ++i) EXPECT_EQ(high[i - 1], 0.0) << i;
  // Position 29 is the first with 28 bars that each have a previous close.
  EXPECT_EQ(high[28], 100.0);

  TaTable low;
  TaCursor c;
  for (const auto& [name, v] :
       {std::pair{"High", 11.0}, std::pair{"Low", 10.0}, std::pair{"Close", 10.0}}) {
    TaColumn& column = low.AddColumn(std::make_unique<TaColumn>(29, name));
    for (int i = 1; i <= 29; ++i) column.SetValue(i, v);
  }
  c.Bind(low);
  // With the close on the low the buying pressure is 0 while the true range stays 1, so the
  // oscillator reaches its lower end without dividing by zero.
  EXPECT_EQ(TaOscillators::Ultimate(c, low, 7, 14, 28, "U")->Value("U", 29), 0.0);
}

TEST_F(TaRangeOscillatorsTest, UltimateOscillatorEqualsTheTextbook) {
  WavyBars(70);
  // Deliberately not in rising order: the weights 4, 2 and 1 go with the place of the argument,
  // not with the length of the cycle, and the zeros at the start last for the longest cycle
  // wherever it stands.
  const int cycles[] = {40, 3, 2};
  const std::vector<double> out = ColumnValues(
      *TaOscillators::Ultimate(cursor, input, cycles[0], cycles[1], cycles[2], "U"), "U");
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(out[k - 1], 0.0);
  for (int k = 41; k <= 70; ++k) {
    double ratio[3];
    for (int c = 0; c < 3; ++c) {
      double bp = 0, tr = 0;
      // At position 41 the longest cycle starts at bar 2, so C(j - 1) reaches back to bar 1 and no
      // further.
      for (int j = k - cycles[c] + 1; j <= k; ++j) {
        bp += C(j) - std::min(L(j), C(j - 1));
        tr += std::max(H(j), C(j - 1)) - std::min(L(j), C(j - 1));
      }
      ratio[c] = bp / tr;
    }
    // Compared within a small tolerance, since the sums here may be rounded in another order than
    // the library's.
    EXPECT_NEAR(out[k - 1], (4 * ratio[0] + 2 * ratio[1] + ratio[2]) * 100 / 7, 1e-11) << k;
  }
}

TEST_F(TaRangeOscillatorsTest, AroonWorkedValuesAndTies) {
  SteadyBars(10);
  // Unlike MACD and Momentum, Aroon must leave the cursor where it was.
  cursor.SetPosition(5);
  const auto result = TaOscillators::Aroon(cursor, input, 3);
  EXPECT_EQ(cursor.Position(), 5);
  EXPECT_EQ(ColumnNames(*result),
            (std::vector<std::string>{"Aroon Up", "Aroon Down", "Aroon Oscillator"}));
  // The window is the current bar and the three before it. On rising bars the highest high is the
  // current one, giving 100, and the lowest low is three back, giving (3 - 3) / 3 = 0. The
  // oscillator is up less down.
  for (int i = 4; i <= 10; ++i) {
    EXPECT_EQ(result->Value("Aroon Up", i), 100.0);
    EXPECT_EQ(result->Value("Aroon Down", i), 0.0);
    EXPECT_EQ(result->Value("Aroon Oscillator", i), 100.0);
  }
  TaTable ties;
  TaCursor c;
  for (const auto& [name, values] : {std::pair{"High", std::vector<double>{5, 7, 7, 6, 7}},
                                     std::pair{"Low", std::vector<double>{2, 1, 3, 1, 4}}}) {
    TaColumn& column = ties.AddColumn(std::make_unique<TaColumn>(5, name));
    for (int i = 1; i <= 5; ++i) column.SetValue(i, values[static_cast<std::size_t>(i) - 1]);
  }
  c.Bind(ties);
  // The rule for equal extremes has two parts: the current bar wins if it shares the extreme, and
  // otherwise the oldest bar does. The lows show both, as bars 2 and 4 tie at 1: at position 4 the
  // current bar wins, at position 5 neither is current and bar 2 wins.
  const auto tied = TaOscillators::Aroon(c, ties, 3);
  // Position 5 ties the highs at 2 and 3: the current bar wins. The lows tie at
  // 2 and 4: the older one wins, 3 bars back.
  EXPECT_EQ(tied->Value("Aroon Up", 5), 100.0);
  EXPECT_TRUE(Near(tied->Value("Aroon Down", 5), 0.0));
  // Position 4: the highs tie at 2 and 3, the older wins (2 back); the low is current.
  EXPECT_TRUE(Near(tied->Value("Aroon Up", 4), 1.0 / 3 * 100));
  EXPECT_EQ(tied->Value("Aroon Down", 4), 100.0);
}

TEST_F(TaRangeOscillatorsTest, AroonWithoutTiesEqualsTheTextbook) {
  WavyBars(50);
  const int p = 9;
  const auto result = TaOscillators::Aroon(cursor, input, p);
  for (int i = p + 1; i <= 50; ++i) {
    // The search covers p + 1 bars, from i - p to i. A high two bars back with nine periods gives
    // 100 * (9 - 2) / 9, about 77.8. The strict comparisons keep the older bar on a tie, which
    // would differ from Aroon's rule if the current bar tied.
    int hi = i - p, lo = i - p;
    for (int g = i - p; g <= i; ++g) {
      if (H(g) > H(hi)) hi = g;
      if (L(g) < L(lo)) lo = g;
    }
    EXPECT_TRUE(Near(result->Value("Aroon Up", i), 100.0 * (p - (i - hi)) / p)) << i;
    EXPECT_TRUE(Near(result->Value("Aroon Down", i), 100.0 * (p - (i - lo)) / p)) << i;
  }
}

// --- Any periods ---

TEST_F(TaOscillatorFunctionsTest, AnyPeriodsOrCyclesStayInsideTheColumns) {
  WavyBars(12);
  // Needed by the ease of movement, which takes the whole table and reads its volume from there.
  Add("Volume", Count(1, 12));
  const TaColumn& x = *input.Find("Close");
  // Both ends of the int range, values around zero, and values just below, at and just above the
  // 12 records.
  const int all[] = {kIntMin, -40000, -2, -1, 0, 1, 2, 11, 12, 13, 40000, kIntMax};
  // Each pass puts the same number in different period places, so a bad short, long or signal
  // period is tried beside sound ones too.
  for (const int p : all) {
    SCOPED_TRACE(p);
    std::vector<std::unique_ptr<TaTable>> results;
    results.push_back(TaOscillators::MACD(cursor, input, p, p, 2, "R"));
    results.push_back(TaOscillators::MACDHistogram(cursor, input, 3, p, p, "R"));
    results.push_back(TaOscillators::PriceOscillator(cursor, x, p, 2, kMaSimple, "R"));
    results.push_back(TaOscillators::PriceOscillator(cursor, x, 5, p, kMaExponential, "R"));
    results.push_back(TaOscillators::DetrendedPriceOscillator(cursor, x, p, kMaWeighted, "R"));
    results.push_back(TaOscillators::TRIX(cursor, x, p, "R"));
    results.push_back(TaOscillators::DirectionalMovement(cursor, input, p));
    results.push_back(TaOscillators::ChaikinVolatility(cursor, input, p, 2, kMaSimple, "R"));
    results.push_back(TaOscillators::ChaikinVolatility(cursor, input, 3, p, kMaSimple, "R"));
    results.push_back(TaOscillators::EaseOfMovement(cursor, input, p, kMaTriangular, "R"));
    results.push_back(TaOscillators::VolumeOscillator(cursor, x, p, p, 2, "R"));
    results.push_back(TaOscillators::VerticalHorizontalFilter(cursor, x, p, "R"));
    results.push_back(TaOscillators::Stochastic(cursor, input, p, p, p, kMaSimple));
    results.push_back(TaOscillators::WilliamsPctR(cursor, input, p, "R"));
    results.push_back(TaOscillators::Ultimate(cursor, input, p, 2, 3, "R"));
    results.push_back(TaOscillators::Ultimate(cursor, input, 1, p, kIntMax, "R"));
    results.push_back(TaOscillators::Aroon(cursor, input, p));
    // Rainbow is called only for the small counts in the list, -2 to 13.
    if (p >= -2 && p <= 40) {
      results.push_back(TaOscillators::Rainbow(cursor, x, p, kMaSimple, "R"));
    }
    // Only the shape is checked: whatever the period, each column a result has must hold 12
    // records. A result without columns, such as that of two equal periods in PriceOscillator,
    // passes with nothing to check.
    for (const auto& result : results) {
      for (int i = 1; i <= result->ColumnCount(); ++i) {
        EXPECT_EQ(result->Column(result->ColumnName(i)).RecordCount(), 12);
      }
    }
  }
}

// --- Williams accumulation/distribution, momentum, fractal chaos, prime numbers

TEST(TaOscillatorsTest, WilliamsAccumulationDistributionAndMomentum) {
  tatest::TaInput wad;
  wad.add("High", {11, 12, 11.8});
  wad.add("Low", {9, 10, 10.5});
  wad.add("Close", {10, 11.5, 10.6});
  // Bar 2 closes higher and adds its close less the true low: 11.5 - 10 = 1.5. Bar 3 closes lower
  // and adds its close less the true high: 10.6 - 11.8 = -1.2. The expected 0.29999999999999893 is
  // that sum with its rounding in doubles.
  const auto w = TaOscillators::WilliamsAccumulationDistribution(wad.cursor, wad.table, "W");
  tatest::ExpectValues(tatest::ColumnValues(*w, "W"), {0, 1.5, 0.29999999999999893});

  tatest::TaInput in;
  const TaColumn& x = in.add("Source", {10, 11, 12, 13, 14});
  in.cursor.SetPosition(3);
  // With two periods the first result is at position 4: 13 / 11 * 100, then 14 / 12 * 100.
  // Position 3 stays 0 although a value two back exists.
  tatest::ExpectValues(tatest::ColumnValues(*TaOscillators::Momentum(in.cursor, x, 2, "M"), "M"),
                       {0, 0, 0, 118.18181818181819, 116.66666666666667});
  EXPECT_EQ(in.cursor.Position(), 1);

  // Momentum as a ratio equals x[i] / x[i - P] * 100 from position P + 2.
  tatest::TaInput wave;
  const TaColumn& w2 = wave.add("Source", tatest::Wave(60));
  const std::vector<double> m =
      tatest::ColumnValues(*TaOscillators::Momentum(wave.cursor, w2, 7, "M"), "M");
  for (int i = 1; i <= 60; ++i) {
    const double expected = i >= 9 ? w2.Value(i) / w2.Value(i - 7) * 100.0 : 0.0;
    EXPECT_TRUE(tatest::Close(m[i - 1], expected)) << i;
  }
  // Four periods are too many for five values, as the first result would be at position 6. Zero
  // and the ends of the int range likewise leave the whole column at 0.
  for (int periods : {std::numeric_limits<int>::min(), 0, 4, std::numeric_limits<int>::max()}) {
    EXPECT_EQ(tatest::ColumnValues(*TaOscillators::Momentum(in.cursor, x, periods, "M"), "M"),
              std::vector<double>(5, 0.0))
        << periods;
  }
}

// A long history: closes rising by 1 from 1 to 1,200, each bar's high 1 above its
// close and its low 1 below, so that every step adds 1 (the close less the
// previous close, which is the true low). One close out of range reads as the
// null value N: its step falls from the previous close to N below the true high
// (close + 1), giving N - 3, and the next step rises from N back to its close,
// so that from there on each position holds its number less 3. Wherever the odd
// close lies, early or late, the positions before it are untouched.
TEST(TaOscillatorsTest, WilliamsAccumulationDistributionOverALongHistory) {
  constexpr int kBars = 1200;
  // Bars 1 to kBars (closes 1, 2, ...), the low column `lows` records long; the
  // close at `odd` (if any) replaced by `oddClose`. The close column comes first,
  // so the history is as long as it.
  const auto accumulation = [](int lows, int odd, double oddClose) {
    std::vector<double> high, low, close;
    for (int i = 1; i <= kBars; ++i) {
      close.push_back(i == odd ? oddClose : i);
      high.push_back(i + 1.0);
      // Only the low column can be shorter than the others; the closes and highs run to the end.
      if (i <= lows) low.push_back(i - 1.0);
    }
    tatest::TaInput in;
    in.add("Close", close);
    in.add("High", high);
    in.add("Low", low);
    return tatest::ColumnValues(
        *TaOscillators::WilliamsAccumulationDistribution(in.cursor, in.table, "W"), "W");
  };
  // Positions near both ends of the history and at several places between, with neighbours, so
  // that a result depending on where the odd close falls would show.
  for (const int odd : {2, 3, 400, 512, 513, 514, 515, 1025, 1026, 1199, 1200}) {
    // Two kinds of unusable close take turns: a number too large at even positions and a NaN at
    // odd ones. Both must read as the same null value.
    const std::vector<double> w =
        accumulation(kBars, odd, odd % 2 == 0 ? 1e101 : std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(w.size(), static_cast<std::size_t>(kBars));
    EXPECT_EQ(w[0], 0.0);
    for (int i = 2; i <= kBars; ++i) {
      // With the odd close at 400, position 399 holds 398. The step to 400 is N - 401, leaving N -
      // 3. The step to 401 is 401 - N, which brings the total to 398, that is 401 - 3.
      const double expected = i < odd ? i - 1.0 : (i == odd ? tatest::kNull - 3.0 : i - 3.0);
      ASSERT_EQ(w[i - 1], expected) << "odd close at " << odd << ", position " << i;
    }
  }
  // A low column of 1,000 records: past it the low reads 0, the true low is 0 and
  // each step adds its whole close: 999 + 1,001 + ... + i.
  const std::vector<double> w = accumulation(1000, 0, 0.0);
  ASSERT_EQ(w.size(), static_cast<std::size_t>(kBars));
  for (int i = 2; i <= kBars; ++i) {
    // The quotient is the sum of the whole numbers from 1,001 to i. At i = 1,001 it is 1,001,
    // which makes the total 2,000. All terms are whole numbers small enough for a double to hold
    // exactly, hence the exact comparison.
    const double expected = i <= 1000 ? i - 1.0 : 999.0 + (i * (i + 1.0) - 1000.0 * 1001.0) / 2.0;
    ASSERT_EQ(w[i - 1], expected) << i;
  }
}

TEST(TaOscillatorsTest, FractalChaosMarksConfirmedPeaksAndTroughs) {
  // Each case has five bars, with the middle one as the candidate. The two bars after it are
  // needed to confirm it, so the mark appears at position 5 and not at the peak or trough itself.
  struct Case {
    const char* what;
    std::vector<double> high;
    std::vector<double> low;
    double atFive;
  };
  const Case cases[] = {
      {"both hold: the trough wins", {4, 4.5, 6, 5, 5}, {3, 3.5, 1, 2, 2.5}, -1},
      {"a high equal to the peak after it counts", {1, 2, 5, 3, 5}, {1, 1, 1, 1, 1}, 1},
      {"a high equal to the peak before it does not", {5, 2, 5, 3, 2}, {1, 1, 1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tatest::TaInput in;
    in.add("High", c.high);
    in.add("Low", c.low);
    const auto result = TaOscillators::FractalChaos(in.cursor, in.table, 10, "F");
    // 1 marks a peak, -1 a trough and 0 neither. The level lows of the last two cases do not count
    // as a trough, so those cases test the highs alone.
    EXPECT_EQ(tatest::ColumnValues(*result, "F"), (std::vector<double>{0, 0, 0, 0, c.atFive}));
  }
}

TEST(TaOscillatorsTest, PrimeNumberDistances) {
  // The distance is the whole part of the value less the prime: 24.6 counts as 24, which is 1
  // above 23, and 27 is 2 below 29. At 26 the primes 23 and 29 are equally near, and the lower one
  // is taken, giving 3. Negative values give 0.
  struct Case {
    double value;
    double distance;
  };
  const Case cases[] = {
      {24.6, 1}, {27, -2}, {26, 3}, {29, 0}, {7.5, -1}, {0.4, 0},
      {-3.7, 0}, {1, -1},  {3, 1},  {4, -1}, {10, -1},
  };
  tatest::TaInput in;
  std::vector<double> values;
  for (const Case& c : cases) values.push_back(c.value);
  const TaColumn& x = in.add("Source", values);
  in.cursor.SetPosition(4);
  const std::vector<double> out =
      tatest::ColumnValues(*TaOscillators::PrimeNumber(in.cursor, x, "P"), "P");
  // PrimeNumber leaves the cursor where it was, while Momentum sets it to 1.
  EXPECT_EQ(in.cursor.Position(), 4);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(out[i], cases[i].distance) << cases[i].value;
  }
}

// Values whose whole part lies at or beyond the int range's ends saturate, and
// every search ends.
TEST(TaOscillatorsTest, PrimeSearchesSaturateAtTheIntRangesEnds) {
  // Every int can be held exactly in a double, so adding 0.5 or subtracting 1 gives precisely the
  // values meant.
  const double intMax = std::numeric_limits<int>::max();
  tatest::TaInput in;
  const TaColumn& x = in.add(
      "Source", {1e100, -1e100, intMax + 0.5, intMax - 1.0, 3e9, -3e9, -2.5e8, 2147483630.0});
  const std::vector<double> out =
      tatest::ColumnValues(*TaOscillators::PrimeNumber(in.cursor, x, "P"), "P");
  // 2^31 - 1 is prime; 2147483629 is the prime before it.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  // 2147483646 is one below the largest int, which is itself prime, so the search can step up to
  // the end of the range without passing it.
  EXPECT_EQ(out[3], -1);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[5], 0);
  // This value fits in an int and is not saturated; it gives 0 because it is negative.
  EXPECT_EQ(out[6], 0);
  EXPECT_EQ(out[7], 1);
}

class TaChandeMomentumTest : public ::testing::Test {
protected:
  // Each call also checks that ChandeMomentum brings the cursor from 4 back to 1 and returns a
  // single column. The series passed in should therefore have at least four values. The results
  // are copied out because the table they belong to ends with this function.
  std::vector<double> Momentum(const std::vector<double>& values, int periods) {
    TaTable input;
    TaColumn& x =
        input.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), "Source"));
    for (std::size_t i = 0; i < values.size(); ++i) x.SetValue(static_cast<int>(i) + 1, values[i]);
    TaCursor cursor;
    cursor.Bind(input);
    cursor.SetPosition(4);
    const auto result = TaOscillators::ChandeMomentum(cursor, x, periods, "CMO 1");
    EXPECT_EQ(cursor.Position(), 1);
    EXPECT_EQ(result->ColumnCount(), 1);
    std::vector<double> out;
    const TaColumn& column = result->Column("CMO 1");
    for (int i = 1; i <= column.RecordCount(); ++i) out.push_back(column.Value(i));
    return out;
  }
};

// The result is rises less falls, over rises plus falls, times 100. In the first case the moves
// are 2, -1, 0, 0 and 3. Position 3 sees 2 and -1: (2 - 1) / 3 gives a third. Position 4 sees only
// a fall, -100. Position 5 sees no movement, so there is nothing to divide by and it reads null.
// Position 6 sees only a rise, 100.
TEST_F(TaChandeMomentumTest, RisesAgainstFallsOverTheWindow) {
  struct Case {
    const char* what;
    int periods;
    std::vector<double> x;
    std::vector<double> out;
  };
  const double third = 100.0 / 3.0;
  const Case cases[] = {
      {"mixed, falling, flat and rising windows",
       2,
       {1, 3, 2, 2, 2, 5},
       {0, 0, third, -100, kTaNullValue, 100}},
      {"one period: the sign of each move", 1, {4, 5, 5, 3}, {0, 100, kTaNullValue, -100}},
      {"no room for a window", 4, {1, 2, 3, 4}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> out = Momentum(c.x, c.periods);
    ASSERT_EQ(out.size(), c.out.size());
    // Allows for the last digits of the third, which need not be rounded alike in both
    // computations.
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_DOUBLE_EQ(out[i], c.out[i]) << i + 1;
  }
}

// Zeros are expected here, not the null value: null stands for a window without movement, 0 for a
// position that was not computed.
TEST_F(TaChandeMomentumTest, PeriodsBelowOneComputeNothing) {
  for (int periods : {0, -2, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(Momentum({1, 2, 4, 3}, periods), std::vector<double>(4, 0.0)) << periods;
  }
  // The largest int asks for far more moves than four values hold, so it ends like the case with
  // no room for a window.
  EXPECT_EQ(Momentum({1, 2, 4, 3}, std::numeric_limits<int>::max()), std::vector<double>(4, 0.0));
}

}  // namespace
}  // namespace plotvane
