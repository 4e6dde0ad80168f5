/*
 * Draws a regression channel and lets the mouse grab it by its corners. DrawFigure fits the line,
 * asks the derived class for the half-width and draws one segment per record, then stores three
 * whole lines in m_lines. Handles, hit tests, grab points and ConvertPixels all work from those
 * stored lines, so a drawing must come before them for their rows to be current. m_channelDrawn
 * tells the hit test whether the lines are a channel or only the diagonal.
 */
#include "chartcontrol/objects/studies/regression_channel.h"

#include <algorithm>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/objects/studies/study_figures.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr int kGrabReach = 15;

// Both bounds are strict: around a centre of 100, whole pixels 86 to 114 count and 85 and 115 do
// not.
bool withinGrab(int x, int y, double cx, double cy) {
  return cx - kGrabReach < x && x < cx + kGrabReach && cy - kGrabReach < y && y < cy + kGrabReach;
}

}  // namespace

void RegressionChannel::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  const int a = std::min(rect.x1, rect.x2);
  const int b = std::max(rect.x1, rect.x2);
  const double rowA = rect.x1 <= rect.x2 ? rect.y1 : rect.y2;
  const double rowB = rect.x1 <= rect.x2 ? rect.y2 : rect.y1;
  const canvas::Pen caller = dc.GetPen();
  const canvas::Pen dotted = DottedPen(*this);
  m_channelDrawn = false;
  if (m_panel != nullptr && m_owner != nullptr) {
    const ChartPanel& panel = *m_panel;
    const int first = m_owner->State().m_firstVisible;
    Prices prices;
    const ChartSeries* close = FindSymbolSeries(panel, "close");
    const ChartSeries* high = FindSymbolSeries(panel, "high");
    const ChartSeries* low = FindSymbolSeries(panel, "low");
    // PixelToRecord counts from the first visible record, so adding first turns its result into an
    // index into the whole series.
    RecordRange range{RecordIndexAt(panel.PixelToRecord(a) + first),
                      RecordIndexAt(panel.PixelToRecord(b) + first)};
    // Every series bounds the range, so no record beyond any of them is read.
    if (close != nullptr && high != nullptr && low != nullptr &&
        ClampToSeries(range, close->DrawRecords()) && ClampToSeries(range, high->DrawRecords()) &&
        ClampToSeries(range, low->DrawRecords())) {
      // Keeps at least one record in the range, though the fit still refuses a range that short
      // and the diagonal is stored instead.
      range.last = std::max(range.last, range.first);
      prices = {&close->DrawRecords(), &high->DrawRecords(), &low->DrawRecords()};
      const RegressionLine line = FitRegressionLine(*prices.closes, range);
      if (line.fitted) {
        const double w = ChannelWidth(prices, range, line);
        const auto row = [&panel](double v) { return PixelOf(panel.ValueToPixel(v)); };
        dc.SelectPen(dotted);
        // Zero stands for no previous value, so the first record only sets it. A segment starting
        // where the line is exactly 0 is skipped as well.
        double previous = 0.0;
        for (std::int64_t r = range.first; r <= range.last; ++r) {
          const double v = line.At(r - range.first);
          if (previous != 0.0) {
            // Subtracting first undoes the addition made for the range, since RecordToPixel is
            // given positions relative to the first visible record.
            const int xa = PixelOf(panel.RecordToPixel(r - first, false));
            const int xb = PixelOf(panel.RecordToPixel(r - first + 1, false));
            DrawSegment(dc, xa, row(previous + w), xb, row(v + w));
            DrawSegment(dc, xa, row(previous - w), xb, row(v - w));
            // Only the fitted line uses the caller's pen; the dotted one goes back in before the
            // next record's channel segments.
            dc.SelectPen(caller);
            DrawSegment(dc, xa, row(previous), xb, row(v));
            dc.SelectPen(dotted);
          }
          previous = v;
        }
        // The stored lines run straight from column a to column b, whatever segments were skipped
        // above, so the handles and grab points sit at the ends of the channel.
        const double startValue = line.At(0);
        const double endValue = line.At(range.last - range.first);
        m_lines[kLowerLine] = MakeFigureLine(a, panel.ValueToPixel(startValue - w), b,
                                             panel.ValueToPixel(endValue - w));
        m_lines[kFittedLine] =
            MakeFigureLine(a, panel.ValueToPixel(startValue), b, panel.ValueToPixel(endValue));
        m_lines[kUpperLine] = MakeFigureLine(a, panel.ValueToPixel(startValue + w), b,
                                             panel.ValueToPixel(endValue + w));
        m_channelDrawn = true;
      }
    }
  }
  // All three lines get the same diagonal, so callers that read m_lines find usable rows even
  // without a channel.
  if (!m_channelDrawn) m_lines.fill(MakeFigureLine(a, rowA, b, rowB));
  if (m_beingDrawn || m_dragMode == kDragWhole) {
    dc.SelectPen(dotted);
    DrawRangeMarks(dc, *this, a, b);
  }
  dc.SelectPen(caller);
}

