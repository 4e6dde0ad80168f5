/*
 * Draws a fan of long lines from a small box and turns it by the row where the box or the mouse
 * is. DrawStep keeps the box at the pointer and then fixes it. Paint and DrawFigure both go
 * through DrawGannLines, which chooses the direction and stores the lines for IsOnStudy. m_rising
 * links the calls: it tells which direction is on the canvas, so a turn can first remove the old
 * lines.
 */
#include "chartcontrol/objects/studies/gann_fan.h"

#include <utility>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

bool GannRising(int referenceRow, double panelTop, double panelBottom, bool wasRising) {
  // Rows grow downwards. In a panel from 0 to 400, row 380 rises, row 20 falls and row 200 keeps
  // the direction. In a panel under 60 pixels high the bands overlap and this test wins.
  if (referenceRow > panelBottom - kGannTurnBand) return true;
  if (referenceRow < panelTop + kGannTurnBand) return false;
  return wasRising;
}

int GannFarColumn(int i, int x1, int x2, bool rising) {
  if (rising && i == 5) return PixelOf(static_cast<double>(x2) + kGannReach);
  const double run = (i + 3) * 0.125 * (static_cast<double>(x2) - x1 + kGannReach);
  return PixelOf(x1 + run);
}

int GannStartRow(int y1, int y2, bool rising) { return rising ? y2 : y1; }

int GannFarRow(int y1, int y2, bool rising) {
  return rising ? PixelOf(static_cast<double>(y1) - kGannReach)
                : PixelOf(static_cast<double>(y2) + kGannReach);
}

GannFan::GannFan(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("GannFan", kGannFanStudyType, color, std::move(key), panel);
  m_title = "Gann Fan";
}

void GannFan::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  DrawGannLines(dc, rect, false);
}

// A call that finds the direction changed draws the stored direction once more
// (which takes it away while the caller draws inverted) and stores the new one;
// the next call draws the new direction.
void GannFan::DrawGannLines(canvas::Canvas& dc, const StudyRect& box, bool inverted) {
  if (box == StudyRect{} || m_panel == nullptr || m_owner == nullptr) return;
  // The inner call does not save the clip again. When the direction has changed, its RestoreClip
  // undoes this one, which is why the outer call returns without restoring.
  if (!inverted) ClipToPanel(dc);
  const bool pressed = m_beingDrawn || m_buttonState == -1;
  // While the fan is drawn or pressed it turns with the mouse; at rest the top of its box decides.
  const int reference = pressed ? m_owner->Interaction().mouseY : box.y1;
  bool rising = GannRising(reference, m_panel->m_top, m_panel->m_bottom, m_rising);
  // The inner call runs only when the fresh direction differs from m_rising, so flipping it gives
  // the stored one and the recursion stops after one level.
  if (inverted) rising = !rising;
  if (rising != m_rising) {
    DrawGannLines(dc, box, true);
    m_rising = rising;
    return;
  }
  const int startRow = GannStartRow(box.y1, box.y2, rising);
  const int farRow = GannFarRow(box.y1, box.y2, rising);
  for (int i = 0; i < kGannLineCount; ++i) {
    // The skipped line leaves its old entry in m_lines, so IsOnStudy has to make the same test
    // before it uses an entry.
    if (!GannLineDrawn(i, rising)) continue;
    const int farX = GannFarColumn(i, box.x1, box.x2, rising);
    DrawSegment(dc, box.x1, startRow, farX, farRow);
    m_lines[static_cast<std::size_t>(i)] = MakeFigureLine(box.x1, startRow, farX, farRow);
  }
  RestoreClip(dc);
}

void GannFan::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn) return;
  SetBoxRegions(*this);
  const canvas::Pen old = dc.SelectPen(StudyPen());
  // DrawGannLines clips to the panel itself, so no clip is set here.
  DrawGannLines(dc, {m_x1, m_y1, m_x2, m_y2}, false);
  dc.SelectPen(old);
  if (m_selected) DrawBoxHandles(dc, *this);
}

void GannFan::DrawStep(int step, int x, int y) {
  if (step == 2) {
    // The box follows the pointer, its bottom left corner at it.
    m_preview = {x, y - kGannBoxSize, x + kGannBoxSize, y};
    MoveOutline(m_preview);
  } else if (step == 3) {
    // The box is placed at the last click; the first one only started the drawing.
    m_x1 = x;
    m_x2 = x + kGannBoxSize;
    m_y1 = y - kGannBoxSize;
    m_y2 = y;
    FinishDrawing();
  } else {
    BoxStudy::DrawStep(step, x, y);
  }
}

bool GannFan::IsOnStudy() const {
  if (HitTest()) return true;
  for (int i = 0; i < kGannLineCount; ++i) {
    const FigureLine& line = m_lines[static_cast<std::size_t>(i)];
    if (GannLineDrawn(i, m_rising) && IsNearLine(line.startX, line.startY, line.endX, line.endY)) {
      return true;
    }
  }
  return false;
}

void GannFan::ConvertPixels() {
  PixelsToChart(true);
  // Conversion moves the corners to the pixels of their records and values, which can change the
  // box's size; the side is set again from the first corner.
  m_x2 = m_x1 + kGannBoxSize;
  m_y2 = m_y1 + kGannBoxSize;
}

}  // namespace plotvane
