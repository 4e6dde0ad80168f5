/*
 * Holds the parts of the moving-average series that go beyond a plain call: how long a lead-in is,
 * which parameters pass, and how the exponential average resumes from a stored record. The
 * arithmetic is left to TaMovingAverages, which names each result column by the series' key.
 * Lead-in and look-back lengths mirror where those functions start writing, so the two have to
 * change together.
 */
#include "chartcontrol/indicators/moving_average_indicators.h"

#include <utility>

#include "chartcontrol/indicators/moving_averages.h"

namespace plotvane {

// Position Periods + 1 of the average is computed but not shown.
int SimpleMovingAverage::FirstShownRecord() const { return Periods() + 1; }

// ---------------------------------------------------------------------------

int ExponentialMovingAverage::TailStart(int from) const {
  // The record before `from` must hold the average itself, not the lead-in.
  if (from < Periods() + 1 || from > RecordCount()) return 0;
  // With 14 periods the seed sits at record 14, so 15 is the earliest record to resume from.
  return from;
}

std::unique_ptr<TaTable> ExponentialMovingAverage::ComputeFrom(TaCursor& cursor,
                                                               const TaColumn& tail, int from) {
  const double previous = Records()[static_cast<std::size_t>(from - 1)].Value;
  return TaMovingAverages::ExponentialFrom(cursor, tail, Periods(), previous, m_name);
}

// Fills values[1 .. count] and sets values[0] to 0, so the buffer needs count + 1 places; on a
// false return it is untouched.
bool ExponentialMovingAverage::TailValues(const double* x, int count, int from, int offset,
                                          double* values) {
  // The tail starts at `from` (TailStart).
  if (offset != from) return false;
  const double previous = Records()[static_cast<std::size_t>(from - 1)].Value;
  TaMovingAverages::ExponentialStepsFrom(x, count, Periods(), previous, values);
  return true;
}

// ---------------------------------------------------------------------------

int TriangularMovingAverage::LookBack() const {
  // For 14 periods the outer window is 8 and the result 21: inner means start at position 15, so
  // 22 is the first whose outer window, 15 to 22, holds no inner zeros.
  const int periods = Periods();
  const int outerLength = periods % 2 == 1 ? (periods + 1) / 2 : periods / 2 + 1;
  return periods + outerLength - 1;
}

// ---------------------------------------------------------------------------

// A regression line needs two points.
bool TimeSeriesMovingAverage::CheckParams(int recordCount) {
  return CheckPeriods(Periods(), 2, recordCount, "Invalid Periods (min 2)");
}

// ---------------------------------------------------------------------------

int VariableMovingAverage::FirstShownRecord() const { return 3 * Periods(); }

// ---------------------------------------------------------------------------

VIDYA::VIDYA(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indVIDYA, 3,
                             kMovingAverageDefaultPeriods) {}

void VIDYA::DefineParams() {
  SourcePeriodsIndicator::DefineParams();
  // CheckParams and Compute read the scale back by this same index.
  DefineParam(2, typelib::ptR2Scale, "0.65");
}

bool VIDYA::CheckParams(int recordCount) {
  if (!SourcePeriodsIndicator::CheckParams(recordCount)) return false;
  const double r2Scale = ParamDbl(2);
  // Both limits are accepted, and because the test asks for a value inside the range, a NaN is
  // rejected too.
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
                             typelib::indWellesWilderSmoothing, 2, kMovingAverageDefaultPeriods) {}

// The cursor goes unused because the record count comes from the source column.
std::unique_ptr<TaTable> WellesWilderSmoothing::Compute(TaCursor&, const TaColumn& source) {
  return TaMovingAverages::WellesWilder(source, Periods(), m_name);
}

}  // namespace plotvane
