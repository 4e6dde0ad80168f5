#include "simulator/shared/date_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/dates/julian_date.h"

namespace kesto {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

TEST(DateHelpers, AutomationDatesCountFromTheLastDaysOf1899) {
  struct Case {
    platform::CalendarDate day;
    double automation;
  };
  const Case cases[] = {
      {{1899, 12, 30}, 0},   {{1900, 1, 1}, 2},      {{1900, 3, 1}, 61},
      {{2012, 3, 5}, 40973}, {{2000, 2, 29}, 36585},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutomationDate(c.day), c.automation) << c.day.year << "-" << c.day.month;
    EXPECT_EQ(CalendarDateOf(c.automation), c.day);
    EXPECT_EQ(CalendarDateOf(c.automation + 0.75), c.day);
  }
  // Before the epoch the whole days count backwards while the fraction still runs
  // forwards from the day's midnight: -1.25 is 29 December 06:00, -0.25 is 30 December.
  EXPECT_EQ(AutomationDate({1899, 12, 29}), -1);
  EXPECT_EQ(CalendarDateOf(-1.25), (platform::CalendarDate{1899, 12, 29}));
  EXPECT_EQ(CalendarDateOf(-0.25), (platform::CalendarDate{1899, 12, 30}));
  EXPECT_EQ(ToJulianDateParts(-1.25, kPartNotGiven, 0),
            platform::ToJulianDate(1899, 12, 29, 6, 0, 0));
}

TEST(DateHelpers, NotGivenMinuteMeansMinuteOneAndNotGivenHourKeepsTheDatesHour) {
  const double march5 = AutomationDate({2012, 3, 5});
  EXPECT_EQ(ToJulianDateParts(march5, kPartNotGiven, kPartNotGiven),
            ToJulianDateParts(march5, 0, 1));
  EXPECT_EQ(ToJulianDateParts(march5, kPartNotGiven, kPartNotGiven),
            platform::ToJulianDate(2012, 3, 5, 0, 1, 0));

  // 5 March 2012 10:20:45: the hour of the date is kept, the minute is not.
  const double withTime = march5 + (10 * 3600 + 20 * 60 + 45) * kSecond;
  EXPECT_EQ(ToJulianDateParts(withTime, kPartNotGiven, kPartNotGiven),
            platform::ToJulianDate(2012, 3, 5, 10, 1, 45));
  EXPECT_EQ(ToJulianDateParts(withTime, 14, 30), platform::ToJulianDate(2012, 3, 5, 14, 30, 45));
  EXPECT_EQ(ToJulianDateParts(withTime, 0, 0), platform::ToJulianDate(2012, 3, 5, 0, 0, 45));
}

TEST(DateHelpers, TimesRoundToTheNearestSecondWithoutLeavingTheDay) {
  const double march5 = AutomationDate({2012, 3, 5});
  // A hair below the next midnight reads as midnight of 6 March, not 23:59:60.
  EXPECT_EQ(ToJulianDateParts(march5 + 1.0 - 1e-9, kPartNotGiven, 0),
            platform::ToJulianDate(2012, 3, 6, 0, 0, 0));
  EXPECT_EQ(ToJulianDateParts(march5 + 59.6 * kSecond, 9, 30),
            platform::ToJulianDate(2012, 3, 5, 9, 30, 0));
}

TEST(DateHelpers, UnconvertibleDatesGiveZero) {
  EXPECT_EQ(ToJulianDateParts(std::numeric_limits<double>::quiet_NaN(), 0, 1), 0);
  EXPECT_EQ(ToJulianDateParts(std::numeric_limits<double>::infinity(), 0, 1), 0);
  EXPECT_EQ(ToJulianDateParts(1e12, 0, 1), 0);
  EXPECT_EQ(ToJulianDateParts(-1e12, 0, 1), 0);
}

TEST(DateHelpers, SameDayComparesCalendarDaysOnly) {
  const double midnight = platform::ToJulianDate(2012, 3, 5, 0, 0, 0);
  const double lastMinute = platform::ToJulianDate(2012, 3, 5, 23, 59, 0);
  const double nextMidnight = platform::ToJulianDate(2012, 3, 6, 0, 0, 0);
  EXPECT_TRUE(IsSameDay(midnight, lastMinute));
  EXPECT_TRUE(IsSameDay(lastMinute, midnight));
  EXPECT_FALSE(IsSameDay(lastMinute, nextMidnight));
  // Same day and month a year apart, same day a month apart.
  EXPECT_FALSE(IsSameDay(midnight, platform::ToJulianDate(2013, 3, 5, 0, 0, 0)));
  EXPECT_FALSE(IsSameDay(midnight, platform::ToJulianDate(2012, 4, 5, 0, 0, 0)));
}

