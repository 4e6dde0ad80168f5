#include "chartcontrol/objects/studies/quadrant_lines.h"

namespace plotvane {

std::array<double, kQuadrantLineCount> QuadrantLevels(double highest, double lowest) {
  const double quarter = (highest - lowest) * 0.25;
  std::array<double, kQuadrantLineCount> levels{};
  double level = highest + quarter;
  for (double& line : levels) {
    level -= quarter;
    line = level;
  }
  return levels;
}

}  // namespace plotvane
