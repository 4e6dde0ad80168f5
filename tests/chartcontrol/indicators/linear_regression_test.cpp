// The rolling regression line: worked windows, agreement with a textbook
// least-squares fit, the carried coefficient of determination, and periods
// that find no window.
#include "chartcontrol/indicators/linear_regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace plotvane {
namespace {


// One row of the regression result. At and the case table fill it by position, so the order of the
// fields must not change without them.
struct Line {
  double slope, intercept, forecast, rSquared;
};

class TaRegressionTest : public ::testing::Test {
protected:
  // Runs the regression over a fresh one-column table. The table is a member, so it outlives the
  // call, while the cursor lives only for the run; each call replaces both input and result, so
  // values needed from an earlier fit must be copied first.
  void Fit(const std::vector<double>& values, int periods) {
    m_input = std::make_unique<TaTable>();
    TaColumn& x =
        m_input->AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), "Source"));
    for (std::size_t i = 0; i < values.size(); ++i) x.SetValue(static_cast<int>(i) + 1, values[i]);
    TaCursor cursor;
    cursor.Bind(*m_input);
    // The cursor starts off the first record on purpose: Regression must cover the whole table
    // wherever the cursor stands, and must leave it at position 1.
    cursor.SetPosition(3);
    result = TaRegression::Regression(cursor, x, periods);
    EXPECT_EQ(cursor.Position(), 1);
  }

  Line At(int position) const {
    return {result->Value("Slope", position), result->Value("Intercept", position),
            result->Value("Forecast", position), result->Value("RSquared", position)};
  }

  // Positions without a stored line read as 0, not as kTaNullValue. The comparison is exact
  // because nothing has been calculated there.
  void ExpectNothingAt(int position) const {
    const Line line = At(position);
    EXPECT_EQ(line.slope, 0.0) << position;
    EXPECT_EQ(line.intercept, 0.0) << position;
    EXPECT_EQ(line.forecast, 0.0) << position;
    EXPECT_EQ(line.rSquared, 0.0) << position;
  }

  std::unique_ptr<TaTable> result;

private:
  std::unique_ptr<TaTable> m_input;
};

// Position p holds p - 1, so a window of two or more values lies on a line of slope 1 with an R
// squared of 1, and expected results can be worked out by hand.
std::vector<double> Ramp(int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(i);
  return values;
}

TEST_F(TaRegressionTest, ColumnsInOrderOverTheCursorsRecords) {
  Fit(Ramp(10), 3);
  ASSERT_EQ(result->ColumnCount(), 4);
  const char* names[] = {"Slope", "Intercept", "Forecast", "RSquared"};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(result->ColumnName(i), names[i - 1]);
    // The columns are as long as the input, although with three periods only positions 4 to 10
    // receive a line.
    EXPECT_EQ(result->Column(names[i - 1]).RecordCount(), 10);
  }
}

