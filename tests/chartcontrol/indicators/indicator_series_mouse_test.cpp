// How an indicator answers the mouse its panel passes on: the strict hit band,
// selection, hover, the start of a drag, and the item events with the object
// type of indicators.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

// An indicator alone in the second panel, over a rising source in the first.
class IndicatorMouseTest : public IndicatorChartTest {
protected:
  void SetUp() override {
    IndicatorChartTest::SetUp();
    addSource("x.close", {10, 12, 11, 15, 14, 18, 17, 21, 20, 24});
    ASSERT_EQ(addPanel(), 1);
    ASSERT_EQ(addIndicator(typelib::indWellesWilderSmoothing, "S", 1), automation::kOk);
    setStr("S", 1, "x.close");
    setInt("S", 2, 2);
    update();
    heard.clear();
    // The highest value lies exactly on a whole pixel, the top of the panel's
    // range, so the band's edges can be tried to the pixel.
    const ChartSeries& s = series("S");
    const std::vector<SeriesRecord>& drawn = s.DrawRecords();
    for (std::size_t r = 0; r < drawn.size(); ++r) {
      if (drawn[r].Value != kNull && drawn[r].Value > drawn[record].Value) record = r;
    }
    lineY = s.ValueToPixel(drawn[record].Value);
    ASSERT_EQ(lineY, std::floor(lineY));
    x = static_cast<int>(panel(1).RecordToPixel(
        static_cast<std::int64_t>(record) - control->m_firstVisible + 1, false));
    onLine = static_cast<int>(lineY);
  }

  void leftUp(int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
    panel(1).OnLeftButtonUp(x, y);
  }
  void select() {
    leftUp(onLine);
    ASSERT_EQ(series("S").m_selected, 1);
    heard.clear();
  }
  const Heard* last(automation::DispId event) const {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
      if (it->event == event) return &*it;
    }
    return nullptr;
  }

  std::size_t record = 9;
  double lineY = 0.0;
  int x = 0;
  int onLine = 0;
};

TEST_F(IndicatorMouseTest, TheHitBandIsStrictlyWithinTenPixels) {
  struct Case {
    int y;
    bool hit;
  };
  const Case cases[] = {
      {onLine - 9, true}, {onLine - 10, false}, {onLine + 9, true}, {onLine + 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y - lineY);
    control->DeselectAll();
    heard.clear();
    leftUp(c.y);
    EXPECT_EQ(series("S").m_selected, c.hit ? 1 : 0);
    EXPECT_EQ(count(eventid::SelectSeries), c.hit ? 1 : 0);
  }
}

TEST_F(IndicatorMouseTest, ALeftClickSelectsAndOnlyASelectedIndicatorReportsClicks) {
  series("x.close").m_selected = 1;
  leftUp(onLine);
  EXPECT_EQ(series("S").m_selected, 1);
  EXPECT_EQ(series("x.close").m_selected, 0);
  ASSERT_NE(last(eventid::SelectSeries), nullptr);
  EXPECT_EQ(last(eventid::SelectSeries)->args[0].stringValue(), "S");
  EXPECT_EQ(count(eventid::ItemLeftClick), 0);

  heard.clear();
  leftUp(onLine);
  ASSERT_NE(last(eventid::ItemLeftClick), nullptr);
  EXPECT_EQ(last(eventid::ItemLeftClick)->args[0].longValue(), typelib::otIndicator);
  EXPECT_EQ(last(eventid::ItemLeftClick)->args[1].stringValue(), "S");
  EXPECT_EQ(series("S").m_selected, 1);

  // A click beside the line while it is selected deselects it.
  leftUp(onLine + 40);
  EXPECT_EQ(series("S").m_selected, 0);
}

