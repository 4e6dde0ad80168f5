// Whole-number rounding, the commission rule and the money helpers with which the
// program shows and logs amounts.
#pragma once

#include <cstdint>
#include <limits>

namespace kesto {

// The range of a 32-bit whole number, as doubles to compare a value with.
inline constexpr double kInt32Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());
inline constexpr double kInt32Max = static_cast<double>(std::numeric_limits<std::int32_t>::max());

// floor(x) and ceil(x) as 32-bit integers; outside that range a "Round Down" or
// "Round Up" box tells of the overflow and the result is 0.
std::int32_t RoundDown(double x);
std::int32_t RoundUp(double x);

// On equality both return the second argument.
double BiggerOfTwoDbl(double a, double b);
double SmallerOfTwo(double a, double b);

// The commission of one trade of `contracts` contracts.
double TradeCommission(std::int32_t contracts, double commissionPerContract,
                       double commissionPerTrade);

// A money amount already rounded to cents, as a whole number of cents, so that
// sums of such amounts are exact; an amount beyond the range of whole cents
// throws std::overflow_error.
std::int64_t WholeCents(double amount);
// A whole number of cents as an amount (the double nearest to it).
double CentsToAmount(std::int64_t cents);
// The commission of one trade in whole cents, as its daily log line shows it.
std::int64_t TradeCommissionCents(std::int32_t contracts, double commissionPerContract,
                                  double commissionPerTrade);

// x rounded up to whole cents, towards positive infinity.
double RoundUpToCents(double x);
// A money amount as shown and logged: rounded up to whole cents.
double AmountToCents(double x);
// A money amount read back from a box.
double AmountFromDisplay(double x);
// x rounded down to ten-thousandths.
double RoundDown4Decimals(double x);
// x rounded down to hundredths (a negative return rounds away from zero).
double TruncateTo2Decimals(double x);

}  // namespace kesto
