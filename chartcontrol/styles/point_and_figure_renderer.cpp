#include "chartcontrol/styles/point_and_figure_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr int kXColumn = 1;
constexpr int kOColumn = 2;
// Box counts are held within this (whole numbers are exact in a double up to
// 2^53): a box a tiny fraction of the prices would otherwise overflow them.
constexpr double kMostBoxes = 1e15;
// The most marks one column draws, whatever its pixel height.
constexpr double kMostMarks = 1e5;

std::int64_t boxCount(double boxes) {
  if (std::isnan(boxes)) return 0;
  return static_cast<std::int64_t>(std::clamp(boxes, -kMostBoxes, kMostBoxes));
}

// An X column with top T and c boxes occupies the c boxes just below T; an O
// column with bottom B the box just below B and the c - 1 boxes above it.
struct Column {
  int state = 0;  // 0 before the first record with values
  double top = 0.0;
  double bottom = 0.0;
  std::int64_t boxes = 0;  // may be 0 or below for the first column
};

// Applies one record's high and low; true when it turned the column, with the
// column it finished in `finished`.
bool applyRecord(Column& c, double h, double l, double box, double reversal, Column* finished) {
  switch (c.state) {
    case 0:
      c.boxes = boxCount(std::floor((h - (l + reversal * box)) / box + 0.5));
      c.top = h;
      c.bottom = h - static_cast<double>(c.boxes) * box;
      c.state = kXColumn;
      return false;
    case kXColumn: {
      if (std::trunc((h - c.top) / box) >= 1) {
        c.top += box;  // one box per record at most
        c.boxes = boxCount(static_cast<double>(c.boxes) + 1);
        return false;
      }
      const double m = std::trunc((c.top - l) / box);
      if (m < reversal) return false;
      *finished = c;
      c.state = kOColumn;
      c.boxes = boxCount(m);
      c.bottom = c.top - m * box;
      return true;
    }
    default: {
      if (std::trunc((c.bottom - l) / box) >= 1) {
        c.bottom -= box;
        c.boxes = boxCount(static_cast<double>(c.boxes) + 1);
        return false;
      }
      const double m = std::trunc((h - c.bottom) / box);
      if (m < reversal) return false;
      *finished = c;
      c.state = kXColumn;
      c.boxes = boxCount(m);
      c.top = c.bottom + m * box;
      return true;
    }
  }
}

// The largest present value of a series (0 when none), or with `lowest` the
// smallest present value above or below 0 (0 when none). Missing values are
// passed over.
double presentExtreme(const ChartSeries& series, bool lowest) {
  bool found = false;
  double result = 0.0;
  for (const SeriesRecord& record : series.DrawRecords()) {
    const double v = record.Value;
    if (v == kNullValue || (lowest && v == 0.0)) continue;
    if (!found || (lowest ? v < result : v > result)) result = v;
    found = true;
  }
  return result;
}

// How many of a column's boxes get a mark: all of them, unless the boxes are
// smaller than a pixel, when one mark per pixel row is enough.
std::int64_t markCount(std::int64_t boxes, double y1, double y2) {
  const double span = std::abs(y2 - y1);
  const double rows = std::isfinite(span) ? std::min(span, kMostMarks) : 0.0;
  return std::min<std::int64_t>(boxes, static_cast<std::int64_t>(rows) + 1);
}

// The box that mark i (from 1) of `marks` stands for.
double boxOfMark(std::int64_t i, std::int64_t marks, std::int64_t boxes) {
  if (marks == boxes) return static_cast<double>(i);
  return std::ceil(static_cast<double>(i) * static_cast<double>(boxes) /
                   static_cast<double>(marks));
}

}  // namespace

double PointAndFigureRenderer::ComputedBoxSize(const ChartSeries& high, const ChartSeries& low) {
  const double box = (presentExtreme(high, false) - presentExtreme(low, true)) * 0.04;
  return std::isfinite(box) && box > 0.0 ? box : 0.0;
}

