// The technical-analysis functions of the volume, momentum, swing and band
// indicators on 1,000,000 bars, each beside a plain loop of the same
// definition over plain arrays ("Loop_" beside "Ta_"): the library's column
// reading and table making should cost little over the arithmetic itself.
// The prime functions also run on prices from 1,000 to 100,000, where the
// prime searches are longer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/indicators/bands.h"
#include "chartcontrol/indicators/indexes.h"
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/price_stats.h"
#include "chartcontrol/indicators/ta_table.h"

namespace {

using plotvane::TaBands;
using plotvane::TaColumn;
using plotvane::TaCursor;
using plotvane::TaIndexes;
using plotvane::TaOscillators;
using plotvane::TaTable;

constexpr int kBars = 1'000'000;
const std::string kName = "Out";

// Positions 1..n, with the spare entries 0 and n + 1, as the columns hold them.
using Array = std::vector<double>;

// The same prices held twice: as plain arrays for the loops and as table columns for the library
// functions, so both halves of a pair work on equal input.
struct Bars {
  Array open, high, low, close, volume;
  TaTable table;
  TaCursor cursor;

  Bars(int n, double base, double swing) {
    for (Array* a : {&open, &high, &low, &close, &volume}) a->assign(n + 2, 0.0);
    for (int i = 1; i <= n; ++i) {
      // A slow wave of about 4,800 bars with a ripple of about nine bars on it. With base 1200 and
      // swing 40 the close stays within 1158.8 and 1241.2.
      const double c = base + swing * std::sin(i * 0.0013) + 0.03 * swing * std::cos(i * 0.71);
      const double o = c - 0.01 * swing * std::sin(i * 0.9);
      close[i] = c;
      open[i] = o;
      // The bracket is at least 0.2 here and at least 0.1 for the low, so the high lies strictly
      // above the open and close, the low strictly below, and no bar has a zero range.
      high[i] = std::max(o, c) + 0.01 * swing * (1.2 + std::cos(i * 0.5));
      low[i] = std::min(o, c) - 0.01 * swing * (1.1 + std::sin(i * 0.7));
      // Between 700 and 1540, so sums of volume can be divided by.
      volume[i] = 1000.0 + 300.0 * std::sin(i * 0.21) + (i % 7) * 40.0;
    }
    add("Open", open);
    add("High", high);
    add("Low", low);
    add("Close", close);
    add("Volume", volume);
    cursor.Bind(table);
  }
  // The name must be one of the five added in the constructor, since the result of the search is
  // used unchecked. The library calls look their columns up inside the timed pass, a handful of
  // searches against a million bars.
  const TaColumn& operator[](const std::string& name) const { return *table.Find(name); }

private:
  void add(const std::string& name, const Array& values) {
    TaColumn& column =
        table.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()) - 2, name));
    // Stops at n, leaving out the array's two spare entries, which is also why the column is made
    // with the array's size less 2.
    for (int i = 1; i + 1 < static_cast<int>(values.size()); ++i) column.SetValue(i, values[i]);
  }
};

// Built at the first call and shared by the benchmarks that follow. The runners receive it as an
// argument, so building it falls outside the timed loop.
Bars& Prices() {
  static Bars bars(kBars, 1200.0, 40.0);
  return bars;
}
// Prices sweeping 1,000 to 100,000.
Bars& WidePrices() {
  static Bars bars(kBars, 50500.0, 49500.0);
  return bars;
}

