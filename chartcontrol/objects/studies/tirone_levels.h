// Tirone levels: a third of the range below the highest high, the middle of the
// range, and a third above the lowest low between the two points, all dotted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "chartcontrol/objects/studies/price_level_study.h"

namespace plotvane {

inline constexpr std::int32_t kTironeLevelsStudyType = 10;
inline constexpr int kTironeLineCount = 3;

// The three levels, top to bottom.
std::array<double, kTironeLineCount> TironeLevelValues(double highest, double lowest);

class TironeLevels : public PriceLevelStudy {
public:
  TironeLevels(std::int32_t color, std::string key, ChartPanel* panel);

protected:
  void Levels(double highest, double lowest, std::span<double> values) const override;
};

}  // namespace plotvane
