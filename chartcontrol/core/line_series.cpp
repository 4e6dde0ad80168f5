/*
 * Builds a line series through its base class and copies the panel's control once, or null without
 * a panel.
 */
#include "chartcontrol/core/line_series.h"

#include "chartcontrol/core/chart_panel.h"

namespace plotvane {

LineSeries::LineSeries(std::string name, std::int32_t type, std::int32_t groupSize,
                       ChartPanel* panel)
    : ChartSeries(std::move(name), type, groupSize, panel),
      m_control(panel != nullptr ? panel->Control() : nullptr) {}

}  // namespace plotvane
