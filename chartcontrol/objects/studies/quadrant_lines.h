// Quadrant lines: five levels dividing the range from the highest high to the
// lowest low between the two points into quarters.
#pragma once

#include <array>

namespace plotvane {

inline constexpr int kQuadrantLineCount = 5;
// The middle level is drawn with the study's own pen, the others dotted.
inline constexpr int kQuadrantMiddleLine = 2;

// The levels top to bottom, each a quarter of the range below the one before
// (the last equals the lowest low but for rounding).
std::array<double, kQuadrantLineCount> QuadrantLevels(double highest, double lowest);

}  // namespace plotvane
