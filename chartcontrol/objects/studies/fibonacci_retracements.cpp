/*
 * Draws and edits a swing whose height is projected from a third point. Step 4 of DrawStep places
 * the swing, step 2 then moves only the pending third point, and step 3 fixes it and finishes. The
 * pending point waits in m_nextThirdX and m_nextThirdY until OutlineErased takes it over, so an
 * old preview can be erased at the place where it was drawn. DrawLevels records its lines for
 * IsOnStudy and overwrites m_x2 with their right end.
 */
#include "chartcontrol/objects/studies/fibonacci_retracements.h"

#include <span>
#include <utility>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/fibonacci_levels.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

int ThreePointLevelRow(double level, int y1, int y2, int thirdY) {
  // With y1 = 300, y2 = 200 and thirdY = 260, level 0.5 gives 0.5 * -100 + 260 = row 210. Levels
  // above 0 run in the direction from point 1 to point 2.
  return PixelOf(level * (static_cast<double>(y2) - y1) + thirdY);
}

double ThreePointPercent(double level) {
  // Level -0.27 is labelled 127%, level 0.62 is labelled 62%.
  return level >= 0.0 ? level * 100.0 : (1.0 - level) * 100.0;
}

FibonacciRetracements::FibonacciRetracements(std::int32_t color, std::string key,
                                             ChartPanel* panel) {
  InitStudy("FibonacciRetracements", kFibonacciRetracementsStudyType, color, std::move(key), panel);
  m_title = "Fibonacci Retracements";
}

void FibonacciRetracements::DrawLevels(canvas::Canvas& dc, const StudyRect& rect) {
  if (m_owner == nullptr || m_panel == nullptr) return;
  const ChartPanel& panel = *m_panel;
  // Lives until the function returns, so the early return for a missing third point restores the
  // canvas as well.
  LevelPens pens(dc, *this);
  // The guide lines belong to the inverted preview only. A whole drag omits them, as it moves just
  // the third point.
  if (dc.GetROP2() == canvas::R2_NOT && m_dragMode != kDragWhole && rect.x1 != 0) {
    DrawSegment(dc, rect.x2, rect.y2, rect.x1, rect.y1);
    if (m_thirdY > 0) DrawSegment(dc, rect.x2, rect.y2, m_thirdX, m_thirdY);
  }
  dc.SelectPen(SolidPen(*this));
  DrawSegment(dc, rect.x2, rect.y2, rect.x2 - kSwingMarkLength, rect.y2);
  DrawSegment(dc, rect.x1, rect.y1, rect.x1 + kSwingMarkLength, rect.y1);
  dc.SelectPen(DottedPen(*this));
  const int right = LevelsRightEnd(dc, *this, rect.y1);
  // From here m_x2 is the end of the level lines and no longer a swing column, so Paint has to set
  // it again before it draws handles.
  m_x2 = right;
  // Zeroed before the return below, so that without a third point IsOnStudy tests no lines from an
  // earlier drawing.
  m_lineCount = 0;
  if (m_thirdY <= 0) return;
  const bool labelled = m_dragMode == kNoDrag && !m_beingDrawn;
  for (std::size_t i = 0; i < kThreePointLevels.size(); ++i) {
    const double level = FibonacciLevel(m_params, kThreePointLevels, i);
    const int row = ThreePointLevelRow(level, rect.y1, rect.y2, m_thirdY);
    DrawSegment(dc, rect.x1, row, right, row);
    m_lines[i] = MakeFigureLine(rect.x1, row, right, row);
    if (labelled) {
      // The value is read back from the whole-pixel row, so the label tells the value where the
      // line really lies.
      const double value = panel.PixelToValue(row);
      DrawLevelLabel(dc, right, row - 6, row + 14,
                     FibonacciLabel(value, m_owner->State().m_working.scalePrecision,
                                    ThreePointPercent(level)));
    }
  }
  m_lineCount = static_cast<int>(kThreePointLevels.size());
}

void FibonacciRetracements::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  DrawLevels(dc, rect);
}

