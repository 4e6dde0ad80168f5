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
  if (!BeginCalculation(recordCount) || !CheckParams(recordCount)) {
    ForgetCalculation();
    return false;
  }
  SourceTable source;
  if (!ReadSource(0, SourceColumn(), recordCount, source)) {
    ForgetCalculation();
    return false;
  }
  // The source and the dates are one series, read after any calculation of it
  // on demand.
  const ChartSeries* sourceSeries = FindSeriesByName(ParamStr(0));
  int from = FirstChangedRecord(recordCount, {sourceSeries});
  if (from < recordCount || RecordCount() != recordCount) {
    int offset = 0;
    std::unique_ptr<TaTable> result;
    if (from > 0) result = ComputeFrom(*source.column, from, offset);
    if (result == nullptr) {
      from = 0;
      offset = 0;
      result = Compute(source.cursor, *source.column);
    }
    if (result == nullptr) {
      ForgetCalculation();
      return false;
    }
    StoreResultFrom(*result, ResultColumn(), ParamStr(0), recordCount, FirstShownRecord(), from,
                    offset);
  }
  RememberCalculation(recordCount, from, {sourceSeries});
  return IndicatorSeries::Calculate();
}

std::unique_ptr<TaTable> SourcePeriodsIndicator::ComputeFrom(const TaColumn& source, int from,
                                                             int& offset) {
  const int lookBack = LookBack();
  if (lookBack == kWholeSeries) return nullptr;
  const int start = from - lookBack;
  if (start < 1 || from < FirstShownRecord()) return nullptr;
  SourceTable slice;
  slice.column = &slice.table->AddColumn(SliceOfColumn(source, start, source.Name()));
  slice.cursor.Bind(*slice.table);
  offset = start;
  return Compute(slice.cursor, *slice.column);
}

}  // namespace plotvane
