#include "chartcontrol/indicators/moving_average_indicators.h"

#include <utility>

#include "chartcontrol/indicators/moving_averages.h"

namespace plotvane {

namespace {

constexpr std::string_view kDefaultPeriods = "14";

}  // namespace

// ---------------------------------------------------------------------------

SimpleMovingAverage::SimpleMovingAverage(std::string key, std::int32_t type, std::int32_t groupSize,
                                         ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indSimpleMovingAverage, 2, kDefaultPeriods) {}

// Position Periods + 1 of the average is computed but not shown.
int SimpleMovingAverage::FirstShownRecord() const { return Periods() + 1; }

std::unique_ptr<TaTable> SimpleMovingAverage::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaMovingAverages::Simple(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

ExponentialMovingAverage::ExponentialMovingAverage(std::string key, std::int32_t type,
                                                   std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indExponentialMovingAverage, 2, kDefaultPeriods) {}

std::unique_ptr<TaTable> ExponentialMovingAverage::Compute(TaCursor& cursor,
                                                           const TaColumn& source) {
  return TaMovingAverages::Exponential(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

TimeSeriesMovingAverage::TimeSeriesMovingAverage(std::string key, std::int32_t type,
                                                 std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indTimeSeriesMovingAverage, 2, kDefaultPeriods) {}

// A regression line needs two points.
bool TimeSeriesMovingAverage::CheckParams(int recordCount) {
  return CheckPeriods(Periods(), 2, recordCount, "Invalid Periods (min 2)");
}

std::unique_ptr<TaTable> TimeSeriesMovingAverage::Compute(TaCursor& cursor,
                                                          const TaColumn& source) {
  return TaMovingAverages::TimeSeries(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

TriangularMovingAverage::TriangularMovingAverage(std::string key, std::int32_t type,
                                                 std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indTriangularMovingAverage, 2, kDefaultPeriods) {}

std::unique_ptr<TaTable> TriangularMovingAverage::Compute(TaCursor& cursor,
                                                          const TaColumn& source) {
  return TaMovingAverages::Triangular(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

VariableMovingAverage::VariableMovingAverage(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indVariableMovingAverage, 2, kDefaultPeriods) {}

int VariableMovingAverage::FirstShownRecord() const { return 3 * Periods(); }

std::unique_ptr<TaTable> VariableMovingAverage::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaMovingAverages::Variable(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

VIDYA::VIDYA(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indVIDYA, 3,
                             kDefaultPeriods) {}

void VIDYA::DefineParams() {
  SourcePeriodsIndicator::DefineParams();
  DefineParam(2, typelib::ptR2Scale, "0.65");
}

bool VIDYA::CheckParams(int recordCount) {
  if (!SourcePeriodsIndicator::CheckParams(recordCount)) return false;
  const double r2Scale = ParamDbl(2);
  if (r2Scale >= 0.1 && r2Scale <= 0.95) return true;
  ReportIndicatorError(ForIndicator("Invalid R2 Scale (0.1 to 0.95)"));
  return false;
}

std::unique_ptr<TaTable> VIDYA::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaMovingAverages::VIDYA(cursor, source, Periods(), ParamDbl(2), m_name);
}

// ---------------------------------------------------------------------------

WellesWilderSmoothing::WellesWilderSmoothing(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indWellesWilderSmoothing, 2, kDefaultPeriods) {}

std::unique_ptr<TaTable> WellesWilderSmoothing::Compute(TaCursor&, const TaColumn& source) {
  return TaMovingAverages::WellesWilder(source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

WeightedMovingAverage::WeightedMovingAverage(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indWeightedMovingAverage, 2, kDefaultPeriods) {}

std::unique_ptr<TaTable> WeightedMovingAverage::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaMovingAverages::Weighted(cursor, source, Periods(), m_name);
}

}  // namespace plotvane
