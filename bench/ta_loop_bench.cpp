// Each technical-analysis function of the averages, the price statistics and
// the oscillators on 1,000,000 bars, beside a plain loop of the same
// definition over plain arrays ("Loop_" names): the goal is within 1.5 times
// the loop. Also a recalculating Update of a chart with ten of the oscillator
// and statistics indicators at 10k and 100k bars.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/core/plotvane_ctrl.h"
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
  TaTable table;
  TaCursor cursor;
  std::vector<double> h, l, c, v;
  Bars() {
    h.assign(kBars + 2, 0.0);
    l = h;
    c = h;
    v = h;
    for (int i = 1; i <= kBars; ++i) {
      const double mid = 1200.0 + 40.0 * std::sin(i * 0.013) + 3.0 * std::cos(i * 0.71);
      h[i] = mid + 1.0 + 0.3 * (i % 4);
      l[i] = mid - 1.0 - 0.2 * (i % 3);
      c[i] = mid + 0.5 * std::sin(i * 2.3);
      v[i] = 1000.0 + 300.0 * std::sin(i * 0.9);
    }
    for (const auto& [name, values] : {std::pair{"Close", &c}, std::pair{"High", &h},
                                       std::pair{"Low", &l}, std::pair{"Volume", &v}}) {
      TaColumn& column = table.AddColumn(std::make_unique<TaColumn>(kBars, name));
      for (int i = 1; i <= kBars; ++i) column.SetValue(i, (*values)[i]);
    }
    cursor.Bind(table);
  }
  const TaColumn& close() const { return *table.Find("Close"); }
};

Bars& bars() {
  static Bars shared;
  return shared;
}

template <typename Run>
void Measure(benchmark::State& state, Run run) {
  Bars& b = bars();
  for (auto _ : state) {
    auto result = run(b);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
}

// The plain loops: one result array allocated per call, like the functions.
using Out = std::vector<double>;
Out NewOut() { return Out(kBars + 2, 0.0); }

Out LoopSimple(const std::vector<double>& x, int p) {
  Out out = NewOut();
  for (int i = p + 1; i <= kBars; ++i) {
    double sum = 0.0;
    for (int j = i; j > i - p; --j) sum += x[j];
    out[i] = sum / p;
  }
  return out;
}
Out LoopWeighted(const std::vector<double>& x, int p) {
  Out out = NewOut();
  double weights = 0.0;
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
  out[p] = (1.0 - k) * x[p + 1] + k * (sum / p);
  for (int t = p + 1; t <= kBars; ++t) out[t] = k * x[t] + (1.0 - k) * out[t - 1];
  return out;
}
Out LoopWellesWilder(const std::vector<double>& x, int p) {
  Out out = NewOut();
  const double step = 1.0 / p;
  for (int i = 2; i <= kBars; ++i) out[i] = out[i - 1] + step * (x[i] - out[i - 1]);
  return out;
}
Out LoopTriangular(const std::vector<double>& x, int p) {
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
    for (int j = i; j > i - outer; --j) sum += first[j];
    out[i] = sum / outer;
  }
  return out;
}

#define TA_BENCH(name, ...)                              \
  void BM_##name(benchmark::State& state) {              \
    Measure(state, [](Bars& b) { return __VA_ARGS__; }); \
  }                                                      \
  BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)

