/*
 * Draws a fan of three lines whose end rows come from the derived class through Ends, and
 * remembers them in m_fan for IsOnStudy. Hits on the fan are therefore tested against the lines as
 * last drawn.
 */
#include "chartcontrol/objects/studies/fan_study.h"

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

void FanStudy::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  const int rightEnd =
      m_owner != nullptr ? m_owner->State().m_plotWidth - m_owner->State().m_scaleWidth : 0;
  const FanEnds ends = Ends(rect.x1, rect.y1, rect.x2, rect.y2, rightEnd);
  // An all-zero rectangle also counts as not drawn. Clearing m_fan drops the lines of the previous
  // drawing.
  m_fanDrawn = ends.drawn && rect != StudyRect{};
  if (!m_fanDrawn) {
    m_fan = {};
    return;
  }
  ClipToPanel(dc);
  for (std::size_t k = 0; k < m_fan.size(); ++k) {
    DrawSegment(dc, rect.x1, rect.y1, rightEnd, ends.rows[k]);
    m_fan[k] = MakeFigureLine(rect.x1, rect.y1, rightEnd, ends.rows[k]);
  }
  DrawSegment(dc, rect.x1, rect.y1, rect.x2, rect.y2);
  RestoreClip(dc);
}

void FanStudy::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn) return;
  SetBoxRegions(*this);
  const canvas::Pen old = dc.SelectPen(StudyPen());
  DrawFigure(dc, {m_x1, m_y1, m_x2, m_y2});
  dc.SelectPen(old);
  if (m_selected) DrawBoxHandles(dc, *this);
}

bool FanStudy::IsOnStudy() const {
  // The line between the two points is not in m_fan, so it is tested separately.
  return HitTest() || IsNearLine(m_x1, m_y1, m_x2, m_y2) ||
         (m_fanDrawn && NearAnyLine(*this, m_fan));
}

}  // namespace plotvane
