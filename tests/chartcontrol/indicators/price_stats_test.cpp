// The price statistics: the per-bar prices, the rates of change, the standard
// deviation around an average, the window extremes and the prime test, with
// the worked values and periods that reach them from anywhere.
#include "chartcontrol/indicators/price_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/chartcontrol/indicators/ta_fixture.h"

namespace plotvane {
namespace {

using tatest::ColumnValues;
using tatest::ExpectNear;
using tatest::kIntMax;
using tatest::kIntMin;
using tatest::kNull;

// An input table of named columns, the cursor bound to it.
class TaPriceStatsTest : public ::testing::Test {
protected:
  // The column is sized to its values and filled from position 1, so values[0] lands at position
  // 1. The cursor is bound again after each added column, which lets a test call the functions
  // right after its last Add. Columns of one test should have equal lengths, since a function
  // walks the cursor and not each column's own length.
  TaColumn& Add(const std::string& name, const std::vector<double>& values) {
    TaColumn& column =
        input.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), name));
    for (std::size_t i = 0; i < values.size(); ++i) {
      column.SetValue(static_cast<int>(i) + 1, values[i]);
    }
    cursor.Bind(input);
    return column;
  }

  TaTable input;
  TaCursor cursor;
};

TEST_F(TaPriceStatsTest, PerBarPricesFromHighLowAndClose) {
  Add("High", {12, 11});
  Add("Low", {9, 10});
  Add("Close", {10, 10.5});
  struct Case {
    const char* what;
    std::unique_ptr<TaTable> (*function)(TaCursor&, const TaTable&, const std::string&);
    std::vector<double> expected;
  };
  // Bar 1 has high 12, low 9 and close 10: 12 - 9 = 3, 21 / 2 = 10.5, 31 / 3, and (21 + 2 * 10) /
  // 4 = 10.25. Bar 2 has its close at the middle of its range, so the last three prices all agree
  // on 10.5.
  const Case cases[] = {
      {"high minus low", TaPriceStats::HighMinusLow, {3, 1}},
      {"median price", TaPriceStats::MedianPrice, {10.5, 10.5}},
      {"typical price", TaPriceStats::TypicalPrice, {31 * 0.3333333333333333, 31.5 / 3}},
      {"weighted close", TaPriceStats::WeightedClose, {10.25, 10.5}},
  };
  for (const Case& c : cases) {
    // Starting away from position 1 gives the Position() check below its meaning: the function
    // itself has to bring the cursor back to 1, and each result must still cover both bars.
    cursor.SetPosition(2);
    const auto result = c.function(cursor, input, "Out");
    EXPECT_EQ(cursor.Position(), 1) << c.what;
    EXPECT_EQ(result->ColumnCount(), 1) << c.what;
    ExpectNear(ColumnValues(*result, "Out"), c.expected, c.what);
  }
}

TEST_F(TaPriceStatsTest, PerBarPricesEqualTheTextbookOnAWavySeries) {
  std::vector<double> high, low, close;
  // The close stays within 0.5 of mid while high and low are at least 1 away, so every bar is well
  // ordered. The differing cycles of 7 and 5 make the bars lopsided: at i = 5 the high is 1.5
  // above mid and the low only 1 below, so swapping high and low in a formula would show.
  for (int i = 1; i <= 50; ++i) {
    const double mid = 100 + 10 * std::sin(i * 0.3);
    high.push_back(mid + 1 + 0.1 * (i % 7));
    low.push_back(mid - 1 - 0.1 * (i % 5));
    close.push_back(mid + 0.5 * std::cos(i * 1.3));
  }
  Add("High", high);
  Add("Low", low);
  Add("Close", close);
  const auto typical = TaPriceStats::TypicalPrice(cursor, input, "T");
  const auto weighted = TaPriceStats::WeightedClose(cursor, input, "W");
  const auto median = TaPriceStats::MedianPrice(cursor, input, "M");
  std::vector<double> t, w, m;
  for (std::size_t i = 0; i < high.size(); ++i) {
    t.push_back((high[i] + low[i] + close[i]) / 3);
    w.push_back((high[i] + low[i] + 2 * close[i]) / 4);
    m.push_back((high[i] + low[i]) / 2);
  }
  ExpectNear(ColumnValues(*typical, "T"), t, "typical");
  ExpectNear(ColumnValues(*weighted, "W"), w, "weighted");
  ExpectNear(ColumnValues(*median, "M"), m, "median");
}

