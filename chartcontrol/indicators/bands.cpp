/*
 * Computes band lines as table columns with positions from 1 to n, the cursor's record count.
 * Bollinger, Envelope and HighLow build on moving averages; FractalChaos steps its bands at
 * confirmed peaks and troughs, and PrimeNumber searches primes record by record. The returned
 * table owns its columns, while raw data pointers are used only inside a function, as long as the
 * table, column or reader behind them lives.
 */
#include "chartcontrol/indicators/bands.h"

#include <string>

#include "chartcontrol/indicators/fractals.h"
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/price_stats.h"
#include "chartcontrol/indicators/prime_search.h"

namespace plotvane {

namespace {

TaColumn& AddColumn(TaTable& table, int records, std::string_view name) {
  return table.AddColumn(std::make_unique<TaColumn>(records, std::string(name)));
}

// The VIDYA column of x over P, taken out of its table and renamed.
std::unique_ptr<TaColumn> VidyaColumn(TaCursor& cursor, const TaColumn& x, int periods,
                                      std::string_view name) {
  const std::string column(name);
  // One name both labels the column and finds it again; removing it passes ownership to the
  // caller, and the rest of the VIDYA table is dropped.
  std::unique_ptr<TaTable> vidya =
      TaMovingAverages::VIDYA(cursor, x, periods, kHighLowBandsR2Scale, column);
  return vidya->RemoveColumn(column);
}

}  // namespace

std::unique_ptr<TaTable> TaBands::Bollinger(TaCursor& cursor, const TaColumn& x, int periods,
                                            int deviations, int maType) {
  // The spread is the price statistics' standard deviation about the average
  // at each position, whatever its type, divided by P.
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table =
      TaPriceStats::StandardDeviation(cursor, x, periods, deviations, maType, "Spread");
  if (table == nullptr) return nullptr;
  // Taken out so that the spread is not part of the result; the local pointer keeps its data alive
  // for the loop.
  const std::unique_ptr<TaColumn> spreadColumn = table->RemoveColumn("Spread");
  TaColumn& median = *table->Find("Temp");
  median.SetName(std::string(kBollingerMedian));
  // A band needs a position after P. With n = 100 and P = 14, writing starts at 15; with P = 100
  // the start becomes 101, past the end, and both bands stay 0.
  const bool fits = periods >= 1 && periods < n;
  const int written = fits ? periods + 1 : n + 1;
  auto bottomColumn = NewTaColumnWrittenFrom(n, std::string(kBollingerBottom), written);
  auto topColumn = NewTaColumnWrittenFrom(n, std::string(kBollingerTop), written);
  if (fits) {
    const double* m = median.Data();
    const double* spread = spreadColumn->Data();
    double* bottom = bottomColumn->Data();
    double* top = topColumn->Data();
    // The spread already includes the deviation factor and the division by P: a median of 50 and a
    // spread of 3 give 47 and 53.
    for (int i = periods + 1; i <= n; ++i) {
      const double middle = TaColumn::AsRead(m[i]);
      const double f = TaColumn::AsRead(spread[i]);
      bottom[i] = middle - f;
      top[i] = middle + f;
    }
  }
  table->AddColumn(std::move(bottomColumn));
  table->AddColumn(std::move(topColumn));
  return table;
}

std::unique_ptr<TaTable> TaBands::Envelope(TaCursor& cursor, const TaColumn& x, int periods,
                                           int maType, double shift) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table = TaMovingAverages::ByType(maType, cursor, x, periods, "Temp");
  if (table == nullptr) return nullptr;
  // Turns percent into a fraction: a shift of 5 makes k 0.05, so an average of 200 gives 210 and
  // 190.
  const double k = shift * 0.01;
  const double* average = table->Find("Temp")->Data();
  // Both columns can start unfilled, because the loop writes each position from 1 to n.
  auto topColumn = std::make_unique<TaColumn>(n, std::string(kEnvelopeTop), TaColumn::Unfilled{});
  auto bottomColumn =
      std::make_unique<TaColumn>(n, std::string(kEnvelopeBottom), TaColumn::Unfilled{});
  double* top = topColumn->Data();
  double* bottom = bottomColumn->Data();
  for (int i = 1; i <= n; ++i) {
    const double t = TaColumn::AsRead(average[i]);
    top[i] = t + k * t;
    bottom[i] = t - k * t;
  }
  table->AddColumn(std::move(topColumn));
  table->AddColumn(std::move(bottomColumn));
  return table;
}

