/*
 * Turns the records of a price group into bars, candles or Darvas boxes on a canvas, and inverts
 * small square marks over a selected series. Paint comes first: it measures m_halfWidth from the
 * record spacing, then picks the drawing step by price style and series type. The steps find their
 * sibling series by name, read the drawing copies of the records, and walk the visible range, in
 * which m_firstVisible is included and m_lastVisible is not. DrawCandles narrows m_halfWidth
 * further, so the measuring has to come before it. Each step puts back the pen, clip or raster
 * mode it changed.
 */
#include "chartcontrol/paint/price_series_painter.h"

#include <algorithm>
#include <cmath>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// Caps the half width in pixels, so that a few records spread over a wide panel do not become
// slabs.
constexpr double kLargestHalfWidth = 20.0;
// The 3-D candle body runs from its colour to dark grey.
constexpr canvas::Color kBodyShade = 0x505050;

// The number of records that every one of the drawing copies holds.
std::int64_t commonLength(std::initializer_list<const ChartSeries*> group) {
  // INT64_MAX marks that no series has been counted. Null entries are skipped, so lengths 100 and
  // 98 with a null give 98, and a group of nulls alone gives 0.
  std::int64_t length = INT64_MAX;
  for (const ChartSeries* series : group) {
    if (series != nullptr) {
      length = std::min(length, static_cast<std::int64_t>(series->DrawRecords().size()));
    }
  }
  return length == INT64_MAX ? 0 : length;
}

// There is no range check here: r must be at least 0 and below the series' own length, which
// callers ensure through commonLength.
double drawValue(const ChartSeries& series, std::int64_t r) {
  return series.DrawRecords()[static_cast<std::size_t>(r)].Value;
}

}  // namespace

// ---------------------------------------------------------------------------
// Painting

SeriesLayout PriceSeriesPainter::Paint(canvas::Canvas& dc) {
  const PriceSeries& series = m_series;
  if (!series.m_visible || series.DrawRecords().empty() || series.m_panel == nullptr ||
      series.m_control == nullptr)
    return {};
  const ChartView& control = *series.m_control;
  const ChartPanel& panel = *series.m_panel;
  const std::int64_t n =
      static_cast<std::int64_t>(control.State().m_lastVisible) - control.State().m_firstVisible;
  // One record has no neighbour to measure a spacing from, so the earlier half width stays.
  if (n > 1) {
    // Half the distance between neighbouring records, less half the bar width. With records 12
    // pixels apart and a bar width of 4 this gives 6 - 2 = 4. It is worked out before the name
    // test below, so the painters of the open, high and low series hold a current HalfWidth() too.
    m_halfWidth = (panel.RecordToPixel(n, false) - panel.RecordToPixel(n - 1, false)) * 0.5 -
                  control.State().m_props.barWidth / 2;
    m_halfWidth = std::min(m_halfWidth, kLargestHalfWidth);
  }
  // The close series draws the whole group.
  if (!NameContains(series.m_name, ".close")) return {};

  const std::int32_t style = control.State().m_working.priceStyle;
  if (style == typelib::psStandard) {
    SeriesLayout laid;
    // The boxes go first because they invert what lies under them; bars or candles drawn earlier
    // would change colour.
    if (control.State().m_props.darvasBoxes) laid = DrawDarvasBoxes(dc);
    if (series.m_type == typelib::stStockBarChart || series.m_type == typelib::stStockBarChartHLC) {
      DrawBars(dc);
    } else if (series.m_type == typelib::stCandleChart) {
      DrawCandles(dc);
    }
    return laid;
  }
  if (m_stylePainters == nullptr) return {};
  // A style without a painter gives null and falls through to the empty layout.
  if (std::unique_ptr<PriceStylePainter> painter = m_stylePainters(style)) {
    return painter->PaintGroup(dc, m_series);
  }
  return {};
}

