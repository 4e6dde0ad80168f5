// Keeping the visible bars of a chart's price panel (panel 0) in view while the
// market is replayed: the intraday charts fit the scale to the visible low and
// high with room above and below; the daily chart centres it on the visible
// closes with a fixed height in price ticks.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/charts/chart_control.h"
#include "simulator/charts/chart_state.h"

namespace kesto {

// Charts 1 to 3: 40 % of the visible range above the visible high and 20 % below
// the visible low (the low itself when that would go below 0). The new range is
// stored in `bounds` and applied when it is positive and increasing. A chart with
// no visible low or high is left as it is.
void FitPriceScale(ChartControl& chart, const std::string& symbol, PriceScaleBounds& bounds);

// Chart 4: half of `ticksPerDivision` (rounded, halves to even) price ticks above
// and below the middle of the visible closes; applied only when both ends are
// positive.
void CentrePriceScale(ChartControl& chart, const std::string& symbol, std::int32_t ticksPerDivision,
                      std::int32_t tickNumerator, std::int32_t tickDenominator);

}  // namespace kesto
