/*
 * Raises control errors as automation exceptions, counts the shown panels and picks the bars that
 * drawings stand on. Placing the waiting drawings builds on that pick: the bars are compared with
 * the count and newest date of the previous attempt, and only a difference starts a walk over the
 * panels' drawings, hidden panels included.
 */
#include "chartcontrol/model/chart_view.h"

#include <algorithm>

#include "platform/automation/dispatch.h"

namespace plotvane {

ChartView::ChartView() = default;

ChartView::~ChartView() = default;

void ChartView::ThrowControlError(std::int32_t number, const std::string& text) const {
  throw platform::automation::AutomationError(platform::automation::controlError(number), text);
}

void ChartView::ThrowControlError(const ControlErrorInfo& error) const {
  ThrowControlError(error.number, std::string(error.text));
}

ChartBars ChartView::DrawingBars() const {
  const ChartSeries* dates = nullptr;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      const ChartSeries& series = *panel->SeriesAt(i);
      if (series.m_indicatorType != -1) continue;
      // Strictly greater, so with lengths 300, 500 and 500 the first 500 stays chosen.
      if (dates == nullptr || series.RecordCount() > dates->RecordCount()) dates = &series;
    }
  }
  if (dates == nullptr) return {};
  return ChartBars(dates->Records(), dates->FirstBarOpenedByTick(), m_props.barInterval,
                   dates->DatesAscending());
}

void ChartView::PlaceWaitingDrawings() {
  if (!m_drawingsWaiting) return;
  const ChartBars bars = DrawingBars();
  const int count = bars.Count();
  const double lastDate = count > 0 ? bars.LastDate() : 0.0;
  // NoteDrawingsWaiting sets the remembered count to -1, which differs from any real count, so a
  // newly waiting drawing gets its try even on unchanged bars.
  if (count == m_waitingTriedBars && lastDate == m_waitingTriedLastDate) return;
  m_waitingTriedBars = count;
  m_waitingTriedLastDate = lastDate;
  bool waiting = false;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (const ChartPanel::DrawingList* list :
         {&panel->Symbols(), &panel->Studies(), &panel->Texts()}) {
      for (const std::unique_ptr<PanelDrawing>& drawing : *list) {
        if (!drawing->Waiting()) continue;
        PlaceOnBars(*drawing, bars);
        waiting = waiting || drawing->Waiting();
      }
    }
  }
  // Stays set while any drawing still lacks its bars, so the next change of bars tries again.
  m_drawingsWaiting = waiting;
}

int ChartView::VisiblePanelCount() const {
  return static_cast<int>(std::count_if(m_panels.begin(), m_panels.end(),
                                        [](const auto& panel) { return panel->m_visible != 0; }));
}

}  // namespace plotvane
