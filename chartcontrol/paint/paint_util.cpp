/*
 * Holds the painters' shared decisions on text colour, record positions and move pens. The pen
 * helpers leave their choice selected on the canvas, so the caller saves and restores its own pen.
 */
#include "chartcontrol/paint/paint_util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "chartcontrol/model/chart_view.h"

namespace plotvane {

platform::canvas::Color TextColorOf(const ChartView* control, std::int32_t color) {
  const bool printing = control != nullptr && control->State().m_printing;
  return ColorOf(printing ? control->State().m_props.chartForeColor : color);
}

std::int64_t RecordPositionOf(double position) {
  // NaN is caught first because clamping would let it through and converting it to an integer is
  // undefined. Otherwise -2.7 gives -2 and 5e12 gives 1e9.
  if (std::isnan(position)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::trunc(position), -kFarPixel, kFarPixel));
}

// The caller keeps both ends within the records, as nothing is checked here; an empty range gives
// false.
bool HasNegativeValue(const std::vector<SeriesRecord>& records, std::int64_t from,
                      std::int64_t to) {
  for (std::int64_t r = from; r < to; ++r) {
    const double v = records[static_cast<std::size_t>(r)].Value;
    if (v < 0.0 && v != kNullValue) return true;
  }
  return false;
}

void SelectPenOfMove(platform::canvas::Canvas& dc, double now, double before,
                     const platform::canvas::Pen& up, const platform::canvas::Pen& down,
                     const platform::canvas::Pen& level) {
  if (now > before) {
    dc.SelectPen(up);
  } else if (now < before) {
    dc.SelectPen(down);
  } else {
    dc.SelectPen(level);
  }
}

// A 5 after a 7 takes the down pen by step but the up pen by sign. Sign mode needs no earlier
// record, so only stepping must guard record 0.
void SelectPenOfRecord(platform::canvas::Canvas& dc, const std::vector<SeriesRecord>& records,
                       std::int64_t r, bool signMode, const platform::canvas::Pen& up,
                       const platform::canvas::Pen& down, const platform::canvas::Pen& level) {
  const double value = records[static_cast<std::size_t>(r)].Value;
  if (signMode) {
    SelectPenOfMove(dc, value, 0.0, up, down, level);
  } else if (r == 0) {
    dc.SelectPen(level);
  } else {
    SelectPenOfMove(dc, value, records[static_cast<std::size_t>(r - 1)].Value, up, down, level);
  }
}

}  // namespace plotvane