// --- The averages through the type switch, and their loops ---
TA_BENCH(ByType_Simple, Ma::ByType(0, b.cursor, b.close(), kP, "MA"));
TA_BENCH(Loop_Simple, LoopSimple(b.c, kP));
TA_BENCH(ByType_Exponential, Ma::ByType(1, b.cursor, b.close(), kP, "MA"));
TA_BENCH(Loop_Exponential, LoopExponential(b.c, kP));
TA_BENCH(ByType_TimeSeries, Ma::ByType(2, b.cursor, b.close(), kP, "MA"));
TA_BENCH(ByType_Triangular, Ma::ByType(3, b.cursor, b.close(), kP, "MA"));
TA_BENCH(Loop_Triangular, LoopTriangular(b.c, kP));
TA_BENCH(ByType_Variable, Ma::ByType(4, b.cursor, b.close(), kP, "MA"));
TA_BENCH(ByType_Vidya, Ma::ByType(5, b.cursor, b.close(), kP, "MA"));
TA_BENCH(ByType_Weighted, Ma::ByType(7, b.cursor, b.close(), kP, "MA"));
TA_BENCH(Loop_Weighted, LoopWeighted(b.c, kP));
TA_BENCH(WellesWilder, Ma::WellesWilder(b.close(), kP, "MA"));
TA_BENCH(Loop_WellesWilder, LoopWellesWilder(b.c, kP));

// --- Price statistics ---
TA_BENCH(HighMinusLow, Ps::HighMinusLow(b.cursor, b.table, "R"));
TA_BENCH(Loop_HighMinusLow, [&] {
  Out out = NewOut();
  for (int i = 1; i <= kBars; ++i) out[i] = b.h[i] - b.l[i];
  return out;
}());
TA_BENCH(TypicalPrice, Ps::TypicalPrice(b.cursor, b.table, "R"));
TA_BENCH(Loop_TypicalPrice, [&] {
  Out out = NewOut();
  for (int i = 1; i <= kBars; ++i) out[i] = (b.h[i] + (b.l[i] + b.c[i])) * 0.3333333333333333;
  return out;
}());
TA_BENCH(PriceROC, Ps::PriceROC(b.cursor, b.close(), 12, "R"));
TA_BENCH(Loop_PriceROC, [&] {
  Out out = NewOut();
  for (int i = 13; i <= kBars; ++i) out[i] = (b.c[i] - b.c[i - 12]) / b.c[i - 12] * 100.0;
  return out;
}());
TA_BENCH(StandardDeviation, Ps::StandardDeviation(b.cursor, b.close(), kP, 2, 0, "R"));
TA_BENCH(Loop_StandardDeviation, [&] {
  Out mean = LoopSimple(b.c, kP);
  Out out = NewOut();
  for (int i = kP + 1; i <= kBars; ++i) {
    double sum = 0.0;
    for (int j = i - kP + 1; j <= i; ++j) sum += (b.c[j] - mean[i]) * (b.c[j] - mean[i]);
    out[i] = std::sqrt(sum / kP) * 2;
  }
  return out;
}());
TA_BENCH(HighestValue, Ps::HighestValue(b.cursor, b.close(), kP, "R"));
TA_BENCH(Loop_HighestValue, [&] {
  Out out = NewOut();
  for (int i = kP + 1; i <= kBars; ++i) {
    double best = b.c[i - kP];
    for (int j = i - kP + 1; j <= i; ++j) best = b.c[j] > best ? b.c[j] : best;
    out[i] = best;
  }
  return out;
}());

// --- Oscillators ---
TA_BENCH(MACD, Os::MACD(b.cursor, b.table, 9, 26, 13, "R"));
TA_BENCH(Loop_MACD, [&] {
  Out l = LoopExponential(b.c, 26);
  Out s = LoopExponential(b.c, 13);
  Out line = NewOut();
  for (int i = 1; i <= kBars; ++i) line[i] = s[i] - l[i];
  return LoopExponential(line, 9);
}());
TA_BENCH(PriceOscillator, Os::PriceOscillator(b.cursor, b.close(), 22, 14, 0, "R"));
TA_BENCH(TRIX, Os::TRIX(b.cursor, b.close(), 8, "R"));
TA_BENCH(Rainbow, Os::Rainbow(b.cursor, b.close(), 9, 0, "R"));
TA_BENCH(TrueRange, Os::TrueRange(b.cursor, b.table, "R"));
TA_BENCH(Loop_TrueRange, [&] {
  Out out = NewOut();
  for (int i = 2; i <= kBars; ++i) {
    out[i] = std::max({std::max(b.h[i] - b.l[i], 0.0), std::fabs(b.h[i] - b.c[i - 1]),
                       std::fabs(b.c[i - 1] - b.l[i])});
  }
  return out;
}());
TA_BENCH(DirectionalMovement, Os::DirectionalMovement(b.cursor, b.table, kP));
TA_BENCH(ParabolicSAR,
         Os::ParabolicSAR(b.cursor, *b.table.Find("High"), *b.table.Find("Low"), 0.02, 0.2, "R"));
