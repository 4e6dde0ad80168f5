// How every indicator draws itself from its drawing copy, shows its selection and
// answers the mouse: hover, selection, the start of a drag to another panel, and
// the item events with the object type of indicators.
#include <algorithm>

#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/column_lines.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/automation/dispatch.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// The hit band: the line must pass strictly within this many pixels of the mouse.
constexpr int kHitBand = 10;

}  // namespace

// Walks the visible records once, carrying the previous point in prevX and prevY. Line pieces go
// to a SegmentChain, while bars are drawn straight on the canvas. A hidden or empty series, or one
// without a panel or control, leaves the canvas untouched.
void IndicatorSeries::Paint(canvas::Canvas& dc) {
  const std::vector<SeriesRecord>& records = DrawRecords();
  const ChartView* owner = Control();
  if (!m_visible || records.empty() || m_panel == nullptr || owner == nullptr) return;
  const ChartView& control = *owner;
  const ChartPanel& panel = *m_panel;
  const std::int64_t first = control.State().m_firstVisible;
  const std::int64_t last = control.State().m_lastVisible;
  const auto length = static_cast<std::int64_t>(records.size());

  // A colour of -1 means the indicator has none of its own and takes the control's; up and down
  // are decided separately.
  const std::int32_t upColor = m_upColor != -1 ? m_upColor : control.State().m_props.upColor;
  const std::int32_t downColor =
      m_downColor != -1 ? m_downColor : control.State().m_props.downColor;
  const canvas::Pen normalPen{m_style, m_weight, ColorOf(m_color)};
  const canvas::Pen upPen{m_style, m_weight, ColorOf(upColor)};
  const canvas::Pen downPen{m_style, m_weight, ColorOf(downColor)};
  const canvas::Pen oldPen = dc.SelectPen(normalPen);
  // The old pen goes back on this way out too. With first at 50, 30 records end here, while
  // exactly 50 pass and give an empty loop.
  if (length < first) {
    dc.SelectPen(oldPen);
    return;
  }

  // The range is half open and kept inside the records: first -2, last 120 and 100 records give 0
  // up to but not including 100.
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t to = std::min(last, length);
  const bool signMode = HasNegativeValue(records, from, to);

  const ValueMapping map = Mapping();
  // Null passes through unmapped, so that the tests against kNullValue in the loop still recognise
  // it in prevY.
  auto yOf = [&map](double value) { return value == kNullValue ? kNullValue : map.ToPixel(value); };
  const bool histogram = m_indicatorType == typelib::indMACDHistogram;
  const bool ownColors = control.State().m_working.useLineSeriesUpDownColors || m_upColor != -1;
  const bool scaleOnLeft = control.State().m_props.scaleAlignment == 1;
  // With the value scale on the left, the first record lies at the scale's
  // width plus 5; no segment comes out from behind the scale.
  const double firstRecordX = control.State().m_scaleWidth + 5;

  ClipToPanel(dc, *this);
  SegmentChain line(dc, !ownColors);
  const RecordMapping xMap = panel.RecordPixels();
  // Record 0 supplies the previous y only for a walk that starts there; a later start replaces it
  // in the first pass.
  double prevX = xMap.ToPixel(control.VisibleRecords() - length);
  double prevY = yOf(records[0].Value);

  for (std::int64_t r = from; r < to; ++r) {
    const double value = records[static_cast<std::size_t>(r)].Value;
    const double x = xMap.ToPixel(r - first + 1);
    double y = yOf(value);
    // The first visible record takes its own y as the previous one, so the line does not slope in
    // from record 0.
    if (r == first && r != 0) prevY = y;

    if (histogram) {
      // Each value is a bar from the zero level.
      const double v = value == kNullValue ? 0.0 : value;
      // Here prevY is the other end of the bar, not the previous record: 2.5 runs from its own
      // pixel to the zero level, -1.5 from the zero level to its own pixel. A null counts as 0 but
      // is still not drawn, because the test below looks at value.
      if (v > 0.0) {
        y = map.ToPixel(v);
        prevY = map.ToPixel(0.0);
      } else {
        y = map.ToPixel(0.0);
        prevY = map.ToPixel(v);
      }
    }

    if (ownColors) SelectPenOfRecord(dc, records, r, signMode, upPen, downPen, normalPen);

    if (m_type == typelib::stVolumeChart || histogram) {
      if (value != kNullValue && prevY != kNullValue) {
        dc.MoveTo(PixelOf(x), PixelOf(y));
        dc.LineTo(PixelOf(x), PixelOf(prevY));
      }
    } else if (m_type == typelib::stLineChart || m_type == kIndicatorType) {
      // With a scale width of 60 the limit is 65, so a previous point at 40 is moved onto the
      // current one and the piece has no length.
      if (scaleOnLeft && prevX < firstRecordX) {
        prevX = x;
        prevY = y;
      }
      // One null drops two pieces, its own and the next: 5, null, 7, 8 leaves only the piece from
      // 7 to 8.
      if (value != kNullValue && prevY != kNullValue && prevX > 0.0) {
        line.Segment(PixelOf(x), PixelOf(y), PixelOf(prevX), PixelOf(prevY));
      }
    }
    prevX = x;
    prevY = y;
  }
  // Flush comes before the clip and the old pen are put back, so that pieces the chain still holds
  // get this panel's clip and this series' pen.
  line.Flush();

  RestoreClip(dc);
  dc.SelectPen(oldPen);
}