void FibonacciRetracements::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn) return;
  ClipToPanel(dc);
  // DrawLevels and ConvertPixels leave m_x2 at the right end; the box regions need the column of
  // the swing mark.
  m_x2 = m_x1 + kSwingMarkLength;
  SetBoxRegions(*this);
  const canvas::Pen old = dc.SelectPen(StudyPen());
  DrawLevels(dc, {m_x1, m_y1, m_x2, m_y2});
  dc.SelectPen(old);
  if (m_selected) {
    m_x2 = m_x1 + kSwingMarkLength;
    // Two columns and three rows make six handles, the third point's row included.
    for (const int x : {m_x1, m_x2}) {
      DrawHandle(dc, x, m_y1);
      DrawHandle(dc, x, m_y2);
      DrawHandle(dc, x, m_thirdY);
    }
  }
  RestoreClip(dc);
}

void FibonacciRetracements::DrawStep(int step, int x, int y) {
  // Until the swing is set, step 2 goes to BoxStudy like any other step not handled here.
  if (step == 2 && m_swingSet) {
    // The swing stays; the levels follow the pointer as the third point.
    m_nextThirdX = x;
    m_nextThirdY = y;
    MoveOutline(m_preview);
  } else if (step == 4) {
    PlaceFromAnchor(x, y);
    m_swingSet = true;
  } else if (step == 3) {
    // Both pairs are set, so a later OutlineErased cannot bring back an older third point.
    m_thirdX = m_nextThirdX = x;
    m_thirdY = m_nextThirdY = y;
    m_swingSet = false;
    FinishDrawing();
  } else {
    BoxStudy::DrawStep(step, x, y);
  }
}

// The three-point study's own drag table: the whole study moves only its third
// point; a corner on the left moves point 1 or 2 with it, one on the right only
// its row, x2 staying 70 pixels right of x1.
StudyRect FibonacciRetracements::DragStep(int x, int y) {
  // A corner drag leaves the third point alone: the pending pair starts as a copy of the current
  // one.
  m_nextThirdX = m_thirdX;
  m_nextThirdY = m_thirdY;
  switch (m_dragMode) {
    case kDragWhole:
      // The anchor advances with the pointer, so each step adds only the latest movement.
      // OutlineErased must take over the pending point before the next step, or that movement is
      // lost.
      m_nextThirdX = m_thirdX + (x - m_anchorX);
      m_nextThirdY = m_thirdY + (y - m_anchorY);
      m_anchorX = x;
      m_anchorY = y;
      return m_preview;
    case kDragCorner11:
      m_x1 = x;
      m_y1 = y;
      return {x, y, x + kSwingMarkLength, m_y2};
    case kDragCorner21:
      m_x2 = m_x1 + kSwingMarkLength;
      m_y1 = y;
      return {m_x1, y, x, m_y2};
    case kDragCorner12:
      m_x1 = x;
      m_y2 = y;
      return {x, m_y1, x + kSwingMarkLength, y};
    default:
      m_x2 = m_x1 + kSwingMarkLength;
      m_y2 = y;
      return {m_x1, m_y1, x, y};
  }
}

GestureAnswer FibonacciRetracements::OnLeftButtonUp(int x, int y) {
  // The drop applies no preview rectangle here, so nothing else would repaint.
  const bool thirdPointMoved = m_dragMode == kDragWhole && m_previewShown;
  // The flag above is computed first, so it describes the drag that this call ends.
  GestureAnswer answer = BoxStudy::OnLeftButtonUp(x, y);
  if (!thirdPointMoved || !InChart() || m_owner == nullptr) return answer;
  m_previewShown = false;
  m_panel->SetDirty();
  m_owner->RedrawChart();
  return answer;
}

bool FibonacciRetracements::IsOnStudy() const {
  return HitTest() ||
         NearAnyLine(*this, std::span(m_lines.data(), static_cast<std::size_t>(m_lineCount)));
}

void FibonacciRetracements::ConvertPixels() {
  // The conversion stores m_record2 from the placed column; only afterwards is m_x2 moved to the
  // plot's right edge, which leaves the record unchanged.
  PixelsToChart(true);
  m_x2 = PlotRightEdge(*this);
}

}  // namespace plotvane
