// Splitting a run of Julian dates that mostly share their calendar day, such as
// the minute stamps of a market data file: the calendar date is worked out once
// per day and only the time of day for each stamp. Defined beside
// `JulianToDateParts` in julian_date.cpp, whose split it shares.
#pragma once

#include <limits>

#include "platform/dates/julian_date.h"

namespace platform {

class JulianDateSplitter {
public:
  // The parts `JulianToDateParts` gives for `julianDate`, in any order of dates.
  DateParts Split(double julianDate);

  // The whole seconds since the midnight of `Day()`, 3 seconds late (0 to 86402),
  // for `julianDate`: `Split` gives that day and time, from 86400 seconds on
  // carried into the next day. -1 for a date outside the range.
  int SecondsOfDay(double julianDate);
  // The calendar date (no time) of the last date split.
  const DateParts& Day() const { return m_date; }

private:
  // The last whole part of a date seen and its day number; the civil day whose
  // calendar date `m_date` holds. None at first.
  double m_whole = std::numeric_limits<double>::quiet_NaN();
  double m_wholeDay = 0;
  double m_civilDay = std::numeric_limits<double>::quiet_NaN();
  DateParts m_date;
};

}  // namespace platform
