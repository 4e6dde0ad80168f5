/*
 * Computes five oscillators, each a pass over 1-based columns into a new table that the caller
 * owns. The functions share no state: the cursor gives the record count, and the values come from
 * the columns passed in. A function that needs earlier records starts its loop late enough for
 * them to exist and tells the table helper, where it uses one, the first position it will write.
 */
#include "chartcontrol/indicators/oscillators.h"

#include <cstdint>
#include <cstdlib>

#include "chartcontrol/indicators/fractals.h"
#include "chartcontrol/indicators/prime_search.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

std::unique_ptr<TaTable> TaOscillators::WilliamsAccumulationDistribution(TaCursor& cursor,
                                                                         const TaTable& table,
                                                                         const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto result = NewTaTableWrittenFrom(n, name, 2, column);
  double* out = column->Data();
  RunOverColumns(
      n,
      [&](auto read, auto readBack, const double* hs, const double* ls, const double* cs) {
        double previous = 0.0;
        double before = read(cs[1]);
        for (int i = 2; i <= n; ++i) {
          const double c = read(cs[i]);
          const double h = read(hs[i]);
          const double l = read(ls[i]);
          // The bar's range is stretched to take in the previous close, so a gap counts as
          // movement. With a previous close of 10 and a bar of high 12, low 11 and close 11.5,
          // trueLow is 10 and the amount is 11.5 - 10 = 1.5.
          const double trueHigh = h > before ? h : before;
          const double trueLow = l < before ? l : before;
          const double rise = c - trueLow;
          const double fall = c - trueHigh;
          const double amount = c > before ? rise : (c < before ? fall : 0.0);
          out[i] = previous + amount;
          // The next sum starts from readBack of the stored value, not from the sum as computed,
          // so whatever readBack changes carries into the later positions.
          previous = readBack(out[i]);
          before = c;
        }
      },
      table.Column("High"), table.Column("Low"), table.Column("Close"));
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaOscillators::Momentum(TaCursor& cursor, const TaColumn& x, int periods,
                                                 const std::string& name) {
  const int n = cursor.RecordCount();
  // Position P + 1 is not computed although x[1] exists.
  const bool fits = periods >= 1 && periods < n - 1;
  TaColumn* column = nullptr;
  // With n = 10 and 3 periods the writing starts at 5. With 9 periods nothing fits, and n + 1 = 11
  // says that no position will be written.
  auto table = NewTaTableWrittenFrom(n, name, fits ? periods + 2 : n + 1, column);
  if (fits) {
    const TaColumnReader reader(x, n);
    const double* v = reader.Data();
    double* out = column->Data();
    for (int i = periods + 2; i <= n; ++i) {
      const double old = v[i - periods];
      // An old value of 50 and a new one of 55 give (5 / 50 + 1) * 100 = 110; an unchanged value
      // gives 100.
      out[i] = ((v[i] - old) / old + 1.0) * 100.0;
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::FractalChaos(TaCursor& cursor, const TaTable& table,
                                                     int /*periods*/, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto result = NewTaTableWrittenFrom(n, name, 2, column);
  const TaColumnReader highReader(table.Column("High"), n);
  const TaColumnReader lowReader(table.Column("Low"), n);
  const double* high = highReader.Data();
  const double* low = lowReader.Data();
  double* out = column->Data();
  for (int i = 2; i <= n; ++i) {
    // A trough marks the position over a peak.
    out[i] = LowFractalAt(low, i) ? -1.0 : (HighFractalAt(high, i) ? 1.0 : 0.0);
  }
  return result;
}

std::unique_ptr<TaTable> TaOscillators::PrimeNumber(TaCursor& cursor, const TaColumn& x,
                                                    const std::string& name) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  TaColumn& column = table->AddColumn(std::make_unique<TaColumn>(n, name));
  const TaColumnReader reader(x, n);
  double* out = column.Data();
  int above = 0;
  for (int i = 1; i <= n; ++i) {
    const int v = PrimeSearchStart(reader.At(i));
    // The prime found for the previous position goes back in as the second argument, 0 at first.
    above = PrimeAtOrAbove(v, above);
    // The distances in 64 bits: near the int range's ends they do not fit in 32.
    const std::int64_t toBelow = std::int64_t{v} - PrimeAtOrBelow(v);
    const std::int64_t toAbove = std::int64_t{v} - above;
    // The sign shows the side: positive above the lower prime, negative below the upper one. For
    // 10 the distances are 3 (from 7) and -1 (from 11), so -1 is stored; for 9 they are 2 and -2,
    // and the strict comparison keeps 2. A prime gives 0.
    out[i] = static_cast<double>(std::llabs(toBelow) > std::llabs(toAbove) ? toAbove : toBelow);
  }
  return table;
}

std::unique_ptr<TaTable> TaOscillators::ChandeMomentum(TaCursor& cursor, const TaColumn& x,
                                                       int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  TaColumn& out = table->AddColumn(std::make_unique<TaColumn>(n, name));
  if (periods >= 1 && periods < n) {
    const TaColumnReader values(x, n);
    const double* v = values.Data();
    double* result = out.Data();
    for (int k = periods + 1; k <= n; ++k) {
      double rises = 0.0;
      double falls = 0.0;
      // The first window, at k = periods + 1, starts at j = 2, so the lowest value read is v[1].
      // The sums are built afresh for each k, which costs n times periods steps but carries no
      // rounding error from one window to the next.
      for (int j = k - periods + 1; j <= k; ++j) {
        const double now = v[j];
        const double before = v[j - 1];
        if (now > before) {
          rises += now - before;
        } else if (now < before) {
          falls += before - now;
        }
      }
      const double total = rises + falls;
      // Neither sum can be negative, so the total is 0 only when no move was counted. Rises of 3
      // and falls of 1 give 2 * 100 / 4 = 50.
      result[k] = total != 0.0 ? (rises - falls) * 100.0 / total : kTaNullValue;
    }
  }
  cursor.MoveFirst();
  return table;
}

}  // namespace plotvane
