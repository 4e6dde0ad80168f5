// Quadrant lines: five levels dividing the range from the highest high to the
// lowest low between the two points into quarters, the middle one in the study's
// own pen and the others dotted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "chartcontrol/objects/studies/price_level_study.h"

namespace plotvane {

inline constexpr std::int32_t kQuadrantLinesStudyType = 11;
inline constexpr int kQuadrantLineCount = 5;
inline constexpr int kQuadrantMiddleLine = 2;

// The levels top to bottom, each a quarter of the range below the one before
// (the last equals the lowest low but for rounding).
std::array<double, kQuadrantLineCount> QuadrantLevels(double highest, double lowest);

class QuadrantLines : public PriceLevelStudy {
public:
  QuadrantLines(std::int32_t color, std::string key, ChartPanel* panel);

protected:
  void Levels(double highest, double lowest, std::span<double> values) const override;
  int SolidLine() const override { return kQuadrantMiddleLine; }
};

}  // namespace plotvane
