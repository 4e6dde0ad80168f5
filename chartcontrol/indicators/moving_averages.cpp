/*
 * Computes the averages over columns whose records count from 1. Simple, weighted and triangular
 * averages sum a full window afresh at each position through TrailingSums, while the exponential,
 * variable and Welles Wilder ones carry their previous result forward, so an early value
 * influences later ones. The time series average and VIDYA build on a regression table and add
 * their column to it. Previous results are taken as a column would read them back, which keeps a
 * resumed calculation in step with a full one. ByType picks the function for a type code.
 */
#include "chartcontrol/indicators/moving_averages.h"

#include <algorithm>
#include <cmath>

#include "chartcontrol/indicators/linear_regression.h"
#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {

constexpr int kCmoPeriods = 9;
constexpr std::string_view kCmoColumn = "CMO";
constexpr std::string_view kTriangularInnerColumn = "MA1";

struct MaTypeEntry {
  int code;
  std::string_view name;
};

// MaTypeName and MaTypeCode both search this table; a type added here also needs its case in
// ByType, or it is named but gives no average.
constexpr MaTypeEntry kMaTypes[] = {
    {kMaSimple, "Simple"},         {kMaExponential, "Exponential"}, {kMaTimeSeries, "Time Series"},
    {kMaTriangular, "Triangular"}, {kMaVariable, "Variable"},       {kMaVidya, "VIDYA"},
    {kMaWeighted, "Weighted"},
};

// Folds only the letters A to Z and trims nothing, so "vidya" matches "VIDYA" but a name with a
// leading blank does not.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The sum of weight(k) * x[p - k] for k = 0 .. length - 1, from the newest value
// back.
template <typename Weight>
double TrailingSumAt(const double* x, int p, int length, Weight weight) {
  // The order of addition matters: floating-point sums depend on it, and TrailingSums adds in the
  // same order so that single positions and whole columns agree.
  double sum = 0.0;
  for (int k = 0; k < length; ++k) sum += weight(k) * x[p - k];
  return sum;
}

// Multiplying by 1.0 changes no value, which lets the simple average share the weighted loop.
struct UnitWeight {
  double operator()(int) const { return 1.0; }
};

// The weights of the weighted average: the newest value weighs `periods`.
struct FallingWeight {
  int periods;
  // For 3 periods, k = 0, 1, 2 gives the weights 3, 2, 1.
  double operator()(int k) const { return static_cast<double>(periods - k); }
};

// 1 + 2 + ... + periods, the weighted average's divisor.
double WeightTotal(int periods) {
  // Summed as a double because the total outgrows a 32-bit int from 65536 periods on.
  double weights = 0.0;
  for (int w = 1; w <= periods; ++w) weights += w;
  return weights;
}

// out[p] = weigh(TrailingSumAt(x, p, length, weight)) for p = first .. last, x
// being values as read (TaColumnReader). Four positions go together so that
// their sums, each in its own order, overlap instead of waiting on one another.
template <typename Weight, typename Finish>
void TrailingSums(const double* x, double* out, int first, int last, int length, Weight weight,
                  Finish finish) {
  // With first 15 and last 24, the blocks cover 15 to 18 and 19 to 22, and the closing loop does
  // 23 and 24. If first is beyond last, nothing is written. x and out must be different arrays,
  // since later windows still read source values at positions already written.
  int p = first;
  for (; p <= last - 3; p += 4) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int k = 0; k < length; ++k) {
      const double w = weight(k);
      s0 += w * x[p - k];
      s1 += w * x[p + 1 - k];
      s2 += w * x[p + 2 - k];
      s3 += w * x[p + 3 - k];
    }
    out[p] = finish(s0);
    out[p + 1] = finish(s1);
    out[p + 2] = finish(s2);
    out[p + 3] = finish(s3);
  }
  for (; p <= last; ++p) out[p] = finish(TrailingSumAt(x, p, length, weight));
}

