/*
 * Draws the ellipse in the box of the study's two points and rebuilds its two hit regions, the box
 * and the ellipse, on each paint. The clip set at the start covers the handles too and is restored
 * last.
 */
#include "chartcontrol/objects/studies/ellipse.h"

#include <utility>

#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_arcs.h"

namespace plotvane {

namespace canvas = platform::canvas;

Ellipse::Ellipse(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("Ellipse", kEllipseStudyType, color, std::move(key), panel);
}

void Ellipse::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  // The one radial point is both start and end, so the arc runs all the way round.
  canvas::Arc(dc, rect.x1, rect.y1, rect.x2, rect.y2, rect.x2, rect.y2);
}

void Ellipse::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn) return;
  ClipToPanel(dc);
  m_region1 = canvas::HitRegion::rectangle(m_x1, m_y1, m_x2, m_y2);
  m_region2 = canvas::HitRegion::ellipse(m_x1, m_y1, m_x2, m_y2);
  if (m_fillStyle == 1) {
    canvas::FillEllipseRegion(dc, {m_x1, m_y1, m_x2, m_y2}, canvas::Brush::solid(ColorOf(m_color)));
  } else {
    const canvas::Pen old = dc.SelectPen(StudyPen());
    DrawFigure(dc, {m_x1, m_y1, m_x2, m_y2});
    dc.SelectPen(old);
  }
  if (m_selected) DrawBoxHandles(dc, *this);
  RestoreClip(dc);
}

}  // namespace plotvane
