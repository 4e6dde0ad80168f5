#include "platform/canvas/canvas_arcs.h"

#include "platform/canvas/canvas.h"

namespace platform::canvas {

// The start point only fixes where a styled outline's pattern would begin; the
// canvas draws ellipse outlines solid, so the whole ring is the same from any.
void Arc(Canvas& dc, int left, int top, int right, int bottom, int /*xStart*/, int /*yStart*/) {
  const Brush brush = dc.SelectBrush(Brush::null());
  dc.Ellipse(left, top, right, bottom);
  dc.SelectBrush(brush);
}

void FillEllipseRegion(Canvas& dc, const Rect& rect, const Brush& brush) {
  if (brush.isNull()) return;
  const Pen pen = dc.SelectPen(Pen{PS_NULL, 1, 0});
  const Brush selected = dc.SelectBrush(brush);
  dc.Ellipse(rect.left, rect.top, rect.right, rect.bottom);
  dc.SelectBrush(selected);
  dc.SelectPen(pen);
}

}  // namespace platform::canvas
