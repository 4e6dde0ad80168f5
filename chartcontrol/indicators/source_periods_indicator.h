// The shape of the indicators that read one source series and take a number of
// periods: the moving averages and the linear regression lines. Each class
// gives its checks, its technical-analysis call, the result column it shows and
// the length of its lead-in; the calculation around them is shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chartcontrol/indicators/indicator_series.h"

namespace plotvane {

class SourcePeriodsIndicator : public IndicatorSeries {
public:
  // Reads the series named by the Source parameter into the column "Source",
  // calls the class's function with the key as result name and rebuilds the
  // records, dated by the source series.
  bool Calculate() override;

protected:
  SourcePeriodsIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                         ChartPanel* panel, std::int32_t indicatorType, int paramCount,
                         std::string_view defaultPeriods);

  // Source in slot 0 (no default), Periods in slot 1.
  void DefineParams() override;

  int Periods() const { return ParamInt(1); }

  // The class's checks in order, each failure reported; by default
  // 1 <= Periods <= half the chart's records.
  virtual bool CheckParams(int recordCount);
  virtual std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) = 0;
  // The first source record that a calculation of the records from `from` on
  // reads, when it can be had without computing the whole source: by default
  // `from` less LookBack. 0 when only a full calculation gives the same values.
  virtual int TailStart(int from) const;
  // The result for the records from `from` on out of `tail`, the source's
  // records from TailStart(from) on (its position 1 is record TailStart(from)):
  // by default Compute over it. Null when only a full calculation gives the
  // same values.
  virtual std::unique_ptr<TaTable> ComputeFrom(TaCursor& cursor, const TaColumn& tail, int from);
  // For a class whose value at a record reads the LookBack source values up to it
  // and nothing else: the function giving what Compute gives at position p of a
  // source column read into x (as a column reads it), bit for bit. Null (the
  // default) for the others.
  using WindowFunction = double (*)(const double* x, int position, int periods);
  virtual WindowFunction WindowValue() const { return nullptr; }
  // What ComputeFrom's result column would hold at the tail's positions of the
  // records from `from` on, written into values[from + 1 - offset .. count], x
  // being the tail (the source's records from `offset` on) as a column reads
  // it: true for a class that can work them out without a result table (by
  // default those with a WindowValue), false for the others.
  virtual bool TailValues(const double* x, int count, int from, int offset, double* values);
  // The first record that shows a value; the ones before carry kNullValue.
  virtual int FirstShownRecord() const { return Periods(); }
  // The name of the source's column, which a missing source's report names.
  virtual std::string_view SourceColumn() const { return "Source"; }
  // The column of the result the records show: the one named like the key.
  virtual std::string_view ResultColumn() const { return m_name; }

private:
  // The source's records from `start` on in the kept tail column; the column is
  // made again only when its length changes.
  const TaColumn& ReadTail(const ChartSeries& source, int start, int recordCount);
  // Stores the records from `from` on out of ComputeFrom over the tail (the
  // source's records from `offset` on), or from record 0 on (`from` then set to
  // 0) out of Compute over the whole source when there is no tail or it gives
  // no result. False when Compute gives none.
  bool StoreComputed(const ChartSeries& input, const TaColumn* tail, int recordCount, int& from,
                     int offset);
  // Stores the records from `from` on out of TailValues over the kept tail, the
  // source's records from `offset` on; false, nothing stored, when the class
  // has no TailValues.
  bool StoreTailValues(const TaColumn& tail, int recordCount, int from, int offset);

  std::string_view m_defaultPeriods;
  // The tail of the source a recalculation from a changed record reads, kept
  // between updates.
  TaTable m_tail;
  TaColumn* m_tailColumn = nullptr;
  TaCursor m_tailCursor;
  // The values of the tail's positions, kept between updates.
  std::vector<double> m_tailValues;
};

}  // namespace plotvane
