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
  const std::unique_ptr<TaColumn> spread = table->RemoveColumn("Spread");
  TaColumn& median = *table->Find("Temp");
  median.SetName(std::string(kBollingerMedian));
  auto bottom = std::make_unique<TaColumn>(n, std::string(kBollingerBottom));
  auto top = std::make_unique<TaColumn>(n, std::string(kBollingerTop));
  if (periods >= 1) {
    for (int i = periods + 1; i <= n; ++i) {
      const double m = median.Value(i);
      const double f = spread->Value(i);
      bottom->SetValue(i, m - f);
      top->SetValue(i, m + f);
    }
  }
  table->AddColumn(std::move(bottom));
  table->AddColumn(std::move(top));
  return table;
}

std::unique_ptr<TaTable> TaBands::Envelope(TaCursor& cursor, const TaColumn& x, int periods,
                                           int maType, double shift) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table = TaMovingAverages::ByType(maType, cursor, x, periods, "Temp");
  if (table == nullptr) return nullptr;
  const double k = shift * 0.01;
  const TaColumn& average = *table->Find("Temp");
  auto top = std::make_unique<TaColumn>(n, std::string(kEnvelopeTop));
  auto bottom = std::make_unique<TaColumn>(n, std::string(kEnvelopeBottom));
  for (int i = 1; i <= n; ++i) {
    const double t = average.Value(i);
    top->SetValue(i, t + k * t);
    bottom->SetValue(i, t - k * t);
  }
  table->AddColumn(std::move(top));
  table->AddColumn(std::move(bottom));
  return table;
}

std::unique_ptr<TaTable> TaBands::HighLow(TaCursor& cursor, const TaColumn& high,
                                          const TaColumn& low, const TaColumn& close, int periods) {
  auto table = std::make_unique<TaTable>();
  table->AddColumn(VidyaColumn(cursor, high, periods, kHighLowTop));
  table->AddColumn(VidyaColumn(cursor, close, periods / 2, kHighLowMedian));
  table->AddColumn(VidyaColumn(cursor, low, periods, kHighLowBottom));
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaBands::FractalChaos(TaCursor& cursor, const TaTable& table,
                                               int periods) {
  const int n = cursor.RecordCount();
  const TaColumn& high = table.Column("High");
  const TaColumn& low = table.Column("Low");

  TaColumn third(n, "M");
  for (int i = 1; i <= n; ++i)
    third.SetValue(i, (high.Value(i) + low.Value(i)) * 0.3333333333333333);
  const std::unique_ptr<TaTable> averageTable =
      TaMovingAverages::Simple(cursor, third, periods, "A");
  const TaColumn& average = *averageTable->Find("A");

  auto result = std::make_unique<TaTable>();
  TaColumn& upper = AddColumn(*result, n, kFractalHigh);
  TaColumn& lower = AddColumn(*result, n, kFractalLow);
  // The markers: a peak's high lifted by the average, a trough's low. A band
  // moves where the confirmed marker equals its own, which also happens where
  // the two markers are equal or 0.
  const auto upperMarker = [&](int i) { return average.Value(i) + FractalLag(high, i, 2); };
  const auto lowerMarker = [&](int i) { return FractalLag(low, i, 2); };
  upper.SetValue(1, upperMarker(1));
  lower.SetValue(1, lowerMarker(1));
  for (int i = 2; i <= n; ++i) {
    const double up = upperMarker(i);
    const double down = lowerMarker(i);
    double found = HighFractalAt(high, i) ? up : 0.0;
    if (found == 0.0) found = LowFractalAt(low, i) ? down : 0.0;
    upper.SetValue(i, found == up ? FractalLag(high, i, 2) : upper.Value(i - 1));
    lower.SetValue(i, found == down ? FractalLag(low, i, 2) : lower.Value(i - 1));
  }
  for (int i = 2; i <= n; ++i) {
    if (upper.Value(i) == 0.0) upper.SetValue(i, kTaNullValue);
    if (lower.Value(i) == 0.0) lower.SetValue(i, kTaNullValue);
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaBands::PrimeNumber(TaCursor& cursor, const TaColumn& high,
                                              const TaColumn& low) {
  const int n = cursor.RecordCount();
  auto result = std::make_unique<TaTable>();
  TaColumn& top = AddColumn(*result, n, kPrimeTop);
  TaColumn& bottom = AddColumn(*result, n, kPrimeBottom);
  int above = 0;
  for (int i = 1; i <= n; ++i) {
    above = PrimeAtOrAbove(PrimeSearchStart(high.Value(i)), above);
    top.SetValue(i, above);
    bottom.SetValue(i, PrimeAtOrBelow(PrimeSearchStart(low.Value(i))));
  }
  return result;
}

}  // namespace plotvane
