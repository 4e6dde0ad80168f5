// Julian dates as the chart control and the market data files keep them: days as
// a double in the astronomical convention (x.0 is noon, x.5 the next midnight).
// Every conversion in the system goes through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A Julian date split into calendar parts.
class DateParts {
public:
  DateParts() = default;
  DateParts(int month, int day, int year, int hour, int minute, int second)
      : m_day(day),
        m_month(month),
        m_year(year),
        m_hour(hour),
        m_minute(minute),
        m_second(second) {}
  virtual ~DateParts() = default;

  bool IsValid() const;

  int m_day = 0;
  int m_month = 0;
  int m_year = 0;
  int m_hour = 0;
  int m_minute = 0;
  int m_second = 0;
};

// The calendar date and time as a Julian date. The sign term of the formula makes
// the result slightly early (about 2 seconds around 2010); no argument is checked.
double ToJulianDate(int year, int month, int day, int hour, int minute, int second);

// The Julian dates this module splits: from noon of 1 January 4713 BC (day 0) to
// the first midnight of the year 10000.
inline constexpr double kFirstJulianDate = 0.0;
inline constexpr double kLastJulianDate = 5373484.5;

// True for a finite Julian date from kFirstJulianDate to kLastJulianDate.
bool IsJulianDateInRange(double julianDate);

// Splits a Julian date, adding 3 seconds before the time is cut to whole seconds,
// so a time converted and split again can come back one second later. A date
// outside the range above (NaN and infinities included) gives all-zero parts,
// which are not valid.
DateParts JulianToDateParts(double julianDate);

// The time of day `JulianToDateParts` gives a date, as minutes after midnight
// (hour * 60 + minute): 0 for a date outside the range and for a time that rolls
// over into the next day.
int MinuteOfDay(double julianDate);

// Midnight at the start of 1 January 1900, from which whole minutes are counted.
inline constexpr double kMinuteCountStart = 2415020.5;

// The whole minute nearest a Julian date, counted from kMinuteCountStart (negative
// before it); none for a date outside the range above, and for one more than
// 2^31 - 1 minutes (about 4083 years) away from 1900. Inline, and rounded without
// a call into the maths library: the drawings look up many minutes when a
// template is read.
inline std::optional<std::int32_t> JulianMinute(double julianDate) {
  if (!(julianDate >= kFirstJulianDate && julianDate <= kLastJulianDate)) return std::nullopt;
  const double minutes = (julianDate - kMinuteCountStart) * 1440.0;
  if (!(minutes <= 2147483647.0 && minutes >= -2147483647.0)) return std::nullopt;
  // Half away from zero, by a cut towards it.
  const double away = minutes < 0.0 ? minutes - 0.5 : minutes + 0.5;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(away));
}

// The first whole day of the Gregorian calendar (15 October 1582); the days before
// it are counted in the Julian calendar.
inline constexpr double kFirstGregorianDay = 2299161.0;

// The end of the run of dates from `julianDate`, whose parts are `parts`, that
// surely split into the same year and month: every date from `julianDate` up to,
// not including, the result does. The run stops a little short of the month's
// end (a day short at the end of a February); it is empty for invalid parts and
// for dates up to 1582, the year the calendar changed.
double SameMonthUntil(double julianDate, const DateParts& parts);

// English month names: the initial for a length code of 1 or less, "" for 2, the
// short name for 3 and the long name for 4 or more; "" outside 1 to 12.
std::string MonthText(int month, int lengthCode);

// The calendar day of a Julian date (its midnight, as a Julian date of that day);
// a date outside the range is returned as it is.
double JulianCalendarDay(double julianDate);

}  // namespace platform
