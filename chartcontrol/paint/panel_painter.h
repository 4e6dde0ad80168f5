// The painter of one chart panel: its background, the value scale with labels,
// grid and horizontal lines, the separator, its series and drawings, the titles,
// and the front layer drawn after it. The panel keeps the rectangles the paint
// works out (the panel's and the value scale's) for the mouse to read.
#pragma once

#include <cstdint>

#include "chartcontrol/model/chart_panel.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class PanelPainter {
public:
  explicit PanelPainter(ChartPanel& panel) : m_panel(panel) {}

  // Paints the panel when it is marked for it: background, value scale,
  // separator, series and titles.
  void Paint(platform::canvas::Canvas& dc);
  // The value scale with its labels and grid lines, and the horizontal lines.
  // Returns the scale's rectangle inside its border line, or an empty rectangle
  // when the range has nothing to show.
  PixelRect DrawValueScale(platform::canvas::Canvas& dc);
  // The front layer drawn after the panel has painted: the series' selection
  // marks, the front markers' selection and the front line studies once more.
  void PaintOverlays(platform::canvas::Canvas& dc);

private:
  // The panel background (gradient or solid) over a rectangle.
  void FillBackground(platform::canvas::Canvas& dc, const PixelRect& rect) const;
  void DrawTitles(platform::canvas::Canvas& dc);
  // The line studies, markers and texts of one z-order.
  void PaintDrawings(platform::canvas::Canvas& dc, std::int32_t zOrder);

  ChartPanel& m_panel;
};

}  // namespace plotvane
