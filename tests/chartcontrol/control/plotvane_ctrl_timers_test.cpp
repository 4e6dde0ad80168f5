// The control's one-shot timers: what each does when it fires (the caret, the
// updates, the dialog's cancel notice, the objects' hover timers), and the
// errors of the updates they run, which have no host call to go to and are
// shown to the user in an "Error:" box instead.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/objects/chart_object.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"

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
  EXPECT_EQ(control->m_interaction.timerObjectName, "");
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

namespace plotvane::charttest {
namespace {

class CaretAndHoverTimersTest : public ChartPaintTest {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    addSeries("Line", typelib::stLineChart, addPanel());
    for (int i = 0; i < 10; ++i) append("Line", 2456000.5 + i, 10.0 + i);
    update();
    paint();
  }
  // What the window shows: the front surface with the caret over it.
  QImage shown() {
    return control->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QRgb frontPixel(int x, int y) { return front().image().pixel(x, y); }
  // Runs the event loop until `done` or two seconds have passed.
  template <typename Done>
  bool waitFor(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents();
    return done();
  }
};

TEST_F(CaretAndHoverTimersTest, CaretShowsWhenItsTimerFiresAndInvertsTwoByFifteenPixels) {
  control->ShowTextCaret(30, 40);
  EXPECT_FALSE(control->CaretShown());  // made hidden
  EXPECT_TRUE(control->TimerPending(1));
  ASSERT_TRUE(waitFor([this] { return control->CaretShown(); }));
  EXPECT_FALSE(control->TimerPending(1));

  const QImage image = shown();
  struct Case {
    int x, y;
    bool inverted;
  };
  for (const Case c : {Case{30, 40, true}, Case{31, 54, true}, Case{32, 40, false},
                       Case{29, 40, false}, Case{30, 55, false}, Case{30, 39, false}}) {
    const QRgb under = frontPixel(c.x, c.y) & 0xFFFFFF;
    const QRgb expected = c.inverted ? ~under & 0xFFFFFF : under;
    EXPECT_EQ(image.pixel(c.x, c.y) & 0xFFFFFF, expected) << c.x << "," << c.y;
  }

  control->HideTextCaret();
  EXPECT_FALSE(control->CaretShown());
  EXPECT_EQ(control->CaretX(), -1);
  EXPECT_EQ(control->CaretY(), -1);
  EXPECT_EQ(shown(), front().image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(CaretAndHoverTimersTest, PlacingTheCaretAgainHidesItUntilTheTimerFires) {
  control->ShowTextCaret(30, 40);
  control->OnTimer(1);
  ASSERT_TRUE(control->CaretShown());
  control->ShowTextCaret(50, 60);
  EXPECT_FALSE(control->CaretShown());
  EXPECT_TRUE(control->TimerPending(1));
  EXPECT_EQ(control->CaretX(), 50);
  EXPECT_EQ(control->CaretY(), 60);
  control->HideTextCaret();
  EXPECT_FALSE(control->TimerPending(1));
}

// An object that remembers the timers its panel passes on.
class TimerRecorder final : public ChartObject {
public:
  void OnTimer(const std::string& timerName, int timerId) override {
    heard.push_back({timerName, timerId});
  }
  std::vector<std::pair<std::string, int>> heard;
};

// Ids 600 to 699 are hover timers: stopped when they fire and passed to the
// objects of the shown panels with the name given last. Other ids are not the
// control's own and are left alone.
TEST_F(CaretAndHoverTimersTest, HoverTimersReachTheShownPanelsObjectsWithTheLastName) {
  addSeries("Second", typelib::stLineChart, addPanel());
  for (int i = 0; i < 10; ++i) append("Second", 2456000.5 + i, 1.0);
  update();
  std::vector<TimerRecorder*> recorders;
  for (int p = 0; p < 3; ++p) {
    recorders.push_back(
        static_cast<TimerRecorder*>(panel(p).AppendSymbol(std::make_unique<TimerRecorder>())));
  }
  ASSERT_EQ(panel(2).m_visible, 0);

  control->SetObjectTimer("{study}", 601, 60000);
  control->SetObjectTimer("", 4, 60000);
  control->OnTimer(601);
  EXPECT_FALSE(control->TimerPending(601));
  using Heard = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(recorders[0]->heard, (Heard{{"", 601}}));
  EXPECT_EQ(recorders[1]->heard, (Heard{{"", 601}}));
  EXPECT_TRUE(recorders[2]->heard.empty());

  struct Case {
    int id;
    bool hover;
  };
  for (const Case c :
       {Case{600, true}, Case{699, true}, Case{599, false}, Case{700, false}, Case{5, false}}) {
    recorders[0]->heard.clear();
    control->SetObjectTimer("x", c.id, 60000);
    heard.clear();
    control->OnTimer(c.id);
    EXPECT_EQ(control->TimerPending(c.id), !c.hover) << c.id;
    EXPECT_EQ(recorders[0]->heard.size(), c.hover ? 1u : 0u) << c.id;
    EXPECT_TRUE(heard.empty()) << c.id;
  }
}

TEST_F(CaretAndHoverTimersTest, AStartedTimerFiresOnceThroughTheEventLoop) {
  control->SetObjectTimer("", 4, 1);
  ASSERT_TRUE(waitFor([this] { return count(eventid::DialogCancel) > 0; }));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(count(eventid::DialogCancel), 1);
  EXPECT_FALSE(control->TimerPending(4));
}

}  // namespace
}  // namespace plotvane::charttest
