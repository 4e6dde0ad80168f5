/*
 * Computes each index over columns whose records run from position 1 to the cursor's record count,
 * writing straight into the stored entries of a new column. Inputs are read through TaColumnReader
 * or TaColumn::AsRead, so stored values take the form a column read would give. Where a step
 * builds on the result before it, that result mostly passes through readBack first, which keeps
 * the running value equal to what a reader of the column sees. The composite indexes first ask
 * TaPriceStats and TaMovingAverages for intermediate tables and must keep those alive while they
 * use pointers into them. Invalid periods or limits give either a column of zeros or a null table,
 * depending on the function.
 */
#include "chartcontrol/indicators/indexes.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/price_stats.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {

// A new table with the one column `name`, filled by `fill(s, v, out, n,
// readBack)` from the source and the volume as read (TaColumnReader) into the
// stored entries of the result, which `fill` writes from position 2 on; each
// running value it builds on goes through `readBack`, which gives it as the
// column would read it back (RunReadingBack). The readers' one check of each
// column costs less than reading every value through TaColumn::AsRead in these
// loops of one step after another. The cursor ends at 1.
template <typename Fill>
std::unique_ptr<TaTable> SourceVolumeTable(TaCursor& cursor, const TaColumn& source,
                                           const TaColumn& volume, const std::string& name,
                                           Fill fill) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  // The table owns the column and `column` is a borrowed pointer into it, so `out` is good for as
  // long as the table is. The 2 promises that the fill writes each position from 2 to n; one it
  // skipped would have no defined value.
  auto table = NewTaTableWrittenFrom(n, name, 2, column);
  double* out = column->Data();
  // The readers stay in scope until the fill has run, because the pointers it gets are taken from
  // them.
  const TaColumnReader s(source, n);
  const TaColumnReader v(volume, n);
  RunReadingBack([&](auto readBack) { fill(s.Data(), v.Data(), out, n, readBack); });
  cursor.MoveFirst();
  return table;
}

// The stored entries of a table's "High", "Low", "Close" and "Volume" over n
// positions.
struct PriceVolumeData {
  PriceVolumeData(const TaTable& table, int n)
      : highReader(table.Column("High"), n),
        lowReader(table.Column("Low"), n),
        closeReader(table.Column("Close"), n),
        volumeReader(table.Column("Volume"), n) {}

  // The readers must be declared before the pointers: members are initialised in order of
  // declaration, and each pointer is taken from a reader that has to exist by then. Use the
  // pointers only while this object is in scope.
  TaColumnReader highReader, lowReader, closeReader, volumeReader;
  const double* high = highReader.Data();
  const double* low = lowReader.Data();
  const double* close = closeReader.Data();
  const double* volume = volumeReader.Data();
};

// The index that follows the relative change on the records `follows` picks and
// holds on the others, from 1.0 at position 1. Each step builds on the previous
// position as it reads back, so a change from a 0 source (read back as
// kTaNullValue) carries into the next position.
template <typename Follows>
std::unique_ptr<TaTable> VolumeIndex(TaCursor& cursor, const TaColumn& source,
                                     const TaColumn& volume, const std::string& name,
                                     Follows follows) {
  // With the source going from 10 to 11 on a record that is followed, the index goes from 1.0 to
  // 1.0 + 1.0 * 0.1 = 1.1. If the next record is not followed, 1.1 is stored again, and the change
  // into that record is lost to the index for good.
  return SourceVolumeTable(
      cursor, source, volume, name,
      [&](const double* s, const double* v, double* out, int n, auto readBack) {
        // Position 1 is written before the loop, so an empty record set has to leave here.
        if (n < 1) return;
        // The running value as the column reads it back.
        double previous = out[1] = 1.0;
        for (int i = 2; i <= n; ++i) {
          // The predicate gets the earlier volume first and the current one second; swapping them
          // would exchange the positive and negative indexes.
          if (follows(v[i - 1], v[i])) {
            const double before = s[i - 1];
            out[i] = previous + previous * ((s[i] - before) / before);
            previous = readBack(out[i]);
          } else {
            // The held value has already been read back, so it is stored as it is and needs no
            // second pass.
            out[i] = previous;
          }
        }
      });
}

}  // namespace

