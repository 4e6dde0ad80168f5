#include "platform/dates/julian_date.h"

#include <cmath>
#include <cstdint>

#include "platform/dates/julian_date_splitter.h"

namespace platform {

bool DateParts::IsValid() const {
  return m_month > 0 && m_day > 0 && m_year > 0 && m_hour >= 0 && m_minute >= 0 && m_second >= 0;
}

double ToJulianDate(int year, int month, int day, int hour, int minute, int second) {
  const double y = year;
  const double m = month;
  // In 64 bits: any 32-bit month, however far off, stays in range.
  const std::int64_t t1 = (std::int64_t{month} + 9) / 12;
  const double t2 = std::floor((y + static_cast<double>(t1)) * 1.75);
  const std::int64_t t3 = 275 * std::int64_t{month} / 9;
  const double q = 100.0 * y + m - 190002.5;
  // February and March 1900 put q between -1 and 1, where the sign term would
  // divide by zero; the sign of q is taken there, as the published formula does.
  const double whole = std::trunc(q);
  const double g = whole != 0.0 ? 0.5 * q / std::fabs(whole) : (q < 0 ? -0.5 : 0.5);
  const double f = ((second * (1.0 / 60.0) + minute) * (1.0 / 60.0) + hour) * (1.0 / 24.0);
  return 367.0 * y - t2 + static_cast<double>(t3) + day + 1721013.5 + f - g + 0.5;
}

bool IsJulianDateInRange(double julianDate) {
  return julianDate >= kFirstJulianDate && julianDate <= kLastJulianDate;  // false for NaN
}

namespace {

// The day number the calendar date follows from, for the whole part of a Julian
// date (before its time is counted from midnight).
double civilDayNumber(double whole) {
  if (whole < kFirstGregorianDay) return whole;
  const double alpha = std::floor((whole - 1867216.0 - 0.25) * (1.0 / 36524.25));
  return whole + 1.0 + alpha - std::floor(alpha * 0.25);
}

// The whole part of a date in range, which is not negative: its floor.
double wholePart(double jd) { return static_cast<double>(static_cast<std::int64_t>(jd)); }

// The time since midnight, from 0 to below 1, of a date with that whole part;
// moves `civilDay` on to the next day when the date lies past midnight.
double timeWithinDay(double jd, double whole, double& civilDay) {
  double t = (jd - whole) + 0.5;
  if (t >= 1.0) {
    t -= 1.0;
    civilDay += 1.0;
  }
  return t;
}

void splitCalendarDate(double civilDay, DateParts& parts) {
  const double b = civilDay + 1524.0;
  const double c = std::floor((b - 2439870.0 - 122.1) * (1.0 / 365.25) + 6680.0);
  const double d = std::floor(c * 365.25);
  const double x = b - d;
  const double e = std::floor(x * (1.0 / 30.6001));

  parts.m_day = static_cast<int>(std::floor(x - std::floor(e * 30.6001)));
  parts.m_month = static_cast<int>(std::floor(e - 1.0));
  if (parts.m_month > 12) parts.m_month -= 12;
  parts.m_year = static_cast<int>(std::floor(c - 4715.0));
  if (parts.m_month > 2) parts.m_year -= 1;
  if (parts.m_year <= 0) parts.m_year -= 1;
  if (parts.m_year < 0) parts.m_year = -parts.m_year;
}

// The whole seconds since midnight of a time of day, 3 seconds late: 0 to 86402.
// The time is cut into hours, then minutes, then seconds; their rounding moves
// the sum by less than 1e-10 s, so away from a whole second the seconds follow
// from one product. The parts are never negative, so cutting is taking the floor.
int lateSecondsOfDay(double time) {
  const double daySeconds = time * 86400.0;
  const int wholeSeconds = static_cast<int>(daySeconds);
  const double fraction = daySeconds - wholeSeconds;
  if (fraction > 1e-7 && fraction < 1.0 - 1e-7) return wholeSeconds + 3;
  const double hf = time * 24.0;
  const int hour = static_cast<int>(hf);
  const double mf = (hf - hour) * 60.0;
  const int minute = static_cast<int>(mf);
  const double sf = (mf - minute) * 60.0;
  return hour * 3600 + minute * 60 + static_cast<int>(sf) + 3;
}

// The time of day, 3 seconds late and cut to whole seconds; the hour is 24 when
// that carries past the day's end.
void splitTimeOfDay(double time, DateParts& parts) {
  const int seconds = lateSecondsOfDay(time);
  parts.m_hour = seconds / 3600;
  parts.m_minute = seconds / 60 % 60;
  parts.m_second = seconds % 60;
}

// The noon of the day after a Julian date's midnight rollover.
double nextNoon(double jd) { return std::floor(jd - 0.5) + 2.0; }

// The parts of a day's noon at the midnight that starts it.
DateParts atMidnight(DateParts noon) {
  noon.m_hour = 0;
  noon.m_minute = 0;
  noon.m_second = 0;
  return noon;
}

}  // namespace

DateParts JulianToDateParts(double jd) {
  // Outside the range the parts would not fit their integers.
  if (!IsJulianDateInRange(jd)) return DateParts();
  const double whole = wholePart(jd);
  double civilDay = civilDayNumber(whole);
  const double time = timeWithinDay(jd, whole, civilDay);
  DateParts parts;
  splitCalendarDate(civilDay, parts);
  splitTimeOfDay(time, parts);
  // Midnight rolls over into the next calendar day: take the date of its noon.
  if (parts.m_hour == 24) return atMidnight(JulianToDateParts(nextNoon(jd)));
  return parts;
}

int MinuteOfDay(double jd) {
  if (!IsJulianDateInRange(jd)) return 0;
  const double whole = wholePart(jd);
  // The day itself is not needed, only whether the time passes midnight.
  double civilDay = whole;
  const int seconds = lateSecondsOfDay(timeWithinDay(jd, whole, civilDay));
  // Midnight rolls over into the next day, at 00:00.
  if (seconds >= 24 * 3600) return 0;
  return seconds / 60;
}

int JulianDateSplitter::SecondsOfDay(double jd) {
  if (!IsJulianDateInRange(jd)) return -1;
  const double whole = wholePart(jd);
  if (whole != m_whole) {
    m_whole = whole;
    m_wholeDay = civilDayNumber(whole);
  }
  double civilDay = m_wholeDay;
  const double time = timeWithinDay(jd, whole, civilDay);
  if (civilDay != m_civilDay) {
    splitCalendarDate(civilDay, m_date);
    m_civilDay = civilDay;
  }
  return lateSecondsOfDay(time);
}

DateParts JulianDateSplitter::Split(double jd) {
  const int seconds = SecondsOfDay(jd);
  if (seconds < 0) return DateParts();
  if (seconds >= 24 * 3600) return atMidnight(Split(nextNoon(jd)));
  return DateParts(m_date.m_month, m_date.m_day, m_date.m_year, seconds / 3600, seconds / 60 % 60,
                   seconds % 60);
}

double SameMonthUntil(double julianDate, const DateParts& parts) {
  if (!parts.IsValid() || parts.m_year <= 1582 || parts.m_month > 12) return julianDate;
  // A February is taken at 28 days: in a leap year the run only ends a day sooner.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The split adds 3 seconds before it cuts the time; a minute keeps well clear.
  constexpr double kMargin = 1.0 / 1440.0;
  const double midnight = std::floor(julianDate - 0.5) + 0.5;
  return midnight + (kDays[parts.m_month - 1] - parts.m_day + 1) - kMargin;
}

std::string MonthText(int month, int lengthCode) {
  static const char* const kInitials[] = {"J", "F", "M", "A", "M", "J",
                                          "J", "A", "S", "O", "N", "D"};
  static const char* const kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* const kLong[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
  if (month < 1 || month > 12) return "";
  if (lengthCode <= 1) return kInitials[month - 1];
  if (lengthCode == 2) return "";
  if (lengthCode == 3) return kShort[month - 1];
  return kLong[month - 1];
}

double JulianCalendarDay(double julianDate) {
  const DateParts p = JulianToDateParts(julianDate);
  if (!p.IsValid()) return julianDate;
  return ToJulianDate(p.m_year, p.m_month, p.m_day, 0, 0, 0);
}

}  // namespace platform
