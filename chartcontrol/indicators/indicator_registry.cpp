/*
 * Turns an Indicator number into a new indicator object. A table built at compile time holds one
 * factory function per number; each is an instance of a single template that constructs its class
 * with the same arguments. CreateIndicator checks the number, picks the entry and calls it, and
 * the caller owns what comes back. Nothing here changes at run time and no indicator is kept, so
 * two calls with one number give two separate objects.
 */
#include "chartcontrol/indicators/indicator_registry.h"

#include <array>
#include <utility>

#include "chartcontrol/indicators/band_indicators.h"
#include "chartcontrol/indicators/momentum_indicators.h"
#include "chartcontrol/indicators/moving_average_indicators.h"
#include "chartcontrol/indicators/price_oscillator_indicators.h"
#include "chartcontrol/indicators/price_stats_indicators.h"
#include "chartcontrol/indicators/range_oscillator_indicators.h"
#include "chartcontrol/indicators/regression_indicators.h"
#include "chartcontrol/indicators/swing_indicators.h"
#include "chartcontrol/indicators/trend_oscillator_indicators.h"
#include "chartcontrol/indicators/volume_indicators.h"

namespace plotvane {

namespace {

using Factory = std::unique_ptr<IndicatorSeries> (*)(const std::string& key, ChartPanel* panel);

// Instantiated once per class, so that classes of different types are reached through one function
// pointer type and fit in one array. A class in the table must derive from IndicatorSeries and
// have a constructor taking key, type, group size and panel in this order; otherwise its line does
// not compile.
template <typename Indicator>
std::unique_ptr<IndicatorSeries> make(const std::string& key, ChartPanel* panel) {
  return std::make_unique<Indicator>(key, kIndicatorType, 1, panel);
}

// The size is the last number plus one, because the number itself is the index: with 63 as the
// last, the array has 64 entries. As the table is a constant expression, a number outside it is a
// compile error, not a stray write.
constexpr std::array<Factory, kLastIndicatorCode + 1> kFactories = [] {
  // The braces set every entry to null first, and CreateIndicator relies on that to recognise a
  // number without a class. Two lines with the same number would compile, and the later one would
  // win.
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
  table[indWilliamsPctR] = &make<WilliamsPctR>;
  table[indWilliamsAccumulationDistribution] = &make<WilliamsAccumulationDistribution>;
  table[indVolumeOscillator] = &make<VolumeOscillator>;
  table[indVerticalHorizontalFilter] = &make<VerticalHorizontalFilter>;
  table[indUltimateOscillator] = &make<UltimateOscillator>;
  table[indTrueRange] = &make<TrueRange>;
  table[indTRIX] = &make<TRIX>;
  table[indRainbowOscillator] = &make<RainbowOscillator>;
  table[indPriceOscillator] = &make<PriceOscillator>;
  table[indParabolicSAR] = &make<ParabolicSAR>;
  table[indMomentumOscillator] = &make<MomentumOscillator>;
  table[indMACD] = &make<MACD>;
  table[indEaseOfMovement] = &make<EaseOfMovement>;
  table[indDirectionalMovementSystem] = &make<DirectionalMovementSystem>;
  table[indDetrendedPriceOscillator] = &make<DetrendedPriceOscillator>;
  table[indChandeMomentumOscillator] = &make<ChandeMomentumOscillator>;
  table[indChaikinVolatility] = &make<ChaikinVolatility>;
  table[indAroon] = &make<Aroon>;
  table[indAroonOscillator] = &make<AroonOscillator>;
  table[indLinearRegressionRSquared] = &make<LinearRegressionRSquared>;
  table[indLinearRegressionForecast] = &make<LinearRegressionForecast>;
  table[indLinearRegressionSlope] = &make<LinearRegressionSlope>;
  table[indLinearRegressionIntercept] = &make<LinearRegressionIntercept>;
  table[indPriceVolumeTrend] = &make<PriceVolumeTrend>;
  table[indPerformanceIndex] = &make<PerformanceIndex>;
  table[indCommodityChannelIndex] = &make<CommodityChannelIndex>;
  table[indChaikinMoneyFlow] = &make<ChaikinMoneyFlow>;
  table[indWeightedClose] = &make<WeightedClose>;
  table[indVolumeROC] = &make<VolumeROC>;
  table[indTypicalPrice] = &make<TypicalPrice>;
  table[indStandardDeviation] = &make<StandardDeviation>;
  table[indPriceROC] = &make<PriceROC>;
  table[indMedian] = &make<Median>;
  table[indHighMinusLow] = &make<HighMinusLow>;
  table[indBollingerBands] = &make<BollingerBands>;
  table[indFractalChaosBands] = &make<FractalChaosBands>;
  table[indHighLowBands] = &make<HighLowBands>;
  table[indMovingAverageEnvelope] = &make<MovingAverageEnvelope>;
  table[indSwingIndex] = &make<SwingIndex>;
  table[indAccumulativeSwingIndex] = &make<AccumulativeSwingIndex>;
  table[indComparativeRelativeStrength] = &make<ComparativeRelativeStrength>;
  table[indMassIndex] = &make<MassIndex>;
  table[indMoneyFlowIndex] = &make<MoneyFlowIndex>;
  table[indNegativeVolumeIndex] = &make<NegativeVolumeIndex>;
  table[indOnBalanceVolume] = &make<OnBalanceVolume>;
  table[indPositiveVolumeIndex] = &make<PositiveVolumeIndex>;
  table[indRelativeStrengthIndex] = &make<RelativeStrengthIndex>;
  table[indTradeVolumeIndex] = &make<TradeVolumeIndex>;
  table[indStochasticOscillator] = &make<StochasticOscillator>;
  table[indStochasticMomentumIndex] = &make<StochasticMomentumIndex>;
  table[indFractalChaosOscillator] = &make<FractalChaosOscillator>;
  table[indPrimeNumberOscillator] = &make<PrimeNumberOscillator>;
  table[indPrimeNumberBands] = &make<PrimeNumberBands>;
  table[indHistoricalVolatility] = &make<HistoricalVolatility>;
  table[indMACDHistogram] = &make<MACDHistogram>;
  // This number also defines kLastIndicatorCode and with it the table's size. A class with a
  // higher number needs that constant raised first.
  table[indCustomIndicator] = &make<CustomIndicator>;
  return table;
}();

}  // namespace

std::unique_ptr<IndicatorSeries> CreateIndicator(std::int32_t code, const std::string& key,
                                                 ChartPanel* panel) {
  // Checked while the number is still signed: -1 cast to size_t would become a huge index. Both -1
  // and 64 end here, while 0 and 63 go on to the table.
  if (code < 0 || code > kLastIndicatorCode) return nullptr;
  const Factory factory = kFactories[static_cast<std::size_t>(code)];
  // An entry no line has filled answers null just as a number out of range does, so callers have
  // one failure to test for.
  return factory != nullptr ? factory(key, panel) : nullptr;
}

// The final 0 is the parameter count: the texts, doubles and whole numbers stay empty, and
// DialogRows has no slot to make a row from.
CustomIndicator::CustomIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                                 ChartPanel* panel)
    : IndicatorSeries(std::move(key), type, groupSize, panel, typelib::indCustomIndicator, 0) {}

}  // namespace plotvane
