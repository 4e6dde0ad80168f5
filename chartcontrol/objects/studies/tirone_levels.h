// Tirone levels: a third of the range below the highest high, the middle of the
// range, and a third above the lowest low, between the two points.
#pragma once

#include <array>

namespace plotvane {

inline constexpr int kTironeLineCount = 3;

// The three levels, top to bottom.
std::array<double, kTironeLineCount> TironeLevelValues(double highest, double lowest);

}  // namespace plotvane
