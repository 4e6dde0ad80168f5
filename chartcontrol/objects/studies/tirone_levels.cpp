#include "chartcontrol/objects/studies/tirone_levels.h"

namespace plotvane {

std::array<double, kTironeLineCount> TironeLevelValues(double highest, double lowest) {
  const double range = highest - lowest;
  const double third = range * 0.3333333333333333;
  return {highest - third, lowest + range * 0.5, lowest + third};
}

}  // namespace plotvane
