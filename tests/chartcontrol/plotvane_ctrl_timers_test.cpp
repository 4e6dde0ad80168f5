// The control's one-shot timers: what each does when it fires, and the errors of
// the updates they run, which have no host call to go to and are shown to the
// user in an "Error:" box instead.
#include <gtest/gtest.h>

#include <functional>

#include "tests/chartcontrol/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

class ControlTimersTest : public IndicatorChartTest {
protected:
  void SetUp() override {
    IndicatorChartTest::SetUp();
    addSource("x.close", {1, 2, 3, 4, 5, 6, 7, 8});
    addReady(typelib::indSimpleMovingAverage, "S", "x.close", 2);
    update();
  }
};

TEST_F(ControlTimersTest, AStartedTimerWaitsUntilItFiresOrStartsAfresh) {
  EXPECT_FALSE(control->TimerPending(3));
  control->SetObjectTimer("first", 3, 500);
  control->SetObjectTimer("", 3, 500);
  EXPECT_TRUE(control->TimerPending(3));
  EXPECT_EQ(control->m_timerObjectName, "");
  control->OnTimer(3);
  EXPECT_FALSE(control->TimerPending(3));
}

TEST_F(ControlTimersTest, ErrorsOfTheUpdatesTheyRunAreShownAndChangeNothing) {
  const std::vector<double> before = values("S");
  struct Case {
    const char* name;
    std::function<void()> spoil;
    int timer;
    std::string text;
  };
  const Case cases[] = {
      {"missing source", [this] { setStr("S", 1, "x.open"); }, 3,
       "Invalid source field Source for indicator S"},
      {"periods", [this] { setInt("S", 2, 5); }, 3, "Invalid Periods for indicator S"},
      {"lengths", [this] { addSource("y.close", {1}); }, 2, "Not all series are same length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.clearMessages();
    // Five periods on eight records is too many; the first two cases are set
    // back before the next.
    c.spoil();
    control->SetObjectTimer("", c.timer, 500);
    control->OnTimer(c.timer);
    ASSERT_EQ(services.messages().size(), 1u);
    EXPECT_EQ(services.messages()[0].title, "Error:");
    EXPECT_EQ(services.messages()[0].text, c.text);
    EXPECT_EQ(services.messages()[0].style, platform::kMbOkOnly);
    EXPECT_NE(control->FindVisibleSeries("S"), nullptr);
    EXPECT_EQ(values("S"), before);
    EXPECT_EQ(indicator("S").m_removePending, 0);
    EXPECT_EQ(control->m_calculating, 0);
    setStr("S", 1, "x.close");
    setInt("S", 2, 2);
  }
}

TEST_F(ControlTimersTest, Timer2UpdatesWithoutRecalculating) {
  series("x.close").EditValueAt(7, 80.0);
  control->m_needsRecalc = 1;
  control->OnTimer(2);
  EXPECT_EQ(values("S").back(), 7.5);
  control->OnTimer(3);
  EXPECT_EQ(values("S").back(), 43.5);
  EXPECT_TRUE(services.messages().empty());
}

TEST_F(ControlTimersTest, Timer4FiresDialogCancel) {
  control->OnTimer(4);
  EXPECT_EQ(count(eventid::DialogCancel), 1);
}

}  // namespace
}  // namespace plotvane::charttest