// The inverted rate is time per bar: a pass of 5 ms over a million bars shows as 5 ns.
void Count(benchmark::State& state) {
  state.counters["per_bar"] = benchmark::Counter(
      kBars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The result table is freed at the end of each pass, so its making and its freeing are both timed,
// as the output array's are in RunLoop.
template <typename Function>
void RunTa(benchmark::State& state, Bars& bars, Function function) {
  for (auto _ : state) {
    std::unique_ptr<TaTable> result = function(bars);
    benchmark::DoNotOptimize(result.get());
  }
  Count(state);
}

template <typename Loop>
void RunLoop(benchmark::State& state, Bars& bars, Loop loop) {
  const int n = kBars;
  for (auto _ : state) {
    // A new zeroed array for each pass. The loops depend on the zeros: running totals start from
    // out[1], and positions before an indicator's first value are never written.
    Array out(n + 2, 0.0);
    loop(bars, n, out);
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the array's contents as read, so the stores of the loop cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  Count(state);
}

// --- Plain definitions the loops share -------------------------------------

void Sma(const Array& x, int n, int p, Array& out) {
  // The first average is at p + 1, one later than p values would allow: with p = 14 it is at 15,
  // over bars 2 to 15. Each window is summed afresh, with no running sum.
  for (int i = p + 1; i <= n; ++i) {
    double sum = 0.0;
    for (int j = i; j > i - p; --j) sum += x[j];
    out[i] = sum / p;
  }
}

// Exponential average whose first value is at position p; entries before p are left as they were,
// so the caller must hand in a cleared array.
void Ema(const Array& x, int n, int p, Array& out) {
  const double k = 2.0 / (p + 1.0);
  double sum = 0.0;
  for (int i = 1; i <= p; ++i) sum += x[i];
  // The starting value already mixes in the next bar: with p = 9, k is 0.2 and out[9] is 0.8 *
  // x[10] plus 0.2 times the mean of bars 1 to 9. The loop then applies x[10] once more.
  out[p] = (1.0 - k) * x[p + 1] + k * (sum / p);
  for (int t = p + 1; t <= n; ++t) out[t] = k * x[t] + (1.0 - k) * out[t - 1];
}

// Spread of the last p values about the mean at bar i, divided by p and widened d times. The mean
// must come from Sma with the same p, as both start at p + 1.
void Deviation(const Array& x, const Array& mean, int n, int p, int d, Array& out) {
  for (int i = p + 1; i <= n; ++i) {
    double s = 0.0;
    for (int j = i - p + 1; j <= i; ++j) s += (x[j] - mean[i]) * (x[j] - mean[i]);
    out[i] = std::sqrt(s / p) * d;
  }
}

// Everything up to 3 counts as prime, zero and negative numbers included, which is what guarantees
// that the downward search in Below ends.
bool Prime(int x) {
  if (x <= 3) return true;
  if (x % 2 == 0 || x % 3 == 0) return false;
  const double limit = std::floor(std::sqrt(static_cast<double>(x)) + 1.0);
  // Steps of 2 and 4 in turn visit 5, 7, 11, 13, 17 and so on, passing over multiples of 2 and 3,
  // which are already ruled out.
  int step = 2;
  for (long long divisor = 5; divisor <= limit; divisor += step, step = 6 - step) {
    if (x % divisor == 0) return false;
  }
  return true;
}
// The price is cut to a whole number, and one below 10 is multiplied by ten: 7.9 becomes 70,
// 1234.6 becomes 1234.
int Start(double value) {
  const int v = static_cast<int>(value);
  return v < 10 ? v * 10 : v;
}
// Largest prime at or below v: 1234 gives 1231.
int Below(int v) {
  while (!Prime(v)) --v;
  return v;
}
// Smallest prime at or above v: 1234 gives 1237. Zero gives the caller's fallback, the result of
// the bar before, and a negative number comes back unchanged.
int Above(int v, int none) {
  if (v == 0) return none;
  if (v < 0) return v;
  while (!Prime(v)) ++v;
  return v;
}

// Reports at bar i on the bar two before it, once two later bars are known. The earlier highs must
// be strictly lower and the later ones may be equal, so highs of 1, 2, 5, 5, 3 qualify. From i = 5
// on, the spare entry 0 is not read.
bool HighFractal(const Array& h, int i) {
  return i >= 5 && h[i - 4] < h[i - 2] && h[i - 3] < h[i - 2] && h[i - 1] <= h[i - 2] &&
         h[i] <= h[i - 2];
}
// The mirror image on the lows: strictly higher before, higher or equal after.
bool LowFractal(const Array& l, int i) {
  return i >= 5 && l[i - 4] > l[i - 2] && l[i - 3] > l[i - 2] && l[i - 1] >= l[i - 2] &&
         l[i] >= l[i - 2];
}

// --- Pairs ------------------------------------------------------------------

#define PAIR(Name, Data, TaCall, ...)                                       \
  void Ta_##Name(benchmark::State& state) {                                 \
    RunTa(state, Data(), [](Bars& b) { return TaCall; });                   \
  }                                                                         \
  void Loop_##Name(benchmark::State& state) {                               \
    RunLoop(state, Data(), [](Bars& b, int n, Array& out) { __VA_ARGS__ }); \
  }                                                                         \
  BENCHMARK(Ta_##Name)->Unit(benchmark::kMillisecond);                      \
  BENCHMARK(Loop_##Name)->Unit(benchmark::kMillisecond)

// The names b, n and out in the loop bodies are the parameters of the lambda that PAIR wraps round
// them. The body is taken as the macro's variable arguments, so commas in it do no harm.
PAIR(OnBalanceVolume, Prices, TaIndexes::OnBalanceVolume(b.cursor, b["Close"], b["Volume"], kName),
     {
       double total = 0.0;
       for (int i = 2; i <= n; ++i) {
         // An unchanged close leaves the total as it is.
         if (b.close[i] > b.close[i - 1])
           total += b.volume[i];
         else if (b.close[i] < b.close[i - 1])
           total -= b.volume[i];
         out[i] = total;
       }
     });
PAIR(PriceVolumeTrend, Prices,
     TaIndexes::PriceVolumeTrend(b.cursor, b["Close"], b["Volume"], kName), {
       for (int i = 2; i <= n; ++i) {
         // Volume times the relative change: a rise from 100 to 101 on a volume of 1000 adds 10.
         out[i] = out[i - 1] + b.volume[i] * ((b.close[i] - b.close[i - 1]) / b.close[i - 1]);
       }
     });
// The index is scaled by the price change, so it has to start at 1; from 0 it could never move.
PAIR(PositiveVolumeIndex, Prices,
     TaIndexes::PositiveVolumeIndex(b.cursor, b["Close"], b["Volume"], kName), {
       out[1] = 1.0;
       for (int i = 2; i <= n; ++i) {
         // Moves on bars whose volume rose; on the others the last value is carried along.
         out[i] = b.volume[i - 1] < b.volume[i]
                      ? out[i - 1] + out[i - 1] * ((b.close[i] - b.close[i - 1]) / b.close[i - 1])
                      : out[i - 1];
       }
     });
PAIR(NegativeVolumeIndex, Prices,
     TaIndexes::NegativeVolumeIndex(b.cursor, b["Close"], b["Volume"], kName), {
       out[1] = 1.0;
       for (int i = 2; i <= n; ++i) {
         // The opposite test from the positive index. Equal volumes move neither.
         out[i] = b.volume[i - 1] > b.volume[i]
                      ? out[i - 1] + out[i - 1] * ((b.close[i] - b.close[i - 1]) / b.close[i - 1])
                      : out[i - 1];
       }
     });
PAIR(TradeVolumeIndex, Prices,
     TaIndexes::TradeVolumeIndex(b.cursor, b["Close"], b["Volume"], 0.25, kName), {
       int d = 0;
       double total = 0.0;
       for (int i = 2; i <= n; ++i) {
         // The direction is kept through small changes: closes moving by 0.3, 0.1 and -0.3 on a
         // volume of 1000 each give totals of 1000, 2000 and 1000. Until the first change beyond
         // 0.25, d is 0 and nothing is added.
         const double c = b.close[i] - b.close[i - 1];
         if (c > 0.25)
           d = 1;
         else if (c < -0.25)
           d = -1;
         total += d > 0 ? b.volume[i] : (d < 0 ? -b.volume[i] : 0.0);
         out[i] = total;
       }
     });
PAIR(ChaikinMoneyFlow, Prices, TaIndexes::ChaikinMoneyFlow(b.cursor, b.table, 14, kName), {
  for (int i = 15; i <= n; ++i) {
    double sv = 0.0, sf = 0.0;
    for (int j = i - 13; j <= i; ++j) {
      sv += b.volume[j];
      const double a = (b.close[j] - b.low[j]) - (b.high[j] - b.close[j]);
      const double d = b.volume[j] * (b.high[j] - b.low[j]);
      // A close midway between high and low adds nothing, and a zero divisor is passed over.
      if (a != 0.0 && d != 0.0) sf += a / d;
    }
    // Algebraically this is sv * sf. The volumes never sum to zero, so the division holds.
    out[i] = sv * sv * (sf / sv);
  }
});
PAIR(MoneyFlowIndex, Prices, TaIndexes::MoneyFlowIndex(b.cursor, b.table, 14, kName), {
  const auto t = [&](int j) { return (b.close[j] + b.low[j] + b.high[j]) * 0.3333333333333333; };
  for (int k = 15; k <= n; ++k) {
    // Each of the 14 bars is compared with the one before it, so the oldest comparison reaches
    // back to k - 14; at k = 15 that is bar 1.
    double pos = 0.0, neg = 0.0;
    for (int j = k - 13; j <= k; ++j) {
      // Volumes below 1 are counted as 1.
      const double w = b.volume[j] < 1.0 ? 1.0 : b.volume[j];
      if (t(j) > t(j - 1))
        pos += w * t(j);
      else if (t(j) < t(j - 1))
        neg += w * t(j);
    }
    // With flow in one direction alone the position keeps its 0. Flows of 300 up and 100 down give
    // 75.
    if (pos != 0.0 && neg != 0.0) out[k] = 100.0 - 100.0 / (pos / neg + 1.0);
  }
});
PAIR(WilliamsAccumulationDistribution, Prices,
     TaOscillators::WilliamsAccumulationDistribution(b.cursor, b.table, kName), {
       for (int i = 2; i <= n; ++i) {
         const double cp = b.close[i - 1];
         // The previous close widens the bar's range. After a close of 100, a bar with low 101 and
         // close 103 is measured from 100 and adds 3; with a low of 98 it adds 5.
         const double trh = b.high[i] > cp ? b.high[i] : cp;
         const double trl = b.low[i] < cp ? b.low[i] : cp;
         const double u =
             b.close[i] > cp ? b.close[i] - trl : (b.close[i] < cp ? b.close[i] - trh : 0.0);
         out[i] = out[i - 1] + u;
       }
     });
PAIR(RelativeStrengthIndex, Prices,
     TaIndexes::RelativeStrengthIndex(b.cursor, b["Close"], 14, kName), {
       const Array& x = b.close;
       Array au(n + 2, 0.0), ad(n + 2, 0.0);
       double g = 0.0, s = 0.0;
       for (int j = 2; j <= 15; ++j) {
         // Bars 2 to 15 hold the first 14 changes, whose mean gain and mean loss start the
         // smoothing at position 15.
         if (x[j] > x[j - 1]) g += x[j] - x[j - 1];
         if (x[j - 1] > x[j]) s += x[j - 1] - x[j];
       }
       au[15] = g / 14;
       ad[15] = s / 14;
       for (int r = 16; r <= n; ++r) {
         const double up = x[r] > x[r - 1] ? x[r] - x[r - 1] : 0.0;
         const double down = x[r - 1] > x[r] ? x[r - 1] - x[r] : 0.0;
         // Each new change weighs one fourteenth and the average so far the other thirteen.
         au[r] = (au[r - 1] * 13 + up) / 14;
         ad[r] = (ad[r - 1] * 13 + down) / 14;
         // A zero average loss is replaced by the average gain, so that a nonzero gain gives a
         // ratio of 1 and a result of 50 with no division by zero.
         out[r] = 100.0 - 100.0 / (au[r] / (ad[r] != 0.0 ? ad[r] : au[r]) + 1.0);
       }
     });
PAIR(ComparativeRelativeStrength, Prices,
     TaIndexes::ComparativeRelativeStrength(b.cursor, b["Close"], b["Open"], kName), {
       for (int i = 1; i <= n; ++i) {
         const double q = b.close[i] / b.open[i];
         // A ratio of exactly 1 is written as -987654321.0, the figure that also replaces zeros in
         // the fractal bands below.
         out[i] = q == 1.0 ? -987654321.0 : q;
       }
     });
// Percent change since the first bar, which stays the base throughout.
PAIR(PerformanceIndex, Prices, TaIndexes::PerformanceIndex(b.cursor, b["Close"], kName), {
  for (int i = 2; i <= n; ++i) out[i] = (b.close[i] - b.close[1]) / b.close[1] * 100.0;
});
PAIR(Momentum, Prices, TaOscillators::Momentum(b.cursor, b["Close"], 14, kName), {
  for (int i = 16; i <= n; ++i) {
    // A rise from 100 to 105 over 14 bars gives 105. The first value is at 16.
    out[i] = ((b.close[i] - b.close[i - 14]) / b.close[i - 14] + 1.0) * 100.0;
  }
});
PAIR(CommodityChannelIndex, Prices, TaIndexes::CommodityChannelIndex(b.cursor, b.table, 14, kName),
     {
       Array tp(n + 2, 0.0), tm(n + 2, 0.0);
       for (int i = 1; i <= n; ++i)
         tp[i] = (b.high[i] + (b.low[i] + b.close[i])) * 0.3333333333333333;
       Sma(tp, n, 14, tm);
       for (int i = 28; i <= n; ++i) {
         double m = 0.0;
         // Each price is measured from the average at its own bar, not from that of bar i, so tm
         // has to be complete before this loop.
         for (int j = i - 14; j <= i; ++j) m += std::fabs(tp[j] - tm[j]);
         out[i] = (tp[i] - tm[i]) / ((m / 14) * 0.015);
       }
     });
PAIR(StochasticMomentumIndex, Prices,
     TaIndexes::StochasticMomentumIndex(b.cursor, b.table, 13, 25, 2, 9, 1, 1), {
       Array hhv(n + 2, 0.0), llv(n + 2, 0.0), hl(n + 2, 0.0), ch(n + 2, 0.0), t(n + 2, 0.0);
       for (int i = 14; i <= n; ++i) {
         // Highest high and lowest low of 14 bars, i - 13 to i, searched afresh for each bar.
         double hi = b.high[i - 13], lo = b.low[i - 13];
         for (int j = i - 13; j <= i; ++j) {
           hi = b.high[j] > hi ? b.high[j] : hi;
           lo = b.low[j] < lo ? b.low[j] : lo;
         }
         hhv[i] = hi;
         llv[i] = lo;
       }
       for (int i = 1; i <= n; ++i) {
         hl[i] = hhv[i] - llv[i];
         // Distance of the close from the middle of the range: a high of 110, a low of 100 and a
         // close of 108 give 3.
         ch[i] = b.close[i] - (hhv[i] + llv[i]) * 0.5;
       }
       for (Array* a : {&ch, &hl}) {
         // Ema writes from its period onward, so without clearing, the copy back would carry
         // entries left by the pass before.
         std::fill(t.begin(), t.end(), 0.0);
         Ema(*a, n, 26, t);
         *a = t;
         std::fill(t.begin(), t.end(), 0.0);
         Ema(*a, n, 2, t);
         *a = t;
       }
       Array k(n + 2, 0.0);
       double last = 0.0;
       for (int i = 14; i <= n; ++i) {
         const double c = ch[i], h = hl[i] * 0.5;
         // Distance as a percentage of half the range, so 3 in a range of 10 gives 60. Where the
         // two are equal, or the range is zero, the last figure is repeated.
         if (c != h && h != 0.0) last = c / h * 100.0;
         k[i] = last;
       }
       Ema(k, n, 9, out);
     });
// Shared by the swing index and its accumulated form, and the limit move of 12 is written into the
// last formula, matching the 12 both library calls pass.
void SwingLoop(const Bars& b, int n, Array& out) {
  // Declared outside the loop because a bar where the largest distances tie enters no branch below
  // and uses the r of the bar before.
  double r = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double cp = b.close[i - 1], op = b.open[i - 1];
    const double a = std::fabs(b.high[i] - cp), bb = std::fabs(b.low[i] - cp);
    const double k = a > bb ? a : bb, e = std::fabs(b.high[i] - b.low[i]);
    const double g = std::fabs(cp - op) * 0.25;
    if (a > bb && a > e)
      r = g + (a - bb * 0.5);
    else if (bb > a && bb > e)
      r = g + (bb - a * 0.5);
    else if (e > a && e > bb)
      r = g + e;
    const double s = (b.close[i] - b.open[i]) * 0.5 + (cp - op) * 0.25 + (b.close[i] - cp);
    // After a bar with open 99 and close 100, a bar of open 100, high 104, low 99 and close 103
    // has r = 5.25, s = 4.75 and k = 4, giving about 15.08.
    out[i] = r > 0.0 ? s * 50.0 / r * k / 12.0 : 0.0;
  }
}

PAIR(SwingIndex, Prices, TaIndexes::SwingIndex(b.cursor, b.table, 12, kName),
     SwingLoop(b, n, out););
// The swing values are summed in place, in rising order, so each entry adds a neighbour that is
// already a total.
PAIR(AccumulativeSwingIndex, Prices,
     TaIndexes::AccumulativeSwingIndex(b.cursor, b.table, 12, kName), {
       SwingLoop(b, n, out);
       for (int i = 2; i <= n; ++i) out[i] += out[i - 1];
     });
PAIR(MassIndex, Prices, TaIndexes::MassIndex(b.cursor, b.table, 8, kName), {
  Array hml(n + 2, 0.0), e1(n + 2, 0.0), e2(n + 2, 0.0);
  for (int i = 1; i <= n; ++i) hml[i] = b.high[i] - b.low[i];
  Ema(hml, n, 9, e1);
  Ema(e1, n, 9, e2);
  for (int k = 16; k <= n; ++k) {
    // The first sum, at 16, reaches back to position 9, where both averages have their first
    // value. Starting earlier would divide by an e2 of zero.
    double sum = 0.0;
    for (int j = k - 7; j <= k; ++j) sum += e1[j] / e2[j];
    out[k] = sum;
  }
});
// The first logarithm belongs to bar 2, and the first 30-bar window covers bars 2 to 31, so the
// empty temp[1] never enters an average.
PAIR(HistoricalVolatility, Prices,
     TaIndexes::HistoricalVolatility(b.cursor, b["Close"], 30, 365, 2, kName), {
       Array temp(n + 2, 0.0), mean(n + 2, 0.0), dev(n + 2, 0.0);
       for (int i = 2; i <= n; ++i) temp[i] = std::log10(b.close[i] / b.close[i - 1]);
       Sma(temp, n, 30, mean);
       Deviation(temp, mean, n, 30, 2, dev);
       const double scale = std::sqrt(365.0);
       for (int i = 2; i <= n; ++i) out[i] = scale * dev[i];
     });
PAIR(Bollinger, Prices, TaBands::Bollinger(b.cursor, b["Close"], 14, 2, 0), {
  Array mean(n + 2, 0.0), dev(n + 2, 0.0), top(n + 2, 0.0);
  Sma(b.close, n, 14, mean);
  Deviation(b.close, mean, n, 14, 2, dev);
  for (int i = 15; i <= n; ++i) {
    out[i] = mean[i] - dev[i];
    // The second band gets its own array, and its pointer is handed to the benchmark library below
    // so that this work is not removed.
    top[i] = mean[i] + dev[i];
  }
  benchmark::DoNotOptimize(top.data());
});
PAIR(Envelope, Prices, TaBands::Envelope(b.cursor, b["Close"], 14, 0, 5.0), {
  Array mean(n + 2, 0.0), top(n + 2, 0.0);
  Sma(b.close, n, 14, mean);
  for (int i = 1; i <= n; ++i) {
    // 5 percent either side: a mean of 1200 gives 1260 and 1140. Before position 15 the mean is 0,
    // and so are both lines.
    top[i] = mean[i] + 0.05 * mean[i];
    out[i] = mean[i] - 0.05 * mean[i];
  }
  benchmark::DoNotOptimize(top.data());
});
PAIR(FractalChaosBands, Prices, TaBands::FractalChaos(b.cursor, b.table, 10), {
  Array m(n + 2, 0.0), a(n + 2, 0.0), low(n + 2, 0.0);
  for (int i = 1; i <= n; ++i) m[i] = (b.high[i] + b.low[i]) * 0.3333333333333333;
  Sma(m, n, 10, a);
  for (int i = 2; i <= n; ++i) {
    const double a3 = i >= 5 ? b.high[i - 2] : 0.0, b3 = i >= 5 ? b.low[i - 2] : 0.0;
    // The sum marks a high fractal in f and is compared again below. The high is tested first, so
    // a bar completing both kinds moves the top band alone.
    const double up = a[i] + a3;
    double f = HighFractal(b.high, i) ? up : 0.0;
    if (f == 0.0) f = LowFractal(b.low, i) ? b3 : 0.0;
    // The band jumps to the high of two bars ago when a fractal is confirmed and otherwise repeats
    // its last value.
    out[i] = f == up ? a3 : out[i - 1];
    low[i] = f == b3 ? b3 : low[i - 1];
  }
  for (int i = 2; i <= n; ++i) {
    // Positions before the first fractal still hold 0 here.
    if (out[i] == 0.0) out[i] = -987654321.0;
    if (low[i] == 0.0) low[i] = -987654321.0;
  }
  benchmark::DoNotOptimize(low.data());
});
PAIR(FractalChaosOscillator, Prices, TaOscillators::FractalChaos(b.cursor, b.table, 10, kName), {
  for (int i = 2; i <= n; ++i) {
    // The low is written second, so a bar that completes both kinds ends as -1; one that completes
    // neither stays 0.
    if (HighFractal(b.high, i)) out[i] = 1.0;
    if (LowFractal(b.low, i)) out[i] = -1.0;
  }
});

// Makes both prime pairs for one set of prices. The last prime above is kept from bar to bar as
// the fallback for a price of zero. The oscillator takes the signed distance to the nearer prime:
// 1236 lies 5 above 1231 and 1 below 1237, giving -1, while a tie takes the lower prime, so 1234
// gives 3.
#define PRIME_PAIRS(Suffix, Data)                                                             \
  PAIR(PrimeNumberBands##Suffix, Data, TaBands::PrimeNumber(b.cursor, b["High"], b["Low"]), { \
    Array bottom(n + 2, 0.0);                                                                 \
    int above = 0;                                                                            \
    for (int i = 1; i <= n; ++i) {                                                            \
      above = Above(Start(b.high[i]), above);                                                 \
      out[i] = above;                                                                         \
      bottom[i] = Below(Start(b.low[i]));                                                     \
    }                                                                                         \
    benchmark::DoNotOptimize(bottom.data());                                                  \
  });                                                                                         \
  PAIR(PrimeNumberOscillator##Suffix, Data,                                                   \
       TaOscillators::PrimeNumber(b.cursor, b["Close"], kName), {                             \
         int above = 0;                                                                       \
         for (int i = 1; i <= n; ++i) {                                                       \
           const int v = Start(b.close[i]);                                                   \
           above = Above(v, above);                                                           \
           const long long d1 = v - Below(v), d2 = static_cast<long long>(v) - above;         \
           out[i] = static_cast<double>(std::llabs(d1) > std::llabs(d2) ? d2 : d1);           \
         }                                                                                    \
       })

// The empty suffix leaves the plain benchmark names.
PRIME_PAIRS(, Prices);
// Trial division near 100,000 runs to divisors of about 316, against about 35 for prices near
// 1200.
PRIME_PAIRS(Wide, WidePrices);

// No plain loop: three VIDYA averages, whose regression is measured with the
// moving averages.
void Ta_HighLowBands(benchmark::State& state) {
  // Written out by hand because PAIR would also register a loop.
  RunTa(state, Prices(),
        [](Bars& b) { return TaBands::HighLow(b.cursor, b["High"], b["Low"], b["Close"], 14); });
}
BENCHMARK(Ta_HighLowBands)->Unit(benchmark::kMillisecond);
}  // namespace