void IndicatorSeries::DrawSelection(canvas::Canvas& dc) {
  const std::vector<SeriesRecord>& records = DrawRecords();
  const ChartView* owner = Control();
  if (!m_selected || records.empty() || m_panel == nullptr || owner == nullptr) return;
  const ChartView& control = *owner;
  const ChartPanel& panel = *m_panel;
  const std::int64_t first = control.State().m_firstVisible;
  const auto length = static_cast<std::int64_t>(records.size());
  int previousRight = PixelOf(panel.RecordToPixel(control.VisibleRecords() - length, false));
  dc.SetROP2(canvas::R2_NOT);
  for (std::int64_t r = std::max<std::int64_t>(first, 0);
       r < control.State().m_lastVisible && r < length; ++r) {
    const double value = records[static_cast<std::size_t>(r)].Value;
    if (value == kNullValue) continue;
    const int left = PixelOf(panel.RecordToPixel(r - first + 1, false)) - 3;
    // A mark at pixel 100 spans 97 to 105, and the next must start at least kMarkSpacing beyond
    // 105. Nulls and skipped marks leave previousRight as it is.
    if (left - previousRight < kMarkSpacing) continue;
    const int y = PixelOf(ValueToPixel(value));
    dc.Rectangle(left, y - 3, left + 8, std::min(y + 5, PixelOf(panel.m_bottom)));
    previousRight = left + 8;
  }
  dc.SetROP2(canvas::R2_COPYPEN);
}

// ---------------------------------------------------------------------------
// The mouse

std::int64_t IndicatorSeries::RecordUnder(int x) const {
  const ChartView* control = Control();
  if (m_panel == nullptr || control == nullptr) return -1;
  const auto r =
      static_cast<std::int64_t>(control->State().m_firstVisible + m_panel->PixelToRecord(x));
  // Callers must test for -1 before they call Hits, which indexes the records without a check.
  if (r < 0 || r >= static_cast<std::int64_t>(DrawRecords().size())) return -1;
  return r;
}

// Only the vertical distance at record r counts: for a mouse at 200, a line at 191 hits, while 190
// and 210 miss.
bool IndicatorSeries::Hits(std::int64_t r, int y) const {
  const double line = ValueToPixel(DrawRecords()[static_cast<std::size_t>(r)].Value);
  return line > y - kHitBand && line < y + kHitBand;
}

GestureAnswer IndicatorSeries::OnMouseMove(int x, int y) {
  ChartView* control = Control();
  if (DrawRecords().empty() || control == nullptr) return {};
  if (!MayHover(*control)) return {};
  const std::int64_t r = RecordUnder(x);
  if (r < 0) return {};
  return TrackHover(*control, Hits(r, y), kIndicatorType);
}

GestureAnswer IndicatorSeries::OnLeftButtonDown(int x, int y) {
  if (DrawRecords().empty() || Control() == nullptr) return {};
  const std::int64_t r = RecordUnder(x);
  if (r < 0 || !Hits(r, y)) return {};
  return PressAnswer({m_name});
}

void IndicatorSeries::OnLeftButtonUp(int x, int y) {
  ChartView* control = Control();
  if (!m_selectable || !m_visible || DrawRecords().empty() || control == nullptr) return;
  if (m_selected) {
    // An indicator already selected fires before the hit test, so even a release away from its
    // line is reported. The host may take the indicator out of the chart while it handles the
    // event, hence the InChart test before going on.
    control->FireItemLeftClick(kIndicatorType, m_name);
    if (!InChart()) return;
  }
  const std::int64_t r = RecordUnder(x);
  if (r < 0) return;
  SelectOnRelease(*control, Hits(r, y));
}

void IndicatorSeries::OnRightClick(int, int) {
  ChartView* control = Control();
  if (m_selected && control != nullptr) control->FireItemRightClick(kIndicatorType, m_name);
}

void IndicatorSeries::OnDoubleClick(int, int) {
  ChartView* control = Control();
  if (!m_selected || control == nullptr) return;
  if (m_userParams) {
    m_checkCircular = 0;
    m_dialogRequested = 1;
    // A double click is no calculation: the control's flag is put back, and a
    // problem met on the way is told to the user here, with no host call to
    // report it to.
    const ChartView::KeepCalculating calculating(*control);
    // Only an AutomationError is caught, and after it the double click event still fires. Any
    // other exception leaves the method without the event.
    try {
      PrepareIndicator();
    } catch (const platform::automation::AutomationError& error) {
      control->Dialogs().ShowErrorBox(error.what());
    }
  }
  control->FireItemDoubleClick(kIndicatorType, m_name);
}

}  // namespace plotvane
