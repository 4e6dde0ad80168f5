/*
 * Draws a line chart that changes column only when the close reverses by a set amount. applyClose
 * is the state machine: fed one close at a time, it extends the current line or hands back the
 * line that a reversal finished. Draw runs it twice from record 0, first to count the visible
 * reversals and so find the column width, then to draw the finished lines and fill the value
 * tables. The line still in progress is drawn last.
 */
#include "chartcontrol/styles/kagi_renderer.h"

#include <algorithm>
#include <utility>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// The line in progress and the levels that decide its thickness. A width that differs from
// startWidth means the line has crossed the shoulder or waist since it began.
struct KagiState {
  int state = 0;  // 0 before the first close, then rising or falling
  double high = 0.0;
  double low = 0.0;
  double shoulder = 0.0;  // top of the last rising line
  double waist = 0.0;     // bottom of the last falling line
  int width = KagiRenderer::kThin;
  int startWidth = KagiRenderer::kThin;
};

// A line that a reversal finished.
struct FinishedLine {
  bool done = false;
  double high = 0.0;
  double low = 0.0;
  int direction = 0;
  int width = 0;
  double switchLevel = 0.0;
};

// The level is 0 for a line of one thickness. A rising line that began thin at 10 and passed a
// shoulder of 14 on its way to 16 is finished with level 14.
FinishedLine finish(const KagiState& s) {
  const bool rising = s.state == KagiRenderer::kRising;
  const double level = s.width == s.startWidth ? 0.0 : (rising ? s.shoulder : s.waist);
  return {true, s.high, s.low, s.state, s.width, level};
}

// Returns a line with done set only when this close reverses the direction. With a rising line
// from 15 to 20 and a reversal of 1, a close of 19.5 changes nothing; 18.5 finishes the line,
// makes 15 the waist and starts a falling line from 20 to 18.5.
FinishedLine applyClose(KagiState& s, const ChartSeries& close, std::int64_t record, double p,
                        double reversal) {
  using K = KagiRenderer;
  bool extend = true;
  if (s.state == 0) {
    const double n = NextValue(close, record);
    // The state stays 0, so the next close tries again to find the first direction.
    if (n == kNullValue) return {};
    if (n > p) {
      s = {K::kRising, p, p, p, n, K::kThick, K::kThick};
    } else {
      s = {K::kFalling, n, n, n, p, K::kThin, K::kThin};
    }
    extend = false;  // the first close only tests for a reversal
  }
  if (s.state == K::kRising) {
    if (extend && p > s.high) {
      s.high = p;
      if (p > s.shoulder) s.width = K::kThick;
    } else if (p < s.high - reversal) {
      const FinishedLine line = finish(s);
      s.waist = s.low;
      s.low = p;
      s.state = K::kFalling;
      s.startWidth = s.width;
      return line;
    }
  } else {
    if (extend && p < s.low) {
      s.low = p;
      if (p < s.waist) s.width = K::kThin;
    } else if (p > s.low + reversal) {
      const FinishedLine line = finish(s);
      s.shoulder = s.high;
      s.high = p;
      s.state = K::kRising;
      s.startWidth = s.width;
      return line;
    }
  }
  return {};
}

}  // namespace

