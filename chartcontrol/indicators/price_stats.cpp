/*
 * Turns columns of bar values into new result tables, and tests integers for primality by trial
 * division. The per-bar prices share one template that applies a formula position by position; the
 * highest and lowest value share another that scans a trailing window with a comparison passed in.
 * The rates of change and the deviation have loops of their own. Positions run from 1 to n, with n
 * taken from the cursor, and periods that leave no position to fill give a result column without
 * computed values.
 */
#include "chartcontrol/indicators/price_stats.h"

#include <cmath>

#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {

// StandardDeviation names the average's column with this and then finds it again by it, so both
// uses must keep the same name.
constexpr std::string_view kAverageColumn = "Temp";

// `out` points into a column that the returned table owns, so it may be used only while that table
// lives.
std::unique_ptr<TaTable> TableWithColumn(int records, const std::string& name, double*& out) {
  TaColumn* column = nullptr;
  auto table = NewTaTable(records, name, column);
  out = column->Data();
  return table;
}

// One value per position from the input's columns of those names (`price`
// takes their values in that order), each position written once.
template <typename Price, typename... Names>
std::unique_ptr<TaTable> PerBar(TaCursor& cursor, const TaTable& input, const std::string& name,
                                Price price, Names... columns) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTableWrittenFrom(n, name, 1, column);
  double* out = column->Data();
  // The values reach `price` in the order of the column names, so a formula's parameters and the
  // names in its call must change together: h - l needs "High" before "Low".
  RunOverColumns(
      n,
      [&](auto read, auto, const auto*... values) {
        for (int i = 1; i <= n; ++i) out[i] = price(read(values[i])...);
      },
      input.Column(columns)...);
  cursor.MoveFirst();
  return table;
}

// The extreme of the P + 1 values up to each position from P + 1 on, `better`
// telling whether a value beats the one kept.
template <typename Better>
std::unique_ptr<TaTable> WindowExtreme(TaCursor& cursor, const TaColumn& x, int periods,
                                       const std::string& name, Better better) {
  const int n = cursor.RecordCount();
  // Some i up to n must have i - P of at least 1. With n = 10, P = 9 fills position 10 alone and P
  // = 10 fills none; a negative P would index beyond i.
  const bool fits = periods >= 0 && periods < n;
  TaColumn* column = nullptr;
  auto table = NewTaTableWrittenFrom(n, name, fits ? periods + 1 : n + 1, column);
  if (!fits) return table;
  double* out = column->Data();
  const TaColumnReader source(x, n);
  const double* v = source.Data();
  // A tie keeps the old extreme, and so does a comparison with a NaN, which is false either way. A
  // NaN that starts a window therefore stays its result, while a later one is passed over.
  const auto keep = [better](double value, double extreme) {
    return better(value, extreme) ? value : extreme;
  };
  // Four positions go together so that their searches overlap; each still
  // walks its window from the oldest value on.
  int i = periods + 1;
  // The bound n - 3 keeps i + 3 inside the column. With P = 2 and n = 9, one block fills positions
  // 3 to 6 and the loop after it fills 7, 8 and 9.
  for (; i <= n - 3; i += 4) {
    double e0 = v[i - periods], e1 = v[i + 1 - periods];
    double e2 = v[i + 2 - periods], e3 = v[i + 3 - periods];
    // The last step, k = P, reaches the position itself. With P = 0 the loop does not run and a
    // value is its own extreme.
    for (int k = 1; k <= periods; ++k) {
      e0 = keep(v[i - periods + k], e0);
      e1 = keep(v[i + 1 - periods + k], e1);
      e2 = keep(v[i + 2 - periods + k], e2);
      e3 = keep(v[i + 3 - periods + k], e3);
    }
    out[i] = e0;
    out[i + 1] = e1;
    out[i + 2] = e2;
    out[i + 3] = e3;
  }
  for (; i <= n; ++i) {
    double extreme = v[i - periods];
    for (int j = i - periods + 1; j <= i; ++j) extreme = keep(v[j], extreme);
    out[i] = extreme;
  }
  return table;
}

}  // namespace

std::unique_ptr<TaTable> TaPriceStats::HighMinusLow(TaCursor& cursor, const TaTable& input,
                                                    const std::string& name) {
  return PerBar(
      cursor, input, name, [](double h, double l) { return h - l; }, "High", "Low");
}

std::unique_ptr<TaTable> TaPriceStats::MedianPrice(TaCursor& cursor, const TaTable& input,
                                                   const std::string& name) {
  return PerBar(
      cursor, input, name, [](double h, double l) { return (h + l) * 0.5; }, "High", "Low");
}

std::unique_ptr<TaTable> TaPriceStats::TypicalPrice(TaCursor& cursor, const TaTable& input,
                                                    const std::string& name) {
  return PerBar(
      cursor, input, name,
      [](double h, double l, double c) { return (h + (l + c)) * 0.3333333333333333; }, "High",
      "Low", "Close");
}

