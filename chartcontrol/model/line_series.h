// The series of line charts (502) and volume bars (503): a host's own lines, the
// extra output lines of indicators and the volume series of a symbol group. Each
// reacts to the mouse on its own values (hover, selection, the start of a drag to
// another panel, right and double clicks); its painter draws it.
#pragma once

#include "chartcontrol/model/chart_series.h"

namespace plotvane {

class LineSeries : public ChartSeries {
public:
  LineSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  void OnLeftButtonUp(int x, int y) override;
  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;

  // The control that holds the series, taken from its panel; every control
  // setting the series reads comes through it.
  ChartView* m_control = nullptr;

private:
  // Whether the line passes within 10 pixels of y at record r.
  bool Hits(std::int64_t r, int y) const;
};

}  // namespace plotvane
