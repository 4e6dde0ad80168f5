// The colours of a fresh setup as the chart windows put them on a control, in
// the text the fake control records them with.
#pragma once

#include <string>
#include <vector>

#include "simulator/shared/session_state.h"

namespace kesto::testing {

// A colour as a recorded call shows it: its blue-green-red number.
inline std::string color(int red, int green, int blue) {
  return std::to_string(BgrColor(red, green, blue));
}

// The calls that apply a fresh setup's chart colours to the symbol ES, ending
// with the control's update.
inline std::vector<std::string> defaultChartColorCalls() {
  return {
      "put BackGradientTop " + color(0, 0, 160),
      "put BackGradientBottom " + color(0, 0, 64),
      "put ValueViewGradientTop " + color(128, 128, 255),
      "put ValueViewGradientBottom " + color(128, 128, 255),
      "put ChartForeColor " + color(128, 128, 255),
      "put ChartBackColor " + color(0, 64, 128),
      "put Gridcolor " + color(0, 35, 70),
      "put UpColor " + color(0, 185, 0),
      "put DownColor " + color(202, 0, 0),
      "put SeriesColor ES.close " + color(128, 128, 255),
      "put LineColor " + color(128, 128, 255),
      "put HorizontalSeparatorColor " + color(128, 128, 255),
      "put UseVolumeUpDownColors true",
      "call Update",
  };
}

}  // namespace kesto::testing
