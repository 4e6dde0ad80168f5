/*
 * Checks the conversion of numbers, dates and times to text, and of short dates and decimal
 * numbers back from text. The forms that must not depend on the locale are tested with a comma
 * locale set as the current one, which is then put back because the setting outlives a test. The
 * neutral number form is also compared with the C library over many seeded random values, and the
 * number parser is tried beyond the range of a double.
 */
#include "platform/text/locale_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace platform {
namespace {

const TextLocale kUs = TextLocale::englishUnitedStates();

TEST(LocaleText, GeneralNumber) {
  // At most 15 significant digits are shown: 0.1 + 0.2 is 0.30000000000000004 and reads 0.3. The
  // 15 digits of 123456789012345 are still written out, while 1e15 would need 16 and takes the
  // exponent form. A negative zero loses its sign.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0, "0"},
               {-0.0, "0"},
               {1234.5, "1234.5"},
               {-1234.5, "-1234.5"},
               {0.1 + 0.2, "0.3"},
               {2.35, "2.35"},
               {1e15, "1E+15"},
               {123456789012345.0, "123456789012345"},
               {1.0 / 3.0, "0.333333333333333"},
               {50, "50"}};
  for (const auto& c : cases) EXPECT_EQ(formatGeneralNumber(c.value, kUs), c.text) << c.value;

  TextLocale comma = kUs;
  comma.decimalSeparator = ',';
  EXPECT_EQ(formatGeneralNumber(-2.5, comma), "-2,5");
}

TEST(LocaleText, DecimalsBetweenTwoAndFour) {
  // Rounding to four decimals comes first, then trailing zeros go until two decimals are left:
  // 1.0999999999999943 becomes 1.1000 and then 1.10. The sign is judged on the rounded value, so
  // -0.00001 shows no minus.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.00"},         {1.0999999999999943, "1.10"}, {-0.5, "-0.50"}, {0.123456, "0.1235"},
      {12345.6, "12345.60"}, {-0.00001, "0.00"},           {0.12, "0.12"},  {-100, "-100.00"}};
  for (const auto& c : cases) EXPECT_EQ(formatDecimals(c.value, 2, 4, kUs), c.text) << c.value;

  TextLocale comma = kUs;
  comma.decimalSeparator = ',';
  EXPECT_EQ(formatDecimals(1.1, 2, 4, comma), "1,10");
}

TEST(LocaleText, SignBlankFormKeepsThePointInEveryLocale) {
  TextLocale comma = kUs;
  comma.decimalSeparator = ',';
  setCurrentTextLocale(comma);
  EXPECT_EQ(formatWithSignBlank(99.5), " 99.5");
  EXPECT_EQ(formatWithSignBlank(0), " 0");
  EXPECT_EQ(formatWithSignBlank(-0.25), "-0.25");
  EXPECT_EQ(formatWithSignBlank(17), " 17");
  // The EXPECT checks above do not leave the test when they fail, so this line runs anyway and
  // later tests find the point again.
  setCurrentTextLocale(kUs);
}

TEST(LocaleText, DatesAndTimes) {
  EXPECT_EQ(formatShortDate({2012, 3, 7}, kUs), "3/7/2012");
  EXPECT_EQ(formatTime(0, 5, 9, kUs), "12:05:09 AM");
  EXPECT_EQ(formatTime(16, 30, 0, kUs), "4:30:00 PM");
  // A time of exactly midnight is left out of the general date. DateParts takes month, day, year,
  // whereas CalendarDate takes year, month, day.
  EXPECT_EQ(formatGeneralDate(DateParts(3, 7, 2012, 0, 0, 0), kUs), "3/7/2012");
  EXPECT_EQ(formatGeneralDate(DateParts(3, 7, 2012, 9, 31, 0), kUs), "3/7/2012 9:31:00 AM");

  TextLocale german;
  german.shortDatePattern = "dd.MM.yyyy";
  german.timePattern = "HH:mm:ss";
  EXPECT_EQ(formatGeneralDate(DateParts(3, 7, 2012, 9, 31, 0), german), "07.03.2012 09:31:00");
  // The pattern decides the order of the parts: here 07 is the day, while in the United States
  // form the first number is the month.
  EXPECT_EQ(parseShortDate("07.03.2012", german), (CalendarDate{2012, 3, 7}));
}

TEST(LocaleText, ShortDateReadsBack) {
  EXPECT_EQ(parseShortDate("3/7/2012", kUs), (CalendarDate{2012, 3, 7}));
  EXPECT_EQ(parseShortDate("12/31/1999", kUs), (CalendarDate{1999, 12, 31}));
  // There is no month 13, and the parts are not swapped to make the date fit. A missing year and
  // text left over after the date fail as well.
  EXPECT_FALSE(parseShortDate("13/7/2012", kUs));
  EXPECT_FALSE(parseShortDate("3/7", kUs));
  EXPECT_FALSE(parseShortDate("3/7/2012x", kUs));
}

