// Speed resistance lines: three lines from the first point to the plot's right
// end, their slopes set by the second point and by thirds of the height between
// the points, and the line between the two points.
#pragma once

#include <array>

namespace plotvane {

// The rows at the right end of a fan's three lines. Not drawn when the two points
// lie on one column: the slopes would divide by zero.
struct FanEnds {
  bool drawn = false;
  std::array<int, 3> rows{};
};

// Line k runs towards the row h - k t at the second point's column (h = y2 + 15,
// t = (y2 - y1) / 3 in whole pixels); its far end at R lies k t rows off that
// slope, as the speed lines have always been drawn.
FanEnds SpeedLineEnds(int x1, int y1, int x2, int y2, int rightEnd);

}  // namespace plotvane