// ---------------------------------------------------------------------------
// Volume

std::unique_ptr<TaTable> TaIndexes::OnBalanceVolume(TaCursor& cursor, const TaColumn& source,
                                                    const TaColumn& volume,
                                                    const std::string& name) {
  // Sources 10, 11, 11, 9 with volumes 100, 50, 30 at positions 2 to 4 give 0, 100, 100, 70: the
  // rise adds 100, the equal source holds, and the fall takes off 30.
  return SourceVolumeTable(
      cursor, source, volume, name,
      [](const double* s, const double* v, double* out, int n, auto readBack) {
        // The running value as the column reads it back.
        double previous = 0.0;
        double before = s[1];
        for (int i = 2; i <= n; ++i) {
          const double now = s[i];
          const double amount = v[i];
          // One store of a chosen value, so that the choice needs no jump.
          const double up = previous + amount;
          const double down = previous - amount;
          // Both comparisons are strict, so an unchanged source repeats the previous total
          // whatever the volume.
          out[i] = now > before ? up : (now < before ? down : previous);
          previous = readBack(out[i]);
          before = now;
        }
      });
}

// Unlike the on-balance sum, the size of the move counts: a source going from 10 to 11 on a volume
// of 200 adds 200 * 0.1 = 20.
std::unique_ptr<TaTable> TaIndexes::PriceVolumeTrend(TaCursor& cursor, const TaColumn& source,
                                                     const TaColumn& volume,
                                                     const std::string& name) {
  return SourceVolumeTable(
      cursor, source, volume, name,
      [](const double* s, const double* v, double* out, int n, auto readBack) {
        double previous = 0.0;
        for (int i = 2; i <= n; ++i) {
          const double before = s[i - 1];
          // A source of 0 one record back makes this quotient infinite or NaN. The result is
          // stored as it is, and the next step starts from its read-back form.
          out[i] = previous + v[i] * ((s[i] - before) / before);
          previous = readBack(out[i]);
        }
      });
}

std::unique_ptr<TaTable> TaIndexes::PositiveVolumeIndex(TaCursor& cursor, const TaColumn& s,
                                                        const TaColumn& v,
                                                        const std::string& name) {
  // The comparison is strict, so a record with the same volume as the one before holds the index
  // here, and in the negative index as well.
  return VolumeIndex(cursor, s, v, name, [](double before, double now) { return before < now; });
}

std::unique_ptr<TaTable> TaIndexes::NegativeVolumeIndex(TaCursor& cursor, const TaColumn& s,
                                                        const TaColumn& v,
                                                        const std::string& name) {
  return VolumeIndex(cursor, s, v, name, [](double before, double now) { return before > now; });
}

std::unique_ptr<TaTable> TaIndexes::TradeVolumeIndex(TaCursor& cursor, const TaColumn& source,
                                                     const TaColumn& volume, double minimumTick,
                                                     const std::string& name) {
  return SourceVolumeTable(
      cursor, source, volume, name,
      [&](const double* s, const double* v, double* out, int n, auto) {
        // The direction stays 0 until a first change exceeds the tick, and the total stays 0 with
        // it. For a tick of 0.5, sources 10, 10.3, 11, 10.8 and volumes 5, 7, 4 at positions 2 to
        // 4 give totals 0, 7, 11: the 5 is not counted, and the fall of 0.2 keeps the upward
        // direction.
        int direction = 0;
        // This total runs on as a plain double and is not read back between steps, which is why
        // the callback leaves its last argument unnamed.
        double total = 0.0;
        for (int i = 2; i <= n; ++i) {
          const double change = s[i] - s[i - 1];
          // A change of exactly the tick is not enough to turn the direction, in either sense.
          if (change > minimumTick) {
            direction = 1;
          } else if (change < -minimumTick) {
            direction = -1;
          }
          const double amount = v[i];
          if (direction > 0) {
            total += amount;
          } else if (direction < 0) {
            total -= amount;
          }
          out[i] = total;
        }
      });
}