// Draws each record as a line from high to low with a close tick to the right and, for the
// open-high-low-close type, an open tick to the left. The other type needs no open series, so a
// missing one does not stop the paint.
void PriceSeriesPainter::DrawBars(canvas::Canvas& dc) {
  const ChartSeries* open = m_series.FindSibling("open");
  const ChartSeries* high = m_series.FindSibling("high");
  const ChartSeries* low = m_series.FindSibling("low");
  const ChartSeries* close = m_series.FindSibling("close");
  if (high == nullptr || low == nullptr || close == nullptr) return;
  if (high->DrawRecords().empty() || low->DrawRecords().empty() || close->DrawRecords().empty()) {
    return;
  }
  const ChartView& control = *m_series.m_control;
  const ChartPanel& panel = *m_series.m_panel;
  const bool openTicks = m_series.m_type == typelib::stStockBarChart && open != nullptr;

  const canvas::Pen seriesPen{m_series.m_style, m_series.m_weight, ColorOf(m_series.m_color)};
  const canvas::Pen upPen{m_series.m_style, m_series.m_weight, ColorOf(m_series.UpColor())};
  const canvas::Pen downPen{m_series.m_style, m_series.m_weight, ColorOf(m_series.DownColor())};
  const canvas::Pen oldPen = dc.SelectPen(seriesPen);
  const bool barColors = m_series.IsBarColorSeries();

  const std::int64_t first = std::max(control.State().m_firstVisible, 0);
  // The open series counts towards the length only when its ticks are drawn, so a short one cannot
  // cut off bars that never read it.
  const std::int64_t end = std::min<std::int64_t>(
      control.State().m_lastVisible, commonLength({high, low, close, openTicks ? open : nullptr}));
  const ValueMapping map = m_series.Mapping();
  const RecordMapping xMap = panel.RecordPixels();
  for (std::int64_t r = first; r < end; ++r) {
    const double h = drawValue(*high, r);
    const double l = drawValue(*low, r);
    const double c = drawValue(*close, r);
    // Without open ticks this is a filler that keeps the null test below uniform; neither colour
    // nor tick uses it.
    const double o = openTicks ? drawValue(*open, r) : 0.0;
    if (h == kNullValue || l == kNullValue || c == kNullValue || o == kNullValue) continue;

    std::int32_t own = 0;
    // A record's own colour wins over the up and down colours. An open equal to the close counts
    // as up.
    if (barColors && m_series.BarColorOf(r, &own)) {
      dc.SelectPen(canvas::Pen{m_series.m_style, m_series.m_weight, ColorOf(own)});
    } else if (openTicks) {
      dc.SelectPen(o > c ? downPen : upPen);
    } else {
      dc.SelectPen(seriesPen);
    }

    // Positions are counted from 1: the first visible record stands at position 1.
    const int x = PixelOf(xMap.ToPixel(r - control.State().m_firstVisible + 1));
    if (h != l) {
      dc.MoveTo(x, PixelOf(map.ToPixel(h)));
      dc.LineTo(x, PixelOf(map.ToPixel(l)));
    }
    if (openTicks) {
      const int y = PixelOf(map.ToPixel(o));
      dc.MoveTo(x, y);
      dc.LineTo(PixelOf(x - m_halfWidth), y);
    }
    const int y = PixelOf(map.ToPixel(c));
    dc.MoveTo(x, y);
    dc.LineTo(PixelOf(x + m_halfWidth), y);
  }
  dc.SelectPen(oldPen);
}

