// Digests of the technical-analysis functions' results on random tables: every
// result column's name and stored bits (missing values and the spare entries
// included), one digest per function over tables of several lengths and
// periods. Prices wander, with values out of any sensible range (not a number,
// beyond 1e100, the null value itself) and zeros among them; one table's volumes
// are so large that running sums leave the sensible range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/indicators/bands.h"
#include "chartcontrol/indicators/indexes.h"
#include "chartcontrol/indicators/linear_regression.h"
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/price_stats.h"
#include "chartcontrol/indicators/ta_table.h"

namespace tadigest {

using plotvane::TaColumn;
using plotvane::TaCursor;
using plotvane::TaTable;

// Running 64-bit FNV-1a hash: each byte is XORed into the value, which is then multiplied by the
// FNV prime. The value depends on the order of the bytes, so the same pieces added in another
// order give another digest.
class Digest {
public:
  void Add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
      m_value ^= p[i];
      m_value *= 0x100000001b3ULL;
    }
  }
  // Hashes the eight bytes of the widened number as they lie in memory. The int counts and cursor
  // positions passed below all arrive here as 64-bit values.
  void Add(std::int64_t number) { Add(&number, sizeof number); }
  // Adds the column count, then for each column its name, record count and stored entries. The
  // counts go in with the data, so that results differing only in where one column ends do not
  // feed the same bytes.
  void Add(const TaTable* table) {
    if (table == nullptr) {
      // A table starts with its column count, which is never negative, so -1 keeps a null result
      // apart from a table without columns.
      Add(-1);
      return;
    }
    Add(table->ColumnCount());
    for (int c = 1; c <= table->ColumnCount(); ++c) {
      const std::string name = table->ColumnName(c);
      Add(name.data(), name.size());
      const TaColumn& column = table->Column(name);
      Add(column.RecordCount());
      // Reads the raw entries and not Value(), which would turn NaN and out-of-range numbers into
      // the null value. Even 0.0 and -0.0 hash differently. The two entries beyond the record
      // count are the spare ones, at index 0 and RecordCount() + 1.
      Add(column.Data(), sizeof(double) * static_cast<std::size_t>(column.RecordCount() + 2));
    }
  }
  std::uint64_t Value() const { return m_value; }

private:
  std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

// One input table with the cursor bound to it. The cursor keeps a pointer to the table, so a Bars
// object must stay where it is once bound; RandomBars therefore hands it out through a unique_ptr.
struct Bars {
  TaTable table;
  TaCursor cursor;
  int n = 0;
  const TaColumn& operator[](const char* name) const { return table.Column(name); }
};

// Bars of n records; `kind` 0 plain wandering prices, 1 with values out of range
// and zeros among them, 2 with huge volumes and prices.
inline std::unique_ptr<Bars> RandomBars(int n, int kind, std::uint32_t seed) {
  auto bars = std::make_unique<Bars>();
  bars->n = n;
  // The seed fixes the whole table, but only as long as the draws below keep their order and
  // number. An extra draw, or two swapped ones, changes the values after it and with them the
  // recorded digests.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Indexed from 1 to n like the records of a column; entries 0 and n + 1 are not copied into the
  // table.
  std::vector<double> open(n + 2), high(n + 2), low(n + 2), close(n + 2), volume(n + 2);
  // For kind 2 the walk starts just under the 1e100 limit. One step multiplies by at most 1.005,
  // so the first close stays below 9.99975e99, while the high, up to 0.4 % above it, and later
  // closes can pass the limit.
  double price = kind == 2 ? 9.95e99 : 1200.0;
  for (int i = 1; i <= n; ++i) {
    // Each bar opens at the close of the one before, and the first one at the starting price.
    const double o = price;
    price *= 1.0 + 0.01 * (unit(random) - 0.5);
    close[i] = price;
    open[i] = o;
    high[i] = std::max(o, price) * (1.0 + 0.004 * unit(random));
    low[i] = std::min(o, price) * (1.0 - 0.004 * unit(random));
    // Huge volumes lie between 2e99 and 6e99, each within range by itself. Three average ones sum
    // to 1.2e100, so running sums leave the range after a few records.
    volume[i] = kind == 2 ? 4e99 * (0.5 + unit(random)) : std::floor(1000.0 * unit(random));
    if (kind == 1) {
      static const double kOdd[] = {std::numeric_limits<double>::quiet_NaN(), 1e200, -1e150, 1e100,
                                    -1e100, plotvane::kTaNullValue, 0.0, -0.0};
      // Overwrites single fields after the bar is complete. The walk goes on from `price`, which
      // is untouched, so an odd value does not spread to the bars that follow.
      for (std::vector<double>* v : {&open, &high, &low, &close, &volume}) {
        // About 6 % of the fields are hit, and each hit costs a second draw to choose the value:
        // 0.7 * 8 = 5.6 chooses entry 5, the null value. The remainder keeps the index within the
        // eight entries should a draw round up to 1.0.
        if (unit(random) < 0.06) (*v)[i] = kOdd[static_cast<std::size_t>(unit(random) * 8) % 8];
      }
    }
  }
  for (const auto& [name, values] :
       {std::pair{"Open", &open}, std::pair{"High", &high}, std::pair{"Low", &low},
        std::pair{"Close", &close}, std::pair{"Volume", &volume}}) {
    TaColumn& column = bars->table.AddColumn(std::make_unique<TaColumn>(n, name));
    for (int i = 1; i <= n; ++i) column.SetValue(i, (*values)[i]);
  }
  // Must follow the adding of the columns, since Bind takes the record count from the table's
  // first column.
  bars->cursor.Bind(bars->table);
  return bars;
}

