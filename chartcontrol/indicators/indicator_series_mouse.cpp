// How every indicator answers the mouse: hover, selection, the start of a drag to
// another panel, and the item events with the object type of indicators.
#include <algorithm>

#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "platform/automation/dispatch.h"

namespace plotvane {

namespace {

// The hit band: the line must pass strictly within this many pixels of the mouse.
constexpr int kHitBand = 10;

}  // namespace

bool IndicatorSeries::Hits(std::int64_t r, int y) const {
  const double line = ValueToPixel(DrawRecords()[static_cast<std::size_t>(r)].Value);
  return line > y - kHitBand && line < y + kHitBand;
}

GestureAnswer IndicatorSeries::OnMouseMove(int x, int y) {
  return HoverAt(Control(), x, [&](std::int64_t r) { return Hits(r, y); }, kIndicatorType);
}

GestureAnswer IndicatorSeries::OnLeftButtonDown(int x, int y) {
  const ChartView* control = Control();
  if (DrawRecords().empty() || control == nullptr) return {};
  const std::int64_t r = RecordUnder(*control, x);
  if (r < 0 || !Hits(r, y)) return {};
  return PressAnswer({m_name});
}

void IndicatorSeries::OnLeftButtonUp(int x, int y) {
  ChartView* control = Control();
  if (!m_selectable || !m_visible || DrawRecords().empty() || control == nullptr) return;
  if (m_selected) {
    control->FireItemLeftClick(kIndicatorType, m_name);
    if (!InChart()) return;
  }
  const std::int64_t r = RecordUnder(*control, x);
  if (r < 0) return;
  SelectOnRelease(*control, Hits(r, y));
}

void IndicatorSeries::OnRightClick(int, int) {
  ChartView* control = Control();
  if (m_selected && control != nullptr) control->FireItemRightClick(kIndicatorType, m_name);
}

void IndicatorSeries::OnDoubleClick(int, int) {
  ChartView* control = Control();
  if (!m_selected || control == nullptr) return;
  if (m_userParams) {
    m_checkCircular = 0;
    m_dialogRequested = 1;
    // A double click is no calculation: the control's flag is put back, and a
    // problem met on the way is told to the user here, with no host call to
    // report it to.
    const ChartView::KeepCalculating calculating(*control);
    try {
      PrepareIndicator();
    } catch (const platform::automation::AutomationError& error) {
      control->Dialogs().ShowErrorBox(error.what());
    }
  }
  control->FireItemDoubleClick(kIndicatorType, m_name);
}

}  // namespace plotvane
