/*
 * Draws three nested ellipses, the outer one in the squared box and each further one inset from
 * the one before. Paint and DrawFigure share DrawArcs, which also stores the inner boxes'
 * diagonals in m_lines; IsUnderHover tests these, so hovering follows the last drawing. The
 * squaring is done on a copy, and only ShapePreview hands a squared box back to its caller.
 */
#include "chartcontrol/objects/studies/fibonacci_arcs.h"

#include <cstdint>
#include <string>
#include <utility>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_arcs.h"

namespace plotvane {

namespace canvas = platform::canvas;

// A box from (0, 0) to (100, 60) grows by 20 at top and bottom to run from -20 to 80. Drawn
// upwards, from 60 to 0, its height is -60, so 80 is added to each end and it again runs from -20
// to 80. The sides are 64-bit so that subtracting far-apart corners does not overflow.
void SquareArcBox(platform::canvas::Rect& box) {
  const std::int64_t w = std::int64_t{box.right} - box.left;
  const std::int64_t h = std::int64_t{box.bottom} - box.top;
  if (h > w) {
    const std::int64_t a = (h - w) / 2;
    box.right = PixelOf(static_cast<double>(box.right + a));
    box.left = PixelOf(static_cast<double>(box.left - a));
  } else if (h < w) {
    const std::int64_t a = (w - h) / 2;
    box.bottom = PixelOf(static_cast<double>(box.bottom + a));
    box.top = PixelOf(static_cast<double>(box.top - a));
  }
}

// The right side moves by a tenth of the already reduced width, so the inset is not symmetric: 0
// to 100 becomes 10 to 91, not 10 to 90.
platform::canvas::Rect InsetArcBox(const platform::canvas::Rect& box) {
  platform::canvas::Rect inset = box;
  inset.left = PixelOf(inset.left + 0.1 * (static_cast<double>(inset.right) - inset.left));
  inset.right = PixelOf(inset.right - 0.1 * (static_cast<double>(inset.right) - inset.left));
  inset.top = PixelOf(inset.top + 0.1 * (static_cast<double>(inset.bottom) - inset.top));
  inset.bottom = PixelOf(inset.bottom - 0.1 * (static_cast<double>(inset.bottom) - inset.top));
  return inset;
}

FibonacciArcs::FibonacciArcs(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("FibonacciArcs", kFibonacciArcsStudyType, color, std::move(key), panel);
  m_title = "Fibonacci Arcs";
}

void FibonacciArcs::ShapePreview(StudyRect& preview) {
  canvas::Rect box{preview.x1, preview.y1, preview.x2, preview.y2};
  // A zero right or bottom leaves the preview as it came, the same condition under which DrawArcs
  // draws nothing.
  if (box.bottom == 0 || box.right == 0) return;
  SquareArcBox(box);
  preview = {box.left, box.top, box.right, box.bottom};
}

void FibonacciArcs::DrawArcs(canvas::Canvas& dc, const StudyRect& box, canvas::Point radial) {
  if (box.y2 == 0 || box.x2 == 0) return;
  ClipToPanel(dc);
  canvas::Rect square{box.x1, box.y1, box.x2, box.y2};
  SquareArcBox(square);
  canvas::Arc(dc, square.left, square.top, square.right, square.bottom, radial.x, radial.y);
  canvas::Rect inner = square;
  for (int i = 0; i < kArcInsetCount; ++i) {
    // Insets build on each other, so the second is a tenth of the first inset box and not of the
    // outer square.
    inner = InsetArcBox(inner);
    canvas::Arc(dc, inner.left, inner.top, inner.right, inner.bottom, inner.right, inner.bottom);
    m_lines[static_cast<std::size_t>(i)] =
        MakeFigureLine(inner.left, inner.top, inner.right, inner.bottom);
  }
  RestoreClip(dc);
}

void FibonacciArcs::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  canvas::Rect square{rect.x1, rect.y1, rect.x2, rect.y2};
  SquareArcBox(square);
  // The radial point only sets where the closed outer curve begins. Here it is the squared corner,
  // while Paint passes the study's own second point.
  DrawArcs(dc, rect, {square.right, square.bottom});
}

void FibonacciArcs::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn) return;
  // The hit regions use the box of the two points as stored, not the squared one.
  m_region1 = canvas::HitRegion::rectangle(m_x1, m_y1, m_x2, m_y2);
  m_region2 = canvas::HitRegion::ellipse(m_x1, m_y1, m_x2, m_y2);
  const canvas::Pen old = dc.SelectPen(StudyPen());
  DrawArcs(dc, {m_x1, m_y1, m_x2, m_y2}, {m_x2, m_y2});
  dc.SelectPen(old);
  if (m_selected) DrawBoxHandles(dc, *this);
}

bool FibonacciArcs::IsUnderHover() const { return HitTest() || NearAnyLine(*this, m_lines); }

// The arcs' hover box has no angle line, and every line, the last included, ends
// with a line break.
void FibonacciArcs::ShowInfoBox() {
  if (m_beingDrawn || m_owner == nullptr || m_panel == nullptr) return;
  // A panel without series shows no box.
  if (!IsUnderHover() || m_panel->SeriesCount() == 0) return;
  std::string text = m_title + "\r\n";
  text += "X1   " + HoverDateText(m_x1) + "\r\n";
  text += "X2   " + HoverDateText(m_x2) + "\r\n";
  text += "Y1   " + FormatFixed(m_panel->PixelToValue(m_y1), 2) + "\r\n";
  text += "Y2   " + FormatFixed(m_panel->PixelToValue(m_y2), 2) + "\r\n";
  ShowHoverText(std::move(text));
}

}  // namespace plotvane
