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

// Runs `loop(readBack, values...)` over the columns' values as TaColumn::Value
// reads them (TaColumnReader: straight from a column's storage when every value
// reads as stored), `values` being each column's positions 0 to n + 1 in the
// order given, with each running value the loop builds on read back through
// RunReadingBack.
template <typename Loop, typename... Columns>
void RunOverColumns(int n, Loop loop, const Columns&... columns) {
  const auto overValues = [&](const auto&... readers) {
    RunReadingBack([&](auto readBack) { loop(readBack, readers.Data()...); });
  };
  overValues(TaColumnReader(columns, n)...);
}

}  // namespace plotvane