using Function = std::function<std::unique_ptr<TaTable>(Bars&, int periods)>;

// The functions by name, each taking the bars and a number of periods.
inline std::vector<std::pair<std::string, Function>> Functions() {
  namespace p = plotvane;
  using Ix = p::TaIndexes;
  using Os = p::TaOscillators;
  using Ma = p::TaMovingAverages;
  using Bd = p::TaBands;
  // The names are the keys under which the test looks up the recorded digests, so a renamed, added
  // or dropped entry needs the same change there. The order counts too: the functions run one
  // after another on the same tables and cursors.
  std::vector<std::pair<std::string, Function>> f;
  for (int type = 0; type <= 7; ++type) {
    // Captures `type` by value, because the function runs long after the loop has ended. Types 0
    // and 6 have equal recorded digests.
    f.emplace_back("ByType" + std::to_string(type), [type](Bars& b, int q) {
      return Ma::ByType(type, b.cursor, b["Close"], q, "MA");
    });
  }
  f.emplace_back("ExponentialFrom", [](Bars& b, int q) {
    return Ma::ExponentialFrom(b.cursor, b["Close"], q, 1234.5, "MA");
  });
  // Takes no cursor, so the position hashed after each of its calls is the one the preceding entry
  // left on that table.
  f.emplace_back("WellesWilder",
                 [](Bars& b, int q) { return Ma::WellesWilder(b["Close"], q, "MA"); });
  f.emplace_back("Regression",
                 [](Bars& b, int q) { return p::TaRegression::Regression(b.cursor, b["Close"], q); });
  // Entries that ignore the number of periods are still called once for each of them, so their
  // digests cover repeated calls on the same bars.
  f.emplace_back("OnBalanceVolume", [](Bars& b, int) {
    return Ix::OnBalanceVolume(b.cursor, b["Close"], b["Volume"], "R");
  });
  f.emplace_back("PriceVolumeTrend", [](Bars& b, int) {
    return Ix::PriceVolumeTrend(b.cursor, b["Close"], b["Volume"], "R");
  });
  f.emplace_back("PositiveVolumeIndex", [](Bars& b, int) {
    return Ix::PositiveVolumeIndex(b.cursor, b["Close"], b["Volume"], "R");
  });
  f.emplace_back("NegativeVolumeIndex", [](Bars& b, int) {
    return Ix::NegativeVolumeIndex(b.cursor, b["Close"], b["Volume"], "R");
  });
  f.emplace_back("TradeVolumeIndex", [](Bars& b, int) {
    return Ix::TradeVolumeIndex(b.cursor, b["Close"], b["Volume"], 0.25, "R");
  });
  f.emplace_back("ChaikinMoneyFlow",
                 [](Bars& b, int q) { return Ix::ChaikinMoneyFlow(b.cursor, b.table, q, "R"); });
  f.emplace_back("MoneyFlowIndex",
                 [](Bars& b, int q) { return Ix::MoneyFlowIndex(b.cursor, b.table, q, "R"); });
  f.emplace_back("RelativeStrengthIndex", [](Bars& b, int q) {
    return Ix::RelativeStrengthIndex(b.cursor, b["Close"], q, "R");
  });
  f.emplace_back("ComparativeRelativeStrength", [](Bars& b, int) {
    return Ix::ComparativeRelativeStrength(b.cursor, b["Close"], b["Open"], "R");
  });
  f.emplace_back("PerformanceIndex",
                 [](Bars& b, int) { return Ix::PerformanceIndex(b.cursor, b["Close"], "R"); });
  f.emplace_back("CommodityChannelIndex", [](Bars& b, int q) {
    return Ix::CommodityChannelIndex(b.cursor, b.table, q, "R");
  });
  f.emplace_back("StochasticMomentumIndex", [](Bars& b, int q) {
    return Ix::StochasticMomentumIndex(b.cursor, b.table, q, 25, 2, 9, 1, 1);
  });
  f.emplace_back("SwingIndex",
                 [](Bars& b, int) { return Ix::SwingIndex(b.cursor, b.table, 12, "R"); });
  f.emplace_back("AccumulativeSwingIndex", [](Bars& b, int) {
    return Ix::AccumulativeSwingIndex(b.cursor, b.table, 12, "R");
  });
  f.emplace_back("MassIndex",
                 [](Bars& b, int q) { return Ix::MassIndex(b.cursor, b.table, q, "R"); });
  f.emplace_back("HistoricalVolatility", [](Bars& b, int q) {
    return Ix::HistoricalVolatility(b.cursor, b["Close"], q, 365, 2, "R");
  });
  f.emplace_back("WilliamsAccumulationDistribution", [](Bars& b, int) {
    return Os::WilliamsAccumulationDistribution(b.cursor, b.table, "R");
  });
  f.emplace_back("Momentum", [](Bars& b, int q) { return Os::Momentum(b.cursor, b["Close"], q, "R"); });
  f.emplace_back("FractalChaosOscillator",
                 [](Bars& b, int q) { return Os::FractalChaos(b.cursor, b.table, q, "R"); });
  f.emplace_back("ChandeMomentum",
                 [](Bars& b, int q) { return Os::ChandeMomentum(b.cursor, b["Close"], q, "R"); });
  // Only the first period varies; across the tables it falls below, between and above the fixed 13
  // and 26.
  f.emplace_back("MACD", [](Bars& b, int q) { return Os::MACD(b.cursor, b.table, q, 26, 13, "R"); });
  f.emplace_back("MACDHistogram",
                 [](Bars& b, int q) { return Os::MACDHistogram(b.cursor, b.table, q, 26, 13, "R"); });
  f.emplace_back("TRIX", [](Bars& b, int q) { return Os::TRIX(b.cursor, b["Close"], q, "R"); });
  f.emplace_back("Bollinger", [](Bars& b, int q) { return Bd::Bollinger(b.cursor, b["Close"], q, 2, 0); });
  for (int type = 0; type <= 7; ++type) {
    f.emplace_back("Envelope" + std::to_string(type), [type](Bars& b, int q) {
      // Here the periods come before the type, while ByType takes the type first. Both are ints,
      // so nothing but the order tells them apart.
      return Bd::Envelope(b.cursor, b["Close"], q, type, 5.0);
    });
  }
  f.emplace_back("FractalChaosBands",
                 [](Bars& b, int q) { return Bd::FractalChaos(b.cursor, b.table, q); });
  f.emplace_back("HighLowBands", [](Bars& b, int q) {
    return Bd::HighLow(b.cursor, b["High"], b["Low"], b["Close"], q);
  });
  return f;
}

