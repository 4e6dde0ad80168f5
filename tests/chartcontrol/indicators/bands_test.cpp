// The bands of the technical-analysis library: Bollinger bands, the envelope
// and the high/low bands around an average, the fractal chaos bands and the
// prime number bands.
#include "chartcontrol/indicators/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "chartcontrol/indicators/moving_averages.h"
#include "tests/chartcontrol/indicators/ta_fixture.h"

namespace plotvane {
namespace {

using tatest::Close;
using tatest::ColumnValues;
using tatest::ExpectValues;
using tatest::kNull;
using tatest::TaInput;
using tatest::Wave;

// Calls the band calculations directly on small columns, without a chart, and checks the names,
// order and values of the columns they return. Inputs are added to a TaInput, whose cursor is
// passed along with them; some tests also check where a calculation leaves that cursor. Positions
// and column numbers count from 1, while the vectors read back from a column count from 0.
// Expected values are either worked out by hand or computed a second way within the test.
TEST(TaBandsTest, BollingerAroundTheAverage) {
  TaInput in;
  const TaColumn& x = in.add("Source", {2, 4, 6});
  const auto bands = TaBands::Bollinger(in.cursor, x, 2, 2, kMaSimple);
  ASSERT_NE(bands, nullptr);
  ASSERT_EQ(bands->ColumnCount(), 3);
  EXPECT_EQ(bands->ColumnName(1), "Bollinger Band Median");
  EXPECT_EQ(bands->ColumnName(2), "Bollinger Band Bottom");
  EXPECT_EQ(bands->ColumnName(3), "Bollinger Band Top");
  // The average of 4 and 6 is 5 and their deviation is sqrt((1 + 1) / 2) = 1, so two deviations
  // give 3 and 7. The second record stays 0 although two prices are known by then.
  ExpectValues(ColumnValues(*bands, "Bollinger Band Median"), {0, 0, 5});
  ExpectValues(ColumnValues(*bands, "Bollinger Band Bottom"), {0, 0, 3});
  ExpectValues(ColumnValues(*bands, "Bollinger Band Top"), {0, 0, 7});

  // A type with columns of its own keeps them before the median.
  const auto series = TaBands::Bollinger(in.cursor, x, 2, 2, kMaTimeSeries);
  ASSERT_NE(series, nullptr);
  // The median, bottom and top are the last three columns, so counting back from the end finds the
  // median however many columns the average brings.
  EXPECT_EQ(series->ColumnName(series->ColumnCount() - 2), "Bollinger Band Median");
  // An unknown type of average gives a null pointer, not an empty set of columns.
  EXPECT_EQ(TaBands::Bollinger(in.cursor, x, 2, 2, 8), nullptr);
}

TEST(TaBandsTest, BollingerWithTheSimpleAverageIsTheTextbookOne) {
  constexpr int P = 14;
  const std::vector<double> prices = Wave(80);
  TaInput in;
  const TaColumn& x = in.add("Source", prices);
  const auto bands = TaBands::Bollinger(in.cursor, x, P, 2, kMaSimple);
  const std::vector<double> bottom = ColumnValues(*bands, "Bollinger Band Bottom");
  const std::vector<double> top = ColumnValues(*bands, "Bollinger Band Top");
  // Here i is a position counted from 1, so the window j = i - P to i - 1 holds the P prices that
  // end at that position. The first one checked is 15, since the 14 before it are lead-in.
  for (int i = P + 1; i <= 80; ++i) {
    double mean = 0.0;
    for (int j = i - P; j < i; ++j) mean += prices[j];
    mean /= P;
    double squares = 0.0;
    for (int j = i - P; j < i; ++j) squares += (prices[j] - mean) * (prices[j] - mean);
    // The squares are divided by P and not by P - 1; the other divisor would make the bands wider
    // and fail the comparison.
    const double width = 2.0 * std::sqrt(squares / P);
    EXPECT_TRUE(Close(bottom[i - 1], mean - width)) << i;
    EXPECT_TRUE(Close(top[i - 1], mean + width)) << i;
  }
}

TEST(TaBandsTest, EnvelopeShiftsTheAverage) {
  TaInput in;
  const TaColumn& x = in.add("Source", {100, 100, 100, 100});
  const auto envelope = TaBands::Envelope(in.cursor, x, 2, kMaSimple, 5);
  ASSERT_NE(envelope, nullptr);
  ASSERT_EQ(envelope->ColumnCount(), 3);
  EXPECT_EQ(envelope->ColumnName(1), "Temp");
  EXPECT_EQ(envelope->ColumnName(2), "Envelope Top");
  EXPECT_EQ(envelope->ColumnName(3), "Envelope Bottom");
  ExpectValues(ColumnValues(*envelope, "Envelope Top"), {0, 0, 105, 105});
  ExpectValues(ColumnValues(*envelope, "Envelope Bottom"), {0, 0, 95, 95});
  const auto flat = TaBands::Envelope(in.cursor, x, 2, kMaSimple, 0);
  // Temp holds the unshifted average, so with a shift of 0 both bands must equal it exactly,
  // lead-in included.
  EXPECT_EQ(ColumnValues(*flat, "Envelope Top"), ColumnValues(*flat, "Temp"));
  EXPECT_EQ(ColumnValues(*flat, "Envelope Bottom"), ColumnValues(*flat, "Temp"));
  EXPECT_EQ(TaBands::Envelope(in.cursor, x, 2, -1, 5), nullptr);
}

TEST(TaBandsTest, HighLowBandsAreVidyaAtItsOwnScale) {
  constexpr int P = 15;
  TaInput in;
  const TaColumn& high = in.add("High", Wave(60, 101));
  const TaColumn& low = in.add("Low", Wave(60, 99));
  const TaColumn& close = in.add("Close", Wave(60, 100, 0.2));
  // Moved away from the start on purpose, so the check below shows that the calculation itself
  // puts the cursor back to 1.
  in.cursor.SetPosition(5);
  const auto bands = TaBands::HighLow(in.cursor, high, low, close, P);
  EXPECT_EQ(in.cursor.Position(), 1);
  ASSERT_EQ(bands->ColumnCount(), 3);
  EXPECT_EQ(bands->ColumnName(1), "High Low Bands Top");
  EXPECT_EQ(bands->ColumnName(2), "High Low Bands Median");
  EXPECT_EQ(bands->ColumnName(3), "High Low Bands Bottom");
  // Runs VIDYA separately with a scale of 0.8 and asks for exact equality, so any other scale or
  // number of periods inside the bands shows up.
  const auto expect = [&](const TaColumn& x, int periods, const char* column) {
    const auto vidya = TaMovingAverages::VIDYA(in.cursor, x, periods, 0.8, "V");
    EXPECT_EQ(ColumnValues(*bands, column), ColumnValues(*vidya, "V")) << column;
  };
  expect(high, P, "High Low Bands Top");
  // The median uses the close over half the periods in whole numbers: 15 / 2 = 7.
  expect(close, P / 2, "High Low Bands Median");
  expect(low, P, "High Low Bands Bottom");
}

TEST(TaBandsTest, FractalChaosBandsStepToConfirmedPeaksAndTroughs) {
  // Both a peak (6) and a trough (1) are confirmed at position 5: only the
  // upper band moves, and the lower band has had no trough yet.
  TaInput both;
  both.add("High", {4, 4.5, 6, 5, 5, 5.5, 5.2});
  both.add("Low", {3, 3.5, 1, 2, 2.5, 3, 3.5});
  const auto bands = TaBands::FractalChaos(both.cursor, both.table, 2);
  ASSERT_EQ(bands->ColumnCount(), 2);
  EXPECT_EQ(bands->ColumnName(1), "Fractal High");
  EXPECT_EQ(bands->ColumnName(2), "Fractal Low");
  // The 6 at position 3 has two lower highs on each side and is confirmed at position 5, where the
  // band steps to it. Position 1 keeps the 0 of an unwritten record; those between are null.
  ExpectValues(ColumnValues(*bands, "Fractal High"), {0, kNull, kNull, kNull, 6, 6, 6});
  ExpectValues(ColumnValues(*bands, "Fractal Low"), {0, kNull, kNull, kNull, kNull, kNull, kNull});

  // A trough alone moves the lower band, which then holds.
  TaInput trough;
  trough.add("High", {9, 9, 9, 9, 9, 9, 9, 9});
  trough.add("Low", {5, 4, 2, 3, 4, 4, 1, 1.5});
  const auto lows = TaBands::FractalChaos(trough.cursor, trough.table, 3);
  // The 2 at position 3 is confirmed at position 5. The lower 1 at position 7 has just one record
  // after it, so it is not confirmed and the band stays at 2.
  ExpectValues(ColumnValues(*lows, "Fractal Low"), {0, kNull, kNull, kNull, 2, 2, 2, 2});
}

TEST(TaBandsTest, PrimeNumberBands) {
  TaInput in;
  const TaColumn& high = in.add("High", {24.6, 5.3, 0.8, 1e100});
  const TaColumn& low = in.add("Low", {23.2, 5.2, 0.5, -1e100});
  in.cursor.SetPosition(3);
  const auto bands = TaBands::PrimeNumber(in.cursor, high, low);
  // Unlike the high/low bands, this calculation leaves the cursor where the caller had it.
  EXPECT_EQ(in.cursor.Position(), 3);
  ASSERT_EQ(bands->ColumnCount(), 2);
  EXPECT_EQ(bands->ColumnName(1), "Prime Bands Top");
  EXPECT_EQ(bands->ColumnName(2), "Prime Bands Bottom");
  // Whole parts below 10 are taken as tenths; a 0 high repeats the last top;
  // values beyond the int range saturate at its ends.
  const double intMax = std::numeric_limits<int>::max();
  const double intMin = std::numeric_limits<int>::min();
  EXPECT_EQ(ColumnValues(*bands, "Prime Bands Top"), (std::vector<double>{29, 53, 53, intMax}));
  // A low goes down to a prime: 23 is one already, and 5 is taken as 50 and gives 47. A low of 0
  // gives 0 and, unlike a high, does not repeat the value before it.
  EXPECT_EQ(ColumnValues(*bands, "Prime Bands Bottom"), (std::vector<double>{23, 47, 0, intMin}));

  // With a 0 high in the very first record there is no earlier top to repeat, and the result is 0.
  TaInput first;
  const TaColumn& zero = first.add("High", {0.8});
  const auto none = TaBands::PrimeNumber(first.cursor, zero, zero);
  EXPECT_EQ(ColumnValues(*none, "Prime Bands Top"), std::vector<double>{0});
}

TEST(TaBandsTest, AnyPeriodsComputeWithinTheColumns) {
  TaInput in;
  const TaColumn& high = in.add("High", Wave(12, 101));
  const TaColumn& low = in.add("Low", Wave(12, 99));
  const TaColumn& close = in.add("Close", Wave(12));
  // The periods lie just below, at and just above the 12 records, and at the ends of the int
  // range, where adding to or subtracting from them could overflow. What is asked for is a full
  // set of columns, not particular values.
  for (int periods :
       {std::numeric_limits<int>::min(), -1, 0, 11, 12, 13, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(periods);
    EXPECT_EQ(TaBands::Bollinger(in.cursor, close, periods, 2, kMaSimple)->ColumnCount(), 3);
    EXPECT_EQ(TaBands::Envelope(in.cursor, close, periods, kMaSimple, 5)->ColumnCount(), 3);
    EXPECT_EQ(TaBands::HighLow(in.cursor, high, low, close, periods)->ColumnCount(), 3);
    EXPECT_EQ(TaBands::FractalChaos(in.cursor, in.table, periods)->ColumnCount(), 2);
  }
}

}  // namespace
}  // namespace plotvane
