// The series of the price types (500 bars, 501 candles, 506 high-low-close bars).
// The open, high, low and close series of a symbol group are price series of one
// type; the close series draws the whole group and receives the ticks.
#pragma once

#include "chartcontrol/core/chart_series.h"

namespace plotvane {

class PriceSeries : public ChartSeries {
public:
  PriceSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  // Half the width in pixels of a bar's ticks or a candle's body, worked out at
  // each paint.
  double m_halfWidth = 0.0;
  // The control that holds the series, taken from its panel.
  CPlotvaneCtrl* m_control = nullptr;
};

}  // namespace plotvane
