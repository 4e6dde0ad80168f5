// Display names of the indicator types and price styles, as the chart control
// announces them to its host one event per name (EnumIndicator, EnumPriceStyle).
#pragma once

#include <span>
#include <string_view>

namespace plotvane {

// The 63 indicator display names; index i names indicator number i (0..62).
// The custom indicator (63) has no name.
std::span<const std::string_view> IndicatorDisplayNames();

// The 8 price-style display names; index i names price style i (0..7).
std::span<const std::string_view> PriceStyleDisplayNames();

}  // namespace plotvane
