// Small arithmetic helpers shared by the technical-analysis functions.
#pragma once

#include <cmath>

#include "chartcontrol/indicators/ta_table.h"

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

// Runs `loop(readBack)`, a recursion that reads each running value back through
// `readBack` as the column would give it (TaColumn::AsRead), first with the values
// taken as they are while noting whether any lies out of the sensible range, and
// only if one did, again through TaColumn::AsRead. Within the range AsRead gives
// the value itself, so the first run's results are then the same, without the
// range check in the chain from one value to the next.
template <typename Loop>
void RunReadingBack(Loop loop) {
  bool outside = false;
  loop([&outside](double value) {
    outside |= !(std::fabs(value) <= 1e100);
    return value;
  });
  if (outside) loop([](double value) { return TaColumn::AsRead(value); });
}

// Runs `loop(read, readBack)` straight over columns' stored entries, `read`
// passing each value read from them on and `readBack` each running value, both
// noting whether any lies out of the sensible range. True when none did: then the
// results are those of the values as read (TaColumnReader) and read back
// (TaColumn::AsRead), without a separate pass over the columns to check them.
template <typename Loop>
bool RunOnStoredValues(Loop loop) {
  bool outside = false;
  const auto note = [&outside](double value) {
    outside |= !(std::fabs(value) <= 1e100);
    return value;
  };
  loop(note, note);
  return !outside;
}

}  // namespace plotvane
