#include "chartcontrol/indicators/moving_averages.h"

#include <cmath>

#include "chartcontrol/indicators/linear_regression.h"
#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

namespace {

constexpr int kCmoPeriods = 9;
constexpr std::string_view kCmoColumn = "CMO";
constexpr std::string_view kTriangularInnerColumn = "MA1";

struct MaTypeEntry {
  int code;
  std::string_view name;
};

constexpr MaTypeEntry kMaTypes[] = {
    {kMaSimple, "Simple"},         {kMaExponential, "Exponential"}, {kMaTimeSeries, "Time Series"},
    {kMaTriangular, "Triangular"}, {kMaVariable, "Variable"},       {kMaVidya, "VIDYA"},
    {kMaWeighted, "Weighted"},
};

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The mean of x[end - length + 1 .. end] (values as read, TaColumnReader),
// summed from the newest value back.
double TrailingMean(const double* x, int end, int length) {
  double sum = 0.0;
  for (int j = end; j > end - length; --j) sum += x[j];
  return sum / length;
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
  auto table = NewTaTable(n, name, out);
  if (WindowFits(periods, n)) {
    const TaColumnReader values(x, n);
    double* result = out->Data();
    for (int p = periods + 1; p <= n; ++p) result[p] = TrailingMean(values.Data(), p, periods);
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::Exponential(TaCursor& cursor, const TaColumn& x,
                                                       int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  TaColumn* out = nullptr;
  auto table = NewTaTable(n, name, out);
  if (periods < 1 || periods > n) return table;

  const double k = 2.0 / (periods + 1.0);
  const TaColumnReader values(x, n);
  double* result = out->Data();
  double sum = 0.0;
  for (int i = 1; i <= periods; ++i) sum += values.At(i);
  // The seed weighs the next value by 1 - k and the opening mean by k, the
  // other way round from every step after it.
  result[periods] = (1.0 - k) * values.At(periods + 1) + k * (sum / periods);
  // Each step reads the previous result as the column would give it back.
  for (int t = periods + 1; t <= n; ++t) {
    result[t] = k * values.At(t) + (1.0 - k) * TaColumn::AsRead(result[t - 1]);
  }
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::TimeSeries(TaCursor& cursor, const TaColumn& x,
                                                      int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table = TaRegression::Regression(cursor, x, periods);
  const TaColumn& forecast = *table->Find(kRegressionForecast);
  auto out = std::make_unique<TaColumn>(n, name);
  for (int p = 1; p <= n; ++p) out->SetValue(p, forecast.Value(p));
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
    const int innerLength = odd ? (periods + 1) / 2 : periods / 2;
    const int outerLength = odd ? (periods + 1) / 2 : periods / 2 + 1;
    TaColumn inner(n, std::string(kTriangularInnerColumn));
    const TaColumnReader values(x, n);
    double* first = inner.Data();
    double* result = out->Data();
    for (int p = periods + 1; p <= n; ++p) first[p] = TrailingMean(values.Data(), p, innerLength);
    const TaColumnReader innerValues(inner, n);
    for (int p = periods + 1; p <= n; ++p) {
      result[p] = TrailingMean(innerValues.Data(), p, outerLength);
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::Variable(TaCursor& cursor, const TaColumn& x,
                                                    int /*periods*/, const std::string& name) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table =
      TaOscillators::ChandeMomentum(cursor, x, kCmoPeriods, std::string(kCmoColumn));
  const TaColumn& cmo = *table->Find(kCmoColumn);
  auto out = std::make_unique<TaColumn>(n, name);
  for (int p = 2; p <= n; ++p) {
    const double momentum = cmo.Value(p);
    const double factor = momentum == kTaNullValue ? 0.0 : std::fabs(momentum) * 0.01;
    out->SetValue(p, (1.0 - factor) * out->Value(p - 1) + factor * x.Value(p));
  }
  table->AddColumn(std::move(out));
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::VIDYA(TaCursor& cursor, const TaColumn& x, int periods,
                                                 double r2Scale, const std::string& name) {
  const int n = cursor.RecordCount();
  std::unique_ptr<TaTable> table = TaRegression::Regression(cursor, x, periods);
  const TaColumn& rSquared = *table->Find(kRegressionRSquared);
  auto out = std::make_unique<TaColumn>(n, name);
  for (int p = 2; p <= n; ++p) {
    const double k = rSquared.Value(p) * r2Scale;
    out->SetValue(p, k * x.Value(p) + (1.0 - k) * x.Value(p - 1));
  }
  table->AddColumn(std::move(out));
  cursor.SetPosition(n >= 2 ? n + 1 : 2);
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::WellesWilder(const TaColumn& x, int periods,
                                                        const std::string& name) {
  const int n = x.RecordCount();
  TaColumn* out = nullptr;
  auto table = NewTaTable(n, name, out);
  if (periods < 1) return table;
  const double step = 1.0 / periods;
  const double* values = x.Data();
  double* result = out->Data();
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
    double weights = 0.0;
    for (int w = 1; w <= periods; ++w) weights += w;
    const TaColumnReader values(x, n);
    double* result = out->Data();
    for (int p = periods + 1; p <= n; ++p) {
      double total = 0.0;
      for (int w = periods, j = p; w >= 1; --w, --j) total += w * values.At(j);
      result[p] = total / weights;
    }
  }
  cursor.MoveFirst();
  return table;
}

std::unique_ptr<TaTable> TaMovingAverages::ByType(int maType, TaCursor& cursor, const TaColumn& x,
                                                  int periods, const std::string& name) {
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
  return NewTaTable(cursor.RecordCount(), name, column);
}

}  // namespace plotvane
