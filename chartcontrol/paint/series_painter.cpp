// What every series does around its paint, the clip to its own panel, and the
// painter of each series kind.
#include "chartcontrol/paint/series_painter.h"

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/line_series.h"
#include "chartcontrol/paint/line_series_painter.h"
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

namespace {

// Calls `call` with the painter of the series' kind, if it has one: a line or
// volume series is drawn by a line painter, the other kinds paint themselves.
template <typename Call>
void withPainterOf(ChartSeries& series, Call call) {
  if (const auto* line = dynamic_cast<const LineSeries*>(&series)) {
    LineSeriesPainter painter(*line);
    call(painter);
    return;
  }
  if (auto* painter = dynamic_cast<SeriesPainter*>(&series)) call(*painter);
}

}  // namespace

void PaintSeries(ChartSeries& series, platform::canvas::Canvas& dc) {
  withPainterOf(series, [&dc](SeriesPainter& painter) { painter.Paint(dc); });
}

void DrawSeriesSelection(ChartSeries& series, platform::canvas::Canvas& dc) {
  withPainterOf(series, [&dc](SeriesPainter& painter) { painter.DrawSelection(dc); });
}

}  // namespace plotvane
