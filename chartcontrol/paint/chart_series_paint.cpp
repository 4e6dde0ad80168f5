// What every series does around its paint: the clip to its own panel.
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

void ChartSeries::ClipToPanel(platform::canvas::Canvas& dc) {
  // Saved before the panel check, so RestoreClip has a state to return to even without a panel.
  m_savedDC = dc.SaveDC();
  if (m_panel == nullptr) return;
  const PixelRect& rect = m_panel->m_rect;
  const ChartView* control = Control();
  // Takes in the 20-pixel date axis under the plot; without a control the strip excluded below the
  // panel is empty.
  const int clientBottom = control != nullptr ? control->m_plotHeight + 20 : rect.bottom;
  dc.ExcludeClipRect(CanvasRect(m_panel->m_scaleRect));
  dc.ExcludeClipRect(rect.left, 0, rect.right, rect.top);
  dc.ExcludeClipRect(rect.left, rect.bottom, rect.right, clientBottom);
}

// m_savedDC holds one state, so a ClipToPanel needs its RestoreClip before the next.
void ChartSeries::RestoreClip(platform::canvas::Canvas& dc) { dc.RestoreDC(m_savedDC); }

}  // namespace plotvane