void PriceSeriesPainter::DrawCandles(canvas::Canvas& dc) {
  const ChartSeries* open = m_series.FindSibling("open");
  const ChartSeries* high = m_series.FindSibling("high");
  const ChartSeries* low = m_series.FindSibling("low");
  const ChartSeries* close = m_series.FindSibling("close");
  if (open == nullptr || high == nullptr || low == nullptr || close == nullptr) return;
  const ChartView& control = *m_series.m_control;
  const ChartPanel& panel = *m_series.m_panel;

  const canvas::Pen seriesPen{m_series.m_style, m_series.m_weight, ColorOf(m_series.m_color)};
  const canvas::Pen oldPen = dc.SelectPen(seriesPen);
  // Narrows the body to leave a gap between candles: a half width of 4 becomes 3. The narrowed
  // value is also what HalfWidth() returns after the paint.
  m_halfWidth = std::ceil(m_halfWidth * 0.75);
  // From here on every way out must call RestoreClip, the early return below included.
  ClipToPanel(dc, m_series);

  const std::size_t opens = open->DrawRecords().size();
  // Open, high and low must be equally long, or nothing is drawn. The close series is not compared
  // here; its length limits the loop through commonLength.
  if (opens == 0 || opens != high->DrawRecords().size() || opens != low->DrawRecords().size()) {
    RestoreClip(dc);
    dc.SelectPen(oldPen);
    return;
  }

  const std::int32_t upColor = m_series.UpColor();
  const std::int32_t downColor = m_series.DownColor();
  const std::int32_t upOutline = control.State().m_working.candleUpOutlineColor;
  const std::int32_t downOutline = control.State().m_working.candleDownOutlineColor;
  const bool threeD = control.State().m_working.threeDStyle;
  const std::int32_t barWidth = control.State().m_props.barWidth;
  // Gives back on each side the half bar width that Paint took off.
  const int extra = std::max(barWidth / 2, 0);
  const bool barColors = m_series.IsBarColorSeries();

  const std::int64_t first = std::max(control.State().m_firstVisible, 0);
  const std::int64_t end =
      std::min<std::int64_t>(control.State().m_lastVisible, commonLength({open, high, low, close}));
  const ValueMapping map = m_series.Mapping();
  const RecordMapping xMap = panel.RecordPixels();
  for (std::int64_t r = first; r < end; ++r) {
    const double o = drawValue(*open, r);
    const double h = drawValue(*high, r);
    const double l = drawValue(*low, r);
    const double c = drawValue(*close, r);
    if (o == kNullValue || h == kNullValue || l == kNullValue || c == kNullValue) continue;

    // Bodies take the oddness of the bar width, so that they centre on the wick.
    if (IsOddPositive(static_cast<std::int64_t>(m_halfWidth)) != IsOddPositive(barWidth) &&
        m_halfWidth > 1) {
      // This settles at the first record drawn, and later records find the oddness equal. A half
      // width of 3 with a bar width of 4 drops to 2, and with 2 extra pixels a side the body runs
      // from x - 4 to x + 4.
      m_halfWidth -= 1;
    }
    const int x = PixelOf(xMap.ToPixel(r - control.State().m_firstVisible + 1));
    int yHigh = PixelOf(map.ToPixel(h));
    const int yLow = PixelOf(map.ToPixel(l));
    // Pixels grow downwards, so this lifts the top: a high and low that differ but round to the
    // same pixel still show a wick of 2 pixels.
    if (yLow == yHigh) yHigh = yLow - 2;
    if (h != l) {
      dc.MoveTo(x, yHigh);
      dc.LineTo(x, yLow);
    }

    const int yOpen = PixelOf(map.ToPixel(o));
    const int yClose = PixelOf(map.ToPixel(c));
    canvas::Rect body{PixelOf(x - m_halfWidth - extra), std::min(yOpen, yClose),
                      PixelOf(x + extra + m_halfWidth), std::max(yOpen, yClose)};
    // A body thinner than 3 pixels is drawn 3 pixels tall.
    auto thicken = [&body] {
      // Only the bottom moves, so the upper edge stays at its price: a body 1 pixel tall becomes
      // 3.
      if (body.bottom - body.top < 3) body.bottom += 2;
    };

    std::int32_t fill = 0;
    // -1 means that no outline is drawn at the end.
    std::int32_t outline = -1;
    bool framed = false;  // a filled body drawn with its pen's edge first
    std::int32_t own = 0;
    if (barColors && m_series.BarColorOf(r, &own)) {
      thicken();
      fill = own;
      outline = o < c ? downOutline : (o > c ? upOutline : -1);
      framed = true;
    } else if (o > c) {
      thicken();
      fill = downColor;
      outline = downOutline;
      framed = true;
    } else if (o == c) {
      // Equal prices give equal pixels, so the body has no height until its top is raised by one.
      // Such a candle takes the series' colour and skips the fill and outline below.
      body.top = yClose;
      body.bottom = yOpen;
      if (body.top == body.bottom) body.top = body.bottom - 1;
      if (threeD) {
        DrawCandleBody3D(dc, body.left, body.top, body.right, body.bottom, m_series.m_color);
      } else {
        // The null brush leaves the inside unpainted, so the rectangle is only the pen's edge.
        const canvas::Brush oldBrush = dc.SelectBrush(canvas::Brush::null());
        dc.Rectangle(body.left, body.top, body.right, body.bottom);
        dc.SelectBrush(oldBrush);
      }
      continue;
    } else {
      // A rising body leaves framed false and is filled without the pen's edge.
      thicken();
      fill = upColor;
      outline = upOutline;
    }

    if (threeD) {
      DrawCandleBody3D(dc, body.left, body.top, body.right, body.bottom, fill);
    } else {
      if (framed) dc.Rectangle(body.left, body.top, body.right, body.bottom);
      dc.FillRect(body, canvas::Brush::solid(ColorOf(fill)));
    }
    if (outline != -1) dc.Draw3dRect(body, ColorOf(outline), ColorOf(outline));
  }

  RestoreClip(dc);
  dc.SelectPen(oldPen);
}

