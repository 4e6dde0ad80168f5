// The price styles other than the standard bars and candles (point and figure,
// Renko, Kagi, three line break and the equivolume family): the close series of
// a price group hands the group to the renderer of the chart's PriceStyle, which
// draws it, lays the visible records out in the price styles' x-position table
// and (all but equivolume) fills the three value tables. A renderer lives for
// one paint and reads the chart read only; what lasts it returns as the
// paint's layout (SeriesLayout), which the chart keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chartcontrol/model/chart_layout.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/paint/price_series_painter.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class ChartView;
class PriceSeries;

class PriceStyleRenderer : public PriceStylePainter {
public:
  PriceStyleRenderer() = default;
  PriceStyleRenderer(const PriceStyleRenderer&) = delete;
  PriceStyleRenderer& operator=(const PriceStyleRenderer&) = delete;

  // Attached to the close series' control and the series, then drawn; returns
  // what the drawing laid out.
  SeriesLayout PaintGroup(platform::canvas::Canvas& dc, const PriceSeries& close) override;

  // Draws the group in the style. The base continues the x-position table past
  // the last record (ExtendPriceStyleX); every style ends its drawing with it.
  virtual void Draw(platform::canvas::Canvas& dc);
  // The control and the close series being painted; nothing laid out yet.
  virtual void Attach(const ChartView* control, const PriceSeries* series);
  // What the drawings since Attach laid out, handed over whole.
  SeriesLayout TakeLayout();

  // 0, or for the equivolume renderer 6 (shadow) and 7 (candle volume).
  int StyleCode() const { return m_styleCode; }
  bool Attached() const { return m_attached != 0; }

protected:
  // The up and down colours of the painted series (its own, else the chart's).
  std::int32_t UpColor() const;
  std::int32_t DownColor() const;

  // A brick or line box between two values: a gradient to black with a 3-D
  // frame in the 3-D look; else filled in the bar colour `barColor` (-1: none)
  // framed by the up colour, or filled and framed in `color`.
  void PaintBox(platform::canvas::Canvas& dc, int left, int right, double top, double bottom,
                std::int32_t color, std::int32_t barColor);

  // Entry `entry` (1 to 10) of the style parameters when it lies in
  // [low, high], else `fallback`; the value in use is laid out with the paint.
  double CheckedParam(int entry, double low, double high, double fallback);
  void SetParam(int entry, double value);
  // The style parameters as the style has laid them out so far.
  const std::vector<double>& Params() const;

  // The close series' pixel row of a value, on the range as laid out so far.
  double ValueToPixel(double value) const;
  // The bottom of the close series' range, laid out with the paint.
  void LayOutCloseMin(double min) { m_laid.closeMin = min; }

  // The plot width W: the client width less the value scale and the space kept
  // free on the right.
  int PlotWidth() const;
  // Left edge of the first column: the value scale's width when the scale is on
  // the left, else 0.
  double LeftEdge() const;
  // A record index counts as visible from the window's first record up to and
  // including its end.
  bool IsVisible(std::int64_t record) const;

  // Gives the x-position table `entries` zeros and starts writing at entry 0.
  void SizeXTable(std::size_t entries);
  // Writes the next entry of the x-position table.
  void PutX(double x);
  // Entry `index` of the table, rewritten (for the equivolume Darvas pre-pass).
  void SetX(std::size_t index, double x);
  // The x-position table being laid out: the chart's own until the style
  // lays out its own.
  std::vector<double>& LaidX();

  // Empties the three value tables and makes room for `records` entries.
  void ClearValueTables(std::size_t records);
  // The value tables being laid out: the chart's own until the style lays out
  // its own.
  PriceStyleTables& LaidTables();
  void AppendValues(double jDate, double value1, double value2, double value3);

  int m_styleCode = 0;
  const PriceSeries* m_series = nullptr;
  const ChartView* m_control = nullptr;
  std::uint8_t m_attached = 0;

private:
  // The parameters being laid out: the chart's own until the style lays out its
  // own.
  std::size_t LaidXSize() const;
  std::vector<double>& LaidParams();

  SeriesLayout m_laid;
  std::size_t m_writtenX = 0;
};

// Record `record` of a series' drawing copy, kNullValue past its end.
inline double DrawValue(const ChartSeries& series, std::int64_t record) {
  const std::vector<SeriesRecord>& records = series.DrawRecords();
  return record >= 0 && record < static_cast<std::int64_t>(records.size())
             ? records[static_cast<std::size_t>(record)].Value
             : kNullValue;
}
inline double DrawDate(const ChartSeries& series, std::int64_t record) {
  const std::vector<SeriesRecord>& records = series.DrawRecords();
  return record >= 0 && record < static_cast<std::int64_t>(records.size())
             ? records[static_cast<std::size_t>(record)].JDate
             : kNullValue;
}
inline std::int64_t DrawCount(const ChartSeries& series) {
  return static_cast<std::int64_t>(series.DrawRecords().size());
}
// The first value after `record` that is not missing, kNullValue when none
// follows: what the first brick or line of a style takes its direction from.
double NextValue(const ChartSeries& series, std::int64_t record);

// Continues the x-position table to the right: the first `written` entries are
// the positions the renderer drew; as many entries as the table holds are
// appended after it, stepping on from the last written position by the average
// step between different positions, after the average number of records that
// shared a position. Nothing is appended when fewer than two different
// positions were written.
void ExtendPriceStyleX(std::vector<double>& table, std::size_t written);

// The renderer of PriceStyle 1 to 7; null for any other style.
std::unique_ptr<PriceStyleRenderer> CreatePriceStyleRenderer(int priceStyle);
// The same renderer as the painter a price series calls.
std::unique_ptr<PriceStylePainter> CreatePriceStylePainter(int priceStyle);

}  // namespace plotvane
