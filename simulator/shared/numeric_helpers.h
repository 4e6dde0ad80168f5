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

// The money a price stands for on one contract: price × point value, exactly.
inline Money PriceValue(Decimal8 price, Decimal8 pointValue) {
  return Money::product(price, pointValue);
}

// The dollar value of one step of the grid tickNumerator / tickDenominator on one
// contract, exactly: a whole number of units for every grid of the instrument table.
Money TickValueMoney(std::int32_t tickNumerator, std::int32_t tickDenominator, Decimal8 pointValue);

// The commission rule with its two rates held: a trade of n contracts costs
// n × per contract + per trade.
struct CommissionRule {
  Decimal8 PerContract;
  Decimal8 PerTrade;

  // The rule of the setup's two rates (each taken to eight decimals).
  static CommissionRule FromSetup(double commissionPerContract, double commissionPerTrade);
  // The commission of `trades` trades of `contracts` contracts in all, exactly.
  Money ForTrades(std::int64_t contracts, std::int64_t trades) const;
};

// The commission of one trade of `contracts` contracts, exactly.
Money TradeCommissionMoney(std::int32_t contracts, double commissionPerContract,
                           double commissionPerTrade);
// The same as a double, for a box that shows it.
double TradeCommission(std::int32_t contracts, double commissionPerContract,
                       double commissionPerTrade);

// An exact amount as shown and logged: rounded up to whole cents.
double AmountToCents(Money amount);
// An exact amount rounded down to ten-thousandths.
double RoundDown4Decimals(Money amount);

// x rounded up to whole cents, towards positive infinity.
double RoundUpToCents(double x);
// A money amount as shown and logged: taken to eight decimals, then rounded up
// to whole cents.
double AmountToCents(double x);
// A money amount read back from a box.
double AmountFromDisplay(double x);
// x rounded down to ten-thousandths.
double RoundDown4Decimals(double x);
// x rounded down to hundredths (a negative return rounds away from zero).
double TruncateTo2Decimals(double x);

}  // namespace kesto
