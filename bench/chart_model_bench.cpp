// The replay's road through a chart: every tick is folded into the current bar
// with AppendValueAsTick (close, then volume) and the chart is brought up to date
// with Update, all through the dispatch interface of the control loaded from its
// library, as the program does. Painting is not part of it (the window is never
// shown). The history before the ticks holds 1k, 10k or 100k bars; the cost of a
// tick should not grow with it.
// The same road as a session runs it: the chart shown with every bar, five
// indicators over the close, and the window painted between two updates (the
// paint is not timed); and the 5X replay's chart work of one minute on three such
// charts: ten ticks into each, then on the minute's first tick the update and the
// fit of the price scale to the visible low and high.
// And the update after a tick with every cache emptied before it, after the
// paint of another chart, or after an idle wait, to set the repainted one
// against.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"

namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

constexpr double kFirstBar = 2455000.5;
constexpr double kMinute = 1.0 / 1440.0;
constexpr std::int32_t kBarMinutes = 5;
constexpr int kTicksPerMinute = 10;

using benchsupport::ensureApplication;

// A chart control made by ProgID from the library beside this program, with a
// window of 1000 x 600 in a host widget.
class BenchChart {
public:
  BenchChart() {
    ensureApplication();
    if (!m_registry.ok()) return;
    if (automation::failed(automation::createControl(plotvane::typelib::kProgId,
                                                     m_registry.file(), m_control))) {
      return;
    }
    m_host = std::make_unique<QWidget>();
    m_host->resize(1000, 600);
    if (automation::failed(m_control->initNew()) ||
        automation::failed(m_control->createWindow(m_host.get()))) {
      m_control.reset();
    }
  }
  ~BenchChart() {
    m_control.reset();
    m_host.reset();
  }
  bool ok() const { return static_cast<bool>(m_control); }
  automation::Dispatch& dispatch() { return *m_control.get(); }
  // Shows the window, as the program's chart windows are shown.
  void show() {
    m_host->show();
    QApplication::processEvents();
  }
  // The window's paint, at once.
  void repaint() { m_control->window()->repaint(); }

  Variant call(automation::DispId id, std::span<const Variant> args = {}) {
    Variant result;
    m_control->invoke(id, automation::kInvokeMethod, args, &result, nullptr);
    return result;
  }
  void put(automation::DispId id, Variant value) {
    const std::array<Variant, 1> args{std::move(value)};
    m_control->invoke(id, automation::kInvokePropertyPut, args, nullptr, nullptr);
  }
  std::int32_t get(automation::DispId id) {
    Variant result;
    m_control->invoke(id, automation::kInvokePropertyGet, {}, &result, nullptr);
    return result.longValue();
  }

private:
  benchsupport::ControlRegistry m_registry{"chart-bench"};
  automation::ControlHandle m_control;
  std::unique_ptr<QWidget> m_host;
};

// A price group of `bars` history bars with volume, as the chart windows build it.
void buildGroup(BenchChart& chart, int bars, std::int32_t maxDisplayRecords) {
  const std::array<Variant, 0> none{};
  const std::int32_t pricePanel = chart.call(dispid::AddChartPanel, none).longValue();
  for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close"}) {
    const std::array<Variant, 3> args{Variant(name), Variant(plotvane::typelib::stCandleChart),
                                      Variant(pricePanel)};
    chart.call(dispid::AddSeries, args);
  }
  const std::int32_t volumePanel = chart.call(dispid::AddChartPanel, none).longValue();
  const std::array<Variant, 3> volume{
      Variant("ES.volume"), Variant(plotvane::typelib::stVolumeChart), Variant(volumePanel)};
  chart.call(dispid::AddSeries, volume);
  chart.put(dispid::BarInterval, Variant(kBarMinutes));
  chart.put(dispid::BarStartTime, Variant(kFirstBar));
  chart.put(dispid::MaxDisplayRecords, Variant(maxDisplayRecords));

  const double barDays = kBarMinutes * kMinute;
  for (int i = 0; i < bars; ++i) {
    const double date = kFirstBar + i * barDays;
    const double close = 1500.0 + (i % 200) * 0.25;
    const std::array<std::pair<const char*, double>, 5> values{{{"ES.open", close - 0.5},
                                                                {"ES.high", close + 1.0},
                                                                {"ES.low", close - 1.0},
                                                                {"ES.close", close},
                                                                {"ES.volume", 100.0 + i % 7}}};
    for (const auto& [name, value] : values) {
      const std::array<Variant, 3> args{Variant(name), Variant(date), Variant(value)};
      chart.call(dispid::AppendValue, args);
    }
  }
  chart.call(dispid::Update, none);
}

