#include "simulator/trading/price_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "simulator/files/error_guard.h"
#include "simulator/files/instrument_table.h"
#include "simulator/shared/numeric_helpers.h"

namespace kesto {

namespace {

// The most by which a price may miss a grid point and still count as on it, in
// ticks: a price kept in single precision is off by up to half a unit in its last
// place, but synthesised prices lie a tenth of a tick or more off the grid.
constexpr double kMostTicksOnGrid = 0.05;

[[noreturn]] void throwOverflow() { throw std::overflow_error("Overflow"); }

// The grid step just below x, or x's own step when `price` lies on it: within the
// single-precision error of `price`, given as ticks by `ticksPerUnit`, or as the
// single-precision value nearest to the step's grid point.
double gridIndex(double x, double price, double ticksPerUnit, std::int32_t tickNumerator,
                 std::int32_t tickDenominator) {
  if (!std::isfinite(x) || x < kInt32Min || x > kInt32Max) throwOverflow();
  const float single = static_cast<float>(std::fabs(price));
  const double halfUnit =
      (static_cast<double>(std::nextafter(single, std::numeric_limits<float>::infinity())) -
       single) /
      2.0;
  // A little more for the rounding of x itself.
  const double tolerance =
      std::min(halfUnit * std::fabs(ticksPerUnit) + std::fabs(x) * 0x1p-50, kMostTicksOnGrid);
  const double nearest = std::nearbyint(x);
  if (std::fabs(x - nearest) <= tolerance) return nearest;
  // On fine grids a single-precision price can lie further from its grid point
  // than the tolerance; it still is that grid point when no other single lies
  // nearer to it. A price exactly halfway between two such points is floored.
  const double below = std::floor(x);
  if (x - below != 0.5 && static_cast<double>(static_cast<float>(price)) == price &&
      static_cast<float>(nearest * tickNumerator / tickDenominator) == static_cast<float>(price)) {
    return nearest;
  }
  return below;
}

}  // namespace

std::int64_t TickGridIndex(double price, std::int32_t tickNumerator, std::int32_t tickDenominator) {
  return WithErrorLocation("9243", [&] {
    const double x = static_cast<double>(tickDenominator) * price / tickNumerator;
    const double ticksPerUnit = static_cast<double>(tickDenominator) / tickNumerator;
    return static_cast<std::int64_t>(
        gridIndex(x, price, ticksPerUnit, tickNumerator, tickDenominator));
  });
}

double TickGridPrice(std::int64_t ticks, std::int32_t tickNumerator, std::int32_t tickDenominator) {
  return WithErrorLocation("9243", [&] {
    const double product = static_cast<double>(ticks) * tickNumerator;
    if (product < kInt32Min || product > kInt32Max) throwOverflow();
    return product / tickDenominator;
  });
}

double RoundToTick(double price, std::int32_t tickNumerator, std::int32_t tickDenominator) {
  return TickGridPrice(TickGridIndex(price, tickNumerator, tickDenominator), tickNumerator,
                       tickDenominator);
}

bool FitsTickGrid(double price, std::int32_t tickNumerator, std::int32_t tickDenominator) {
  if (tickNumerator == 0) return false;
  const double x = static_cast<double>(tickDenominator) * price / tickNumerator;
  if (!std::isfinite(x) || x < kInt32Min || x > kInt32Max) return false;
  // The grid step RoundToTick takes is one of the two around x.
  for (const double step : {std::floor(x), std::ceil(x)}) {
    const double product = step * tickNumerator;
    if (product < kInt32Min || product > kInt32Max) return false;
  }
  return true;
}

std::function<bool(double)> PricesOnGridOf(std::string_view fileTitle) {
  const std::optional<TickGrid> grid = TickGridOfFile(fileTitle);
  if (!grid) return nullptr;
  return [grid = *grid](double price) {
    return FitsTickGrid(price, grid.numerator, grid.denominator);
  };
}

}  // namespace kesto