std::unique_ptr<TaTable> TaPriceStats::WeightedClose(TaCursor& cursor, const TaTable& input,
                                                     const std::string& name) {
  // A bar with H = 12, L = 8 and C = 11 gives (12 + (8 + 22)) * 0.25 = 10.5.
  return PerBar(
      cursor, input, name, [](double h, double l, double c) { return (h + (l + (c + c))) * 0.25; },
      "High", "Low", "Close");
}

std::unique_ptr<TaTable> TaPriceStats::VolumeROC(TaCursor& cursor, const TaColumn& x, int periods,
                                                 const std::string& name) {
  const int n = cursor.RecordCount();
  double* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  if (periods >= 0 && periods < n) {
    const TaColumnReader source(x, n);
    const double* v = source.Data();
    // Kept outside the loop so that a zero old value can repeat it. With P = 1 and volumes 100,
    // 150, 0, 90, positions 2 and 3 get 50 and -100, and position 4, whose old value is 0, gets
    // -100 again.
    double rate = 0.0;
    for (int i = periods + 1; i <= n; ++i) {
      const double old = TaColumn::AsRead(v[i - periods]);
      if (old != 0.0) rate = (TaColumn::AsRead(v[i]) - old) / old * 100.0;
      out[i] = rate;
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaPriceStats::PriceROC(TaCursor& cursor, const TaColumn& x, int periods,
                                                const std::string& name) {
  const int n = cursor.RecordCount();
  const bool fits = periods >= 0 && periods < n;
  TaColumn* column = nullptr;
  auto table = NewTaTableWrittenFrom(n, name, fits ? periods + 1 : n + 1, column);
  if (fits) {
    double* out = column->Data();
    // Nothing is carried from one position to the next, unlike in VolumeROC. With P = 2 and values
    // 50, 55, 60, position 3 gets (60 - 50) / 50 * 100 = 20.
    RunOverColumns(
        n,
        [&](auto read, auto, const double* v) {
          for (int i = periods + 1; i <= n; ++i) {
            const double old = read(v[i - periods]);
            out[i] = (read(v[i]) - old) / old * 100.0;
          }
        },
        x);
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaPriceStats::StandardDeviation(TaCursor& cursor, const TaColumn& x,
                                                         int periods, int deviations, int maType,
                                                         const std::string& name) {
  const int n = cursor.RecordCount();
  // Comes first because its table becomes the result table and its column supplies the mean for
  // the loop below.
  std::unique_ptr<TaTable> table =
      TaMovingAverages::ByType(maType, cursor, x, periods, std::string(kAverageColumn));
  if (table == nullptr) return nullptr;
  // The average's last column is "Temp"; an earlier column of that name cannot
  // be among the regression's or the momentum's.
  const TaColumnReader average(*table->Find(kAverageColumn), n);
  // P must be at least 1 here, where the other functions accept 0, because the sum is divided by
  // P.
  const bool fits = periods >= 1 && periods < n;
  auto result = NewTaColumnWrittenFrom(n, name, fits ? periods + 1 : n + 1);
  if (fits) {
    // Both read as Value reads them.
    const TaColumnReader source(x, n);
    const double* v = source.Data();
    const double* m = average.Data();
    double* out = result->Data();
    for (int i = periods + 1; i <= n; ++i) {
      // One average, the one at i, serves the whole window. For a type other than the simple
      // average it need not be the window's own mean, so the result is then a spread around that
      // average.
      const double mean = m[i];
      double sum = 0.0;
      for (int j = i - periods + 1; j <= i; ++j) {
        const double distance = v[j] - mean;
        sum += distance * distance;
      }
      // Divides by P, not P - 1. With P = 2, deviations 2, window 4 and 8 and average 6, the sum
      // is 8, the root of 8 / 2 is 2, and the result is 4.
      out[i] = std::sqrt(sum / periods) * deviations;
    }
  }
  table->AddColumn(std::move(result));
  return table;
}

std::unique_ptr<TaTable> TaPriceStats::HighestValue(TaCursor& cursor, const TaColumn& x,
                                                    int periods, const std::string& name) {
  return WindowExtreme(cursor, x, periods, name, [](double a, double b) { return a > b; });
}

std::unique_ptr<TaTable> TaPriceStats::LowestValue(TaCursor& cursor, const TaColumn& x, int periods,
                                                   const std::string& name) {
  return WindowExtreme(cursor, x, periods, name, [](double a, double b) { return a < b; });
}

bool TaPriceStats::IsPrime(int x) {
  if (x <= 3) return true;
  // With multiples of 2 and 3 gone, a remaining prime divisor must lie one below or one above a
  // multiple of 6.
  if (x % 2 == 0 || x % 3 == 0) return false;
  // The extra one is a margin above the root and never lets x be divided by itself: for 5, the
  // smallest x to get here, the limit is 3.
  const double limit = std::floor(std::sqrt(static_cast<double>(x)) + 1.0);
  int step = 2;
  // The step alternates between 2 and 4, giving 5, 7, 11, 13, 17. For 49 the limit is 8, 5 leaves
  // a remainder and 7 divides it, so it is not prime.
  for (long long divisor = 5; divisor <= limit; divisor += step, step = 6 - step) {
    if (x % divisor == 0) return false;
  }
  return true;
}

}  // namespace plotvane
