// The four linear regression indicators on a chart: their lead-in, the column each
// shows, their periods check, and their values against an independent
// least-squares fit.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kOk;

// The cosine keeps the points off a straight line, so longer windows leave real residuals, and the
// drift of 0.4 per record gives the fit a slope to find.
std::vector<double> bumpyPrices(int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(50.0 + 3.0 * std::cos(i * 0.9) + 0.4 * i);
  return out;
}

// The least-squares line through the points (1, y1) .. (N, yN).
struct Line {
  double slope;
  double intercept;  // at x = 0
};
// The argument end is the zero-based index of the window's last value, so the window is y[end - n
// + 1] to y[end] and end must be at least n - 1. x restarts at 1 in every window. n must be 2 or
// more, since a single point makes sxx zero and the slope 0 / 0.
Line fit(const std::vector<double>& y, int end, int n) {
  double meanX = 0.0;
  double meanY = 0.0;
  for (int k = 1; k <= n; ++k) {
    meanX += k;
    meanY += y[static_cast<std::size_t>(end - n + k)];
  }
  meanX /= n;
  meanY /= n;
  double sxy = 0.0;
  double sxx = 0.0;
  for (int k = 1; k <= n; ++k) {
    sxy += (k - meanX) * (y[static_cast<std::size_t>(end - n + k)] - meanY);
    sxx += (k - meanX) * (k - meanX);
  }
  const double slope = sxy / sxx;
  // A least-squares line passes through the point of means, so the intercept follows from the
  // slope. For y = 1 .. 9 both means are 5 and the slope is 1, giving 5 - 1 * 5 = 0.
  return {slope, meanY - slope * meanX};
}

class RegressionIndicatorTest : public IndicatorChartTest {
protected:
  // The keys are fixed, so a test can call this once per chart. Nothing is calculated until the
  // test calls update().
  void addAllFour(const std::string& source, std::int16_t periods) {
    addReady(typelib::indLinearRegressionSlope, "Slope9", source, periods);
    addReady(typelib::indLinearRegressionIntercept, "Intercept9", source, periods);
    addReady(typelib::indLinearRegressionForecast, "Forecast9", source, periods);
    addReady(typelib::indLinearRegressionRSquared, "R2", source, periods);
  }
};

TEST_F(RegressionIndicatorTest, TheFirstPeriodsRecordsCarryNoValue) {
  addSource("x.close", bumpyPrices(20));
  addAllFour("x.close", 9);
  update();
  for (const char* key : {"Slope9", "Intercept9", "Forecast9", "R2"}) {
    SCOPED_TRACE(key);
    const std::vector<double> shown = values(key);
    ASSERT_EQ(shown.size(), 20u);
    // A window of nine is already full at record 8, yet that record is null too: the lead-in is as
    // long as the periods, and record 9 is the first with a value.
    for (int r = 0; r < 9; ++r) EXPECT_EQ(shown[static_cast<std::size_t>(r)], kNull) << r;
    for (int r = 9; r < 20; ++r) EXPECT_NE(shown[static_cast<std::size_t>(r)], kNull) << r;
    EXPECT_EQ(indicator(key).m_paramDefaults[1], "9");
  }
}

