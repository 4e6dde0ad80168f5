// The value queries of the chart control: extremes of a series, records by date,
// the value under a pixel, series names and visibility, the crossing of two
// series and the price styles' value tables.
#include <algorithm>
#include <cmath>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

namespace {

// The largest (or, with `highest` false, the smallest) value of a series' drawing
// copy, over all of it or over the visible window.
double seriesExtreme(const CPlotvaneCtrl& control, const std::string& name, bool ignoreZero,
                     bool visibleOnly, bool highest) {
  // An unknown name gives kNullValue, while a series that exists but holds no records gives 0.0.
  const int panel = control.FindPanelOfSeries(name);
  if (panel < 0) return kNullValue;
  const ChartSeries& series = *control.m_panels[static_cast<std::size_t>(panel)]->FindSeries(name);
  const std::vector<SeriesRecord>& records = series.DrawRecords();
  const auto n = static_cast<std::int64_t>(records.size());
  double result = n > 0 ? records.front().Value : 0.0;
  std::int64_t begin = 0;
  std::int64_t end = n;
  if (visibleOnly) {
    // The window counts records from 0 and its end is exclusive. It is fitted to this series
    // because it may reach past the records the series has: with 100 records and a window of 90 to
    // 120, indices 90 to 99 are scanned.
    begin = std::clamp<std::int64_t>(control.m_firstVisible, 0, n);
    end = std::clamp<std::int64_t>(control.m_lastVisible, 0, n);
    if (control.m_lastVisible > 0 && control.m_firstVisible >= 0 && control.m_firstVisible < n) {
      // The search must start from a value inside the window. Starting from the series' first
      // record would let a value outside the window win.
      result = records[static_cast<std::size_t>(control.m_firstVisible)].Value;
      // The scan below from the window's first record, without reading again the
      // records the series has already read for it.
      if (!ignoreZero && begin < end) {
        const ChartSeries::ValueExtent extent = series.ExtentFromFirst(begin, end);
        return highest ? extent.max : extent.min;
      }
    }
  }
  for (std::int64_t i = begin; i < end; ++i) {
    const double v = records[static_cast<std::size_t>(i)].Value;
    if (ignoreZero && v == 0.0) continue;
    if (highest ? v > result : v < result) result = v;
  }
  return result;
}

// Compares the pair of records at indices d - 1 and d, so d must be at least 1. The order of the
// two values has to flip strictly: a going 10 to 12 against b at 11 crosses, but a pair with equal
// values at either end does not.
bool crosses(const ChartSeries& a, const ChartSeries& b, std::int64_t d) {
  const double a0 = a.ValueAt(d - 1);
  const double a1 = a.ValueAt(d);
  const double b0 = b.ValueAt(d - 1);
  const double b1 = b.ValueAt(d);
  return (a1 > b1 && a0 < b0) || (a1 < b1 && a0 > b0);
}

}  // namespace

double CPlotvaneCtrl::GetSeriesMax(const std::string& name, bool ignoreZero,
                                   bool visibleOnly) const {
  return seriesExtreme(*this, name, ignoreZero, visibleOnly, true);
}

double CPlotvaneCtrl::GetSeriesMin(const std::string& name, bool ignoreZero,
                                   bool visibleOnly) const {
  return seriesExtreme(*this, name, ignoreZero, visibleOnly, false);
}

// The date must match exactly as a double. Panels are searched in order and the first match wins;
// the number returned counts from 1 within the series that matched, so a match at index 0 gives 1.
std::int32_t CPlotvaneCtrl::GetRecordByJDate(double jDate) const {
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      const std::vector<SeriesRecord>& records = panel->SeriesAt(i)->Records();
      for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].JDate == jDate) return static_cast<std::int32_t>(r + 1);
      }
    }
  }
  return typelib::dtNullValue;
}

double CPlotvaneCtrl::GetYValueByPixel(std::int32_t pixel) const {
  const ChartPanel* found = nullptr;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    // Both edges are excluded after truncation: a panel from 100.7 to 200.3 takes pixels 101 to
    // 199.
    if (std::trunc(panel->m_top) < pixel && pixel < std::trunc(panel->m_bottom)) {
      found = panel.get();
      break;
    }
  }
  if (found == nullptr && VisiblePanelCount() > 0) {
    const ChartPanel& lowest = PanelAt(LowestPanel());
    if (m_interaction.mouseY > lowest.m_top) found = &lowest;
  }
  // Without a panel the answer is 0.0, not kNullValue.
  return found != nullptr ? found->PixelToValue(pixel) : 0.0;
}

// The index counts from 0 through the visible panels in order, hidden series included. With panels
// of 2 and 3 series, index 3 is the second series of the second panel; hiding the first panel
// shifts the numbering.
std::string CPlotvaneCtrl::SeriesName(std::int32_t index) const {
  if (index < 0) return {};
  std::int32_t position = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i, ++position) {
      if (position == index) return panel->SeriesAt(i)->m_name;
    }
  }
  return {};
}

bool CPlotvaneCtrl::SeriesVisible(const std::string& name) const {
  const ChartSeries* series = FindVisibleSeries(name);
  return series != nullptr && series->m_visible != 0;
}

