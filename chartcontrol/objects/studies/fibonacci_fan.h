// The Fibonacci fan: three lines from the first point to the plot's right end,
// through the second point's column at the row 15 pixels below the second point
// and at 61.8% and 38.2% of the height from the first point to that row.
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/objects/studies/fan_study.h"

namespace plotvane {

// Each line runs straight from (x1, y1) through its row at x2 on to R, so the
// fan's shape depends only on its two points.
FanEnds FibonacciFanEnds(int x1, int y1, int x2, int y2, int rightEnd);

inline constexpr std::int32_t kFibonacciFanStudyType = 6;

class FibonacciFan : public FanStudy {
public:
  FibonacciFan(std::int32_t color, std::string key, ChartPanel* panel);

protected:
  FanEnds Ends(int x1, int y1, int x2, int y2, int rightEnd) const override {
    return FibonacciFanEnds(x1, y1, x2, y2, rightEnd);
  }
};

}  // namespace plotvane