// The mean of the `length` values up to each position from first to last,
// summed from the newest value back.
void TrailingMeans(const double* x, double* out, int first, int last, int length) {
  TrailingSums(x, out, first, last, length, UnitWeight{},
               [length](double sum) { return sum / length; });
}

// The exponential average's steps at positions first .. last: each reads the
// previous result as the column would give it back.
void ExponentialSteps(const double* x, double* result, int first, int last, double k) {
  // The caller must have filled result[first - 1] beforehand: Exponential puts its seed there,
  // ExponentialStepsFrom the handed-in average.
  const double seed = TaColumn::AsRead(result[first - 1]);
  RunReadingBack([&](auto readBack) {
    double previous = seed;
    for (int t = first; t <= last; ++t) {
      result[t] = k * x[t] + (1.0 - k) * previous;
      previous = readBack(result[t]);
    }
  });
}

}  // namespace

std::string MaTypeName(int maType) {
  for (const MaTypeEntry& entry : kMaTypes) {
    if (entry.code == maType) return std::string(entry.name);
  }
  return "Simple";
}

int MaTypeCode(std::string_view name) {
  for (const MaTypeEntry& entry : kMaTypes) {
    if (SameTextIgnoringCase(entry.name, name)) return entry.code;
  }
  return kMaSimple;
}

std::unique_ptr<TaTable> TaMovingAverages::Simple(TaCursor& cursor, const TaColumn& x, int periods,
                                                  const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  const bool fits = WindowFits(periods, n);
  // The start passed here must match the first position written below; n + 1 stands for a column
  // in which nothing is written. For 14 periods, the first mean is at 15 and covers x[2 .. 15].
  auto table = NewTaTableWrittenFrom(n, name, fits ? periods + 1 : n + 1, out);
  if (fits) {
    const TaColumnReader values(x, n);
    double* result = out->Data();
    TrailingMeans(values.Data(), result, periods + 1, n, periods);
  }
  cursor.MoveFirst();
  return table;
}

// Uses the same summing order and divisor as TrailingMeans; a change to one has to be made in the
// other. The caller keeps position above periods and periods at least 1.
double TaMovingAverages::SimpleAt(const double* x, int position, int periods) {
  return TrailingSumAt(x, position, periods, UnitWeight{}) / periods;
}

// Adds up the divisor again on every call, whereas Weighted computes it once for the whole column.
double TaMovingAverages::WeightedAt(const double* x, int position, int periods) {
  return TrailingSumAt(x, position, periods, FallingWeight{periods}) / WeightTotal(periods);
}

