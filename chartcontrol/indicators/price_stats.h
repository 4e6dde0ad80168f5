// Price statistics of the technical-analysis library: the per-bar prices made
// from high, low and close, rates of change, the standard deviation around an
// average, the highest and lowest value of a window, and the prime test. Other
// indicators build on them. Every table function gives a new table whose result
// column has n records (n from the cursor), 0 wherever it writes nothing, and
// none reads or writes outside its columns whatever periods it is given.
#pragma once

#include <memory>
#include <string>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

class TaPriceStats {
public:
  // Per position, from the input's "High" and "Low": H - L. Cursor ends at 1.
  static std::unique_ptr<TaTable> HighMinusLow(TaCursor& cursor, const TaTable& input,
                                               const std::string& name);
  // (H + L) * 0.5. Cursor ends at 1.
  static std::unique_ptr<TaTable> MedianPrice(TaCursor& cursor, const TaTable& input,
                                              const std::string& name);
  // (H + (L + C)) * 0.3333333333333333, also from "Close". Cursor ends at 1.
  static std::unique_ptr<TaTable> TypicalPrice(TaCursor& cursor, const TaTable& input,
                                               const std::string& name);
  // (H + (L + (C + C))) * 0.25. Cursor ends at 1.
  static std::unique_ptr<TaTable> WeightedClose(TaCursor& cursor, const TaTable& input,
                                                const std::string& name);

  // From position P + 1 on, R = (x[i] - x[i - P]) / x[i - P] * 100 where the old
  // value is not 0; R is stored at every such position, so a zero old value
  // repeats the previous result (0 before the first). Cursor ends at 1.
  static std::unique_ptr<TaTable> VolumeROC(TaCursor& cursor, const TaColumn& x, int periods,
                                            const std::string& name);
  // From position P + 1 on, (x[i] - x[i - P]) / x[i - P] * 100; a zero old value
  // gives a quotient that reads back as kTaNullValue. Cursor ends at 1.
  static std::unique_ptr<TaTable> PriceROC(TaCursor& cursor, const TaColumn& x, int periods,
                                           const std::string& name);

  // The average of the type code over P as the column "Temp" (its table is the
  // result table), then, from position P + 1 on, the root of the mean squared
  // distance of the last P values from the average at that position, times the
  // deviations, added as the named column. Null for a type code with no
  // average. The cursor is left where the average left it.
  static std::unique_ptr<TaTable> StandardDeviation(TaCursor& cursor, const TaColumn& x,
                                                    int periods, int deviations, int maType,
                                                    const std::string& name);

  // From position P + 1 on, the largest (smallest) of the P + 1 values at
  // positions i - P to i; nothing when P is n or more. Cursor not moved.
  static std::unique_ptr<TaTable> HighestValue(TaCursor& cursor, const TaColumn& x, int periods,
                                               const std::string& name);
  static std::unique_ptr<TaTable> LowestValue(TaCursor& cursor, const TaColumn& x, int periods,
                                              const std::string& name);

  // Trial division by 2, 3 and 5, 7, 11, 13, ... up to the root plus one. Every
  // number of 3 or less, 1, 0 and the negative numbers included, counts as
  // prime: the prime searches stop on it.
  static bool IsPrime(int x);
};

}  // namespace plotvane