TEST_F(TaRegressionTest, WorkedWindows) {
  struct Case {
    const char* what;
    int records;
    int periods;
    int position;
    Line line;
  };
  // With 9 periods, position 10 covers the values 1 to 9 at x = 1 to 9, so the line gives 1 at x =
  // 1 and 10 at x = 10. With 2 periods, position 4 covers 2 and 3: the line gives 2 and 4 there,
  // and the half position taken off for even windows makes them 1.5 and 3.5.
  const Case cases[] = {
      {"odd window: intercept at its first position", 10, 9, 10, {1, 1, 10, 1}},
      {"even window: both half a position earlier", 11, 10, 11, {1, 0.5, 10.5, 1}},
      {"two periods", 4, 2, 4, {1, 1.5, 3.5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fit(Ramp(c.records), c.periods);
    const Line line = At(c.position);
    EXPECT_DOUBLE_EQ(line.slope, c.line.slope);
    EXPECT_DOUBLE_EQ(line.intercept, c.line.intercept);
    EXPECT_DOUBLE_EQ(line.forecast, c.line.forecast);
    EXPECT_DOUBLE_EQ(line.rSquared, c.line.rSquared);
    // The first full window, at position N, is computed but not stored.
    for (int p = 1; p <= c.periods; ++p) ExpectNothingAt(p);
  }
}

TEST_F(TaRegressionTest, EqualsTheTextbookLeastSquaresLine) {
  std::vector<double> prices;
  for (int i = 1; i <= 80; ++i) {
    // The R squared below divides by the variation of the window, so the prices must keep moving:
    // a flat window would make the expected value 0 / 0.
    prices.push_back(50.0 + 8.0 * std::sin(i * 0.29) + 2.5 * std::cos(i * 1.3) - 0.04 * i);
  }
  for (int periods : {2, 3, 4, 5, 9, 10, 14, 21}) {
    SCOPED_TRACE(periods);
    Fit(prices, periods);
    for (int p = periods + 1; p <= 80; ++p) {
      // The window is x = 1..N against its values; fit by centred sums.
      const double meanX = (periods + 1) / 2.0;
      double meanY = 0.0;
      for (int k = 1; k <= periods; ++k)
        meanY += prices[static_cast<std::size_t>(p - periods + k - 1)];
      meanY /= periods;
      double sxy = 0.0, sxx = 0.0, syy = 0.0;
      for (int k = 1; k <= periods; ++k) {
        // The window ends at position p itself. With p = 4 and 3 periods, k = 1 to 3 reads the
        // vector at 1 to 3, which are positions 2 to 4.
        const double dy = prices[static_cast<std::size_t>(p - periods + k - 1)] - meanY;
        sxy += (k - meanX) * dy;
        sxx += (k - meanX) * (k - meanX);
        syy += dy * dy;
      }
      const double slope = sxy / sxx;
      const Line line = At(p);
      EXPECT_NEAR(line.slope, slope, 1e-8) << p;
      // Sums of squares of raw prices lose digits when a window barely moves.
      EXPECT_NEAR(line.rSquared, sxy * sxy / (sxx * syy), 1e-6) << p;
      // Even windows are left out because their intercept and forecast sit half a position
      // earlier; their slope and R squared are still compared above.
      if (periods % 2 == 1) {
        // The fitted line passes through (meanX, meanY), so its value at any x is meanY plus the
        // slope times the distance from meanX.
        const double atFirst = meanY + slope * (1 - meanX);
        const double pastLast = meanY + slope * (periods + 1 - meanX);
        EXPECT_NEAR(line.intercept, atFirst, 1e-8) << p;
        EXPECT_NEAR(line.forecast, pastLast, 1e-8) << p;
      }
    }
  }
}

TEST_F(TaRegressionTest, FlatWindowKeepsThePreviousRSquared) {
  Fit({1, 2, 4, 4, 4, 4, 7}, 3);
  // For 2, 4, 4 the slope is 1 and R squared is 4 / (2 * 8/3) = 0.75, a value strictly between 0
  // and 1 that can be recognised when carried on.
  const double before = At(4).rSquared;  // the window 2, 4, 4
  EXPECT_GT(before, 0.0);
  EXPECT_LT(before, 1.0);
  for (int p : {5, 6}) {  // 4, 4, 4 twice
    const Line line = At(p);
    EXPECT_EQ(line.slope, 0.0);
    EXPECT_EQ(line.intercept, 4.0);
    EXPECT_EQ(line.forecast, 4.0);
    EXPECT_EQ(line.rSquared, before);
  }
  EXPECT_GT(At(7).slope, 0.0);

  // Flat from the start: nothing to carry but the 0 it starts from.
  Fit({3, 3, 3, 3, 3}, 2);
  // Position 2 is the first full window and is not stored, so the lines start at 3.
  for (int p = 3; p <= 5; ++p) EXPECT_EQ(At(p).rSquared, 0.0);
}

// A single point has no spread in x and so no slope. The three line values are then kTaNullValue,
// while R squared stays at the 0 it starts from.
TEST_F(TaRegressionTest, OnePeriodHasNoLine) {
  Fit({1, 5, 2, 8}, 1);
  for (int p = 2; p <= 4; ++p) {
    const Line line = At(p);
    EXPECT_EQ(line.slope, kTaNullValue);
    EXPECT_EQ(line.intercept, kTaNullValue);
    EXPECT_EQ(line.forecast, kTaNullValue);
    EXPECT_EQ(line.rSquared, 0.0);
  }
}

TEST_F(TaRegressionTest, PeriodsWithoutAWindowStoreNothing) {
  // With 9 records, 9 periods give one full window, at position 9, which is not stored; larger
  // periods give none. The two integer limits would expose arithmetic on the period that
  // overflows.
  for (int periods :
       {std::numeric_limits<int>::min(), -4, 0, 9, 10, 11, 500, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(periods);
    Fit(Ramp(9), periods);
    ASSERT_EQ(result->ColumnCount(), 4);
    // Positions 0 and 10 lie outside the nine records and must read as 0 too.
    for (int p = 0; p <= 10; ++p) ExpectNothingAt(p);
  }
}

}  // namespace
}  // namespace plotvane
