#include "platform/text/locale_text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

TextLocale& localeStore() {
  static TextLocale locale;
  return locale;
}

std::string twoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Expands a pattern; `hasTime` parts beyond the date are ignored by date patterns.
std::string expand(const std::string& pattern, const DateParts& p) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd': out += run >= 2 ? twoDigits(p.m_day) : std::to_string(p.m_day); break;
      case 'M': out += run >= 2 ? twoDigits(p.m_month) : std::to_string(p.m_month); break;
      case 'y': out += run >= 4 ? std::to_string(p.m_year) : twoDigits(p.m_year % 100); break;
      case 'h': {
        const int h12 = p.m_hour % 12 == 0 ? 12 : p.m_hour % 12;
        out += run >= 2 ? twoDigits(h12) : std::to_string(h12);
        break;
      }
      case 'H': out += run >= 2 ? twoDigits(p.m_hour) : std::to_string(p.m_hour); break;
      case 'm': out += run >= 2 ? twoDigits(p.m_minute) : std::to_string(p.m_minute); break;
      case 's': out += run >= 2 ? twoDigits(p.m_second) : std::to_string(p.m_second); break;
      case 'A':
        if (i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p')) {
          out += p.m_hour < 12 ? "AM" : "PM";
          run = 2;
        } else {
          out.append(run, c);
        }
        break;
      case 'a':
        if (i + 1 < pattern.size() && (pattern[i + 1] == 'p' || pattern[i + 1] == 'P')) {
          out += p.m_hour < 12 ? "am" : "pm";
          run = 2;
        } else {
          out.append(run, c);
        }
        break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

// The shortest plain text that reads back as `value`, when it has no more than
// `significantDigits` (at most 15) digits and the general form would be plain
// (magnitude from 1E-04 to below 1E+15); a null end otherwise. Within 15 digits a
// double's shortest text is its rounding to that many digits, so both forms agree.
std::to_chars_result shortestWithin(char* out, double value, double magnitude,
                                    int significantDigits) {
  if (significantDigits > 15 || magnitude < 1e-4 || magnitude >= 1e15) return {nullptr, {}};
  const std::to_chars_result r = std::to_chars(out, out + 40, value, std::chars_format::fixed);
  if (r.ec != std::errc{}) return {nullptr, {}};
  int count = 0;
  bool leading = true;
  for (const char* p = out; p < r.ptr; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (leading && *p == '0') continue;
    leading = false;
    ++count;
  }
  // Trailing zeros of a whole part are digits the general form shows as well.
  if (count > significantDigits) return {nullptr, {}};
  return r;
}

// The plain text of a value whose shortest text has a point and at most
// `significantDigits` (at most 15) digits, such as most prices (1534.25, .0025,
// a double nearest to 1.3), written from its scaled whole number: sign or blank,
// the whole part unless it is 0, the point and the decimals. The same text as
// `shortestWithin` gives, without its general conversion; a null end for any
// other value.
char* appendShortDecimal(char* out, double value, double magnitude, int significantDigits,
                         double plainLimit) {
  static constexpr double kScales[] = {1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (significantDigits > 15 || !(magnitude >= 1e-4 && magnitude < plainLimit)) return nullptr;
  const auto write = [&](double scaled, int decimals) {
    char digits[24];
    const char* end =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(scaled)).ptr;
    const int length = static_cast<int>(end - digits);
    *out++ = value < 0 ? '-' : ' ';
    const int whole = length - decimals;
    for (int i = 0; i < whole; ++i) *out++ = digits[i];
    *out++ = '.';
    for (int i = whole; i < 0; ++i) *out++ = '0';
    for (int i = std::max(whole, 0); i < length; ++i) *out++ = digits[i];
    return out;
  };
  // A binary fraction m / 2^k (m odd), such as a price on a grid of quarters, is
  // exactly the decimal m × 5^k / 10^k: k decimals, the last a 5. Its scaled
  // whole number is exact below 2^53, and an exact decimal of at most 15 digits
  // is its own shortest text.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int binaryDecimals = 1075 - static_cast<int>(bits >> 52) - std::countr_zero(mantissa);
  if (binaryDecimals >= 1 && binaryDecimals <= significantDigits) {
    const double scaled = magnitude * kScales[binaryDecimals - 1];
    if (scaled < plainLimit) return write(scaled, binaryDecimals);
  }
  for (int decimals = 1; decimals <= significantDigits; ++decimals) {
    const double scale = kScales[decimals - 1];
    // Rounded to the nearest whole number (ties to even) by adding and taking
    // off 2^52, exact for the values below 10^15 kept here.
    const double scaled = (magnitude * scale + 0x1p52) - 0x1p52;
    if (scaled >= plainLimit) return nullptr;
    // The decimal scaled / scale reads back as the value (both are exact doubles,
    // so the quotient is the decimal's correctly rounded value): with the fewest
    // decimals that do, it is the shortest text. Within 15 digits no other text
    // of as many digits reads back as the same double.
    if (scaled / scale == magnitude) return write(scaled, decimals);
  }
  return nullptr;
}

}  // namespace

