// The volume, momentum, swing and band indicators on a chart: each one's
// calculation over a symbol of 10k bars (its throughput in bars per second),
// and a full recalculating Update of a chart carrying ten of them at 10k and
// 100k bars. The replay recalculates every indicator at every update.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/control/plotvane_ctrl.h"

namespace {

using plotvane::CPlotvaneCtrl;
namespace typelib = plotvane::typelib;

// One indicator at its default parameters, each written as the dialog stores it.
struct Setup {
  std::int32_t code;
  const char* key;
  // Each pair is a parameter slot and its value. The three lists share one numbering, so an
  // indicator uses a slot in just one of them: TVI has its inputs in slots 1 and 2 and its 0.25 in
  // slot 3.
  std::vector<std::pair<std::int16_t, const char*>> texts;
  std::vector<std::pair<std::int16_t, std::int16_t>> ints;
  std::vector<std::pair<std::int16_t, double>> doubles;
};

// Built once and kept for the whole run, so the pointers and references to its entries that the
// benchmarks take stay valid.
const std::vector<Setup>& Indicators() {
  static const std::vector<Setup> setups = {
      {typelib::indWilliamsAccumulationDistribution, "WAD", {{1, "x"}}, {}, {}},
      {typelib::indPriceVolumeTrend, "PVT", {{1, "x.close"}, {2, "x.volume"}}, {}, {}},
      {typelib::indChaikinMoneyFlow, "CMF", {{1, "x"}, {2, "x.volume"}}, {{3, 14}}, {}},
      {typelib::indMoneyFlowIndex, "MFI", {{1, "x"}, {2, "x.volume"}}, {{3, 14}}, {}},
      {typelib::indNegativeVolumeIndex, "NVI", {{1, "x.close"}, {2, "x.volume"}}, {}, {}},
      {typelib::indOnBalanceVolume, "OBV", {{1, "x.close"}, {2, "x.volume"}}, {}, {}},
      {typelib::indPositiveVolumeIndex, "PVI", {{1, "x.close"}, {2, "x.volume"}}, {}, {}},
      {typelib::indTradeVolumeIndex, "TVI", {{1, "x.close"}, {2, "x.volume"}}, {}, {{3, 0.25}}},
      {typelib::indMomentumOscillator, "MOM", {{1, "x.close"}}, {{2, 14}}, {}},
      {typelib::indChandeMomentumOscillator, "CMO", {{1, "x.close"}}, {{2, 9}}, {}},
      {typelib::indPerformanceIndex, "PI", {{1, "x.close"}}, {}, {}},
      {typelib::indCommodityChannelIndex, "CCI", {{1, "x"}}, {{2, 14}}, {}},
      {typelib::indComparativeRelativeStrength, "CRS", {{1, "x.close"}, {2, "x.high"}}, {}, {}},
      {typelib::indRelativeStrengthIndex, "RSI", {{1, "x.close"}}, {{2, 14}}, {}},
      {typelib::indStochasticMomentumIndex,
       "SMI",
       {{1, "x"}},
       {{2, 13}, {3, 25}, {4, 2}, {5, 9}, {6, 1}, {7, 1}},
       {}},
      {typelib::indSwingIndex, "SI", {{1, "x"}}, {}, {{2, 12.0}}},
      {typelib::indAccumulativeSwingIndex, "ASI", {{1, "x"}}, {}, {{2, 12.0}}},
      {typelib::indMassIndex, "MASS", {{1, "x"}}, {{2, 8}}, {}},
      {typelib::indHistoricalVolatility, "HV", {{1, "x.close"}}, {{2, 30}, {3, 365}, {4, 2}}, {}},
      {typelib::indBollingerBands, "BB", {{1, "x.close"}}, {{2, 14}, {3, 2}, {4, 0}}, {}},
      {typelib::indHighLowBands, "HLB", {{1, "x"}}, {{2, 14}}, {}},
      {typelib::indMovingAverageEnvelope, "ENV", {{1, "x.close"}}, {{2, 14}, {3, 0}}, {{4, 5.0}}},
      {typelib::indFractalChaosBands, "FCB", {{1, "x"}}, {{2, 10}}, {}},
      {typelib::indFractalChaosOscillator, "FCO", {{1, "x"}}, {{2, 10}}, {}},
      {typelib::indPrimeNumberOscillator, "PNO", {{1, "x.close"}}, {}, {}},
      {typelib::indPrimeNumberBands, "PNB", {{1, "x"}}, {}, {}},
  };
  return setups;
}

// A control in a 1000 x 600 window with the symbol "x" in the price panel and
// the chosen indicators spread over it and a second panel.
class SymbolChart {
public:
  // Builds the chart in the order the later calls rely on: window, price panel, the five series,
  // their values, then the indicators, and last an update that calculates them.
  SymbolChart(int bars, const std::vector<const Setup*>& indicators) {
    // Qt needs its application object before the first widget is made.
    benchsupport::ensureApplication();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1000, 600);
    m_control = std::make_unique<CPlotvaneCtrl>();
    m_control->initNew();
    m_control->createWindow(m_host.get());
    m_control->AddChartPanel();
    for (const char* part : {"x.open", "x.high", "x.low", "x.close", "x.volume"}) {
      m_control->AddSeries(part, typelib::stLineChart, 0);
    }
    for (int i = 0; i < bars; ++i) {
      // 288 bars to a day make five-minute bars, with dates that rise from bar to bar.
      const double date = 2455000.5 + i / 288.0;
      const double close = 1200.0 + 40.0 * std::sin(i * 0.013) + 3.0 * std::cos(i * 0.71);
      const double open = close - 0.8 * std::sin(i * 0.9);
      m_control->AppendValue("x.open", date, open);
      // The cosine is never below -1, so the high is never under the open or close; the low below
      // is held under them in the same way.
      m_control->AppendValue("x.high", date, std::max(open, close) + 1.0 + std::cos(i * 0.5));
      m_control->AppendValue("x.low", date, std::min(open, close) - 1.0 - std::sin(i * 0.7));
      m_control->AppendValue("x.close", date, close);
      // Volumes stay between 700 and 1540, so no indicator meets a zero volume.
      m_control->AppendValue("x.volume", date, 1000.0 + 300.0 * std::sin(i * 0.21) + (i % 7) * 40);
    }
    const int lower = m_control->AddChartPanel();
    int n = 0;
    for (const Setup* setup : indicators) {
      // Indicators alternate between the panels by their place in the list: the first, third and
      // fifth go to panel 0, the others to the second panel.
      m_control->AddIndicatorSeries(setup->code, setup->key, n++ % 2 == 0 ? 0 : lower, false);
      // The parameters are set by key, so the indicator must have been added already, and they
      // must all be in place before the update below.
      for (const auto& [slot, text] : setup->texts)
        m_control->SetIndPropStr(setup->key, slot, text);
      for (const auto& [slot, value] : setup->ints)
        m_control->SetIndPropInt(setup->key, slot, value);
      for (const auto& [slot, value] : setup->doubles) {
        m_control->SetIndPropDbl(setup->key, slot, value);
      }
    }
    m_control->UpdateChart(false);
  }
  // The control goes first, while the widget its window was created in still exists.
  ~SymbolChart() {
    m_control.reset();
    m_host.reset();
  }
  CPlotvaneCtrl& control() { return *m_control; }

private:
  std::unique_ptr<QWidget> m_host;
  std::unique_ptr<CPlotvaneCtrl> m_control;
};

