// Small arithmetic helpers shared by the technical-analysis functions.
#pragma once

namespace plotvane {

class TaMathUtil {
public:
  // The larger of the two; their common value when they are equal.
  static double LargerOf(double a, double b) { return a > b ? a : b; }
  static int LargerOfInt(int a, int b) { return a > b ? a : b; }
};

}  // namespace plotvane
