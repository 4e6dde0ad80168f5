// Speed resistance lines: three lines from the first point to the plot's right
// end, their slopes set by the second point and by thirds of the height between
// the points, and the line between the two points.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/fan_study.h"

namespace plotvane {

inline constexpr std::int32_t kSpeedLinesStudyType = 3;

// Line k runs towards the row h - k t at the second point's column (h = y2 + 15,
// t = (y2 - y1) / 3 in whole pixels); its far end at R lies k t rows off that
// slope, as the speed lines have always been drawn.
FanEnds SpeedLineEnds(int x1, int y1, int x2, int y2, int rightEnd);

class SpeedLines : public FanStudy {
public:
  SpeedLines(std::int32_t color, std::string key, ChartPanel* panel);

protected:
  FanEnds Ends(int x1, int y1, int x2, int y2, int rightEnd) const override {
    return SpeedLineEnds(x1, y1, x2, y2, rightEnd);
  }
};

}  // namespace plotvane
