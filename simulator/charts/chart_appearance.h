// Pushing the chart settings of the setup into one chart control: colours, the
// price style of the chart's checked Price Styles item with its parameters, and
// the value-scale side, scale type, grids and crosshairs. The settings are common
// to the four charts; the price style is chosen per chart.
#pragma once

#include <string>

#include "simulator/charts/chart_control.h"
#include "simulator/charts/chart_state.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

// The items of a chart window's Price Styles menu, 1 to 9.
enum PriceStyleItem : int {
  kNoPriceStyleChecked = 0,
  kPointAndFigureItem = 1,
  kRenkoItem = 2,
  kKagiItem = 3,
  kThreeLineBreakItem = 4,
  kEquivolumeItem = 5,
  kEquivolumeShadowItem = 6,
  kCandleVolumeItem = 7,
  kOhlcBarItem = 8,
  kCandleStickItem = 9,
};

// Background, information panel, scale, grid, up/down, price series, line
// study and separator colours, then an update. `symbol` names the price series.
void ApplyChartColors(ChartControl& chart, const SetupRecord& setup, const std::string& symbol);

// The style of `checkedItem` (kNoPriceStyleChecked leaves the style as it is)
// with its parameters, then an update. The price series are named after the
// control's own symbol.
void ApplyPriceStyle(ChartControl& chart, const SetupRecord& setup, int checkedItem);

// The Price Styles item of the style the chart draws (after a template has set
// it, for instance): its price style, and for the standard style the type of
// its close series, bars or candles.
int PriceStyleItemOf(ChartControl& chart);

// Scale side, scale type (put only for a semi-logarithmic scale), the value grid
// (horizontal lines at the value labels), the time grid (vertical lines at the
// date labels) and crosshairs. Each property repaints by itself.
void ApplyScaleAndGrid(ChartControl& chart, const SetupRecord& setup);

// Move Chart Up ("up") and Down ("down") of charts 1 to 3: both refit the price
// panel; the move counter steps by 10 (down for "up").
void MoveChartUpDown(ChartControl& chart, const std::string& direction, const std::string& symbol,
                     ChartState& state);

}  // namespace kesto
