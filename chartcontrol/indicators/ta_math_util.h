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

// finish(p, x[p - length + 1] + ... + x[p]) for p = first .. last, each sum
// taken from the oldest value on. Four positions go together so that their
// sums, each in its own order, overlap instead of waiting on one another.
template <typename Finish>
void WindowSumsFromOldest(const double* x, int first, int last, int length, Finish finish) {
  int p = first;
  for (; p <= last - 3; p += 4) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int k = length - 1; k >= 0; --k) {
      s0 += x[p - k];
      s1 += x[p + 1 - k];
      s2 += x[p + 2 - k];
      s3 += x[p + 3 - k];
    }
    finish(p, s0);
    finish(p + 1, s1);
    finish(p + 2, s2);
    finish(p + 3, s3);
  }
  for (; p <= last; ++p) {
    double sum = 0.0;
    for (int k = length - 1; k >= 0; --k) sum += x[p - k];
    finish(p, sum);
  }
}

// Runs `loop(read, readBack, values...)` over the columns' entries 0 to n + 1,
// `values` in the order given: `read` gives each value taken from them as
// TaColumn::Value reads it, `readBack` each running value the loop builds on as
// a column would read it back (RunReadingBack). Straight over the columns'
// storage when each holds every position, otherwise over what they give
// (TaColumnReader).
template <typename Loop, typename... Columns>
void RunOverColumns(int n, Loop loop, const Columns&... columns) {
  if ((columns.HoldsRecords(n) && ...)) {
    RunReadingBack([&](auto readBack) {
      loop([](double value) { return TaColumn::AsRead(value); }, readBack, columns.Data()...);
    });
    return;
  }
  const auto overValues = [&](const auto&... readers) {
    RunReadingBack([&](auto readBack) {
      loop([](double value) { return value; }, readBack, readers.Data()...);
    });
  };
  overValues(TaColumnReader(columns, n)...);
}

}  // namespace plotvane
