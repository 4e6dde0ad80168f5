// A full recalculating Update of a chart that carries the twelve moving-average
// and regression indicators over one close series of 1k, 10k or 100k bars. The
// replay recalculates every indicator at every update, so the cost should grow
// in proportion to the bars ("per_bar" stays flat) and be small at 10k.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "chartcontrol/core/plotvane_ctrl.h"

namespace {

using plotvane::CPlotvaneCtrl;
namespace typelib = plotvane::typelib;

using benchsupport::ensureApplication;

struct IndicatorSetup {
  std::int32_t code;
  const char* key;
  std::int16_t periods;
};

constexpr IndicatorSetup kIndicators[] = {
    {typelib::indSimpleMovingAverage, "SMA", 14},
    {typelib::indExponentialMovingAverage, "EMA", 14},
    {typelib::indTimeSeriesMovingAverage, "TSMA", 14},
    {typelib::indTriangularMovingAverage, "TMA", 14},
    {typelib::indVariableMovingAverage, "VMA", 14},
    {typelib::indVIDYA, "VIDYA", 14},
    {typelib::indWellesWilderSmoothing, "WWS", 14},
    {typelib::indWeightedMovingAverage, "WMA", 14},
    {typelib::indLinearRegressionRSquared, "LRR2", 9},
    {typelib::indLinearRegressionForecast, "LRF", 9},
    {typelib::indLinearRegressionSlope, "LRS", 9},
    {typelib::indLinearRegressionIntercept, "LRI", 9},
};

// A control with a 1000 x 600 window, the close series in the price panel and
// the indicators spread over it and a second panel.
class IndicatorChart {
public:
  explicit IndicatorChart(int bars) {
    ensureApplication();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1000, 600);
    m_control = std::make_unique<CPlotvaneCtrl>();
    m_control->initNew();
    m_control->createWindow(m_host.get());
    m_control->AddChartPanel();
    m_control->AddSeries("x.close", typelib::stLineChart, 0);
    for (int i = 0; i < bars; ++i) {
      m_control->AppendValue("x.close", 2455000.5 + i / 288.0,
                             1200.0 + 40.0 * std::sin(i * 0.013) + 3.0 * std::cos(i * 0.71));
    }
    const int lower = m_control->AddChartPanel();
    int n = 0;
    for (const IndicatorSetup& setup : kIndicators) {
      m_control->AddIndicatorSeries(setup.code, setup.key, n++ < 8 ? 0 : lower, false);
      m_control->SetIndPropStr(setup.key, 1, "x.close");
      m_control->SetIndPropInt(setup.key, 2, setup.periods);
      if (setup.code == typelib::indVIDYA) m_control->SetIndPropDbl(setup.key, 3, 0.65);
    }
    m_control->UpdateChart(false);
  }
  ~IndicatorChart() {
    m_control.reset();
    m_host.reset();
  }
  CPlotvaneCtrl& control() { return *m_control; }

private:
  std::unique_ptr<QWidget> m_host;
  std::unique_ptr<CPlotvaneCtrl> m_control;
};

void BM_RecalculatingUpdate(benchmark::State& state) {
  const int bars = static_cast<int>(state.range(0));
  IndicatorChart chart(bars);
  for (auto _ : state) {
    chart.control().m_needsRecalc = 1;
    chart.control().UpdateChart(false);
  }
  state.counters["per_bar"] =
      benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecalculatingUpdate)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
