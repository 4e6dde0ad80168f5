/*
 * Lets four indicators share one rolling regression, told apart by a column name. The name each
 * constructor passes decides which result column is shown, how far back a recalculation must read
 * and which function can work out a single position. Slope, intercept and forecast can thus be
 * updated from a changed record on, while R-squared goes through the full computation in the base
 * class.
 */
#include "chartcontrol/indicators/regression_indicators.h"

#include <utility>

#include "chartcontrol/indicators/linear_regression.h"

namespace plotvane {

// The column name is kept as a view, so its characters must outlive the indicator.
RegressionIndicator::RegressionIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                                         ChartPanel* panel, std::int32_t indicatorType,
                                         std::string_view column)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, indicatorType, 2, "9"),
      m_column(column) {}

// Raises the base class's minimum of 1, since a single point fixes no slope.
bool RegressionIndicator::CheckParams(int recordCount) {
  return CheckPeriods(Periods(), 2, recordCount, "Invalid Periods (min 2)");
}

std::unique_ptr<TaTable> RegressionIndicator::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaRegression::Regression(cursor, source, Periods());
}

// For kWholeSeries the base class's TailStart returns 0, which rules out a partial update.
int RegressionIndicator::LookBack() const {
  return m_column == kRegressionRSquared ? kWholeSeries : Periods();
}

SourcePeriodsIndicator::WindowFunction RegressionIndicator::WindowValue() const {
  if (m_column == kRegressionSlope) return &TaRegression::SlopeAt;
  if (m_column == kRegressionIntercept) return &TaRegression::InterceptAt;
  if (m_column == kRegressionForecast) return &TaRegression::ForecastAt;
  // R-squared ends here: its value can depend on earlier windows, so no function of one window can
  // give it.
  return nullptr;
}

LinearRegressionRSquared::LinearRegressionRSquared(std::string key, std::int32_t type,
                                                   std::int32_t groupSize, ChartPanel* panel)
    : RegressionIndicator(std::move(key), type, groupSize, panel,
                          typelib::indLinearRegressionRSquared, kRegressionRSquared) {}

LinearRegressionForecast::LinearRegressionForecast(std::string key, std::int32_t type,
                                                   std::int32_t groupSize, ChartPanel* panel)
    : RegressionIndicator(std::move(key), type, groupSize, panel,
                          typelib::indLinearRegressionForecast, kRegressionForecast) {}

LinearRegressionSlope::LinearRegressionSlope(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : RegressionIndicator(std::move(key), type, groupSize, panel, typelib::indLinearRegressionSlope,
                          kRegressionSlope) {}

LinearRegressionIntercept::LinearRegressionIntercept(std::string key, std::int32_t type,
                                                     std::int32_t groupSize, ChartPanel* panel)
    : RegressionIndicator(std::move(key), type, groupSize, panel,
                          typelib::indLinearRegressionIntercept, kRegressionIntercept) {}

}  // namespace plotvane