void PointAndFigureRenderer::Draw(canvas::Canvas& dc) {
  const ChartSeries* high = m_series->FindSibling("high");
  const ChartSeries* low = m_series->FindSibling("low");
  if (high == nullptr || low == nullptr) return;
  double box = Params().empty() ? 0.0 : Params()[0];
  if (!(box >= 1e-23 && box <= 50.0)) box = ComputedBoxSize(*high, *low);
  SetParam(1, box);
  const double reversal = CheckedParam(2, 1.0, 50.0, 3.0);

  const std::int64_t records = DrawCount(*high);
  ClearValueTables(static_cast<std::size_t>(records));
  const std::int64_t first = m_control->State().m_firstVisible;
  const std::int64_t end = m_control->State().m_lastVisible;
  SizeXTable(static_cast<std::size_t>(std::max<std::int64_t>(end - first + 1, 0)));
  // Until columns are drawn: the columns' lowest box must show above the bottom
  // of the panel.
  LayOutCloseMin((presentExtreme(*low, true) - box) * 0.95);
  if (box == 0.0) return;

  // One pass from record 0 finds the columns. Each column that turns at a
  // visible record is drawn, side by side from the left edge, and the column in
  // progress at the window's last record takes the place after them; the places
  // share the width, so the columns fill it and never run past it, however the
  // columns before the window lie. Table 1 gives each record the box count its
  // column ends with.
  const std::int64_t last = std::min(end, records - 1);
  PriceStyleTables& tables = LaidTables();
  std::vector<SeriesRecord>& counts = tables.table1;
  std::vector<SeriesRecord>& directions = tables.table3;
  auto fillColumn = [&counts](std::size_t from) {
    if (counts.empty()) return;
    const double boxes = counts.back().Value;
    for (std::size_t i = from; i < counts.size(); ++i) counts[i].Value = boxes;
  };
  // The columns are drawn once the pass has found them all, so that the value
  // range can fit them: the lowest box drawn stands one box above the bottom of
  // the panel, whatever lies below the visible columns.
  struct DrawnColumn {
    int place;
    Column column;
  };
  std::vector<DrawnColumn> drawn;
  // The place of each visible record with a high and a low, in record order.
  std::vector<int> places;
  places.reserve(static_cast<std::size_t>(std::max<std::int64_t>(last - first + 1, 0)));
  double lowestBox = std::numeric_limits<double>::infinity();
  std::size_t columnStart = 0;
  int place = 0;
  Column column;
  Column finished;
  for (std::int64_t j = 0; j <= last; ++j) {
    const double h = DrawValue(*high, j);
    const double l = DrawValue(*low, j);
    if (h != kNullValue && l != kNullValue) {
      if (applyRecord(column, h, l, box, reversal, &finished) && IsVisible(j)) {
        if (finished.boxes > 0) {
          drawn.push_back({place, finished});
          const double bottom = finished.state == kXColumn
                                    ? finished.top - static_cast<double>(finished.boxes) * box
                                    : finished.bottom - box;
          lowestBox = std::min(lowestBox, bottom);
        }
        ++place;
      }
      if (IsVisible(j)) places.push_back(place);
    }
    const double direction = column.state == kXColumn ? 1.0 : -1.0;
    if (!directions.empty() && directions.back().Value != direction) {
      fillColumn(columnStart);
      columnStart = counts.size();
    }
    const double date = DrawDate(*high, j);
    counts.push_back({date, static_cast<double>(column.boxes)});
    directions.push_back({date, direction});
  }
  fillColumn(columnStart);
  // With no column in the window nothing is drawn and the tables stay empty.
  if (places.empty()) {
    counts.clear();
    directions.clear();
  }
  if (places.empty()) return;

  const int columns = places.back() + 1;
  const int columnWidth = (PlotWidth() - m_control->State().RightDrawingSpacePixels) / columns;
  const double left = LeftEdge();
  for (const int p : places) PutX(left + p * columnWidth + columnWidth / 2);
  if (std::isfinite(lowestBox)) LayOutCloseMin(lowestBox - box);

  const canvas::BkMode oldMode = dc.SetBkMode(canvas::TRANSPARENT);
  const canvas::Pen oldPen = dc.GetPen();
  for (const DrawnColumn& d : drawn) {
    const double x = left + d.place * columnWidth;
    if (d.column.state == kXColumn) {
      DrawXColumn(dc, x, columnWidth, d.column.top, d.column.boxes, box);
    } else {
      DrawOColumn(dc, x, columnWidth, d.column.bottom, d.column.boxes, box);
    }
  }

  dc.SelectPen(oldPen);
  dc.SetBkMode(oldMode);
  PriceStyleRenderer::Draw(dc);
}

void PointAndFigureRenderer::DrawXColumn(canvas::Canvas& dc, double x, int width, double top,
                                         std::int64_t boxes, double box) {
  if (boxes <= 0) return;
  const ChartSeries& series = *m_series;
  dc.SelectPen(canvas::Pen{series.m_style, series.m_weight, ColorOf(UpColor())});
  const int left = static_cast<int>(x);
  const int right = static_cast<int>(x + width);
  const std::int64_t marks =
      markCount(boxes, ValueToPixel(top), ValueToPixel(top - static_cast<double>(boxes) * box));
  for (std::int64_t i = 1; i <= marks; ++i) {
    const double k = boxOfMark(i, marks, boxes);
    const int y1 = PixelOf(ValueToPixel(top - (k - 1) * box));
    const int y2 = PixelOf(ValueToPixel(top - k * box));
    dc.MoveTo(left, y1);
    dc.LineTo(right, y2);
    dc.MoveTo(right, y1);
    dc.LineTo(left, y2);
  }
}

void PointAndFigureRenderer::DrawOColumn(canvas::Canvas& dc, double x, int width, double bottom,
                                         std::int64_t boxes, double box) {
  if (boxes <= 0) return;
  const ChartSeries& series = *m_series;
  const canvas::Brush oldBrush =
      dc.SelectBrush(canvas::Brush::solid(ColorOf(m_control->State().m_props.chartBackColor)));
  const canvas::Pen oldPen =
      dc.SelectPen(canvas::Pen{series.m_style, series.m_weight, ColorOf(DownColor())});
  const int left = static_cast<int>(x);
  const int right = static_cast<int>(x + width);
  const std::int64_t marks = markCount(boxes, ValueToPixel(bottom - box),
                                       ValueToPixel(bottom + static_cast<double>(boxes - 1) * box));
  for (std::int64_t i = 1; i <= marks; ++i) {
    const double k = boxOfMark(i, marks, boxes);
    const int y1 = PixelOf(ValueToPixel(bottom + (k - 2) * box));
    const int y2 = PixelOf(ValueToPixel(bottom + (k - 1) * box));
    dc.Ellipse(left, y2, right, y1);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace plotvane
