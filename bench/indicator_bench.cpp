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
#include "bench/shown_chart.h"
#include "chartcontrol/control/plotvane_ctrl.h"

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

// A control in a 1000 x 600 host window that is never shown.
class HiddenChart : public benchsupport::ShownChart {
public:
  HiddenChart() : ShownChart(false) {}
};

// The close series in the price panel and the indicators spread over it and a
// second panel.
class IndicatorChart : public HiddenChart {
public:
  explicit IndicatorChart(int bars) {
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

// A one-minute candle chart of 10k bars with its volume and the five
// indicators of a busy chart over the close (SMA 20, EMA 50, WMA 30, time series
// MA 14, linear regression forecast 30); no window is shown, so nothing paints.
class BusyChart : public HiddenChart {
public:
  explicit BusyChart(int bars) {
    const int price = m_control->AddChartPanel();
    for (const char* field : {"x.open", "x.high", "x.low", "x.close"}) {
      m_control->AddSeries(field, typelib::stCandleChart, price);
    }
    m_control->AddSeries("x.volume", typelib::stVolumeChart, m_control->AddChartPanel());
    m_control->SetBarInterval(1);
    for (int i = 0; i < bars; ++i) {
      const double close = 1200.0 + 40.0 * std::sin(i * 0.013) + 3.0 * std::cos(i * 0.71);
      m_lastDate = kFirstDate + i / 1440.0;
      m_control->AppendValue("x.open", m_lastDate, close - 0.5);
      m_control->AppendValue("x.high", m_lastDate, close + 1.0);
      m_control->AppendValue("x.low", m_lastDate, close - 1.0);
      m_control->AppendValue("x.close", m_lastDate, close);
      m_control->AppendValue("x.volume", m_lastDate, 100.0 + (i % 17) * 10.0);
    }
    static constexpr IndicatorSetup kBusy[] = {
        {typelib::indSimpleMovingAverage, "SMA", 20},
        {typelib::indExponentialMovingAverage, "EMA", 50},
        {typelib::indWeightedMovingAverage, "WMA", 30},
        {typelib::indTimeSeriesMovingAverage, "TSMA", 14},
        {typelib::indLinearRegressionForecast, "LRF", 30},
    };
    for (const IndicatorSetup& setup : kBusy) {
      m_control->AddIndicatorSeries(setup.code, setup.key, price, false);
      m_control->SetIndPropStr(setup.key, 1, "x.close");
      m_control->SetIndPropInt(setup.key, 2, setup.periods);
    }
    m_control->UpdateChart(false);
  }

  // A tick of price and volume, into the last bar or opening the next one.
  void tick(bool newBar, int n) {
    if (newBar) m_lastDate += 1.0 / 1440.0;
    const double date = m_lastDate + 0.25 / 1440.0;
    m_control->AppendValueAsTick("x.close", date, 1200.0 + (n % 9) * 0.25);
    m_control->AppendValueAsTick("x.volume", date, 1.0);
  }

private:
  static constexpr double kFirstDate = 2455000.5;
  double m_lastDate = kFirstDate;
};

// The update that follows one tick of a replay: range(0) 0 for a tick into the
// last bar, 1 for a tick that opens a bar; range(1) the bars of the history, all
// of them visible. The cost should not grow with the history.
void BM_UpdateAfterOneTick(benchmark::State& state) {
  const bool newBar = state.range(0) != 0;
  BusyChart chart(static_cast<int>(state.range(1)));
  int n = 0;
  // The first new bar grows the storage of every series, once: at 1M bars that
  // one update would be the only one timed.
  chart.tick(newBar, n++);
  chart.control().UpdateChart(false);
  for (auto _ : state) {
    chart.tick(newBar, n++);
    chart.control().UpdateChart(false);
  }
}
BENCHMARK(BM_UpdateAfterOneTick)
    ->ArgNames({"new_bar", "bars"})
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
