/*
 * Holds the drawing and hit-test steps that several box-style studies call. PaintBoxStudy sets the
 * order: clip, hit regions, figure, handles, then the clip is restored. The figure itself comes
 * from the study's own DrawFigure.
 */
#include "chartcontrol/objects/studies/study_figures.h"

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

void SetBoxRegions(LineStudy& study) {
  study.m_region1 = canvas::HitRegion::rectangle(study.m_x1, study.m_y1, study.m_x2, study.m_y2);
  // Held pixels lie well inside the int range, so the shrunk box cannot overflow.
  study.m_region2 =
      canvas::HitRegion::rectangle(study.m_x1 + 5, study.m_y1 + 5, study.m_x2 - 5, study.m_y2 - 5);
}

void PaintBoxStudy(canvas::Canvas& dc, BoxStudy& study) {
  // Leaves before the clip is set, so each ClipToPanel here has its RestoreClip; the hit regions
  // also keep their earlier state.
  if (study.m_beingDrawn) return;
  study.ClipToPanel(dc);
  SetBoxRegions(study);
  const canvas::Pen old = dc.SelectPen(study.StudyPen());
  study.DrawFigure(dc, {study.m_x1, study.m_y1, study.m_x2, study.m_y2});
  // Puts back the pen that was selected on entry, so the study's pen does not carry over into the
  // handles or later painting.
  dc.SelectPen(old);
  if (study.m_selected) DrawBoxHandles(dc, study);
  study.RestoreClip(dc);
}

void DrawBoxHandles(canvas::Canvas& dc, const LineStudy& study) {
  study.DrawHandle(dc, study.m_x1, study.m_y1);
  study.DrawHandle(dc, study.m_x1, study.m_y2);
  study.DrawHandle(dc, study.m_x2, study.m_y1);
  study.DrawHandle(dc, study.m_x2, study.m_y2);
}

bool NearAnyLine(const LineStudy& study, std::span<const FigureLine> lines) {
  for (const FigureLine& line : lines) {
    if (study.IsNearLine(line.startX, line.startY, line.endX, line.endY)) return true;
  }
  return false;
}

canvas::Pen DottedPen(const LineStudy& study) {
  // Works on a local copy, so changing the style leaves the study's own pen as it is.
  canvas::Pen pen = study.StudyPen();
  pen.style = canvas::PS_DOT;
  return pen;
}

void DrawRangeMarks(canvas::Canvas& dc, const LineStudy& study, int a, int b) {
  // The marks take their height from the panel, so a study without one gets none.
  if (study.m_panel == nullptr) return;
  const int top = PixelOf(study.m_panel->m_top);
  const int bottom = PixelOf(study.m_panel->m_bottom);
  DrawSegment(dc, a, top, a, bottom);
  DrawSegment(dc, b, top, b, bottom);
}

FigureLine MakeFigureLine(int a, double rowA, int b, double rowB) {
  FigureLine line;
  line.startY = rowA;
  line.endY = rowB;
  line.startX = a;
  line.endX = b;
  return line;
}

}  // namespace plotvane
