// Number and date text in the user's locale: the one formatter and parser pair of
// the system. The locale is program-wide; the program takes it from the system at
// start-up and tests pin it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dates/julian_date.h"

namespace platform {

struct TextLocale {
  char decimalSeparator = '.';
  // Patterns of d, dd, M, MM, yy, yyyy, h, hh, H, HH, m, mm, s, ss and AP (AM/PM).
  std::string shortDatePattern = "M/d/yyyy";
  std::string timePattern = "h:mm:ss AP";

  static TextLocale englishUnitedStates() { return {}; }
};

const TextLocale& currentTextLocale();
void setCurrentTextLocale(const TextLocale& locale);

// The general number form: at most 15 significant digits, no grouping, no trailing
// zeros, a minus sign only for negatives (a zero is always "0").
std::string formatGeneralNumber(double value, const TextLocale& locale = currentTextLocale());

// A fixed-point form with `minDecimals` to `maxDecimals` decimals (rounded at the
// last, trailing zeros dropped down to the first) and at least one integer digit,
// as the pattern "##0.00##" gives it; no minus sign for a value that rounds to 0.
std::string formatDecimals(double value, int minDecimals, int maxDecimals,
                           const TextLocale& locale = currentTextLocale());

// The general number form with "." as the decimal point and a blank in place of a
// plus sign, as a number written for reading back whatever the locale.
std::string formatWithSignBlank(double value);

// The language-neutral number text of exported data files, whatever the user's
// locale: a blank before a value that is not negative and "-" before a negative
// one, "." as the decimal point, no zero before the point (" .5"), no grouping,
// no trailing zeros, at most `significantDigits` digits, and the exponent form
// (" 1.234568E+07") where those digits cannot show the value plainly or it lies
// below 1E-04.
// `appendNeutralNumber` writes it at `out` (room for 32 characters) and returns
// the end.
char* appendNeutralNumber(char* out, double value, int significantDigits);
std::string formatNeutralNumber(double value, int significantDigits);

// A decimal number written with "." whatever the locale: an optional sign, digits
// with an optional decimal point, and an optional exponent ("e" or "E", an
// optional sign, digits); the whole text. Its value is the nearest double; a value
// too small for a double is 0 and one too large an infinity, each with the sign.
// Nothing when the text is not such a number.
std::optional<double> parseDecimalNumber(std::string_view text);

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

std::string formatShortDate(const CalendarDate& date, const TextLocale& locale = currentTextLocale());
std::string formatTime(int hour, int minute, int second,
                       const TextLocale& locale = currentTextLocale());
// The general date: the short date, then " " and the time unless it is midnight.
std::string formatGeneralDate(const DateParts& parts, const TextLocale& locale = currentTextLocale());
// Reads a short date back; nothing when the text does not follow the pattern.
std::optional<CalendarDate> parseShortDate(std::string_view text,
                                           const TextLocale& locale = currentTextLocale());

// The chart control's text of a Julian date: date, " ", time; "No Date Time" when
// the date cannot be shown.
std::string FormatJulianDate(double julianDate, const TextLocale& locale = currentTextLocale());

}  // namespace platform
