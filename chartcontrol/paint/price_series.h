// The series of the price types (500 bars, 501 candles, 506 high-low-close bars).
// The open, high, low and close series of a symbol group are price series of one
// type; the close series draws the whole group (bars, candles, Darvas boxes, or
// a price style's renderer), carries the group's selection and drag, and
// receives the ticks.
#pragma once

#include <memory>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/paint/series_painter.h"

namespace plotvane {

class PriceSeries;

// What draws a price group in a price style other than the standard bars and
// candles (the chart's PriceStyle); one is made for each paint of the group.
class PriceStylePainter {
public:
  virtual ~PriceStylePainter() = default;
  // Draws the group of the close series `close`.
  virtual void PaintGroup(platform::canvas::Canvas& dc, PriceSeries& close) = 0;
};

// Makes the painter of a PriceStyle; null for a style without one.
using PriceStylePainters = std::unique_ptr<PriceStylePainter> (*)(int priceStyle);

class PriceSeries : public ChartSeries, public SeriesPainter {
public:
  PriceSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawSelection(platform::canvas::Canvas& dc) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  void OnLeftButtonUp(int x, int y) override;
  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;

  // The painting steps of the standard price style.
  void DrawBars(platform::canvas::Canvas& dc);
  void DrawCandles(platform::canvas::Canvas& dc);
  void DrawDarvasBoxes(platform::canvas::Canvas& dc);
  void DrawCandleBody3D(platform::canvas::Canvas& dc, int left, int top, int right, int bottom,
                        std::int32_t color);

  // The series' own up and down colours, else the chart's.
  std::int32_t UpColor() const;
  std::int32_t DownColor() const;
  // True when the per-record bar colours belong to this series.
  bool IsBarColorSeries() const;
  // True when record r has a bar colour of its own (which it returns).
  bool BarColorOf(std::int64_t r, std::int32_t* color) const;

  // Half the width in pixels of a bar's ticks or a candle's body, worked out at
  // each paint.
  double m_halfWidth = 0.0;
  // The control that holds the series, taken from its panel.
  ChartView* m_control = nullptr;
  // Where the painters of the price styles come from; none: only the standard
  // style is drawn.
  PriceStylePainters m_stylePainters = nullptr;

private:
  std::int64_t RecordUnder(int x) const;
  // The hover band: this series' own value at r, within 10 pixels of y.
  bool HitsOwnValue(std::int64_t r, int y) const;
  // The band of the button operations: from the group's high to its low at r.
  bool HitsBar(std::int64_t r, int y) const;
};

}  // namespace plotvane