TEST(LocaleText, JulianDateText) {
  EXPECT_EQ(FormatJulianDate(ToJulianDate(2013, 3, 5, 10, 0, 0), kUs), "3/5/2013 10:00:01 AM");
  // Day 0 lies in 4713 BC; its year is shown without the sign.
  EXPECT_EQ(FormatJulianDate(0.0, kUs), "1/1/4713 12:00:03 PM");
  EXPECT_EQ(FormatJulianDate(ToJulianDate(1500, 6, 1, 0, 0, 0), kUs), "No Date Time");
}

TEST(LocaleText, NeutralNumbersWhateverTheLocale) {
  TextLocale german;
  german.decimalSeparator = ',';
  setCurrentTextLocale(german);
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  // The digit count decides between the plain and the exponent form: 1234567 has just the 7 digits
  // allowed, 12345678 has one too many. On the small side 0.0001 is the last plain power of ten.
  for (const Case& c :
       {Case{1534.25, 7, " 1534.25"}, Case{0.5, 7, " .5"}, Case{-0.5, 7, "-.5"},
        Case{12345678.0f, 7, " 1.234568E+07"}, Case{1200, 15, " 1200"}, Case{0.0, 7, " 0"},
        Case{-0.0, 7, " 0"}, Case{-12.75, 15, "-12.75"}, Case{0.0001, 7, " .0001"},
        Case{0.00001, 7, " 1E-05"}, Case{2.5, 15, " 2.5"},
        Case{106.99999988079071, 15, " 106.999999880791"}, Case{1234567, 7, " 1234567"}}) {
    EXPECT_EQ(formatNeutralNumber(c.value, c.digits), c.text) << c.value;
  }
  setCurrentTextLocale(TextLocale::englishUnitedStates());
}

TEST(LocaleText, NeutralNumbersAreTheGeneralFormOfTheirDigits) {
  // The reference: the C library's general form with that many digits, a blank
  // for the plus sign and no zero before the point.
  const auto reference = [](double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    std::string out = text[0] == '-' ? "-" : " ";
    const char* p = text[0] == '-' ? text + 1 : text;
    // Both characters are tested so that only a zero before a point goes: "0.5" becomes ".5",
    // while a text without a point keeps its zero.
    if (p[0] == '0' && p[1] == '.') ++p;
    return out + p;
  };
  // The fixed seed makes each run try the same values, so a failure can be repeated.
  std::mt19937_64 random(31);
  std::uniform_int_distribution<int> steps(-4000000, 4000000);
  std::uniform_real_distribution<double> anywhere(-1e9, 1e9);
  std::uniform_int_distribution<int> scale(-12, 16);
  const double grids[] = {0.25, 0.01, 0.0001, 1.0 / 64, 1.0 / 128, 0.5, 5e-5, 0.1, 3.0};
  for (int round = 0; round < 200000; ++round) {
    // Nine grids and four kinds of value have no common factor, so within 36 rounds each grid
    // meets each kind.
    const double grid = grids[round % std::size(grids)];
    double value = 0;
    switch (round % 4) {
      case 0: value = steps(random) * grid; break;                      // a price of a grid
      case 1: value = static_cast<float>(steps(random) * grid); break;  // as a file holds it
      // The power of ten runs from -21 to 7, so the values reach about 1e16 and go far below
      // 0.0001, into the exponent form at both ends.
      case 2: value = anywhere(random) * std::pow(10.0, scale(random) - 9); break;
      default: value = static_cast<float>(anywhere(random) * std::pow(10.0, scale(random) - 9));
    }
    // Zero is skipped because the C library keeps the minus of a negative zero, which the neutral
    // form drops.
    if (value == 0) continue;
    for (int digits : {7, 15}) {
      // ASSERT stops at the first difference; otherwise one broken rule could print up to 400000
      // failures.
      ASSERT_EQ(formatNeutralNumber(value, digits), reference(value, digits))
          << std::setprecision(17) << value << " with " << digits << " digits";
    }
  }
}

TEST(LocaleText, DecimalNumbersBeyondADoubleAreZeroOrInfinite) {
  // This is 1e-331, below the smallest double. With "e300" behind it the number is 1e-31, so the
  // range can be judged only after the digits and the exponent are put together. In the same way
  // "0.001e312" is 1e309 and too large.
  const std::string tiny = "0." + std::string(330, '0') + "1";
  const struct {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"12.5", 12.5},
      {"-.5e1", -5},
      {"+3.", 3},
      {tiny, 0.0},
      {"-" + tiny, -0.0},
      {tiny + "e300", 1e-31},
      {"1e-400", 0.0},
      {std::string(330, '0') + "1e-330", 0.0},
      {"1" + std::string(330, '0'), HUGE_VAL},
      {"0.001e312", HUGE_VAL},
      {"-1e99999999999999999999", -HUGE_VAL},
      {"1,5", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"inf", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> value = parseDecimalNumber(c.text);
    // This must be an ASSERT, since the lines below read both optionals.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text.substr(0, 40);
    if (!value) continue;
    EXPECT_EQ(*value, *c.value) << c.text.substr(0, 40);
    // 0.0 and -0.0 compare equal, so only the sign bit shows whether the minus of a vanishing
    // number was kept.
    EXPECT_EQ(std::signbit(*value), std::signbit(*c.value)) << c.text.substr(0, 40);
  }
}

}  // namespace
}  // namespace platform
