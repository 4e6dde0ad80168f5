/*
 * Lays the visible records out side by side, each as wide as its part of the window's volume. Draw
 * first sums the volumes of the records that have all five values, then, if asked, walks them to
 * place the Darvas boxes, and last walks them again to paint. Every walk uses the same drawable
 * test and the same widthOf, so the edges agree between them. The style code changes only the
 * shape of a box; its colours are chosen afterwards in the same way for all styles.
 */
#include "chartcontrol/styles/equi_volume_renderer.h"

#include <algorithm>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

double EquiVolumeRenderer::MaxVolume() const {
  const ChartSeries* volume = m_series->FindSibling("volume");
  if (volume == nullptr) return 0.0;
  double largest = 0.0;
  for (const SeriesRecord& record : volume->DrawRecords())
    largest = std::max(largest, record.Value);
  return largest;
}

void EquiVolumeRenderer::Draw(canvas::Canvas& dc) {
  const ChartSeries* open = m_series->FindSibling("open");
  const ChartSeries* high = m_series->FindSibling("high");
  const ChartSeries* low = m_series->FindSibling("low");
  const ChartSeries* close = m_series->FindSibling("close");
  const ChartSeries* volume = m_series->FindSibling("volume");
  if (open == nullptr || high == nullptr || low == nullptr || close == nullptr ||
      volume == nullptr) {
    return;
  }
  const ChartSeries& series = *m_series;
  const ChartView& control = *m_control;
  const std::int64_t first = std::max(control.State().m_firstVisible, 0);
  // The end is exclusive, and is held to the records that the close series really has.
  const std::int64_t end = std::min<std::int64_t>(control.State().m_lastVisible, DrawCount(*close));
  SizeXTable(static_cast<std::size_t>(
      std::max(control.State().m_lastVisible - control.State().m_firstVisible, 0)));

  // A record that lacks any of the five values is left out of the total as well as the drawing, so
  // it leaves no gap and the others still fill the width.
  auto drawable = [&](std::int64_t j) {
    for (const ChartSeries* field : {open, high, low, close, volume}) {
      if (DrawValue(*field, j) == kNullValue) return false;
    }
    return true;
  };
  const double largest = MaxVolume();
  if (!(largest > 0.0)) return;  // no volume to share the width by
  double total = 0.0;
  for (std::int64_t j = first; j < end; ++j) {
    if (drawable(j)) total += DrawValue(*volume, j) / largest;
  }
  // Also stops a window without a drawable record, where widthOf would divide by zero.
  if (!(total > 0.0)) return;
  const double width = PlotWidth();
  // The largest volume cancels out. With visible volumes 100 and 300, a largest of 400 and a plot
  // 800 wide, the shares are 0.25 and 0.75, the total is 1, and the boxes are 200 and 600 wide.
  auto widthOf = [&](std::int64_t j) { return DrawValue(*volume, j) / largest / total * width; };

  if (control.State().m_props.darvasBoxes) {
    // The Darvas boxes place themselves by the right edges of the boxes, and
    // lie under them.
    double right = LeftEdge();
    std::size_t k = 0;
    for (std::int64_t j = first; j < end; ++j) {
      if (!drawable(j)) continue;
      right += widthOf(j);
      SetX(k++, right);
    }
    // The boxes stand at the positions laid out so far, and empty the tables.
    const SeriesLayout boxes = PriceSeriesPainter(*m_series).DrawDarvasBoxes(dc, &LaidX());
    if (boxes.tables) ClearValueTables(0);
  }

  const canvas::Color up = ColorOf(UpColor());
  const canvas::Color down = ColorOf(DownColor());
  // A bar colour series named with ".vol" does not colour the flat boxes; the 3D branches below
  // use a record's own colour regardless.
  const bool barColors = !NameContains(control.State().m_barColorSeries, ".vol");
  const bool threeD = control.State().m_working.threeDStyle;
  const canvas::Pen oldPen = dc.GetPen();
  auto yOf = [this](double value) { return ValueToPixel(value); };

  // The right edge is summed unrounded and each box starts at the rounded edge of the one before,
  // so neighbours meet exactly and rounding errors do not add up.
  int left = PixelOf(LeftEdge());
  double right = LeftEdge();
  for (std::int64_t j = first; j < end; ++j) {
    if (!drawable(j)) continue;
    const double o = DrawValue(*open, j);
    const double c = DrawValue(*close, j);
    right += widthOf(j);
    PutX(right);

    double yHigh = yOf(DrawValue(*high, j));
    const double yLow = yOf(DrawValue(*low, j));
    // A record whose high equals its low would have no height; it gets 2 pixels.
    if (yHigh == yLow) yHigh = yLow - 2;
    canvas::Rect fill{left, PixelOf(yHigh), PixelOf(right), PixelOf(yLow)};
    canvas::Rect frame = fill;
    if (m_styleCode == kShadow) {
      // The filled part runs from the close to the low on a rise, from the high
      // to the close otherwise; the frame keeps the whole range.
      if (c > o) {
        fill.top = PixelOf(yOf(c));
      } else {
        fill.bottom = PixelOf(yOf(c));
      }
    } else if (m_styleCode == kCandleVolume) {
      // The wick is drawn here, before the body is filled, so that the body covers its middle
      // part.
      const int mid = PixelOf(left + (right - left) * 0.5);
      int top = PixelOf(yOf(c > o ? c : o));
      const int bottom = PixelOf(yOf(c > o ? o : c));
      if (top == bottom) top = bottom - 2;
      dc.SelectPen(canvas::Pen{series.m_style, series.m_weight, ColorOf(series.m_color)});
      dc.MoveTo(mid, PixelOf(yHigh));
      dc.LineTo(mid, PixelOf(yLow));
      fill = {left, top, PixelOf(right), bottom};
      frame = fill;
    }

    // The colour compares closes, while the shadow and candle shapes above compare close with
    // open. With an open of 12, a close of 11 and a previous close of 10, the box is shaped as a
    // fall but coloured as a rise. Record 0 has no previous close and uses its open.
    const bool rising = j == 0 ? c > o : c > DrawValue(*close, j - 1);
    std::int32_t own = 0;
    const bool colored = m_series->BarColorOf(j, &own);
    if (threeD && !colored) {
      if (rising) {
        dc.GradientFillVertical(up, 0x000000, fill.left, fill.top, fill.right, fill.bottom);
      } else {
        dc.GradientFillVertical(0x000000, down, fill.left, fill.top, fill.right, fill.bottom);
      }
      dc.Draw3dRect(frame, up, down);
    } else if (threeD) {
      const canvas::Color bar = ColorOf(own);
      if (rising) {
        dc.GradientFillVertical(bar, 0x000000, fill.left, fill.top, fill.right, fill.bottom);
        dc.Draw3dRect(frame, 0x000000, bar);
      } else {
        dc.GradientFillVertical(0x000000, bar, fill.left, fill.top, fill.right, fill.bottom);
        dc.Draw3dRect(frame, bar, 0x000000);
      }
    } else if (colored && barColors) {
      dc.FillRect(fill, canvas::Brush::solid(ColorOf(own)));
      dc.Draw3dRect(frame, up, ColorOf(own));
    } else {
      const canvas::Color color = rising ? up : down;
      dc.FillRect(fill, canvas::Brush::solid(color));
      dc.Draw3dRect(frame, color, color);
    }
    left = PixelOf(right);
  }
  dc.SelectPen(oldPen);
  PriceStyleRenderer::Draw(dc);
}

}  // namespace plotvane
