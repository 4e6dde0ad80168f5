// Money held exactly, the values of eight decimals it is made from (rates, point
// values, commissions, prices), and the whole-hundredths rounding with which
// amounts and shares of amounts are shown.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace kesto {

// Throws std::overflow_error: an amount or value beyond what the program holds.
[[noreturn]] void ThrowMoneyOverflow();

// Amounts and the products of amounts and factors, wide enough that the product
// of two values of eight decimals never leaves the range.
using WideUnits = __int128;

// A rate, point value, commission, margin factor, price or typed amount as the
// program holds it: a whole number of hundred-millionths. Trading Setup takes no
// value with more decimals, so every value typed there is held as typed.
class Decimal8 {
public:
  static constexpr int kDecimals = 8;
  static constexpr std::int64_t kUnitsPerOne = 100'000'000;

  constexpr Decimal8() = default;
  static constexpr Decimal8 fromUnits(std::int64_t units) {
    Decimal8 d;
    d.m_units = units;
    return d;
  }
  static constexpr Decimal8 whole(std::int32_t value) { return fromUnits(value * kUnitsPerOne); }
  // The value of eight decimals nearest to `value`: a double within a few units
  // in its last place of a value of eight decimals below 2^25 (about 33 million),
  // as every typed value and quoted price is, gives that value (the double 0.57771
  // gives 0.57771); a half goes away from 0. Not a number, or 90 thousand million
  // or more, throws std::overflow_error.
  static Decimal8 nearest(double value) {
    if (!holds(value)) ThrowMoneyOverflow();
    // Taking the whole part off first is exact; the fraction times 1e8 is then
    // rounded once.
    const auto whole = static_cast<std::int64_t>(value);
    return fromUnits(whole * kUnitsPerOne + fractionUnits(value - static_cast<double>(whole)));
  }
  // Whether nearest() takes `value`: below this its units fit 64 bits.
  static constexpr double kMostHeld = 9e10;
  static bool holds(double value) { return std::fabs(value) < kMostHeld; }

  constexpr std::int64_t units() const { return m_units; }
  // The double nearest to the value.
  double value() const;
  // A whole multiple; std::overflow_error beyond the range.
  Decimal8 times(std::int64_t count) const;

  friend constexpr auto operator<=>(Decimal8, Decimal8) = default;

private:
  friend class Money;

  // The whole hundred-millionths nearest to a fraction above -1 and below 1, a
  // half away from 0.
  static std::int64_t fractionUnits(double fraction) {
    const double scaled = fraction * static_cast<double>(kUnitsPerOne);
    return static_cast<std::int64_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
  }

  std::int64_t m_units = 0;
};

// An amount of money held exactly, as a whole number of 10^-16 dollars: the
// product of two values of eight decimals (a price and a point value) is a whole
// number of units, so that the fills and commissions of a day add up exactly
// whatever the rates. An amount is rounded only where it is shown, logged or
// carried.
class Money {
public:
  static constexpr WideUnits kUnitsPerDollar =
      static_cast<WideUnits>(Decimal8::kUnitsPerOne) * Decimal8::kUnitsPerOne;

  constexpr Money() = default;
  static constexpr Money fromUnits(WideUnits units) {
    Money m;
    m.m_units = units;
    return m;
  }
  // An amount of eight decimals.
  static constexpr Money of(Decimal8 amount) {
    return fromUnits(static_cast<WideUnits>(amount.units()) * Decimal8::kUnitsPerOne);
  }
  // The nearest amount of eight decimals to a typed or stored amount (0.125 is
  // 0.125 exactly); not a number, or beyond about 10^22, throws
  // std::overflow_error.
  static Money fromAmount(double amount);
  // The product of two values of eight decimals, exactly (a price and a point value).
  static constexpr Money product(Decimal8 a, Decimal8 b) {
    return fromUnits(static_cast<WideUnits>(a.units()) * b.units());
  }
  // The same for a sum of values of eight decimals (prices times contracts, in
  // hundred-millionths); std::overflow_error beyond the range.
  static Money product(WideUnits hundredMillionths, Decimal8 factor);

  constexpr WideUnits units() const { return m_units; }
  // The amount as a double: the nearest one below 2^53 units (about 0.9 dollars),
  // within a unit in its last place beyond.
  double amount() const;

  // Sums and multiples throw std::overflow_error where they leave the range.
  Money operator+(Money other) const;
  Money operator-(Money other) const;
  Money operator-() const { return Money{} - *this; }
  Money& operator+=(Money other) { return *this = *this + other; }
  Money& operator-=(Money other) { return *this = *this - other; }
  Money times(WideUnits count) const;
  Money abs() const { return m_units < 0 ? -*this : *this; }

  friend constexpr auto operator<=>(Money, Money) = default;

private:
  WideUnits m_units = 0;
};

// a × b, or std::overflow_error when the product leaves the range of WideUnits.
WideUnits CheckedProduct(WideUnits a, WideUnits b);
// The same without the exception: false, and `product` untouched, on overflow.
bool TryProduct(WideUnits a, WideUnits b, WideUnits& product);

// numerator / denominator (denominator not 0) rounded up, or down, to whole
// hundredths: the step of every amount and percentage shown. std::overflow_error
// when numerator × 100 leaves the range.
double HundredthsUp(WideUnits numerator, WideUnits denominator);
double HundredthsDown(WideUnits numerator, WideUnits denominator);
// numerator / denominator (denominator not 0) rounded up, or down, to a whole
// number.
WideUnits CeilDiv(WideUnits numerator, WideUnits denominator);
WideUnits FloorDiv(WideUnits numerator, WideUnits denominator);

}  // namespace kesto
