/*
 * Draws levels between two points and labels each with its value and percentage. Paint and the
 * preview, through DrawFigure, are meant to end in DrawLevels, which takes levels from the
 * parameters or the default table. It stores the lines for the hit test in IsOnStudy and
 * overwrites m_x2 with their right end. The percentages' direction depends on the order of the
 * first two parameters.
 */
#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"

#include <utility>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/fibonacci_levels.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

double TwoPointLevelRow(double level, int y1, int y2) {
  // With y1 = 100 and y2 = 200, level 0.381 lies at 100 + 0.619 * 100 = 161.9.
  return y1 + (1.0 - level) * (static_cast<double>(y2) - y1);
}

bool TwoPointInverted(const std::vector<double>& params) {
  // With fewer than two parameters there is nothing to compare, and the percentages stay as they
  // are.
  return params.size() >= 2 && params[0] < params[1];
}

double TwoPointPercent(double level, bool inverted) {
  // Only the percentage is held, not the line's row: a level of 1.27 is drawn beyond point 1 but
  // labelled 100%, or 0% when inverted. Level 0.381 inverted reads 61.9%.
  double held = level;
  if (held < 0.0) held = 0.0;
  if (held > 1.0) held = 1.0;
  return inverted ? (1.0 - held) * 100.0 : held * 100.0;
}

FibonacciRetracements2pt::FibonacciRetracements2pt(std::int32_t color, std::string key,
                                                   ChartPanel* panel) {
  InitStudy("FibonacciRetracements2pt", kFibonacciRetracements2ptStudyType, color, std::move(key),
            panel);
  m_title = "2 Point Fibonacci Retracements";
}

void FibonacciRetracements2pt::DrawLevels(canvas::Canvas& dc, const StudyRect& rect) {
  if (m_owner == nullptr || m_panel == nullptr) return;
  const ChartPanel& panel = *m_panel;
  const int decimals = m_owner->State().m_working.scalePrecision;
  LevelPens pens(dc, *this);
  // The line between the two points is a guide for the inverted preview and is left out of a whole
  // drag.
  if (dc.GetROP2() == canvas::R2_NOT && m_dragMode != kDragWhole) {
    DrawSegment(dc, rect.x2, rect.y2, rect.x1, rect.y1);
  }
  const int right = LevelsRightEnd(dc, *this, rect.y1);
  m_x2 = right;
  const bool inverted = TwoPointInverted(m_params);
  // Previews and drags consist of lines alone; the labels come with the first drawing at rest.
  const bool labelled = m_dragMode == kNoDrag && !m_beingDrawn;
  for (std::size_t i = 0; i < kTwoPointLevels.size(); ++i) {
    const double level = FibonacciLevel(m_params, kTwoPointLevels, i);
    const double y = TwoPointLevelRow(level, rect.y1, rect.y2);
    const int row = PixelOf(y);
    DrawSegment(dc, rect.x1, row, right, row);
    // The hit test gets the row with its fraction, while the canvas gets whole pixels.
    m_lines[i] = MakeFigureLine(rect.x1, y, right, y);
    if (labelled) {
      const int top = PixelOf(y - 6);
      // Reading the value at top + 6 ties it to the whole-pixel position of the label, which is
      // within a pixel of y.
      DrawLevelLabel(dc, right, top, top + 20,
                     FibonacciLabel(panel.PixelToValue(top + 6.0), decimals,
                                    TwoPointPercent(level, inverted)));
    }
  }
  // The default table has no level 0, so point 2's row gets its own line and label outside the
  // loop.
  if (labelled) {
    DrawLevelLabel(
        dc, right, rect.y2 - 6, rect.y2 + 14,
        FormatFixed(panel.PixelToValue(rect.y2), decimals) + (inverted ? " (100%)" : " (0%)"));
  }
  DrawSegment(dc, rect.x1, rect.y2, right, rect.y2);
}

void FibonacciRetracements2pt::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  DrawLevels(dc, rect);
}

void FibonacciRetracements2pt::Paint(canvas::Canvas& dc) { PaintBoxStudy(dc, *this); }

bool FibonacciRetracements2pt::IsOnStudy() const {
  return HitTest() || NearAnyLine(*this, m_lines);
}

void FibonacciRetracements2pt::ConvertPixels() {
  // m_record2 is stored from the placed column before m_x2 goes to the plot's right edge.
  PixelsToChart(true);
  m_x2 = PlotRightEdge(*this);
}

}  // namespace plotvane
