// The series of line charts (502) and volume bars (503): a host's own lines, the
// extra output lines of indicators and the volume series of a symbol group.
#pragma once

#include "chartcontrol/core/chart_series.h"

namespace plotvane {

class LineSeries : public ChartSeries {
public:
  LineSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  // The control that holds the series, taken from its panel; every control
  // setting the series reads comes through it.
  CPlotvaneCtrl* m_control = nullptr;
};

}  // namespace plotvane
