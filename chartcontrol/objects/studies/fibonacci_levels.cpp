#include "chartcontrol/objects/studies/fibonacci_levels.h"

#include <cstdint>

#include "chartcontrol/core/chart_series.h"
#include "chartcontrol/core/paint_util.h"

namespace plotvane {

double FibonacciLevel(const std::vector<double>& params, std::span<const double> defaults,
                      std::size_t i) {
  if (i < params.size() && params[i] != kNullValue) return params[i];
  return i < defaults.size() ? defaults[i] : 0.0;
}

int FibonacciRightEnd(int plotWidth, int scaleWidth, bool scaleOnLeft, int averageCharWidth,
                      std::string_view valueText) {
  const std::int64_t edge =
      scaleOnLeft ? std::int64_t{plotWidth} : std::int64_t{plotWidth} - scaleWidth - 35;
  const auto charWidth = static_cast<std::int64_t>(averageCharWidth * 1.2 + 1.0);
  const auto room = (static_cast<std::int64_t>(valueText.size()) + 5) * charWidth;
  return PixelOf(static_cast<double>(edge - room));
}

std::string FibonacciLabel(double value, int decimals, double percent) {
  return FormatFixed(value, decimals) + " (" + FormatFixed(percent, 1) + "%)";
}

}  // namespace plotvane
