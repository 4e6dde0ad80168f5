/*
 * Checks how a session's end is rounded up to whole bars of chart 1 and how the session window is
 * derived from it in minutes of the day. RoundSessionEnd() changes the setup's end hour and puts
 * the matching minute in the hours record; ComputeSessionWindow() then works from both, so the
 * tests that check the window's end call them in that order. The window's end is exclusive in
 * style: an end of 23:59 gives 1440.
 */
#include "simulator/trading/session_hours.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

struct HoursCase {
  const char* label;
  int startHour, startMinute, endHour, endMinute, interval;
  bool intraday;
  // Expected after the closing of the dialog.
  int roundedEndHour, lastSessionMinute, windowStart, windowEnd;
};

// GoogleTest finds this through the parameter's type and prints the label in place of the raw
// bytes.
void PrintTo(const HoursCase& c, std::ostream* out) { *out << c.label; }

class SessionHoursTest : public testing::ScriptedAppTest,
                         public ::testing::WithParamInterface<HoursCase> {};

TEST_P(SessionHoursTest, SessionEndsAfterWholeChartOneBars) {
  const HoursCase& c = GetParam();
  SetupRecord setup;
  setup.SessionStartHour = c.startHour;
  setup.SessionStartMinute = c.startMinute;
  setup.SessionEndHour = c.endHour;
  setup.SessionEndMinute = c.endMinute;
  // Only the first interval varies, as the rounding depends on chart 1 alone.
  setup.ChartBarInterval = {c.interval, 5, 15, 200};
  SessionHours hours;
  hours.IntradayMode = c.intraday ? -1 : 0;

  // For 9:30 to 16:01 with 3-minute bars, the length of 391 minutes grows to 393, so the end moves
  // from minute 961 to 963, which is 16:03.
  RoundSessionEnd(setup, hours);
  ComputeSessionWindow(setup, hours);
  EXPECT_EQ(setup.SessionEndHour, c.roundedEndHour);
  EXPECT_EQ(hours.LastSessionMinute, c.lastSessionMinute);
  EXPECT_EQ(hours.SessionWindowStart, c.windowStart);
  EXPECT_EQ(hours.SessionWindowEnd, c.windowEnd);
  EXPECT_DOUBLE_EQ(hours.SessionStartTime, c.windowStart / 1440.0);
  EXPECT_TRUE(m_services.messages().empty());
}

// Labels become part of the test names, so they must be unique and hold only letters, digits and
// underscores. In "midnightFromHalfHour" the 450 minutes from 16:00 grow to two bars of 240,
// reaching minute 1440; the end is then stored as 23:59. In "continuous" the end is still rounded,
// but the window runs to 1440.
INSTANTIATE_TEST_SUITE_P(
    Hours, SessionHoursTest,
    ::testing::Values(HoursCase{"defaults", 9, 30, 16, 1, 3, true, 16, 3, 570, 963},
                      HoursCase{"fiveMinuteBars", 9, 30, 16, 1, 5, true, 16, 5, 570, 965},
                      HoursCase{"hourBars", 9, 30, 16, 1, 60, true, 16, 30, 570, 990},
                      HoursCase{"fourHourBars", 9, 30, 16, 1, 240, true, 17, 30, 570, 1050},
                      HoursCase{"exactMultiple", 9, 30, 15, 30, 3, true, 15, 30, 570, 930},
                      HoursCase{"endMinute60", 9, 30, 15, 60, 3, true, 16, 0, 570, 960},
                      HoursCase{"startMinute60", 9, 60, 16, 1, 1, true, 16, 1, 600, 961},
                      HoursCase{"toTheLastMinute", 9, 30, 23, 59, 1, true, 23, 59, 570, 1440},
                      HoursCase{"pastTheDay", 9, 30, 23, 60, 3, true, 23, 59, 570, 1440},
                      // The end reaches midnight on a minute other than 59: the session runs to
                      // the end of the day.
                      HoursCase{"midnightFromHalfHour", 16, 0, 23, 30, 240, true, 23, 59, 960,
                                1440},
                      HoursCase{"continuous", 9, 30, 16, 1, 3, false, 16, 3, 570, 1440},
                      // An interval below one minute (an old setup file) counts as one minute.
                      HoursCase{"noInterval", 9, 30, 16, 1, 0, true, 16, 1, 570, 961}),
    [](const ::testing::TestParamInfo<HoursCase>& info) { return std::string(info.param.label); });

TEST(SessionHoursStartTest, StartMinute60IsTheNextFullHour) {
  SetupRecord setup;
  setup.SessionStartHour = 9;
  setup.SessionStartMinute = 60;
  SessionHours hours;
  ComputeSessionWindow(setup, hours);
  EXPECT_EQ(hours.SessionWindowStart, 600);
  const double minutes = hours.SessionStartTime * 1440.0;
  // 600/1440 has no exact binary form, so the product is compared with a tolerance.
  EXPECT_NEAR(minutes, 600.0, 1e-9);  // 10:00
}

TEST(SessionHoursStartTest, ARoundedEndHourIsRoundedAgainFromItsNewValue) {
  // A stored end of 15 and 60 becomes 16 in memory; the next close rounds 16 and
  // 60 to 17:00.
  SetupRecord setup;
  setup.SessionStartHour = 9;
  setup.SessionStartMinute = 30;
  setup.SessionEndHour = 15;
  setup.SessionEndMinute = 60;
  setup.ChartBarInterval = {3, 5, 15, 200};
  SessionHours hours;
  // The end minute in the setup stays 60, since only the hour is written back. The first call sees
  // 15:60, 390 minutes after the start and already 130 whole bars; the second sees 16:60, 450
  // minutes or 150 bars.
  RoundSessionEnd(setup, hours);
  EXPECT_EQ(setup.SessionEndHour, 16);
  RoundSessionEnd(setup, hours);
  EXPECT_EQ(setup.SessionEndHour, 17);
  EXPECT_EQ(hours.LastSessionMinute, 0);
}

}  // namespace
}  // namespace kesto
