// A frame of the chart as the program shows one: Update, then the window's paint
// of the whole chart (back buffer, panels, scales, candles, volume, date axis,
// the copy to the window), through the control loaded from its library and
// driven by its dispatch interface, in a shown window of 1000 x 600. The price
// group with volume holds 1k, 10k or 100k bars; 200 of them are visible, or all.
// A frame should cost in proportion to the visible bars, not to the history.
// The indicator chart adds five averages and forecasts over the close in the
// price panel, with every bar visible, and is timed as it is (Update and the
// paint) and after one tick appended to the newest bar (the indicators are then
// recalculated).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/event_sink.h"
#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"

namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

constexpr double kFirstDay = 2455000.5;

using benchsupport::ensureApplication;

// The control made by ProgID from the library beside this program, in a shown
// host window, with its Paint events counted.
class PaintedChart {
public:
  PaintedChart() {
    ensureApplication();
    if (!m_registry.ok() || automation::failed(automation::createControl(
                                plotvane::typelib::kProgId, m_registry.file(), m_control))) {
      m_control.reset();
      return;
    }
    m_host = std::make_unique<QWidget>();
    m_host->resize(1000, 600);
    if (automation::failed(m_control->initNew()) ||
        automation::failed(m_control->createWindow(m_host.get()))) {
      m_control.reset();
      return;
    }
    m_host->show();
    QApplication::processEvents();
    m_sink.on(plotvane::typelib::eventid::Paint, [this](std::span<const Variant>) { ++m_paints; });
    m_control->advise(&m_sink, &m_cookie);
  }
  ~PaintedChart() {
    m_control.reset();
    m_host.reset();
  }
  bool ok() const { return static_cast<bool>(m_control) && m_control->window() != nullptr; }

  Variant call(automation::DispId id, std::span<const Variant> args = {}) {
    Variant result;
    m_control->invoke(id, automation::kInvokeMethod, args, &result, nullptr);
    return result;
  }
  void put(automation::DispId id, Variant value) {
    const std::array<Variant, 1> args{std::move(value)};
    m_control->invoke(id, automation::kInvokePropertyPut, args, nullptr, nullptr);
  }
  void put(automation::DispId id, std::span<const Variant> args) {
    m_control->invoke(id, automation::kInvokePropertyPut, args, nullptr, nullptr);
  }
  Variant get(automation::DispId id) {
    Variant result;
    m_control->invoke(id, automation::kInvokePropertyGet, {}, &result, nullptr);
    return result;
  }
  // The window's paint, at once.
  void repaint() { m_control->window()->repaint(); }
  long paints() const { return m_paints; }

private:
  benchsupport::ControlRegistry m_registry{"paint-bench"};
  automation::ControlHandle m_control;
  std::unique_ptr<QWidget> m_host;
  automation::EventSink m_sink;
  std::uint32_t m_cookie = 0;
  long m_paints = 0;
};

// A candle group of `bars` daily bars with volume below it, and its newest
// `shown` bars visible (0: all).
void buildCandles(PaintedChart& chart, int bars, int shown) {
  const std::int32_t pricePanel = chart.call(dispid::AddChartPanel).longValue();
  for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close"}) {
    const std::array<Variant, 3> args{Variant(name), Variant(plotvane::typelib::stCandleChart),
                                      Variant(pricePanel)};
    chart.call(dispid::AddSeries, args);
  }
  const std::int32_t volumePanel = chart.call(dispid::AddChartPanel).longValue();
  const std::array<Variant, 3> volume{
      Variant("ES.volume"), Variant(plotvane::typelib::stVolumeChart), Variant(volumePanel)};
  chart.call(dispid::AddSeries, volume);
  chart.put(dispid::UpColor, Variant(std::int32_t{0x00C000}));
  chart.put(dispid::DownColor, Variant(std::int32_t{0x0000FF}));
  chart.put(dispid::DisplayTitles, Variant::boolean(true));

  double close = 1500.0;
  for (int i = 0; i < bars; ++i) {
    const double date = kFirstDay + i;
    const double open = close;
    close = 1500.0 + 40.0 * std::sin(i * 0.05) + (i % 11) * 0.75;
    const std::array<std::pair<const char*, double>, 5> values{
        {{"ES.open", open},
         {"ES.high", std::max(open, close) + 2.0},
         {"ES.low", std::min(open, close) - 2.0},
         {"ES.close", close},
         {"ES.volume", 1000.0 + (i * 37) % 500}}};
    for (const auto& [name, value] : values) {
      const std::array<Variant, 3> args{Variant(name), Variant(date), Variant(value)};
      chart.call(dispid::AppendValue, args);
    }
  }
  chart.call(dispid::Update);
  if (shown > 0 && shown < bars) {
    chart.put(dispid::FirstVisibleRecord, Variant(static_cast<std::int32_t>(bars - shown + 1)));
  }
}