const TextLocale& currentTextLocale() { return localeStore(); }
void setCurrentTextLocale(const TextLocale& locale) { localeStore() = locale; }

std::string formatGeneralNumber(double value, const TextLocale& locale) {
  if (value == 0.0 || std::isnan(value)) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  // Exponents as "E+16" and "E-05": at least two digits, as %G already gives.
  if (locale.decimalSeparator != '.') {
    for (char& c : text) {
      if (c == '.') c = locale.decimalSeparator;
    }
  }
  return text;
}

std::string formatDecimals(double value, int minDecimals, int maxDecimals,
                           const TextLocale& locale) {
  if (!std::isfinite(value)) return formatGeneralNumber(value, locale);
  std::string text(
      static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", maxDecimals, value) + 1), '\0');
  std::snprintf(text.data(), text.size(), "%.*f", maxDecimals, value);
  text.pop_back();
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    const std::size_t shortest = point + 1 + static_cast<std::size_t>(minDecimals);
    std::size_t end = text.size();
    while (end > shortest && text[end - 1] == '0') --end;
    text.resize(end);
    if (minDecimals == 0 && text.back() == '.') text.pop_back();
    text[point] = locale.decimalSeparator;
  }
  if (text[0] == '-' && text.find_first_not_of("-0.,") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string formatWithSignBlank(double value) {
  TextLocale pointLocale = currentTextLocale();
  pointLocale.decimalSeparator = '.';
  const std::string text = formatGeneralNumber(value, pointLocale);
  return text[0] == '-' ? text : " " + text;
}

char* appendNeutralNumber(char* out, double value, int significantDigits) {
  if (value == 0.0) {
    *out++ = ' ';
    *out++ = '0';
    return out;
  }
  char digits[40];
  const double magnitude = std::fabs(value);
  std::to_chars_result result{};
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double plainLimit = kPowersOfTen[std::clamp(significantDigits, 0, 15)];
  if (magnitude < plainLimit && value == std::trunc(value)) {
    // A whole number that the digits show plainly: its digits.
    result = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value));
  } else if (char* end = appendShortDecimal(out, value, magnitude, significantDigits, plainLimit)) {
    return end;
  } else {
    result = shortestWithin(digits, value, magnitude, significantDigits);
    if (result.ptr == nullptr) {
      result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general,
                             significantDigits);
    }
  }
  const char* p = digits;
  if (*p == '-') {
    *out++ = '-';
    ++p;
  } else {
    *out++ = ' ';
  }
  if (p[0] == '0' && p + 1 < result.ptr && p[1] == '.') ++p;
  for (; p < result.ptr; ++p) *out++ = *p == 'e' ? 'E' : *p;
  return out;
}

std::string formatNeutralNumber(double value, int significantDigits) {
  char text[40];
  return std::string(text, appendNeutralNumber(text, value, significantDigits));
}

std::string formatShortDate(const CalendarDate& date, const TextLocale& locale) {
  return expand(locale.shortDatePattern, DateParts(date.month, date.day, date.year, 0, 0, 0));
}

std::string formatTime(int hour, int minute, int second, const TextLocale& locale) {
  return expand(locale.timePattern, DateParts(1, 1, 2000, hour, minute, second));
}

