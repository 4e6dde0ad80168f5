// The Fibonacci fan: three lines from the first point to the plot's right end,
// through the second point's column at the row 15 pixels below the second point
// and at 61.8% and 38.2% of the height from the first point to that row.
#pragma once

#include "chartcontrol/objects/studies/speed_lines.h"

namespace plotvane {

// Each line runs straight from (x1, y1) through its row at x2 on to R, so the
// fan's shape depends only on its two points.
FanEnds FibonacciFanEnds(int x1, int y1, int x2, int y2, int rightEnd);

}  // namespace plotvane
