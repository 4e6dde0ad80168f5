#include "simulator/shared/typed_number.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/text/locale_text.h"

namespace kesto {

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the number, copying its characters without the blanks into `number`.
class NumberScanner {
public:
  explicit NumberScanner(std::string_view text) : m_text(text) {}

  std::string scan() {
    skip();
    takeSign();
    bool digits = takeDigits();
    if (peek() == '.') {
      m_number += '.';
      advance();
      digits = takeDigits() || digits;
    }
    if (!digits) return {};
    const std::size_t mantissaEnd = m_number.size();
    const std::size_t mantissaPos = m_pos;
    const char e = peek();
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
      m_number += 'e';
      advance();
      takeSign();
      if (!takeDigits()) {
        // An exponent without digits is not part of the number.
        m_number.resize(mantissaEnd);
        m_pos = mantissaPos;
      }
    }
    return m_number;
  }

private:
  char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
  void skip() {
    while (m_pos < m_text.size() && isSkipped(m_text[m_pos])) ++m_pos;
  }
  void advance() {
    ++m_pos;
    skip();
  }
  void takeSign() {
    if (peek() == '+' || peek() == '-') {
      m_number += peek();
      advance();
    }
  }
  bool takeDigits() {
    bool any = false;
    while (isDigit(peek())) {
      m_number += peek();
      advance();
      any = true;
    }
    return any;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::string m_number;
};

}  // namespace

double LeadingNumber(std::string_view text) {
  const std::string number = NumberScanner(text).scan();
  if (number.empty()) return 0.0;
  // The scanner keeps only what makes a number: the text is one.
  double value = platform::parseDecimalNumber(number).value_or(0.0);
  // Too large for a double: the largest one, with its sign.
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
  return value + 0.0;
}

int LeadingNumberDecimals(std::string_view text) {
  const std::string number = NumberScanner(text).scan();
  const std::size_t exponentAt = std::min(number.find('e'), number.size());
  // The power of ten of the mantissa's last digit that is not 0.
  long long lastPlace = 0;
  bool any = false;
  const std::size_t point = std::min(number.find('.'), exponentAt);
  for (std::size_t i = 0; i < exponentAt; ++i) {
    if (!isDigit(number[i]) || number[i] == '0') continue;
    lastPlace =
        i < point ? static_cast<long long>(point - i) - 1 : -static_cast<long long>(i - point);
    any = true;
  }
  if (!any) return 0;
  long long exponent = 0;
  bool negative = false;
  for (std::size_t i = exponentAt + 1; i < number.size(); ++i) {
    if (number[i] == '-') negative = true;
    // A longer exponent than any double takes is clamped; it only has to say "many".
    if (isDigit(number[i])) exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000LL);
  }
  const long long decimals = -(lastPlace + (negative ? -exponent : exponent));
  return static_cast<int>(std::clamp(decimals, 0LL, 1'000'000LL));
}

std::string WithCommasAsPoints(std::string_view text) {
  std::string replaced(text);
  for (char& c : replaced) {
    if (c == ',') c = '.';
  }
  return replaced;
}

double RoundHalfEvenValue(double value) {
  // The default rounding mode takes a half to the even neighbour.
  return std::nearbyint(value);
}

std::optional<std::int32_t> WholeNumber(double value) {
  const double whole = RoundHalfEvenValue(value);
  if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(whole);
}

}  // namespace kesto