std::string formatGeneralDate(const DateParts& parts, const TextLocale& locale) {
  std::string text = expand(locale.shortDatePattern, parts);
  if (parts.m_hour != 0 || parts.m_minute != 0 || parts.m_second != 0) {
    text += ' ';
    text += expand(locale.timePattern, parts);
  }
  return text;
}

std::optional<CalendarDate> parseShortDate(std::string_view text, const TextLocale& locale) {
  CalendarDate date;
  const std::string& pattern = locale.shortDatePattern;
  std::size_t ti = 0;
  std::size_t pi = 0;
  while (pi < pattern.size()) {
    const char c = pattern[pi];
    std::size_t run = 1;
    while (pi + run < pattern.size() && pattern[pi + run] == c) ++run;
    if (c == 'd' || c == 'M' || c == 'y') {
      std::size_t digits = 0;
      int value = 0;
      while (ti < text.size() && std::isdigit(static_cast<unsigned char>(text[ti])) && digits < 4) {
        value = value * 10 + (text[ti] - '0');
        ++ti;
        ++digits;
      }
      if (digits == 0) return std::nullopt;
      if (c == 'd') date.day = value;
      if (c == 'M') date.month = value;
      if (c == 'y')
        date.year = (run < 4 && digits <= 2) ? 2000 + value - (value >= 30 ? 100 : 0) : value;
    } else {
      for (std::size_t k = 0; k < run; ++k) {
        if (ti >= text.size() || text[ti] != c) return std::nullopt;
        ++ti;
      }
    }
    pi += run;
  }
  if (ti != text.size()) return std::nullopt;
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  return date;
}

std::string FormatJulianDate(double julianDate, const TextLocale& locale) {
  DateParts parts = JulianToDateParts(julianDate);
  // The year is kept to 16 bits, as the system's date structure holds it.
  parts.m_year = static_cast<std::uint16_t>(parts.m_year);
  if (!parts.IsValid() || parts.m_year < 1601 || parts.m_year > 30827) return "No Date Time";
  return expand(locale.shortDatePattern, parts) + " " + expand(locale.timePattern, parts);
}

namespace {

// The power of ten of the first significant digit of a decimal number that is
// not zero (1 for 12.5, -3 for 0.0012e0), the exponent included; held within a
// range far wider than any double's.
std::int64_t decimalMagnitude(std::string_view mantissa, std::string_view exponent) {
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  std::int64_t magnitude = 0;
  if (first != std::string_view::npos) {
    magnitude = first < point ? static_cast<std::int64_t>(point - first) - 1
                              : -static_cast<std::int64_t>(first - point);
  }
  std::int64_t power = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) negative = exponent[i++] == '-';
  for (; i < exponent.size(); ++i) power = std::min<std::int64_t>(power * 10 + (exponent[i] - '0'), 1'000'000);
  return magnitude + (negative ? -power : power);
}

}  // namespace

std::optional<double> parseDecimalNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only digits, one point, and an exponent of digits after a mantissa with digits.
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, e);
  const std::string_view exponent = e < text.size() ? text.substr(e + 1) : std::string_view();
  const bool mantissaDigits = mantissa.find_first_of("0123456789") != std::string_view::npos;
  const bool mantissaChars = mantissa.find_first_not_of("0123456789.") == std::string_view::npos &&
                             std::count(mantissa.begin(), mantissa.end(), '.') <= 1;
  std::string_view exponentDigits = exponent;
  if (!exponentDigits.empty() && (exponentDigits.front() == '+' || exponentDigits.front() == '-'))
    exponentDigits.remove_prefix(1);
  const bool exponentOk =
      e == text.size() || (!exponentDigits.empty() &&
                           exponentDigits.find_first_not_of("0123456789") == std::string_view::npos);
  if (!mantissaDigits || !mantissaChars || !exponentOk) return std::nullopt;

  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: tell a tiny value from a huge one by the
    // power of ten of its first digit.
    value = decimalMagnitude(mantissa, exponent) < 0 ? 0.0 : HUGE_VAL;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace platform
