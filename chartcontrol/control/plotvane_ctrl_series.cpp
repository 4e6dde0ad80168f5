// The panel and series members of the chart control: making panels visible,
// creating series, appending values and ticks, editing, clearing and removing
// series, and scrolling the record window.
#include <algorithm>
#include <cmath>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/line_series.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/line_series_painter.h"
#include "chartcontrol/paint/price_series_painter.h"
#include "chartcontrol/styles/price_style_renderer.h"

namespace plotvane {

namespace {

// What a member that writes a record keeps of a value: a value that is not a
// finite number is a missing one, so that the indicators pass over it.
double StoredValue(double value) { return std::isfinite(value) ? value : kNullValue; }

}  // namespace

// ---------------------------------------------------------------------------
// Lookups over the panels

// The panel searches keep the best top found so far as a whole pixel; a panel
// replaces it only when strictly better, so ties go to the lower index.
int CPlotvaneCtrl::PanelBelowY(double y) const {
  int found = -1;
  double best = 100000.0;
  for (std::size_t p = 0; p < m_panels.size(); ++p) {
    const ChartPanel& panel = *m_panels[p];
    // A top equal to y does not count. Tops of 120.7 and then 120.3 leave the first panel found,
    // because 120.3 is not below the kept 120.
    if (panel.m_visible && panel.m_top > y && panel.m_top < best) {
      best = std::trunc(panel.m_top);
      found = static_cast<int>(p);
    }
  }
  return found;
}

int CPlotvaneCtrl::PanelAboveY(double y) const {
  int found = -1;
  // Starts below zero so that a panel whose top is 0.0 can still be found.
  double best = -1.0;
  for (std::size_t p = 0; p < m_panels.size(); ++p) {
    const ChartPanel& panel = *m_panels[p];
    if (panel.m_visible && panel.m_top < y && panel.m_top > best) {
      best = std::trunc(panel.m_top);
      found = static_cast<int>(p);
    }
  }
  return found;
}

int CPlotvaneCtrl::LowestPanel() const {
  int found = -1;
  double best = -1.0;
  for (std::size_t p = 0; p < m_panels.size(); ++p) {
    const ChartPanel& panel = *m_panels[p];
    if (panel.m_visible && panel.m_top > best) {
      best = std::trunc(panel.m_top);
      found = static_cast<int>(p);
    }
  }
  return found;
}

int CPlotvaneCtrl::FindPanelOfSeries(std::string_view name) const {
  return m_lookupCache.FindInAll(m_panels, m_seriesLayoutEpoch, name).panel;
}

ChartSeries* CPlotvaneCtrl::FindSeriesInAnyPanel(std::string_view name) const {
  return m_lookupCache.FindInAll(m_panels, m_seriesLayoutEpoch, name).series;
}

ChartSeries* CPlotvaneCtrl::FindVisibleSeries(std::string_view name) const {
  return m_lookupCache.FindVisible(m_panels, m_seriesLayoutEpoch, name).series;
}

int CPlotvaneCtrl::CountRecords() const {
  int count = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      const ChartSeries& series = *panel->SeriesAt(i);
      // The longest series with type -1 in a visible panel sets the count: lengths of 100 and 90
      // give 100, and no such series gives 0. The scroll and zoom members use this as the upper
      // limit of the window.
      if (series.m_indicatorType == -1) count = std::max(count, series.RecordCount());
    }
  }
  return count;
}

// ---------------------------------------------------------------------------
// The record window

void CPlotvaneCtrl::ClampWindowToRecords() {
  // Only lowers the end of the window, so records appended past it stay outside until a caller
  // moves the end.
  m_lastVisible = std::min(m_lastVisible, CountRecords());
  KeepWindowInOrder();
}

// ---------------------------------------------------------------------------
// Panels

