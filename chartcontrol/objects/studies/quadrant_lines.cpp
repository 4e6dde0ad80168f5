/*
 * Supplies five evenly spaced values to the drawing in PriceLevelStudy, which calls Levels once
 * the range's extreme prices are known.
 */
#include "chartcontrol/objects/studies/quadrant_lines.h"

#include <algorithm>
#include <utility>

namespace plotvane {

std::array<double, kQuadrantLineCount> QuadrantLevels(double highest, double lowest) {
  const double quarter = (highest - lowest) * 0.25;
  std::array<double, kQuadrantLineCount> levels{};
  // Starts a quarter too high because the loop subtracts before it stores: 120 and 100 start at
  // 125 and give 120, 115, 110, 105, 100.
  double level = highest + quarter;
  for (double& line : levels) {
    level -= quarter;
    line = level;
  }
  return levels;
}

QuadrantLines::QuadrantLines(std::int32_t color, std::string key, ChartPanel* panel)
    : PriceLevelStudy(kQuadrantLineCount) {
  InitStudy("QuadrantLines", kQuadrantLinesStudyType, color, std::move(key), panel);
  m_title = "Quadrant Lines";
}

void QuadrantLines::Levels(double highest, double lowest, std::span<double> values) const {
  const auto levels = QuadrantLevels(highest, lowest);
  std::copy(levels.begin(), levels.end(), values.begin());
}

}  // namespace plotvane
