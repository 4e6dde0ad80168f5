/*
 * Builds the same base renderer for each style code accepted, ownership passing to the caller.
 */
#include "chartcontrol/core/price_style_renderer.h"

namespace plotvane {

std::unique_ptr<PriceStyleRenderer> CreatePriceStyleRenderer(int priceStyle) {
  if (priceStyle < 1 || priceStyle > 7) return nullptr;
  return std::make_unique<PriceStyleRenderer>(priceStyle);
}

}  // namespace plotvane
