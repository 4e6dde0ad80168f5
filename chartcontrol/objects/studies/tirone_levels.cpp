/*
 * Turns the highest and lowest price a study is given into three price levels, which the base
 * class gets through the Levels override.
 */
#include "chartcontrol/objects/studies/tirone_levels.h"

#include <algorithm>
#include <utility>

namespace plotvane {

std::array<double, kTironeLineCount> TironeLevelValues(double highest, double lowest) {
  const double range = highest - lowest;
  // A high of 130 and a low of 100 give about 120, 115 and 110.
  const double third = range * 0.3333333333333333;
  return {highest - third, lowest + range * 0.5, lowest + third};
}

TironeLevels::TironeLevels(std::int32_t color, std::string key, ChartPanel* panel)
    : PriceLevelStudy(kTironeLineCount) {
  InitStudy("TironeLevels", kTironeLevelsStudyType, color, std::move(key), panel);
  m_title = "Tirone Levels";
}

void TironeLevels::Levels(double highest, double lowest, std::span<double> values) const {
  const auto levels = TironeLevelValues(highest, lowest);
  std::copy(levels.begin(), levels.end(), values.begin());
}

}  // namespace plotvane
