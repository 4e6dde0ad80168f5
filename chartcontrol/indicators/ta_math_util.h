// Small arithmetic helpers shared by the technical-analysis functions.
#pragma once

namespace plotvane {

class TaMathUtil {
public:
  // The larger of the two; their common value when they are equal.
  static double LargerOf(double a, double b) { return a > b ? a : b; }
  static int LargerOfInt(int a, int b) { return a > b ? a : b; }
};

// Whether a window of P values ending at P + 1 fits in n records, which is where the
// windowed averages and indexes start.
inline bool WindowFits(int periods, int n) { return periods >= 1 && periods < n; }

}  // namespace plotvane
