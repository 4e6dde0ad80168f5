// The hover box of each box-style line study: what it says once the mouse has
// rested on the study for the hover timer, where it stands, and when it stays
// away.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "chartcontrol/objects/studies/fibonacci_retracements.h"
#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/text/locale_text.h"
#include "tests/chartcontrol/objects/studies/line_study_box_fixture.h"

namespace plotvane::charttest {
namespace {

// Sixteen daily records, one every 17 pixels from x 0.
constexpr int kHoverRecords = 16;
constexpr double kFirstDate = 2456000.5;

class StudyHoverTest : public BoxStudiesTest {
protected:
  void SetUp() override {
    BoxStudiesTest::SetUp();
    m_panel = addRepeatingPrices(kHoverRecords);
    ready();
  }
  LineStudy& makeKind(std::int32_t type) {
    ChartPanel& where = panel(m_panel);
    LineStudy* study = where.AppendStudy(FindStudyKind(type)->make(kStudyBlue, "h", &where));
    study->Attach(control.get());
    return *study;
  }
  // What the box shows for a point at pixel x: the date of its record, or how far
  // beyond the last record it lies.
  std::string dateAt(int x) {
    const int index = static_cast<int>(panel(m_panel).PixelToRecord(x)) + control->m_firstVisible;
    if (index >= kHoverRecords) {
      return std::to_string(index - kHoverRecords) + " periods into future";
    }
    return platform::FormatJulianDate(kFirstDate + index, control->TextLocaleInUse());
  }
  std::string valueAt(int y) { return FormatFixed(panel(m_panel).PixelToValue(y), 2); }
  // The mouse rests at (x, y): a move over a study arms the hover timer, which
  // then fires.
  void restAt(int x, int y) {
    move(x, y);
    if (control->TimerPending(kStudyHoverTimer)) control->OnTimer(kStudyHoverTimer);
  }

