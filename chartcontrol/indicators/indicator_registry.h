// The indicator classes by Indicator number: the one place where a number meets
// its class. Adding an indicator is writing its class and giving it its line in
// the registry's table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chartcontrol/indicators/indicator_series.h"

namespace plotvane {

// The Indicator numbers a chart accepts: 0 to 62 and the custom indicator, 63.
inline constexpr std::int32_t kLastIndicatorCode = typelib::indCustomIndicator;

// The indicator of that number, made with (key, 497, 1, panel) and not yet put
// into the panel; null for a number that has no class.
std::unique_ptr<IndicatorSeries> CreateIndicator(std::int32_t code, const std::string& key,
                                                 ChartPanel* panel);

// An indicator whose values would come from the host. This system never feeds
// it, so it has no parameters and calculates nothing.
class CustomIndicator final : public IndicatorSeries {
public:
  CustomIndicator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  bool Calculate() override { return false; }
};

}  // namespace plotvane
