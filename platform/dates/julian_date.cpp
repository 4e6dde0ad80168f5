#include "platform/dates/julian_date.h"

#include <cmath>

namespace platform {

bool DateParts::IsValid() const {
  return m_month > 0 && m_day > 0 && m_year > 0 && m_hour >= 0 && m_minute >= 0 &&
         m_second >= 0;
}

double ToJulianDate(int year, int month, int day, int hour, int minute, int second) {
  const double y = year;
  const double m = month;
  const int t1 = (month + 9) / 12;
  const double t2 = std::floor((y + t1) * 1.75);
  const int t3 = 275 * month / 9;
  const double q = 100.0 * y + m - 190002.5;
  // February and March 1900 put q between -1 and 1, where the sign term would
  // divide by zero; the sign of q is taken there, as the published formula does.
  const double whole = std::trunc(q);
  const double g = whole != 0.0 ? 0.5 * q / std::fabs(whole) : (q < 0 ? -0.5 : 0.5);
  const double f = ((second * (1.0 / 60.0) + minute) * (1.0 / 60.0) + hour) * (1.0 / 24.0);
  return 367.0 * y - t2 + t3 + day + 1721013.5 + f - g + 0.5;
}

bool IsJulianDateInRange(double julianDate) {
  return julianDate >= kFirstJulianDate && julianDate <= kLastJulianDate;  // false for NaN
}

DateParts JulianToDateParts(double jd) {
  // Outside the range the parts would not fit their integers.
  if (!IsJulianDateInRange(jd)) return DateParts();
  const double z = std::floor(jd);
  const double fraction = jd - z;
  double a = z;
  if (z >= 2299161.0) {
    const double alpha = std::floor((z - 1867216.0 - 0.25) * (1.0 / 36524.25));
    a = z + 1.0 + alpha - std::floor(alpha * 0.25);
  }
  double t = fraction + 0.5;
  if (t >= 1.0) {
    t -= 1.0;
    a += 1.0;
  }
  const double b = a + 1524.0;
  const double c = std::floor((b - 2439870.0 - 122.1) * (1.0 / 365.25) + 6680.0);
  const double d = std::floor(c * 365.25);
  const double x = b - d;
  const double e = std::floor(x * (1.0 / 30.6001));

  DateParts parts;
  parts.m_day = static_cast<int>(std::floor(x - std::floor(e * 30.6001)));
  parts.m_month = static_cast<int>(std::floor(e - 1.0));
  if (parts.m_month > 12) parts.m_month -= 12;
  parts.m_year = static_cast<int>(std::floor(c - 4715.0));
  if (parts.m_month > 2) parts.m_year -= 1;
  if (parts.m_year <= 0) parts.m_year -= 1;
  if (parts.m_year < 0) parts.m_year = -parts.m_year;

  const double hf = t * 24.0;
  parts.m_hour = static_cast<int>(std::floor(hf));
  const double mf = (hf - parts.m_hour) * 60.0;
  parts.m_minute = static_cast<int>(std::floor(mf));
  const double sf = (mf - parts.m_minute) * 60.0;
  parts.m_second = static_cast<int>(std::floor(sf)) + 3;

  if (parts.m_second > 59) {
    parts.m_second -= 60;
    parts.m_minute += 1;
  }
  if (parts.m_minute > 59) {
    parts.m_minute -= 60;
    parts.m_hour += 1;
  }
  if (parts.m_hour == 24) {
    // Midnight rolls over into the next calendar day: take the date of its noon.
    DateParts next = JulianToDateParts(std::floor(jd - 0.5) + 2.0);
    next.m_hour = 0;
    next.m_minute = 0;
    next.m_second = 0;
    return next;
  }
  return parts;
}

std::string MonthText(int month, int lengthCode) {
  static const char* const kInitials[] = {"J", "F", "M", "A", "M", "J",
                                          "J", "A", "S", "O", "N", "D"};
  static const char* const kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* const kLong[] = {"January", "February", "March",     "April",
                                      "May",     "June",     "July",      "August",
                                      "September", "October", "November", "December"};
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