std::unique_ptr<TaTable> TaIndexes::ChaikinMoneyFlow(TaCursor& cursor, const TaTable& table,
                                                     int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto result = NewTaTable(n, name, column);
  // When the window does not fit, the price columns are not looked up and the result keeps the
  // zeros it was made with.
  if (WindowFits(periods, n)) {
    const PriceVolumeData bars(table, n);
    const double* high = bars.high;
    const double* low = bars.low;
    const double* close = bars.close;
    const double* volume = bars.volume;
    double* out = column->Data();
    // The window ending at i covers i - P + 1 to i, so the first one starts at position 2 and the
    // record at position 1 enters no window.
    for (int i = periods + 1; i <= n; ++i) {
      double volumes = 0.0;
      double flow = 0.0;
      for (int j = i - periods + 1; j <= i; ++j) {
        const double h = high[j];
        const double l = low[j];
        const double c = close[j];
        const double v = volume[j];
        // The volume is added before the test below, so a record that gives no flow still counts
        // in the volume sum.
        volumes += v;
        const double location = (c - l) - (h - c);
        const double weight = v * (h - l);
        // A record without volume or without range would divide by 0 and is left out. With high
        // 12, low 10, close 11.5 and volume 100, the location is 1.5 - 0.5 = 1, the weight 200 and
        // the flow 0.005.
        if (location != 0.0 && weight != 0.0) flow += location / weight;
      }
      // For a window of just that record this is 100 * 100 * (0.005 / 100) = 0.5. A window whose
      // volumes sum to 0 gives NaN, since the quotient is 0 / 0.
      out[i] = volumes * volumes * (flow / volumes);
    }
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::MoneyFlowIndex(TaCursor& cursor, const TaTable& table,
                                                   int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  // Bad periods give no table at all here, unlike the money flow above, so callers must test the
  // result. P equal to n passes, but the loop then has no position to write and the column stays
  // 0.
  if (periods < 1 || periods > n) return nullptr;
  TaColumn* column = nullptr;
  auto result = NewTaTable(n, name, column);
  const PriceVolumeData bars(table, n);
  const double* high = bars.high;
  const double* low = bars.low;
  const double* close = bars.close;
  const double* volume = bars.volume;
  double* out = column->Data();
  const auto typical = [&](int j) {
    return (close[j] + low[j] + high[j]) * 0.3333333333333333;
  };
  for (int k = periods + 1; k <= n; ++k) {
    double positive = 0.0;
    double negative = 0.0;
    // The comparison starts from the record just before the window, so P records give P moves. k
    // is at least P + 1, which keeps this index at 1 or above.
    double before = typical(k - periods);
    for (int j = k - periods + 1; j <= k; ++j) {
      const double now = typical(j);
      double w = volume[j];
      // A volume below 1 counts as 1, so a move on a record without volume still carries its
      // typical price into the sums.
      if (w < 1.0) w = 1.0;
      if (now > before) {
        positive += w * now;
      } else if (now < before) {
        negative += w * now;
      }
      before = now;
    }
    // With no falling move the quotient would divide by 0, and a window without a rising move is
    // left at 0 as well. Sums of 300 and 100 give 100 - 100 / (3 + 1) = 75.
    if (positive != 0.0 && negative != 0.0) {
      out[k] = 100.0 - 100.0 / (positive / negative + 1.0);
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
  const bool fits = WindowFits(periods, n);
  TaColumn* column = nullptr;
  // A first written position of n + 1 means that nothing will be written, so a window that does
  // not fit gives a column of zeros.
  auto table = NewTaTableWrittenFrom(n, name, fits ? periods + 2 : n + 1, column);
  if (fits) {
    const TaColumnReader reader(x, n);
    const double* v = reader.Data();
    double* out = column->Data();
    const double p = periods;
    double gains = 0.0;
    double losses = 0.0;
    // The seed takes the P moves into positions 2 to P + 1. Its averages sit at P + 1 and are not
    // stored; the first output, at P + 2, already has one smoothing step in it.
    for (int j = 2; j <= periods + 1; ++j) {
      const double now = v[j];
      const double before = v[j - 1];
      if (now > before) gains += now - before;
      if (before > now) losses += before - now;
    }
    RunReadingBack([&](auto readBack) {
      // The average gain and loss, each as a column would read it back.
      double gain = readBack(gains / p);
      double loss = readBack(losses / p);
      for (int r = periods + 2; r <= n; ++r) {
        const double now = v[r];
        const double before = v[r - 1];
        double g = 0.0;
        double s = 0.0;
        // A move into a missing value leaves g and s at 0, so both averages shrink by the factor
        // (P - 1) / P and their ratio barely changes.
        if (now != kTaNullValue) {
          if (now > before) g = now - before;
          if (before > now) s = before - now;
        }
        // The old average weighs P - 1 parts and the new move one. For P = 14, an average of 1.0
        // and a gain of 2.4, this is (13 + 2.4) / 14 = 1.1.
        gain = readBack((gain * (p - 1.0) + g) / p);
        loss = readBack((loss * (p - 1.0) + s) / p);
        // Dividing by the gain when the loss is 0 makes the quotient 1, hence 50; if both are 0 it
        // is NaN. Otherwise a gain of 1.5 against a loss of 0.5 gives 100 - 100 / 4 = 75.
        const double divisor = loss != 0.0 ? loss : gain;
        out[r] = 100.0 - 100.0 / (gain / divisor + 1.0);
      }
    });
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::ComparativeRelativeStrength(TaCursor& cursor,
                                                                const TaColumn& first,
                                                                const TaColumn& second,
                                                                const std::string& name) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  // The column can start unfilled because the loop below writes each position from 1 to n.
  TaColumn& column =
      table->AddColumn(std::make_unique<TaColumn>(n, name, TaColumn::Unfilled{}));
  const TaColumnReader ar(first, n);
  const TaColumnReader br(second, n);
  const double* a = ar.Data();
  const double* b = br.Data();
  double* out = column.Data();
  for (int i = 1; i <= n; ++i) {
    const double q = a[i] / b[i];
    // Only a quotient of exactly 1.0 is replaced; 1.0000001 is kept. A divisor of 0 stores
    // infinity, or NaN when both values are 0.
    out[i] = q == 1.0 ? kTaNullValue : q;
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::PerformanceIndex(TaCursor& cursor, const TaColumn& x,
                                                     const std::string& name) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  TaColumn& column =
      table->AddColumn(std::make_unique<TaColumn>(n, name, TaColumn::Unfilled{}));
  const TaColumnReader reader(x, n);
  const double* v = reader.Data();
  double* out = column.Data();
  // The column was made unfilled and the loop starts at 2, so position 1 has to be set here.
  out[1] = 0.0;
  const double first = v[1];
  // A first value of 50 and a current one of 55 give 10. The base is the same for each position,
  // so a first value of 0 leaves no finite result from position 2 on.
  for (int i = 2; i <= n; ++i) out[i] = (v[i] - first) / first * 100.0;
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaIndexes::CommodityChannelIndex(TaCursor& cursor, const TaTable& table,
                                                          int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  // Comparing with n / 2 rather than doubling the periods avoids an overflow for huge values and
  // still ensures 2P <= n: for n = 11, P may be at most 5, and the index starts at 10.
  const bool fits = periods >= 1 && periods <= n / 2;
  TaColumn* column = nullptr;
  auto result = NewTaTableWrittenFrom(n, name, fits ? 2 * periods : n + 1, column);
  // Both helper tables are built even when the window does not fit. They own the columns that the
  // references and pointers below use, so they must live until the sums are done.
  const std::unique_ptr<TaTable> typicalTable = TaPriceStats::TypicalPrice(cursor, table, "TP");
  const TaColumn& typicalColumn = *typicalTable->Find("TP");
  const std::unique_ptr<TaTable> averageTable =
      TaMovingAverages::Simple(cursor, typicalColumn, periods, "TPMA");
  if (fits) {
    double* out = column->Data();
    // Both columns hold every position; each value is taken as the column reads it.
    const double* typicalStored = typicalColumn.Data();
    const double* averageStored = averageTable->Find("TPMA")->Data();
    const auto fromAverage = [&](int j) {
      return TaColumn::AsRead(typicalStored[j]) - TaColumn::AsRead(averageStored[j]);
    };
    // Each position's distance from its own average once, for the windows that
    // overlap it.
    TaColumn distances(n, "Distance", TaColumn::Unfilled{});
    double* distance = distances.Data();
    // The first window ends at 2P and reaches back P + 1 positions, so P is the earliest distance
    // needed; the entries before it stay unfilled and must not be read.
    for (int j = periods; j <= n; ++j) distance[j] = std::fabs(fromAverage(j));
    // P + 1 terms.
    WindowSumsFromOldest(distance, 2 * periods, n, periods + 1, [&](int i, double spread) {
      // The spread sums P + 1 distances but is divided by P. For P = 5, a spread of 10 and a price
      // 3 above its average, this is 3 / (2 * 0.015) = 100. If the prices do not move, it is 0 /
      // 0.
      out[i] = fromAverage(i) / ((spread / periods) * 0.015);
    });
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
  const double* hhv = highest->Find("HHV")->Data();
  const double* llv = lowest->Find("LLV")->Data();
  const TaColumnReader closeReader(table.Column("Close"), n);
  // Two working columns, the range and the close's distance from its middle. They are smoothed
  // apart and divided only afterwards, so the result is a ratio of averages and not an average of
  // ratios.
  TaColumn range(n, "HHLL", TaColumn::Unfilled{});
  TaColumn fromMiddle(n, "CHHLL", TaColumn::Unfilled{});
  double* hl = range.Data();
  double* ch = fromMiddle.Data();
  for (int i = 1; i <= n; ++i) {
    const double top = TaColumn::AsRead(hhv[i]);
    const double bottom = TaColumn::AsRead(llv[i]);
    hl[i] = top - bottom;
    // With a highest high of 20, a lowest low of 10 and a close of 18, the range is 10 and the
    // distance 3. Without smoothing, %K would be 3 / 5 * 100 = 60.
    ch[i] = closeReader.At(i) - (top + bottom) * 0.5;
  }

  // Each stage's average is copied back into the column it smoothed.
  const auto smooth = [&](TaColumn& column, int periods, int type) {
    // The average is made under the smoothed column's own name, which is how the copy below finds
    // it.
    const std::unique_ptr<TaTable> average =
        TaMovingAverages::ByType(type, cursor, column, periods, column.Name());
    if (average == nullptr) return false;
    average->CopyColumnInto(column, column.Name());
    return true;
  };
  // The added 1 is dropped at the largest int, where the sum would overflow.
  const int firstSmoothing = kSmooth < std::numeric_limits<int>::max() ? kSmooth + 1 : kSmooth;
  // The order matters within each column: the second smoothing works on what the first has copied
  // back. Both columns must get the same stages, or the numerator and the denominator would lag
  // differently.
  if (!smooth(fromMiddle, firstSmoothing, maType)) return nullptr;
  if (kDoubleSmooth > 1 && !smooth(fromMiddle, kDoubleSmooth, maType)) return nullptr;
  if (!smooth(range, firstSmoothing, maType)) return nullptr;
  if (kDoubleSmooth > 1 && !smooth(range, kDoubleSmooth, maType)) return nullptr;

  // Where the quotient would be exactly 100, or the range is 0, %K keeps its
  // last value; before the first one that is 0.
  double last = 0.0;
  // Periods from 0 to n - 1 start one position later, negative ones start at 1, and periods of n
  // or more start at n + 1, so nothing is written. P + 1 cannot overflow, as it is formed only
  // when P is below n.
  const int first = kPeriods >= 0 && kPeriods < n ? kPeriods + 1 : (kPeriods < 0 ? 1 : n + 1);
  auto k = NewTaColumnWrittenFrom(n, "%K", first);
  double* kData = k->Data();
  for (int i = first; i <= n; ++i) {
    const double c = TaColumn::AsRead(ch[i]);
    const double h = TaColumn::AsRead(hl[i]) * 0.5;
    if (c != h && h != 0.0) last = c / h * 100.0;
    kData[i] = last;
  }

  auto result = std::make_unique<TaTable>();
  if (dPeriods > 1) {
    // The %D average reads *k, so it has to be made before k is moved into the result below.
    // Adding its column first also puts "%D" ahead of "%K".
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
  // Written as a negation so that a NaN limit is refused along with 0 and negative ones.
  if (!(limitMove > 0.0)) return nullptr;
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto result = NewTaTableWrittenFrom(n, name, 2, column);
  const TaColumnReader openReader(table.Column("Open"), n);
  const TaColumnReader highReader(table.Column("High"), n);
  const TaColumnReader lowReader(table.Column("Low"), n);
  const TaColumnReader closeReader(table.Column("Close"), n);
  double* out = column->Data();
  // Declared outside the loop because a tie carries the last range over. Until some record has a
  // clear largest distance it is 0, and the index is 0 there.
  double range = 0.0;
  for (int i = 2; i <= n; ++i) {
    const double o = openReader.At(i);
    const double h = highReader.At(i);
    const double l = lowReader.At(i);
    const double c = closeReader.At(i);
    const double op = openReader.At(i - 1);
    const double cp = closeReader.At(i - 1);
    const double a = std::fabs(h - cp);
    const double b = std::fabs(l - cp);
    // Only the two distances from the previous close compete here; the record's own range e has a
    // say in the divisor but not in this factor.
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
    // Continuing that record, the swing is 0.75 + 0.25 + 1.5 = 2.5 and k is 2; a limit move of 2
    // gives 2.5 * 50 / 2.75 * 2 / 2, about 45.45. The test keeps a range of 0 from dividing.
    out[i] = range > 0.0 ? swing * 50.0 / range * k / limitMove : 0.0;
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::AccumulativeSwingIndex(TaCursor& cursor, const TaTable& table,
                                                           double limitMove,
                                                           const std::string& name) {
  // The limit move is checked in SwingIndex, whose null is passed on. `swings` must outlive the
  // loop, which reads its column directly.
  const std::unique_ptr<TaTable> swings = SwingIndex(cursor, table, limitMove, "SI");
  if (swings == nullptr) return nullptr;
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto result = NewTaTableWrittenFrom(n, name, 2, column);
  // The running sum of the swings as stored, each step building on the sum as
  // the column reads it back.
  const double* swing = swings->Find("SI")->Data();
  double* out = column->Data();
  RunReadingBack([&](auto readBack) {
    double previous = 0.0;
    for (int i = 2; i <= n; ++i) {
      // Swings of 45 and -20 at positions 2 and 3 give sums of 45 and 25; position 1 stays 0.
      out[i] = previous + TaColumn::AsRead(swing[i]);
      previous = readBack(out[i]);
    }
  });
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::MassIndex(TaCursor& cursor, const TaTable& table, int periods,
                                              const std::string& name) {
  const int n = cursor.RecordCount();
  if (periods < 1 || periods > n) return nullptr;
  // The index starts at 2P.
  const std::int64_t start = 2 * static_cast<std::int64_t>(periods);
  TaColumn* column = nullptr;
  auto result =
      NewTaTableWrittenFrom(n, name, start <= n ? static_cast<int>(start) : n + 1, column);
  // Both averages always run over 9 periods, whatever the periods of the index.
  constexpr int kAveragePeriods = 9;
  const std::unique_ptr<TaTable> range = TaPriceStats::HighMinusLow(cursor, table, "HML");
  const std::unique_ptr<TaTable> single =
      TaMovingAverages::Exponential(cursor, *range->Find("HML"), kAveragePeriods, "EMA");
  // Both averages are named "EMA" but live in separate tables. The second is taken over the first,
  // so e1 and its table must stay alive until the ratios are formed.
  const TaColumn& e1 = *single->Find("EMA");
  const std::unique_ptr<TaTable> twice =
      TaMovingAverages::Exponential(cursor, e1, kAveragePeriods, "EMA");
  const TaColumn& e2 = *twice->Find("EMA");
  // Periods above n / 2 but not above n still give a table, with its column left at 0; only
  // periods outside 1 to n give null.
  if (start <= n) {
    const double* ratioTop = e1.Data();
    const double* ratioBottom = e2.Data();
    // Each position's ratio once, for the windows that overlap it.
    TaColumn ratios(n, "Ratio", TaColumn::Unfilled{});
    double* ratio = ratios.Data();
    // The window ending at 2P holds P ratios and so begins at P + 1. For P = 25 the first sum, at
    // position 50, covers 26 to 50.
    for (int j = periods + 1; j <= n; ++j) {
      ratio[j] = TaColumn::AsRead(ratioTop[j]) / TaColumn::AsRead(ratioBottom[j]);
    }
    double* out = column->Data();
    WindowSumsFromOldest(ratio, static_cast<int>(start), n, periods,
                         [out](int k, double sum) { out[k] = sum; });
  }
  cursor.MoveFirst();
  return result;
}

std::unique_ptr<TaTable> TaIndexes::HistoricalVolatility(TaCursor& cursor, const TaColumn& x,
                                                         int periods, int barHistory,
                                                         int deviations, const std::string& name) {
  const int n = cursor.RecordCount();
  // This column does two jobs: it holds the logarithms for the deviation and is then overwritten
  // with the result. It is not made unfilled, so position 1, which neither loop writes, stays 0.
  auto temp = std::make_unique<TaColumn>(n, "TEMP");
  const TaColumnReader reader(x, n);
  const double* v = reader.Data();
  double* changes = temp->Data();
  for (int i = 2; i <= n; ++i) {
    // A change from 100 to 110 gives log10(1.1), about 0.0414. A ratio below 0 gives NaN and a
    // ratio of 0 minus infinity.
    changes[i] = std::log10(TaColumn::AsRead(v[i]) / TaColumn::AsRead(v[i - 1]));
  }
  const std::unique_ptr<TaTable> deviation =
      TaPriceStats::StandardDeviation(cursor, *temp, periods, deviations, kMaSimple, "STDV");
  const double* stdv = deviation->Find("STDV")->Data();
  const double scale = std::sqrt(static_cast<double>(barHistory));
  // The deviations sit in a table of their own, so the logarithms can be overwritten now. A bar
  // history of 256 scales a deviation of 0.02 by 16, to 0.32.
  for (int i = 2; i <= n; ++i) changes[i] = scale * TaColumn::AsRead(stdv[i]);
  // The working name is replaced before the column moves into the table, after which `temp` is
  // null.
  temp->SetName(name);
  auto result = std::make_unique<TaTable>();
  result->AddColumn(std::move(temp));
  return result;
}

}  // namespace plotvane
