/*
 * Paints the box as a filled area or as an outline through DrawFigure, refreshing the hit regions
 * first and adding the handles last.
 */
#include "chartcontrol/objects/studies/rectangle.h"

#include <utility>

#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

Rectangle::Rectangle(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("Rectangle", kRectangleStudyType, color, std::move(key), panel);
}

void Rectangle::Paint(canvas::Canvas& dc) {
  // Returning before ClipToPanel keeps the clip and RestoreClip paired, and leaves the hit regions
  // as they were.
  if (m_beingDrawn) return;
  ClipToPanel(dc);
  SetBoxRegions(*this);
  if (m_fillStyle == 1) {
    // Corners in either order fill the same box, as the outline frames it.
    dc.FillSolidRect({m_x1, m_y1, m_x2, m_y2}, ColorOf(m_color));
  } else {
    const canvas::Pen old = dc.SelectPen(StudyPen());
    DrawFigure(dc, {m_x1, m_y1, m_x2, m_y2});
    dc.SelectPen(old);
  }
  if (m_selected) DrawBoxHandles(dc, *this);
  RestoreClip(dc);
}

}  // namespace plotvane
