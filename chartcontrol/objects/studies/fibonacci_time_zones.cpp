/*
 * Divides the width between two points with vertical lines. DrawFigure draws them and keeps the
 * dotted ones in m_lines, where IsOnStudy looks for the mouse.
 */
#include "chartcontrol/objects/studies/fibonacci_time_zones.h"

#include <utility>

#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

int TimeZoneColumn(int x1, int x2, double ratio) {
  // From x1 = 100 to x2 = 200 the ratio 0.618 gives 161.8 before PixelOf. If x2 is left of x1, the
  // width is negative and the lines run leftwards from x1.
  return PixelOf(x1 + (static_cast<double>(x2) - x1) * ratio);
}

FibonacciTimeZones::FibonacciTimeZones(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("FibonacciTimeZones", kFibonacciTimeZonesStudyType, color, std::move(key), panel);
  m_title = "Fibonacci Time Zones";
}

void FibonacciTimeZones::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  // The two outer lines use the caller's pen, so they must come before the dotted pen is selected.
  DrawSegment(dc, rect.x1, rect.y1, rect.x1, rect.y2);
  DrawSegment(dc, rect.x2, rect.y1, rect.x2, rect.y2);
  const canvas::Pen caller = dc.SelectPen(DottedPen(*this));
  for (std::size_t i = 0; i < kTimeZoneRatios.size(); ++i) {
    const int x = TimeZoneColumn(rect.x1, rect.x2, kTimeZoneRatios[i]);
    DrawSegment(dc, x, rect.y1, x, rect.y2);
    m_lines[i] = MakeFigureLine(x, rect.y1, x, rect.y2);
  }
  dc.SelectPen(caller);
}

void FibonacciTimeZones::Paint(canvas::Canvas& dc) { PaintBoxStudy(dc, *this); }

bool FibonacciTimeZones::IsOnStudy() const { return HitTest() || NearAnyLine(*this, m_lines); }

}  // namespace plotvane
