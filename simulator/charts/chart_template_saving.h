// When the chart templates are written: the four general templates when a
// session is stopped, before a rewind or fast forward and at the end of the day
// when the chart configuration is kept; the object templates (drawings) at the
// same moments, by the charts that show the drawings their files hold.
#pragma once

#include <array>
#include <filesystem>

#include "simulator/charts/chart_control.h"
#include "simulator/shared/instrument_spec.h"

namespace kesto {

// The chart controls of charts 1 to 4; a chart that is not there is null and
// is passed by.
using ChartControls = std::array<ChartControl*, 4>;

// Saves the general template of charts 1, 2, 3 and 4 in turn. A failing chart
// call is thrown to the caller and the charts after it are not saved; the
// control's result code is not looked at.
void SaveChartTemplates(const ChartControls& charts, const std::filesystem::path& programFolder,
                        const InstrumentSpec& instrument);

// Saves the object template of charts 1 to 4, always named by the symbol.
void SaveChartObjectTemplates(const ChartControls& charts,
                              const std::filesystem::path& programFolder,
                              const InstrumentSpec& instrument);

// The end-of-day answer on the chart configuration: keep it (save the general
// templates, and the object templates of `drawingCharts`, the charts that show
// the drawings their files hold) or drop it (delete the four general
// templates; the object templates are left as they are). A failing step is
// passed over.
void ApplyEodChartConfigChoice(bool saveChartConfig, const ChartControls& charts,
                               const ChartControls& drawingCharts,
                               const std::filesystem::path& programFolder,
                               const InstrumentSpec& instrument);

}  // namespace kesto
