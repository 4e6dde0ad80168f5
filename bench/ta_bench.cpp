// The technical-analysis functions behind the moving-average and regression
// indicators, each over 10k and 100k values at the indicators' default
// periods. Every recalculating chart update runs them in full, so the cost per
// value ("per_value") should stay flat as the series grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "chartcontrol/indicators/linear_regression.h"
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/ta_table.h"

namespace {

using plotvane::TaColumn;
using plotvane::TaCursor;
using plotvane::TaTable;

constexpr int kMaPeriods = 14;
constexpr int kRegressionPeriods = 9;

// The table takes ownership of the one column, and source points at that column, so it stays
// usable only while the table lives. Positions run from 1 to count.
struct Input {
  TaTable table;
  TaCursor cursor;
  const TaColumn* source = nullptr;

  explicit Input(int count) {
    TaColumn& column = table.AddColumn(std::make_unique<TaColumn>(count, "Source"));
    for (int i = 1; i <= count; ++i) {
      // The two waves keep the values between 1157 and 1243, and each run gets the same series.
      column.SetValue(i, 1200.0 + 40.0 * std::sin(i * 0.013) + 3.0 * std::cos(i * 0.71));
    }
    source = &column;
    cursor.Bind(table);
  }
};

template <typename Calculate>
void RunPerValue(benchmark::State& state, Calculate calculate) {
  const int count = static_cast<int>(state.range(0));
  // The input is built before the timed loop, so filling it costs nothing in the figures.
  Input input(count);
  for (auto _ : state) {
    // The result table is destroyed at the end of each pass, so allocating and freeing it are both
    // part of the measured time.
    std::unique_ptr<TaTable> result = calculate(input.cursor, *input.source);
    benchmark::DoNotOptimize(result.get());
  }
  // The rate would be values per second over all iterations; the invert flag turns it into seconds
  // per value. With 10,000 values and 50 microseconds a pass, it shows 5 ns.
  state.counters["per_value"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Built once at startup, so that the timed calls need not construct it from a literal.
const std::string kKey = "MA 1";

void BM_Simple(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::Simple(c, x, kMaPeriods, kKey);
  });
}
void BM_Exponential(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::Exponential(c, x, kMaPeriods, kKey);
  });
}
void BM_TimeSeries(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::TimeSeries(c, x, kMaPeriods, kKey);
  });
}
void BM_Triangular(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::Triangular(c, x, kMaPeriods, kKey);
  });
}
void BM_Variable(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::Variable(c, x, kMaPeriods, kKey);
  });
}
void BM_Vidya(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::VIDYA(c, x, kMaPeriods, 0.65, kKey);
  });
}
// This function takes no cursor, so the lambda leaves that parameter unnamed but keeps the
// two-argument shape that RunPerValue calls.
void BM_WellesWilder(benchmark::State& state) {
  RunPerValue(state, [](TaCursor&, const TaColumn& x) {
    return plotvane::TaMovingAverages::WellesWilder(x, kMaPeriods, kKey);
  });
}
void BM_Weighted(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaMovingAverages::Weighted(c, x, kMaPeriods, kKey);
  });
}
void BM_Regression(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaRegression::Regression(c, x, kRegressionPeriods);
  });
}
void BM_ChandeMomentum(benchmark::State& state) {
  RunPerValue(state, [](TaCursor& c, const TaColumn& x) {
    return plotvane::TaOscillators::ChandeMomentum(c, x, 9, kKey);
  });
}

// Each Arg arrives as state.range(0) and sets the length of the series. Comparing per_value
// between the two sizes shows whether the cost per value grows.
BENCHMARK(BM_Simple)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Exponential)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_TimeSeries)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Triangular)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Variable)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Vidya)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_WellesWilder)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Weighted)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_Regression)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ChandeMomentum)->Arg(10'000)->Arg(100'000);

}  // namespace
