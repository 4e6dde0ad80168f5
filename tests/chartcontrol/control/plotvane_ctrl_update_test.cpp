// The update engine: the series-length check, dropping empty panels, indicator
// recalculation, the Scroll event, the layout on resizing, selection, and the
// safety of removing series while the panels are being walked.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

// One chart and the outcome its update must have. The test's name is made from what alone, so no
// two cases may hold the same letters and digits in it.
struct LengthCase {
  const char* what;
  std::function<void(ChartControlTest&)> build;
  bool viaSetter;  // updated by a property setter instead of Update
  bool raises;
};

class SeriesLengthTest : public ChartControlTest,
                         public ::testing::WithParamInterface<LengthCase> {};

void groupOf100(ChartControlTest& test) {
  test.addGroup("ES", typelib::stCandleChart, false);
  test.appendBars("ES", 100);
}

// Records lie one day apart and hold their own index as value. With 0 records the loop does not
// run and the series stays empty, which two of the cases need.
void lineOf(ChartControlTest& test, const std::string& name, int records, int panel) {
  test.addSeries(name, typelib::stLineChart, panel);
  for (int i = 0; i < records; ++i) test.append(name, 2455000.5 + i, i);
}

// The same mismatch has two outcomes: the Update method raises the error, while the property
// setter returns kOk and reports nothing.
TEST_P(SeriesLengthTest, UpdateComparesEverySeriesWithTheFirstThatHasRecords) {
  const LengthCase& c = GetParam();
  c.build(*this);
  const automation::HResult hr =
      c.viaSetter ? invoke(dispid::MaxDisplayRecords, automation::kInvokePropertyPut, {Variant(0)})
                  : invoke(dispid::Update, automation::kInvokeMethod, {});
  if (c.raises) {
    ASSERT_EQ(hr, automation::kException);
    // The cast lets the code be compared with an unsigned literal whose top bit is set.
    EXPECT_EQ(static_cast<std::uint32_t>(exception.scode), 0x800A04FFu);
    EXPECT_EQ(exception.description, "Not all series are same length");
  } else {
    EXPECT_EQ(hr, automation::kOk) << exception.description;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesLengthTest,
    ::testing::Values(LengthCase{"a group of 100 and a line of 99",
                                 [](ChartControlTest& t) {
                                   groupOf100(t);
                                   lineOf(t, "Line", 99, 0);
                                 },
                                 false, true},
                      LengthCase{"an empty series after series with records",
                                 [](ChartControlTest& t) {
                                   groupOf100(t);
                                   lineOf(t, "Empty", 0, 0);
                                 },
                                 false, true},
                      LengthCase{
                          "an empty series before every series with records",
                          [](ChartControlTest& t) {
                            // The series go in one by one here, so a visible panel is made first.
                            // Empty stands at the front and is passed over; ES.open, with 100
                            // records, then becomes the reference and the other three match it.
                            t.addPanel();
                            lineOf(t, "Empty", 0, 0);
                            for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close"}) {
                              t.addSeries(name, typelib::stCandleChart, 0);
                            }
                            t.appendBars("ES", 100);
                          },
                          false, false},
                      LengthCase{"lengths that differ, ignored on request",
                                 [](ChartControlTest& t) {
                                   groupOf100(t);
                                   lineOf(t, "Line", 99, 0);
                                   t.put(dispid::IgnoreSeriesLengthErrors,
                                         {Variant::boolean(true)});
                                 },
                                 false, false},
                      LengthCase{"lengths that differ, updated by a property setter",
                                 [](ChartControlTest& t) {
                                   groupOf100(t);
                                   lineOf(t, "Line", 99, 0);
                                 },
                                 true, false},
                      LengthCase{"an indicator with fewer records",
                                 [](ChartControlTest& t) {
                                   groupOf100(t);
                                   TestIndicator& indicator = addIndicator(*t.control, 0, "SMA 1");
                                   // 1 record against 100 gives no error: indicators take no part
                                   // in the comparison.
                                   indicator.AppendRecord(2455000.5, 1);
                                 },
                                 false, false}),
    [](const ::testing::TestParamInfo<LengthCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so spaces and
      // commas are left out: "a group of 100 and a line of 99" becomes agroupof100andalineof99.
      // The cast is needed because isalnum is undefined for negative char values.
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

class UpdateTest : public ChartControlTest {};

// The panels are checked and refreshed one after another, so an error stops the update half way.
// ES in panel 0 has its 100 drawing records by then; Line in panel 1 fails with 99 and gets none.
TEST_F(UpdateTest, AFailedLengthCheckLeavesThePanelsBeforeItRefreshed) {
  addGroup("ES", typelib::stCandleChart, false);
  appendBars("ES", 100);
  addSeries("Line", typelib::stLineChart, addPanel());
  for (int i = 0; i < 99; ++i) append("Line", 2455000.5 + i, 500);
  EXPECT_EQ(invoke(dispid::Update, automation::kInvokeMethod, {}), automation::kException);
  EXPECT_EQ(series("ES.close").DrawRecords().size(), 100u);
  EXPECT_TRUE(series("Line").DrawRecords().empty());
}

TEST_F(UpdateTest, PanelsWithoutSeriesAreDropped) {
  addPanel();
  addPanel();
  update();
  EXPECT_EQ(intProperty(dispid::PanelCount), 0);

  addSeries("A", typelib::stLineChart, addPanel());
  addPanel();
  addSeries("C", typelib::stLineChart, addPanel());
  append("A", 2455000.5, 1);
  append("C", 2455000.5, 1);
  // A, an empty panel and C become two panels: C moves from index 2 to 1, and the layout closes
  // the gap, so C begins where A ends and reaches the bottom of the plot at 280.
  update();
  EXPECT_EQ(intProperty(dispid::PanelCount), 2);
  EXPECT_EQ(panel(1).SeriesAt(0)->m_name, "C");
  EXPECT_EQ(panel(1).m_top, panel(0).m_bottom);
  EXPECT_EQ(panel(1).m_bottom, 280);
}

TEST_F(UpdateTest, ScrollFiresOncePerUpdateWhenTheStartMoved) {
  addSeries("Line", typelib::stLineChart, addPanel());
  put(dispid::MaxDisplayRecords, {Variant(10)});
  for (int i = 0; i < 20; ++i) append("Line", 2455000.5 + i, i);
  EXPECT_EQ(count(eventid::Scroll), 0);
  update();
  EXPECT_EQ(count(eventid::Scroll), 1);
  update();
  EXPECT_EQ(count(eventid::Scroll), 1);

  // A start beyond the last record goes back to the first at the next update.
  control->m_firstVisible = 50;
  update();
  // 50 is past the 20 records, so the window becomes 0 to 20. That is the whole series, although
  // MaxDisplayRecords is 10, and the move fires a second Scroll.
  EXPECT_EQ(window(), std::make_pair(0, 20));
  EXPECT_EQ(count(eventid::Scroll), 2);
}

TEST_F(UpdateTest, MarkedIndicatorsAreRecalculatedOrRemoved) {
  addSeries("Line", typelib::stLineChart, addPanel());
  bool removedGone = false;
  TestIndicator& removed = addIndicator(*control, 0, "Removed", &removedGone);
  TestIndicator& kept = addIndicator(*control, 0, "Kept");
  TestIndicator& hidden = addIndicator(*control, 7, "Hidden");
  // Starts at 1 so that the 0 read after the update shows that the mark was cleared and that the
  // hidden indicator was not calculated since.
  hidden.m_calculated = 1;
  removed.m_removePending = 1;

  append("Line", 2455000.5, 1);  // marks the indicators for recalculation
  update();
  // The reference removed must not be used from here on; the flag is how the test learns that the
  // object was destroyed.
  EXPECT_TRUE(removedGone);
  EXPECT_EQ(count(eventid::DeleteSeries), 1);
  EXPECT_EQ(kept.calculations, 0);  // no other indicator is calculated in that update
  EXPECT_EQ(hidden.m_calculated, 0);
  // The chart's mark is used up even though Kept was skipped, so an update without new data leaves
  // it uncalculated and another append is needed for its first calculation.
  EXPECT_EQ(control->m_needsRecalc, 0);

  update();  // nothing marked: nothing calculated
  EXPECT_EQ(kept.calculations, 0);
  append("Line", 2455001.5, 2);
  update();
  EXPECT_EQ(kept.calculations, 1);
  EXPECT_EQ(hidden.calculations, 0);  // hidden panels are not calculated
  EXPECT_EQ(control->m_needsRecalc, 0);

  // While a chart file is read, the marks wait for a later update.
  append("Line", 2455002.5, 3);
  control->m_fileBusy = 1;
  update();
  EXPECT_EQ(kept.calculations, 1);
  EXPECT_EQ(control->m_needsRecalc, 1);
}

TEST_F(UpdateTest, ResizingScalesTheVisiblePanels) {
  addSeries("A", typelib::stLineChart, addPanel());
  addSeries("B", typelib::stLineChart, addPanel());
  // The plot is 20 less than the height given: 420 leaves 400, which two equal panels share as 200
  // each, and 220 leaves 200, or 100 each. The panels keep their proportions and touch without a
  // gap.
  control->OnSize(400, 420);
  EXPECT_EQ(panel(0).m_bottom, 200);
  EXPECT_EQ(panel(1).m_top, 200);
  EXPECT_EQ(panel(1).m_bottom, 400);
  control->OnSize(400, 220);
  EXPECT_EQ(panel(0).m_bottom, 100);
  EXPECT_EQ(panel(1).m_top, 100);
  EXPECT_EQ(panel(1).m_bottom, 200);
  EXPECT_EQ(control->m_plotHeight, 200);
  control->OnSize(400, 20);  // no room for a panel: nothing changes
  EXPECT_EQ(panel(1).m_bottom, 200);
  EXPECT_EQ(control->m_plotHeight, 200);
}

TEST_F(UpdateTest, UpdatingDeselectsEverything) {
  addSeries("A", typelib::stLineChart, addPanel());
  addSeries("B", typelib::stLineChart, addPanel());
  series("A").m_selected = 1;
  series("B").m_selected = 1;
  panel(0).m_dirty = 0;
  EXPECT_EQ(control->CountSelected(), 2);
  control->m_interaction.mouseMode = MouseMode::kDragging;
  control->UpdateChart(true);
  EXPECT_EQ(control->CountSelected(), 0);
  EXPECT_EQ(panel(0).m_dirty, 1);
  EXPECT_EQ(control->m_interaction.mouseMode, MouseMode::kFree);
  EXPECT_EQ(control->m_interaction.m_crossLines[0], -1);
}

TEST_F(UpdateTest, SeriesRemovedWhilePaintingLiveUntilThePaintEnds) {
  addSeries("A", typelib::stLineChart, addPanel());
  addPanel();
  bool gone = false;
  addIndicator(*control, 1, "Middle", &gone);
  addSeries("C", typelib::stLineChart, addPanel());
  // Taken before the removal, because afterwards panel(1) need not be this panel.
  ChartPanel* middle = &panel(1);
  {
    // The guard's scope stands for one paint. A series removed inside it leaves the panel count at
    // once but is destroyed when the guard ends, so a pointer held by the paint stays valid until
    // then.
    const CPlotvaneCtrl::DeferDeletions paint(*control);
    control->m_painting = 1;
    call(dispid::RemoveSeries, {Variant("Middle")});
    EXPECT_FALSE(gone);  // the paint may still hold it, and its panel
    EXPECT_EQ(middle->m_index, 1);
    EXPECT_EQ(intProperty(dispid::PanelCount), 2);
    control->m_painting = 0;
  }
  EXPECT_TRUE(gone);
  EXPECT_EQ(count(eventid::DeleteSeries), 1);
}

}  // namespace
}  // namespace plotvane::charttest
