/*
 * Holds the program's single chart state and resets the session's part of it; records shown,
 * ticks, zoom and template flags carry over.
 */
#include "simulator/charts/chart_state.h"

namespace kesto {

ChartWindowsState& chartWindows() {
  static ChartWindowsState state;
  return state;
}

void ResetChartWindowsForSession(ChartWindowsState& state, std::int64_t nowMs) {
  for (ChartState& chart : state.Charts) {
    chart.Bounds = PriceScaleBounds{};
    chart.MoveCounter = 0;
  }
  state.LastHintTimeMs = nowMs;
}

}  // namespace kesto
