// The date axis under the chart panels: a strip 20 pixels high with a tick and a
// label at every labelled record, the labels' kind chosen by the room a record
// gets (times of day, record numbers, days, months or years). Each paint also
// lays out the labels' x positions, which the chart keeps (m_labelX) and where
// the panels' vertical grid lines are drawn.
#pragma once

#include <vector>

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;

class DateScale {
public:
  DateScale() = default;
  virtual ~DateScale() = default;

  // Draws the axis and returns the labels' x positions: one per visible record
  // (the x of the last label at or before it), or with the vertical grid one per
  // label and one more; none when there is nothing to label.
  [[nodiscard]] std::vector<int> Paint(platform::canvas::Canvas& dc,
                                       const ChartView& control) const;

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
