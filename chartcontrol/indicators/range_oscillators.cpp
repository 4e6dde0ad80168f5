// The oscillators that place a bar within the range of the bars before it: the
// stochastic, Williams %R, the ultimate oscillator and Aroon.
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

// Rates each close within the high-low range of its last pctKPeriods bars, averages that into %K
// and averages %K again into %D, both with maType. Positions run from 1 to n; when pctKPeriods is
// not between 1 and n - 1, no raw value is computed.
std::unique_ptr<TaTable> TaOscillators::Stochastic(TaCursor& cursor, const TaTable& input,
                                                   int pctKPeriods, int pctKSlowing,
                                                   int pctDPeriods, int maType) {
  const int n = cursor.RecordCount();
  auto raw = std::make_unique<TaColumn>(n, "%K");
  if (pctKPeriods >= 1 && pctKPeriods < n) {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    const TaColumnReader close(input.Column("Close"), n);
    double* out = raw->Data();
    // With 5 periods the first window ends at 6 and covers 2 to 6, so position 1 is not read.
    for (int k = pctKPeriods + 1; k <= n; ++k) {
      const int first = k - pctKPeriods + 1;
      double highest = high.At(first);
      double lowest = low.At(first);
      for (int j = first + 1; j <= k; ++j) {
        if (high.At(j) > highest) highest = high.At(j);
        if (low.At(j) < lowest) lowest = low.At(j);
      }
      // A highest of 20, a lowest of 10 and a close of 18 give 80.
      out[k] = (close.At(k) - lowest) / (highest - lowest) * 100.0;
    }
  }
  std::unique_ptr<TaTable> table;
  // Slowing below 2 would average nothing, so the raw column itself becomes %K. Either way the
  // table holds a column of that name for the %D average to look up; raw is empty after the move.
  if (pctKSlowing < 2) {
    table = std::make_unique<TaTable>();
    table->AddColumn(std::move(raw));
  } else {
    table = TaMovingAverages::ByTypeOrZeros(maType, cursor, *raw, pctKSlowing, "%K");
  }
  const auto signal =
      TaMovingAverages::ByTypeOrZeros(maType, cursor, *table->Find("%K"), pctDPeriods, "%D");
  // The average comes in a table of its own, so its column is moved over to return both lines
  // together.
  table->AddColumn(signal->RemoveColumn("%D"));
  cursor.MoveFirst();
  return table;
}

// Uses the same windows as Stochastic but measures down from the highest high, on a negative
// scale.
std::unique_ptr<TaTable> TaOscillators::WilliamsPctR(TaCursor& cursor, const TaTable& input,
                                                     int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  if (periods >= 1 && periods < n) {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    const TaColumnReader close(input.Column("Close"), n);
    double* out = column->Data();
    for (int k = periods + 1; k <= n; ++k) {
      const int first = k - periods + 1;
      double highest = 0.0;
      double lowest = low.At(first);
      for (int j = first; j <= k; ++j) {
        if (high.At(j) > highest) highest = high.At(j);
        if (low.At(j) < lowest) lowest = low.At(j);
      }
      // A highest of 20, a lowest of 10 and a close of 18 give 2 / 10 * -100 = -20.
      out[k] = (highest - close.At(k)) / (highest - lowest) * -100.0;
    }
  }
  cursor.MoveFirst();
  return table;
}

// Weighs the share of buying pressure in the true range over three window lengths. The longest
// cycle sets the first position for all three, so no value rests on a partly filled window.
std::unique_ptr<TaTable> TaOscillators::Ultimate(TaCursor& cursor, const TaTable& input, int cycle1,
                                                 int cycle2, int cycle3, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  const int longest = TaMathUtil::LargerOfInt(TaMathUtil::LargerOfInt(cycle1, cycle2), cycle3);
  if (cycle1 >= 1 && cycle2 >= 1 && cycle3 >= 1 && longest < n) {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    const TaColumnReader close(input.Column("Close"), n);
    // Buying pressure and true range per position, from 2 on.
    std::vector<double> pressure(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> range(static_cast<std::size_t>(n) + 1, 0.0);
    // Both quantities need the previous close, hence the start at 2. The sums stay clear of
    // position 1 as well: k is at least longest + 1, so k - cycle + 1 is at least 2.
    for (int j = 2; j <= n; ++j) {
      const double previousClose = close.At(j - 1);
      const double h = high.At(j);
      const double l = low.At(j);
      const double trueLow = previousClose > l ? l : previousClose;
      pressure[static_cast<std::size_t>(j)] = close.At(j) - trueLow;
      // The range is widened to take in a gap from the previous close: high 12, low 11 and
      // previous close 9 give 3, not 1.
      double r = h - l;
      if (h - previousClose > r) r = h - previousClose;
      if (previousClose - l > r) r = previousClose - l;
      range[static_cast<std::size_t>(j)] = r;
    }
    const auto ratio = [&](int k, int cycle) {
      double pressureSum = 0.0;
      double rangeSum = 0.0;
      for (int j = k - cycle + 1; j <= k; ++j) {
        pressureSum += pressure[static_cast<std::size_t>(j)];
        rangeSum += range[static_cast<std::size_t>(j)];
      }
      return std::pair{pressureSum, rangeSum};
    };
    double* out = column->Data();
    for (int k = longest + 1; k <= n; ++k) {
      const auto [bp1, tr1] = ratio(k, cycle1);
      const auto [bp2, tr2] = ratio(k, cycle2);
      const auto [bp3, tr3] = ratio(k, cycle3);
      // The weights 4, 2 and 1 add up to 7 and the factor is 100 / 7, so three ratios of 0.5 give
      // 50.
      out[k] = (2.0 * bp2 / tr2 + 4.0 * bp1 / tr1 + bp3 / tr3) * 14.285714285714285;
    }
  }
  cursor.MoveFirst();
  return table;
}

// Rates how recently the highest high and the lowest low occurred, looking at the current bar and
// the periods bars before it.
std::unique_ptr<TaTable> TaOscillators::Aroon(TaCursor& cursor, const TaTable& input, int periods) {
  const int n = cursor.RecordCount();
  TaColumn* up = nullptr;
  auto table = NewTaTable(n, "Aroon Up", up);
  TaColumn& down = table->AddColumn(std::make_unique<TaColumn>(n, "Aroon Down"));
  TaColumn& oscillator = table->AddColumn(std::make_unique<TaColumn>(n, "Aroon Oscillator"));
  if (periods >= 1 && periods < n) {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    for (int i = periods + 1; i <= n; ++i) {
      double highest = high.At(i);
      double lowest = low.At(i);
      int highAt = i;
      int lowAt = i;
      for (int g = i - periods; g < i; ++g) {
        // The strict comparison lets the current bar win a tie; among equal older bars the oldest
        // is kept.
        if (high.At(g) > highest) {
          highest = high.At(g);
          highAt = g;
        }
        if (low.At(g) < lowest) {
          lowest = low.At(g);
          lowAt = g;
        }
      }
      // With 4 periods at position 10, a high at 7 gives (4 - 3) / 4 * 100 = 25. The cast prevents
      // integer division.
      const double aroonUp = static_cast<double>(periods - (i - highAt)) / periods * 100.0;
      const double aroonDown = static_cast<double>(periods - (i - lowAt)) / periods * 100.0;
      up->Data()[i] = aroonUp;
      down.Data()[i] = aroonDown;
      oscillator.Data()[i] = aroonUp - aroonDown;
    }
  }
  (void)cursor;
  return table;
}

}  // namespace plotvane
