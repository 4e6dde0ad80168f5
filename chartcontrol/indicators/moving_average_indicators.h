// The eight moving averages as indicator series: Source and Periods (default
// 14) each, VIDYA also its R2 Scale. Each shows its average's column, with a
// lead-in of missing values as long as its average needs.
#pragma once

#include <memory>
#include <string>

#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// The simple moving average: the mean of the last Periods values; its first value shows at record
// Periods + 1.
class SimpleMovingAverage final : public SourcePeriodsIndicator {
public:
  SimpleMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                      ChartPanel* panel);

protected:
  int FirstShownRecord() const override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The exponential moving average, seeded from the mean of the first Periods values.
class ExponentialMovingAverage final : public SourcePeriodsIndicator {
public:
  ExponentialMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The time series moving average: the forecast of the regression line over the last Periods
// values (at least 2).
class TimeSeriesMovingAverage final : public SourcePeriodsIndicator {
public:
  TimeSeriesMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                          ChartPanel* panel);

protected:
  bool CheckParams(int recordCount) override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The triangular moving average: a simple average of a simple average.
class TriangularMovingAverage final : public SourcePeriodsIndicator {
public:
  TriangularMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                          ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

// The variable moving average, steered by the 9-period Chande momentum; its first value shows at
// record 3 x Periods.
class VariableMovingAverage final : public SourcePeriodsIndicator {
public:
  VariableMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  int FirstShownRecord() const override;
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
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
class WeightedMovingAverage final : public SourcePeriodsIndicator {
public:
  WeightedMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                        ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

}  // namespace plotvane