int CPlotvaneCtrl::AddChartPanel() {
  // Counts the visible panels and opens the slot after them, taking half the height of the panel
  // above. The result is the new index, or -1 when every slot is taken or there are no panels. The
  // chart is not updated here.
  if (!HasPanels()) return -1;
  int count = 0;
  bool staysVisible = true;
  ChartSeries* volume = nullptr;
  ChartPanel* volumeFrom = nullptr;
  for (int p = 0; p < kPanelCount; ++p) {
    ChartPanel& panel = PanelAt(p);
    if (panel.m_visible) {
      ++count;
    } else if (staysVisible) {
      // The volume series of the panel above the new one moves down into it.
      if (p > 0) {
        ChartPanel& above = PanelAt(p - 1);
        for (int i = 0; i < above.SeriesCount(); ++i) {
          if (IsVolumeName(above.SeriesAt(i)->m_name)) {
            volume = above.SeriesAt(i);
            volumeFrom = &above;
          }
        }
      }
      staysVisible = false;
    }
    panel.SetVisible(staysVisible);
    // From the first hidden slot on, each panel is hidden and emptied, so the new panel starts
    // without series left over from earlier use.
    if (!staysVisible) panel.ReleaseSeries();
  }
  if (count >= kPanelCount) return -1;

  ChartPanel& added = PanelAt(count);
  added.SetVisible(true);
  if (count == 0) {
    added.m_top = 0.0;
  } else {
    ChartPanel& above = PanelAt(count - 1);
    // A panel from 200 to 400 is cut at 300, and the new one runs from 300 to the bottom of the
    // plot.
    above.m_bottom = above.m_top + (above.m_bottom - above.m_top) * 0.5;
    added.m_top = above.m_bottom;
  }
  added.m_bottom = m_plotHeight;
  for (int p = 0; p < kPanelCount; ++p) PanelAt(p).m_index = p;

  if (volume != nullptr) {
    // That very series changes hands, not the first of its name.
    added.AppendSeries(volumeFrom->TakeSeries(volume));
    // The panel has lost a series its range may have come from; a tiny range with the maximum
    // above the minimum stands in until the ranges are refreshed.
    volumeFrom->m_max = 1e-07;
    volumeFrom->m_min = 1e-08;
  }
  return count;
}

void CPlotvaneCtrl::RemovePanel(int index) {
  if (!HasPanels() || index < 0 || index >= kPanelCount) return;
  // Ownership is taken before the erase, which would otherwise destroy the panel while its
  // drawings and series still have to be released. Later panels move down one slot, so indexes
  // held by a caller no longer fit.
  std::unique_ptr<ChartPanel> removed = std::move(m_panels[static_cast<std::size_t>(index)]);
  m_panels.erase(m_panels.begin() + index);
  NoteSeriesLayoutChange();
  removed->ReleaseDrawings();
  removed->ReleaseSeries();
  // Keeps the vector at its full length; the loops up to kPanelCount index it without checking its
  // size.
  m_panels.push_back(std::make_unique<ChartPanel>());
  m_panels.back()->Attach(this);
  RetirePanel(std::move(removed));
  for (int p = 0; p < kPanelCount; ++p) PanelAt(p).m_index = p;
  // Relayout ends in UpdateChart, which may drop another empty panel by calling this function
  // again. The vector must therefore be refilled and renumbered before this point.
  Relayout();
  Changed = 1;
}

// ---------------------------------------------------------------------------
// Series

int CPlotvaneCtrl::PanelForNewSeries(int panel) {
  if (!HasPanels()) return -1;
  const int last = VisiblePanelCount() - 1;
  // A request outside the visible panels falls back to the last one: with three visible, 7 and -1
  // both give 2.
  if (panel <= last && panel >= 0) return panel;
  if (last < 0) return 0;  // hidden until the first AddChartPanel, which discards it
  if (last < kPanelCount - 1) return last;
  return AddChartPanel();  // all 25 are in use: -1
}

int CPlotvaneCtrl::AddSeries(const std::string& name, std::int32_t type, std::int32_t panel) {
  if (!HasPanels()) return -1;
  const int index = PanelForNewSeries(panel);
  if (index < 0) return index;
  PanelAt(index).Attach(this);
  CreateSeries(index, type, name);
  return index;
}

