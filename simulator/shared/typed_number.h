// Numbers as the user types them into boxes: the number at the start of the text,
// read with "." as the decimal point whatever the locale, and whole numbers
// rounded from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kesto {

// The longest decimal number at the start of `text` (an optional sign, digits, a
// "." and an optional exponent); blanks, tabs and line feeds are passed over
// wherever they stand, and whatever follows the number is ignored. 0 when the text
// does not start with a number.
double LeadingNumber(std::string_view text);

// The decimals of the number at the start of `text` as it is written: the digits
// after its point, trailing zeros not counted, less its exponent ("0.57771000"
// has 5, "5E-07" 7, "1.25e1" 1, "300" none). 0 when the text does not start with
// a number.
int LeadingNumberDecimals(std::string_view text);

// `text` with every "," replaced by ".", for the boxes that take a decimal comma.
std::string WithCommasAsPoints(std::string_view text);

// `value` rounded to a whole number, a half to the even one.
double RoundHalfEvenValue(double value);

// `value` rounded to a whole number (a half to the even one) when that fits a
// 32-bit integer; nothing otherwise.
std::optional<std::int32_t> WholeNumber(double value);

}  // namespace kesto
