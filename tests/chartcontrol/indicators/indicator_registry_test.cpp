// Every indicator number 0 to 62, added through dispatch as a host adds it, with each parameter's
// default written by its kind, calculates on a 300-bar sample and shows its lead-in.
#include "chartcontrol/indicators/indicator_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "chartcontrol/indicators/moving_averages.h"
#include "tests/chartcontrol/indicators/indicator_bars_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

// The records before the first one shown, at the default parameters.
const std::map<std::int32_t, int> kDefaultLeadIns = {
    {typelib::indSimpleMovingAverage, 15},
    {typelib::indExponentialMovingAverage, 14},
    {typelib::indTimeSeriesMovingAverage, 14},
    {typelib::indTriangularMovingAverage, 14},
    {typelib::indVariableMovingAverage, 42},
    {typelib::indVIDYA, 14},
    {typelib::indWellesWilderSmoothing, 14},
    {typelib::indWeightedMovingAverage, 14},
    {typelib::indWilliamsPctR, 14},
    {typelib::indWilliamsAccumulationDistribution, 0},
    {typelib::indVolumeOscillator, 21},
    {typelib::indVerticalHorizontalFilter, 14},
    {typelib::indUltimateOscillator, 28},
    {typelib::indTrueRange, 2},
    {typelib::indTRIX, 32},
    {typelib::indRainbowOscillator, 9},
    {typelib::indPriceOscillator, 22},
    {typelib::indParabolicSAR, 2},
    {typelib::indMomentumOscillator, 15},
    {typelib::indMACD, 26},
    {typelib::indEaseOfMovement, 8},
    {typelib::indDirectionalMovementSystem, 14},
    {typelib::indDetrendedPriceOscillator, 28},
    {typelib::indChandeMomentumOscillator, 9},
    {typelib::indChaikinVolatility, 14},
    {typelib::indAroon, 14},
    {typelib::indAroonOscillator, 14},
    {typelib::indLinearRegressionRSquared, 9},
    {typelib::indLinearRegressionForecast, 9},
    {typelib::indLinearRegressionSlope, 9},
    {typelib::indLinearRegressionIntercept, 9},
    {typelib::indPriceVolumeTrend, 0},
    {typelib::indPerformanceIndex, 0},
    {typelib::indCommodityChannelIndex, 26},
    {typelib::indChaikinMoneyFlow, 14},
    {typelib::indWeightedClose, 0},
    {typelib::indVolumeROC, 14},
    {typelib::indTypicalPrice, 0},
    {typelib::indStandardDeviation, 14},
    {typelib::indPriceROC, 12},
    {typelib::indMedian, 0},
    {typelib::indHighMinusLow, 0},
    {typelib::indBollingerBands, 14},
    {typelib::indFractalChaosBands, 10},
    {typelib::indHighLowBands, 14},
    {typelib::indMovingAverageEnvelope, 28},
    {typelib::indSwingIndex, 0},
    {typelib::indAccumulativeSwingIndex, 0},
    {typelib::indComparativeRelativeStrength, 0},
    {typelib::indMassIndex, 24},
    {typelib::indMoneyFlowIndex, 14},
    {typelib::indNegativeVolumeIndex, 0},
    {typelib::indOnBalanceVolume, 0},
    {typelib::indPositiveVolumeIndex, 0},
    {typelib::indRelativeStrengthIndex, 15},
    {typelib::indTradeVolumeIndex, 0},
    {typelib::indStochasticOscillator, 9},
    {typelib::indStochasticMomentumIndex, 26},
    {typelib::indFractalChaosOscillator, 10},
    {typelib::indPrimeNumberOscillator, 0},
    {typelib::indPrimeNumberBands, 0},
    {typelib::indHistoricalVolatility, 30},
    {typelib::indMACDHistogram, 40},
};

using IndicatorRegistryDispatchTest = IndicatorBarsTest;

// All the numbers share one chart and one set of bars: each pass adds an indicator, calculates it,
// checks its values and removes it. The EXPECT checks let the loop go on to the next number, while
// a failed ASSERT ends the whole test.
TEST_F(IndicatorRegistryDispatchTest, EveryCodeCalculatesWithItsDefaultsAndLeadIn) {
  constexpr int kBars = 300;
  addBars("bars", WavyBars(kBars));
  // Holds the numbers that have a class. A number without one is skipped in the loop and shows up
  // only in the size check at the end.
  std::set<std::int32_t> built;
  for (std::int32_t code = 0; code < typelib::indCustomIndicator; ++code) {
    // The probe only tells whether the number has a class; the indicator that is checked is the
    // one added to the chart below.
    if (CreateIndicator(code, "probe", nullptr) == nullptr) continue;
    built.insert(code);
    // Adds the number to each failure message, since all of them fail on the same lines.
    SCOPED_TRACE(code);
    const auto leadIn = kDefaultLeadIns.find(code);
    // A class without a row in the table stops the test here, before the iterator is dereferenced.
    ASSERT_NE(leadIn, kDefaultLeadIns.end());
    std::string key = "I";
    key += std::to_string(code);
    ASSERT_EQ(addIndicator(code, key), kOk) << exception.description;
    // The parameters have to be in place before the update, which calculates with them.
    writeParamDefaults(key, "bars");
    ASSERT_EQ(tryUpdate(), kOk) << exception.description;
    EXPECT_EQ(call(dispid::GetIndicatorType, {Variant(key)}).longValue(), code);
    const std::vector<double> shown = values(key);
    // One value per bar, missing ones included. This also guards the indexing below: the largest
    // lead-in is 42, far inside the 300 values.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kBars));
    // With a lead-in of 15, indexes 0 to 14 must be missing and index 15 is the first value shown.
    // With 0 the loop does not run.
    for (int r = 0; r < leadIn->second; ++r) EXPECT_EQ(shown[r], kNull) << r;
    // The fractal chaos bands are missing until a trough is confirmed.
    if (code != typelib::indFractalChaosBands) {
      // Together with the loop above this pins the lead-in exactly: a value that comes too early
      // fails there, one that comes too late fails here.
      EXPECT_NE(shown[leadIn->second], kNull);
    }
    // For the fractal chaos bands, left out of the check above, this is the one that proves a
    // value appears at all.
    EXPECT_NE(shown.back(), kNull);
    control->RemoveSeries(key);
  }
  // Every number from 0 to 62 has its class.
  EXPECT_EQ(built.size(), static_cast<std::size_t>(typelib::indCustomIndicator));
}

}  // namespace
}  // namespace plotvane::charttest