  int m_panel = 0;
};

// The level lines' right end, which the Fibonacci studies take as x2 when drawn.
int levelsRightEnd(LineStudy& s) {
  if (auto* three = dynamic_cast<FibonacciRetracements*>(&s)) return three->m_lines[0].endX;
  return dynamic_cast<FibonacciRetracements2pt&>(s).m_lines[0].endX;
}

TEST_F(StudyHoverTest, EachKindShowsItsTitleThePointsAndItsAngle) {
  enum class X2 { Clicked, LevelsEnd, SwingMark };
  struct Case {
    std::int32_t type;
    const char* title;  // null: no title line
    StudyRect at;
    X2 x2;  // what the "X2" line and the angle describe
    bool selected;
    int angle;  // -1: no angle line; the text ends with a line break instead
  };
  const Case cases[] = {
      {0, nullptr, {51, 80, 153, 182}, X2::Clicked, false, 44},
      {1, nullptr, {51, 182, 153, 80}, X2::Clicked, false, 44},
      // The second point lies four records beyond the last.
      {3, "Speed Resistance Lines", {51, 200, 340, 150}, X2::Clicked, false, 9},
      {4, "Gann Fan", {100, 150, 110, 160}, X2::Clicked, false, 44},
      {5, "Fibonacci Arcs", {51, 80, 153, 182}, X2::Clicked, false, -1},
      {6, "Fibonacci Fan", {51, 200, 153, 150}, X2::Clicked, false, 26},
      // The Fibonacci studies' x2 is the right end of their level lines once drawn
      // (the clicked x2 would give 6 degrees), and 70 pixels right of x1 while a
      // three-point study is selected.
      {7, "Fibonacci Retracements", {51, 100, 68, 102}, X2::LevelsEnd, false, 0},
      {7, "Fibonacci Retracements", {51, 100, 68, 102}, X2::SwingMark, true, 1},
      {8, "2 Point Fibonacci Retracements", {51, 100, 68, 102}, X2::LevelsEnd, false, 0},
      {9, "Fibonacci Time Zones", {51, 80, 153, 182}, X2::Clicked, false, 44},
      {10, "Tirone Levels", {51, 80, 153, 182}, X2::Clicked, false, 44},
      {11, "Quadrant Lines", {51, 80, 153, 182}, X2::Clicked, false, 44},
      {12, "Raff Regression", {51, 80, 153, 182}, X2::Clicked, false, 44},
      {13, "Error Channel", {51, 80, 153, 182}, X2::Clicked, false, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "StudyType " << c.type << (c.selected ? " selected" : ""));
    call(dispid::ClearDrawings);
    ASSERT_FALSE(control->m_interaction.hoverBoxShown);
    LineStudy& s = makeKind(c.type);
    place(s, c.at.x1, c.at.y1, c.at.x2, c.at.y2);
    if (auto* three = dynamic_cast<FibonacciRetracements*>(&s)) three->m_thirdY = 150;
    s.m_selected = c.selected;
    painted(s, "LineTo");
    switch (c.x2) {
      case X2::Clicked: ASSERT_EQ(s.m_x2, c.at.x2); break;
      case X2::LevelsEnd:
        ASSERT_EQ(s.m_x2, levelsRightEnd(s));
        ASSERT_GT(s.m_x2, 200);
        break;
      case X2::SwingMark: ASSERT_EQ(s.m_x2, c.at.x1 + kSwingMarkLength); break;
    }

    const int mx = c.at.x1 + 2;
    const int my = c.at.y1 + 2;
    restAt(mx, my);
    const InfoBox& box = s.m_hoverBox;
    ASSERT_TRUE(box.m_shown);
    std::string expected = c.title != nullptr ? std::string(c.title) + "\r\n" : std::string();
    expected += "X1   " + dateAt(s.m_x1) + "\r\nX2   " + dateAt(s.m_x2) + "\r\nY1   " +
                valueAt(s.m_y1) + "\r\nY2   " + valueAt(s.m_y2) + "\r\n";
    if (c.angle >= 0) expected += "Base Angle   " + std::to_string(c.angle) + "\xB0";
    EXPECT_EQ(box.m_text, expected);
    EXPECT_EQ(box.m_x1, mx + 10);
    // Up from there as far as the window's bottom edge asks.
    EXPECT_EQ(box.m_y1, std::min(my + 21, 300 - (box.m_y2 - box.m_y1)));
    EXPECT_FALSE(box.m_fixedSize);
    expectWholeText(box);

    // The next move takes it away; resting off the study shows nothing.
    move(20, 260);
    EXPECT_FALSE(box.m_shown);
    restAt(20, 260);
    EXPECT_FALSE(box.m_shown);
  }
}

// The two-point retracements' box holds its title, its points and its angle,
// none of them wrapped or cut off: beside the mouse, and moved left or up from
// there where the window's right or bottom edge (400 x 300) would cut it (the
// retracements' levels end at x 238, quadrant lines reach the right edge).
TEST_F(StudyHoverTest, TheBoxShowsItsWholeTextAlsoAtTheWindowsEdges) {
  struct Case {
    const char* where;
    std::int32_t type;
    const char* title;
    StudyRect at;
    int restX, restY;
    bool left, up;
  };
  const Case cases[] = {
      {"beside the mouse",
       typelib::lsFibonacciRetracements2pt,
       "2 Point Fibonacci Retracements",
       {51, 100, 68, 140},
       53,
       100,
       false,
       false},
      {"at the bottom",
       typelib::lsFibonacciRetracements2pt,
       "2 Point Fibonacci Retracements",
       {51, 250, 68, 270},
       53,
       250,
       false,
       true},
      {"at the right edge",
       typelib::lsQuadrantLines,
       "Quadrant Lines",
       {200, 100, 380, 140},
       378,
       102,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    call(dispid::ClearDrawings);
    LineStudy& s = makeKind(c.type);
    place(s, c.at.x1, c.at.y1, c.at.x2, c.at.y2);
    painted(s, "LineTo");
    restAt(c.restX, c.restY);
    const InfoBox& box = s.m_hoverBox;
    ASSERT_TRUE(box.m_shown);
    EXPECT_EQ(box.m_text.rfind(std::string(c.title) + "\r\n", 0), 0u);
    EXPECT_NE(box.m_text.find("\r\nBase Angle   "), std::string::npos);
    expectWholeText(box);
    EXPECT_EQ(box.m_x1 != c.restX + 10, c.left);
    EXPECT_EQ(box.m_y1 != c.restY + 21, c.up);
    EXPECT_GE(box.m_x1, 0);
    EXPECT_GE(box.m_y1, 0);
    EXPECT_LE(box.m_x2, 400);
    EXPECT_LE(box.m_y2, 300);
    // Drawn where it stands: its frame's light top-left corner and dark
    // bottom-right corner on the window.
    EXPECT_EQ(front().pixel(box.m_x1, box.m_y1), 0xFFFFFFu);
    EXPECT_EQ(front().pixel(box.m_x2 - 1, box.m_y2 - 1), 0x000000u);
    move(20, 20);
  }
}

// Every rest on a study shows its box, again and again, and among several
// studies the box of the one under the mouse.
TEST_F(StudyHoverTest, EveryRestOnAnyStudyShowsThatStudysBox) {
  drawTrendLine(m_panel, 12.0, 3, 12.0, 14, "t");
  ready();
  LineStudy& line = study(m_panel);
  ASSERT_GT(line.m_x2 - line.m_x1, 60);
  LineStudy& left = makeKind(1);
  place(left, 20, 40, 100, 90);
  LineStudy& right = makeKind(1);
  place(right, 220, 40, 300, 90);
  LineStudy& ellipse = makeKind(0);
  place(ellipse, 120, 180, 200, 240);
  for (LineStudy* s : {&left, &right, &ellipse}) painted(*s, "LineTo");
  struct Rest {
    LineStudy* study;
    int x, y;
  };
  const int lineX = (line.m_x1 + line.m_x2) / 2;
  const Rest rests[] = {{&left, 22, 42},
                        {&left, 23, 43},
                        {&left, 24, 44},
                        {&right, 298, 88},
                        {&left, 22, 88},
                        {&ellipse, 122, 182},
                        {&line, lineX, line.m_y1 + 2},
                        {&line, lineX + 5, line.m_y1 + 1},
                        {&right, 222, 42},
                        {&right, 223, 43},
                        {&ellipse, 198, 238},
                        {&line, lineX - 9, line.m_y1},
                        {&left, 98, 42}};
  for (const Rest& rest : rests) {
    SCOPED_TRACE(testing::Message() << "rest at " << rest.x << ", " << rest.y);
    restAt(rest.x, rest.y);
    for (LineStudy* s : {&line, &left, &right, &ellipse}) {
      EXPECT_EQ(s->m_hoverBox.m_shown, s == rest.study) << s->m_studyType;
    }
  }
  // Off every study nothing shows, and the next rest on one shows its box.
  restAt(160, 110);
  for (LineStudy* s : {&line, &left, &right, &ellipse}) EXPECT_FALSE(s->m_hoverBox.m_shown);
  restAt(299, 89);
  EXPECT_TRUE(right.m_hoverBox.m_shown);
}

// A box on show, or one waiting for the mouse to rest, goes when the mouse moves
// into another panel, leaves the control's window, or a right press opens a menu;
// its second running out then shows nothing.
TEST_F(StudyHoverTest, LeavingThePanelOrTheWindowTakesTheBoxAway) {
  const int volume = addLinePanel("V", kHoverRecords);
  ready();
  ASSERT_LT(panel(m_panel).m_bottom, 260);
  LineStudy& quadrant = makeKind(11);
  place(quadrant, 51, 40, 153, 130);
  painted(quadrant, "LineTo");
  // Near a corner of its box, which hits whatever the levels.
  const int restX = 53;
  const int restY = 42;
  const int belowY = static_cast<int>(panel(volume).m_top) + 10;
  QWidget* window = control->window();
  ASSERT_NE(window, nullptr);
  const std::function<void()> leaves[] = {
      [&] { move(restX, belowY); },
      [&] {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
      },
      [&] {
        const QPointF at(restX, restY);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
      },
  };
  const char* names[] = {"into the volume panel", "out of the window", "a right press"};
  for (std::size_t i = 0; i < std::size(leaves); ++i) {
    SCOPED_TRACE(names[i]);
    move(20, 20);
    restAt(restX, restY);
    ASSERT_TRUE(quadrant.m_hoverBox.m_shown);
    leaves[i]();
    EXPECT_FALSE(quadrant.m_hoverBox.m_shown);
    EXPECT_FALSE(control->m_interaction.hoverBoxShown);
    // Left before the second is up: the timer finds no box to show.
    move(20, 20);
    move(restX, restY);
    ASSERT_TRUE(control->TimerPending(kStudyHoverTimer));
    leaves[i]();
    control->OnTimer(kStudyHoverTimer);
    EXPECT_FALSE(quadrant.m_hoverBox.m_shown);
    EXPECT_FALSE(control->m_interaction.hoverBoxShown);
  }
}

// The arcs select only between the outer circle and its box, but their hover box
// also shows on the inner boxes' diagonals, which cross at the centre.
TEST_F(StudyHoverTest, ArcsShowTheirBoxOnTheInnerDiagonals) {
  LineStudy& arcs = makeKind(5);
  place(arcs, 51, 80, 153, 182);
  painted(arcs, "Ellipse");
  restAt(102, 131);
  EXPECT_FALSE(arcs.HitTest());
  EXPECT_TRUE(arcs.m_hoverBox.m_shown);
  EXPECT_EQ(arcs.m_hoverBox.m_text.rfind("Fibonacci Arcs\r\nX1   ", 0), 0u);
}

}  // namespace
}  // namespace plotvane::charttest
