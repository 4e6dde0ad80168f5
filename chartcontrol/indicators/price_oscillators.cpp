// The oscillators that compare a series with averages of itself: MACD and its
// histogram, the price and detrended price oscillators, TRIX and the rainbow.
#include "chartcontrol/indicators/moving_averages.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {

// Work names for the columns of temporary averages. The name given when an average is made is the
// one used to find or remove its column, so both uses must share the constant.
constexpr std::string_view kAverage = "MA";
constexpr std::string_view kExponential = "EMA";

// The MACD line and its signal line, in that order in one table.
std::unique_ptr<TaTable> MacdLines(TaCursor& cursor, const TaTable& input, int signalPeriods,
                                   int longCycle, int shortCycle, const std::string& name) {
  const int n = cursor.RecordCount();
  const TaColumn& close = input.Column("Close");
  const std::string work(kExponential);
  const auto longAverage = TaMovingAverages::Exponential(cursor, close, longCycle, work);
  const auto shortAverage = TaMovingAverages::Exponential(cursor, close, shortCycle, work);
  auto table = std::make_unique<TaTable>();
  // The column is made unfilled, so the loop below has to write each position from 1 to n before
  // the signal average reads the line.
  TaColumn* line = &table->AddColumn(std::make_unique<TaColumn>(n, name, TaColumn::Unfilled{}));
  const TaColumnReader longValues(longAverage->Column(kExponential), n);
  const TaColumnReader shortValues(shortAverage->Column(kExponential), n);
  double* out = line->Data();
  for (int i = 1; i <= n; ++i) out[i] = shortValues.At(i) - longValues.At(i);
  // Averages the finished difference, not the closes, and so cannot move above the loop.
  const auto signalAverage = TaMovingAverages::Exponential(cursor, *line, signalPeriods, work);
  // The signal column is taken out of its temporary table and handed to the result without copying
  // its values. It must be renamed on the way, because MACDHistogram and the MACD indicator look
  // it up as name + "Signal", with no space.
  std::unique_ptr<TaColumn> signal = signalAverage->RemoveColumn(kExponential);
  signal->SetName(name + "Signal");
  table->AddColumn(std::move(signal));
  cursor.MoveFirst();
  return table;
}

}  // namespace

std::unique_ptr<TaTable> TaOscillators::MACD(TaCursor& cursor, const TaTable& input,
                                             int signalPeriods, int longCycle, int shortCycle,
                                             const std::string& name) {
  return MacdLines(cursor, input, signalPeriods, longCycle, shortCycle, name);
}

std::unique_ptr<TaTable> TaOscillators::MACDHistogram(TaCursor& cursor, const TaTable& input,
                                                      int signalPeriods, int longCycle,
                                                      int shortCycle, const std::string& name) {
  const int n = cursor.RecordCount();
  // The two lines live only until the return. The histogram goes into a table of its own, so it
  // can use the plain `name` although the MACD line has the same name in `lines`.
  const auto lines = MacdLines(cursor, input, signalPeriods, longCycle, shortCycle, name);
  const TaColumnReader line(lines->Column(name), n);
  const TaColumnReader signal(lines->Column(name + "Signal"), n);
  TaColumn* histogram = nullptr;
  auto table = NewTaTable(n, name, histogram);
  double* out = histogram->Data();
  // A MACD line of 1.5 over a signal of 1.25 gives 0.25; the value is negative while the line is
  // below its signal.
  for (int i = 1; i <= n; ++i) out[i] = line.At(i) - signal.At(i);
  return table;
}

