// What every series does around its paint, the clip to its own panel, and the
// paint of a series through the painter it holds.
#include "chartcontrol/paint/series_painter.h"

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

void SeriesPainter::ClipToPanel(platform::canvas::Canvas& dc, const ChartSeries& series) {
  m_savedDC = dc.SaveDC();
  const ChartPanel* panel = series.m_panel;
  if (panel == nullptr) return;
  const PixelRect& rect = panel->m_rect;
  const ChartView* control = series.Control();
  const int clientBottom = control != nullptr ? control->State().m_plotHeight + 20 : rect.bottom;
  dc.ExcludeClipRect(CanvasRect(panel->m_scaleRect));
  dc.ExcludeClipRect(rect.left, 0, rect.right, rect.top);
  dc.ExcludeClipRect(rect.left, rect.bottom, rect.right, clientBottom);
}

void SeriesPainter::RestoreClip(platform::canvas::Canvas& dc) { dc.RestoreDC(m_savedDC); }

SeriesLayout PaintSeries(ChartSeries& series, platform::canvas::Canvas& dc) {
  if (SeriesPainter* painter = series.Painter()) return painter->Paint(dc);
  return {};
}

void DrawSeriesSelection(ChartSeries& series, platform::canvas::Canvas& dc) {
  if (SeriesPainter* painter = series.Painter()) painter->DrawSelection(dc);
}

}  // namespace plotvane
