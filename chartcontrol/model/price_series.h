// The series of the price types (500 bars, 501 candles, 506 high-low-close bars).
// The open, high, low and close series of a symbol group are price series of one
// type; the close series carries the whole group (its painter draws bars,
// candles, Darvas boxes, or a price style's renderer), its selection and drag,
// and receives the ticks.
#pragma once

#include "chartcontrol/model/chart_series.h"

namespace plotvane {

class PriceSeries : public ChartSeries {
public:
  PriceSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  void OnLeftButtonUp(int x, int y) override;
  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;

  // The series' own up and down colours, else the chart's.
  std::int32_t UpColor() const;
  std::int32_t DownColor() const;
  // True when the per-record bar colours belong to this series.
  bool IsBarColorSeries() const;
  // True when record r has a bar colour of its own (which it returns).
  bool BarColorOf(std::int64_t r, std::int32_t* color) const;

  // The control that holds the series, taken from its panel.
  ChartView* m_control = nullptr;

private:
  // The hover band: this series' own value at r, within 10 pixels of y.
  bool HitsOwnValue(std::int64_t r, int y) const;
  // The band of the button operations: from the group's high to its low at r.
  bool HitsBar(std::int64_t r, int y) const;
};

}  // namespace plotvane
