#include "chartcontrol/paint/paint_util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace plotvane {

namespace {}  // namespace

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

std::int64_t RecordPositionOf(double position) {
  if (std::isnan(position)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::trunc(position), -kFarPixel, kFarPixel));
}

bool HasNegativeValue(const std::vector<SeriesRecord>& records, std::int64_t from,
                      std::int64_t to) {
  for (std::int64_t r = from; r < to; ++r) {
    const double v = records[static_cast<std::size_t>(r)].Value;
    if (v < 0.0 && v != kNullValue) return true;
  }
  return false;
}

void SelectPenOfMove(platform::canvas::Canvas& dc, double now, double before,
                     const platform::canvas::Pen& up, const platform::canvas::Pen& down,
                     const platform::canvas::Pen& level) {
  if (now > before) {
    dc.SelectPen(up);
  } else if (now < before) {
    dc.SelectPen(down);
  } else {
    dc.SelectPen(level);
  }
}

void SelectPenOfRecord(platform::canvas::Canvas& dc, const std::vector<SeriesRecord>& records,
                       std::int64_t r, bool signMode, const platform::canvas::Pen& up,
                       const platform::canvas::Pen& down, const platform::canvas::Pen& level) {
  const double value = records[static_cast<std::size_t>(r)].Value;
  if (signMode) {
    SelectPenOfMove(dc, value, 0.0, up, down, level);
  } else if (r == 0) {
    dc.SelectPen(level);
  } else {
    SelectPenOfMove(dc, value, records[static_cast<std::size_t>(r - 1)].Value, up, down, level);
  }
}

}  // namespace plotvane
