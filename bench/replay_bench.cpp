// A fast forward through one full 24-hour day: 1440 minutes, 14,400 ticks, each
// synthesised, quoted, fed to three intraday charts and run through the order
// engine with ten resting orders. The charts are counting stand-ins, so the
// figure is the replay's own cost without the chart control's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "simulator/replay/replay_loop.h"
#include "simulator/trading/order_book.h"
#include "tools/marketgen/market_generator.h"

namespace {

using namespace kesto;

// Counts the calls and keeps the last value, as a chart control's dispatch
// would take them.
class CountingChartCalls final : public ChartCalls {
public:
  void AppendValueAsTick(const std::string&, double, double value) override { note(value); }
  void AppendValue(const std::string&, double, double value) override { note(value); }
  void Update() override { ++m_calls; }
  void AddSymbolObject(std::int32_t, double value, std::int32_t, std::int32_t, const std::string&,
                       const std::string&) override {
    note(value);
  }
  void RemoveSymbolObject(const std::string&) override { ++m_calls; }
  void SetObjectSelectable(std::int32_t, const std::string&, bool) override { ++m_calls; }
  std::int32_t RecordCount() override { return static_cast<std::int32_t>(m_calls); }
  void ResetZoom() override { ++m_calls; }
  void SetMaxDisplayRecords(std::int32_t) override { ++m_calls; }
  void SetIgnoreSeriesLengthErrors(bool) override { ++m_calls; }

  std::int64_t calls() const { return m_calls; }

private:
  void note(double value) {
    ++m_calls;
    m_last = value;
    benchmark::DoNotOptimize(m_last);
  }

  std::int64_t m_calls = 0;
  double m_last = 0.0;
};

// The replay's seams without a world behind them: a fixed random sequence, a
// clock that never moves, no input.
class QuietServices final : public platform::Services {
public:
  int messageBox(const std::string&, int, const std::string&) override {
    return platform::kAnswerOk;
  }
  [[noreturn]] void endProgram(int exitCode) override { throw platform::ProgramEnded(exitCode); }
  std::filesystem::path programFolder() const override { return {}; }
  std::int64_t monotonicMs() override { return 0; }
  void sleepMs(int) override {}
  void processEvents() override {}
  double random() override { return platform::nextRandom(m_state); }

private:
  std::uint32_t m_state = 0x50000;
};

void FastForwardOneDay(benchmark::State& state) {
  Program program;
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
  const std::int32_t lastMinute = program.Market.MinuteCount;

  // Ten resting orders that the day never reaches: every tick examines them all.
  const double price = market.minutes.front().Open;
  for (int n = 1; n <= 10; ++n) {
    PendingOrder order;
    order.Contracts = 1;
    order.Side = n % 2 == 0 ? "Buy" : "Sell";
    order.OrderNumber = n;
    const bool buy = order.Side == "Buy";
    if (n <= 4) {
      order.OrderType = "Lmt";
      order.LimitPrice = buy ? price * 0.5 : price * 1.5;
      order.StopPrice = buy ? 0 : 999999;
    } else {
      order.OrderType = "Stop";
      order.StopPrice = buy ? price * 1.5 : price * 0.5;
      order.LimitPrice = buy ? 999999 : 0;
    }
    program.Trades.OrderCounter = n;
    StorePendingOrder(program.Trades, order, instrument.Symbol);
  }

  CountingChartCalls chart1;
  CountingChartCalls chart2;
  CountingChartCalls chart3;
  CountingChartCalls chart4;
  QuietServices services;
  ReplayHooks hooks;
  hooks.IntradayMode = [] { return true; };  // every minute is fed, none passed over as flat
  ReplayEngine engine(program, services, ChartSet(&chart1, &chart2, &chart3, &chart4), hooks);

  for (auto _ : state) {
    SessionState& session = program.Session;
    session.IsPlaying = true;
    session.SessionFirstIndex = 1;
    session.SessionLastIndex = lastMinute;
    session.FastForwardTarget = lastMinute * 10;
    engine.RunPlayLoop();
    if (session.TickCounter != lastMinute * 10) state.SkipWithError("the day was not replayed");
  }
  state.SetItemsProcessed(state.iterations() * lastMinute * 10);
  state.counters["ticks"] = lastMinute * 10;
  state.counters["chart calls"] =
      benchmark::Counter(static_cast<double>(chart1.calls() + chart2.calls() + chart3.calls()),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(FastForwardOneDay)->Unit(benchmark::kMillisecond);

}  // namespace