TEST_F(RegressionIndicatorTest, ValuesEqualTheLeastSquaresLineOfTheWindow) {
  const std::vector<double> prices = bumpyPrices(40);
  addSource("x.close", prices);
  // 2 is the smallest periods accepted, 7 is odd and 10 is even. All twelve series are added under
  // keys ending in their periods and calculated by one update.
  for (const std::int16_t n : {std::int16_t{2}, std::int16_t{7}, std::int16_t{10}}) {
    const std::string suffix = std::to_string(n);
    addReady(typelib::indLinearRegressionSlope, "slope" + suffix, "x.close", n);
    addReady(typelib::indLinearRegressionIntercept, "icpt" + suffix, "x.close", n);
    addReady(typelib::indLinearRegressionForecast, "fcst" + suffix, "x.close", n);
    addReady(typelib::indLinearRegressionRSquared, "r2" + suffix, "x.close", n);
  }
  update();
  for (const int n : {2, 7, 10}) {
    SCOPED_TRACE(n);
    const std::string suffix = std::to_string(n);
    const std::vector<double> slope = values("slope" + suffix);
    const std::vector<double> intercept = values("icpt" + suffix);
    const std::vector<double> forecast = values("fcst" + suffix);
    const std::vector<double> r2 = values("r2" + suffix);
    // Record r holds the window of the n records ending at record r.
    for (int r = n; r < 40; ++r) {
      // Records and prices are both zero-based, so r goes straight in as the window's end. For n =
      // 7 the first record checked is 7, with the window prices[1] to prices[7]; prices[0] is
      // never part of a checked window.
      const Line line = fit(prices, r, n);
      EXPECT_NEAR(slope[static_cast<std::size_t>(r)], line.slope, 1e-9) << r;
      // R squared is worked out from its definition, one minus the residual sum over the total sum
      // around the mean. With n = 2 the line runs through both points, so the residual is about 0
      // and the result about 1.
      double syy = 0.0;
      double sres = 0.0;
      double mean = 0.0;
      for (int k = 1; k <= n; ++k) mean += prices[static_cast<std::size_t>(r - n + k)];
      mean /= n;
      for (int k = 1; k <= n; ++k) {
        const double y = prices[static_cast<std::size_t>(r - n + k)];
        syy += (y - mean) * (y - mean);
        const double residual = y - (line.intercept + line.slope * k);
        sres += residual * residual;
      }
      EXPECT_NEAR(r2[static_cast<std::size_t>(r)], 1.0 - sres / syy, 1e-9) << r;
      // Of the three periods only 7 gets here; for 2 and 10 the slope and R squared alone are
      // compared. fit() puts its intercept at x = 0, so one slope is added to reach the value at x
      // = 1.
      if (n % 2 == 1) {
        // The line at the window's first position, and one past its end.
        EXPECT_NEAR(intercept[static_cast<std::size_t>(r)], line.intercept + line.slope, 1e-9);
        EXPECT_NEAR(forecast[static_cast<std::size_t>(r)], line.intercept + line.slope * (n + 1),
                    1e-9);
      }
    }
  }
}

TEST_F(RegressionIndicatorTest, AStraightLineHasSlopeOneAndPerfectFit) {
  std::vector<double> line;
  // Record i holds the value i, so the window ending at record 9 holds y = x for x = 1 to 9. The
  // intercept indicator shows the line at x = 1, which is 1 and not 0, and the forecast is the
  // line at x = 10.
  for (int i = 0; i < 20; ++i) line.push_back(i);
  addSource("x.close", line);
  addAllFour("x.close", 9);
  update();
  // Record 9 holds the window 1 .. 9.
  EXPECT_DOUBLE_EQ(values("Slope9")[9], 1.0);
  EXPECT_DOUBLE_EQ(values("Intercept9")[9], 1.0);
  EXPECT_DOUBLE_EQ(values("Forecast9")[9], 10.0);
  EXPECT_DOUBLE_EQ(values("R2")[9], 1.0);
}

TEST_F(RegressionIndicatorTest, PeriodsRunFromTwoToHalfTheRecords) {
  addSource("x.close", bumpyPrices(20));
  struct Case {
    std::int32_t code;
    std::int16_t periods;
    bool accepted;
  };
  // Twenty records allow periods from 2 to 10, so 1 and 11 are the nearest refused values. The
  // error text names only the minimum, even when the upper limit is the one broken.
  const Case cases[] = {
      {typelib::indLinearRegressionSlope, 1, false},
      {typelib::indLinearRegressionSlope, 2, true},
      {typelib::indLinearRegressionIntercept, 10, true},
      {typelib::indLinearRegressionForecast, 11, false},
      {typelib::indLinearRegressionRSquared, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.periods));
    addReady(c.code, "L", "x.close", c.periods);
    if (c.accepted) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
    } else {
      EXPECT_EQ(tryUpdate(), automation::kException);
      EXPECT_EQ(exception.scode, controlError(5208));
      EXPECT_EQ(exception.description, "Invalid Periods (min 2) for indicator L");
    }
    // Every case reuses the key L, so the series has to go before the next one is added, whether
    // it was accepted or refused.
    control->RemoveSeries("L");
  }
}

TEST_F(RegressionIndicatorTest, ThreeRecordsAreTooFewForAnyPeriods) {
  // Half of three records is below the minimum of 2, so the allowed range is empty. Even 2, the
  // smallest valid periods elsewhere, is refused with the same message.
  addSource("x.close", {1, 2, 3});
  for (const std::int16_t periods : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    addReady(typelib::indLinearRegressionSlope, "L", "x.close", periods);
    EXPECT_EQ(tryUpdate(), automation::kException) << periods;
    EXPECT_EQ(exception.description, "Invalid Periods (min 2) for indicator L");
    control->RemoveSeries("L");
  }
}

}  // namespace
}  // namespace plotvane::charttest
