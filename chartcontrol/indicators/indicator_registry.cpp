#include "chartcontrol/indicators/indicator_registry.h"

#include <array>
#include <utility>

#include "chartcontrol/indicators/moving_average_indicators.h"
#include "chartcontrol/indicators/regression_indicators.h"

namespace plotvane {

namespace {

using Factory = std::unique_ptr<IndicatorSeries> (*)(const std::string& key, ChartPanel* panel);

template <typename Indicator>
std::unique_ptr<IndicatorSeries> make(const std::string& key, ChartPanel* panel) {
  return std::make_unique<Indicator>(key, kIndicatorType, 1, panel);
}

constexpr std::array<Factory, kLastIndicatorCode + 1> kFactories = [] {
  std::array<Factory, kLastIndicatorCode + 1> table{};
  using namespace typelib;
  table[indSimpleMovingAverage] = &make<SimpleMovingAverage>;
  table[indExponentialMovingAverage] = &make<ExponentialMovingAverage>;
  table[indTimeSeriesMovingAverage] = &make<TimeSeriesMovingAverage>;
  table[indTriangularMovingAverage] = &make<TriangularMovingAverage>;
  table[indVariableMovingAverage] = &make<VariableMovingAverage>;
  table[indVIDYA] = &make<VIDYA>;
  table[indWellesWilderSmoothing] = &make<WellesWilderSmoothing>;
  table[indWeightedMovingAverage] = &make<WeightedMovingAverage>;
  table[indLinearRegressionRSquared] = &make<LinearRegressionRSquared>;
  table[indLinearRegressionForecast] = &make<LinearRegressionForecast>;
  table[indLinearRegressionSlope] = &make<LinearRegressionSlope>;
  table[indLinearRegressionIntercept] = &make<LinearRegressionIntercept>;
  table[indCustomIndicator] = &make<CustomIndicator>;
  return table;
}();

}  // namespace

std::unique_ptr<IndicatorSeries> CreateIndicator(std::int32_t code, const std::string& key,
                                                 ChartPanel* panel) {
  if (code < 0 || code > kLastIndicatorCode) return nullptr;
  const Factory factory = kFactories[static_cast<std::size_t>(code)];
  return factory != nullptr ? factory(key, panel) : nullptr;
}

CustomIndicator::CustomIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                                 ChartPanel* panel)
    : IndicatorSeries(std::move(key), type, groupSize, panel, typelib::indCustomIndicator, 0) {}

}  // namespace plotvane