std::unique_ptr<TaTable> TaMovingAverages::Exponential(TaCursor& cursor, const TaColumn& x,
                                                       int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  const bool fits = periods >= 1 && periods <= n;
  auto table = NewTaTableWrittenFrom(n, name, fits ? periods : n + 1, out);
  if (!fits) return table;

  // For 4 periods k is 0.4. With values 1, 2, 3, 4 and then 10, the seed at position 4 is 0.6 * 10
  // + 0.4 * 2.5 = 7, and position 5 becomes 0.4 * 10 + 0.6 * 7 = 8.2.
  const double k = 2.0 / (periods + 1.0);
  const TaColumnReader values(x, n);
  double* result = out->Data();
  double sum = 0.0;
  for (int i = 1; i <= periods; ++i) sum += values.At(i);
  // The seed weighs the next value by 1 - k and the opening mean by k, the
  // other way round from every step after it.
  result[periods] = (1.0 - k) * values.At(periods + 1) + k * (sum / periods);
  ExponentialSteps(values.Data(), result, periods + 1, n, k);
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::ExponentialFrom(TaCursor& cursor, const TaColumn& x,
                                                           int periods, double previous,
                                                           const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  // There is no lead-in here: position 1 already has a predecessor in `previous`, so writing
  // starts at once.
  auto table = NewTaTableWrittenFrom(n, name, periods < 1 ? n + 1 : 1, out);
  if (periods < 1) return table;
  const TaColumnReader values(x, n);
  ExponentialStepsFrom(values.Data(), n, periods, previous, out->Data());
  return table;
}

void TaMovingAverages::ExponentialStepsFrom(const double* x, int n, int periods, double previous,
                                            double* result) {
  const double k = 2.0 / (periods + 1.0);
  // Slot 0 is borrowed for the predecessor, because ExponentialSteps looks for its seed just
  // before the first position. It is cleared again afterwards, so result needs n + 1 places.
  result[0] = previous;
  ExponentialSteps(x, result, 1, n, k);
  result[0] = 0.0;
}

std::unique_ptr<TaTable> TaMovingAverages::TimeSeries(TaCursor& cursor, const TaColumn& x,
                                                      int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table = TaRegression::Regression(cursor, x, periods);
  const TaColumnReader forecast(*table->Find(kRegressionForecast), n);
  auto out = std::make_unique<TaColumn>(n, name);
  // Copies positions 1 to n, the end pointer being one past the last; slot 0 is left alone, and
  // with no records the range is empty.
  std::copy(forecast.Data() + 1, forecast.Data() + n + 1, out->Data() + 1);
  table->AddColumn(std::move(out));
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::Triangular(TaCursor& cursor, const TaColumn& x,
                                                      int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = NewTaTable(n, name, out);
  if (WindowFits(periods, n)) {
    const bool odd = periods % 2 == 1;
    // The two lengths add up to periods + 1, so together the windows span exactly `periods` source
    // values: 7 and 8 for 14, 3 and 3 for 5. TriangularMovingAverage::LookBack repeats the outer
    // formula and must follow any change here.
    const int innerLength = odd ? (periods + 1) / 2 : periods / 2;
    const int outerLength = odd ? (periods + 1) / 2 : periods / 2 + 1;
    TaColumn inner(n, std::string(kTriangularInnerColumn));
    const TaColumnReader values(x, n);
    double* first = inner.Data();
    double* result = out->Data();
    TrailingMeans(values.Data(), first, periods + 1, n, innerLength);
    const TaColumnReader innerValues(inner, n);
    // For 14 periods, the outer window at position 15 covers inner positions 8 to 15, of which
    // only the last was computed, so the result there is an eighth of that one mean.
    TrailingMeans(innerValues.Data(), result, periods + 1, n, outerLength);
  }
  cursor.MoveFirst();
  return table;
}

// The periods argument stays in the signature so that the function fits PeriodsAverageFunction.
// Changing Periods therefore moves where VariableMovingAverage starts to show, not the values
// themselves.
std::unique_ptr<TaTable> TaMovingAverages::Variable(TaCursor& cursor, const TaColumn& x,
                                                    int /*periods*/, const std::string& name) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table =
      TaOscillators::ChandeMomentum(cursor, x, kCmoPeriods, std::string(kCmoColumn));
  const TaColumnReader cmo(*table->Find(kCmoColumn), n);
  const TaColumnReader values(x, n);
  auto out = std::make_unique<TaColumn>(n, name);
  double* result = out->Data();
  for (int p = 2; p <= n; ++p) {
    const double momentum = cmo.At(p);
    // The null marker has to be caught before scaling, or its magnitude would be used as a factor.
    // The sign is dropped, so a momentum of -40 gives 0.4: with a previous average of 50 and a
    // source of 60 the result is 0.6 * 50 + 0.4 * 60 = 54.
    const double factor = momentum == kTaNullValue ? 0.0 : std::fabs(momentum) * 0.01;
    result[p] = (1.0 - factor) * TaColumn::AsRead(result[p - 1]) + factor * values.At(p);
  }
  table->AddColumn(std::move(out));
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::VIDYA(TaCursor& cursor, const TaColumn& x, int periods,
                                                 double r2Scale, const std::string& name) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table = TaRegression::Regression(cursor, x, periods);
  const TaColumnReader rSquared(*table->Find(kRegressionRSquared), n);
  const TaColumnReader values(x, n);
  auto out = std::make_unique<TaColumn>(n, name);
  double* result = out->Data();
  for (int p = 2; p <= n; ++p) {
    // With an R-squared of 0.8 and a scale of 0.5, k is 0.4, and a source going from 10 to 20
    // gives 0.4 * 20 + 0.6 * 10 = 14. Where R-squared is 0, the result is simply the previous
    // source value. No earlier result is read, so nothing carries over from one position to the
    // next.
    const double k = rSquared.At(p) * r2Scale;
    result[p] = k * values.At(p) + (1.0 - k) * values.At(p - 1);
  }
  table->AddColumn(std::move(out));
  // The loop never touches the cursor, so its end position is set explicitly; a caller that goes
  // on reading through it has to move it first.
  cursor.SetPosition(n >= 2 ? n + 1 : 2);
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::WellesWilder(const TaColumn& x, int periods,
                                                        const std::string& name) {
  const int n = x.RecordCount();
  TaColumn* out = nullptr;
  auto table = NewTaTable(n, name, out);
  // Leaves before the division below, so 0 periods gives a column of zeros.
  if (periods < 1) return table;
  const double step = 1.0 / periods;
  const double* values = x.Data();
  double* result = out->Data();
  // x[1] is never read, and the average climbs from 0: for 4 periods, x[2] = 8 gives 2, then x[3]
  // = 10 gives 2 + 0.25 * 8 = 4.
  for (int i = 2; i <= n; ++i) {
    const double previous = TaColumn::AsRead(result[i - 1]);
    result[i] = previous + step * (TaColumn::AsRead(values[i]) - previous);
  }
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::Weighted(TaCursor& cursor, const TaColumn& x,
                                                    int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = NewTaTable(n, name, out);
  if (WindowFits(periods, n)) {
    const double weights = WeightTotal(periods);
    const TaColumnReader values(x, n);
    double* result = out->Data();
    // For 3 periods and the values 10, 20, 30 from oldest to newest, the sum is 90 + 40 + 10 = 140
    // and the divisor 6, giving about 23.33.
    TrailingSums(values.Data(), result, periods + 1, n, periods, FallingWeight{periods},
                 [weights](double total) { return total / weights; });
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::ByType(int maType, TaCursor& cursor, const TaColumn& x,
                                                  int periods, const std::string& name) {
  // Callers should find the result by name, since the time series, variable and VIDYA tables hold
  // other columns before it. Where the cursor ends also depends on the type: Exponential leaves it
  // alone and VIDYA puts it past the end.
  switch (maType) {
    case kMaSimple:
    case 6:  // shown as "Simple" wherever the type is named
      return Simple(cursor, x, periods, name);
    case kMaExponential: return Exponential(cursor, x, periods, name);
    case kMaTimeSeries: return TimeSeries(cursor, x, periods, name);
    case kMaTriangular: return Triangular(cursor, x, periods, name);
    case kMaVariable: return Variable(cursor, x, periods, name);
    case kMaVidya: return VIDYA(cursor, x, periods, kMaVidyaR2Scale, name);
    case kMaWeighted: return Weighted(cursor, x, periods, name);
    default: return nullptr;
  }
}

std::unique_ptr<TaTable> TaMovingAverages::ByTypeOrZeros(int maType, TaCursor& cursor,
                                                         const TaColumn& x, int periods,
                                                         const std::string& name) {
  std::unique_ptr<TaTable> table = ByType(maType, cursor, x, periods, name);
  if (table != nullptr) return table;
  TaColumn* column = nullptr;
  // The column pointer is only there because NewTaTable hands one back; the zeros are the table's
  // initial content.
  return NewTaTable(cursor.RecordCount(), name, column);
}

}  // namespace plotvane