void CPlotvaneCtrl::CreateSeries(int panel, std::int32_t type, const std::string& name) {
  ChartPanel& target = PanelAt(panel);
  std::unique_ptr<ChartSeries> series;
  switch (type) {
    case typelib::stStockBarChart:
    case typelib::stCandleChart:
    case typelib::stStockBarChartHLC: {
      auto price = std::make_unique<PriceSeries>(name, type, 4, &target);
      // The painter keeps to the concrete series object, so it is made while the typed pointer is
      // still at hand. Moving the pointer into the base type afterwards does not move the object.
      GivePainter(*price, std::make_unique<PriceSeriesPainter>(*price, &CreatePriceStylePainter));
      series = std::move(price);
      break;
    }
    case typelib::stLineChart:
    case typelib::stVolumeChart: {
      auto line = std::make_unique<LineSeries>(name, type, 1, &target);
      GivePainter(*line, std::make_unique<LineSeriesPainter>(*line));
      series = std::move(line);
      break;
    }
    default: break;
  }
  // The local pointer is empty after the move, so the series is attached through what AppendSeries
  // returns. A type not listed above adds nothing.
  if (series != nullptr) target.AppendSeries(std::move(series))->Attach(this);
  Changed = 1;
}

void CPlotvaneCtrl::AppendValueCore(const std::string& name, double jDate, double value,
                                    bool tick) {
  value = StoredValue(value);
  const std::int32_t maxRecords = m_props.maxDisplayRecords;
  // With a limit of 100, a window from 20 to 150 becomes 50 to 150. The difference is taken in 64
  // bits so that it cannot overflow.
  if (maxRecords > 0 && static_cast<std::int64_t>(m_lastVisible) - m_firstVisible > maxRecords) {
    m_firstVisible = m_lastVisible - maxRecords;
  }
  ChartSeries* series = FindVisibleSeries(name);
  if (series == nullptr) return;
  if (tick) {
    series->AppendTick(jDate, value);
    m_newestTickDate = jDate;
  } else {
    series->AppendRecord(jDate, value);
  }
  if (!m_movingSeries) {
    const std::size_t needed = static_cast<std::size_t>(std::max(m_lastVisible, 0));
    // The colours only grow here, and new entries get -1; existing ones keep their value. Nothing
    // is recalculated yet: the flag leaves that to the next UpdateChart.
    if (m_barColors.size() < needed) m_barColors.resize(needed, -1);
    m_needsRecalc = 1;
  }
  Changed = 1;
}

void CPlotvaneCtrl::AppendValue(const std::string& name, double jDate, double value) {
  AppendValueCore(name, jDate, value, false);
}

void CPlotvaneCtrl::AppendValueAsTick(const std::string& name, double jDate, double value) {
  AppendValueCore(name, jDate, value, true);
}

void CPlotvaneCtrl::EditValue(const std::string& name, double jDate, double value) {
  ChartSeries* series = FindVisibleSeries(name);
  if (series == nullptr) return;
  series->EditValueByDate(jDate, StoredValue(value));
  m_needsRecalc = 1;
  Changed = 1;
}

void CPlotvaneCtrl::EditValueByRecord(const std::string& name, std::int32_t record, double value) {
  ChartSeries* series = FindVisibleSeries(name);
  if (series == nullptr) return;
  // Callers number records from 1, the series from 0. Widening first keeps the subtraction from
  // overflowing at the lowest 32-bit number.
  series->EditValueAt(static_cast<std::int64_t>(record) - 1, StoredValue(value));
  m_needsRecalc = 1;
  Changed = 1;
}

void CPlotvaneCtrl::ClearValues(const std::string& name) {
  bool found = false;
  // Empties every series of that name in the visible panels, whereas RemoveSeries stops at the
  // first. If none matches, the window and the recalculation flag stay as they were.
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      ChartSeries& series = *panel->SeriesAt(i);
      if (!NameEquals(series.m_name, name)) continue;
      series.ClearRecords();
      found = true;
    }
  }
  if (!found) return;
  m_calculating = 0;
  m_needsRecalc = 1;
  m_lastVisible = 0;
}

