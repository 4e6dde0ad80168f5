// A fast forward through one full 24-hour day: 1440 minutes, 14,400 ticks, each
// synthesised, quoted, fed to three intraday charts and run through the order
// engine with ten resting orders. Once into counting stand-ins, for the replay's
// own cost, and into three real chart controls loaded from the library beside
// this program and called through dispatch, as the program runs it: empty, and
// in a session's shape (history, indicators, the progress window's hooks).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/registry.h"
#include "platform/widgets/control_container.h"
#include "platform/widgets/qt_services.h"
#include "simulator/charts/dispatch_chart_calls.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/order_book.h"
#include "tools/marketgen/market_generator.h"

namespace {

using namespace kesto;
using benchsupport::CountingChartCalls;
namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;

// The replay's seams without a world behind them: a fixed random sequence, a
// clock that never moves, no input.
class QuietServices final : public platform::Services {
public:
  int messageBox(const std::string&, int, const std::string&) override {
    return platform::kAnswerOk;
  }
  [[noreturn]] void endProgram(int exitCode) override { throw platform::ProgramEnded(exitCode); }
  // The program folder, where the texts (the progress window's caption) are read
  // from: the chart control's.
  std::filesystem::path programFolder() const override {
    return std::filesystem::path(TARVENTO_PLOTVANE_LIBRARY).parent_path();
  }
  std::int64_t monotonicMs() override { return 0; }
  void sleepMs(int) override {}
  void processEvents() override {}
  double random() override { return platform::nextRandom(m_state); }

private:
  std::uint32_t m_state = 0x50000;
};

// The services the program's texts are read through, for as long as this lives.
class ProgramServices {
public:
  explicit ProgramServices(platform::Services& services) { setAppServices(&services); }
  ~ProgramServices() { setAppServices(nullptr); }
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;
};

// One day of ES minutes with ten resting orders that the day never reaches:
// every tick examines them all.
struct ReplayDay {
  ReplayDay() {
    InstrumentSpec& instrument = program.Instrument;
    instrument.Symbol = "ES";
    instrument.TickNumerator = 25;
    instrument.TickDenominator = 100;
    instrument.TickSize = 0.25;
    instrument.HasVolume = true;
    const auto market =
        marketgen::GenerateMarket(*marketgen::ProfileForSymbol("ES"), {{2012, 3, 9}, 1, 1});
    program.Market.MinuteRecords = market.minutes;
    program.Market.MinuteCount = static_cast<std::int32_t>(market.minutes.size());
    lastMinute = program.Market.MinuteCount;
    program.Setup.ChartBarInterval = {3, 5, 15, 200};

    benchsupport::placeTenRestingOrders(program, market.minutes.front().Open);
    hooks.IntradayMode = [] { return true; };  // every minute is fed, none passed over as flat
  }

  // Fast-forwards through the whole day.
  void replay(ReplayEngine& engine, benchmark::State& state) {
    SessionState& session = program.Session;
    session.IsPlaying = true;
    session.SessionFirstIndex = 1;
    session.SessionLastIndex = lastMinute;
    session.FastForwardTarget = lastMinute * 10;
    // Each fast forward is a fresh session's: its book stands before the first
    // tick, so the orders are examined on every tick of it.
    session.BookTick = 0;
    session.BookPassTick = 0;
    engine.RunPlayLoop();
    if (session.TickCounter != lastMinute * 10) state.SkipWithError("the day was not replayed");
    if (program.Trades.executedTrades.row(1).isLive()) state.SkipWithError("an order filled");
  }

  void report(benchmark::State& state) const {
    state.SetItemsProcessed(state.iterations() * lastMinute * 10);
    state.counters["ticks"] = lastMinute * 10;
    if (progressSteps > 0) {
      state.counters["progress steps"] = benchmark::Counter(static_cast<double>(progressSteps),
                                                            benchmark::Counter::kAvgIterations);
    }
  }

  // The fast forward's progress window as the program passes it: shown, set at
  // every percent, and closed; here each only counts, so that the loop releases
  // the held ticks wherever the program's window would be repainted.
  void showProgress() {
    hooks.showProgressWindow = [](const std::string&) {};
    hooks.setProgressValue = [this](int) { ++progressSteps; };
    hooks.closeProgressWindow = [] {};
  }

