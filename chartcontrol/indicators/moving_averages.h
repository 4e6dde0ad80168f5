// The moving averages of the technical-analysis library, and the switch by
// moving-average type code through which every other function gets its
// averages. Each takes the source column x[1..n] (n from the cursor, or x's own
// record count for Welles Wilder) and gives a new table whose result column has
// the given name and n records; positions an average does not reach stay 0.
// Periods below 1 compute nothing, and no average reads or writes beyond its
// columns whatever periods it is given.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

// Moving-average type codes, as indicators store them in an MA-type parameter.
inline constexpr int kMaSimple = 0;
inline constexpr int kMaExponential = 1;
inline constexpr int kMaTimeSeries = 2;
inline constexpr int kMaTriangular = 3;
inline constexpr int kMaVariable = 4;
inline constexpr int kMaVidya = 5;
inline constexpr int kMaWeighted = 7;

// The R2 scale VIDYA runs with when chosen by type code.
inline constexpr double kMaVidyaR2Scale = 0.65;

// The name shown for a type code: "Simple" for 6 and any code not in use.
std::string MaTypeName(int maType);
// The code of a type name, compared without regard to case; 0 for any other
// text (never 6).
int MaTypeCode(std::string_view name);

class TaMovingAverages {
public:
  // out[p] = mean of x[p - P + 1 .. p] for p = P + 1 .. n (position P is left
  // at 0 although a full window ends there). Cursor ends at 1.
  static std::unique_ptr<TaTable> Simple(TaCursor& cursor, const TaColumn& x, int periods,
                                         const std::string& name);

  // What Simple gives at one position p from P + 1 on, bit for bit, out of x
  // as a column reads it (TaColumnReader): it reads x[p - P + 1 .. p] alone.
  static double SimpleAt(const double* x, int position, int periods);

  // Seeded at position P with (1 - k) * x[P + 1] + k * mean(x[1..P]), k = 2 / (P + 1),
  // then out[t] = k * x[t] + (1 - k) * out[t - 1]. Cursor not moved.
  static std::unique_ptr<TaTable> Exponential(TaCursor& cursor, const TaColumn& x, int periods,
                                              const std::string& name);

  // The steps of Exponential continued over x[1..n] from `previous`, the
  // average just before x[1] as a column reads it: out[t] = k * x[t] +
  // (1 - k) * out[t - 1] for t = 1 .. n, bit for bit what Exponential gives at
  // the same records. Cursor not moved.
  static std::unique_ptr<TaTable> ExponentialFrom(TaCursor& cursor, const TaColumn& x, int periods,
                                                  double previous, const std::string& name);

  // What ExponentialFrom's column holds at positions 1 .. n, written into
  // result[1 .. n] (result[0] is left 0), out of x as a column reads it
  // (TaColumnReader); P at least 1.
  static void ExponentialStepsFrom(const double* x, int n, int periods, double previous,
                                   double* result);

  // The regression's "Forecast" (0 up to P). The result table is the
  // regression's four columns with the average added after them. Cursor ends at 1.
  static std::unique_ptr<TaTable> TimeSeries(TaCursor& cursor, const TaColumn& x, int periods,
                                             const std::string& name);

  // A simple average of a simple average, over windows of (P + 1) / 2 for an
  // odd P, else P / 2 and then P / 2 + 1; both passes start at P + 1, so the
  // first values also average the inner pass's zeros. Cursor ends at 1.
  static std::unique_ptr<TaTable> Triangular(TaCursor& cursor, const TaColumn& x, int periods,
                                             const std::string& name);

  // Steered by the 9-period Chande momentum "CMO": from position 2 on,
  // out[p] = (1 - f) * out[p - 1] + f * x[p] with f = |CMO[p]| / 100, starting
  // from 0. A flat window (CMO null) gives f = 0, so the average holds. P is not
  // used. The result table is "CMO" with the average added. Cursor ends at 1.
  static std::unique_ptr<TaTable> Variable(TaCursor& cursor, const TaColumn& x, int periods,
                                           const std::string& name);

  // From position 2 on, k = RSquared[p] * r2Scale and
  // out[p] = k * x[p] + (1 - k) * x[p - 1] (the previous source value). The
  // result table is the regression's four columns with the average added. The
  // cursor is left past the end (n + 1, or 2 for fewer than two records).
  static std::unique_ptr<TaTable> VIDYA(TaCursor& cursor, const TaColumn& x, int periods,
                                        double r2Scale, const std::string& name);

  // out[i] = out[i - 1] + (x[i] - out[i - 1]) / P for i = 2 .. x's record count,
  // starting from 0.
  static std::unique_ptr<TaTable> WellesWilder(const TaColumn& x, int periods,
                                               const std::string& name);

  // out[p] = (P x[p] + (P - 1) x[p - 1] + ... + 1 x[p - P + 1]) / (1 + 2 + ... + P)
  // for p = P + 1 .. n. Cursor ends at 1.
  static std::unique_ptr<TaTable> Weighted(TaCursor& cursor, const TaColumn& x, int periods,
                                           const std::string& name);

  // What Weighted gives at one position from P + 1 on, as SimpleAt for Simple.
  static double WeightedAt(const double* x, int position, int periods);

  // The average of a type code (VIDYA at kMaVidyaR2Scale; 6 is taken as Simple).
  // Null for a code with no average: the caller reports it as an invalid moving
  // average type.
  static std::unique_ptr<TaTable> ByType(int maType, TaCursor& cursor, const TaColumn& x,
                                         int periods, const std::string& name);
  // ByType, with a table of one column of that name, all 0, for a code with no
  // average: for the functions whose callers have checked the code already.
  static std::unique_ptr<TaTable> ByTypeOrZeros(int maType, TaCursor& cursor, const TaColumn& x,
                                                int periods, const std::string& name);
};

}  // namespace plotvane