std::unique_ptr<TaTable> TaBands::HighLow(TaCursor& cursor, const TaColumn& high,
                                          const TaColumn& low, const TaColumn& close, int periods) {
  auto table = std::make_unique<TaTable>();
  table->AddColumn(VidyaColumn(cursor, high, periods, kHighLowTop));
  // Integer halving: 14 periods give 7, and 7 give 3. HighLowBands asks for at least 6, so its
  // calls do not reach 0 here.
  table->AddColumn(VidyaColumn(cursor, close, periods / 2, kHighLowMedian));
  table->AddColumn(VidyaColumn(cursor, low, periods, kHighLowBottom));
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaBands::FractalChaos(TaCursor& cursor, const TaTable& table,
                                               int periods) {
  const int n = cursor.RecordCount();
  const TaColumnReader highReader(table.Column("High"), n);
  const TaColumnReader lowReader(table.Column("Low"), n);
  const double* high = highReader.Data();
  const double* low = lowReader.Data();

  TaColumn third(n, "M", TaColumn::Unfilled{});
  double* m = third.Data();
  for (int i = 1; i <= n; ++i) {
    m[i] = (TaColumn::AsRead(high[i]) + TaColumn::AsRead(low[i])) * 0.3333333333333333;
  }
  const std::unique_ptr<TaTable> averageTable =
      TaMovingAverages::Simple(cursor, third, periods, "A");
  const double* average = averageTable->Find("A")->Data();

  auto result = std::make_unique<TaTable>();
  double* upper = result->AddColumn(NewTaColumnWrittenFrom(n, std::string(kFractalHigh), 1)).Data();
  double* lower = result->AddColumn(NewTaColumnWrittenFrom(n, std::string(kFractalLow), 1)).Data();
  // The markers: a peak's high lifted by the average, a trough's low. A band
  // moves where the confirmed marker equals its own, which also happens where
  // the two markers are equal or 0.
  const auto upperMarker = [&](int i) {
    return TaColumn::AsRead(average[i]) + FractalLag(high, i, 2);
  };
  // Position 1 has no predecessor to carry over, so it is set before the loop; with no records
  // nothing is written.
  if (n >= 1) {
    upper[1] = upperMarker(1);
    lower[1] = FractalLag(low, 1, 2);
  }
  for (int i = 2; i <= n; ++i) {
    const double up = upperMarker(i);
    const double down = FractalLag(low, i, 2);
    // The trough is tried only when the peak gave 0. With an average of 7, a lagged high of 12 and
    // a lagged low of 9, a peak gives 19, which moves the upper band to 12 and carries the lower;
    // a trough alone gives 9 and moves the lower band to 9.
    double found = HighFractalAt(high, i) ? up : 0.0;
    if (found == 0.0) found = LowFractalAt(low, i) ? down : 0.0;
    upper[i] = found == up ? FractalLag(high, i, 2) : TaColumn::AsRead(upper[i - 1]);
    lower[i] = found == down ? down : TaColumn::AsRead(lower[i - 1]);
  }
  // Done after the stepping, so that the loop above carries plain 0 values rather than
  // kTaNullValue.
  for (int i = 2; i <= n; ++i) {
    if (TaColumn::AsRead(upper[i]) == 0.0) upper[i] = kTaNullValue;
    if (TaColumn::AsRead(lower[i]) == 0.0) lower[i] = kTaNullValue;
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaBands::PrimeNumber(TaCursor& cursor, const TaColumn& high,
                                              const TaColumn& low) {
  const int n = cursor.RecordCount();
  auto result = std::make_unique<TaTable>();
  double* top = AddColumn(*result, n, kPrimeTop).Data();
  double* bottom = AddColumn(*result, n, kPrimeBottom).Data();
  const TaColumnReader highs(high, n);
  const TaColumnReader lows(low, n);
  int above = 0;
  for (int i = 1; i <= n; ++i) {
    // A high of 24.6 gives 29, and one of 7.5 is searched from 70 and gives 71. The last top is
    // passed back in for highs whose whole part is 0; the bottom band carries nothing over.
    above = PrimeAtOrAbove(PrimeSearchStart(highs.At(i)), above);
    top[i] = above;
    bottom[i] = PrimeAtOrBelow(PrimeSearchStart(lows.At(i)));
  }
  return result;
}

}  // namespace plotvane