  Program program;
  std::int32_t lastMinute = 0;
  ReplayHooks hooks;
  std::int64_t progressSteps = 0;
};

void FastForwardOneDay(benchmark::State& state) {
  ReplayDay day;
  if (state.range(0) != 0) day.showProgress();
  CountingChartCalls chart1;
  CountingChartCalls chart2;
  CountingChartCalls chart3;
  CountingChartCalls chart4;
  QuietServices services;
  const ProgramServices texts(services);
  ReplayEngine engine(day.program, services, ChartSet(&chart1, &chart2, &chart3, &chart4),
                      day.hooks);

  for (auto _ : state) day.replay(engine, state);
  day.report(state);
  state.counters["chart calls"] =
      benchmark::Counter(static_cast<double>(chart1.calls() + chart2.calls() + chart3.calls()),
                         benchmark::Counter::kAvgIterations);
}
// Without and with the progress window's hooks.
BENCHMARK(FastForwardOneDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The five indicators of a busy chart.
struct BusyIndicator {
  std::int32_t code;
  const char* key;
  std::int16_t periods;
};
constexpr BusyIndicator kBusyIndicators[] = {
    {plotvane::typelib::indSimpleMovingAverage, "SMA", 20},
    {plotvane::typelib::indExponentialMovingAverage, "EMA", 50},
    {plotvane::typelib::indWeightedMovingAverage, "WMA", 30},
    {plotvane::typelib::indTimeSeriesMovingAverage, "TSMA", 14},
    {plotvane::typelib::indLinearRegressionForecast, "LRF", 30},
};

// Three chart controls as the chart windows hold them: created by ProgID through
// a registry of their own, each in a hidden host window, with the symbol's price
// group and volume, and bars of the default intervals of charts 1 to 3 starting
// half a minute before the first minute's stamp.
class ChartControls {
public:
  static constexpr int kCount = 3;

  explicit ChartControls(const Program& program) {
    benchsupport::ensureApplication();
    if (!m_registry.ok()) return;
    const std::filesystem::path registry = m_registry.file();

    m_host = std::make_unique<QWidget>();
    m_host->resize(800, 600);
    for (int chart = 1; chart <= kCount; ++chart) {
      auto container = std::make_unique<automation::ControlContainer>(m_host.get());
      container->area()->resize(800, 600);
      if (automation::failed(container->create(plotvane::typelib::kProgId, registry))) return;
      automation::Dispatch& control = container->dispatch();
      m_containers.push_back(std::move(container));
      if (!prepare(control, program, program.Setup.ChartBarInterval[chart - 1])) return;
      m_calls.push_back(std::make_unique<DispatchChartCalls>(control));
    }
  }
  ~ChartControls() {
    m_calls.clear();
    m_containers.clear();
    m_host.reset();
  }

  bool loaded() const { return m_calls.size() == kCount; }
  DispatchChartCalls& chart(int number) {
    return *m_calls.at(static_cast<std::size_t>(number - 1));
  }

  // Empties the series, so that each replay of the day builds its bars anew.
  bool clear(const std::string& symbol) {
    for (const auto& container : m_containers) {
      for (const char* field : kFields) {
        const std::array<automation::Variant, 1> args{automation::Variant(symbol + field)};
        if (automation::failed(container->dispatch().invoke(
                dispid::ClearValues, automation::kInvokeMethod, args, nullptr, nullptr))) {
          return false;
        }
      }
    }
    return true;
  }

  // Gives each chart `bars` bars of its interval ending before the first minute's
  // bar, and the five indicators of a busy chart over the close; false when a
  // call fails.
  bool fillHistory(const Program& program, int bars) {
    return appendHistory(program, bars) && addStudies(program);
  }

  // Gives each chart `bars` bars of its interval ending before the first minute's
  // bar and updates it; false when a call fails.
  bool appendHistory(const Program& program, int bars) {
    const std::string& symbol = program.Instrument.Symbol;
    for (std::size_t c = 0; c < m_containers.size(); ++c) {
      automation::Dispatch& control = m_containers[c]->dispatch();
      const auto call = [&](automation::DispId id, automation::InvokeKind kind,
                            std::vector<automation::Variant> args) {
        return automation::succeeded(control.invoke(id, kind, args, nullptr, nullptr));
      };
      const double barDays = program.Setup.ChartBarInterval[c] / 1440.0;
      const double firstMinute = program.Market.Minute(1).Date - 0.5 / 1440.0;
      double price = program.Market.Minute(1).Open;
      for (int i = 0; i < bars; ++i) {
        const double date = firstMinute - (bars - i) * barDays;
        price += 0.25 * static_cast<double>((i * 7919) % 5 - 2);
        const double values[5] = {price, price + 1.0, price - 1.0, price + 0.25,
                                  100.0 + (i % 17) * 10.0};
        for (std::size_t f = 0; f < kFields.size(); ++f) {
          if (!call(dispid::AppendValue, automation::kInvokeMethod,
                    {automation::Variant(symbol + kFields[f]), automation::Variant(date),
                     automation::Variant(values[f])})) {
            return false;
          }
        }
      }
      if (!call(dispid::Update, automation::kInvokeMethod, {})) return false;
    }
    return true;
  }

  // Adds the five indicators of a busy chart over the close to each chart and
  // updates it; false when a call fails.
  bool addStudies(const Program& program) {
    const std::string& symbol = program.Instrument.Symbol;
    for (const auto& container : m_containers) {
      automation::Dispatch& control = container->dispatch();
      const auto call = [&](automation::DispId id, automation::InvokeKind kind,
                            std::vector<automation::Variant> args) {
        return automation::succeeded(control.invoke(id, kind, args, nullptr, nullptr));
      };
      for (const BusyIndicator& indicator : kBusyIndicators) {
        if (!call(dispid::AddIndicatorSeries, automation::kInvokeMethod,
                  {automation::Variant(indicator.code), automation::Variant(indicator.key),
                   automation::Variant(std::int32_t{0}), automation::Variant::boolean(false)}) ||
            !call(dispid::IndPropStr, automation::kInvokePropertyPut,
                  {automation::Variant(indicator.key), automation::Variant(std::int16_t{1}),
                   automation::Variant(symbol + ".close")}) ||
            !call(dispid::IndPropInt, automation::kInvokePropertyPut,
                  {automation::Variant(indicator.key), automation::Variant(std::int16_t{2}),
                   automation::Variant(indicator.periods)})) {
          return false;
        }
      }
      if (!call(dispid::Update, automation::kInvokeMethod, {})) return false;
    }
    return true;
  }

  // Shows the charts, as the program's chart windows do, so that the replay's
  // waits paint them.
  void show() { m_host->show(); }

  std::int64_t failures() const {
    std::int64_t total = 0;
    for (const auto& calls : m_calls) total += calls->failureCount();
    return total;
  }

private:
  static constexpr std::array<const char*, 5> kFields{".open", ".high", ".low", ".close",
                                                      ".volume"};

  static bool prepare(automation::Dispatch& control, const Program& program,
                      std::int32_t interval) {
    const std::string& symbol = program.Instrument.Symbol;
    const auto call = [&](automation::DispId id, automation::InvokeKind kind,
                          std::vector<automation::Variant> args,
                          automation::Variant* result = nullptr) {
      return automation::succeeded(control.invoke(id, kind, args, result, nullptr));
    };
    automation::Variant panel;
    automation::Variant volumePanel;
    bool ok = call(dispid::AddChartPanel, automation::kInvokeMethod, {}, &panel);
    for (std::size_t i = 0; i < 4; ++i) {
      ok = ok && call(dispid::AddSeries, automation::kInvokeMethod,
                      {automation::Variant(symbol + kFields[i]),
                       automation::Variant(std::int32_t{plotvane::typelib::stCandleChart}), panel});
    }
    ok = ok && call(dispid::AddChartPanel, automation::kInvokeMethod, {}, &volumePanel);
    ok = ok &&
         call(dispid::AddSeries, automation::kInvokeMethod,
              {automation::Variant(symbol + kFields[4]),
               automation::Variant(std::int32_t{plotvane::typelib::stVolumeChart}), volumePanel});
    ok = ok &&
         call(dispid::BarInterval, automation::kInvokePropertyPut, {automation::Variant(interval)});
    ok = ok && call(dispid::BarStartTime, automation::kInvokePropertyPut,
                    {automation::Variant(program.Market.Minute(1).Date - 0.5 / 1440.0)});
    return ok;
  }

  benchsupport::ControlRegistry m_registry{"replay-bench"};
  std::unique_ptr<QWidget> m_host;
  std::vector<std::unique_ptr<automation::ControlContainer>> m_containers;
  std::vector<std::unique_ptr<DispatchChartCalls>> m_calls;
};

// The same day into three real chart controls through dispatch; chart 4 and the
// fill markers stay counting stand-ins. With `historyBars` above 0 the charts are
// in a session's shape: each holds that many bars of history, loaded again
// before each fast forward as a rewind does, and the five indicators of a busy
// chart, and the progress window's hooks release the held ticks at every percent.
void FastForwardIntoChartControls(benchmark::State& state, int historyBars) {
  ReplayDay day;
  const bool sessionShape = historyBars > 0;
  if (sessionShape) day.showProgress();
  ChartControls controls(day.program);
  if (!controls.loaded() || (sessionShape && !controls.addStudies(day.program))) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  CountingChartCalls chart4;
  QuietServices services;
  const ProgramServices texts(services);
  ReplayEngine engine(day.program, services,
                      ChartSet(&controls.chart(1), &controls.chart(2), &controls.chart(3), &chart4),
                      day.hooks);

  for (auto _ : state) {
    state.PauseTiming();
    const bool loaded = controls.clear(day.program.Instrument.Symbol) &&
                        (!sessionShape || controls.appendHistory(day.program, historyBars));
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError("the chart series could not be cleared and loaded");
      break;
    }
    day.replay(engine, state);
  }
  day.report(state);
  // Chart 1 shows 3-minute bars.
  const std::int32_t bars = controls.chart(1).RecordCount();
  state.counters["chart 1 bars"] = bars;
  state.counters["failed calls"] = static_cast<double>(controls.failures());
  if (controls.failures() != 0) state.SkipWithError("chart calls failed");
  if (bars != historyBars + (day.lastMinute + 2) / 3) {
    state.SkipWithError("chart 1 does not show the history and the day");
  }
}

// Empty charts without indicators or progress hooks.
void FastForwardOneDayIntoChartControls(benchmark::State& state) {
  FastForwardIntoChartControls(state, 0);
}
BENCHMARK(FastForwardOneDayIntoChartControls)->Unit(benchmark::kMillisecond);

// Charts in a session's shape, each holding 10,000 bars of history.
void FastForwardOneDayIntoSessionCharts(benchmark::State& state) {
  FastForwardIntoChartControls(state, 10000);
}
BENCHMARK(FastForwardOneDayIntoSessionCharts)->Unit(benchmark::kMillisecond);

// The 5X speed as the control panel sets it: a wait of 0.4 s wherever the pace
// counter, which runs through 271 values, is a multiple of 270.
constexpr std::int32_t kPaceCycleTicks = 271;
constexpr std::int32_t k5XStep = 270;
constexpr double k5XDelaySeconds = 0.4;

// The number of waits the pacing asks for over the first `ticks` ticks.
std::int64_t PacedWaits(std::int64_t ticks) {
  std::int64_t waits = 0;
  for (std::int64_t t = 1; t <= ticks; ++t) waits += (t % kPaceCycleTicks) % k5XStep == 0 ? 1 : 0;
  return waits;
}

// A stretch of the day at 5X with the real clock, sleep and event pump, into
// three shown chart controls that hold range(0) bars each (with five indicators)
// or start empty. "pace" is the time the pacing's waits ask for over the time
// the stretch took: the ticks achieved over the ticks the pacing asks for.
void PacedReplayIntoChartControls(benchmark::State& state) {
  const int bars = static_cast<int>(state.range(0));
  const auto minutes = static_cast<std::int32_t>(state.range(1));
  ReplayDay day;
  ChartControls controls(day.program);
  if (!controls.loaded()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  if (bars > 0 && !controls.fillHistory(day.program, bars)) {
    state.SkipWithError("the history could not be loaded");
    return;
  }
  controls.show();
  CountingChartCalls chart4;
  platform::QtServices services;
  ReplayEngine engine(day.program, services,
                      ChartSet(&controls.chart(1), &controls.chart(2), &controls.chart(3), &chart4),
                      day.hooks);
  QCoreApplication::processEvents();

  double pace = 0.0;
  for (auto _ : state) {
    SessionState& session = day.program.Session;
    session.IsPlaying = true;
    session.SessionFirstIndex = 1;
    session.SessionLastIndex = minutes;
    session.FastForwardTarget = 0;
    session.SpeedStep = k5XStep;
    session.PaceDelaySeconds = k5XDelaySeconds;
    const auto start = std::chrono::steady_clock::now();
    engine.RunPlayLoop();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (session.TickCounter != minutes * 10) state.SkipWithError("the stretch was not replayed");
    pace = static_cast<double>(PacedWaits(session.TickCounter)) * k5XDelaySeconds / took.count();
  }
  state.counters["pace"] = pace;
  state.counters["failed calls"] = static_cast<double>(controls.failures());
  if (controls.failures() != 0) state.SkipWithError("chart calls failed");
}
// 150 minutes: 1500 ticks, eleven waits, about 4.4 s when the pace is kept.
BENCHMARK(PacedReplayIntoChartControls)
    ->Args({10000, 150})
    ->Args({0, 150})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