TEST_F(TaPriceStatsTest, PriceRateOfChangeAgainstTheValuePeriodsBack) {
  std::vector<double> x;
  for (int i = 1; i <= 30; ++i) x.push_back(50 + 3 * std::sin(i * 0.5) + 0.2 * i);
  const TaColumn& source = Add("Source", x);
  const auto result = TaPriceStats::PriceROC(cursor, source, 12, "ROC");
  const std::vector<double> out = ColumnValues(*result, "ROC");
  std::vector<double> expected(30, 0.0);
  // Position i is x[i - 1], and 12 periods back is x[i - 13]. The first comparison is therefore
  // position 13 against position 1; the 12 positions before it have no old value and stay 0.
  for (int i = 13; i <= 30; ++i) expected[i - 1] = (x[i - 1] - x[i - 13]) / x[i - 13] * 100;
  ExpectNear(out, expected, "price ROC");
  EXPECT_EQ(cursor.Position(), 1);
}

TEST_F(TaPriceStatsTest, RatesOfChangeOverAZeroOldValue) {
  // With one period the ordinary steps are 2 -> 4 = 100, 4 -> 0 = -100 and 8 -> 6 = -25. Positions
  // 2 and 5 have an old value of 0, and there the two functions differ: the price version gives
  // the null value, the volume version carries its last result forward, 0 and then -100.
  const TaColumn& source = Add("Source", {0, 2, 4, 0, 8, 6});
  const auto price = TaPriceStats::PriceROC(cursor, source, 1, "P");
  // 0 -> 2 divides by zero; 0 -> 8 as well.
  EXPECT_EQ(ColumnValues(*price, "P"), (std::vector<double>{0, kNull, 100, -100, kNull, -25}));
  const auto volume = TaPriceStats::VolumeROC(cursor, source, 1, "V");
  // A zero old value repeats the previous result, 0 before the first.
  EXPECT_EQ(ColumnValues(*volume, "V"), (std::vector<double>{0, 0, 100, -100, -100, -25}));
}

TEST_F(TaPriceStatsTest, StandardDeviationAroundTheAverage) {
  // The mean squared distance at position 3 is (1 + 1) / 2 = 1, and its root times the 2
  // deviations gives 2. Position 2 already has two values behind it but still reads 0, because
  // results start at periods + 1.
  const TaColumn& source = Add("Source", {1, 3, 5});
  const auto result = TaPriceStats::StandardDeviation(cursor, source, 2, 2, 0, "SD");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->ColumnName(1), "Temp");
  EXPECT_EQ(result->ColumnName(2), "SD");
  // Average 4 at position 3; squared distances 1 and 1.
  ExpectNear(ColumnValues(*result, "SD"), {0, 0, 2}, "1, 3, 5");
}

TEST_F(TaPriceStatsTest, StandardDeviationOfEveryAverageType) {
  std::vector<double> flat(40, 7.0);
  std::vector<double> wavy;
  for (int i = 1; i <= 40; ++i) wavy.push_back(20 + 4 * std::sin(i * 0.7));
  const TaColumn& constant = Add("Flat", flat);
  // The source lives in a table the cursor is not bound to. The cursor stays on the input table,
  // whose Flat column also has 40 records, so the walk covers the whole source.
  TaTable other;
  TaColumn& x = other.AddColumn(std::make_unique<TaColumn>(40, "Source"));
  for (int i = 1; i <= 40; ++i) x.SetValue(i, wavy[static_cast<std::size_t>(i) - 1]);
  for (int type = 0; type <= 7; ++type) {
    const auto result = TaPriceStats::StandardDeviation(cursor, x, 5, 3, type, "SD");
    ASSERT_NE(result, nullptr) << type;
    EXPECT_EQ(result->ColumnName(result->ColumnCount()), "SD") << type;
    EXPECT_EQ(result->ColumnName(result->ColumnCount() - 1), "Temp") << type;
    // The expected deviation is built on the average the function itself returned in Temp, so one
    // loop serves all eight average types without recomputing any of them. What is checked is the
    // deviation step, not the averages.
    const TaColumn& average = *result->Find("Temp");
    for (int i = 6; i <= 40; ++i) {
      double sum = 0;
      // All five values, i - 4 to i, are measured against the average at position i, not each
      // against the average at its own position. The first window checked ends at 6, which is
      // periods + 1.
      for (int j = i - 4; j <= i; ++j) {
        const double d = wavy[static_cast<std::size_t>(j) - 1] - average.Value(i);
        sum += d * d;
      }
      EXPECT_NEAR(result->Value("SD", i), std::sqrt(sum / 5) * 3, 1e-12) << type << " " << i;
    }
  }
  const auto simple = TaPriceStats::StandardDeviation(cursor, constant, 4, 2, 0, "SD");
  for (int i = 6; i <= 40; ++i) EXPECT_EQ(simple->Value("SD", i), 0.0) << i;
  // Type 7 is the last one accepted. An unknown type yields a null pointer and no table, so a
  // caller has to test the result before using it.
  EXPECT_EQ(TaPriceStats::StandardDeviation(cursor, constant, 4, 2, 8, "SD"), nullptr);
}