void PriceSeriesPainter::DrawCandleBody3D(canvas::Canvas& dc, int left, int top, int right,
                                          int bottom, std::int32_t color) {
  // A body this narrow has no room for a gradient and is filled flat.
  if (right - left <= 1) {
    dc.Rectangle(left, top, right, bottom);
    dc.FillRect(canvas::Rect{left, top, right, bottom}, canvas::Brush::solid(ColorOf(color)));
    return;
  }
  // This selection hands back the caller's pen, which the end of the method restores; DrawCandles
  // draws its next wick with it.
  const canvas::Pen oldPen =
      dc.SelectPen(canvas::Pen{m_series.m_style, m_series.m_weight, ColorOf(m_series.m_color)});
  dc.GradientFillHorizontal(ColorOf(color), kBodyShade, left, top, right, bottom);
  dc.SelectPen(canvas::Pen{m_series.m_style, m_series.m_weight, ColorOf(color)});
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.SelectPen(oldPen);
}

// Follows the highs and lows through states 0 to 5 and draws a box when a record breaks out of it.
// Take highs 10, 9, 9, 9, 11 and lows 8, 7, 8, 8, 9, with more records after them. The first sets
// the top at 10, the second the bottom at 7, the third and fourth hold both and complete the box,
// and the fifth exceeds 10: the box from 7 to 10 is drawn and a new one starts with top 11.
SeriesLayout PriceSeriesPainter::DrawDarvasBoxes(canvas::Canvas& dc,
                                                 const std::vector<double>* styleX) {
  const ChartSeries* high = m_series.FindSibling("high");
  const ChartSeries* low = m_series.FindSibling("low");
  if (high == nullptr || low == nullptr) return {};
  const ChartView& control = *m_series.m_control;
  const ChartPanel& panel = *m_series.m_panel;
  // The boxes keep no value tables.
  SeriesLayout laid;
  // An empty set of tables is reported, unlike the early return above, which leaves the layout as
  // it is by default.
  laid.tables.emplace();

  ClipToPanel(dc, m_series);
  // Both colours are combined with the pixels by exclusive or, so they do not appear as written:
  // over white, 0xFF0000 leaves 0x00FFFF.
  constexpr canvas::Color kFinished = 0xFF0000;
  constexpr canvas::Color kForming = 0xFF7364;
  // Used as a fraction, not as a number of hundredths: 0.05 under a bottom of 100 ends the stop
  // area at 95.
  const double stopPercent = control.State().m_props.darvasStopPercent;
  RecordMapping xMap = panel.RecordPixels();
  if (styleX != nullptr && control.State().m_working.priceStyle != 0) {
    // The mapping borrows the vector's storage, so the vector must stay unchanged until this
    // method returns.
    xMap.styleX = styleX->data();
    xMap.styleXCount = static_cast<std::int64_t>(styleX->size());
  }
  auto xOf = [&](std::int64_t p) { return PixelOf(xMap.ToPixel(p, false)); };
  auto yOf = [this](double v) { return PixelOf(m_series.ValueToPixel(v)); };
  // The stop area under a box runs from its bottom down by the stop percentage,
  // white to red.
  auto stopArea = [&](int x1, int x2, double bottom) {
    dc.GradientFillVertical(0xFFFFFF, 0x0000FF, x1, yOf(bottom), x2,
                            yOf(bottom - bottom * stopPercent));
  };
  auto box = [&](int x1, int x2, double top, double bottom, canvas::Color color) {
    const int yTop = yOf(top);
    const int yBottom = yOf(bottom);
    const canvas::Brush oldBrush = dc.SelectBrush(canvas::Brush::solid(color));
    // Inverting with the brush keeps grid lines and other drawing under the box visible.
    dc.PatBlt(x1, yTop, x2 - x1, yBottom - yTop, canvas::PATINVERT);
    dc.SelectBrush(oldBrush);
    dc.Draw3dRect(canvas::Rect{x1, yTop, x2, yBottom}, 0xF0F0F0, 0x969696);
    stopArea(x1, x2, bottom);
  };

  int state = 0;
  double top = 0.0;
  double bottom = 0.0;
  std::int64_t start = 0;
  // Record 0 can stand for none because the first record examined only sets a top; a bottom comes
  // from a later one.
  std::int64_t bottomRecord = 0;  // 0: no bottom set yet
  const std::int64_t first = std::max(control.State().m_firstVisible, 0);
  const std::int64_t last = control.State().m_lastVisible;
  const std::int64_t end = std::min<std::int64_t>(last, commonLength({&m_series, high, low}));
  for (std::int64_t r = first; r < end; ++r) {
    const std::int64_t p = r - control.State().m_firstVisible + 1;
    const double c = drawValue(m_series, r);
    const double h = drawValue(*high, r);
    const double l = drawValue(*low, r);
    if (c == kNullValue || h == kNullValue || l == kNullValue) continue;

    // Tested before the states move, so the last visible record only ends the box in hand and its
    // own high and low do not change it.
    if (r == last - 1) {
      // The box still forming at the last record.
      const int x1 = xOf(start);
      const int x2 = xOf(p) + 2;
      if (state == 5) {
        // A complete box has the finished colour even though nothing has broken out of it yet. One
        // that has found a bottom but is not complete takes the forming colour.
        box(x1, x2, top, bottom, kFinished);
      } else if (bottomRecord > 0) {
        box(x1, x2, top, bottom, kForming);
      } else {
        stopArea(x1, x2, bottom);
      }
      break;
    }

    // Lets one record pass through several states. The longest run is 5, 0, 1: a breakout closes
    // the old box and the same record opens the next. It ends there, as state 1 never asks for
    // another turn.
    bool again = true;
    while (again) {
      again = false;
      switch (state) {
        case 0:
          top = h;
          start = p;
          bottom = -1.0;
          bottomRecord = 0;
          state = 1;
          again = true;
          break;
        case 1:
          // Only a strictly higher high moves the top; an equal one lets the search go on to the
          // bottom.
          if (h > top) {
            top = h;
          } else {
            state = 2;
          }
          break;
        case 2:
          if (h > top) {
            top = h;
            state = 1;
          } else {
            bottom = l;
            bottomRecord = r;
            state = 3;
          }
          break;
        case 3:
          // A new high sends the search back to the top. The old bottom stays in place until state
          // 2 sets another.
          if (h > top) {
            top = h;
            state = 1;
          } else if (l < bottom) {
            bottom = l;
            bottomRecord = r;
          } else {
            state = 4;
          }
          break;
        case 4:
          if (h > top) {
            top = h;
            // The box needs a second record in a row that keeps within both bounds; a new high or
            // a lower low here undoes the first.
            state = 1;
          } else if (l < bottom) {
            bottom = l;
            bottomRecord = r;
            state = 3;
          } else {
            state = 5;
            // The same record enters state 5, where the breakout test fails because both bounds
            // were checked just above.
            again = true;
          }
          break;
        default:
          // The box is complete; a breakout draws it and starts the next one here.
          if (l < bottom || h > top) {
            // The right edge is the breakout record's position, which is also where the next box
            // starts, so neighbouring boxes meet.
            box(xOf(start), xOf(p), top, bottom, kFinished);
            state = 0;
            again = true;
          }
          break;
      }
    }
  }
  RestoreClip(dc);
  return laid;
}

