#include "chartcontrol/model/value_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace plotvane {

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

std::size_t TwoDecimalTextLength(double value) {
  // Below 10^15 the whole part and the fraction split exactly, and a fraction
  // short of .99 cannot round up into the next whole number: the text is then
  // the whole part's digits, the point and two decimals.
  if (value > 0.0 && value < 1e15) {
    const auto whole = static_cast<std::int64_t>(value);
    if (value - static_cast<double>(whole) < 0.99) {
      std::size_t digits = 1;
      for (std::int64_t power = 10; digits < 15 && whole >= power; power *= 10) ++digits;
      return digits + 3;
    }
  }
  return FormatFixed(value, 2).size();
}

}  // namespace plotvane
