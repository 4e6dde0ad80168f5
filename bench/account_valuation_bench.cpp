// The account valuation runs on every shown tick: a busy day of 200 fills
// (commissions of 0.125 a contract and 0.005 a trade) valued and turned into the
// texts of the results and quote windows.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "simulator/trading/account_valuation.h"

namespace {

using namespace kesto;

void ValueABusyCurrencyDay(benchmark::State& state) {
  Program program;
  program.Instrument.PointValue = Decimal8::whole(100000);
  program.Instrument.TickNumerator = 1;
  program.Instrument.TickDenominator = 10000;
  program.Instrument.TickValue = 10;
  program.Instrument.MarginFactor = 0.01;
  program.Setup.StartingBalance = 50000;
  program.Setup.CommissionPerContract = 0.125;
  program.Setup.CommissionPerTrade = 0.005;
  program.Session.CurrentBid = 1.3;
  program.Session.CurrentAsk = 1.3001;
  for (std::int32_t n = 1; n <= 200; ++n) {
    const bool buy = n % 3 != 0;
    program.Trades.executedTrades.row(n) = ExecutedTrade{
        2455995.0, buy ? "Buy" : "Sell", 1.2 + (n % 97) * 0.0001, 1 + n % 50, buy ? -1 : 1, n};
  }
  program.Trades.OrderCounter = 200;
  for (auto _ : state) {
    const AccountFigures figures = ValueAccount(program.Trades, program.Session,
                                                program.Instrument, program.Setup);
    benchmark::DoNotOptimize(figures);
    AccountDisplays texts = AccountDisplayTexts(figures, program.Session, program.Instrument,
                                                program.Setup, "2");
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(ValueABusyCurrencyDay);

}  // namespace
