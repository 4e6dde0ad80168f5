// Two-point Fibonacci retracements: level lines between the two points, level 1
// on point 1's row and level 0 on point 2's.
#pragma once

#include <array>
#include <vector>

namespace plotvane {

inline constexpr std::array<double, 7> kTwoPointLevels{0.09, 0.1459, 0.2361, 0.381,
                                                       0.5,  0.618,  1.0};

// The row of a level, before it is cut to a whole pixel.
double TwoPointLevelRow(double level, int y1, int y2);
// The percentages are inverted when the first parameter is less than the second,
// compared as stored (an unset dtNullValue is less than any level).
bool TwoPointInverted(const std::vector<double>& params);
// The label's percentage: the level held to 0..1, inverted or not.
double TwoPointPercent(double level, bool inverted);

}  // namespace plotvane
