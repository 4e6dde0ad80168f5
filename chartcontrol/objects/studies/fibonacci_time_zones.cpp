#include "chartcontrol/objects/studies/fibonacci_time_zones.h"

#include "chartcontrol/core/paint_util.h"

namespace plotvane {

int TimeZoneColumn(int x1, int x2, double ratio) {
  return PixelOf(x1 + (static_cast<double>(x2) - x1) * ratio);
}

}  // namespace plotvane
