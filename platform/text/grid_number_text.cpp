#include "platform/text/grid_number_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

#include "platform/text/locale_text.h"

namespace platform {

namespace {

// A fraction table of more entries costs more to build than a file gains.
constexpr std::int64_t kMostFractions = 1 << 18;

}  // namespace

GridNumberText::GridNumberText(std::int64_t tickNumerator, std::int64_t tickDenominator) {
  if (tickNumerator <= 0 || tickDenominator <= 0) return;
  // Every grid price is a whole number of units of 1 / denominator.
  const std::int64_t denominator = tickDenominator / std::gcd(tickNumerator, tickDenominator);
  if (denominator > kMostFractions) return;
  // Finite decimals: a denominator of 2^a 5^b, with max(a, b) of them.
  int twos = 0;
  int fives = 0;
  std::int64_t rest = denominator;
  for (; rest % 2 == 0; rest /= 2) ++twos;
  for (; rest % 5 == 0; rest /= 5) ++fives;
  const int decimals = std::max(twos, fives);
  if (rest != 1 || decimals > 15) return;
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  m_denominator = denominator;
  m_fractions.resize(static_cast<std::size_t>(denominator));
  for (std::int64_t r = 0; r < denominator; ++r) {
    Fraction& f = m_fractions[static_cast<std::size_t>(r)];
    // r / denominator as `decimals` digits, trailing zeros dropped.
    std::int64_t digits = r * (scale / denominator);
    int kept = decimals;
    for (; kept > 0 && digits % 10 == 0; digits /= 10) --kept;
    f.decimals = kept;
    f.length = kept == 0 ? 0 : kept + 1;
    f.text[0] = '.';
    for (int i = kept; i >= 1; --i, digits /= 10) f.text[i] = static_cast<char>('0' + digits % 10);
  }
}

char* GridNumberText::appendGridPrice(char* out, double value, int digits, double& price) const {
  if (m_fractions.empty() || !(value >= 1.0)) return nullptr;
  const double scaled = value * static_cast<double>(m_denominator);
  if (!(scaled < 0x1p52)) return nullptr;
  // The nearest whole number of units (ties to even), exact below 2^52.
  const double units = (scaled + 0x1p52) - 0x1p52;
  // The grid price's nearest double: the quotient is correctly rounded.
  price = units / static_cast<double>(m_denominator);
  // Its whole part and the units left over, from the quotient cut to a whole
  // number, put right where the rounding carried it over a whole number.
  const auto count = static_cast<std::int64_t>(units);
  auto whole = static_cast<std::int64_t>(price);
  std::int64_t rest = count - whole * m_denominator;
  if (rest < 0) {
    --whole;
    rest += m_denominator;
  } else if (rest >= m_denominator) {
    ++whole;
    rest -= m_denominator;
  }
  return appendUnits(out, whole, rest, digits);
}

char* GridNumberText::appendUnits(char* out, std::int64_t whole, std::int64_t rest,
                                  int digits) const {
  // At most 15 digits, so that the text stays within the 32 characters' room.
  if (whole >= 1'000'000'000'000'000) return nullptr;
  const Fraction& fraction = m_fractions[static_cast<std::size_t>(rest)];
  char* end = std::to_chars(out, out + 20, static_cast<std::uint64_t>(whole)).ptr;
  if ((end - out) + fraction.decimals > digits) return nullptr;
  std::memcpy(end, fraction.text, sizeof fraction.text);
  return end + fraction.length;
}

// A value within half a unit of its last digit of a grid price of at most that
// many digits reads as that price in the general text too, whichever branch of it
// writes the value. A double that is the price's nearest double is such a value.
// So is a float that is the nearest float to it: below 10^7 a float's spacing is
// smaller than a unit of the seventh digit.
char* GridNumberText::appendFloat(char* out, float value) const {
  *out = ' ';
  // A float times a denominator of at most 2^18 is exact in a double: a whole
  // product makes the float a grid price itself, its own nearest.
  const double scaled = static_cast<double>(value) * static_cast<double>(m_denominator);
  if (HasTable() && value >= 1.0f && scaled < 0x1p52 && (scaled + 0x1p52) - 0x1p52 == scaled) {
    const auto whole = static_cast<std::int64_t>(value);
    const std::int64_t rest = static_cast<std::int64_t>(scaled) - whole * m_denominator;
    if (char* end = appendUnits(out + 1, whole, rest, 7)) return end;
    return appendNeutralNumber(out, value, 7);
  }
  double price = 0.0;
  char* end = appendGridPrice(out + 1, value, 7, price);
  if (end != nullptr && static_cast<float>(price) == value) return end;
  return appendNeutralNumber(out, value, 7);
}

char* GridNumberText::appendDouble(char* out, double value) const {
  double price = 0.0;
  *out = ' ';
  char* end = appendGridPrice(out + 1, value, 15, price);
  if (end != nullptr && price == value) return end;
  return appendNeutralNumber(out, value, 15);
}

}  // namespace platform