// Each function's digest over tables of 0 to 400 records of the three kinds and
// periods from -1 to beyond the records.
inline std::vector<std::pair<std::string, std::uint64_t>> ResultDigests() {
  std::vector<std::unique_ptr<Bars>> tables;
  // Seven lengths by three kinds give 21 tables, seeded 39 to 59 in this order. A length inserted
  // in the middle would shift the seeds of all later tables.
  std::uint32_t seed = 39;
  for (const int n : {0, 1, 2, 3, 7, 30, 400}) {
    for (int kind = 0; kind <= 2; ++kind) tables.push_back(RandomBars(n, kind, seed++));
  }
  std::vector<std::pair<std::string, std::uint64_t>> digests;
  for (const auto& [name, function] : Functions()) {
    Digest digest;
    for (const auto& bars : tables) {
      // Nine calls per table, so 189 per function. Short tables repeat some periods: with two
      // records the last three are 1, 2 and 3.
      for (const int periods : {-1, 0, 1, 2, 5, 14, bars->n - 1, bars->n, bars->n + 1}) {
        // The returned table lives until the end of this statement, long enough to be hashed, and
        // is destroyed before the next call.
        digest.Add(function(*bars, periods).get());
        // The position a function leaves the cursor at counts as part of its result, since the
        // next call on these bars starts from it.
        digest.Add(bars->cursor.Position());
      }
    }
    digests.emplace_back(name, digest.Value());
  }
  return digests;
}

}  // namespace tadigest
