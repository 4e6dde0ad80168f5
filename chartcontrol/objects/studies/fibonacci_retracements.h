// Three-point Fibonacci retracements and extensions: a swing between two points
// and a third point from which the swing's levels are projected.
#pragma once

#include <array>

namespace plotvane {

inline constexpr std::array<double, 9> kThreePointLevels{0.0, 0.38, 0.5,  0.62, 0.79,
                                                         1.0, 1.27, 1.62, 2.62};
// The swing marks run this far right of point 1 and left of point 2.
inline constexpr int kSwingMarkLength = 70;

// The row of a level: level 0 on the third point's row, level 1 one swing height
// (y2 - y1) away from it.
int ThreePointLevelRow(double level, int y1, int y2, int thirdY);
// The percentage a level is labelled with: the level itself from 0 up, below 0
// its distance from 1.
double ThreePointPercent(double level);

}  // namespace plotvane
