#include "chartcontrol/paint/column_lines.h"

#include <algorithm>
#include <utility>

namespace plotvane {

namespace canvas = platform::canvas;

void DrawSegment(canvas::Canvas& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

SegmentChain::SegmentChain(canvas::Canvas& dc, bool onePen)
    : m_dc(dc), m_cut(onePen && dc.PenRepaintsSame()) {}

void SegmentChain::Segment(int x, int y, int fromX, int fromY) {
  if (!m_cut) {
    DrawSegment(m_dc, x, y, fromX, fromY);
    return;
  }
  if (m_open && fromX == m_x && fromY == m_lastY) {
    if (x == m_x) {
      if (m_count == 1) {
        m_minY = y;
        m_maxY = y;
      } else {
        m_minY = std::min(m_minY, y);
        m_maxY = std::max(m_maxY, y);
      }
      if (y == m_firstY && m_lastY != m_firstY) m_returns = true;
      m_lastY = y;
      ++m_count;
      return;
    }
    DrawRun();
  } else {
    Flush();
    m_open = true;
  }
  m_fromX = fromX;
  m_fromY = fromY;
  m_x = x;
  m_firstY = y;
  m_lastY = y;
  m_returns = false;
  m_count = 1;
}

void SegmentChain::Flush() {
  if (!m_open) return;
  DrawRun();
  m_open = false;
}

void SegmentChain::DrawRun() {
  DrawSegment(m_dc, m_x, m_firstY, m_fromX, m_fromY);
  if (m_count == 1) return;
  // An extreme at the first point's level is that point again: visited before the
  // other extreme it leaves the first point undrawn, after it draws it, as the run
  // does when it comes back.
  int before = m_minY;
  int after = m_maxY;
  if ((m_minY == m_firstY && m_returns) || (m_maxY == m_firstY && !m_returns)) {
    std::swap(before, after);
  }
  int previous = m_firstY;
  for (const int y : {before, after, m_lastY}) {
    if (y == previous) continue;
    DrawSegment(m_dc, m_x, y, m_x, previous);
    previous = y;
  }
}

ColumnBars::ColumnBars(canvas::Canvas& dc, int base) : m_dc(dc), m_base(base) {}

void ColumnBars::Bar(int x, int top) {
  if (!m_bars.empty() && x != m_x) Flush();
  if (!m_dc.PenRepaintsSame()) {
    Flush();
    DrawSegment(m_dc, x, top, x, m_base);
    return;
  }
  m_x = x;
  m_bars.push_back(Pending{top, m_dc.GetPen()});
}

void ColumnBars::Flush() {
  if (m_bars.empty()) return;
  const canvas::Pen current = m_dc.GetPen();
  // A bar above the base covers [top, base), one below it (base, top]: the parts
  // already covered by later bars reach from the base to `up` and to `down`.
  int up = m_base;
  int down = m_base;
  for (auto bar = m_bars.rbegin(); bar != m_bars.rend(); ++bar) {
    int to = 0;
    if (bar->top < up) {
      to = std::exchange(up, bar->top);
    } else if (bar->top > down) {
      to = std::exchange(down, bar->top);
    } else {
      continue;
    }
    if (!(m_dc.GetPen() == bar->pen)) m_dc.SelectPen(bar->pen);
    DrawSegment(m_dc, m_x, bar->top, m_x, to);
  }
  if (!(m_dc.GetPen() == current)) m_dc.SelectPen(current);
  m_bars.clear();
}

}  // namespace plotvane
