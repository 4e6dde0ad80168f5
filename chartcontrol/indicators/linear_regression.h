// The rolling least-squares line over the last N values of a column: slope,
// intercept, forecast and coefficient of determination at every position.
// The linear regression indicators show its columns; the time series and VIDYA
// averages build on it.
#pragma once

#include <memory>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

inline constexpr std::string_view kRegressionSlope = "Slope";
inline constexpr std::string_view kRegressionIntercept = "Intercept";
inline constexpr std::string_view kRegressionForecast = "Forecast";
inline constexpr std::string_view kRegressionRSquared = "RSquared";

class TaRegression {
public:
  // A table of the columns "Slope", "Intercept", "Forecast" and "RSquared", in
  // that order, each of cursor.RecordCount() records. Position i from N + 1 on
  // holds the line fitted to x[i - N + 1 .. i] with x = 1..N across the window:
  // Intercept is Sy/N - floor(N/2) * Slope (the line at the window's first
  // position for an odd N), Forecast is N * Slope + Intercept. RSquared keeps
  // the previous position's value where the window has no slope or is flat.
  // Positions 1 to N stay 0; so does everything for N below 1. The cursor ends
  // at position 1.
  static std::unique_ptr<TaTable> Regression(TaCursor& cursor, const TaColumn& x, int periods);

  // The line Regression fits at one position from N + 1 on, bit for bit, out of
  // x as a column reads it (TaColumnReader): it reads x[p - N + 1 .. p] alone.
  struct Line {
    double slope;
    double intercept;
    double forecast;
  };
  static Line LineAt(const double* x, int position, int periods);
  static double SlopeAt(const double* x, int position, int periods) {
    return LineAt(x, position, periods).slope;
  }
  static double InterceptAt(const double* x, int position, int periods) {
    return LineAt(x, position, periods).intercept;
  }
  static double ForecastAt(const double* x, int position, int periods) {
    return LineAt(x, position, periods).forecast;
  }
};

}  // namespace plotvane
