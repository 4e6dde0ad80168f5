// The oscillators of trend strength, range size and volume flow: true range,
// directional movement, parabolic SAR, Chaikin volatility, ease of movement,
// the volume oscillator and the vertical horizontal filter.
#include <cmath>

#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {

// The true range of position i >= 2 from the high, low and close, each value
// taken through `read`.
template <typename Read>
double TrueRangeAt(const double* high, const double* low, const double* close, int i, Read read) {
  // The result is the largest of high minus low and the two distances from the previous close.
  // High 12, low 10 and previous close 15 give 2, 3 and 5, so 5. Position 1 is excluded because
  // its previous close would be the spare entry 0.
  const double h = read(high[i]);
  const double l = read(low[i]);
  const double previousClose = read(close[i - 1]);
  // Chosen values rather than jumps, so that positions go together.
  const double spread = h - l;
  // A high below the low counts as a spread of 0, leaving the distances to the previous close to
  // decide.
  double range = spread > 0.0 ? spread : 0.0;
  const double up = std::fabs(h - previousClose);
  const double down = std::fabs(previousClose - l);
  range = up > range ? up : range;
  return down > range ? down : range;
}

}  // namespace

std::unique_ptr<TaTable> TaOscillators::TrueRange(TaCursor& cursor, const TaTable& input,
                                                  const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  // Only position 1 is zeroed here; positions 2 to n hold unspecified values until the loop below
  // writes them, so that loop must not skip any.
  auto table = NewTaTableWrittenFrom(n, name, 2, column);
  double* out = column->Data();
  RunOverColumns(
      n,
      [&](auto read, auto, const double* h, const double* l, const double* c) {
        for (int i = 2; i <= n; ++i) out[i] = TrueRangeAt(h, l, c, i, read);
      },
      input.Column("High"), input.Column("Low"), input.Column("Close"));
  cursor.MoveFirst();
  return table;
}

// Smooths the true range and the upward and downward moves over the same periods, relates each
// move to the range for DI+ and DI-, derives DX from the distance between those two, and smooths
// DX into ADX. The cursor supplies the record count and is left at the first record.
std::unique_ptr<TaTable> TaOscillators::DirectionalMovement(TaCursor& cursor, const TaTable& input,
                                                            int periods) {
  const int n = cursor.RecordCount();
  // The temporary table dies at the end of this statement, so the column is taken out of it to
  // survive. The name must match the one just passed in, or the result is null and is dereferenced
  // below.
  const std::unique_ptr<TaColumn> trueRange = TrueRange(cursor, input, "TR")->RemoveColumn("TR");
  std::unique_ptr<TaColumn> rangeSum =
      TaMovingAverages::WellesWilder(*trueRange, periods, "TRSum")->RemoveColumn("TRSum");

  TaColumn upMoves(n, "UpDMI");
  TaColumn downMoves(n, "DnDMI");
  {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    double* up = upMoves.Data();
    double* down = downMoves.Data();
    for (int i = 2; i <= n; ++i) {
      const double rise = high.At(i) - high.At(i - 1);
      const double fall = low.At(i - 1) - low.At(i);
      // At most one side gets a move, the larger one. Highs 10 then 12 and lows 8 then 7 give rise
      // 2 and fall 1, so up is 2 and down 0. Once the case of two negatives is gone, the larger is
      // at least 0, so no negative move is stored.
      if ((rise < 0.0 && fall < 0.0) || rise == fall) {
        up[i] = 0.0;
        down[i] = 0.0;
      } else if (rise > fall) {
        up[i] = rise;
        down[i] = 0.0;
      } else {
        up[i] = 0.0;
        down[i] = fall;
      }
    }
  }
  // The tables are kept alive because the readers further down may point straight into their
  // columns.
  const auto upSum = TaMovingAverages::WellesWilder(upMoves, periods, "DM+Sum");
  const auto downSum = TaMovingAverages::WellesWilder(downMoves, periods, "DM-Sum");

  auto adx = std::make_unique<TaColumn>(n, "ADX");
  auto dx = std::make_unique<TaColumn>(n, "DX");
  auto diMinus = std::make_unique<TaColumn>(n, "DI-");
  auto diPlus = std::make_unique<TaColumn>(n, "DI+");
  {
    // The indexes stay in doubles: a zero range sum gives an infinite or
    // undefined quotient, which reads back as the null value.
    const TaColumnReader ranges(*rangeSum, n);
    const TaColumnReader ups(upSum->Column("DM+Sum"), n);
    const TaColumnReader downs(downSum->Column("DM-Sum"), n);
    double* plus = diPlus->Data();
    double* minus = diMinus->Data();
    for (int i = 2; i <= n; ++i) {
      // Rounded down to a whole number: a move sum of 3 over a range sum of 8 is 37.5 and gives
      // 37.
      plus[i] = std::floor(ups.At(i) * 100.0 / ranges.At(i));
      minus[i] = std::floor(downs.At(i) * 100.0 / ranges.At(i));
    }
    double* index = dx->Data();
    for (int i = 2; i <= n; ++i) {
      // Reading through AsRead turns an infinite or undefined index into the null value before it
      // enters the sums. If both are null, the difference is 0 and DX stays 0.0.
      const double p = TaColumn::AsRead(plus[i]);
      const double m = TaColumn::AsRead(minus[i]);
      const double difference = std::fabs(p - m);
      const double sum = p + m;
      // DI values of 30 and 10 give 20 / 40 * 100 = 50. When the two are equal or their sum is not
      // positive, the 0.0 from the column's constructor stands.
      if (difference > 0.0 && sum > 0.0) index[i] = std::floor(difference / sum * 100.0);
    }
    // Keeps the divisor at 1 or more; with periods at or above n there is no position to compute
    // and ADX stays 0.0.
    if (periods >= 1 && periods < n) {
      double* average = adx->Data();
      // The average builds up from the 0.0 at position periods, so early values are low. Adding
      // 0.5 before the floor rounds to the nearest whole: with 14 periods, DX 56 and previous ADX
      // 20, (56 + 13 * 20) / 14 is about 22.57 and gives 23.
      for (int i = periods + 1; i <= n; ++i) {
        average[i] = std::floor(
            (TaColumn::AsRead(index[i]) + (periods - 1.0) * TaColumn::AsRead(average[i - 1])) /
                periods +
            0.5);
      }
    }
  }
  auto table = std::make_unique<TaTable>();
  table->AddColumn(std::move(adx));
  table->AddColumn(std::move(dx));
  table->AddColumn(std::move(rangeSum));
  table->AddColumn(std::move(diMinus));
  table->AddColumn(std::move(diPlus));
  cursor.MoveFirst();
  return table;
}

