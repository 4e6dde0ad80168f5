/*
 * Converts a variant to a requested type, or answers a code when it cannot. coerce copies a value
 * that already matches and otherwise chooses by target: numbers go through numericValue, integers
 * are then rounded and range-checked, Bool also takes two words, and String formats scalars. The
 * output is assigned only on success, so a caller's variant keeps its content after a failure.
 */
#include "platform/automation/variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/text/locale_text.h"

namespace platform::automation {

namespace {

std::string_view trimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A number written in the C locale: optional sign, digits with an optional '.',
// an optional exponent. Infinity and NaN spellings are not numbers here.
bool parseNumber(std::string_view text, double& out) {
  text = trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already gone, so this turns down a second one, as in "+-5", a blank after the
  // sign, and words such as "inf" before the decimal parser sees them.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
    return false;
  }
  const std::optional<double> value = parseDecimalNumber(text);
  if (!value) return false;
  // Too small is 0; too large is still a number, and overflows later.
  out = negative ? -*value : *value;
  return true;
}

// The numeric value of a variant for conversion to a number; kTypeMismatch when
// it has none.
HResult numericValue(const Variant& value, double& out) {
  switch (value.kind()) {
    case VariantKind::Empty: out = 0.0; return kOk;
    case VariantKind::Short: out = value.shortValue(); return kOk;
    case VariantKind::Long: out = value.longValue(); return kOk;
    case VariantKind::Double: out = value.doubleValue(); return kOk;
    // True is -1 as a number, so a Bool coerced to Long gives -1 or 0.
    case VariantKind::Bool: out = value.boolValue() ? -1.0 : 0.0; return kOk;
    case VariantKind::String: return parseNumber(value.stringValue(), out) ? kOk : kTypeMismatch;
    case VariantKind::DoubleArray: return kTypeMismatch;
  }
  return kTypeMismatch;
}

// Rounds half to even, as automation's integer conversions do, and checks the range.
template <typename Int>
HResult toInteger(double value, Int& out) {
  // NaN compares false with both limits below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return kOverflow;
  // A fraction of exactly one half goes to the even neighbour: 2.5 has the even floor 2 and gives
  // 2, 3.5 gives 4, and -2.5 has the odd floor -3 and so gives -2. Other values go to the nearest
  // integer.
  const double rounded =
      value - std::floor(value) == 0.5
          ? (std::fmod(std::floor(value), 2.0) == 0.0 ? std::floor(value) : std::ceil(value))
          : std::round(value);
  // The range is checked after rounding: for a Short, 32767.4 becomes 32767 and fits, while
  // 32767.5 becomes 32768 and overflows. Infinities end here too.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    return kOverflow;
  }
  out = static_cast<Int>(rounded);
  return kOk;
}

template <typename Int>
HResult coerceToInteger(const Variant& value, Variant& out) {
  // Whole sources need no rounding, so their range is compared directly: a Long of 40000 does not
  // fit a Short and gives kOverflow.
  if (value.kind() == VariantKind::Short || value.kind() == VariantKind::Long) {
    const std::int32_t whole =
        value.kind() == VariantKind::Short ? value.shortValue() : value.longValue();
    if (whole < std::numeric_limits<Int>::min() || whole > std::numeric_limits<Int>::max()) {
      return kOverflow;
    }
    out = Variant(static_cast<Int>(whole));
    return kOk;
  }
  double number = 0.0;
  if (const HResult hr = numericValue(value, number); failed(hr)) return hr;
  Int whole = 0;
  if (const HResult hr = toInteger(number, whole); failed(hr)) return hr;
  out = Variant(whole);
  return kOk;
}

}  // namespace

std::string numberText(double value) {
  // Large enough for the longest form at 15 digits: -1.23456789012345e-308 takes 22 characters.
  char buffer[32];
  // Fifteen significant digits hide binary rounding noise, so the sum of 0.1 and 0.2 reads "0.3".
  // to_chars ignores the locale and writes no terminator, which is why the string is built from
  // the end pointer.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

HResult coerce(const Variant& value, ValueType type, Variant& out) {
  if (matchesType(value.kind(), type)) {
    out = value;
    return kOk;
  }
  switch (type) {
    // Nothing is converted to Empty or to an array; a value has to be of that kind already.
    case ValueType::Variant:  // matched above
    case ValueType::Empty:
    case ValueType::DoubleArray: return kTypeMismatch;
    case ValueType::Short: return coerceToInteger<std::int16_t>(value, out);
    case ValueType::Long: return coerceToInteger<std::int32_t>(value, out);
    case ValueType::Double: {
      double number = 0.0;
      if (const HResult hr = numericValue(value, number); failed(hr)) return hr;
      out = Variant(number);
      return kOk;
    }
    case ValueType::Bool: {
      // The words are tried first, and other text must be a number: "0" gives False, "-1" gives
      // True and "yes" gives kTypeMismatch.
      if (value.kind() == VariantKind::String) {
        const std::string_view text = trimBlanks(value.stringValue());
        if (equalsNoCase(text, "True")) {
          out = Variant::boolean(true);
          return kOk;
        }
        if (equalsNoCase(text, "False")) {
          out = Variant::boolean(false);
          return kOk;
        }
      }
      double number = 0.0;
      if (const HResult hr = numericValue(value, number); failed(hr)) return hr;
      out = Variant::boolean(number != 0.0);
      return kOk;
    }
    case ValueType::String:
      switch (value.kind()) {
        // Empty turns into empty text here, although the numeric targets read it as 0.
        case VariantKind::Empty: out = Variant(std::string()); return kOk;
        case VariantKind::Short: out = Variant(std::to_string(value.shortValue())); return kOk;
        case VariantKind::Long: out = Variant(std::to_string(value.longValue())); return kOk;
        case VariantKind::Double: out = Variant(numberText(value.doubleValue())); return kOk;
        // These are the words the Bool case accepts, so a Bool survives the way through text and
        // back.
        case VariantKind::Bool: out = Variant(value.boolValue() ? "True" : "False"); return kOk;
        case VariantKind::String:
        case VariantKind::DoubleArray: return kTypeMismatch;
      }
      return kTypeMismatch;
  }
  return kTypeMismatch;
}

}  // namespace platform::automation