void RegressionChannel::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn) return;
  ClipToPanel(dc);
  SetBoxRegions(*this);
  const canvas::Pen old = dc.SelectPen(StudyPen());
  // Must run before the handles are drawn, because it refreshes the m_lines rows they are placed
  // on.
  DrawFigure(dc, {m_x1, m_y1, m_x2, m_y2});
  dc.SelectPen(old);
  if (m_selected) {
    DrawHandle(dc, m_x1, PixelOf(m_lines[kUpperLine].startY));
    DrawHandle(dc, m_x2, PixelOf(m_lines[kUpperLine].endY));
    DrawHandle(dc, m_x1, PixelOf(m_lines[kLowerLine].startY));
    DrawHandle(dc, m_x2, PixelOf(m_lines[kLowerLine].endY));
  }
  RestoreClip(dc);
}

bool RegressionChannel::IsOnStudy() const {
  return HitTest() || (m_channelDrawn && NearAnyLine(*this, m_lines));
}

std::array<std::array<double, 2>, 4> RegressionChannel::GrabPoints() const {
  return {{{static_cast<double>(m_x1), m_lines[kUpperLine].startY},
           {static_cast<double>(m_x2), m_lines[kUpperLine].endY},
           {static_cast<double>(m_x2), m_lines[kLowerLine].endY},
           {static_cast<double>(m_x1), m_lines[kLowerLine].startY}}};
}

int RegressionChannel::DragModeAt(int x, int y) const {
  // The order must match GrabPoints entry by entry, as the same index picks the point and its
  // mode. Where grab areas overlap, the earlier entry wins.
  static constexpr int kModes[] = {kDragCorner11, kDragCorner21, kDragCorner22, kDragCorner12};
  const auto points = GrabPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (withinGrab(x, y, points[i][0], points[i][1])) return kModes[i];
  }
  return kDragWhole;
}

bool RegressionChannel::NearGrabPoint(int x, int y) const {
  for (const auto& point : GrabPoints()) {
    if (withinGrab(x, y, point[0], point[1])) return true;
  }
  return false;
}

void RegressionChannel::ConvertPixels() {
  PixelsToChart(true);
  // The box's rows go onto the channel: its top left and the fitted line's right
  // end, or the lower line's ends when the channel is drawn upside down.
  if (m_lines[kLowerLine].startY < m_lines[kUpperLine].startY) {
    m_y1 = PixelOf(m_lines[kLowerLine].startY);
    m_y2 = PixelOf(m_lines[kUpperLine].endY);
  } else {
    // This branch also takes equal rows, so with the diagonal stored the left point's row goes to
    // m_y1 and the right point's to m_y2.
    m_y1 = PixelOf(m_lines[kUpperLine].startY);
    m_y2 = PixelOf(m_lines[kFittedLine].endY);
  }
}

}  // namespace plotvane
