/*
 * Lets a line or volume series answer the mouse. The button handlers turn x into a record with
 * RecordUnder and test y against the value drawn there with Hits, which the hover test uses too. A
 * press offers the series for a drag, and the release settles the selection. Right and double
 * clicks count only once the series is selected.
 */
#include "chartcontrol/model/line_series.h"

#include <algorithm>
#include <optional>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

namespace {

// The type code that the hover and left-click events report for every line
// series, volume series included.
constexpr std::int32_t kLineItemType = typelib::stLineChart;

}  // namespace

LineSeries::LineSeries(std::string name, std::int32_t type, std::int32_t groupSize,
                       ChartPanel* panel)
    : ChartSeries(std::move(name), type, groupSize, panel),
      m_control(panel != nullptr ? panel->Control() : nullptr) {}

// ---------------------------------------------------------------------------
// The mouse

bool LineSeries::Hits(std::int64_t r, int y) const {
  const double line = ValueToPixel(DrawRecords()[static_cast<std::size_t>(r)].Value);
  // Both ends are open: for y = 100 a line at pixel 90.5 hits, one at exactly 90 or 110 does not.
  return line > y - 10 && line < y + 10;
}

GestureAnswer LineSeries::OnMouseMove(int x, int y) {
  return HoverAt(m_control, x, [&](std::int64_t r) { return Hits(r, y); }, kLineItemType);
}

GestureAnswer LineSeries::OnLeftButtonDown(int x, int y) {
  if (DrawRecords().empty() || m_control == nullptr) return {};
  const std::int64_t r = RecordUnder(*m_control, x);
  if (r < 0 || !Hits(r, y)) return {};
  return PressAnswer({m_name});
}

void LineSeries::OnLeftButtonUp(int x, int y) {
  if (!m_selectable || !m_visible || DrawRecords().empty() || m_control == nullptr) return;
  ChartView& control = *m_control;
  if (m_selected) {
    control.FireItemLeftClick(kLineItemType, m_name);
    // The host may take the series out of the chart while it handles the click; its selection is
    // then left alone.
    if (!InChart()) return;
  }
  const std::int64_t r = RecordUnder(*m_control, x);
  if (r < 0) return;
  SelectOnRelease(control, Hits(r, y));
}

void LineSeries::OnRightClick(int, int) {
  if (m_selected && m_control != nullptr) m_control->FireItemRightClick(m_type, m_name);
}

void LineSeries::OnDoubleClick(int, int) {
  if (!m_selected || m_control == nullptr) return;
  ChartView& control = *m_control;
  if (!m_ownerKey.empty()) {
    // An indicator's extra line hands the double click to its indicator.
    ChartSeries* owner = control.FindVisibleSeries(m_ownerKey);
    // A series whose owner key leads back to itself would call this method without end.
    if (owner != nullptr && owner != this) {
      // The double click handlers of line and price series ignore an unselected series, so the
      // flag is set before the call.
      owner->m_selected = 1;
      owner->OnDoubleClick(control.Interaction().mouseX, control.Interaction().mouseY);
    }
    return;
  }
  control.FireItemDoubleClick(m_type, m_name);
}

}  // namespace plotvane
