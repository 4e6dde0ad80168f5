#include "chartcontrol/indicators/indexes.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/price_stats.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {

std::unique_ptr<TaTable> TableWithColumn(int records, const std::string& name, TaColumn*& out) {
  auto table = std::make_unique<TaTable>();
  out = &table->AddColumn(std::make_unique<TaColumn>(records, name));
  return table;
}

// Whether a window of P records ending at P + 1 fits in n records.
bool WindowFits(int periods, int n) { return periods >= 1 && periods < n; }

// The index that follows the relative change on the records `follows` picks and
// holds on the others, from 1.0 at position 1. Each step builds on the previous
// position as it reads back, so a change from a 0 source (read back as
// kTaNullValue) carries into the next position.
template <typename Follows>
std::unique_ptr<TaTable> VolumeIndex(TaCursor& cursor, const TaColumn& s, const TaColumn& v,
                                     const std::string& name, Follows follows) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  out->SetValue(1, 1.0);
  for (int i = 2; i <= n; ++i) {
    const double previous = out->Value(i - 1);
    if (follows(v.Value(i - 1), v.Value(i))) {
      const double before = s.Value(i - 1);
      out->SetValue(i, previous + previous * ((s.Value(i) - before) / before));
    } else {
      out->SetValue(i, previous);
    }
  }
  cursor.MoveFirst();
  return table;
}

}  // namespace

// ---------------------------------------------------------------------------
// Volume

