#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

std::unique_ptr<TaTable> TaOscillators::ChandeMomentum(TaCursor& cursor, const TaColumn& x,
                                                       int periods, const std::string& name) {
  const int n = cursor.RecordCount();
  auto table = std::make_unique<TaTable>();
  TaColumn& out = table->AddColumn(std::make_unique<TaColumn>(n, name));
  if (periods >= 1 && periods < n) {
    for (int k = periods + 1; k <= n; ++k) {
      double rises = 0.0;
      double falls = 0.0;
      for (int j = k - periods + 1; j <= k; ++j) {
        const double now = x.Value(j);
        const double before = x.Value(j - 1);
        if (now > before) {
          rises += now - before;
        } else if (now < before) {
          falls += before - now;
        }
      }
      const double total = rises + falls;
      out.SetValue(k, total != 0.0 ? (rises - falls) * 100.0 / total : kTaNullValue);
    }
  }
  cursor.MoveFirst();
  return table;
}

}  // namespace plotvane
