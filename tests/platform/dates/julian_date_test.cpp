#include "platform/dates/julian_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/dates/julian_date_splitter.h"

namespace platform {
namespace {

struct Split {
  int year, month, day, hour, minute, second;
};

void expectParts(const DateParts& p, const Split& s) {
  EXPECT_EQ(p.m_year, s.year);
  EXPECT_EQ(p.m_month, s.month);
  EXPECT_EQ(p.m_day, s.day);
  EXPECT_EQ(p.m_hour, s.hour);
  EXPECT_EQ(p.m_minute, s.minute);
  EXPECT_EQ(p.m_second, s.second);
}

TEST(JulianDate, ConvertsSlightlyEarly) {
  EXPECT_DOUBLE_EQ(ToJulianDate(2000, 1, 1, 12, 0, 0), 2451544.999974995);
  EXPECT_DOUBLE_EQ(ToJulianDate(2013, 3, 5, 10, 0, 0), 2456356.9166445425);
}

TEST(JulianDate, SplitsBackWithThreeSecondsAdded) {
  struct Case {
    Split in;
    Split out;
  };
  const Case cases[] = {
      {{2000, 1, 1, 12, 0, 0}, {2000, 1, 1, 12, 0, 0}},
      {{2013, 3, 5, 10, 0, 0}, {2013, 3, 5, 10, 0, 1}},
      {{2013, 3, 5, 23, 59, 58}, {2013, 3, 5, 23, 59, 59}},
      // The raw split is 1999-12-31 23:59:57; the carry makes it the next day.
      {{2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}},
      {{2012, 12, 31, 0, 0, 0}, {2012, 12, 31, 0, 0, 0}},
      {{2013, 1, 1, 0, 0, 0}, {2013, 1, 1, 0, 0, 0}},
      {{2012, 2, 29, 16, 30, 0}, {2012, 2, 29, 16, 30, 1}},
      // Before the first Gregorian day the split uses the Julian calendar.
      {{1582, 10, 15, 0, 0, 0}, {1582, 10, 3, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.year << "-" << c.in.month << "-" << c.in.day << " "
                                      << c.in.hour << ":" << c.in.minute << ":" << c.in.second);
    const double jd =
        ToJulianDate(c.in.year, c.in.month, c.in.day, c.in.hour, c.in.minute, c.in.second);
    expectParts(JulianToDateParts(jd), c.out);
  }
}

TEST(JulianDate, HalfDayIsMidnightOfTheNextDay) {
  expectParts(JulianToDateParts(2451544.5), {2000, 1, 1, 0, 0, 3});
}

TEST(JulianDate, CalendarDayDropsTheTime) {
  const double afternoon = ToJulianDate(2012, 3, 7, 16, 30, 0);
  EXPECT_DOUBLE_EQ(JulianCalendarDay(afternoon), ToJulianDate(2012, 3, 7, 0, 0, 0));
  const double midnight = ToJulianDate(2012, 3, 8, 0, 0, 0);
  EXPECT_DOUBLE_EQ(JulianCalendarDay(midnight), midnight);
}

// Outside the range the split gives parts that say so, and converts nothing to an
// integer; the ends of the range still split.
TEST(JulianDate, DatesOutsideTheRangeGiveInvalidParts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double jd : {nan, inf, -inf, 1e300, -1e300, -0.5, kLastJulianDate + 1.0, 3e9}) {
    SCOPED_TRACE(jd);
    EXPECT_FALSE(IsJulianDateInRange(jd));
    EXPECT_FALSE(JulianToDateParts(jd).IsValid());
    expectParts(JulianToDateParts(jd), {0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(std::isnan(jd) ? std::isnan(JulianCalendarDay(jd)) : JulianCalendarDay(jd) == jd);
  }
  expectParts(JulianToDateParts(0.0), {4713, 1, 1, 12, 0, 3});  // the year made positive
  expectParts(JulianToDateParts(kLastJulianDate - 0.25), {9999, 12, 31, 18, 0, 3});
  EXPECT_TRUE(IsJulianDateInRange(kLastJulianDate));
}

TEST(JulianDate, MonthText) {
  EXPECT_EQ(MonthText(5, 3), "May");
  EXPECT_EQ(MonthText(5, 4), "May");
  EXPECT_EQ(MonthText(9, 10), "September");
  EXPECT_EQ(MonthText(12, 1), "D");
  EXPECT_EQ(MonthText(1, 2), "");
  EXPECT_EQ(MonthText(13, 3), "");
  EXPECT_EQ(MonthText(0, 3), "");
}

// Whole minutes from the start of 1900, worked out with the calendar: a date
// that the conversion makes two seconds early still names its minute.
TEST(JulianDate, AMinuteIsCountedFromTheStartOf1900) {
  struct Case {
    double date;
    std::optional<std::int32_t> minute;
  };
  const Case cases[] = {
      {kMinuteCountStart, 0},
      {kMinuteCountStart + 1.0, 1440},
      {ToJulianDate(2000, 1, 1, 12, 0, 0), 52595280},
      {ToJulianDate(2012, 3, 8, 9, 31, 0), 59003131},
      {ToJulianDate(2012, 3, 7, 15, 17, 0), 59002037},
      {kMinuteCountStart - 1.0 / 1440.0, -1},
      // Less than half a minute (with the two seconds early) from a minute is that
      // minute.
      {ToJulianDate(2012, 3, 8, 9, 31, 25), 59003131},
      {ToJulianDate(2012, 3, 8, 9, 30, 35), 59003131},
      {ToJulianDate(2012, 3, 8, 9, 30, 31), 59003130},
      // Outside the dates split, and more than 2^31 - 1 minutes from 1900.
      {-1.0, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {kMinuteCountStart + 2147483648.0 / 1440.0, std::nullopt},
      {kMinuteCountStart - 2147483648.0 / 1440.0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JulianMinute(c.date), c.minute) << std::setprecision(17) << c.date;
  }
}

TEST(JulianDate, DatePartsValidity) {
  EXPECT_FALSE(DateParts().IsValid());
  EXPECT_TRUE(DateParts(1, 1, 1900, 0, 0, 0).IsValid());
  EXPECT_FALSE(DateParts(1, 1, 1900, -1, 0, 0).IsValid());
}

TEST(JulianDate, TheSplitterGivesThePartsOfEachDateOnItsOwn) {
  // Minute stamps over days that end a month and a year, with the seconds as the
  // files hold them and the noon before each midnight, then dates out of order,
  // repeated, on the Gregorian change and outside the range.
  std::vector<double> dates;
  for (const Split day :
       {Split{2012, 12, 30, 0, 0, 0}, Split{2013, 2, 27, 0, 0, 0}, Split{2016, 2, 28, 0, 0, 0}}) {
    const double midnight = ToJulianDate(day.year, day.month, day.day, 0, 0, 0);
    for (int minute = 0; minute <= 3 * 1440; ++minute) {
      dates.push_back(midnight + minute / 1440.0);
      dates.push_back(ToJulianDate(day.year, day.month, day.day, 0, minute, 0));
      dates.push_back(ToJulianDate(day.year, day.month, day.day, 0, minute, 59));
    }
  }
  for (double d : {2456293.5, 2456293.0, 2456293.49999999, 2456293.5, 2299160.5, 2299161.0,
                   2299160.9999, 0.25, 0.0, kLastJulianDate, kLastJulianDate + 1.0, -1.0,
                   std::numeric_limits<double>::quiet_NaN(), 2456293.5}) {
    dates.push_back(d);
  }
  JulianDateSplitter splitter;
  for (double d : dates) {
    const DateParts expected = JulianToDateParts(d);
    const DateParts got = splitter.Split(d);
    ASSERT_EQ((std::vector<int>{got.m_year, got.m_month, got.m_day, got.m_hour, got.m_minute,
                                got.m_second}),
              (std::vector<int>{expected.m_year, expected.m_month, expected.m_day, expected.m_hour,
                                expected.m_minute, expected.m_second}))
        << std::setprecision(17) << d;
  }
}

// The minute of the day is the split's hour and minute: worked out by hand for a
// few stamps (the conversion lands about 2 seconds early, the split adds 3), then
// against the whole split over minute stamps, seconds around each midnight and
// dates outside the range.
TEST(JulianDate, TheMinuteOfTheDayIsTheSplitsHourAndMinute) {
  EXPECT_EQ(MinuteOfDay(ToJulianDate(2012, 3, 9, 14, 30, 0)), 870);
  EXPECT_EQ(MinuteOfDay(ToJulianDate(2012, 3, 9, 0, 1, 0)), 1);
  EXPECT_EQ(MinuteOfDay(ToJulianDate(2012, 3, 9, 23, 59, 0)), 1439);
  EXPECT_EQ(MinuteOfDay(ToJulianDate(2012, 3, 10, 0, 0, 0)), 0);
  // Two seconds before midnight, carried past it by the split's 3 seconds.
  EXPECT_EQ(MinuteOfDay(2456361.5 - 2.0 / 86400), 0);
  EXPECT_EQ(MinuteOfDay(2456361.5 - 4.5 / 86400), 1439);
  for (const double outside :
       {-1.0, kLastJulianDate + 1.0, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(MinuteOfDay(outside), 0) << outside;
  }

  std::vector<double> dates;
  for (const double midnight : {2456293.5, 2455987.5, 2299160.5, 0.5, kLastJulianDate - 1.0}) {
    for (int minute = 0; minute <= 1440; ++minute) {
      dates.push_back(midnight + minute / 1440.0);
      dates.push_back(midnight + minute / 1440.0 - 1.0 / 86400);
    }
    for (int tenth = -60; tenth <= 60; ++tenth) dates.push_back(midnight + tenth / 864000.0);
  }
  for (const double date : {0.0, kLastJulianDate, kLastJulianDate - 1e-9}) dates.push_back(date);
  for (const double date : dates) {
    const DateParts parts = JulianToDateParts(date);
    ASSERT_EQ(MinuteOfDay(date), parts.m_hour * 60 + parts.m_minute)
        << std::setprecision(17) << date;
  }
}

// The time of day as hours, minutes and seconds cut one after the other from the
// day's fraction, 3 seconds late, before any carry into the next day: the split
// as it was first written.
Split cutTimeOfDay(double julianDate) {
  double time = (julianDate - std::floor(julianDate)) + 0.5;
  if (time >= 1.0) time -= 1.0;
  const double hours = time * 24.0;
  Split s{0, 0, 0, static_cast<int>(hours), 0, 0};
  const double minutes = (hours - s.hour) * 60.0;
  s.minute = static_cast<int>(minutes);
  s.second = static_cast<int>((minutes - s.minute) * 60.0) + 3;
  if (s.second > 59) {
    s.second -= 60;
    s.minute += 1;
  }
  if (s.minute > 59) {
    s.minute -= 60;
    s.hour += 1;
  }
  return s;
}

// Random dates over the whole range, and dates a few units of the last place
// around whole seconds (early dates, whose units are finer than a microsecond,
// and the 675 seconds of 1/128 day that later dates hold exactly): the split's
// time is the cut one's (the day's last seconds, which carry into the next day,
// left out).
TEST(JulianDate, TheTimeOfDayIsTheHoursMinutesAndSecondsCutInTurn) {
  std::mt19937_64 random(39);
  std::uniform_real_distribution<double> anyDate(kFirstJulianDate, kLastJulianDate - 1.0);
  std::uniform_real_distribution<double> earlyDate(kFirstJulianDate, 4000.0);
  std::uniform_int_distribution<int> anySecond(0, 86390);
  std::uniform_int_distribution<int> anyEighth(0, 127);
  std::uniform_int_distribution<int> units(-40, 40);
  const auto nudged = [&](double d) {
    const int away = units(random);
    for (int k = 0; k < std::abs(away); ++k) d = std::nextafter(d, away > 0 ? 1e300 : -1e300);
    return d;
  };
  std::vector<double> dates;
  for (int i = 0; i < 100000; ++i) {
    dates.push_back(anyDate(random));
    dates.push_back(nudged(std::floor(earlyDate(random)) + 0.5 + anySecond(random) / 86400.0));
    dates.push_back(nudged(std::floor(anyDate(random)) + 0.5 + anyEighth(random) / 128.0));
  }
  JulianDateSplitter splitter;
  int onWhole = 0;
  int nearWhole = 0;
  for (double d : dates) {
    const Split cut = cutTimeOfDay(d);
    if (cut.hour >= 24) continue;
    const double seconds = ((d - std::floor(d)) + 0.5) * 86400.0;
    const double off = std::fabs(seconds - std::round(seconds));
    if (off < 1e-7) ++onWhole;
    if (off >= 1e-7 && off < 1e-5) ++nearWhole;
    for (const DateParts& p : {JulianToDateParts(d), splitter.Split(d)}) {
      ASSERT_EQ((std::vector<int>{p.m_hour, p.m_minute, p.m_second}),
                (std::vector<int>{cut.hour, cut.minute, cut.second}))
          << std::setprecision(17) << d;
    }
  }
  // Both sides of a whole second are reached, where the cut's rounding shows.
  EXPECT_GT(onWhole, 5000);
  EXPECT_GT(nearWhole, 5000);
}

// Dates every 7 hours and 13 minutes over leap and common years, and the last
// seconds of a month: every date the run covers splits into the run's month, and
// the run reaches to within two days and a minute of the month's end (two days
// for the leap February of a date that the split's 3 seconds carry into it).
TEST(JulianDate, TheSameMonthRunStaysInsideTheMonth) {
  std::vector<double> starts;
  for (double d = ToJulianDate(2011, 12, 1, 0, 0, 0); d < ToJulianDate(2013, 3, 1, 0, 0, 0);
       d += 7.0 / 24 + 13.0 / 1440) {
    starts.push_back(d);
  }
  for (int month = 1; month <= 12; ++month) {
    const double end = ToJulianDate(2012 + month / 12, month % 12 + 1, 1, 0, 0, 0);
    for (const double seconds : {1.0, 2.0, 3.0, 5.0, 60.0, 61.0, 90.0}) {
      starts.push_back(end - seconds / 86400);
    }
  }
  for (const double start : starts) {
    const DateParts parts = JulianToDateParts(start);
    const double until = SameMonthUntil(start, parts);
    const DateParts monthEnd = JulianToDateParts(until + 2.0 + 2.0 / 1440);
    EXPECT_TRUE(monthEnd.m_month != parts.m_month || monthEnd.m_year != parts.m_year)
        << std::setprecision(15) << start;
    for (double d = start; d < until; d += 1.0 / 96) {
      const DateParts inside = JulianToDateParts(d);
      ASSERT_EQ(inside.m_month, parts.m_month) << std::setprecision(15) << start << " " << d;
      ASSERT_EQ(inside.m_year, parts.m_year) << std::setprecision(15) << start << " " << d;
    }
    for (const double seconds : {3.0, 1.0, 0.01}) {
      const double d = until - seconds / 86400;
      if (d < start) continue;
      EXPECT_EQ(JulianToDateParts(d).m_month, parts.m_month) << std::setprecision(15) << start;
    }
  }
  EXPECT_EQ(SameMonthUntil(ToJulianDate(1582, 10, 20, 0, 0, 0), DateParts(10, 20, 1582, 0, 0, 0)),
            ToJulianDate(1582, 10, 20, 0, 0, 0));
  EXPECT_EQ(SameMonthUntil(5.0, DateParts()), 5.0);
}

}  // namespace
}  // namespace platform