TEST_F(TaPriceStatsTest, HighestAndLowestOverPeriodsPlusOnePositions) {
  const TaColumn& source = Add("Source", {1, 5, 2, 4, 3});
  // Unlike the per-bar prices, which end at position 1, these functions must hand the cursor back
  // where they found it. Position 3 is neither the start nor the end, so a plain rewind would not
  // pass.
  cursor.SetPosition(3);
  // With 3 periods the window is four positions long. Position 4 sees 1, 5, 2, 4 and position 5
  // sees 5, 2, 4, 3, so the highs are 5 and 5 and the lows 1 and 2; earlier positions lack a full
  // window and stay 0.
  EXPECT_EQ(ColumnValues(*TaPriceStats::HighestValue(cursor, source, 3, "H"), "H"),
            (std::vector<double>{0, 0, 0, 5, 5}));
  EXPECT_EQ(ColumnValues(*TaPriceStats::LowestValue(cursor, source, 3, "L"), "L"),
            (std::vector<double>{0, 0, 0, 1, 2}));
  EXPECT_EQ(cursor.Position(), 3);
  // Zero periods leave a window of just the current position, so the source comes back unchanged.
  // Five periods need six positions, which five records can't fill, so the result is all zeros.
  EXPECT_EQ(ColumnValues(*TaPriceStats::HighestValue(cursor, source, 0, "H"), "H"),
            (std::vector<double>{1, 5, 2, 4, 3}));
  EXPECT_EQ(ColumnValues(*TaPriceStats::LowestValue(cursor, source, 5, "L"), "L"),
            (std::vector<double>(5, 0.0)));
}

TEST_F(TaPriceStatsTest, AnyPeriodsStayInsideTheColumns) {
  const TaColumn& source = Add("Source", {3, 1, 4, 1, 5, 9, 2, 6});
  // The periods lie around the 8 records, where 7 leaves a single position with a value that far
  // back, and at both int limits, where adding or subtracting a position could overflow. Only the
  // presence and length of each result are checked.
  for (const int periods : {kIntMin, -5, -1, 0, 1, 7, 8, 9, kIntMax}) {
    for (const auto& result :
         {TaPriceStats::PriceROC(cursor, source, periods, "R"),
          TaPriceStats::VolumeROC(cursor, source, periods, "R"),
          TaPriceStats::HighestValue(cursor, source, periods, "R"),
          TaPriceStats::LowestValue(cursor, source, periods, "R"),
          TaPriceStats::StandardDeviation(cursor, source, periods, 2, 0, "R")}) {
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(result->Column("R").RecordCount(), 8) << periods;
    }
  }
}

TEST_F(TaPriceStatsTest, AShortSourceReadsZeroPastItsEnd) {
  Add("Long", std::vector<double>(6, 1.0));
  // This column belongs to no table, and the cursor is bound to the six-record Long column, which
  // sets the result's length. At position 4 the window holds 2 and a missing 0, so the high is 2;
  // from position 5 on both values are missing.
  TaColumn shortColumn(3, "Short");
  for (int i = 1; i <= 3; ++i) shortColumn.SetValue(i, 2.0);
  EXPECT_EQ(ColumnValues(*TaPriceStats::HighestValue(cursor, shortColumn, 1, "H"), "H"),
            (std::vector<double>{0, 2, 2, 2, 0, 0}));
}

TEST(TaPriceStatsPrimeTest, NumbersOfThreeOrLessArePrime) {
  // 1, 0 and the negative numbers count as prime here, so callers can't use the result to reject
  // them. 2147483647 is the largest int and is prime, so a search for divisors that squares an int
  // must not overflow on the way.
  for (const int prime : {2, 3, 5, 7, 11, 13, 1, 0, -7, kIntMin, 97, 7919, 2147483647}) {
    EXPECT_TRUE(TaPriceStats::IsPrime(prime)) << prime;
  }
  // Squares of primes such as 25 and 121 have no divisor below their root, so a search that stops
  // one short would call them prime. 46337 * 46337 is 2147117569, which still fits in an int.
  for (const int composite : {4, 9, 25, 35, 49, 121, 91, 7917, 46337 * 46337}) {
    EXPECT_FALSE(TaPriceStats::IsPrime(composite)) << composite;
  }
}

}  // namespace
}  // namespace plotvane
