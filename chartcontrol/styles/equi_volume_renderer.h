// Equivolume, equivolume shadow and candle volume: each visible record becomes a
// box whose width is its share of the visible volume, so that the boxes fill
// the plot width; its height spans the high and low (equivolume), with only part
// of that range filled (shadow), or the open and close with a wick (candle
// volume). The value tables are left as the last other style filled them.
#pragma once

#include "chartcontrol/styles/price_style_renderer.h"

namespace plotvane {

class EquiVolumeRenderer final : public PriceStyleRenderer {
public:
  static constexpr int kPlain = 0;
  static constexpr int kShadow = 6;
  static constexpr int kCandleVolume = 7;

  explicit EquiVolumeRenderer(int styleCode) { m_styleCode = styleCode; }

  void Draw(platform::canvas::Canvas& dc) override;
  // The largest volume over all records of the group's ".volume" series, never
  // below 0; 0 without that series.
  double MaxVolume() const;
};

}  // namespace plotvane
