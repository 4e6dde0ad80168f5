/*
 * Draws a series record by record across the visible window, as line segments or as volume
 * columns, and marks a selected one with inverted rectangles. Painting settles pens, colouring
 * mode and clip first, then walks the records carrying the previous point along. Both methods take
 * the window from the control's state, with its last record exclusive.
 */
#include "chartcontrol/paint/line_series_painter.h"

#include <algorithm>
#include <optional>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/line_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/paint/column_lines.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

SeriesLayout LineSeriesPainter::Paint(canvas::Canvas& dc) {
  const std::vector<SeriesRecord>& records = m_series.DrawRecords();
  if (!m_series.m_visible || records.empty() || m_series.m_panel == nullptr ||
      m_series.m_control == nullptr)
    return {};
  const ChartView& control = *m_series.m_control;
  const ChartPanel& panel = *m_series.m_panel;
  const std::int64_t first = control.State().m_firstVisible;
  const std::int64_t last = control.State().m_lastVisible;
  const auto length = static_cast<std::int64_t>(records.size());
  const ValueMapping map = m_series.Mapping();
  // Null passes through unmapped, so the later test on prevY still recognises a gap and no segment
  // leaves one.
  auto yOf = [&map](double value) { return value == kNullValue ? kNullValue : map.ToPixel(value); };

  const RecordMapping xMap = panel.RecordPixels();
  // The walk needs a point before its first record, which stands at position 1. A window of 0 to
  // 50 over 50 records gives position 0; 100 to 150 over 150 gives -100.
  double prevX = xMap.ToPixel(last - first - length);
  double prevY = yOf(records[0].Value);

  const std::int32_t upColor =
      m_series.m_upColor != -1 ? m_series.m_upColor : control.State().m_props.upColor;
  const std::int32_t downColor =
      m_series.m_downColor != -1 ? m_series.m_downColor : control.State().m_props.downColor;
  // Volume bars are drawn with flat-ended geometric pens, every other series with
  // cosmetic pens of its style.
  const bool volumeName = NameContains(m_series.m_name, ".vol");
  auto penOf = [&](std::int32_t color) {
    if (volumeName) {
      return canvas::Pen{canvas::PS_GEOMETRIC | canvas::PS_ENDCAP_FLAT, m_series.m_weight,
                         ColorOf(color)};
    }
    return canvas::Pen{m_series.m_style, m_series.m_weight, ColorOf(color)};
  };
  const canvas::Pen seriesPen = penOf(m_series.m_color);
  const canvas::Pen upPen = penOf(upColor);
  const canvas::Pen downPen = penOf(downColor);
  const canvas::Pen oldPen = dc.SelectPen(seriesPen);

  const ChartSeries* close = nullptr;
  bool volumeColors = control.State().m_working.useVolumeUpDownColors && volumeName;
  // Without a close series there is no move to read, so volume falls back to the series' own
  // colouring or its plain pen.
  if (volumeColors) {
    close = m_series.FindSibling("close");
    volumeColors = close != nullptr;
  }
  const bool ownColors =
      control.State().m_working.useLineSeriesUpDownColors || m_series.m_upColor != -1;

  // Only records in the window are tested, so scrolling can switch between colouring by sign and
  // by step, and move the foot of the columns between the zero row and the row of m_min.
  const bool signMode =
      HasNegativeValue(records, std::max<std::int64_t>(first, 0), std::min(last, length));

  ClipToPanel(dc, m_series);
  const bool scaleOnLeft = control.State().m_props.scaleAlignment == 1;
  const double workspaceLeft = scaleOnLeft ? control.State().m_scaleWidth + 5 : 0;
  const int minY = PixelOf(m_series.ValueToPixel(m_series.m_min));
  const int zeroY = PixelOf(m_series.ValueToPixel(0.0));
  const bool barColorSeries = NameEquals(m_series.m_name, control.State().m_barColorSeries);
  SegmentChain line(dc, !volumeColors && !ownColors);
  ColumnBars bars(dc, signMode ? zeroY : minY);

  for (std::int64_t r = std::max<std::int64_t>(first, 0); r < last && r < length; ++r) {
    const std::int64_t p = r - first + 1;
    const double x = xMap.ToPixel(p);
    const double value = records[static_cast<std::size_t>(r)].Value;
    const double y = yOf(value);
    // Until here prevY comes from record 0, which lies before this window; the line enters level
    // with the first visible value instead of slanting in from it.
    if (r == first && r != 0) prevY = y;

    if (volumeColors) {
      // Volume takes the colour of its bar's move, read from the close series.
      const std::vector<SeriesRecord>& closes = close->DrawRecords();
      // Record 0 has no earlier close to compare with. A record beyond the end of the closes keeps
      // the pen selected last.
      if (r == 0) {
        dc.SelectPen(seriesPen);
      } else if (r < static_cast<std::int64_t>(closes.size())) {
        SelectPenOfMove(dc, closes[static_cast<std::size_t>(r)].Value,
                        closes[static_cast<std::size_t>(r - 1)].Value, upPen, downPen, seriesPen);
      }
    } else if (ownColors) {
      SelectPenOfRecord(dc, records, r, signMode, upPen, downPen, seriesPen);
    }

    if (m_series.m_type == typelib::stLineChart || m_series.m_type == kIndicatorType) {
      // With the scale on the left no segment comes out from behind it.
      if (scaleOnLeft && workspaceLeft + 5 > prevX) {
        // Starting at the record itself leaves the segment no length. With a scale 60 wide the
        // limit is 70: a previous point at 68 is dropped, one at 70 kept.
        prevX = x;
        prevY = y;
      }
      if (value != kNullValue && prevY != kNullValue) {
        line.Segment(PixelOf(x), PixelOf(y), PixelOf(prevX), PixelOf(prevY));
      }
    } else if (m_series.m_type == typelib::stVolumeChart && value != kNullValue &&
               prevY != kNullValue) {
      std::optional<canvas::Pen> barPen;
      const std::size_t index = static_cast<std::size_t>(r);
      if (barColorSeries && index < control.State().m_barColors.size() &&
          control.State().m_barColors[index] != -1) {
        barPen = dc.SelectPen(canvas::Pen{m_series.m_style, m_series.m_weight,
                                          ColorOf(control.State().m_barColors[index])});
      }
      // Even an empty bar shows: a bar shorter than 3 pixels is drawn 3 pixels tall.
      int top = PixelOf(y);
      // With minY at 400, a top at 400 becomes 397, while one at 397 stays.
      if (top > minY - 3) top -= 3;
      bars.Bar(PixelOf(x), top);
      if (barPen) dc.SelectPen(*barPen);
    }
    prevX = x;
    prevY = y;
  }
  // Flushing comes before the clip and the old pen are restored, so strokes still held are drawn
  // under this series' settings.
  line.Flush();
  bars.Flush();

  RestoreClip(dc);
  dc.SelectPen(oldPen);
  return {};
}

