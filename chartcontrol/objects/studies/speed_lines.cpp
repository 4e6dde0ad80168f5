/*
 * Works out the rows where the three speed lines reach the right end, which SpeedLines returns to
 * FanStudy through Ends.
 */
#include "chartcontrol/objects/studies/speed_lines.h"

#include <cstdint>
#include <utility>

#include "chartcontrol/paint/paint_util.h"

namespace plotvane {

FanEnds SpeedLineEnds(int x1, int y1, int x2, int y2, int rightEnd) {
  FanEnds ends;
  // Equal columns would make the slope divide by zero.
  if (x1 == x2) return ends;
  const std::int64_t third = (std::int64_t{y2} - y1) / 3;
  const double h = static_cast<double>(y2) + 15.0;
  for (int k = 0; k < 3; ++k) {
    const double row = static_cast<double>(y1) + static_cast<double>(k * third);
    const double slope = (row - h) / (static_cast<double>(x1) - x2);
    // Points (0, 0) and (100, 30) with rightEnd 200 give third = 10, h = 45 and slopes 0.45, 0.35,
    // 0.25, so the rows are 90, 80 and 70.
    ends.rows[static_cast<std::size_t>(k)] = PixelOf(row - x1 * slope + rightEnd * slope);
  }
  ends.drawn = true;
  return ends;
}

SpeedLines::SpeedLines(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("SpeedLines", kSpeedLinesStudyType, color, std::move(key), panel);
  m_title = "Speed Resistance Lines";
}

}  // namespace plotvane
