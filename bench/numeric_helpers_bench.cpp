// Money rounding sits on the valuation's path of every replayed tick.
#include <benchmark/benchmark.h>

#include "simulator/shared/numeric_helpers.h"

namespace {

void BM_AmountToCents(benchmark::State& state) {
  double x = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kesto::AmountToCents(x));
    x += 0.0001;
  }
}
BENCHMARK(BM_AmountToCents);

}  // namespace
