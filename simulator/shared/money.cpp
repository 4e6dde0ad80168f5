/*
 * Does money arithmetic in whole units, 10^-8 for Decimal8 and 10^-16 for Money, so that sums and
 * products carry no rounding error. Sums, differences and multiples that leave the integer range
 * throw std::overflow_error, while TryProduct reports it by returning false. Doubles come in
 * through fromAmount and go out through value, amount and the two hundredths functions.
 */
#include "simulator/shared/money.h"

#include <cmath>
#include <stdexcept>

namespace kesto {

namespace {

using UnsignedWide = unsigned __int128;

constexpr UnsignedWide kMostWide = (UnsignedWide{1} << 127) - 1;

// Amounts stay below this, so that their units fit WideUnits with room for sums.
constexpr double kMostAmount = 1e22;

// Negates in unsigned arithmetic, since the most negative value has no positive counterpart in
// WideUnits.
UnsignedWide magnitude(WideUnits v) {
  return v < 0 ? UnsignedWide{0} - static_cast<UnsignedWide>(v) : static_cast<UnsignedWide>(v);
}

}  // namespace

void ThrowMoneyOverflow() { throw std::overflow_error("Overflow"); }

double Decimal8::value() const {
  // Units below 2^53 are exact as doubles, so the division gives the double nearest
  // to the decimal value. Adding 0.0 turns a -0 into 0.
  return static_cast<double>(m_units) / static_cast<double>(kUnitsPerOne) + 0.0;
}

Decimal8 Decimal8::times(std::int64_t count) const {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(m_units, count, &product)) ThrowMoneyOverflow();
  return fromUnits(product);
}

Money Money::fromAmount(double amount) {
  // The negated comparison also catches NaN, for which less-than is false.
  if (!(std::fabs(amount) < kMostAmount)) ThrowMoneyOverflow();
  const double whole = std::trunc(amount);
  // 0.125 has whole part 0 and a fraction of 12500000 hundred-millionths, scaled by 10^8 to 1.25 ×
  // 10^15 units.
  return fromUnits(static_cast<WideUnits>(whole) * kUnitsPerDollar +
                   static_cast<WideUnits>(Decimal8::fractionUnits(amount - whole)) *
                       Decimal8::kUnitsPerOne);
}

Money Money::product(WideUnits hundredMillionths, Decimal8 factor) {
  return fromUnits(CheckedProduct(hundredMillionths, factor.units()));
}

double Money::amount() const {
  // Both parts take the sign of the amount: -1.5 dollars splits into -1 and -0.5.
  const WideUnits whole = m_units / kUnitsPerDollar;
  const WideUnits rest = m_units % kUnitsPerDollar;
  if (whole == 0) return static_cast<double>(rest) / static_cast<double>(kUnitsPerDollar) + 0.0;
  return static_cast<double>(whole) +
         static_cast<double>(rest) / static_cast<double>(kUnitsPerDollar) + 0.0;
}

Money Money::operator+(Money other) const {
  WideUnits sum = 0;
  if (__builtin_add_overflow(m_units, other.m_units, &sum)) ThrowMoneyOverflow();
  return fromUnits(sum);
}

Money Money::operator-(Money other) const {
  WideUnits difference = 0;
  if (__builtin_sub_overflow(m_units, other.m_units, &difference)) ThrowMoneyOverflow();
  return fromUnits(difference);
}

Money Money::times(WideUnits count) const { return fromUnits(CheckedProduct(m_units, count)); }

bool TryProduct(WideUnits a, WideUnits b, WideUnits& product) {
  const UnsignedWide ma = magnitude(a);
  const UnsignedWide mb = magnitude(b);
  // Two factors below 2^63 never reach 2^126; only larger ones need the division.
  if ((ma >> 63) != 0 || (mb >> 63) != 0) {
    // Comparing with the quotient finds an overflow without multiplying; the zero test guards the
    // division. The limit is the same for both signs, so a product of exactly -2^127 is refused
    // too.
    if (ma != 0 && mb > kMostWide / ma) return false;
  }
  product = a * b;
  return true;
}

WideUnits CheckedProduct(WideUnits a, WideUnits b) {
  WideUnits product = 0;
  if (!TryProduct(a, b, product)) ThrowMoneyOverflow();
  return product;
}

WideUnits CeilDiv(WideUnits numerator, WideUnits denominator) {
  // With the sign moved to the numerator, the remainder alone decides: 7 / 2 gives 4, -7 / 2 gives
  // -3.
  if (denominator < 0) return CeilDiv(-numerator, -denominator);
  const WideUnits quotient = numerator / denominator;  // towards zero
  return numerator % denominator > 0 ? quotient + 1 : quotient;
}

WideUnits FloorDiv(WideUnits numerator, WideUnits denominator) {
  if (denominator < 0) return FloorDiv(-numerator, -denominator);
  const WideUnits quotient = numerator / denominator;
  // -7 / 2 truncates to -3 with remainder -1, so it becomes -4; 7 / 2 stays 3.
  return numerator % denominator < 0 ? quotient - 1 : quotient;
}

double HundredthsUp(WideUnits numerator, WideUnits denominator) {
  // Multiplying by 100 before dividing keeps the hundredths: 1 / 3 becomes 100 / 3, rounded up to
  // 34, giving 0.34.
  return static_cast<double>(CeilDiv(CheckedProduct(numerator, 100), denominator)) / 100.0 + 0.0;
}

double HundredthsDown(WideUnits numerator, WideUnits denominator) {
  return static_cast<double>(FloorDiv(CheckedProduct(numerator, 100), denominator)) / 100.0 + 0.0;
}

}  // namespace kesto
