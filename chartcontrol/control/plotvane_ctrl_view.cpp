// The record window and view members of the chart control: zooming, the visible
// window's ends, record lookups by number and date, and pixel positions of
// records and values.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chartcontrol/control/plotvane_ctrl.h"

namespace plotvane {

namespace {

// A pixel position as the interface returns it: truncated, and held inside the
// 32-bit range however far off the chart the record or value lies.
std::int32_t wholePixel(double x) {
  // Clamping passes a NaN through, and converting one to an integer is undefined, so it is
  // answered first.
  if (std::isnan(x)) return -1;
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // Clamping before the cast keeps the conversion defined: 12.9 gives 12, and 1e12 gives
  // 2147483647.
  return static_cast<std::int32_t>(std::clamp(std::trunc(x), kLowest, kHighest));
}

}  // namespace

void CPlotvaneCtrl::ZoomIn(std::int32_t records) {
  if (m_painting) return;
  // Both ends move inward, so twice the number must be less than the width. A width of 100 allows
  // 40, leaving 20 records, but refuses 50.
  if (records > 0 &&
      static_cast<std::int64_t>(m_lastVisible) - m_firstVisible - records > records) {
    m_firstVisible += records;
    m_lastVisible -= records;
  }
  ClampWindowToRecords();
  UpdateChart(false);
  FireZoom();
}

void CPlotvaneCtrl::ZoomOut(std::int32_t records) {
  const int count = CountRecords();
  if (m_painting) return;
  std::int64_t first = m_firstVisible;
  std::int64_t last = m_lastVisible;
  if (records > 0) {
    // With 60 records, 5 to 50 widened by 10 cannot move its start that far: it becomes 0 to 50
    // with price style 0, and 5 to 60 with another style.
    if (first - records >= 0) {
      first -= records;
      last += records;
    } else if (m_working.priceStyle != 0 && last < count) {
      last += records;
    } else {
      first = 0;
    }
  }
  last = std::min<std::int64_t>(last, count);
  m_firstVisible = static_cast<int>(first);
  m_lastVisible = static_cast<int>(std::max<std::int64_t>(last, 0));
  ClampWindowToRecords();
  UpdateChart(false);
  FireZoom();
}

void CPlotvaneCtrl::ResetZoom() {
  m_firstVisible = 0;
  m_lastVisible = CountRecords();
  UpdateChart(false);
  FireZoom();
}

void CPlotvaneCtrl::ZoomUserDefined() { m_interaction.ArmZoom(); }

void CPlotvaneCtrl::SetFirstVisibleRecord(std::int32_t record) {
  // Records count from 1, while m_firstVisible counts from 0 and m_lastVisible is the end just
  // past the window. Records 11 to 50 are thus held as 10 and 50. The start must stay before the
  // last visible record.
  if (record <= 0 || record > CountRecords() || record >= m_lastVisible) return;
  m_firstVisible = record - 1;
  ClampWindowToRecords();
  UpdateChart(true);
  Changed = 1;
}

void CPlotvaneCtrl::SetLastVisibleRecord(std::int32_t record) {
  if (record <= 0 || record > CountRecords() || record <= m_firstVisible) return;
  m_lastVisible = record;
  ClampWindowToRecords();
  UpdateChart(true);
  Changed = 1;
}

double CPlotvaneCtrl::GetValue(const std::string& name, std::int32_t record) const {
  const ChartSeries* series = FindVisibleSeries(name);
  // An unknown name gives kNullValue, as in the other lookups here.
  return series != nullptr ? series->ValueAt(static_cast<std::int64_t>(record) - 1) : kNullValue;
}

double CPlotvaneCtrl::GetJDate(const std::string& name, std::int32_t record) const {
  const ChartSeries* series = FindVisibleSeries(name);
  return series != nullptr ? series->DateAt(static_cast<std::int64_t>(record) - 1) : kNullValue;
}

double CPlotvaneCtrl::GetValueByJDate(const std::string& name, double jDate) const {
  const ChartSeries* series = FindVisibleSeries(name);
  return series != nullptr ? series->ValueByDate(jDate) : kNullValue;
}

std::int32_t CPlotvaneCtrl::GetXPixel(std::int32_t record) const {
  // The first panel answers for the whole chart, and a value is placed on that panel's scale. A
  // result of -1 can also be a real position just off the edge.
  if (m_panels.empty() || !PanelAt(0).m_visible) return -1;
  return wholePixel(PanelAt(0).RecordToPixel(record, false));
}

std::int32_t CPlotvaneCtrl::GetYPixel(double value) const {
  if (m_panels.empty() || !PanelAt(0).m_visible) return -1;
  return wholePixel(PanelAt(0).ValueToPixel(value));
}

}  // namespace plotvane
