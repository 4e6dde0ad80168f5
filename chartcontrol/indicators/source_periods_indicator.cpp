/*
 * Recalculates an indicator of one source series, doing only the work that changed records call
 * for. Calculate finds the first changed record, and TailStart says how far before it the source
 * must be read. The values then come from the quickest route that applies: TailValues over that
 * tail, ComputeFrom over the tail, or Compute over the whole source. Records count from 0 and
 * column positions from 1, so record r sits at position r + 1 - offset of a tail starting at
 * record offset.
 */
#include "chartcontrol/indicators/source_periods_indicator.h"

#include <algorithm>
#include <utility>

namespace plotvane {

// The default is kept as a view and read later by DefineParams, so its characters must outlive the
// indicator.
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
  // A copy: a source calculated on demand may change this indicator's parameters.
  const std::string inputName = ParamStr(0);
  const ChartSeries* input = SourceSeries(SourceColumn(), inputName);
  if (!CheckSourceFound(input, inputName)) {
    ForgetCalculation();
    return false;
  }
  // The source and the dates are one series, read after any calculation of it
  // on demand.
  const ChartSeries* sourceSeries = FindSeriesByName(ParamStr(0));
  int from = FirstChangedRecord(recordCount, {sourceSeries});
  // The second test catches a series whose own record count is out of step although no source
  // record changed.
  if (from < recordCount || RecordCount() != recordCount) {
    // Only the source's records that the changed ones read are copied.
    const int offset = from > 0 ? TailStart(from) : 0;
    const TaColumn* tail = offset > 0 ? &ReadTail(*input, offset, recordCount) : nullptr;
    const bool stored = tail != nullptr && StoreTailValues(*tail, recordCount, from, offset);
    if (!stored && !StoreComputed(*input, tail, recordCount, from, offset)) {
      ForgetCalculation();
      return false;
    }
  }
  // StoreComputed takes from by reference, so after a full computation this passes 0 and not the
  // first changed record.
  RememberCalculation(recordCount, from, {sourceSeries});
  return IndicatorSeries::Calculate();
}

bool SourcePeriodsIndicator::StoreComputed(const ChartSeries& input, const TaColumn* tail,
                                           int recordCount, int& from, int offset) {
  std::unique_ptr<TaTable> result;
  if (tail != nullptr) {
    m_tailCursor.Bind(m_tail);
    result = ComputeFrom(m_tailCursor, *tail, from);
  }
  if (result == nullptr) {
    // Everything is stored again from record 0. The caller sees the new from, while offset is only
    // a local copy.
    from = 0;
    offset = 0;
    SourceTable source;
    auto column = std::make_unique<TaColumn>(recordCount, std::string(SourceColumn()));
    FillSourceColumn(*column, input, 0, recordCount);
    source.column = &source.table->AddColumn(std::move(column));
    source.cursor.Bind(*source.table);
    result = Compute(source.cursor, *source.column);
  }
  if (result == nullptr) return false;
  StoreResultFrom(*result, ResultColumn(), ParamStr(0), recordCount, FirstShownRecord(), from,
                  offset);
  return true;
}

// With a look-back of 9, a change at record 100 gives 91, and record 100 is then position 10 of
// the tail. A change at record 9 would give 0, which means a full calculation, as does a change
// within the lead-in.
int SourcePeriodsIndicator::TailStart(int from) const {
  const int lookBack = LookBack();
  if (lookBack == kWholeSeries) return 0;
  const int start = from - lookBack;
  if (start < 1 || from < FirstShownRecord()) return 0;
  return start;
}

std::unique_ptr<TaTable> SourcePeriodsIndicator::ComputeFrom(TaCursor& cursor, const TaColumn& tail,
                                                             int /*from*/) {
  return Compute(cursor, tail);
}

const TaColumn& SourcePeriodsIndicator::ReadTail(const ChartSeries& source, int start,
                                                 int recordCount) {
  const int count = std::max(recordCount - start, 0);
  // While only the last record changes, the length stays at LookBack + 1 by the default TailStart,
  // so the column is reused. m_tail owns the column; the pointer must be renewed whenever it is
  // replaced.
  if (m_tailColumn == nullptr || m_tailColumn->RecordCount() != count) {
    m_tail.RemoveColumn(SourceColumn());
    m_tailColumn =
        &m_tail.AddColumn(std::make_unique<TaColumn>(count, std::string(SourceColumn())));
  }
  FillSourceColumn(*m_tailColumn, source, start, recordCount);
  return *m_tailColumn;
}

bool SourcePeriodsIndicator::TailValues(const double* x, int count, int from, int offset,
                                        double* values) {
  const WindowFunction window = WindowValue();
  if (window == nullptr) return false;
  const int periods = Periods();
  // Positions before the first changed record serve only as input, and their entries in values are
  // left unwritten.
  for (int position = from + 1 - offset; position <= count; ++position) {
    values[position] = window(x, position, periods);
  }
  return true;
}

bool SourcePeriodsIndicator::StoreTailValues(const TaColumn& tail, int recordCount, int from,
                                             int offset) {
  const int count = tail.RecordCount();
  const TaColumnReader x(tail, count);
  // Positions start at 1, and the two extra entries make room for 0 and count + 1.
  m_tailValues.resize(static_cast<std::size_t>(count) + 2);
  if (!TailValues(x.Data(), count, from, offset, m_tailValues.data())) return false;
  StoreValuesFrom(m_tailValues, ParamStr(0), recordCount, FirstShownRecord(), from, offset);
  return true;
}

}  // namespace plotvane
