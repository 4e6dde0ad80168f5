// The painter of a price series: the close series draws its whole group in the
// standard style (bars, candles, Darvas boxes) or hands it to the renderer of
// the chart's price style; the other series of the group draw nothing. It also
// draws the group's selection marks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chartcontrol/paint/series_painter.h"

namespace plotvane {

class PriceSeries;

// What draws a price group in a price style other than the standard bars and
// candles (the chart's PriceStyle); one is made for each paint of the group.
class PriceStylePainter {
public:
  virtual ~PriceStylePainter() = default;
  // Draws the group of the close series `close`; returns what it laid out.
  virtual SeriesLayout PaintGroup(platform::canvas::Canvas& dc, const PriceSeries& close) = 0;
};

// Makes the painter of a PriceStyle; null for a style without one.
using PriceStylePainters = std::unique_ptr<PriceStylePainter> (*)(int priceStyle);

class PriceSeriesPainter final : public SeriesPainter {
public:
  // `stylePainters` gives the painters of the price styles; none: only the
  // standard style is drawn.
  explicit PriceSeriesPainter(const PriceSeries& series, PriceStylePainters stylePainters = nullptr)
      : m_series(series), m_stylePainters(stylePainters) {}

  SeriesLayout Paint(platform::canvas::Canvas& dc) override;
  void DrawSelection(platform::canvas::Canvas& dc) override;

  // The painting steps of the standard price style.
  void DrawBars(platform::canvas::Canvas& dc);
  void DrawCandles(platform::canvas::Canvas& dc);
  // Returns the layout of the boxes: the price style's tables emptied. A price
  // style that lays the boxes under its own figures gives the x positions it
  // is laying out (`styleX`).
  SeriesLayout DrawDarvasBoxes(platform::canvas::Canvas& dc,
                               const std::vector<double>* styleX = nullptr);
  void DrawCandleBody3D(platform::canvas::Canvas& dc, int left, int top, int right, int bottom,
                        std::int32_t color);

  // Half the width in pixels of a bar's ticks or a candle's body, worked out at
  // each paint of more than one record (kept from the paint before otherwise).
  double HalfWidth() const { return m_halfWidth; }

private:
  const PriceSeries& m_series;
  PriceStylePainters m_stylePainters = nullptr;
  double m_halfWidth = 0.0;
};

}  // namespace plotvane
