#include "chartcontrol/objects/studies/fibonacci_retracements.h"

#include "chartcontrol/core/paint_util.h"

namespace plotvane {

int ThreePointLevelRow(double level, int y1, int y2, int thirdY) {
  return PixelOf(level * (static_cast<double>(y2) - y1) + thirdY);
}

double ThreePointPercent(double level) {
  return level >= 0.0 ? level * 100.0 : (1.0 - level) * 100.0;
}

}  // namespace plotvane
