/*
 * Draws horizontal price levels over the records between a study's two columns and keeps the drawn
 * lines for later use. DrawFigure builds the record range, finds the extreme prices, asks the
 * derived class for values through Levels and stores each row in m_lines. Hit testing and
 * ConvertPixels read those stored lines, so both reflect the last drawing and not the current
 * prices.
 */
#include "chartcontrol/objects/studies/price_level_study.h"

#include <algorithm>
#include <array>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/price_range.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

void PriceLevelStudy::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  const int a = std::min(rect.x1, rect.x2);
  const int b = std::max(rect.x1, rect.x2);
  const canvas::Pen caller = dc.GetPen();
  const canvas::Pen dotted = DottedPen(*this);
  m_levelsDrawn = false;
  const ChartSeries* high = m_panel != nullptr ? FindSymbolSeries(*m_panel, "high") : nullptr;
  const ChartSeries* low = m_panel != nullptr ? FindSymbolSeries(*m_panel, "low") : nullptr;
  if (high != nullptr && low != nullptr && m_owner != nullptr) {
    const ChartPanel& panel = *m_panel;
    const int first = m_owner->State().m_firstVisible;
    RecordRange range{RecordIndexAt(panel.PixelToRecord(a) + first),
                      RecordIndexAt(panel.PixelToRecord(b) + first)};
    // The range is clamped to the highs here and to the lows only after the highs are read, so a
    // shorter low series narrows just the search for the lowest low.
    if (ClampToSeries(range, high->DrawRecords())) {
      range.last = std::max(range.last, range.first);
      const double highest = HighestHigh(high->DrawRecords(), range);
      if (ClampToSeries(range, low->DrawRecords())) {
        const double lowest = LowestLow(low->DrawRecords(), range, highest);
        // The buffer holds eight values, so a derived class may ask for at most 8 lines; the five
        // quadrant lines fit.
        std::array<double, 8> values{};
        const std::span<double> levels(values.data(), m_lines.size());
        Levels(highest, lowest, levels);
        dc.SelectPen(dotted);
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
          const int row = PixelOf(panel.ValueToPixel(levels[i]));
          const bool solid = static_cast<int>(i) == SolidLine();
          if (solid) dc.SelectPen(caller);
          DrawSegment(dc, a, row, b, row);
          if (solid) dc.SelectPen(dotted);
          m_lines[i] = MakeFigureLine(a, row, b, row);
        }
        m_levelsDrawn = true;
      }
    }
  }
  if (!m_levelsDrawn) {
    // The rows follow their columns when the points are swapped: (30, 10) and (5, 40) give a = 5
    // with row 40 and b = 30 with row 10.
    const double rowA = rect.x1 <= rect.x2 ? rect.y1 : rect.y2;
    const double rowB = rect.x1 <= rect.x2 ? rect.y2 : rect.y1;
    std::fill(m_lines.begin(), m_lines.end(), MakeFigureLine(a, rowA, b, rowB));
  }
  if (m_beingDrawn || m_dragMode == kDragWhole) {
    dc.SelectPen(dotted);
    DrawRangeMarks(dc, *this, a, b);
  }
  dc.SelectPen(caller);
}

void PriceLevelStudy::Paint(canvas::Canvas& dc) { PaintBoxStudy(dc, *this); }

bool PriceLevelStudy::IsOnStudy() const {
  return HitTest() || (m_levelsDrawn && NearAnyLine(*this, m_lines));
}

void PriceLevelStudy::ConvertPixels() {
  PixelsToChart(true);
  m_y1 = PixelOf(m_lines.front().startY);
  m_y2 = PixelOf(m_lines.back().endY);
}

}  // namespace plotvane
