#include "chartcontrol/indicators/linear_regression.h"

namespace plotvane {

std::unique_ptr<TaTable> TaRegression::Regression(TaCursor& cursor, const TaColumn& x,
                                                  int periods) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  TaColumn& slopeOut =
      table->AddColumn(std::make_unique<TaColumn>(n, std::string(kRegressionSlope)));
  TaColumn& interceptOut =
      table->AddColumn(std::make_unique<TaColumn>(n, std::string(kRegressionIntercept)));
  TaColumn& forecastOut =
      table->AddColumn(std::make_unique<TaColumn>(n, std::string(kRegressionForecast)));
  TaColumn& rSquaredOut =
      table->AddColumn(std::make_unique<TaColumn>(n, std::string(kRegressionRSquared)));
  cursor.MoveFirst();

  if (periods >= 1 && periods <= n) {
    const double count = periods;
    double sx = 0.0;
    double sxx = 0.0;
    for (int k = 1; k <= periods; ++k) {
      sx += k;
      sxx += static_cast<double>(k) * k;
    }
    const double qxx = sxx - sx * sx / count;
    // The intercept steps back a whole number of positions from the mean.
    const double halfWindow = periods / 2;
    double rSquared = 0.0;
    const TaColumnReader values(x, n);
    const double* v = values.Data();
    double* slopes = slopeOut.Data();
    double* intercepts = interceptOut.Data();
    double* forecasts = forecastOut.Data();
    double* rSquares = rSquaredOut.Data();

    for (int i = periods; i <= n; ++i) {
      const int first = i - periods;
      double sy = 0.0;
      double syy = 0.0;
      double sxy = 0.0;
      for (int k = 1; k <= periods; ++k) {
        const double y = v[first + k];
        sy += y;
        syy += y * y;
        sxy += k * y;
      }
      const double qxy = sxy - sy * sx / count;
      const double qyy = syy - sy * sy / count;
      const double slope = qxy / qxx;
      const double intercept = sy / count - halfWindow * slope;
      const double forecast = count * slope + intercept;
      if (qxy * qxy != 0.0 && qxx * qyy != 0.0) rSquared = qxy * qxy / (qxx * qyy);
      if (i > periods) {
        slopes[i] = slope;
        intercepts[i] = intercept;
        forecasts[i] = forecast;
        rSquares[i] = rSquared;
      }
    }
  }

  cursor.MoveFirst();
  return table;
}

}  // namespace plotvane