// Walks the bars once, carrying the direction, the stop, the extreme of the current run and the
// acceleration factor. Each stop moves toward the extreme by the factor's share of the distance,
// and a bar that crosses the stop reverses the direction.
std::unique_ptr<TaTable> TaOscillators::ParabolicSAR(TaCursor& cursor, const TaColumn& high,
                                                     const TaColumn& low, double minFactor,
                                                     double maxFactor, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTableWrittenFrom(n, name, 2, column);
  // The stops start from the first two bars; with fewer there is nothing to
  // compute and nothing is read.
  if (n < 2) {
    cursor.MoveFirst();
    return table;
  }
  const auto stops = [&](const double* highs, const double* lows) {
    // Both read through TaColumn::AsRead.
    const auto h = [highs](int i) { return TaColumn::AsRead(highs[i]); };
    const auto l = [lows](int i) { return TaColumn::AsRead(lows[i]); };
    // Starts short only when the low rose more than the high: lows 8 then 9 with highs 12 and 12
    // start short, while a tie starts long. The first bar then supplies both the stop and the
    // extremes.
    bool isLong = !(l(2) - l(1) > h(2) - h(1));
    double sar = isLong ? l(1) : h(1);
    double longExtreme = h(1);
    double shortExtreme = l(1);
    double factor = minFactor;
    double* out = column->Data();
    for (int i = 2; i <= n; ++i) {
      // The factor and the extreme are taken before this bar can change them, so a new high at bar
      // i affects the stop from bar i + 1 on.
      const double step = factor;
      if (isLong) {
        const double extreme = longExtreme;
        if (h(i) > longExtreme) {
          longExtreme = h(i);
          // Raised once per new extreme, and no longer once the step has reached maxFactor.
          if (step < maxFactor) factor = step + minFactor;
        }
        // A stop of 8, an extreme of 12 and a step of 0.02 give 8.08.
        sar += step * (extreme - sar);
        // On a reversal the stop jumps to the extreme the run had before this bar, and the factor
        // starts over. The extreme of the new direction begins at this bar's low.
        if (l(i) < sar) {
          sar = extreme;
          shortExtreme = l(i);
          factor = minFactor;
          // Not read while short; the reversal back to long sets it from that bar's high.
          longExtreme = 0.0;
          isLong = false;
        }
      } else {
        const double extreme = shortExtreme;
        if (l(i) < shortExtreme) {
          shortExtreme = l(i);
          if (step < maxFactor) factor = step + minFactor;
        }
        // The short side uses the same formula; the extreme lies below the stop, so the stop moves
        // down.
        sar += step * (extreme - sar);
        if (h(i) > sar) {
          sar = extreme;
          longExtreme = h(i);
          factor = minFactor;
          shortExtreme = 0.0;
          isLong = true;
        }
      }
      out[i] = sar;
    }
  };
  // The pass reads each value through AsRead itself, so columns that are long enough need no
  // separate check or copy.
  if (high.HoldsRecords(n) && low.HoldsRecords(n)) {
    stops(high.Data(), low.Data());
  } else {
    // The temporary readers live until the call returns, which covers the whole pass. Applying
    // AsRead again to their values changes nothing.
    stops(TaColumnReader(high, n).Data(), TaColumnReader(low, n).Data());
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::ChaikinVolatility(TaCursor& cursor, const TaTable& input,
                                                          int periods, int rateOfChange, int maType,
                                                          const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn ranges(n, "HL");
  {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    double* out = ranges.Data();
    for (int i = 1; i <= n; ++i) out[i] = high.At(i) - low.At(i);
  }
  const auto average = TaMovingAverages::ByTypeOrZeros(maType, cursor, ranges, periods, "HLMA");
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  // A rate at or above the record count leaves no earlier average to compare with, and the column
  // keeps its zeros.
  if (rateOfChange >= 0 && rateOfChange < n) {
    const TaColumnReader averages(average->Column("HLMA"), n);
    double* out = column->Data();
    double value = 0.0;
    // The first position is the one whose earlier partner is record 1: with a rate of 2, position
    // 3 is compared with position 1.
    for (int i = rateOfChange + 1; i <= n; ++i) {
      const double earlier = averages.At(i - rateOfChange);
      const double now = averages.At(i);
      // Averages of 4 earlier and 5 now give 25. A zero on either side repeats the last value
      // instead, which also avoids dividing by zero.
      if (earlier != 0.0 && now != 0.0) value = (now - earlier) / earlier * 100.0;
      out[i] = value;
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::EaseOfMovement(TaCursor& cursor, const TaTable& input,
                                                       int periods, int maType,
                                                       const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn moves(n, "EMV");
  {
    const TaColumnReader high(input.Column("High"), n);
    const TaColumnReader low(input.Column("Low"), n);
    const TaColumnReader volume(input.Column("Volume"), n);
    double* out = moves.Data();
    double boxRatio = 0.0;
    for (int i = 2; i <= n; ++i) {
      // The move of the bar's midpoint: 12 and 10 after a midpoint of 10 give 1. With a range of 2
      // and a volume of 50000 the box ratio is 25000, and the result is 1 / 25000 * 10000 = 0.4.
      const double move = (high.At(i) + low.At(i)) * 0.5 - (high.At(i - 1) + low.At(i - 1)) * 0.5;
      const double range = high.At(i) - low.At(i);
      // A bar whose high equals its low keeps the ratio of the bar before, since its own would
      // divide by zero. While the ratio is still 0, the quotient below is infinite or undefined
      // and reads back as the null value.
      if (range != 0.0) boxRatio = volume.At(i) / range;
      out[i] = move / boxRatio * 10000.0;
    }
  }
  const auto average = TaMovingAverages::ByTypeOrZeros(maType, cursor, moves, periods, "MA");
  std::unique_ptr<TaColumn> column = average->RemoveColumn("MA");
  // The average was made under the working name "MA"; callers look the column up by the name they
  // passed.
  column->SetName(name);
  auto table = std::make_unique<TaTable>();
  table->AddColumn(std::move(column));
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::VolumeOscillator(TaCursor& cursor, const TaColumn& x,
                                                         int shortTerm, int longTerm,
                                                         int pointsOrPercent,
                                                         const std::string& name) {
  const int n = cursor.RecordCount();
  const auto shortAverage = TaMovingAverages::Simple(cursor, x, shortTerm, "MA1");
  const auto longAverage = TaMovingAverages::Simple(cursor, x, longTerm, "MA2");
  const TaColumnReader shorter(shortAverage->Column("MA1"), n);
  const TaColumnReader longer(longAverage->Column("MA2"), n);
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  double* out = column->Data();
  // Declared outside the loop because in percent mode a long average that is not positive repeats
  // the last value.
  double value = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (pointsOrPercent == 1) {
      value = shorter.At(i) - longer.At(i);
    } else if (pointsOrPercent == 2 && longer.At(i) > 0.0) {
      // Averages of 120 and 80 give 50 here, against 40 in points mode.
      value = (shorter.At(i) - longer.At(i)) / longer.At(i) * 100.0;
    }
    out[i] = value;
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::VerticalHorizontalFilter(TaCursor& cursor,
                                                                 const TaColumn& x, int periods,
                                                                 const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  if (periods >= 1 && periods < n) {
    const TaColumnReader values(x, n);
    double* out = column->Data();
    // Starts at periods + 1 because the window's first move needs the value before it, at k -
    // periods, which must be record 1 or later.
    for (int k = periods + 1; k <= n; ++k) {
      double lowest = values.At(k - periods + 1);
      double highest = 0.0;
      double moves = 0.0;
      // With 3 periods and values 10, 12, 11 and 14, position 4 covers 12, 11 and 14: the span is
      // 14 - 11 = 3, the moves are 2 + 1 + 3 = 6, and the result is 0.5.
      for (int j = k - periods + 1; j <= k; ++j) {
        const double v = values.At(j);
        if (v < lowest) lowest = v;
        if (v > highest) highest = v;
        moves += std::fabs(v - values.At(j - 1));
      }
      // A window without any move divides by 0; the quotient is not finite and reads back as the
      // null value.
      out[k] = std::fabs((highest - lowest) / moves);
    }
  }
  cursor.MoveFirst();
  return table;
}

}  // namespace plotvane