void PriceSeriesPainter::DrawSelection(canvas::Canvas& dc) {
  if (!m_series.m_selected || m_series.m_panel == nullptr || m_series.m_control == nullptr) return;
  const ChartView& control = *m_series.m_control;
  const std::int32_t style = control.State().m_working.priceStyle;
  // These styles build their figures from price movement, not one to a record, so marks placed by
  // record would not sit on them.
  if (style == typelib::psPointAndFigure || style == typelib::psRenko || style == typelib::psKagi) {
    return;
  }
  const ChartSeries* close = m_series.FindSibling("close");
  if (close == nullptr) return;
  const ChartPanel& panel = *m_series.m_panel;
  const std::vector<SeriesRecord>& records = m_series.DrawRecords();
  const std::int64_t first = control.State().m_firstVisible;
  const std::int64_t last = control.State().m_lastVisible;
  const auto length = static_cast<std::int64_t>(records.size());
  // The close series limits the range too, since each mark reads its value at r.
  const std::int64_t end = std::min({last, length, commonLength({close})});
  int previousRight = PixelOf(panel.RecordToPixel(last - first - length, false));
  // Inverting makes the marks show on any background; drawing the same mark again would erase it.
  dc.SetROP2(canvas::R2_NOT);
  for (std::int64_t r = std::max<std::int64_t>(first, 0); r < end; ++r) {
    if (records[static_cast<std::size_t>(r)].Value == kNullValue) continue;
    const int left = PixelOf(panel.RecordToPixel(r - first + 1, false)) - 3;
    // Leaves out marks that would crowd the one before, so densely packed records show only some
    // of them.
    if (left < previousRight + kMarkSpacing) continue;
    // The height comes from the close, whichever series of the group is selected, so the marks
    // stay on the closing prices.
    const int top = PixelOf(m_series.ValueToPixel(drawValue(*close, r))) - 3;
    const int right = left + 8;
    // A mark is 8 pixels square but is cut at the panel's bottom so as not to run into the panel
    // below.
    dc.Rectangle(left, top, right, std::min(top + 8, PixelOf(panel.m_bottom)));
    previousRight = right;
  }
  // Later drawing on this canvas would come out inverted without this.
  dc.SetROP2(canvas::R2_COPYPEN);
}

}  // namespace plotvane
