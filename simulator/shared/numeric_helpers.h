// Whole-number rounding, the commission rule and the money helpers with which the
// program shows and logs amounts.
#pragma once

#include <cstdint>
#include <limits>

#include "simulator/shared/money.h"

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

// The money a price stands for on one contract: price × point value, to the
// nearest unit (exact for every price on an instrument's grid).
Money PriceValue(double price, double pointValue);

// The commission of one trade of `contracts` contracts, exactly.
Money TradeCommissionMoney(std::int32_t contracts, double commissionPerContract,
                           double commissionPerTrade);
// The same as a double, for a box that shows it.
double TradeCommission(std::int32_t contracts, double commissionPerContract,
                       double commissionPerTrade);

// An exact amount as shown and logged: rounded up to whole cents.
double AmountToCents(Money amount);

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
