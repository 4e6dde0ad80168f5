#include "simulator/shared/money.h"

#include <cmath>
#include <stdexcept>

namespace kesto {

Money Money::fromAmount(double amount) {
  const double units = std::nearbyint(amount * static_cast<double>(kUnitsPerDollar));
  // 2^62 units (about 4.6 million million dollars) leaves room to add amounts up.
  if (!(std::fabs(units) < 0x1p62)) throw std::overflow_error("Overflow");
  return fromUnits(static_cast<std::int64_t>(units));
}

// Units below 2^53 are exact as doubles, so the division gives the double nearest
// to the decimal amount. Adding 0.0 turns a -0 into 0.
double Money::amount() const {
  return static_cast<double>(m_units) / static_cast<double>(kUnitsPerDollar) + 0.0;
}

Money Money::operator+(Money other) const {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(m_units, other.m_units, &sum)) throw std::overflow_error("Overflow");
  return fromUnits(sum);
}

Money Money::operator-(Money other) const {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(m_units, other.m_units, &difference)) {
    throw std::overflow_error("Overflow");
  }
  return fromUnits(difference);
}

Money Money::times(std::int64_t count) const {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(m_units, count, &product)) throw std::overflow_error("Overflow");
  return fromUnits(product);
}

WideUnits CeilDiv(WideUnits numerator, WideUnits denominator) {
  if (denominator < 0) return CeilDiv(-numerator, -denominator);
  const WideUnits quotient = numerator / denominator;  // towards zero
  return numerator % denominator > 0 ? quotient + 1 : quotient;
}

WideUnits FloorDiv(WideUnits numerator, WideUnits denominator) {
  if (denominator < 0) return FloorDiv(-numerator, -denominator);
  const WideUnits quotient = numerator / denominator;
  return numerator % denominator < 0 ? quotient - 1 : quotient;
}

double HundredthsUp(WideUnits numerator, WideUnits denominator) {
  return static_cast<double>(CeilDiv(numerator * 100, denominator)) / 100.0 + 0.0;
}

double HundredthsDown(WideUnits numerator, WideUnits denominator) {
  return static_cast<double>(FloorDiv(numerator * 100, denominator)) / 100.0 + 0.0;
}

}  // namespace kesto