// A replayed tick: its price into the close, then a volume of 3 into the volume.
void sendTick(BenchChart& chart, double date, double price) {
  const std::array<Variant, 3> closeArgs{Variant("ES.close"), Variant(date), Variant(price)};
  chart.call(dispid::AppendValueAsTick, closeArgs);
  const std::array<Variant, 3> volumeArgs{Variant("ES.volume"), Variant(date), Variant(3.0)};
  chart.call(dispid::AppendValueAsTick, volumeArgs);
}

// One replayed tick per iteration: its close and its volume, then Update. Ten
// ticks share each minute's date, so a new bar starts every fifty ticks.
void BM_ReplayTickAndUpdate(benchmark::State& state) {
  BenchChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  const int bars = static_cast<int>(state.range(0));
  const auto shown = static_cast<std::int32_t>(state.range(1));
  buildGroup(chart, bars, shown);

  const std::array<Variant, 0> none{};
  const double firstTick = kFirstBar + bars * kBarMinutes * kMinute;
  std::int64_t tick = 0;
  for (auto _ : state) {
    const double date = firstTick + static_cast<double>(tick / kTicksPerMinute) * kMinute;
    const double price = 1500.0 + static_cast<double>(tick % 13) * 0.25;
    sendTick(chart, date, price);
    chart.call(dispid::Update, none);
    ++tick;
  }
  state.counters["ticks_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bars_at_end"] = chart.get(dispid::RecordCount);
}
// The chart windows show the newest 100 bars (MaxDisplayRecords = 100).
BENCHMARK(BM_ReplayTickAndUpdate)
    ->ArgNames({"bars", "shown"})
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Args({100000, 100})
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
// The whole history on screen (no display limit): the series keep their value
// ranges between updates and their drawing copies grow with the records, so this
// one should not grow with the history either.
BENCHMARK(BM_ReplayTickAndUpdate)
    ->ArgNames({"bars", "shown"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A shown chart of `bars` history bars, every one visible, with the five
// indicators, painted once.
void buildSessionChart(BenchChart& chart, int bars) {
  buildGroup(chart, bars, 0);
  benchsupport::addFiveAverages(chart.dispatch(), "ES.close");
  chart.show();
  chart.repaint();
}

// The thread's CPU time in seconds: what the timed part costs, not what the
// other work on the machine takes from it.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One tick per iteration as in BM_ReplayTickAndUpdate into a session's chart,
// timed (in CPU time) up to the end of Update; `between` runs untimed before the
// next.
template <typename Between>
void timeTicksIntoSessionChart(benchmark::State& state, Between between) {
  BenchChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  const int bars = static_cast<int>(state.range(0));
  buildSessionChart(chart, bars);

  const double firstTick = kFirstBar + bars * kBarMinutes * kMinute;
  std::int64_t tick = 0;
  for (auto _ : state) {
    const double date = firstTick + static_cast<double>(tick / kTicksPerMinute) * kMinute;
    const double price = 1500.0 + static_cast<double>(tick % 13) * 0.25;
    const double start = threadSeconds();
    sendTick(chart, date, price);
    chart.call(dispid::Update);
    state.SetIterationTime(threadSeconds() - start);
    between(chart);
    ++tick;
  }
  state.counters["bars_at_end"] = chart.get(dispid::RecordCount);
}

// The window is painted between two updates.
void BM_ReplayTickAndUpdateRepainted(benchmark::State& state) {
  timeTicksIntoSessionChart(state, [](BenchChart& chart) { chart.repaint(); });
}
// 300 ticks: six new bars on the way.
BENCHMARK(BM_ReplayTickAndUpdateRepainted)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Another chart is brought up to date and painted between two updates of a
// chart of `bars` bars (neither timed), as a session's other charts paint
// between two ticks of this one. Set beside BM_ReplayTickAndUpdateRepainted, it
// tells whether the update grows with its own chart's history or with what the
// last paint, of whichever chart, leaves in the caches.
void BM_ReplayTickAfterAnotherPaint(benchmark::State& state) {
  BenchChart other;
  if (!other.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  buildSessionChart(other, static_cast<int>(state.range(1)));
  timeTicksIntoSessionChart(state, [&other](BenchChart& chart) {
    chart.repaint();
    other.call(dispid::Update);
    other.repaint();
  });
}
BENCHMARK(BM_ReplayTickAfterAnotherPaint)
    ->ArgNames({"bars", "other"})
    ->Args({1000, 1000})
    ->Args({1000, 100000})
    ->Args({100000, 1000})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The chart is painted, then the thread waits `ms` milliseconds reading only
// the clock, before the next update. Set beside BM_ReplayTickAndUpdateRepainted
// (whose paint takes about 1 ms at 1k bars, 25 ms at 100k and 170 ms at 1M), it
// tells how much of that one's growth is the time that passes between two
// updates: what else runs on the machine in that time takes the caches over.
void BM_ReplayTickAfterIdle(benchmark::State& state) {
  const std::chrono::microseconds idle{state.range(1) * 1000};
  timeTicksIntoSessionChart(state, [idle](BenchChart& chart) {
    chart.repaint();
    const auto until = std::chrono::steady_clock::now() + idle;
    while (std::chrono::steady_clock::now() < until) {
    }
  });
}
BENCHMARK(BM_ReplayTickAfterIdle)
    ->ArgNames({"bars", "ms"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 5})
    ->Args({1000, 25})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// The replay's own pace: the windows paint only while the replay waits, 1 s
// after every tick in real time and at 1X, 0.4 s after every tick at 2X and
// after every 10, 90 or 270 ticks at 3X, 4X and 5X. So in the program two
// updates with a paint between them are 0.4 s or more apart, whatever the
// history.
BENCHMARK(BM_ReplayTickAfterIdle)
    ->ArgNames({"bars", "ms"})
    ->Args({1000, 400})
    ->Args({100000, 400})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Every cache is emptied between two updates instead: the cost of the update
// when nothing it reads is left in the cache, whatever the history. Set beside
// BM_ReplayTickAndUpdateRepainted, it tells how much of that one's growth with
// the history is work and how much is what a paint of every bar leaves in the
// cache. With no paint, the window's repaint request stays pending from one
// update to the next, as it does between two paints of a replay.
void BM_ReplayTickAndUpdateCacheEmptied(benchmark::State& state) {
  // Written line by line: larger than any cache of the machine.
  std::vector<char> flood(std::size_t{96} << 20, 1);
  timeTicksIntoSessionChart(state, [&flood](BenchChart&) {
    for (std::size_t i = 0; i < flood.size(); i += 64) ++flood[i];
  });
  benchmark::DoNotOptimize(flood.data());
}
BENCHMARK(BM_ReplayTickAndUpdateCacheEmptied)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The price scale of the price panel fitted to the visible low and high, as the
// replay fits charts 1 to 3 on each minute's first tick.
void fitPriceScale(BenchChart& chart) {
  const std::array<Variant, 1> low{Variant("ES.low")};
  const double lo = chart.call(dispid::GetVisibleMinValue, low).doubleValue();
  const std::array<Variant, 1> high{Variant("ES.high")};
  const double hi = chart.call(dispid::GetVisibleMaxValue, high).doubleValue();
  if (lo == 0.0 || hi == 0.0) return;
  const double range = hi - lo;
  const double max = hi + 0.4 * range;
  double min = lo - 0.2 * range;
  if (min < 0.0) min = lo;
  const std::array<Variant, 3> scale{Variant(std::int32_t{0}), Variant(max), Variant(min)};
  chart.call(dispid::SetYScale, scale);
}

// One replayed minute per iteration at 5X on three shown charts of `bars` bars
// each, timed in CPU time; the charts are painted between minutes, untimed.
void BM_FiveXMinuteIntoThreeCharts(benchmark::State& state) {
  const int bars = static_cast<int>(state.range(0));
  std::array<std::unique_ptr<BenchChart>, 3> charts;
  for (auto& chart : charts) {
    chart = std::make_unique<BenchChart>();
    if (!chart->ok()) {
      state.SkipWithError("the chart control library could not be loaded");
      return;
    }
    buildSessionChart(*chart, bars);
  }
  const double firstMinute = kFirstBar + bars * kBarMinutes * kMinute;
  std::int64_t minute = 0;
  for (auto _ : state) {
    const double date = firstMinute + static_cast<double>(minute) * kMinute;
    const double start = threadSeconds();
    for (int tick = 0; tick < kTicksPerMinute; ++tick) {
      const double price = 1500.0 + static_cast<double>((minute * 7 + tick) % 13) * 0.25;
      for (auto& chart : charts) sendTick(*chart, date, price);
      if (tick != 0) continue;
      for (auto& chart : charts) chart->call(dispid::Update);
      for (auto& chart : charts) fitPriceScale(*chart);
    }
    state.SetIterationTime(threadSeconds() - start);
    for (auto& chart : charts) chart->repaint();
    ++minute;
  }
}
BENCHMARK(BM_FiveXMinuteIntoThreeCharts)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
