/*
 * Converts between automation dates and chart Julian dates by way of calendar days. An automation
 * date is split into a day and a time in whole seconds, the day being worked out by integer
 * arithmetic on a count from 1 January 1970; the Julian side is left to the platform functions.
 * The two day tests work on Julian dates, so IsNonTradingDay converts its automation date before
 * comparing it with the daily records.
 */
#include "simulator/shared/date_helpers.h"

#include <algorithm>
#include <cmath>

#include "platform/dates/julian_date.h"

namespace kesto {

namespace {

// 30 December 1899 counted from 1 January 1970.
constexpr std::int64_t kAutomationEpochFromUnix = -25569;
// The automation dates of 1 January 0001 and of the last second of 9999.
constexpr double kFirstAutomationDate = -693593.0;
// Exclusive bound: 2958465 is 31 December 9999, so times on that day stay below it.
constexpr double kLastAutomationDate = 2958466.0;

struct SplitDate {
  platform::CalendarDate day;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts 29 February at the end and keeps the month lengths
  // regular: 1 January 1970 becomes year 1969, day 306, and the result is 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

platform::CalendarDate civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so the calendar year is one
  // higher.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), month, day};
}

// Automation dates before the epoch count their whole days backwards while the
// fraction still runs forwards (-1.25 is 29 December 1899 06:00).
SplitDate splitAutomationDate(double date) {
  const double wholeDays = std::trunc(date);
  std::int64_t days = static_cast<std::int64_t>(wholeDays);
  // Rounding to the nearest second absorbs the binary error of the fraction; 0.25 gives 21600,
  // which is 06:00.
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(date - wholeDays) * 86400.0));
  if (seconds >= 86400) {
    seconds -= 86400;
    days += date < 0 ? -1 : 1;
  }
  SplitDate split;
  split.day = civilFromDays(days + kAutomationEpochFromUnix);
  split.hour = static_cast<int>(seconds / 3600);
  split.minute = static_cast<int>(seconds / 60 % 60);
  split.second = static_cast<int>(seconds % 60);
  return split;
}

}  // namespace

double AutomationDate(const platform::CalendarDate& date) {
  return static_cast<double>(daysFromCivil(date.year, date.month, date.day) -
                             kAutomationEpochFromUnix);
}

platform::CalendarDate CalendarDateOf(double automationDate) {
  return splitAutomationDate(automationDate).day;
}

double AutomationDayOf(double julianDate) {
  const platform::DateParts parts = platform::JulianToDateParts(julianDate);
  if (!parts.IsValid()) return 0.0;
  return AutomationDate({parts.m_year, parts.m_month, parts.m_day});
}

double ToJulianDateParts(double date, int hour, int minute) {
  // Checked before the split, because casting a NaN or an oversized double to an integer is
  // undefined.
  if (!std::isfinite(date) || date < kFirstAutomationDate || date >= kLastAutomationDate) return 0;
  const SplitDate split = splitAutomationDate(date);
  // With both parts 99, 2.75 gives 1 January 1900 18:01: the hour is kept, the minute is 1.
  return platform::ToJulianDate(split.day.year, split.day.month, split.day.day,
                                hour == kPartNotGiven ? split.hour : hour,
                                minute == kPartNotGiven ? 1 : minute, split.second);
}

bool IsSameDay(double a, double b) {
  // Since the calendar change, dates two days apart or more never share their
  // day: most comparisons end here without splitting.
  if (a >= platform::kFirstGregorianDay && b >= platform::kFirstGregorianDay &&
      std::fabs(a - b) >= 2.0) {
    return false;
  }
  const platform::DateParts pa = platform::JulianToDateParts(a);
  const platform::DateParts pb = platform::JulianToDateParts(b);
  if (!pa.IsValid() || !pb.IsValid()) return false;
  return pa.m_month == pb.m_month && pa.m_day == pb.m_day && pa.m_year == pb.m_year;
}

bool IsNonTradingDay(double date, const MarketData& market) {
  const double day = ToJulianDateParts(date, kPartNotGiven, kPartNotGiven);
  // A negative DayCount becomes 0 and a count beyond the vector is cut to its size, so the index
  // stays in range; with no records the result is true for every date.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(market.DayCount, 0)),
                                           market.DayRecords.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (IsSameDay(market.DayRecords[i].Date, day)) return false;
  }
  return true;
}

}  // namespace kesto