void CPlotvaneCtrl::RemoveSeries(const std::string& name) {
  // Cleared first because RemoveSeriesFrom can lead back into UpdateChart, which would start a
  // recalculation if the flag were still set. UpdateChart itself calls this in the middle of its
  // own recalculation loop.
  m_needsRecalc = 0;
  if (!HasPanels()) return;
  for (int p = 0; p < kPanelCount; ++p) {
    if (!PanelAt(p).m_visible) continue;
    if (const ChartSeries* found = PanelAt(p).FindSeries(name)) {
      RemoveSeriesFrom(p, *found, name);
      return;
    }
  }
}

// The name is taken by value because the series is renamed before the event that reports it. After
// RetireSeries the series reference must not be used: the object is freed at once unless deletions
// are being deferred.
void CPlotvaneCtrl::RemoveSeriesFrom(int index, const ChartSeries& series,
                                     std::string removedName) {
  ChartPanel& panel = PanelAt(index);
  const double removedTop = panel.m_top;
  if (std::unique_ptr<ChartSeries> taken = panel.TakeSeries(&series)) {
    taken->Rename({});
    RetireSeries(std::move(taken));
  }
  const int left = panel.SeriesCount();
  if (left == 0 && VisiblePanelCount() > 1) {
    // The panel below grows up into the space; the lowest panel has none below
    // it, and the relayout stretches the one above to the bottom instead.
    const int below = PanelBelowY(removedTop);
    // Must come before RemovePanel, which shifts the slots. It matters most when slot 0 goes,
    // since OnSize sets tops only from slot 1 on and would leave the new first panel where it was.
    if (below >= 0) PanelAt(below).m_top = removedTop;
    RemovePanel(index);
  }
  if (left == 0) UpdateChart(false);
  FireDeleteSeries(removedName);
}

void CPlotvaneCtrl::ScrollLeft(std::int32_t records) {
  if (m_painting) return;
  if (records > 0) {
    std::int64_t first = m_firstVisible;
    std::int64_t last = m_lastVisible;
    // A window of 30 to 80 scrolled by 10 becomes 20 to 70. Scrolled by 40 it stops at the start
    // as 0 to 50, keeping its width unless there are fewer records.
    if (first - records > 0) {
      first -= records;
      last -= records;
    } else {
      last -= first;
      first = 0;
      last = std::min<std::int64_t>(last, CountRecords());
    }
    m_firstVisible = static_cast<int>(first);
    m_lastVisible = static_cast<int>(last);
  }
  ClampWindowToRecords();
  // No scroll event is raised here: UpdateChart does it when the first visible record differs from
  // the last one reported.
  UpdateChart(false);
}

void CPlotvaneCtrl::ScrollRight(std::int32_t records) {
  if (m_painting) return;
  if (records > 0) {
    const int count = CountRecords();
    // With 500 records, a window of 400 to 450 scrolled by 30 becomes 430 to 480. Scrolled by 80,
    // only its end moves, to 500.
    if (static_cast<std::int64_t>(m_lastVisible) + records <= count) {
      m_firstVisible += records;
      m_lastVisible += records;
    } else {
      m_lastVisible = count;
      m_firstVisible = std::max(m_firstVisible, 0);
    }
  }
  ClampWindowToRecords();
  UpdateChart(false);
}

void CPlotvaneCtrl::SetBarInterval(std::int32_t minutes) {
  // Zero or a negative number leaves the interval alone.
  if (minutes > 0) m_props.barInterval = minutes;
  SetModifiedFlag();
}

void CPlotvaneCtrl::OnBarStartTimeChanged() {
  m_working.barStartTime = m_props.barStartTime;
  SetModifiedFlag();
}

}  // namespace plotvane
