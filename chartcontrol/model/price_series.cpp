/*
 * Gives price series their colours and their answers to the mouse. Hovering tests the series' own
 * value, whereas a drag or a change of selection by the buttons needs a name holding ".close" and
 * uses the band between the group's high and low. A press on a selected close series lists the
 * four price series of its symbol to move together. Right and double clicks are reported only for
 * a selected series.
 */
#include "chartcontrol/model/price_series.h"

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

namespace {

double drawValue(const ChartSeries& series, std::int64_t r) {
  return series.DrawRecords()[static_cast<std::size_t>(r)].Value;
}

}  // namespace

PriceSeries::PriceSeries(std::string name, std::int32_t type, std::int32_t groupSize,
                         ChartPanel* panel)
    : ChartSeries(std::move(name), type, groupSize, panel),
      m_control(panel != nullptr ? panel->Control() : nullptr) {}

std::int32_t PriceSeries::UpColor() const {
  // A colour of -1 means the series has none of its own; the chart's is then read through
  // m_control, which must not be null.
  return m_upColor != -1 ? m_upColor : m_control->State().m_props.upColor;
}

std::int32_t PriceSeries::DownColor() const {
  return m_downColor != -1 ? m_downColor : m_control->State().m_props.downColor;
}

bool PriceSeries::IsBarColorSeries() const {
  return NameEquals(m_name, m_control->State().m_barColorSeries);
}

bool PriceSeries::BarColorOf(std::int64_t r, std::int32_t* color) const {
  const ChartView& control = *m_control;
  // The colour list may be shorter than the records: with 3 entries, record 3 has no colour. On
  // false, color is left untouched, so the caller needs its own fallback.
  if (r < 0 || r >= static_cast<std::int64_t>(control.State().m_barColors.size())) return false;
  const std::int32_t own = control.State().m_barColors[static_cast<std::size_t>(r)];
  if (own == -1) return false;
  *color = own;
  return true;
}

// ---------------------------------------------------------------------------
// The mouse

bool PriceSeries::HitsOwnValue(std::int64_t r, int y) const {
  const double at = ValueToPixel(drawValue(*this, r));
  return at > y - 10 && at < y + 10;
}

bool PriceSeries::HitsBar(std::int64_t r, int y) const {
  if (m_name.find(".close") != std::string::npos && !SymbolOf(m_name).empty()) {
    const ChartSeries* high = FindSibling("high");
    const ChartSeries* low = FindSibling("low");
    if (high != nullptr && low != nullptr) {
      // Pixels grow downward, so the high has the smaller y. With the high at 100 and the low at
      // 140, y from 91 to 149 hits.
      return y > ValueToPixel(high->ValueAt(r)) - 10 && y < ValueToPixel(low->ValueAt(r)) + 10;
    }
  }
  // Reached by series other than a close, by a close without a symbol, and when the high or low
  // series is missing.
  return HitsOwnValue(r, y);
}

GestureAnswer PriceSeries::OnMouseMove(int x, int y) {
  return HoverAt(m_control, x, [&](std::int64_t r) { return HitsOwnValue(r, y); }, m_type);
}

GestureAnswer PriceSeries::OnLeftButtonDown(int x, int y) {
  if (DrawRecords().empty() || m_control == nullptr) return {};
  const std::int64_t r = RecordUnder(*m_control, x);
  if (r < 0 || m_name.find(".close") == std::string::npos || !HitsBar(r, y)) return {};
  if (!m_selected) return PressAnswer({});
  // The group's price series move together, in place of what was listed; the
  // volume stays.
  std::vector<std::string> group;
  const std::size_t dot = m_name.find('.');
  if (dot != std::string::npos && dot > 0) {
    const std::string symbol = m_name.substr(0, dot);
    // "ABC.close" lists ABC.open, ABC.high, ABC.low and ABC.close. A name that begins with the dot
    // has no symbol and leaves the list empty.
    for (const char* field : {".open", ".high", ".low", ".close"}) group.push_back(symbol + field);
  }
  // Read before the list is moved into PressAnswer, after which its content can no longer be
  // relied on.
  const bool regroup = !group.empty();
  GestureAnswer drag = PressAnswer(std::move(group));
  drag.newMoveList = regroup;
  return drag;
}

void PriceSeries::OnLeftButtonUp(int x, int y) {
  if (!m_selectable || !m_visible || DrawRecords().empty() || m_control == nullptr) return;
  ChartView& control = *m_control;
  if (m_selected) {
    control.FireItemLeftClick(m_type, m_name);
    if (!InChart()) return;
  }
  const std::int64_t r = RecordUnder(*m_control, x);
  // A selected open, high or low series has reported its click by now, but its selection is not
  // changed here.
  if (r < 0 || m_name.find(".close") == std::string::npos) return;
  SelectOnRelease(control, HitsBar(r, y));
}

void PriceSeries::OnRightClick(int, int) {
  if (m_selected && m_control != nullptr) m_control->FireItemRightClick(m_type, m_name);
}

void PriceSeries::OnDoubleClick(int, int) {
  if (m_selected && m_control != nullptr) m_control->FireItemDoubleClick(m_type, m_name);
}

}  // namespace plotvane
