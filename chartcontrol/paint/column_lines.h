// The lines of the line and volume series, gathered a pixel column at a time: when
// many records share a column, the few lines that paint the column's final pixels
// are drawn instead of one line per record. The image is the same pixel for pixel;
// a pen that styles, widens or inverts its lines draws every line as given.
#pragma once

#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_types.h"

namespace plotvane {

// A segment with the canvas' current pen.
void DrawSegment(platform::canvas::Canvas& dc, int x1, int y1, int x2, int y2);

// A joined line whose segments each run from a record's point back to the point
// before it. The segments of an unbroken run of points in one column cover every
// pixel between the run's extremes, its first point only where the run comes back
// to it or passes it; so do the segments through the first point, the two
// extremes and the last point, in the right order, and only those are drawn. The
// segments into and out of the column are drawn as given. What is gathered is drawn
// by Flush, which must come before the clip or the pen changes.
class SegmentChain {
public:
  // Cuts runs only if every segment is drawn in the pen selected now (`onePen`) and
  // that pen repaints the same.
  SegmentChain(platform::canvas::Canvas& dc, bool onePen);

  // The segment from (x, y) back to (fromX, fromY), the end not drawn.
  void Segment(int x, int y, int fromX, int fromY);
  // Draws what is gathered; the next segment starts a new chain.
  void Flush();

private:
  void DrawRun();
  void Line(int x, int y, int toX, int toY);

  platform::canvas::Canvas& m_dc;
  bool m_cut = false;
  bool m_open = false;
  // The point the run's first segment goes back to.
  int m_fromX = 0;
  int m_fromY = 0;
  // The run: its column, its first and last points, the extremes of the points
  // after the first, and whether it came back to its first point.
  int m_x = 0;
  int m_firstY = 0;
  int m_lastY = 0;
  int m_minY = 0;
  int m_maxY = 0;
  bool m_returns = false;
  int m_count = 0;
};

// Bars drawn in one colour each from their top to a common base, the base not
// drawn, where a later bar paints over an earlier one. In one column the bars
// are resolved from the last: each draws only the part of it that no later bar
// covers, so every pixel is painted once in the colour the whole sequence
// leaves there. Flush must come before the clip changes.
class ColumnBars {
public:
  ColumnBars(platform::canvas::Canvas& dc, int base);
  ColumnBars(const ColumnBars&) = delete;
  ColumnBars& operator=(const ColumnBars&) = delete;

  // The bar at column x from top to the base, in the pen selected now.
  void Bar(int x, int top);
  void Flush();

private:
  struct Pending {
    int top;
    platform::canvas::Pen pen;
  };

  platform::canvas::Canvas& m_dc;
  int m_base;
  int m_x = 0;
  std::vector<Pending> m_bars;
};

}  // namespace plotvane
