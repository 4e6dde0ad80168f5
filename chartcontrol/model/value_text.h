// The texts of values as the scales and titles print them.
#pragma once

#include <cstddef>
#include <string>

namespace plotvane {

// The value with `decimals` digits after the point, always with a "." and
// rounded to nearest ("%.*f" in the C locale); a negative count gives 6 digits.
std::string FormatFixed(double value, int decimals);

// The length of FormatFixed(value, 2) for a finite value above 0, mostly worked
// out from the whole part alone: the value scale counts the text of every value
// a replay writes.
std::size_t TwoDecimalTextLength(double value);

}  // namespace plotvane