// The library multiplies the bar count by the iterations and divides by the elapsed time: 10,000
// bars at 2 ms a pass show as 5 million bars per second.
void PerBar(benchmark::State& state, int bars) {
  state.counters["bars_per_second"] =
      benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsIterationInvariantRate);
}

// One indicator's own calculation: its inputs read, its function run and its
// lines rebuilt.
void BM_IndicatorCalculation(benchmark::State& state) {
  constexpr int kBars = 10'000;
  const Setup& setup = Indicators()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(setup.key);
  SymbolChart chart(kBars, {&setup});
  plotvane::ChartSeries* indicator = chart.control().FindVisibleSeries(setup.key);
  // The constructor's update should have given the indicator one record per bar; anything else
  // would time a calculation that stopped early.
  if (indicator == nullptr || indicator->RecordCount() != kBars) {
    state.SkipWithError("the indicator did not calculate");
    return;
  }
  for (auto _ : state) {
    // Set on every pass, so each calculation starts with the flag at 1 whatever the call before
    // left in it.
    chart.control().m_calculating = 1;
    benchmark::DoNotOptimize(indicator->Calculate());
  }
  PerBar(state, kBars);
}
// The range must match the table: 26 entries, indexes 0 to 25. The index is not checked, so
// removing an entry means lowering the upper bound, and a new entry is not measured until it is
// raised.
BENCHMARK(BM_IndicatorCalculation)->DenseRange(0, 25)->Unit(benchmark::kMicrosecond);

// A recalculating Update of a chart with ten of them, paint included.
void BM_TenIndicatorUpdate(benchmark::State& state) {
  const int bars = static_cast<int>(state.range(0));
  std::vector<const Setup*> ten;
  for (const char* key : {"OBV", "MFI", "RSI", "CCI", "SMI", "ASI", "MASS", "BB", "ENV", "FCB"}) {
    for (const Setup& setup : Indicators()) {
      // Compared as strings, since comparing two character pointers would compare addresses. A key
      // that matches no entry is dropped silently and leaves fewer than ten.
      if (std::string(setup.key) == key) ten.push_back(&setup);
    }
  }
  SymbolChart chart(bars, ten);
  for (auto _ : state) {
    // Asked for again before each update, so that no pass merely redraws figures calculated
    // earlier.
    chart.control().m_needsRecalc = 1;
    chart.control().UpdateChart(false);
  }
  // Counts each bar once, not once per indicator, so the rate is that of the whole chart.
  PerBar(state, bars);
}
BENCHMARK(BM_TenIndicatorUpdate)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