std::unique_ptr<TaTable> TaIndexes::OnBalanceVolume(TaCursor& cursor, const TaColumn& s,
                                                    const TaColumn& v, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  double total = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double now = s.Value(i);
    const double before = s.Value(i - 1);
    if (now > before) {
      total += v.Value(i);
    } else if (now < before) {
      total -= v.Value(i);
    }
    out->SetValue(i, total);
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::PriceVolumeTrend(TaCursor& cursor, const TaColumn& s,
                                                     const TaColumn& v, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  for (int i = 2; i <= n; ++i) {
    const double before = s.Value(i - 1);
    out->SetValue(i, out->Value(i - 1) + v.Value(i) * ((s.Value(i) - before) / before));
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::PositiveVolumeIndex(TaCursor& cursor, const TaColumn& s,
                                                        const TaColumn& v,
                                                        const std::string& name) {
  return VolumeIndex(cursor, s, v, name, [](double before, double now) { return before < now; });
}

std::unique_ptr<TaTable> TaIndexes::NegativeVolumeIndex(TaCursor& cursor, const TaColumn& s,
                                                        const TaColumn& v,
                                                        const std::string& name) {
  return VolumeIndex(cursor, s, v, name, [](double before, double now) { return before > now; });
}

std::unique_ptr<TaTable> TaIndexes::TradeVolumeIndex(TaCursor& cursor, const TaColumn& s,
                                                     const TaColumn& v, double minimumTick,
                                                     const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  int direction = 0;
  double total = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double change = s.Value(i) - s.Value(i - 1);
    if (change > minimumTick) {
      direction = 1;
    } else if (change < -minimumTick) {
      direction = -1;
    }
    if (direction > 0) {
      total += v.Value(i);
    } else if (direction < 0) {
      total -= v.Value(i);
    }
    out->SetValue(i, total);
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::ChaikinMoneyFlow(TaCursor& cursor, const TaTable& table,
                                                     int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto result = TableWithColumn(n, name, out);
  const TaColumn& high = table.Column("High");
  const TaColumn& low = table.Column("Low");
  const TaColumn& close = table.Column("Close");
  const TaColumn& volume = table.Column("Volume");
  if (WindowFits(periods, n)) {
    for (int i = periods + 1; i <= n; ++i) {
      double volumes = 0.0;
      double flow = 0.0;
      for (int j = i - periods + 1; j <= i; ++j) {
        const double h = high.Value(j);
        const double l = low.Value(j);
        const double c = close.Value(j);
        const double v = volume.Value(j);
        volumes += v;
        const double location = (c - l) - (h - c);
        const double weight = v * (h - l);
        if (location != 0.0 && weight != 0.0) flow += location / weight;
      }
      out->SetValue(i, volumes * volumes * (flow / volumes));
    }
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::MoneyFlowIndex(TaCursor& cursor, const TaTable& table,
                                                   int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  if (periods < 1 || periods > n) return nullptr;
  TaColumn* out = nullptr;
  auto result = TableWithColumn(n, name, out);
  const TaColumn& high = table.Column("High");
  const TaColumn& low = table.Column("Low");
  const TaColumn& close = table.Column("Close");
  const TaColumn& volume = table.Column("Volume");
  const auto typical = [&](int j) {
    return (close.Value(j) + low.Value(j) + high.Value(j)) * 0.3333333333333333;
  };
  for (int k = periods + 1; k <= n; ++k) {
    double positive = 0.0;
    double negative = 0.0;
    double before = typical(k - periods);
    for (int j = k - periods + 1; j <= k; ++j) {
      const double now = typical(j);
      double w = volume.Value(j);
      if (w < 1.0) w = 1.0;
      if (now > before) {
        positive += w * now;
      } else if (now < before) {
        negative += w * now;
      }
      before = now;
    }
    if (positive != 0.0 && negative != 0.0) {
      out->SetValue(k, 100.0 - 100.0 / (positive / negative + 1.0));
    }
  }
  cursor.MoveFirst();
  return result;
}

// ---------------------------------------------------------------------------
// Momentum and strength

std::unique_ptr<TaTable> TaIndexes::RelativeStrengthIndex(TaCursor& cursor, const TaColumn& x,
                                                          int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  if (WindowFits(periods, n)) {
    const double p = periods;
    double gains = 0.0;
    double losses = 0.0;
    for (int j = 2; j <= periods + 1; ++j) {
      const double now = x.Value(j);
      const double before = x.Value(j - 1);
      if (now > before) gains += now - before;
      if (before > now) losses += before - now;
    }
    TaColumn averageGain(n, "AU");
    TaColumn averageLoss(n, "AD");
    averageGain.SetValue(periods + 1, gains / p);
    averageLoss.SetValue(periods + 1, losses / p);
    for (int r = periods + 2; r <= n; ++r) {
      const double now = x.Value(r);
      const double before = x.Value(r - 1);
      double g = 0.0;
      double s = 0.0;
      if (now != kTaNullValue) {
        if (now > before) g = now - before;
        if (before > now) s = before - now;
      }
      averageGain.SetValue(r, (averageGain.Value(r - 1) * (p - 1.0) + g) / p);
      averageLoss.SetValue(r, (averageLoss.Value(r - 1) * (p - 1.0) + s) / p);
      const double gain = averageGain.Value(r);
      const double loss = averageLoss.Value(r);
      const double divisor = loss != 0.0 ? loss : gain;
      out->SetValue(r, 100.0 - 100.0 / (gain / divisor + 1.0));
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::ComparativeRelativeStrength(TaCursor& cursor, const TaColumn& a,
                                                                const TaColumn& b,
                                                                const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  for (int i = 1; i <= n; ++i) {
    const double q = a.Value(i) / b.Value(i);
    out->SetValue(i, q == 1.0 ? kTaNullValue : q);
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::PerformanceIndex(TaCursor& cursor, const TaColumn& x,
                                                     const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = TableWithColumn(n, name, out);
  const double first = x.Value(1);
  for (int i = 2; i <= n; ++i) out->SetValue(i, (x.Value(i) - first) / first * 100.0);
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::CommodityChannelIndex(TaCursor& cursor, const TaTable& table,
                                                          int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto result = TableWithColumn(n, name, out);
  const std::unique_ptr<TaTable> typicalTable = TaPriceStats::TypicalPrice(cursor, table, "TP");
  const TaColumn& typical = *typicalTable->Find("TP");
  const std::unique_ptr<TaTable> averageTable =
      TaMovingAverages::Simple(cursor, typical, periods, "TPMA");
  const TaColumn& average = *averageTable->Find("TPMA");
  if (periods >= 1 && periods <= n / 2) {
    for (int i = 2 * periods; i <= n; ++i) {
      // P + 1 terms, each against its own position's average.
      double spread = 0.0;
      for (int j = i - periods; j <= i; ++j)
        spread += std::fabs(typical.Value(j) - average.Value(j));
      out->SetValue(i, (typical.Value(i) - average.Value(i)) / ((spread / periods) * 0.015));
    }
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::StochasticMomentumIndex(TaCursor& cursor, const TaTable& table,
                                                            int kPeriods, int kSmooth,
                                                            int kDoubleSmooth, int dPeriods,
                                                            int maType, int dMaType) {
  const int n = cursor.RecordCount();
  const std::unique_ptr<TaTable> highest =
      TaPriceStats::HighestValue(cursor, table.Column("High"), kPeriods, "HHV");
  const std::unique_ptr<TaTable> lowest =
      TaPriceStats::LowestValue(cursor, table.Column("Low"), kPeriods, "LLV");
  const TaColumn& hhv = *highest->Find("HHV");
  const TaColumn& llv = *lowest->Find("LLV");
  const TaColumn& close = table.Column("Close");
  TaColumn range(n, "HHLL");
  TaColumn fromMiddle(n, "CHHLL");
  for (int i = 1; i <= n; ++i) {
    range.SetValue(i, hhv.Value(i) - llv.Value(i));
    fromMiddle.SetValue(i, close.Value(i) - (hhv.Value(i) + llv.Value(i)) * 0.5);
  }

  // Each stage's average is copied back into the column it smoothed.
  const auto smooth = [&](TaColumn& column, int periods, int type) {
    const std::unique_ptr<TaTable> average =
        TaMovingAverages::ByType(type, cursor, column, periods, column.Name());
    if (average == nullptr) return false;
    average->CopyColumnInto(column, column.Name());
    return true;
  };
  const int firstSmoothing = kSmooth < std::numeric_limits<int>::max() ? kSmooth + 1 : kSmooth;
  if (!smooth(fromMiddle, firstSmoothing, maType)) return nullptr;
  if (kDoubleSmooth > 1 && !smooth(fromMiddle, kDoubleSmooth, maType)) return nullptr;
  if (!smooth(range, firstSmoothing, maType)) return nullptr;
  if (kDoubleSmooth > 1 && !smooth(range, kDoubleSmooth, maType)) return nullptr;

  auto k = std::make_unique<TaColumn>(n, "%K");
  // Where the quotient would be exactly 100, or the range is 0, %K keeps its
  // last value; before the first one that is 0.
  double last = 0.0;
  const int first = kPeriods >= 0 && kPeriods < n ? kPeriods + 1 : (kPeriods < 0 ? 1 : n + 1);
  for (int i = first; i <= n; ++i) {
    const double c = fromMiddle.Value(i);
    const double h = range.Value(i) * 0.5;
    if (c != h && h != 0.0) last = c / h * 100.0;
    k->SetValue(i, last);
  }

  auto result = std::make_unique<TaTable>();
  if (dPeriods > 1) {
    const std::unique_ptr<TaTable> d =
        TaMovingAverages::ByType(dMaType, cursor, *k, dPeriods, "%D");
    if (d == nullptr) return nullptr;
    TaColumn& dColumn = result->AddColumn(std::make_unique<TaColumn>(n, "%D"));
    d->CopyColumnInto(dColumn, "%D");
  }
  result->AddColumn(std::move(k));
  return result;
}

// ---------------------------------------------------------------------------
// Swings

std::unique_ptr<TaTable> TaIndexes::SwingIndex(TaCursor& cursor, const TaTable& table,
                                               double limitMove, const std::string& name) {
  if (!(limitMove > 0.0)) return nullptr;
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto result = TableWithColumn(n, name, out);
  const TaColumn& open = table.Column("Open");
  const TaColumn& high = table.Column("High");
  const TaColumn& low = table.Column("Low");
  const TaColumn& close = table.Column("Close");
  double range = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double o = open.Value(i);
    const double h = high.Value(i);
    const double l = low.Value(i);
    const double c = close.Value(i);
    const double op = open.Value(i - 1);
    const double cp = close.Value(i - 1);
    const double a = std::fabs(h - cp);
    const double b = std::fabs(l - cp);
    const double k = TaMathUtil::LargerOf(a, b);
    const double e = std::fabs(h - l);
    const double g = std::fabs(cp - op) * 0.25;
    // Where two of the three tie for the largest, the range of the record before
    // carries on.
    if (a > b && a > e) {
      range = g + (a - b * 0.5);
    } else if (b > a && b > e) {
      range = g + (b - a * 0.5);
    } else if (e > a && e > b) {
      range = g + e;
    }
    const double swing = (c - o) * 0.5 + (cp - op) * 0.25 + (c - cp);
    out->SetValue(i, range > 0.0 ? swing * 50.0 / range * k / limitMove : 0.0);
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::AccumulativeSwingIndex(TaCursor& cursor, const TaTable& table,
                                                           double limitMove,
                                                           const std::string& name) {
  std::unique_ptr<TaTable> swings = SwingIndex(cursor, table, limitMove, "SI");
  if (swings == nullptr) return nullptr;
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto result = TableWithColumn(n, name, out);
  const TaColumn& swing = *swings->Find("SI");
  for (int i = 2; i <= n; ++i) out->SetValue(i, out->Value(i - 1) + swing.Value(i));
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::MassIndex(TaCursor& cursor, const TaTable& table, int periods,
                                              const std::string& name) {
  const int n = cursor.RecordCount();
  if (periods < 1 || periods > n) return nullptr;
  TaColumn* out = nullptr;
  auto result = TableWithColumn(n, name, out);
  // Both averages always run over 9 periods, whatever the periods of the index.
  constexpr int kAveragePeriods = 9;
  const std::unique_ptr<TaTable> range = TaPriceStats::HighMinusLow(cursor, table, "HML");
  const std::unique_ptr<TaTable> single =
      TaMovingAverages::Exponential(cursor, *range->Find("HML"), kAveragePeriods, "EMA");
  const TaColumn& e1 = *single->Find("EMA");
  const std::unique_ptr<TaTable> twice =
      TaMovingAverages::Exponential(cursor, e1, kAveragePeriods, "EMA");
  const TaColumn& e2 = *twice->Find("EMA");
  const std::int64_t start = 2 * static_cast<std::int64_t>(periods);
  for (std::int64_t k = start; k <= n; ++k) {
    const int end = static_cast<int>(k);
    double sum = 0.0;
    for (int j = end - periods + 1; j <= end; ++j) sum += e1.Value(j) / e2.Value(j);
    out->SetValue(end, sum);
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::HistoricalVolatility(TaCursor& cursor, const TaColumn& x,
                                                         int periods, int barHistory,
                                                         int deviations, const std::string& name) {
  const int n = cursor.RecordCount();
  auto temp = std::make_unique<TaColumn>(n, "TEMP");
  for (int i = 2; i <= n; ++i) temp->SetValue(i, std::log10(x.Value(i) / x.Value(i - 1)));
  const std::unique_ptr<TaTable> deviation =
      TaPriceStats::StandardDeviation(cursor, *temp, periods, deviations, kMaSimple, "STDV");
  const TaColumn& stdv = *deviation->Find("STDV");
  const double scale = std::sqrt(static_cast<double>(barHistory));
  for (int i = 2; i <= n; ++i) temp->SetValue(i, scale * stdv.Value(i));
  temp->SetName(name);
  auto result = std::make_unique<TaTable>();
  result->AddColumn(std::move(temp));
  return result;
}

}  // namespace plotvane