TEST_F(IndicatorMouseTest, ARightClickAnywhereOnASelectedIndicatorReportsIt) {
  panel(1).OnRightButtonUp(x, onLine);
  EXPECT_EQ(count(eventid::ItemRightClick), 0);

  select();
  control->m_interaction.mouseX = 3;
  control->m_interaction.mouseY = static_cast<int>(panel(1).m_bottom) - 2;
  panel(1).OnRightButtonUp(control->m_interaction.mouseX, control->m_interaction.mouseY);
  const Heard* click = last(eventid::ItemRightClick);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->args[0].longValue(), typelib::otIndicator);
  EXPECT_EQ(click->args[1].stringValue(), "S");
  EXPECT_EQ(click->args[2].longValue(), 3);
  EXPECT_EQ(control->m_interaction.m_itemRightClicked, 1);
}

TEST_F(IndicatorMouseTest, HoverReportsTheItemAndASelectedOneChangesTheMouseMode) {
  panel(1).OnMouseMove(x, onLine);
  EXPECT_EQ(count(eventid::ItemMouseMove), 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);

  select();
  panel(1).OnMouseMove(x, onLine);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kOverItem);
  EXPECT_EQ(control->m_interaction.cursorId, 209);
  // Hovering on: the mode is no longer idle, so no more item events.
  panel(1).OnMouseMove(x, onLine);
  EXPECT_EQ(count(eventid::ItemMouseMove), 1);
  panel(1).OnMouseMove(x, onLine + 40);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);

  // Nothing while a separator is dragged, a drawing is armed or the information
  // panel is being drawn.
  for (std::uint8_t* flag : {&control->m_interaction.separatorDrag,
                             &control->m_interaction.drawingArmed, &control->m_holdPaint}) {
    heard.clear();
    *flag = 1;
    panel(1).OnMouseMove(x, onLine);
    EXPECT_EQ(count(eventid::ItemMouseMove), 0);
    EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
    *flag = 0;
  }
}

TEST_F(IndicatorMouseTest, PressingASelectedIndicatorStartsItsDrag) {
  panel(1).OnLeftButtonDown(x, onLine + 40);
  EXPECT_EQ(control->m_interaction.seriesDrag, 0);
  panel(1).OnLeftButtonDown(x, onLine);
  EXPECT_EQ(control->m_interaction.seriesDrag, 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_TRUE(control->m_interaction.moveList.empty());

  control->m_interaction.seriesDrag = 0;
  select();
  panel(1).OnLeftButtonDown(x, onLine);
  EXPECT_EQ(control->m_interaction.seriesDrag, 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kDragging);
  EXPECT_EQ(control->m_interaction.cursorId, 216);
  EXPECT_EQ(control->m_interaction.moveList, (std::vector<std::string>{"S"}));
}

TEST_F(IndicatorMouseTest, ADoubleClickOpensTheDialogOfAnIndicatorWithUserParameters) {
  panel(1).OnDoubleClick(x, onLine);
  EXPECT_EQ(count(eventid::ItemDoubleClick), 0);

  select();
  panel(1).OnDoubleClick(x, onLine);
  EXPECT_EQ(count(eventid::ItemDoubleClick), 1);
  EXPECT_EQ(count(eventid::ShowDialog), 0);

  IndicatorSeries& s = indicator("S");
  s.m_userParams = 1;
  s.m_checkCircular = 1;
  panel(1).OnDoubleClick(x, onLine);
  EXPECT_TRUE(services.messages().empty());
  EXPECT_EQ(count(eventid::ItemDoubleClick), 2);
  EXPECT_EQ(count(eventid::ShowDialog), 1);
  ASSERT_NE(s.Dialog(), nullptr);
  // Shown: the calculations only look for circular references meanwhile.
  EXPECT_EQ(s.m_checkCircular, 1);
  EXPECT_EQ(s.m_dialogRequested, 0);
  EXPECT_EQ(control->m_paramDialogOpen, 1);
  EXPECT_EQ(control->m_calculating, 0);
  EXPECT_EQ(tryUpdate(), automation::kOk) << exception.description;
  EXPECT_EQ(series("S").RecordCount(), 10);
}

}  // namespace
}  // namespace plotvane::charttest
