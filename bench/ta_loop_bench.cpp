// Each technical-analysis function of the averages, the price statistics and
// the oscillators on 1,000,000 bars, beside a plain loop of the same
// definition over plain arrays ("Loop_" names): the goal is within 1.5 times
// the loop. Also a recalculating Update of a chart with ten of the oscillator
// and statistics indicators at 10k and 100k bars.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/price_stats.h"

namespace {

using plotvane::TaColumn;
using plotvane::TaCursor;
using plotvane::TaTable;
using Os = plotvane::TaOscillators;
using Ps = plotvane::TaPriceStats;
using Ma = plotvane::TaMovingAverages;

constexpr int kBars = 1'000'000;
constexpr int kP = 14;

// Bars as table columns and as plain arrays (index 1 to n, like the columns).
struct Bars {
  // The table owns the columns and the cursor is bound to it; the plain arrays below hold the same
  // values for the loops.
  TaTable table;
  TaCursor cursor;
  std::vector<double> h, l, c, v;
  Bars() {
    // Every call on both sides allocates 8 MB arrays, with the program's own
    // heap settings: what fresh pages cost is part of each side's figure.
    h.assign(kBars + 2, 0.0);
    l = h;
    c = h;
    v = h;
    for (int i = 1; i <= kBars; ++i) {
      const double mid = 1200.0 + 40.0 * std::sin(i * 0.013) + 3.0 * std::cos(i * 0.71);
      // High lies 1.0 to 1.9 above mid, low 1.0 to 1.4 below it and close within 0.5 of it. So low
      // < close < high on every bar and the range is at least about 2, which keeps the loops that
      // divide by a range away from zero.
      h[i] = mid + 1.0 + 0.3 * (i % 4);
      l[i] = mid - 1.0 - 0.2 * (i % 3);
      c[i] = mid + 0.5 * std::sin(i * 2.3);
      v[i] = 1000.0 + 300.0 * std::sin(i * 0.9);
    }
    for (const auto& [name, values] : {std::pair{"Close", &c}, std::pair{"High", &h},
                                       std::pair{"Low", &l}, std::pair{"Volume", &v}}) {
      // The columns are filled from the finished arrays rather than by computing the waves again,
      // so both sides start from the same doubles and their results can be compared bit by bit.
      TaColumn& column = table.AddColumn(std::make_unique<TaColumn>(kBars, name));
      for (int i = 1; i <= kBars; ++i) column.SetValue(i, (*values)[i]);
    }
    cursor.Bind(table);
  }
  // The column is found by name on each call and dereferenced unchecked, which relies on the
  // constructor having added it. The functions call this inside the timed part.
  const TaColumn& close() const { return *table.Find("Close"); }
};

Bars& bars() {
  // Built on first use and then shared by every benchmark in the process, so the million bars are
  // computed once. Code that changes them would change the input of the benchmarks that run later.
  static Bars shared;
  return shared;
}

template <typename Run>
void Measure(benchmark::State& state, Run run) {
  // Fetched before the timed loop, so that building the bars is not counted.
  Bars& b = bars();
  for (auto _ : state) {
    // The result lives for one pass only, so freeing its memory is timed on both sides alike.
    auto result = run(b);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
}

// The plain loops: one result array allocated per call, like the functions.
using Out = std::vector<double>;
// Two places more than there are bars: index 0 stays unused because positions start at 1, and one
// spare place follows the last bar. Loops leave positions without a result at 0.0, and the
// comparison covers those too.
Out NewOut() { return Out(kBars + 2, 0.0); }

// Periods reach the functions at run time; the loops get them the same way,
// so that neither is compiled for one window length.
int AtRunTime(int periods) {
  // The compiler must assume that the value may have changed here, so it cannot unroll or
  // specialise a loop for a constant such as 14.
  benchmark::DoNotOptimize(periods);
  return periods;
}

// The pair is honest only if the loop gives the function's values: the named
// result column and the loop's array must hold the same bits at positions 1 to
// n. Checked once per pair, before either side is timed.
using Function = std::unique_ptr<TaTable> (*)(Bars&);
using Loop = Out (*)(Bars&);
bool SameValues(benchmark::State& state, const std::string& pair, std::string_view column,
                Function function, Loop loop) {
  // Holds one entry per pair, where an empty text means the values agreed. Whichever of the pair's
  // two benchmarks runs first does the comparison, and later calls only read the outcome.
  static std::map<std::string, std::string> failures;
  auto found = failures.find(pair);
  if (found == failures.end()) {
    Bars& b = bars();
    const std::unique_ptr<TaTable> table = function(b);
    const Out expected = loop(b);
    const TaColumn* result = table ? table->Find(column) : nullptr;
    std::string failure;
    if (result == nullptr) failure = "no result column " + std::string(column);
    // A missing column has already set the failure text, so the loop ends before result is
    // dereferenced. It also stops at the first position that differs.
    for (int i = 1; failure.empty() && i <= kBars; ++i) {
      // Comparing bytes is stricter than ==, since 0.0 and -0.0 count as different, while two NaN
      // values with the same bits count as equal.
      if (std::memcmp(&result->Data()[i], &expected[i], sizeof(double)) != 0) {
        failure = "the loop differs from the function at position " + std::to_string(i);
      }
    }
    found = failures.emplace(pair, failure).first;
  }
  // A failed pair is reported as an error on both of its benchmarks, and the false result keeps
  // the caller from timing it.
  if (!found->second.empty()) state.SkipWithError(found->second.c_str());
  return found->second.empty();
}

Out LoopSimple(const std::vector<double>& x, int p) {
  Out out = NewOut();
  // The first result is at p + 1, although p values are already there at p. With p = 14, out[15]
  // averages x[2] to x[15], and positions 1 to 14 stay zero.
  for (int i = p + 1; i <= kBars; ++i) {
    double sum = 0.0;
    // Summed afresh for each window, from the newest value to the oldest. Another order, or a
    // running sum, could round differently and fail the bit comparison.
    for (int j = i; j > i - p; --j) sum += x[j];
    out[i] = sum / p;
  }
  return out;
}
Out LoopWeighted(const std::vector<double>& x, int p) {
  Out out = NewOut();
  double weights = 0.0;
  // The weights add up to p * (p + 1) / 2, which is 105 for p = 14. The newest value gets weight p
  // and the oldest in the window gets 1.
  for (int w = 1; w <= p; ++w) weights += w;
  for (int i = p + 1; i <= kBars; ++i) {
    double total = 0.0;
    for (int w = p, j = i; w >= 1; --w, --j) total += w * x[j];
    out[i] = total / weights;
  }
  return out;
}
Out LoopExponential(const std::vector<double>& x, int p) {
  Out out = NewOut();
  const double k = 2.0 / (p + 1.0);
  double sum = 0.0;
  for (int i = 1; i <= p; ++i) sum += x[i];
  // The recurrence below needs a value at p, so this one is seeded from x[1] to x[p + 1].
  // Positions before p stay zero.
  out[p] = (1.0 - k) * x[p + 1] + k * (sum / p);
  for (int t = p + 1; t <= kBars; ++t) out[t] = k * x[t] + (1.0 - k) * out[t - 1];
  return out;
}
Out LoopWellesWilder(const std::vector<double>& x, int p) {
  Out out = NewOut();
  const double step = 1.0 / p;
  // The average starts from out[1] = 0 rather than from a first mean, so it climbs towards the
  // series: with p = 14 and values near 1200, out[2] is only about 86. There is no gap at the
  // start as in the windowed averages.
  for (int i = 2; i <= kBars; ++i) out[i] = out[i - 1] + step * (x[i] - out[i - 1]);
  return out;
}
Out LoopTriangular(const std::vector<double>& x, int p) {
  // An average of an average, with windows of 7 and then 8 for p = 14, or 4 and 5 for p = 9. A p
  // below 2 would make the inner window empty and divide by zero.
  const int inner = p / 2;
  const int outer = p / 2 + 1;
  Out first = NewOut();
  Out out = NewOut();
  for (int i = p + 1; i <= kBars; ++i) {
    double sum = 0.0;
    for (int j = i; j > i - inner; --j) sum += x[j];
    first[i] = sum / inner;
  }
  for (int i = p + 1; i <= kBars; ++i) {
    double sum = 0.0;
    // The outer window reaches back into positions where first is still zero. For p = 14, out[15]
    // sums first[8] to first[15], of which only the last is filled, so the early results are low.
    for (int j = i; j > i - outer; --j) sum += first[j];
    out[i] = sum / outer;
  }
  return out;
}
// The least-squares line over the last p values (x = 1..p across the window):
// the forecast p * slope + intercept, or the R squared carried over flat windows.
Out LoopRegression(const std::vector<double>& x, int p, bool rSquaredColumn) {
  // One loop serves two pairs: the time series average takes the forecast, and LoopVidya takes the
  // R squared as its smoothing input.
  Out out = NewOut();
  double sx = 0.0, sxx = 0.0;
  for (int k = 1; k <= p; ++k) {
    sx += k;
    sxx += static_cast<double>(k) * k;
  }
  // Sum of squared distances of 1..p from their mean, the same for each window and so computed
  // once. For p = 14 it is 1015 - 105 * 105 / 14 = 227.5.
  const double qxx = sxx - sx * sx / p;
  const double half = p / 2;
  double r2 = 0.0;
  // From p on: the R squared of the first full window may be carried.
  for (int i = p; i <= kBars; ++i) {
    double sy = 0.0, syy = 0.0, sxy = 0.0;
    for (int k = 1; k <= p; ++k) {
      // Maps k = 1..p to the window from its oldest value to its newest: with i = 14 and p = 14 it
      // reads x[1] to x[14].
      const double y = x[i - p + k];
      sy += y;
      syy += y * y;
      sxy += k * y;
    }
    const double qxy = sxy - sy * sx / p;
    const double slope = qxy / qxx;
    if (rSquaredColumn) {
      const double qyy = syy - sy * sy / p;
      // A window with no slope or no spread leaves r2 as the window before it set it, which also
      // avoids dividing by zero.
      if (qxy * qxy != 0.0 && qxx * qyy != 0.0) r2 = qxy * qxy / (qxx * qyy);
      // The window that ends at p updates r2 but writes nothing, so the results start at p + 1 as
      // in the other windowed loops.
      if (i > p) out[i] = r2;
    } else if (i > p) {
      out[i] = p * slope + (sy / p - half * slope);
    }
  }
  return out;
}
Out LoopChandeMomentum(const std::vector<double>& x, int p) {
  Out out = NewOut();
  for (int k = p + 1; k <= kBars; ++k) {
    double rises = 0.0, falls = 0.0;
    // Takes p changes, which need p + 1 values; for the first k = p + 1 the oldest one read is
    // x[1].
    for (int j = k - p + 1; j <= k; ++j) {
      if (x[j] > x[j - 1]) {
        rises += x[j] - x[j - 1];
      } else if (x[j] < x[j - 1]) {
        falls += x[j - 1] - x[j];
      }
    }
    const double total = rises + falls;
    // The result lies between -100 and 100: rises of 6 and falls of 2 give 4 * 100 / 8 = 50. A
    // window without movement has no ratio and gets the null value, which LoopVariable has to test
    // for.
    out[k] = total != 0.0 ? (rises - falls) * 100.0 / total : plotvane::kTaNullValue;
  }
  return out;
}
Out LoopVariable(const std::vector<double>& x) {
  // The momentum window is fixed at 9, so this loop takes no period of its own.
  const Out cmo = LoopChandeMomentum(x, AtRunTime(9));
  Out out = NewOut();
  for (int i = 2; i <= kBars; ++i) {
    // The size of the momentum becomes the smoothing factor: -50 gives 0.5. A null value gives 0,
    // which keeps the previous average; without the test the marker itself would be used as a
    // factor. Positions 1 to 9 have a momentum of 0, so the output stays zero there.
    const double f = cmo[i] == plotvane::kTaNullValue ? 0.0 : std::fabs(cmo[i]) * 0.01;
    out[i] = (1.0 - f) * out[i - 1] + f * x[i];
  }
  return out;
}
Out LoopVidya(const std::vector<double>& x, int p) {
  const Out r2 = LoopRegression(x, p, true);
  Out out = NewOut();
  for (int i = 2; i <= kBars; ++i) {
    // Up to position p the R squared is zero, so k is zero and out[i] is simply x[i - 1].
    const double k = r2[i] * plotvane::kMaVidyaR2Scale;
    out[i] = k * x[i] + (1.0 - k) * x[i - 1];
  }
  return out;
}
Out LoopTrueRange(const Bars& b) {
  Out out = NewOut();
  for (int i = 2; i <= kBars; ++i) {
    // The largest of the bar's own range and the distances from the previous close to the high and
    // to the low. Position 1 has no previous close and stays zero.
    out[i] = std::max({std::max(b.h[i] - b.l[i], 0.0), std::fabs(b.h[i] - b.c[i - 1]),
                       std::fabs(b.c[i - 1] - b.l[i])});
  }
  return out;
}
// The directional movement's ADX, through its true-range and move sums.
Out LoopAdx(const Bars& b, int p) {
  const Out ranges = LoopWellesWilder(LoopTrueRange(b), p);
  Out up = NewOut(), down = NewOut();
  for (int i = 2; i <= kBars; ++i) {
    const double rise = b.h[i] - b.h[i - 1];
    const double fall = b.l[i - 1] - b.l[i];
    // A bar inside the previous one, or one with equal moves, counts for neither direction.
    // Otherwise only the larger move is kept: a rise of 2 and a fall of 1 give up 2 and down 0.
    if ((rise < 0.0 && fall < 0.0) || rise == fall) continue;
    if (rise > fall) {
      up[i] = rise;
    } else {
      down[i] = fall;
    }
  }
  const Out ups = LoopWellesWilder(up, p);
  const Out downs = LoopWellesWilder(down, p);
  Out dx = NewOut(), adx = NewOut();
  for (int i = 2; i <= kBars; ++i) {
    // Both shares are cut to whole percents before they are compared, so a small difference can
    // vanish. The smoothed range is above zero from position 2 on, because each of these bars has
    // a range.
    const double plus = std::floor(ups[i] * 100.0 / ranges[i]);
    const double minus = std::floor(downs[i] * 100.0 / ranges[i]);
    const double difference = std::fabs(plus - minus);
    // Equal shares leave dx at zero. Shares of 30 and 10 give 20 / 40 * 100 = 50.
    if (difference > 0.0 && plus + minus > 0.0)
      dx[i] = std::floor(difference / (plus + minus) * 100.0);
  }
  // Each step rounds to a whole number, and the rounded value feeds the next. With p = 14, a dx of
  // 50 and a previous value of 20 give 310 / 14 = 22.1, stored as 22.
  for (int i = p + 1; i <= kBars; ++i)
    adx[i] = std::floor((dx[i] + (p - 1.0) * adx[i - 1]) / p + 0.5);
  return adx;
}
Out LoopSar(const Bars& b, double minFactor, double maxFactor) {
  Out out = NewOut();
  const std::vector<double>& h = b.h;
  const std::vector<double>& l = b.l;
  // The start is long unless the low rose by more than the high from bar 1 to bar 2. The first
  // stop is then the low of bar 1, or its high when starting short.
  bool isLong = !(l[2] - l[1] > h[2] - h[1]);
  double sar = isLong ? l[1] : h[1];
  double longExtreme = h[1], shortExtreme = l[1], factor = minFactor;
  for (int i = 2; i <= kBars; ++i) {
    // Step and extreme are taken before this bar updates them, so a new high or low changes the
    // stop only from the next bar on.
    const double step = factor;
    if (isLong) {
      const double extreme = longExtreme;
      if (h[i] > longExtreme) {
        longExtreme = h[i];
        // Each new extreme raises the factor by minFactor while it is still below maxFactor, so
        // the stop closes in faster as a move goes on.
        if (step < maxFactor) factor = step + minFactor;
      }
      // Moves the stop part of the way to the extreme: a stop of 100, an extreme of 110 and a step
      // of 0.02 give 100.2.
      sar += step * (extreme - sar);
      if (l[i] < sar) {
        // On a reversal the stop jumps to the extreme known before this bar, and the factor starts
        // over. The short side takes this bar's low as its first extreme.
        sar = extreme;
        shortExtreme = l[i];
        factor = minFactor;
        // This zero is never compared with a price, since the switch back to long sets longExtreme
        // from that bar's high first. The short extreme below works the same way.
        longExtreme = 0.0;
        isLong = false;
      }
    } else {
      const double extreme = shortExtreme;
      if (l[i] < shortExtreme) {
        shortExtreme = l[i];
        if (step < maxFactor) factor = step + minFactor;
      }
      sar += step * (extreme - sar);
      if (h[i] > sar) {
        sar = extreme;
        longExtreme = h[i];
        factor = minFactor;
        shortExtreme = 0.0;
        isLong = true;
      }
    }
    out[i] = sar;
  }
  return out;
}
Out LoopChaikin(const Bars& b, int p, int change) {
  Out ranges = NewOut();
  for (int i = 1; i <= kBars; ++i) ranges[i] = b.h[i] - b.l[i];
  const Out average = LoopSimple(ranges, p);
  Out out = NewOut();
  double value = 0.0;
  for (int i = change + 1; i <= kBars; ++i) {
    const double earlier = average[i - change];
    // While either average is still zero the last value is kept, and it starts at zero. With p =
    // 14 and change = 2 the averages begin at 15, so the first real rate is at 17.
    if (earlier != 0.0 && average[i] != 0.0) value = (average[i] - earlier) / earlier * 100.0;
    out[i] = value;
  }
  return out;
}
Out LoopEaseOfMovement(const Bars& b, int p) {
  Out moves = NewOut();
  double boxRatio = 0.0;
  for (int i = 2; i <= kBars; ++i) {
    const double move = (b.h[i] + b.l[i]) * 0.5 - (b.h[i - 1] + b.l[i - 1]) * 0.5;
    const double range = b.h[i] - b.l[i];
    // A bar without range would keep the ratio of the bar before it. These bars all have a range,
    // so the ratio is set at position 2, before its first use as a divisor.
    if (range != 0.0) boxRatio = b.v[i] / range;
    // With a midpoint rise of 2, a range of 2 and a volume of 1000, the ratio is 500 and the move
    // 40.
    moves[i] = move / boxRatio * 10000.0;
  }
  return LoopSimple(moves, p);
}
Out LoopStochasticD(const Bars& b, int kPeriods, int slowing, int dPeriods) {
  Out raw = NewOut();
  for (int k = kPeriods + 1; k <= kBars; ++k) {
    const int first = k - kPeriods + 1;
    double hi = b.h[first], lo = b.l[first];
    for (int j = first + 1; j <= k; ++j) {
      hi = b.h[j] > hi ? b.h[j] : hi;
      lo = b.l[j] < lo ? b.l[j] : lo;
    }
    // Where the close stands in the window's range: a low of 1190, a high of 1210 and a close of
    // 1205 give 75.
    raw[k] = (b.c[k] - lo) / (hi - lo) * 100.0;
  }
  // Smoothed twice, first over slowing and then over dPeriods. Both averages also take in the
  // zeros that raw holds before its first window is full, so the earliest results are low.
  return LoopSimple(LoopSimple(raw, slowing), dPeriods);
}
Out LoopUltimate(const Bars& b, int c1, int c2, int c3) {
  Out pressure = NewOut(), range = NewOut(), out = NewOut();
  for (int j = 2; j <= kBars; ++j) {
    const double pc = b.c[j - 1];
    // The close measured from the lower of this bar's low and the previous close, so a gap up
    // counts as pressure too.
    pressure[j] = b.c[j] - (pc > b.l[j] ? b.l[j] : pc);
    range[j] = std::max({b.h[j] - b.l[j], b.h[j] - pc, pc - b.l[j]});
  }
  // Sets both outputs to zero before adding, which is why the callers may pass uninitialised
  // variables.
  const auto sums = [&](int k, int cycle, double& bp, double& tr) {
    bp = 0.0;
    tr = 0.0;
    for (int j = k - cycle + 1; j <= k; ++j) {
      bp += pressure[j];
      tr += range[j];
    }
  };
  // Starting after the longest cycle keeps position 1, which has no previous close, out of the
  // sums: with 28 the first k is 29 and its window starts at 2.
  for (int k = std::max({c1, c2, c3}) + 1; k <= kBars; ++k) {
    double bp1, tr1, bp2, tr2, bp3, tr3;
    sums(k, c1, bp1, tr1);
    sums(k, c2, bp2, tr2);
    sums(k, c3, bp3, tr3);
    // The weights 4, 2 and 1 add up to 7 and the factor is 100 / 7, so the result runs from 0 to
    // 100. Three ratios of 0.5 give 3.5 * 14.2857 = 50.
    out[k] = (2.0 * bp2 / tr2 + 4.0 * bp1 / tr1 + bp3 / tr3) * 14.285714285714285;
  }
  return out;
}
Out LoopAroonOscillator(const Bars& b, int p) {
  Out out = NewOut();
  for (int i = p + 1; i <= kBars; ++i) {
    // The search covers p + 1 bars and starts from the current one. Because the comparisons are
    // strict, a tie goes to the current bar, and among earlier bars to the oldest.
    int highAt = i, lowAt = i;
    for (int g = i - p; g < i; ++g) {
      if (b.h[g] > b.h[highAt]) highAt = g;
      if (b.l[g] < b.l[lowAt]) lowAt = g;
    }
    // 100 when the high is on the current bar and 0 when it is p bars back; with p = 14, a high 7
    // bars ago gives 50. The difference of the two runs from -100 to 100.
    const double up = static_cast<double>(p - (i - highAt)) / p * 100.0;
    const double down = static_cast<double>(p - (i - lowAt)) / p * 100.0;
    out[i] = up - down;
  }
  return out;
}

// A function ("BM_name") and its plain loop ("BM_Loop_name"), the loop checked
// against the function's `column` before either is timed.
#define TA_PAIR(name, column, function, loop)                            \
  std::unique_ptr<TaTable> Function_##name(Bars& b) { return function; } \
  Out Loop_##name(Bars& b) { return loop; }                              \
  void BM_##name(benchmark::State& state) {                              \
    if (SameValues(state, #name, column, Function_##name, Loop_##name))  \
      Measure(state, Function_##name);                                   \
  }                                                                      \
  void BM_Loop_##name(benchmark::State& state) {                         \
    if (SameValues(state, #name, column, Function_##name, Loop_##name))  \
      Measure(state, Loop_##name);                                       \
  }                                                                      \
  BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond);                   \
  BENCHMARK(BM_Loop_##name)->Unit(benchmark::kMillisecond)

// --- The averages through the type switch, and their loops ---
TA_PAIR(ByType_Simple, "MA", (Ma::ByType(0, b.cursor, b.close(), kP, "MA")),
        (LoopSimple(b.c, AtRunTime(kP))));
TA_PAIR(ByType_Exponential, "MA", (Ma::ByType(1, b.cursor, b.close(), kP, "MA")),
        (LoopExponential(b.c, AtRunTime(kP))));
// The false picks the forecast rather than the R squared.
TA_PAIR(ByType_TimeSeries, "MA", (Ma::ByType(2, b.cursor, b.close(), kP, "MA")),
        (LoopRegression(b.c, AtRunTime(kP), false)));
TA_PAIR(ByType_Triangular, "MA", (Ma::ByType(3, b.cursor, b.close(), kP, "MA")),
        (LoopTriangular(b.c, AtRunTime(kP))));
// The function gets kP like the others, but its loop has no period to pass on.
TA_PAIR(ByType_Variable, "MA", (Ma::ByType(4, b.cursor, b.close(), kP, "MA")), (LoopVariable(b.c)));
TA_PAIR(ByType_Vidya, "MA", (Ma::ByType(5, b.cursor, b.close(), kP, "MA")),
        (LoopVidya(b.c, AtRunTime(kP))));
TA_PAIR(ByType_Weighted, "MA", (Ma::ByType(7, b.cursor, b.close(), kP, "MA")),
        (LoopWeighted(b.c, AtRunTime(kP))));
// Called directly rather than through the type switch, and without a cursor.
TA_PAIR(WellesWilder, "MA", (Ma::WellesWilder(b.close(), kP, "MA")),
        (LoopWellesWilder(b.c, AtRunTime(kP))));

// --- Price statistics ---
TA_PAIR(HighMinusLow, "R", (Ps::HighMinusLow(b.cursor, b.table, "R")), ([&] {
          Out out = NewOut();
          for (int i = 1; i <= kBars; ++i) out[i] = b.h[i] - b.l[i];
          return out;
        }()));
// The outer parentheses keep commas inside the lambda from splitting the macro's arguments; braces
// alone would not. The lambda is called on the spot, so the argument is the finished array.
TA_PAIR(TypicalPrice, "R", (Ps::TypicalPrice(b.cursor, b.table, "R")), ([&] {
          Out out = NewOut();
          // Low and close are added first, and the third is a multiplication. Another grouping, or
          // a division by 3, could change the last bits and fail the comparison.
          for (int i = 1; i <= kBars; ++i)
            out[i] = (b.h[i] + (b.l[i] + b.c[i])) * 0.3333333333333333;
          return out;
        }()));
TA_PAIR(PriceROC, "R", (Ps::PriceROC(b.cursor, b.close(), 12, "R")), ([&] {
          const int p = AtRunTime(12);
          Out out = NewOut();
          // A close of 1212 against 1200 twelve bars earlier gives 1.0. The first result is at 13,
          // measured against bar 1.
          for (int i = p + 1; i <= kBars; ++i) out[i] = (b.c[i] - b.c[i - p]) / b.c[i - p] * 100.0;
          return out;
        }()));
TA_PAIR(StandardDeviation, "R", (Ps::StandardDeviation(b.cursor, b.close(), kP, 2, 0, "R")), ([&] {
          const int p = AtRunTime(kP);
          const Out mean = LoopSimple(b.c, p);
          Out out = NewOut();
          for (int i = p + 1; i <= kBars; ++i) {
            double sum = 0.0;
            // The mean must be complete before the deviations can be summed, so each window is
            // read twice. The sum is then divided by p, not p - 1.
            for (int j = i - p + 1; j <= i; ++j) sum += (b.c[j] - mean[i]) * (b.c[j] - mean[i]);
            out[i] = std::sqrt(sum / p) * 2;
          }
          return out;
        }()));
TA_PAIR(HighestValue, "R", (Ps::HighestValue(b.cursor, b.close(), kP, "R")), ([&] {
          const int p = AtRunTime(kP);
          Out out = NewOut();
          for (int i = p + 1; i <= kBars; ++i) {
            // The window holds p + 1 closes, from i - p up to i, so 15 for kP.
            double best = b.c[i - p];
            for (int j = i - p + 1; j <= i; ++j) best = b.c[j] > best ? b.c[j] : best;
            out[i] = best;
          }
          return out;
        }()));

// --- Oscillators ---
TA_PAIR(MACD, "RSignal", (Os::MACD(b.cursor, b.table, 9, 26, 13, "R")), ([&] {
          const Out l = LoopExponential(b.c, AtRunTime(26));
          const Out s = LoopExponential(b.c, AtRunTime(13));
          Out line = NewOut();
          // The averages begin at 13 and 26, so from 13 to 25 the line is the short average alone.
          // The signal average takes those values in as well.
          for (int i = 1; i <= kBars; ++i) line[i] = s[i] - l[i];
          return LoopExponential(line, AtRunTime(9));
        }()));
TA_PAIR(PriceOscillator, "R", (Os::PriceOscillator(b.cursor, b.close(), 22, 14, 0, "R")), ([&] {
          const int longCycle = AtRunTime(22);
          const Out l = LoopSimple(b.c, longCycle);
          const Out s = LoopSimple(b.c, AtRunTime(14));
          Out out = NewOut();
          // Starts after the longer cycle, where the long average is filled and can be divided by.
          for (int i = longCycle + 1; i <= kBars; ++i) out[i] = (s[i] - l[i]) / l[i] * 100.0;
          return out;
        }()));
TA_PAIR(TRIX, "R", (Os::TRIX(b.cursor, b.close(), 8, "R")), ([&] {
          const int p = AtRunTime(8);
          const Out e = LoopExponential(LoopExponential(LoopExponential(b.c, p), p), p);
          Out out = NewOut();
          for (int i = 2; i <= kBars; ++i) {
            // The smoothed series is zero before position p, so the test skips the divisions
            // there; with p = 8 the first change is at 9.
            if (e[i - 1] != 0.0) out[i] = (e[i] - e[i - 1]) / e[i - 1] * 100.0;
          }
          return out;
        }()));
TA_PAIR(Rainbow, "R", (Os::Rainbow(b.cursor, b.close(), 9, 0, "R")), ([&] {
          const int levels = AtRunTime(9);
          Out out = NewOut();
          // Starts at 2, since from the second bar on an average over one value is the close
          // itself and would add nothing. Each pass computes and allocates a whole average.
          for (int pass = 2; pass <= levels; ++pass) {
            const Out average = LoopSimple(b.c, pass);
            for (int j = 1; j <= kBars; ++j) out[j] += b.c[j] - average[j];
          }
          for (int j = 1; j <= kBars; ++j) out[j] /= levels;
          return out;
        }()));
TA_PAIR(TrueRange, "R", (Os::TrueRange(b.cursor, b.table, "R")), (LoopTrueRange(b)));
// No key is passed here, so the result is looked up under a column name that the function sets
// itself.
TA_PAIR(DirectionalMovement, "ADX", (Os::DirectionalMovement(b.cursor, b.table, kP)),
        (LoopAdx(b, AtRunTime(kP))));
TA_PAIR(ParabolicSAR, "R",
        (Os::ParabolicSAR(b.cursor, *b.table.Find("High"), *b.table.Find("Low"), 0.02, 0.2, "R")),
        (LoopSar(b, 0.02, 0.2)));
TA_PAIR(ChaikinVolatility, "R", (Os::ChaikinVolatility(b.cursor, b.table, kP, 2, 0, "R")),
        (LoopChaikin(b, AtRunTime(kP), AtRunTime(2))));
TA_PAIR(EaseOfMovement, "R", (Os::EaseOfMovement(b.cursor, b.table, 8, 0, "R")),
        (LoopEaseOfMovement(b, AtRunTime(8))));
TA_PAIR(VolumeOscillator, "R", (Os::VolumeOscillator(b.cursor, b.close(), 9, 21, 1, "R")), ([&] {
          const Out s = LoopSimple(b.c, AtRunTime(9));
          const Out l = LoopSimple(b.c, AtRunTime(21));
          Out out = NewOut();
          // The averages begin at 10 and 22, so from 10 to 21 the result is the short average
          // alone.
          for (int i = 1; i <= kBars; ++i) out[i] = s[i] - l[i];
          return out;
        }()));
TA_PAIR(VerticalHorizontalFilter, "R", (Os::VerticalHorizontalFilter(b.cursor, b.close(), kP, "R")),
        ([&] {
          const int p = AtRunTime(kP);
          Out out = NewOut();
          for (int k = p + 1; k <= kBars; ++k) {
            // Starting hi at zero works because the closes are all positive.
            double lo = b.c[k - p + 1], hi = 0.0, moves = 0.0;
            for (int j = k - p + 1; j <= k; ++j) {
              lo = std::min(lo, b.c[j]);
              hi = std::max(hi, b.c[j]);
              moves += std::fabs(b.c[j] - b.c[j - 1]);
            }
            // Net span over distance travelled: a span of 10 with moves adding up to 40 gives
            // 0.25, and a straight run gives a value near 1.
            out[k] = std::fabs((hi - lo) / moves);
          }
          return out;
        }()));
// Only the %D column is compared with the loop, although the time covers the whole call.
TA_PAIR(Stochastic, "%D", (Os::Stochastic(b.cursor, b.table, 9, 3, 9, 0)),
        (LoopStochasticD(b, AtRunTime(9), AtRunTime(3), AtRunTime(9))));
TA_PAIR(WilliamsPctR, "R", (Os::WilliamsPctR(b.cursor, b.table, kP, "R")), ([&] {
          const int p = AtRunTime(kP);
          Out out = NewOut();
          for (int k = p + 1; k <= kBars; ++k) {
            double hi = 0.0, lo = b.l[k - p + 1];
            for (int j = k - p + 1; j <= k; ++j) {
              hi = std::max(hi, b.h[j]);
              lo = std::min(lo, b.l[j]);
            }
            // Runs from 0 at the window's high to -100 at its low: a high of 1210, a low of 1190
            // and a close of 1205 give -25.
            out[k] = (hi - b.c[k]) / (hi - lo) * -100.0;
          }
          return out;
        }()));
TA_PAIR(Ultimate, "R", (Os::Ultimate(b.cursor, b.table, 7, 14, 28, "R")),
        (LoopUltimate(b, AtRunTime(7), AtRunTime(14), AtRunTime(28))));
TA_PAIR(Aroon, "Aroon Oscillator", (Os::Aroon(b.cursor, b.table, kP)),
        (LoopAroonOscillator(b, AtRunTime(kP))));

// --- A chart with ten of the new indicators ---
struct NewIndicator {
  std::int32_t code;
  const char* key;
  std::vector<std::pair<int, double>> numbers;  // (slot number, value) as integers
};

void BM_RecalculatingUpdateOscillators(benchmark::State& state) {
  namespace typelib = plotvane::typelib;
  const int count = static_cast<int>(state.range(0));
  benchsupport::ensureApplication();
  auto host = std::make_unique<QWidget>();
  host->resize(1000, 600);
  auto control = std::make_unique<plotvane::CPlotvaneCtrl>();
  // The control is initialised and given its window before panels or series are added. The host is
  // never shown here.
  control->initNew();
  control->createWindow(host.get());
  control->AddChartPanel();
  for (const char* field : {"s.open", "s.high", "s.low", "s.close"}) {
    control->AddSeries(field, typelib::stLineChart, 0);
  }
  // The prices come from the shared bars, so count must not exceed kBars.
  Bars& b = bars();
  for (int i = 1; i <= count; ++i) {
    // The date grows by 1/288 a bar, so the bars arrive in rising order, and the four fields of
    // one bar share the same date.
    const double date = 2455000.5 + i / 288.0;
    control->AppendValue("s.open", date, b.c[i]);
    control->AppendValue("s.high", date, b.h[i]);
    control->AppendValue("s.low", date, b.l[i]);
    control->AppendValue("s.close", date, b.c[i]);
  }
  // The indicators go into a second panel, and its returned index is what AddIndicatorSeries needs
  // below.
  const int lower = control->AddChartPanel();
  const std::pair<std::int32_t, std::vector<int>> setups[] = {
      {typelib::indMACD, {26, 13, 9}},
      {typelib::indTRIX, {8}},
      {typelib::indDirectionalMovementSystem, {14}},
      {typelib::indTrueRange, {}},
      {typelib::indWilliamsPctR, {14}},
      {typelib::indUltimateOscillator, {7, 14, 28}},
      {typelib::indAroon, {14}},
      {typelib::indStochasticOscillator, {9, 3, 9, 0}},
      {typelib::indStandardDeviation, {14, 2, 0}},
      {typelib::indTypicalPrice, {}},
  };
  int n = 0;
  for (const auto& [code, numbers] : setups) {
    std::string key(1, 'I');
    key.append(std::to_string(n++));
    control->AddIndicatorSeries(code, key, lower, false);
    // These two work on a single series and are given the close; the others get the group name
    // "s", the common prefix of the four series.
    const bool source = code == typelib::indTRIX || code == typelib::indStandardDeviation;
    control->SetIndPropStr(key, 1, source ? "s.close" : "s");
    // Slot 1 holds the source, so the numbers start at 2 and keep their order in the list: for
    // indMACD, 26 goes to slot 2, 13 to slot 3 and 9 to slot 4.
    std::int16_t slot = 2;
    for (const int number : numbers)
      control->SetIndPropInt(key, slot++, static_cast<std::int16_t>(number));
  }
  // One update before the timed loop keeps the first one after the setup out of the figures.
  control->UpdateChart(false);
  for (auto _ : state) {
    // Set before each timed update, so that every pass asks for a recalculation and not just the
    // first.
    control->m_needsRecalc = 1;
    control->UpdateChart(false);
  }
  // The control goes before the host widget that its window was created in.
  control.reset();
  host.reset();
}
BENCHMARK(BM_RecalculatingUpdateOscillators)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
