// The painter of one chart panel: its background, the value scale with labels,
// grid and horizontal lines, the separator, its drawings, the titles, and the
// front layer drawn after it. It reads the panel and the chart read only and
// returns what it lays out (the panel's and the value scale's rectangles, the
// title row's inset and height) for the chart to keep; the chart runs a panel's
// steps in order and paints the series between them (CPlotvaneCtrl::PaintPanel).
#pragma once

#include <cstdint>
#include <optional>

#include "chartcontrol/model/chart_layout.h"
#include "chartcontrol/model/chart_panel.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class PanelPainter {
public:
  explicit PanelPainter(const ChartPanel& panel) : m_panel(panel) {}

  // The first step of a panel's paint, for a panel marked for it whose top is
  // above its bottom: the background, the value scale and the separator.
  // Returns the panel's rectangle and what the scale laid out.
  [[nodiscard]] PanelLayout PaintBackground(platform::canvas::Canvas& dc) const;
  // The value scale with its labels and grid lines, and the horizontal lines.
  // Returns the scale's rectangle inside its border line, or an empty rectangle
  // when the range has nothing to show; `laid` takes the scale's rectangle, the
  // title row's inset and whether the scale was drawn whole.
  PixelRect DrawValueScale(platform::canvas::Canvas& dc, PanelLayout& laid) const;
  PixelRect DrawValueScale(platform::canvas::Canvas& dc) const;
  // The line studies, markers and texts of one z-order.
  void PaintDrawings(platform::canvas::Canvas& dc, std::int32_t zOrder) const;
  // The series' titles; returns the height of the title row a shown title
  // border takes.
  [[nodiscard]] std::optional<int> DrawTitles(platform::canvas::Canvas& dc) const;
  // The front layer drawn after the panel has painted: the series' selection
  // marks, the front markers' selection and the front line studies once more.
  void PaintOverlays(platform::canvas::Canvas& dc) const;

private:
  // The panel background (gradient or solid) over a rectangle.
  void FillBackground(platform::canvas::Canvas& dc, const PixelRect& rect) const;

  const ChartPanel& m_panel;
};

}  // namespace plotvane
