/*
 * Works out where the fan's three lines meet the right end column and gives the study its type and
 * title.
 */
#include "chartcontrol/objects/studies/fibonacci_fan.h"

#include <array>
#include <utility>

#include "chartcontrol/paint/paint_util.h"

namespace plotvane {

FanEnds FibonacciFanEnds(int x1, int y1, int x2, int y2, int rightEnd) {
  static constexpr std::array<double, 3> kRatios{1.0, 0.618, 0.382};
  FanEnds ends;
  // Equal columns would make the slope below divide by zero, so the ends return before `drawn` is
  // set.
  if (x1 == x2) return ends;
  const double h = static_cast<double>(y2) + 15.0;
  for (std::size_t k = 0; k < kRatios.size(); ++k) {
    // With y1 = 100 and y2 = 185, h is 200 and the ratio 0.618 gives row 161.8.
    const double row = y1 + (h - y1) * kRatios[k];
    const double slope = (row - y1) / (static_cast<double>(x2) - x1);
    ends.rows[k] = PixelOf(y1 + slope * (static_cast<double>(rightEnd) - x1));
  }
  ends.drawn = true;
  return ends;
}

FibonacciFan::FibonacciFan(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("FibonacciFan", kFibonacciFanStudyType, color, std::move(key), panel);
  m_title = "Fibonacci Fan";
}

}  // namespace plotvane
