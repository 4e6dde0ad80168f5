// The fractal tests shared by the fractal chaos bands and oscillator: a record
// whose high (low) stands out against the two records before it and the two
// after it, tested at the position two records later, once it is confirmed.
#pragma once

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

// The value `lag` positions before i in a column's values as read
// (TaColumnReader); 0 for the first four positions, which have no full set of
// records before them.
inline double FractalLag(const double* x, int i, int lag) { return i >= 5 ? x[i - lag] : 0.0; }

// The high two positions back is strictly above the two highs before it and not
// below the two after it.
inline bool HighFractalAt(const double* high, int i) {
  const double peak = FractalLag(high, i, 2);
  return FractalLag(high, i, 4) < peak && FractalLag(high, i, 3) < peak &&
         FractalLag(high, i, 1) <= peak && high[i] <= peak;
}

// The low two positions back is strictly below the two lows before it and not
// above the two after it.
inline bool LowFractalAt(const double* low, int i) {
  const double trough = FractalLag(low, i, 2);
  return FractalLag(low, i, 4) > trough && FractalLag(low, i, 3) > trough &&
         FractalLag(low, i, 1) >= trough && low[i] >= trough;
}

}  // namespace plotvane
