// Oscillators of the technical-analysis library: measures that swing around a
// centre line, computed from named columns into a new table.
#pragma once

#include <memory>
#include <string>

#include "chartcontrol/indicators/ta_table.h"

namespace plotvane {

class TaOscillators {
public:
  // Chande momentum: at position k from p + 1 on, with U the rises and D the
  // falls of the p moves into positions k - p + 1 .. k, (U - D) * 100 / (U + D);
  // kTaNullValue for a flat window. Positions 1 to p stay 0; so does everything
  // for p below 1. The cursor ends at position 1.
  static std::unique_ptr<TaTable> ChandeMomentum(TaCursor& cursor, const TaColumn& x, int periods,
                                                 const std::string& name);
};

}  // namespace plotvane
