// The update engine of the chart control, the layout of its panels on resizing,
// the selection operations and the keeping of deleted series and panels until no
// walk over the panels can reach them.
#include <algorithm>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_series.h"

namespace plotvane {

void CPlotvaneCtrl::UpdateChart(bool skipLengthCheck) {
  if (!HasPanels()) return;
  const DeferDeletions keep(*this);
  m_interaction.m_crossLines.fill(-1);
  m_paramDialogOpen = 0;

  // Indicators marked for it are recalculated, or one marked for removal goes.
  if (m_needsRecalc && !m_fileBusy) {
    ResetCalculatedFlags();
    bool removedOne = false;
    for (int p = 0; p < kPanelCount && !removedOne; ++p) {
      if (!PanelAt(p).m_visible) continue;
      for (int i = 0; i < PanelAt(p).SeriesCount(); ++i) {
        ChartSeries* series = PanelAt(p).SeriesAt(i);
        if (!series->IsIndicator()) continue;
        if (series->m_removePending) {
          const std::string name = series->m_name;
          RemoveSeries(name);
          removedOne = true;
          break;
        }
        // The calculation is over when Calculate returns or throws, whatever
        // point the indicator stopped at.
        m_calculating = 1;
        try {
          series->Calculate();
        } catch (...) {
          m_calculating = 0;
          throw;
        }
        m_calculating = 0;
      }
    }
    if (!removedOne) {
      m_needsRecalc = 0;
      // Every indicator has read the changes: the next update's start from here.
      ++m_changeMarkEpoch;
      for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
        for (int i = 0; i < panel->SeriesCount(); ++i) {
          panel->SeriesAt(i)->OnChangesRead(m_changeMarkEpoch);
        }
      }
    }
  }

  // Drawings made on bars that were not in the chart find them once they come.
  PlaceWaitingDrawings();

  // Panels without series are dropped.
  if (!m_fileBusy) {
    if (m_painting) return;
    for (;;) {
      int empty = -1;
      for (int p = 0; p < kPanelCount && empty < 0; ++p) {
        if (PanelAt(p).m_visible && PanelAt(p).SeriesCount() == 0) empty = p;
      }
      if (empty < 0) break;
      RemovePanel(empty);
    }
  }

  // Every series brings its drawing copy up to date; the lengths are checked on
  // the way, so a failing check leaves the panels before it refreshed.
  if (m_painting) return;
  int reference = 0;
  for (int p = 0; p < kPanelCount; ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    // The panel's ranges are refreshed once, after its last series is copied.
    bool copied = false;
    for (int i = 0; i < panel.SeriesCount(); ++i) {
      ChartSeries& series = *panel.SeriesAt(i);
      if (!skipLengthCheck) {
        const int count = series.RecordCount();
        if (reference == 0) {
          reference = count;
        } else if (count != reference && !m_fileBusy && !series.IsIndicator() &&
                   m_props.ignoreSeriesLengthErrors != 1) {
          if (copied) panel.RefreshRanges();
          ThrowControlError(control_error::kSeriesLength);
        }
      }
      copied = copied || series.RecordCount() > 0;
      series.CopyToDrawing(false);
    }
    if (copied) panel.RefreshRanges();
    panel.RefreshObjects();
    panel.SetDirty();
  }

  DeselectAll();
  m_priceStyleExtent = 0;
  m_interaction.FreeForUpdate();
  if (m_infoBox) m_infoBox->Hide(true);

  m_bufferInvalid = 1;
  if (!m_painting) InvalidateControl();

  if (m_firstVisible > CountRecords() - 1) m_firstVisible = 0;
  if (m_firstVisible != m_lastScrollRecord && !m_painting) {
    m_lastScrollRecord = m_firstVisible;
    FireScroll();
  }
}

void CPlotvaneCtrl::OnSize(int width, int height) {
  const int plotHeight = height - 20;
  if (plotHeight < 1) return;
  if (!HasPanels()) {
    // Before the window's creation there is nothing to lay out yet.
  } else if (VisiblePanelCount() < 2) {
    PanelAt(0).m_bottom = plotHeight;
  } else {
    // A control that had no height yet has no proportions to keep.
    if (m_plotHeight > 0) {
      for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
        // Multiplied first, so that a bottom of whole pixels stays whole when the
        // height does not change.
        if (panel->m_visible) panel->m_bottom = panel->m_bottom * plotHeight / m_plotHeight;
      }
    }
    // The panels are stacked in their order: the last one shown reaches the
    // bottom, even while an arrangement has left a panel above it with a lower
    // top.
    int last = 0;
    for (int p = 0; p < kPanelCount; ++p) {
      if (PanelAt(p).m_visible) last = p;
    }
    ChartPanel& lowest = PanelAt(last);
    if (plotHeight - 2 > lowest.m_bottom) lowest.m_bottom = plotHeight;
    for (int p = 1; p < kPanelCount; ++p) {
      if (PanelAt(p).m_visible) PanelAt(p).m_top = PanelAt(p - 1).m_bottom;
    }
  }
  m_plotHeight = plotHeight;
  m_plotWidth = width;
  UpdateChart(true);
}

void CPlotvaneCtrl::Relayout() { OnSize(m_plotWidth, m_plotHeight + 20); }

void CPlotvaneCtrl::DeselectAll() {
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      ChartSeries& series = *panel->SeriesAt(i);
      if (series.m_selected) {
        series.m_selected = 0;
        panel->SetDirty();
      }
    }
    if (panel->DeselectObjects()) panel->SetDirty();
  }
}

int CPlotvaneCtrl::CountSelected() const {
  int count = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->SeriesCount(); ++i) count += panel->SeriesAt(i)->m_selected ? 1 : 0;
    count += panel->CountSelectedObjects();
  }
  return count;
}

void CPlotvaneCtrl::ResetCalculatedFlags() {
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->SeriesCount(); ++i) panel->SeriesAt(i)->m_calculated = 0;
  }
}

// ---------------------------------------------------------------------------
// Deleted series and panels

void CPlotvaneCtrl::RetireSeries(std::unique_ptr<ChartSeries> series) {
  if (series == nullptr) return;
  ++m_seriesEpoch;
  if (m_priceSeries == series.get()) m_priceSeries = nullptr;
  m_retiredSeries.push_back(std::move(series));
  if (m_deferDepth == 0) FreeRetired();
}

void CPlotvaneCtrl::RetirePanel(std::unique_ptr<ChartPanel> panel) {
  if (panel == nullptr) return;
  m_interaction.PanelRemoved(panel.get(), m_panels.empty() ? nullptr : m_panels[0].get());
  m_retiredPanels.push_back(std::move(panel));
  if (m_deferDepth == 0) FreeRetired();
}

void CPlotvaneCtrl::FreeRetired() {
  // Destroying a series or a panel calls out to nothing, so the lists cannot grow
  // while they are emptied; they are swapped out all the same.
  std::vector<std::unique_ptr<ChartSeries>> series;
  series.swap(m_retiredSeries);
  std::vector<std::unique_ptr<ChartPanel>> panels;
  panels.swap(m_retiredPanels);
}

}  // namespace plotvane
