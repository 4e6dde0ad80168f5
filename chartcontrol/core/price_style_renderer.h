// The price styles other than the standard bars and candles (point and figure,
// Renko, Kagi, three line break and the equivolume family): the close series of
// a price group hands the group to the renderer of the chart's PriceStyle, which
// draws it and fills the price styles' x positions and value tables. A renderer
// lives for one paint.
#pragma once

#include <memory>

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class CPlotvaneCtrl;
class PriceSeries;

class PriceStyleRenderer {
public:
  // styleCode: the PriceStyle the renderer draws (5, 6 and 7 share one renderer).
  explicit PriceStyleRenderer(int styleCode) : m_styleCode(styleCode) {}
  PriceStyleRenderer(const PriceStyleRenderer&) = delete;
  PriceStyleRenderer& operator=(const PriceStyleRenderer&) = delete;
  virtual ~PriceStyleRenderer() = default;

  void Attach(CPlotvaneCtrl* control, PriceSeries* series) {
    m_control = control;
    m_series = series;
  }
  // Draws the group in the style. The styles' own drawing comes with their
  // renderers; until then a style draws nothing.
  virtual void Paint(platform::canvas::Canvas& /*dc*/) {}

  int StyleCode() const { return m_styleCode; }

protected:
  CPlotvaneCtrl* m_control = nullptr;
  PriceSeries* m_series = nullptr;
  int m_styleCode;
};

// The renderer of PriceStyle 1 to 7; null for any other style.
std::unique_ptr<PriceStyleRenderer> CreatePriceStyleRenderer(int priceStyle);

}  // namespace plotvane
