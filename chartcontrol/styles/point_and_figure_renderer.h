// Point and figure: columns of X boxes while the highs rise and of O boxes while
// the lows fall, from the ".high" and ".low" series of the group. A column turns
// when the price moves against it by the reversal number of boxes.
#pragma once

#include <cstdint>

#include "chartcontrol/styles/price_style_renderer.h"

namespace plotvane {

class PointAndFigureRenderer final : public PriceStyleRenderer {
public:
  void Draw(platform::canvas::Canvas& dc) override;

  // The box size computed from the data when the host gave none that is
  // valid: 4 % of the range from the smallest low above 0 to the largest high,
  // over all records; 0 when that is not a positive number.
  static double ComputedBoxSize(const ChartSeries& high, const ChartSeries& low);

private:
  void DrawXColumn(platform::canvas::Canvas& dc, double x, int width, double top,
                   std::int64_t boxes, double box);
  void DrawOColumn(platform::canvas::Canvas& dc, double x, int width, double bottom,
                   std::int64_t boxes, double box);
};

}  // namespace plotvane