// Whether two dates share their day, against their splits compared: pairs from a
// fixed random sequence, near and far apart, about midnights, around the calendar
// change and in the years 0 and 1 before Christ (which split alike), and dates
// outside the range.
TEST(DateHelpers, SameDayAgreesWithTheSplitsOfBothDates) {
  const auto splitsAlike = [](double a, double b) {
    const platform::DateParts pa = platform::JulianToDateParts(a);
    const platform::DateParts pb = platform::JulianToDateParts(b);
    return pa.IsValid() && pb.IsValid() && pa.m_year == pb.m_year && pa.m_month == pb.m_month &&
           pa.m_day == pb.m_day;
  };
  std::mt19937_64 random(39);
  std::uniform_real_distribution<double> anyDate(-10.0, platform::kLastJulianDate + 10.0);
  std::uniform_real_distribution<double> apart(-3.0, 3.0);
  std::vector<std::pair<double, double>> pairs;
  for (int n = 0; n < 20000; ++n) {
    const double a = anyDate(random);
    pairs.emplace_back(a, a + apart(random));
    pairs.emplace_back(a, anyDate(random));
  }
  // Noon of 1 January 1 BC, 366 days before 1 January AD 1.
  const double yearOne = 1721058.0;
  for (const double base : {2456293.5, platform::kFirstGregorianDay - 0.5,
                            platform::kFirstGregorianDay + 0.5, yearOne, 0.5,
                            platform::kLastJulianDate - 0.5}) {
    for (int second = -3; second <= 3; ++second) {
      const double a = base + second / 86400.0;
      for (const double gap : {1.0, 1.5, 2.0 - 1e-9, 2.0, 2.0 + 1e-9, 366.0, 365.0, -2.0, -1.0})
        pairs.emplace_back(a, a + gap);
    }
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  pairs.insert(pairs.end(), {{nan, 2456293.5}, {2456293.5, nan}, {-1.0, 1.0},
                             {std::numeric_limits<double>::infinity(), 2456293.5}});
  for (const auto& [a, b] : pairs) {
    ASSERT_EQ(IsSameDay(a, b), splitsAlike(a, b)) << std::setprecision(17) << a << " " << b;
  }
}

TEST(DateHelpers, CalendarDayOfAJulianDateAsAnAutomationDate) {
  EXPECT_EQ(AutomationDayOf(platform::ToJulianDate(2012, 3, 5, 0, 0, 0)), 40973);
  EXPECT_EQ(AutomationDayOf(platform::ToJulianDate(2012, 3, 5, 23, 59, 0)), 40973);
  EXPECT_EQ(
      AutomationDayOf(platform::JulianCalendarDay(platform::ToJulianDate(2012, 3, 6, 9, 30, 0))),
      40974);
}

class NonTradingDayTest : public ::testing::Test {
protected:
  void addDay(int year, int month, int day) {
    DayRecord record;
    record.Date = platform::ToJulianDate(year, month, day, 0, 0, 0);
    m_market.DayRecords.push_back(record);
    m_market.DayCount = static_cast<std::int32_t>(m_market.DayRecords.size());
  }
  MarketData m_market;
};

TEST_F(NonTradingDayTest, DaysWithoutADailyRecordAreNotTraded) {
  // Friday 2 March 2012 and Monday 5 March 2012; the weekend between has no record.
  addDay(2012, 3, 2);
  addDay(2012, 3, 5);
  EXPECT_FALSE(IsNonTradingDay(AutomationDate({2012, 3, 2}), m_market));
  EXPECT_FALSE(IsNonTradingDay(AutomationDate({2012, 3, 5}) + 0.99, m_market));
  EXPECT_TRUE(IsNonTradingDay(AutomationDate({2012, 3, 3}), m_market));
  EXPECT_TRUE(IsNonTradingDay(AutomationDate({2012, 3, 4}), m_market));
  EXPECT_TRUE(IsNonTradingDay(AutomationDate({2012, 3, 6}), m_market));
}

TEST_F(NonTradingDayTest, EveryDayIsNonTradingWithoutDailyRecords) {
  EXPECT_TRUE(IsNonTradingDay(AutomationDate({2012, 3, 5}), m_market));
  // A count larger than the records read never reads past them.
  m_market.DayCount = 5;
  EXPECT_TRUE(IsNonTradingDay(AutomationDate({2012, 3, 5}), m_market));
}

}  // namespace
}  // namespace kesto