void KagiRenderer::Draw(canvas::Canvas& dc) {
  const ChartSeries* high = m_series->FindSibling("high");
  const ChartSeries* low = m_series->FindSibling("low");
  const ChartSeries* close = m_series->FindSibling("close");
  if (high == nullptr || low == nullptr || close == nullptr) return;
  const double amount = CheckedParam(1, 0.0001, 50.0, 1.0);
  double mode = Params().size() > 1 ? Params()[1] : 0;
  if (mode != 2.0) mode = 1.0;
  SetParam(2, mode);
  const bool fraction = mode == 2.0;
  // In mode 2 the amount is a factor of the current close: 0.02 at a close of 50 asks for a move
  // of 1. In mode 1 it is the move itself.
  auto reversalAt = [&](double p) { return fraction ? p * amount : amount; };

  const std::int64_t records = DrawCount(*close);
  ClearValueTables(static_cast<std::size_t>(records));
  if (records < 3) return;
  const std::int64_t first = m_control->State().m_firstVisible;
  const std::int64_t end = m_control->State().m_lastVisible;
  SizeXTable(static_cast<std::size_t>(std::max<std::int64_t>(end - first + 1, 0)));

  // First pass: the reversals inside the window share the width.
  int count = 0;
  KagiState s;
  // Starts at record 0, not at the window, because direction, shoulder and waist depend on all
  // closes before it.
  for (std::int64_t j = 0; j <= std::min(end, records - 1); ++j) {
    const double p = DrawValue(*close, j);
    if (p == kNullValue) continue;
    if (applyClose(s, *close, j, p, reversalAt(p)).done && IsVisible(j)) ++count;
  }
  // Without a visible reversal there is no column to size, and the division below would be by
  // zero.
  if (count == 0) return;
  const int columnWidth = (PlotWidth() - m_control->State().RightDrawingSpacePixels) / count;

  // Second pass, the window's end record left out: a line is drawn when it
  // turns.
  double x = LeftEdge();
  s = KagiState{};
  double lastClose = kNullValue;
  const std::int64_t last = std::min(end - 1, records - 1);
  for (std::int64_t j = 0; j <= last; ++j) {
    const double p = DrawValue(*close, j);
    if (p != kNullValue) {
      lastClose = p;
      const FinishedLine line = applyClose(s, *close, j, p, reversalAt(p));
      if (line.done && IsVisible(j)) {
        DrawLine(dc, static_cast<int>(x), columnWidth, line.high, line.low, line.direction,
                 line.width, line.switchLevel);
        x += columnWidth;
      }
      // x has already moved on if this close finished a line, so the record is placed on the new
      // one; records on the same line share one x.
      if (IsVisible(j)) PutX(x + columnWidth / 2);
    }
    // Records without a close get a row too, repeating the state so far, which keeps one row for
    // each record walked.
    AppendValues(DrawDate(*close, j), s.high, s.low, s.state == kRising ? 1 : -1);
  }

  // The line in progress, finished with the last close, drawn without connector.
  if (s.state != 0 && lastClose != kNullValue) {
    if (s.state == kRising) {
      if (lastClose > s.high) s.high = lastClose;
      // A close equal to the shoulder is enough here, whereas applyClose asks for one above it.
      if (lastClose >= s.shoulder) s.width = kThick;
    } else {
      if (lastClose < s.low) s.low = lastClose;
      if (lastClose < s.waist) s.width = kThin;
    }
    const FinishedLine line = finish(s);
    DrawLine(dc, static_cast<int>(x), 0, line.high, line.low, line.direction, line.width,
             line.switchLevel);
  }
  if (last >= 0) {
    // The last record gets a second row, with the high and low as the closing step above left
    // them.
    AppendValues(DrawDate(*close, last), s.high, s.low, s.state == kRising ? 1 : -1);
  }
  PriceStyleRenderer::Draw(dc);
}

void KagiRenderer::DrawLine(canvas::Canvas& dc, int x, int length, double end1, double end2,
                            int direction, int width, double switchLevel) {
  int yTop = PixelOf(ValueToPixel(end1));
  int yBottom = PixelOf(ValueToPixel(end2));
  if (yTop > yBottom) std::swap(yTop, yBottom);
  const canvas::Color color = ColorOf(direction == kRising ? UpColor() : DownColor());
  const canvas::Pen thin{m_series->m_style, kThin, color};
  const canvas::Pen thick{m_series->m_style, kThick, color};

  const canvas::Pen oldPen = dc.SelectPen(thick);
  // Above the level the line is thick and below it thin, whichever way it runs, since a rise
  // thickens over the shoulder and a fall thins under the waist. The width argument counts only
  // without a level.
  if (switchLevel > 0.0) {
    const int ySwitch = PixelOf(ValueToPixel(switchLevel));
    dc.MoveTo(x, yTop);
    dc.LineTo(x, ySwitch);
    dc.SelectPen(thin);
    dc.MoveTo(x, ySwitch);
    dc.LineTo(x, yBottom);
  } else {
    dc.SelectPen(width == kThin ? thin : thick);
    dc.MoveTo(x, yTop);
    dc.LineTo(x, yBottom);
  }
  // The connector leaves from the end the line reached, the top of a rise or the bottom of a fall,
  // towards the next column.
  const int y = direction == kRising ? yTop : yBottom;
  dc.MoveTo(x, y);
  dc.LineTo(x + length, y);
  dc.SelectPen(oldPen);
}

}  // namespace plotvane
