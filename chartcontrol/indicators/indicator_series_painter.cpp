// How every indicator draws itself from its drawing copy (a line, or bars for
// the volume kinds and the MACD histogram) and shows its selection.
#include "chartcontrol/indicators/indicator_series_painter.h"

#include <algorithm>

#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/column_lines.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

// Reads everything from m_series, which it holds as const, so painting changes only the canvas.
// The layout returned is the default one on every path, whether or not something was drawn.
SeriesLayout IndicatorSeriesPainter::Paint(canvas::Canvas& dc) {
  const std::vector<SeriesRecord>& records = m_series.DrawRecords();
  const ChartView* owner = m_series.Control();
  if (!m_series.m_visible || records.empty() || m_series.m_panel == nullptr || owner == nullptr)
    return {};
  const ChartView& control = *owner;
  const ChartPanel& panel = *m_series.m_panel;
  const std::int64_t first = control.State().m_firstVisible;
  const std::int64_t last = control.State().m_lastVisible;
  const auto length = static_cast<std::int64_t>(records.size());

  const std::int32_t upColor =
      m_series.m_upColor != -1 ? m_series.m_upColor : control.State().m_props.upColor;
  const std::int32_t downColor =
      m_series.m_downColor != -1 ? m_series.m_downColor : control.State().m_props.downColor;
  const canvas::Pen normalPen{m_series.m_style, m_series.m_weight, ColorOf(m_series.m_color)};
  const canvas::Pen upPen{m_series.m_style, m_series.m_weight, ColorOf(upColor)};
  const canvas::Pen downPen{m_series.m_style, m_series.m_weight, ColorOf(downColor)};
  // The pen found here is kept because both ways out below have to select it again.
  const canvas::Pen oldPen = dc.SelectPen(normalPen);
  if (length < first) {
    dc.SelectPen(oldPen);
    return {};
  }

  // Records before 0 or past the end are cut off: first 80, last 140 and 100 records draw 80 to
  // 99.
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t to = std::min(last, length);
  const bool signMode = HasNegativeValue(records, from, to);

  const ValueMapping map = m_series.Mapping();
  // A null must not become a pixel, or the loop could no longer tell a gap from a drawn point.
  auto yOf = [&map](double value) { return value == kNullValue ? kNullValue : map.ToPixel(value); };
  const bool histogram = m_series.m_indicatorType == typelib::indMACDHistogram;
  const bool ownColors =
      control.State().m_working.useLineSeriesUpDownColors || m_series.m_upColor != -1;
  const bool scaleOnLeft = control.State().m_props.scaleAlignment == 1;
  // With the value scale on the left, the first record lies at the scale's
  // width plus 5; no segment comes out from behind the scale.
  const double firstRecordX = control.State().m_scaleWidth + 5;

  ClipToPanel(dc, m_series);
  SegmentChain line(dc, !ownColors);
  const RecordMapping xMap = panel.RecordPixels();
  double prevX = xMap.ToPixel(control.VisibleRecords() - length);
  double prevY = yOf(records[0].Value);

  for (std::int64_t r = from; r < to; ++r) {
    const double value = records[static_cast<std::size_t>(r)].Value;
    // Positions count from 1 at the first visible record: with first at 80, record 80 is position
    // 1 and record 83 is position 4.
    const double x = xMap.ToPixel(r - first + 1);
    double y = yOf(value);
    // Without this the first visible record would be joined to the height of record 0, which may
    // lie far outside the view.
    if (r == first && r != 0) prevY = y;

    if (histogram) {
      // Each value is a bar from the zero level.
      const double v = value == kNullValue ? 0.0 : value;
      // Both ends are set anew for every record, so a bar never depends on its neighbour. The
      // upper end goes into y: the value when it is above zero, else the zero level.
      if (v > 0.0) {
        y = map.ToPixel(v);
        prevY = map.ToPixel(0.0);
      } else {
        y = map.ToPixel(0.0);
        prevY = map.ToPixel(v);
      }
    }

    if (ownColors) SelectPenOfRecord(dc, records, r, signMode, upPen, downPen, normalPen);

    if (m_series.m_type == typelib::stVolumeChart || histogram) {
      if (value != kNullValue && prevY != kNullValue) {
        dc.MoveTo(PixelOf(x), PixelOf(y));
        dc.LineTo(PixelOf(x), PixelOf(prevY));
      }
    } else if (m_series.m_type == typelib::stLineChart || m_series.m_type == kIndicatorType) {
      // Moving the previous point onto the current one keeps the null test and the chain call
      // unchanged and merely gives a piece without length.
      if (scaleOnLeft && prevX < firstRecordX) {
        prevX = x;
        prevY = y;
      }
      if (value != kNullValue && prevY != kNullValue && prevX > 0.0) {
        line.Segment(PixelOf(x), PixelOf(y), PixelOf(prevX), PixelOf(prevY));
      }
    }
    // The point is carried on even when nothing was drawn, so a null also suppresses the piece
    // that would start from it.
    prevX = x;
    prevY = y;
  }
  line.Flush();

  RestoreClip(dc);
  dc.SelectPen(oldPen);
  return {};
}

// Marks single records with small squares, only while the series is selected. R2_NOT inverts the
// pixels beneath, so the marks need no colour; R2_COPYPEN is set again afterwards for whatever is
// drawn next.
void IndicatorSeriesPainter::DrawSelection(canvas::Canvas& dc) {
  const std::vector<SeriesRecord>& records = m_series.DrawRecords();
  const ChartView* owner = m_series.Control();
  if (!m_series.m_selected || records.empty() || m_series.m_panel == nullptr || owner == nullptr)
    return;
  const ChartView& control = *owner;
  const ChartPanel& panel = *m_series.m_panel;
  const std::int64_t first = control.State().m_firstVisible;
  const auto length = static_cast<std::int64_t>(records.size());
  int previousRight = PixelOf(panel.RecordToPixel(control.VisibleRecords() - length, false));
  dc.SetROP2(canvas::R2_NOT);
  for (std::int64_t r = std::max<std::int64_t>(first, 0);
       r < control.State().m_lastVisible && r < length; ++r) {
    const double value = records[static_cast<std::size_t>(r)].Value;
    if (value == kNullValue) continue;
    const int left = PixelOf(panel.RecordToPixel(r - first + 1, false)) - 3;
    // Crowded records are thinned out by pixels, not by count: after a mark ending at 105, records
    // are passed over until one starts at least kMarkSpacing further right.
    if (left - previousRight < kMarkSpacing) continue;
    const int y = PixelOf(m_series.ValueToPixel(value));
    // The square reaches from 3 pixels before the point to 5 after it, and its lower edge stops at
    // the panel's bottom.
    dc.Rectangle(left, y - 3, left + 8, std::min(y + 5, PixelOf(panel.m_bottom)));
    previousRight = left + 8;
  }
  dc.SetROP2(canvas::R2_COPYPEN);
}

}  // namespace plotvane
