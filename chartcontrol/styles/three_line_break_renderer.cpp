#include "chartcontrol/styles/three_line_break_renderer.h"

#include <algorithm>
#include <cmath>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

struct Line {
  int direction = 0;  // 0 before the first line, +1 up, -1 down
  double upper = 0.0;
  double lower = 0.0;
  double end = 0.0;  // where the next line starts
};

}  // namespace

void ThreeLineBreakRenderer::ShiftLines(double high, double low) {
  if (m_lineHighs.empty()) return;
  std::rotate(m_lineHighs.begin(), m_lineHighs.begin() + 1, m_lineHighs.end());
  std::rotate(m_lineLows.begin(), m_lineLows.begin() + 1, m_lineLows.end());
  m_lineHighs.back() = high;
  m_lineLows.back() = low;
}

bool ThreeLineBreakRenderer::BreaksAll(int direction, double close) const {
  for (std::size_t i = 0; i < m_lineHighs.size(); ++i) {
    const double level = direction > 0 ? m_lineHighs[i] : m_lineLows[i];
    if (level == 0.0) continue;
    if (direction > 0 ? !(close > level) : !(close < level)) return false;
  }
  return true;
}

void ThreeLineBreakRenderer::Draw(canvas::Canvas& dc) {
  const ChartSeries* high = m_series->FindSibling("high");
  const ChartSeries* low = m_series->FindSibling("low");
  const ChartSeries* close = m_series->FindSibling("close");
  if (high == nullptr || low == nullptr || close == nullptr) return;
  const auto lines = static_cast<std::size_t>(std::trunc(CheckedParam(1, 1.0, 50.0, 3.0)));
  m_lineHighs.assign(lines, 0.0);
  m_lineLows.assign(lines, 0.0);
  const std::int64_t first = m_control->State().m_firstVisible;
  const std::int64_t end = m_control->State().m_lastVisible;
  SizeXTable(static_cast<std::size_t>(std::max<std::int64_t>(end - first + 1, 0)));
  const std::int64_t last = std::min(end, DrawCount(*close) - 1);
  ClearValueTables(static_cast<std::size_t>(std::max<std::int64_t>(last + 1, 0)));

  // The close of record j when all three fields are there, else kNullValue.
  auto closeOf = [&](std::int64_t j) {
    if (DrawValue(*high, j) == kNullValue || DrawValue(*low, j) == kNullValue) return kNullValue;
    return DrawValue(*close, j);
  };
  // Applies the close p of record j; true when it starts a line.
  auto applyClose = [&](Line& line, std::int64_t j, double p) {
    if (line.direction == 0) {
      double n = kNullValue;
      for (std::int64_t k = j + 1; k < DrawCount(*close) && n == kNullValue; ++k) n = closeOf(k);
      if (n == kNullValue) return false;
      line = n > p ? Line{1, n, p, n} : Line{-1, p, n, n};
      ShiftLines(line.upper, line.lower);
      return true;
    }
    // A close against the last line must break all stored lows (or highs) to
    // turn; a close with it must break all stored highs (or lows) to go on.
    const int against = -line.direction;
    int direction = 0;
    if (BreaksAll(against, p)) {
      direction = against;
    } else if (BreaksAll(line.direction, p)) {
      direction = line.direction;
    } else {
      return false;
    }
    line = direction > 0 ? Line{1, p, line.end, p} : Line{-1, line.end, p, p};
    ShiftLines(line.upper, line.lower);
    return true;
  };

  // First pass: every line of the window, the first one included, shares the
  // width.
  int count = 0;
  Line line;
  for (std::int64_t j = 0; j <= last; ++j) {
    const double p = closeOf(j);
    if (p != kNullValue && applyClose(line, j, p) && IsVisible(j)) ++count;
  }
  m_lineHighs.assign(lines, 0.0);
  m_lineLows.assign(lines, 0.0);
  if (count == 0) return;
  const int columnWidth = (PlotWidth() - m_control->State().RightDrawingSpacePixels) / count;

  // Second pass: a line is drawn when the next one starts.
  double x = LeftEdge();
  line = Line{};
  for (std::int64_t j = 0; j <= last; ++j) {
    const double p = closeOf(j);
    if (p == kNullValue) continue;
    const Line before = line;
    if (applyClose(line, j, p)) {
      if (before.direction == 0) {
        x = LeftEdge();
      } else if (IsVisible(j)) {
        DrawLine(dc, static_cast<int>(x), columnWidth, before.upper, before.lower, before.direction,
                 j, *close);
        x += columnWidth;
      }
    }
    if (IsVisible(j)) PutX(x + columnWidth / 2);
  }
  PriceStyleRenderer::Draw(dc);
}

void ThreeLineBreakRenderer::DrawLine(canvas::Canvas& dc, int x, int width, double upper,
                                      double lower, int direction, std::int64_t record,
                                      const ChartSeries& close) {
  if (record != m_lastRecorded) {
    for (std::int64_t i = m_lastRecorded + 1; i <= record; ++i) {
      AppendValues(DrawDate(close, i), upper, lower, direction);
    }
    m_lastRecorded = record;
  }
  std::int32_t own = -1;
  if (NameContains(m_control->State().m_barColorSeries, ".vol") ||
      !m_series->BarColorOf(record, &own)) {
    own = -1;
  }
  PaintBox(dc, x, x + width, upper, lower, direction > 0 ? UpColor() : DownColor(), own);
}

}  // namespace plotvane
