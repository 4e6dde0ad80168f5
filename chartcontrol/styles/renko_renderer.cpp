#include "chartcontrol/styles/renko_renderer.h"

#include <algorithm>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr int kUp = 1;
constexpr int kDown = 2;

struct Brick {
  int direction = 0;  // 0 before the first brick
  double top = 0.0;
  double bottom = 0.0;
};

// What one record did to the bricks.
struct BrickStep {
  bool first = false;  // the first brick was laid
  bool moved = false;  // a new brick started; `left` is the one left behind
  Brick left;
};

BrickStep applyClose(Brick& brick, const ChartSeries& close, std::int64_t record, double p,
                     double size) {
  BrickStep step;
  if (brick.direction == 0) {
    // The first brick takes its direction from the next close.
    const double n = NextValue(close, record);
    if (n == kNullValue) return step;
    if (n > p) {
      brick = {kUp, p + size, p};
    } else {
      brick = {kDown, n, n - size};
    }
    step.first = true;
  }
  // One new brick per record at most, whatever the size of the move.
  if (p < brick.bottom - size) {
    step.moved = true;
    step.left = brick;
    brick = {kDown, brick.bottom, brick.bottom - size};
  } else if (p > brick.top + size) {
    step.moved = true;
    step.left = brick;
    brick = {kUp, brick.top + size, brick.top};
  }
  return step;
}

}  // namespace

void RenkoRenderer::Draw(canvas::Canvas& dc) {
  const ChartSeries* close = m_series->FindSibling("close");
  if (close == nullptr) return;
  const double size = CheckedParam(1, 0.0001, 50.0, 1.0);
  const std::int64_t first = m_control->State().m_firstVisible;
  const std::int64_t end = m_control->State().m_lastVisible;
  SizeXTable(static_cast<std::size_t>(std::max<std::int64_t>(end - first + 1, 0)));
  const std::int64_t last = std::min(end, DrawCount(*close) - 1);
  ClearValueTables(static_cast<std::size_t>(std::max<std::int64_t>(last + 1, 0)));

  // First pass: the bricks that start inside the window share the width.
  int count = 0;
  Brick brick;
  for (std::int64_t j = 0; j <= last; ++j) {
    const double p = DrawValue(*close, j);
    if (p == kNullValue) continue;
    const BrickStep step = applyClose(brick, *close, j, p, size);
    if (IsVisible(j)) count += int{step.first} + int{step.moved};
  }
  if (count == 0) return;
  const double width =
      static_cast<double>(PlotWidth() - m_control->State().RightDrawingSpacePixels) / count;

  // Second pass: a brick is drawn when the next one starts.
  double x = LeftEdge();
  brick = Brick{};
  for (std::int64_t j = 0; j <= last; ++j) {
    const double p = DrawValue(*close, j);
    if (p != kNullValue) {
      const BrickStep step = applyClose(brick, *close, j, p, size);
      if (step.first) x = LeftEdge();
      if (step.moved && IsVisible(j)) {
        DrawBrick(dc, static_cast<int>(x), width, step.left.top, step.left.bottom,
                  step.left.direction, j);
        x += width;
      }
      if (IsVisible(j)) PutX(x + width * 0.5);
    }
    AppendValues(DrawDate(*close, j), brick.top, brick.bottom, brick.direction == kUp ? 1 : -1);
  }
  PriceStyleRenderer::Draw(dc);
}

void RenkoRenderer::DrawBrick(canvas::Canvas& dc, int left, double width, double top, double bottom,
                              int direction, std::int64_t record) {
  std::int32_t own = -1;
  if (!m_series->IsBarColorSeries() || !m_series->BarColorOf(record, &own)) own = -1;
  PaintBox(dc, left, left + PixelOf(width), top, bottom, direction == kUp ? UpColor() : DownColor(),
           own);
}

}  // namespace plotvane