void BM_UpdateAndPaint(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  buildCandles(chart, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  chart.repaint();
  const long before = chart.paints();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
  // Two panels painted per frame, each firing Paint once.
  state.counters["paints_per_frame"] =
      static_cast<double>(chart.paints() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateAndPaint)
    ->ArgNames({"bars", "shown"})
    ->Args({1000, 200})
    ->Args({10000, 200})
    ->Args({100000, 200})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// SMA 20, EMA 50, WMA 30, time-series MA 14 and the linear-regression forecast
// 30 over the close, in the price panel (panel 0).
void addFiveIndicators(PaintedChart& chart) {
  struct Indicator {
    std::int32_t code;
    const char* key;
    std::int16_t periods;
  };
  constexpr std::array<Indicator, 5> kIndicators{{
      {plotvane::typelib::indSimpleMovingAverage, "SMA20", 20},
      {plotvane::typelib::indExponentialMovingAverage, "EMA50", 50},
      {plotvane::typelib::indWeightedMovingAverage, "WMA30", 30},
      {plotvane::typelib::indTimeSeriesMovingAverage, "TSMA14", 14},
      {plotvane::typelib::indLinearRegressionForecast, "LRF30", 30},
  }};
  for (const Indicator& indicator : kIndicators) {
    const Variant key{std::string(indicator.key)};
    const std::array<Variant, 4> add{Variant(indicator.code), key, Variant(std::int32_t{0}),
                                     Variant::boolean(false)};
    chart.call(dispid::AddIndicatorSeries, add);
    const std::array<Variant, 3> source{key, Variant(std::int16_t{1}), Variant("ES.close")};
    chart.put(dispid::IndPropStr, source);
    const std::array<Variant, 3> periods{key, Variant(std::int16_t{2}), Variant(indicator.periods)};
    chart.put(dispid::IndPropInt, periods);
  }
  chart.call(dispid::Update);
}

// Reports the frames' paints per frame and the series the chart holds.
void finishIndicatorFrames(benchmark::State& state, PaintedChart& chart, long paintsBefore) {
  state.counters["paints_per_frame"] =
      static_cast<double>(chart.paints() - paintsBefore) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["series"] = chart.get(dispid::SeriesCount).longValue();
}

void BM_IndicatorChartFrame(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  buildCandles(chart, static_cast<int>(state.range(0)), 0);
  addFiveIndicators(chart);
  chart.repaint();
  const long before = chart.paints();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
  finishIndicatorFrames(state, chart, before);
}

void BM_IndicatorChartTickFrame(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  const int bars = static_cast<int>(state.range(0));
  buildCandles(chart, bars, 0);
  addFiveIndicators(chart);
  chart.repaint();
  const long before = chart.paints();
  const Variant name("ES.close");
  const Variant newest(kFirstDay + bars - 1);
  int tick = 0;
  for (auto _ : state) {
    // A tick on the newest bar's close.
    const std::array<Variant, 3> args{name, newest, Variant(1500.0 + (tick++ % 3) * 0.25)};
    chart.call(dispid::AppendValueAsTick, args);
    chart.call(dispid::Update);
    chart.repaint();
  }
  finishIndicatorFrames(state, chart, before);
}

BENCHMARK(BM_IndicatorChartFrame)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicatorChartTickFrame)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
