// The eight moving averages as indicator series: Source and Periods (default
// 14) each, VIDYA also its R2 Scale. Each shows its average's column, with a
// lead-in of missing values as long as its average needs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "chartcontrol/indicators/linear_regression.h"
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// The moving averages start from 14 periods.
inline constexpr std::string_view kMovingAverageDefaultPeriods = "14";

// The function of the technical-analysis module an average is computed with.
using PeriodsAverageFunction = std::unique_ptr<TaTable> (*)(TaCursor& cursor, const TaColumn& x,
                                                            int periods, const std::string& name);

// The averages that take nothing but the source and Periods: each is its
// indicator type computed with its own function of the technical-analysis
// module, named by the key.
template <std::int32_t IndicatorType, PeriodsAverageFunction Average>
class PeriodsAverage : public SourcePeriodsIndicator {
public:
  PeriodsAverage(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
      : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, IndicatorType, 2,
                               kMovingAverageDefaultPeriods) {}

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override {
    return Average(cursor, source, Periods(), m_name);
  }
};

// The simple moving average: the mean of the last Periods values; its first value shows at record
// Periods + 1.
class SimpleMovingAverage final
    : public PeriodsAverage<typelib::indSimpleMovingAverage, &TaMovingAverages::Simple> {
public:
  using PeriodsAverage::PeriodsAverage;

protected:
  int FirstShownRecord() const override;
  int LookBack() const override { return Periods(); }
  WindowFunction WindowValue() const override { return &TaMovingAverages::SimpleAt; }
};

// The exponential moving average, seeded from the mean of the first Periods values. A
// recalculation from a changed record continues from the value of the record before it.
class ExponentialMovingAverage final
    : public PeriodsAverage<typelib::indExponentialMovingAverage, &TaMovingAverages::Exponential> {
public:
  using PeriodsAverage::PeriodsAverage;

protected:
  int LookBack() const override { return 0; }
  int TailStart(int from) const override;
  std::unique_ptr<TaTable> ComputeFrom(TaCursor& cursor, const TaColumn& tail, int from) override;
  bool TailValues(const double* x, int count, int from, int offset, double* values) override;
};

// The time series moving average: the forecast of the regression line over the last Periods
// values (at least 2).
class TimeSeriesMovingAverage final
    : public PeriodsAverage<typelib::indTimeSeriesMovingAverage, &TaMovingAverages::TimeSeries> {
public:
  using PeriodsAverage::PeriodsAverage;

protected:
  bool CheckParams(int recordCount) override;
  int LookBack() const override { return Periods(); }
  WindowFunction WindowValue() const override { return &TaRegression::ForecastAt; }
};

// The triangular moving average: a simple average of a simple average.
class TriangularMovingAverage final
    : public PeriodsAverage<typelib::indTriangularMovingAverage, &TaMovingAverages::Triangular> {
public:
  using PeriodsAverage::PeriodsAverage;

protected:
  // The outer window reads the inner pass over the records before it.
  int LookBack() const override;
};

// The variable moving average, steered by the 9-period Chande momentum; its first value shows at
// record 3 x Periods.
class VariableMovingAverage final
    : public PeriodsAverage<typelib::indVariableMovingAverage, &TaMovingAverages::Variable> {
public:
  using PeriodsAverage::PeriodsAverage;

protected:
  int FirstShownRecord() const override;
};

// VIDYA: the source blended with its previous value by the regression's R-squared times the R2
// Scale (0.1 to 0.95).
class VIDYA final : public SourcePeriodsIndicator {
public:
  VIDYA(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

protected:
  void DefineParams() override;
  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// Welles Wilder smoothing, starting from 0.
class WellesWilderSmoothing final : public SourcePeriodsIndicator {
public:
  WellesWilderSmoothing(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The weighted moving average: the newest value weighs Periods, the oldest 1.
class WeightedMovingAverage final
    : public PeriodsAverage<typelib::indWeightedMovingAverage, &TaMovingAverages::Weighted> {
public:
  using PeriodsAverage::PeriodsAverage;

protected:
  int LookBack() const override { return Periods(); }
  WindowFunction WindowValue() const override { return &TaMovingAverages::WeightedAt; }
};

}  // namespace plotvane
