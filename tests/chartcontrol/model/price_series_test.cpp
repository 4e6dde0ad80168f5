// Price series and the mouse, through the panels' notifications: hover, the
// group's selection and the start of a drag, and the selection marks.
#include "chartcontrol/model/price_series.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/chartcontrol/paint/price_series_fixture.h"

namespace plotvane::charttest {
namespace {

class PriceMouseTest : public PriceSeriesTest {
public:
  void SetUp() override {
    PriceSeriesTest::SetUp();
    build(typelib::stCandleChart, kThreeCandles);
    setPixelsPerRecord(11);
  }
  void at(int x, int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
  }
};

TEST_F(PriceMouseTest, AClickOnTheBarSelectsTheGroupAndAMissDeselectsIt) {
  const int x = xOf(2);
  at(x, 150);  // within the second bar's high and low (y 150 to 170)
  panel(0).OnLeftButtonUp(x, 150);
  EXPECT_TRUE(close().m_selected);
  EXPECT_EQ(count(eventid::SelectSeries), 1);
  EXPECT_EQ(heard.back().args[0].stringValue(), "ES.close");
  EXPECT_TRUE(panel(0).m_dirty);

  panel(0).m_dirty = 0;
  panel(0).OnLeftButtonUp(x, 20);  // far above the bar
  EXPECT_FALSE(close().m_selected);
  EXPECT_EQ(count(eventid::ItemLeftClick), 1);  // it was selected when clicked
  EXPECT_TRUE(panel(0).m_dirty);
}

TEST_F(PriceMouseTest, HoverReportsEachSeriesOnItsOwnValue) {
  const int x = xOf(1);
  panel(0).OnMouseMove(x, 280 - 150);  // on the close of the first bar
  ASSERT_EQ(count(eventid::ItemMouseMove), 1);
  EXPECT_EQ(heard.back().args[0].longValue(), typelib::stCandleChart);
  EXPECT_EQ(heard.back().args[1].stringValue(), "ES.close");
  control->m_holdPaint = 1;
  panel(0).OnMouseMove(x, 280 - 150);
  EXPECT_EQ(count(eventid::ItemMouseMove), 1);
}

TEST_F(PriceMouseTest, PressingOnTheSelectedGroupStartsADragOfItsPriceSeries) {
  const int x = xOf(2);
  close().m_selected = 1;
  panel(0).OnLeftButtonDown(x, 160);
  EXPECT_EQ(control->m_interaction.seriesDrag, 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kDragging);
  EXPECT_EQ(control->m_interaction.cursorId, 216);
  EXPECT_EQ(control->m_interaction.moveList,
            (std::vector<std::string>{"ES.open", "ES.high", "ES.low", "ES.close"}));

  panel(0).OnRightButtonUp(x, 160);
  panel(0).OnDoubleClick(x, 160);
  EXPECT_EQ(count(eventid::ItemRightClick), 1);
  EXPECT_EQ(count(eventid::ItemDoubleClick), 1);
}

TEST_F(PriceMouseTest, SelectionMarksAreInvertedSquaresAtLeast45PixelsApart) {
  // The first reference lies one record left of record 1 (x -30), so a mark needs
  // a left edge of 15 or more: record 2 (x 30) gets one, record 3 (x 60) lies too
  // close to it.
  setPixelsPerRecord(30);
  close().m_selected = 1;
  closePainter().DrawSelection(dc);
  const std::vector<canvas::CanvasCall> marks = dc.callsNamed("Rectangle");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].args, (std::vector<int>{27, 158, 35, 166}));
  EXPECT_EQ(marks[0].rop2, canvas::R2_NOT);
  EXPECT_EQ(dc.GetROP2(), canvas::R2_COPYPEN);

  dc.clear();
  setPixelsPerRecord(60);
  closePainter().DrawSelection(dc);
  EXPECT_EQ(dc.callsNamed("Rectangle").size(), 3u);

  dc.clear();
  control->m_working.priceStyle = typelib::psKagi;
  closePainter().DrawSelection(dc);
  EXPECT_TRUE(dc.calls().empty());
}

}  // namespace
}  // namespace plotvane::charttest
