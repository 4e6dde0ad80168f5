#include "chartcontrol/indicators/source_periods_indicator.h"

#include <utility>

namespace plotvane {

SourcePeriodsIndicator::SourcePeriodsIndicator(std::string key, std::int32_t type,
                                               std::int32_t groupSize, ChartPanel* panel,
                                               std::int32_t indicatorType, int paramCount,
                                               std::string_view defaultPeriods)
    : IndicatorSeries(std::move(key), type, groupSize, panel, indicatorType, paramCount),
      m_defaultPeriods(defaultPeriods) {}

void SourcePeriodsIndicator::DefineParams() {
  DefineParam(0, typelib::ptSource, "");
  DefineParam(1, typelib::ptPeriods, m_defaultPeriods);
}

bool SourcePeriodsIndicator::CheckParams(int recordCount) {
  return CheckPeriods(Periods(), 1, recordCount, "Invalid Periods");
}

bool SourcePeriodsIndicator::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  if (!CheckParams(recordCount)) return false;
  SourceTable source;
  if (!ReadSource(0, SourceColumn(), recordCount, source)) return false;
  const std::unique_ptr<TaTable> result = Compute(source.cursor, *source.column);
  if (result == nullptr) return false;
  StoreResult(*result, ResultColumn(), ParamStr(0), recordCount, FirstShownRecord());
  return IndicatorSeries::Calculate();
}

}  // namespace plotvane
