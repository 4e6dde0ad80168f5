// Fibonacci time zones: the two points' columns marked by solid lines and the
// width between them divided by dotted lines at fixed ratios, crowded towards
// the first point.
#pragma once

#include <array>

namespace plotvane {

inline constexpr std::array<double, 7> kTimeZoneRatios{0.0557, 0.0902, 0.118, 0.1459,
                                                       0.2361, 0.381,  0.618};

// The column of the zone line at `ratio` of the width from x1 to x2.
int TimeZoneColumn(int x1, int x2, double ratio);

}  // namespace plotvane