TA_BENCH(ChaikinVolatility, Os::ChaikinVolatility(b.cursor, b.table, kP, 2, 0, "R"));
TA_BENCH(EaseOfMovement, Os::EaseOfMovement(b.cursor, b.table, 8, 0, "R"));
TA_BENCH(VolumeOscillator, Os::VolumeOscillator(b.cursor, b.close(), 9, 21, 1, "R"));
TA_BENCH(VerticalHorizontalFilter, Os::VerticalHorizontalFilter(b.cursor, b.close(), kP, "R"));
TA_BENCH(Loop_VerticalHorizontalFilter, [&] {
  Out out = NewOut();
  for (int k = kP + 1; k <= kBars; ++k) {
    double lo = b.c[k - kP + 1], hi = 0.0, moves = 0.0;
    for (int j = k - kP + 1; j <= k; ++j) {
      lo = std::min(lo, b.c[j]);
      hi = std::max(hi, b.c[j]);
      moves += std::fabs(b.c[j] - b.c[j - 1]);
    }
    out[k] = std::fabs((hi - lo) / moves);
  }
  return out;
}());
TA_BENCH(Stochastic, Os::Stochastic(b.cursor, b.table, 9, 3, 9, 0));
TA_BENCH(WilliamsPctR, Os::WilliamsPctR(b.cursor, b.table, kP, "R"));
TA_BENCH(Loop_WilliamsPctR, [&] {
  Out out = NewOut();
  for (int k = kP + 1; k <= kBars; ++k) {
    double hi = 0.0, lo = b.l[k - kP + 1];
    for (int j = k - kP + 1; j <= k; ++j) {
      hi = std::max(hi, b.h[j]);
      lo = std::min(lo, b.l[j]);
    }
    out[k] = (hi - b.c[k]) / (hi - lo) * -100.0;
  }
  return out;
}());
TA_BENCH(Ultimate, Os::Ultimate(b.cursor, b.table, 7, 14, 28, "R"));
TA_BENCH(Aroon, Os::Aroon(b.cursor, b.table, kP));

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
  control->initNew();
  control->createWindow(host.get());
  control->AddChartPanel();
  for (const char* field : {"s.open", "s.high", "s.low", "s.close"}) {
    control->AddSeries(field, typelib::stLineChart, 0);
  }
  Bars& b = bars();
  for (int i = 1; i <= count; ++i) {
    const double date = 2455000.5 + i / 288.0;
    control->AppendValue("s.open", date, b.c[i]);
    control->AppendValue("s.high", date, b.h[i]);
    control->AppendValue("s.low", date, b.l[i]);
    control->AppendValue("s.close", date, b.c[i]);
  }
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
    const bool source = code == typelib::indTRIX || code == typelib::indStandardDeviation;
    control->SetIndPropStr(key, 1, source ? "s.close" : "s");
    std::int16_t slot = 2;
    for (const int number : numbers)
      control->SetIndPropInt(key, slot++, static_cast<std::int16_t>(number));
  }
  control->UpdateChart(false);
  for (auto _ : state) {
    control->m_needsRecalc = 1;
    control->UpdateChart(false);
  }
  control.reset();
  host.reset();
}
BENCHMARK(BM_RecalculatingUpdateOscillators)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
