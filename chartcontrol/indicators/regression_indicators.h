// The four linear regression indicators: each shows one column of the rolling
// least-squares line over the last Periods values (default 9, at least 2) of
// its source. The first Periods records carry no value.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// The regression indicators differ only in the column they show.
class RegressionIndicator : public SourcePeriodsIndicator {
protected:
  RegressionIndicator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel,
                      std::int32_t indicatorType, std::string_view column);

  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
  std::string_view ResultColumn() const override { return m_column; }
  // Slope, intercept and forecast read the window alone; R-squared carries its
  // last value over windows where it is undefined, so it reaches back to the start.
  int LookBack() const override;
  WindowFunction WindowValue() const override;

private:
  std::string_view m_column;
};

// The coefficient of determination of the line.
class LinearRegressionRSquared final : public RegressionIndicator {
public:
  LinearRegressionRSquared(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel);
};

// The line one position past the window's end.
class LinearRegressionForecast final : public RegressionIndicator {
public:
  LinearRegressionForecast(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel);
};

class LinearRegressionSlope final : public RegressionIndicator {
public:
  LinearRegressionSlope(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);
};

// The line at the window's first position.
class LinearRegressionIntercept final : public RegressionIndicator {
public:
  LinearRegressionIntercept(std::string key, std::int32_t type, std::int32_t groupSize,
                            ChartPanel* panel);
};

}  // namespace plotvane
