#include "chartcontrol/core/paint_util.h"

#include <array>
#include <charconv>
#include <cmath>

namespace plotvane {

namespace {

// Far beyond any surface, and well inside the range of int.
constexpr double kFarPixel = 1e9;

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 6;
  if (decimals > 100) decimals = 100;
  // The longest fixed text of a double: 309 digits before the point, the sign,
  // the point and the decimals.
  std::array<char, 420> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc()) return {};
  return std::string(buffer.data(), end);
}

int PixelOf(double position) {
  if (std::isnan(position)) return 0;
  if (position > kFarPixel) return static_cast<int>(kFarPixel);
  if (position < -kFarPixel) return static_cast<int>(-kFarPixel);
  return static_cast<int>(position);
}

}  // namespace plotvane
