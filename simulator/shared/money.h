// Money held exactly, and the whole-hundredths rounding with which amounts and
// shares of amounts are shown.
#pragma once

#include <compare>
#include <cstdint>

namespace kesto {

// An amount of money held exactly, as a whole number of ten-thousandths of a
// cent (millionths of a dollar): fine enough for every tick value and commission
// the program takes, so that the fills and commissions of a day add up without
// drift. An amount is rounded to cents only where it is shown or logged.
class Money {
public:
  static constexpr std::int64_t kUnitsPerDollar = 1'000'000;

  constexpr Money() = default;
  static constexpr Money fromUnits(std::int64_t units) {
    Money m;
    m.m_units = units;
    return m;
  }
  // The nearest whole unit to a typed or stored amount (0.125 is 125,000 units);
  // an amount beyond the range of units throws std::overflow_error.
  static Money fromAmount(double amount);

  constexpr std::int64_t units() const { return m_units; }
  // The double nearest to the amount.
  double amount() const;

  // Sums and multiples throw std::overflow_error where they leave the range.
  Money operator+(Money other) const;
  Money operator-(Money other) const;
  Money operator-() const { return Money{} - *this; }
  Money& operator+=(Money other) { return *this = *this + other; }
  Money& operator-=(Money other) { return *this = *this - other; }
  Money times(std::int64_t count) const;
  Money abs() const { return m_units < 0 ? -*this : *this; }

  friend constexpr auto operator<=>(Money, Money) = default;

private:
  std::int64_t m_units = 0;
};

// A product of money and a factor, wider than any amount, for the figures that
// are a share of an amount (margin, return, ticks).
using WideUnits = __int128;

// numerator / denominator (denominator not 0) rounded up, or down, to whole
// hundredths: the step of every amount and percentage shown.
double HundredthsUp(WideUnits numerator, WideUnits denominator);
double HundredthsDown(WideUnits numerator, WideUnits denominator);
// numerator / denominator (denominator not 0) rounded up, or down, to a whole
// number.
WideUnits CeilDiv(WideUnits numerator, WideUnits denominator);
WideUnits FloorDiv(WideUnits numerator, WideUnits denominator);

}  // namespace kesto
