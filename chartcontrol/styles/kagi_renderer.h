// Kagi: vertical lines from the closes of the group, joined by short connectors.
// A line turns when the close moves against it by more than the reversal amount;
// a rising line turns thick above the top of the rising line before it and a
// falling line thin below the bottom of the falling line before it.
#pragma once

#include "chartcontrol/styles/price_style_renderer.h"

namespace plotvane {

class KagiRenderer final : public PriceStyleRenderer {
public:
  static constexpr int kThin = 1;
  static constexpr int kThick = 3;
  static constexpr int kRising = 1;
  static constexpr int kFalling = 2;

  void Draw(platform::canvas::Canvas& dc) override;
  // One line at x between the two end values, in `width` or, with a switch
  // level above 0, thick above that level and thin below it; the connector of
  // `length` pixels leaves from its top (rising) or bottom (falling).
  void DrawLine(platform::canvas::Canvas& dc, int x, int length, double end1, double end2,
                int direction, int width, double switchLevel);
};

}  // namespace plotvane