void CPlotvaneCtrl::SetSeriesVisible(const std::string& name, bool visible) {
  ChartSeries* series = FindVisibleSeries(name);
  if (series != nullptr) {
    series->m_visible = visible ? 1 : 0;
    UpdateChart(true);
  }
  SetModifiedFlag();
}

void CPlotvaneCtrl::SetSeriesUpDownColors(const std::string& name, std::int32_t upColor,
                                          std::int32_t downColor) {
  ChartSeries* series = FindVisibleSeries(name);
  // An unknown name changes nothing, so neither the update nor the modified flag follows.
  if (series == nullptr) return;
  series->m_upColor = upColor;
  series->m_downColor = downColor;
  Changed = 1;
  UpdateChart(true);
  SetModifiedFlag();
}

void CPlotvaneCtrl::EnumSeries() {
  // By position, read afresh for every event: a handler may add or remove series.
  for (std::size_t p = 0; p < m_panels.size(); ++p) {
    for (int i = 0; i < m_panels[p]->SeriesCount(); ++i) {
      const ChartSeries& series = *m_panels[p]->SeriesAt(i);
      // The name is copied because the handler may remove the series, after which the reference
      // must not be used.
      const std::string name = series.m_name;
      FireEnumSeries(name, static_cast<std::int32_t>(p), series.m_type);
    }
  }
}

// Walks back from the given record to the nearest crossing at or before it. Records count from 1
// and d from 0: for record 10 of 50, d starts at 9 and compares the 9th and 10th records; a
// crossing there returns 10.
std::int32_t CPlotvaneCtrl::CrossOverRecord(std::int32_t record, const std::string& series1,
                                            const std::string& series2) const {
  const ChartSeries* a = FindVisibleSeries(series1);
  if (a == nullptr) ThrowControlError(control_error::kSeries1NotFound);
  const ChartSeries* b = FindVisibleSeries(series2);
  if (b == nullptr) ThrowControlError(control_error::kSeries2NotFound);
  // The pair of the first and second record is never looked at.
  for (std::int64_t d = std::min<std::int64_t>(record, CountRecords()) - 1; d > 1; --d) {
    if (crosses(*a, *b, d)) return static_cast<std::int32_t>(d + 1);
  }
  return typelib::dtNullValue;
}

double CPlotvaneCtrl::CrossOverValue(std::int32_t record, const std::string& series1,
                                     const std::string& series2) const {
  const ChartSeries* a = FindVisibleSeries(series1);
  if (a == nullptr) ThrowControlError(control_error::kSeries1NotFound);
  const ChartSeries* b = FindVisibleSeries(series2);
  if (b == nullptr) ThrowControlError(control_error::kSeries2NotFound);
  std::int64_t d = std::min<std::int64_t>(record, CountRecords()) - 1;
  // At least three records are needed, since d = 2 is the earliest pair considered.
  if (d <= 1) return kNullValue;
  // Without a crossing the walk ends at the pair of the second and third record.
  while (d > 2 && !crosses(*a, *b, d)) --d;
  // e and f are the changes of the two series over the pair, taken as slopes of straight lines.
  const double e = a->ValueAt(d) - a->ValueAt(d - 1);
  const double f = b->ValueAt(d) - b->ValueAt(d - 1);
  // Parallel lines have no meeting point, and the division below would be by zero.
  if (f == e) return kNullValue;
  // The value where the two lines meet; the e * f terms cancel out. For a going 10 to 14 and b
  // going 13 to 11, e = 4 and f = -2, giving (18 * -2 - 9 * 4) / -6 = 12. If the walk found no
  // crossing, the meeting point can lie outside the pair.
  return ((a->ValueAt(d) + e) * f - (b->ValueAt(d) + f) * e) / (f - e);
}

// Reads what KeepSeriesLayout stored when a price style was last painted, so the answer follows
// painting, not the series' current records. Any table number other than 1 or 2 selects the third.
double CPlotvaneCtrl::GetPriceStyleValue(int table, std::int32_t record) const {
  const std::vector<SeriesRecord>& entries = table == 1   ? m_priceStyleTable1
                                             : table == 2 ? m_priceStyleTable2
                                                          : m_priceStyleTable3;
  // The test for record < 1 comes first, as a negative number cast to size_t would become huge.
  if (record < 1 || static_cast<std::size_t>(record) > entries.size()) return kNullValue;
  return entries[static_cast<std::size_t>(record - 1)].Value;
}

double CPlotvaneCtrl::GetPriceStyleValueByJDate(int table, double jDate) const {
  const std::vector<SeriesRecord>& entries = table == 1   ? m_priceStyleTable1
                                             : table == 2 ? m_priceStyleTable2
                                                          : m_priceStyleTable3;
  if (entries.empty()) return kNullValue;
  // Dates are compared as formatted text, so two Julian dates that format alike match even when
  // the doubles differ, unlike in GetRecordByJDate. The first matching entry wins.
  const std::string wanted = FromJulianDate(jDate);
  for (const SeriesRecord& entry : entries) {
    if (FromJulianDate(entry.JDate) == wanted) return entry.Value;
  }
  return kNullValue;
}

}  // namespace plotvane
