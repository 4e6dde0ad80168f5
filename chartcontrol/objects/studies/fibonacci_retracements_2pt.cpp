#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"

namespace plotvane {

double TwoPointLevelRow(double level, int y1, int y2) {
  return y1 + (1.0 - level) * (static_cast<double>(y2) - y1);
}

bool TwoPointInverted(const std::vector<double>& params) {
  return params.size() >= 2 && params[0] < params[1];
}

double TwoPointPercent(double level, bool inverted) {
  double held = level;
  if (held < 0.0) held = 0.0;
  if (held > 1.0) held = 1.0;
  return inverted ? (1.0 - held) * 100.0 : held * 100.0;
}

}  // namespace plotvane
