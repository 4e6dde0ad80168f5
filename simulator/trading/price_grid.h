// The instrument's price grid: prices as whole multiples of the tick
// (tickNumerator / tickDenominator), as the replay's ticks and the order ticket
// take them.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kesto {

// The price floored to the grid of multiples of tickNumerator / tickDenominator.
// A price that lies on the grid comes back unchanged: prices are kept in single
// precision, so a grid price read back can fall a hair below its grid point. A
// single-precision price that is the nearest single to a grid point is that grid
// point; any other price within half a unit in the last place of its
// single-precision value, but never more than a twentieth of a tick, below or
// above a grid point counts as on it. A price whose grid point (as a whole number
// of tickNumerator units) is beyond 32 bits is an unexpected error.
double RoundToTick(double price, std::int32_t tickNumerator, std::int32_t tickDenominator);
// The grid point RoundToTick gives, as a whole number of ticks.
std::int64_t TickGridIndex(double price, std::int32_t tickNumerator, std::int32_t tickDenominator);
// The price of a whole number of ticks (nearest double to the grid point); an
// unexpected error beyond the grid's 32-bit range.
double TickGridPrice(std::int64_t ticks, std::int32_t tickNumerator, std::int32_t tickDenominator);
// Whether `price` lies within the grid's 32-bit range, so that RoundToTick can
// take it.
bool FitsTickGrid(double price, std::int32_t tickNumerator, std::int32_t tickDenominator);

// The check every price of a market data file passes before the file is opened:
// FitsTickGrid on the grid of the instrument the file's name names. Empty (no
// check) for a name that names none; identifying the instrument refuses it.
std::function<bool(double)> PricesOnGridOf(std::string_view fileTitle);

}  // namespace kesto
