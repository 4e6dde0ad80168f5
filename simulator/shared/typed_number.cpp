#include "simulator/shared/typed_number.h"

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
