// The date axis under the chart panels: a strip 20 pixels high with a tick and a
// label at every labelled record, the labels' kind chosen by the room a record
// gets (times of day, record numbers, days, months or years). Each paint also
// records the labels' x positions in the control's m_labelX, where the panels'
// vertical grid lines are drawn.
#pragma once

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;

class DateScale {
public:
  DateScale() = default;
  virtual ~DateScale() = default;

  void Paint(platform::canvas::Canvas& dc, ChartView& control) const;

  // The x pixel of record r of the visible window, counted from 1.
  static double RecordX(int r, const ChartView& control);
  // The date of the record at offset i of the visible window, taken from panel 0's
  // first series (its first record when the offset leads outside it).
  static double RecordDate(int i, const ChartView& control);
  // The same with the chart's record count (CountRecords) worked out by the caller,
  // once for all the records of a paint.
  static double RecordDate(int i, const ChartView& control, int recordCount);
};

}  // namespace plotvane