std::unique_ptr<TaTable> TaOscillators::PriceOscillator(TaCursor& cursor, const TaColumn& x,
                                                        int longCycle, int shortCycle, int maType,
                                                        const std::string& name) {
  const int n = cursor.RecordCount();
  // A caller that looks up the column `name` must rule this case out first, as
  // PriceOscillator::Calculate does.
  if (shortCycle >= longCycle) return std::make_unique<TaTable>();
  const std::string work(kAverage);
  const auto longAverage = TaMovingAverages::ByTypeOrZeros(maType, cursor, x, longCycle, work);
  const auto shortAverage = TaMovingAverages::ByTypeOrZeros(maType, cursor, x, shortCycle, work);
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  // After the test above the larger cycle is the long one, so with cycles of 22 and 14 the first
  // computed position is 23.
  const int start = TaMathUtil::LargerOfInt(longCycle, shortCycle);
  // A negative start would put the loop before position 1, and a start of n or more leaves no
  // position to compute; the column then stays as NewTaTable made it.
  if (start >= 0 && start < n) {
    const TaColumnReader longValues(longAverage->Column(kAverage), n);
    const TaColumnReader shortValues(shortAverage->Column(kAverage), n);
    double* out = column->Data();
    for (int i = start + 1; i <= n; ++i) {
      const double base = longValues.At(i);
      // A short average of 51 over a long one of 50 gives 1 / 50 * 100 = 2 percent.
      out[i] = (shortValues.At(i) - base) / base * 100.0;
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::DetrendedPriceOscillator(TaCursor& cursor,
                                                                 const TaColumn& x, int periods,
                                                                 int maType,
                                                                 const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  if (periods >= 0 && periods < n) {
    const auto average =
        TaMovingAverages::ByTypeOrZeros(maType, cursor, x, periods, std::string(kAverage));
    const TaColumnReader values(x, n);
    const TaColumnReader averages(average->Column(kAverage), n);
    // For 14 periods this is 8, so position 15 is compared with the average at 7, which cannot yet
    // cover 14 values. The indicator shows the line only from record 28, where the average at 20
    // is used.
    const int back = periods / 2 + 1;
    double* out = column->Data();
    for (int i = periods + 1; i <= n; ++i) out[i] = values.At(i) - averages.At(i - back);
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::TRIX(TaCursor& cursor, const TaColumn& x, int periods,
                                             const std::string& name) {
  const int n = cursor.RecordCount();
  const auto first = TaMovingAverages::Exponential(cursor, x, periods, "EMA1");
  // Each pass finds the previous one's column by its work name, so the name passed in and the name
  // looked up must change together.
  const auto second = TaMovingAverages::Exponential(cursor, first->Column("EMA1"), periods, "EMA2");
  const auto third = TaMovingAverages::Exponential(cursor, second->Column("EMA2"), periods, "EMA3");
  const TaColumnReader e3(third->Column("EMA3"), n);
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  double* out = column->Data();
  for (int i = 2; i <= n; ++i) {
    const double previous = e3.At(i - 1);
    // A previous value of 0, as in the averages' lead-in, would divide by zero, so the position
    // keeps its initial 0. A move from 50 to 50.5 gives 1 percent.
    if (previous != 0.0) out[i] = (e3.At(i) - previous) / previous * 100.0;
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaOscillators::Rainbow(TaCursor& cursor, const TaColumn& x, int levels,
                                                int maType, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* column = nullptr;
  auto table = NewTaTable(n, name, column);
  double* sum = column->Data();
  const TaColumnReader values(x, n);
  const std::string work(kAverage);
  // The counter is wider than levels because an int could not step past the largest int to end the
  // loop. The cast back is exact, since pass never exceeds levels.
  for (long long pass = 2; pass <= levels; ++pass) {
    const auto average =
        TaMovingAverages::ByTypeOrZeros(maType, cursor, x, static_cast<int>(pass), work);
    const TaColumnReader averages(average->Column(kAverage), n);
    // Adds to what is already there, so it relies on NewTaTable handing over a column of zeros.
    for (int j = 1; j <= n; ++j) sum[j] += values.At(j) - averages.At(j);
  }
  // Below 2 levels no pass has run and the sums are still 0; skipping the division also avoids 0 /
  // 0 for no levels. With 3 levels, the differences from the averages over 2 and 3 periods are
  // added and divided by 3: 0.5 and 1.0 give 0.5.
  if (levels >= 2) {
    for (int j = 1; j <= n; ++j) sum[j] /= levels;
  }
  cursor.MoveFirst();
  return table;
}

}  // namespace plotvane
