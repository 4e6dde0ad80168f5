/*
 * Drives the control's right-button and wheel handlers on a 40-record line chart, mostly by direct
 * call and at the end through Qt events sent to its window. The checks read the events heard, the
 * first and last visible record, and the crosshair's stored line coordinates. The heard list keeps
 * growing until it is emptied, so a test drains it between steps to tie each expectation to one
 * call.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdint>
#include <vector>

#include "tests/chartcontrol/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

class RightButtonAndWheelTest : public ChartPaintTest {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    addSeries("Line", typelib::stLineChart, addPanel());
    for (int i = 0; i < 40; ++i) append("Line", 2456000.5 + i, 10.0 + i % 7);
    update();
  }
  // The events heard since the last call, by id.
  std::vector<automation::DispId> events() {
    // Draining is part of the result: some tests call this only to drop a release's events before
    // the next press.
    std::vector<automation::DispId> ids;
    for (const Heard& h : heard) ids.push_back(h.event);
    heard.clear();
    return ids;
  }
  // A window away from both ends of the records.
  void showRecords(int first, int last) {
    // Sets the fields directly, with no update. Of 40 records, 10 to 30 leaves room to move either
    // way without meeting a limit.
    control->m_firstVisible = first;
    control->m_lastVisible = last;
  }
  int middleY() { return static_cast<int>((panel(0).m_top + panel(0).m_bottom) / 2); }
};

TEST_F(RightButtonAndWheelTest, RightClickEventsFollowTheMouseModeAndDialog) {
  using Ids = std::vector<automation::DispId>;
  heard.clear();
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click, eventid::OnRButtonDown}));
  control->OnRButtonUp(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::OnRButtonUp, eventid::Click}));

  // The flag holds back OnRButtonDown for one click only: the next press raises both events again.
  control->m_itemRightClicked = 1;  // as an item's right click leaves it
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click}));
  control->OnRButtonUp(50, middleY());
  events();
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click, eventid::OnRButtonDown}));
  control->OnRButtonUp(50, middleY());
  events();

  // With this mode the press raises only Click, and the release raises OnRButtonUp without the
  // Click that otherwise follows it.
  control->m_mouseMode = 4;  // a trend line armed
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::Click}));
  control->OnRButtonUp(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::OnRButtonUp}));

  // Back to mode 1, so that the open dialog alone accounts for the silent press and the wheel that
  // moves nothing. The release is still heard.
  control->m_mouseMode = 1;
  control->m_paramDialogOpen = 1;
  control->OnRButtonDown(50, middleY());
  EXPECT_EQ(events(), Ids{});
  control->OnRButtonUp(50, middleY());
  EXPECT_EQ(events(), (Ids{eventid::OnRButtonUp}));
  const int first = control->m_firstVisible;
  EXPECT_EQ(control->OnMouseWheel(120), 0);
  EXPECT_EQ(control->m_firstVisible, first);
}

TEST_F(RightButtonAndWheelTest, EachWheelMessageMovesOneRecord) {
  showRecords(10, 30);
  const int first = control->m_firstVisible;
  const int last = control->m_lastVisible;
  ASSERT_GT(first, 1);
  ASSERT_LT(last, 40);
  struct Case {
    int delta, shift;
  };
  int expected = 0;
  // Only the sign of the delta counts, so 240 moves as far as 120. The shifts add up: the first
  // record goes 10, 11, 12, 11, 10 and stays at 10 for a delta of 0.
  for (const Case c : {Case{120, 1}, Case{240, 1}, Case{-120, -1}, Case{-960, -1}, Case{0, 0}}) {
    control->OnMouseWheel(c.delta);
    expected += c.shift;
    EXPECT_EQ(control->m_firstVisible, first + expected) << c.delta;
    EXPECT_EQ(control->m_lastVisible, last + expected) << c.delta;
  }
}

TEST_F(RightButtonAndWheelTest, UpdateErrorsStayInsideTheHandlers) {
  showRecords(10, 30);
  addSeries("Short", typelib::stLineChart, addPanel());
  append("Short", 2456000.5, 1.0);  // the full update now fails with 1279
  const int first = control->m_firstVisible;
  EXPECT_NO_THROW(control->OnMouseWheel(120));
  // The window has moved although the update failed, so the failure does not undo the scroll.
  EXPECT_EQ(control->m_firstVisible, first + 1);

  put(dispid::CrossHairs, {Variant::boolean(true)});
  heard.clear();
  EXPECT_NO_THROW(control->OnRButtonDown(50, middleY()));
  std::vector<automation::DispId> ids;
  for (const Heard& h : heard) ids.push_back(h.event);
  EXPECT_EQ(ids, (std::vector<automation::DispId>{eventid::Click, eventid::OnRButtonDown}));
  EXPECT_FALSE(control->m_props.crossHairs);
}

TEST_F(RightButtonAndWheelTest, RightPressErasesTheCrosshairAndTurnsItOff) {
  paint();
  put(dispid::CrossHairs, {Variant::boolean(true)});
  control->DrawCrossHair(200, 100);
  EXPECT_NE(front().image(), back().image());
  EXPECT_EQ(control->m_crossLines[1], 100);
  EXPECT_EQ(control->m_crossLines[4], 200);
  // Moving the lines before the press shows that the erase removes the latest position, not the
  // first one drawn.
  control->DrawCrossHair(220, 120);
  control->OnRButtonDown(220, 120);
  EXPECT_EQ(front().image(), back().image());
  EXPECT_EQ(get(dispid::CrossHairs), Variant::boolean(false));
  EXPECT_EQ(control->m_crossLines[0], -1);
}

TEST_F(RightButtonAndWheelTest, CrosshairLinesStayOffTheScaleAndBelowThePanels) {
  paint();
  put(dispid::ScaleAlignment, {Variant(std::int32_t{2})});
  // With this alignment the scale takes the right side, and its first column already counts as
  // scale. Entry 2, the horizontal line's right end, must stop there.
  const int scaleEdge = control->m_plotWidth - control->m_scaleWidth;
  control->DrawCrossHair(100, 50);
  control->DrawCrossHair(scaleEdge, 60);  // over the scale: only the horizontal line moves
  EXPECT_EQ(control->m_crossLines[1], 60);
  EXPECT_EQ(control->m_crossLines[2], scaleEdge);
  EXPECT_EQ(control->m_crossLines[4], 100);
  control->DrawCrossHair(150, control->m_plotHeight);  // below the panels: nothing moves
  EXPECT_EQ(control->m_crossLines[1], 60);
  EXPECT_EQ(control->m_crossLines[4], 100);
}

TEST_F(RightButtonAndWheelTest, WindowPassesRightButtonAndWheelToTheControl) {
  showRecords(10, 30);
  QWidget* window = control->window();
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window, &wheel);
  EXPECT_EQ(control->m_firstVisible, 11);

  heard.clear();
  const QPointF at(50, middleY());
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  // sendEvent delivers before it returns, so both handlers have run when the events are read.
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
  EXPECT_EQ(events(), (std::vector<automation::DispId>{eventid::Click, eventid::OnRButtonDown,
                                                       eventid::OnRButtonUp, eventid::Click}));
}

}  // namespace
}  // namespace plotvane::charttest
