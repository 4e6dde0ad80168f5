#include "chartcontrol/indicators/linear_regression.h"

#include <algorithm>

namespace plotvane {

namespace {

// What every window of `periods` values shares: the sums over its x = 1 .. N.
struct RegressionWindow {
  explicit RegressionWindow(int length) : periods(length), count(length), halfWindow(length / 2) {
    for (int k = 1; k <= length; ++k) {
      sx += k;
      sxx += static_cast<double>(k) * k;
    }
    qxx = sxx - sx * sx / count;
  }

  // The line of the window whose values sum to sy, and k * y to sxy.
  TaRegression::Line LineOf(double sy, double sxy) const {
    const double slope = (sxy - sy * sx / count) / qxx;
    const double intercept = sy / count - halfWindow * slope;
    return {slope, intercept, count * slope + intercept};
  }

  // The sums of y, y * y and k * y over the window ending at position i, each
  // added from the oldest value on.
  struct Sums {
    double sy = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
  };
  Sums SumsAt(const double* v, int i) const {
    Sums sums;
    for (int k = 1; k <= periods; ++k) {
      const double y = v[i - periods + k];
      sums.sy += y;
      sums.syy += y * y;
      sums.sxy += k * y;
    }
    return sums;
  }

  int periods;
  double count;
  // The intercept steps back a whole number of positions from the mean.
  double halfWindow;
  double sx = 0.0;
  double sxx = 0.0;
  double qxx = 0.0;
};

}  // namespace

TaRegression::Line TaRegression::LineAt(const double* x, int position, int periods) {
  const RegressionWindow window(periods);
  const RegressionWindow::Sums sums = window.SumsAt(x, position);
  return window.LineOf(sums.sy, sums.sxy);
}

std::unique_ptr<TaTable> TaRegression::Regression(TaCursor& cursor, const TaColumn& x,
                                                  int periods) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  const bool fits = periods >= 1 && periods <= n;
  // The lines are written from P + 1 on; the positions before start at 0.0.
  const auto lineColumn = [&](std::string_view name) -> TaColumn& {
    TaColumn& column = table->AddColumn(
        std::make_unique<TaColumn>(n, std::string(name), TaColumn::Unfilled{}));
    std::fill(column.Data() + 1, column.Data() + (fits ? periods + 1 : n + 1), 0.0);
    return column;
  };
  TaColumn& slopeOut = lineColumn(kRegressionSlope);
  TaColumn& interceptOut = lineColumn(kRegressionIntercept);
  TaColumn& forecastOut = lineColumn(kRegressionForecast);
  TaColumn& rSquaredOut = lineColumn(kRegressionRSquared);
  cursor.MoveFirst();

  if (fits) {
    const RegressionWindow window(periods);
    const double count = window.count;
    const double sx = window.sx;
    const double qxx = window.qxx;
    double rSquared = 0.0;
    const TaColumnReader values(x, n);
    const double* v = values.Data();
    double* slopes = slopeOut.Data();
    double* intercepts = interceptOut.Data();
    double* forecasts = forecastOut.Data();
    double* rSquares = rSquaredOut.Data();

    // The line of the window ending at i from its sums of y, y * y and k * y.
    const auto fit = [&](int i, double sy, double syy, double sxy) {
      const double qxy = sxy - sy * sx / count;
      const double qyy = syy - sy * sy / count;
      if (qxy * qxy != 0.0 && qxx * qyy != 0.0) rSquared = qxy * qxy / (qxx * qyy);
      if (i > periods) {
        const Line line = window.LineOf(sy, sxy);
        slopes[i] = line.slope;
        intercepts[i] = line.intercept;
        forecasts[i] = line.forecast;
        rSquares[i] = rSquared;
      }
    };
    // Four windows are summed together so that their sums overlap; each still
    // adds its values from the oldest on.
    constexpr int kTogether = 4;
    int i = periods;
    for (; i <= n - (kTogether - 1); i += kTogether) {
      double sy[kTogether] = {};
      double syy[kTogether] = {};
      double sxy[kTogether] = {};
      for (int k = 1; k <= periods; ++k) {
        for (int w = 0; w < kTogether; ++w) {
          const double y = v[i - periods + w + k];
          sy[w] += y;
          syy[w] += y * y;
          sxy[w] += k * y;
        }
      }
      for (int w = 0; w < kTogether; ++w) fit(i + w, sy[w], syy[w], sxy[w]);
    }
    for (; i <= n; ++i) {
      const RegressionWindow::Sums sums = window.SumsAt(v, i);
      fit(i, sums.sy, sums.syy, sums.sxy);
    }
  }

  cursor.MoveFirst();
  return table;
}

}  // namespace plotvane