void LineSeriesPainter::DrawSelection(canvas::Canvas& dc) {
  const std::vector<SeriesRecord>& records = m_series.DrawRecords();
  if (!m_series.m_selected || m_series.m_panel == nullptr || m_series.m_control == nullptr) return;
  const ChartView& control = *m_series.m_control;
  const ChartPanel& panel = *m_series.m_panel;
  const std::int64_t first = control.State().m_firstVisible;
  const std::int64_t last = control.State().m_lastVisible;
  const auto length = static_cast<std::int64_t>(records.size());
  int previousRight = PixelOf(panel.RecordToPixel(last - first - length, false));
  // R2_NOT inverts what is on the surface, so drawing the same marks again removes them. The mode
  // is set back after the loop, or later strokes would invert too.
  dc.SetROP2(canvas::R2_NOT);
  for (std::int64_t r = std::max<std::int64_t>(first, 0); r < last && r < length; ++r) {
    const double value = records[static_cast<std::size_t>(r)].Value;
    if (value == kNullValue) continue;
    const int left = PixelOf(panel.RecordToPixel(r - first + 1, false)) - 3;
    // A skipped mark leaves previousRight alone. A record at pixel 100 is marked from 97 to 105,
    // so the next mark must start at 105 plus the spacing or later.
    if (left < previousRight + kMarkSpacing) continue;
    const int top = PixelOf(m_series.ValueToPixel(value)) - 3;
    const int right = left + 8;
    dc.Rectangle(left, top, right, std::min(top + 8, PixelOf(panel.m_bottom)));
    previousRight = right;
  }
  dc.SetROP2(canvas::R2_COPYPEN);
}

}  // namespace plotvane
