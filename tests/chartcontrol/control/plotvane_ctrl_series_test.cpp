// The panel and series members: appending with a display limit, editing,
// clearing and removing series, and the layout of the panels a removal leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

class SeriesMembersTest : public ChartControlTest {
public:
  void addLine(const std::string& name, int records, int panel = 0) {
    addSeries(name, typelib::stLineChart, panel);
    for (int i = 0; i < records; ++i) append(name, 2455000.5 + i, i);
  }
};

TEST_F(SeriesMembersTest, AppendingKeepsTheNewestRecordsOnDisplay) {
  addPanel();
  addLine("Line", 150);
  put(dispid::MaxDisplayRecords, {Variant(100)});
  append("Line", 2455200.5, 1);
  // Trimmed to the newest 100 before the value went in, so 101 are visible.
  EXPECT_EQ(window(), std::make_pair(50, 151));
  append("Line", 2455201.5, 1);
  EXPECT_EQ(window(), std::make_pair(51, 152));
  EXPECT_EQ(control->m_barColors.size(), 152u);
  EXPECT_EQ(control->m_barColors.back(), -1);

  // The trim happens even when no series has the name.
  append("Missing", 2455202.5, 1);
  EXPECT_EQ(window(), std::make_pair(52, 152));
}

TEST_F(SeriesMembersTest, AppendingMarksTheChart) {
  addPanel();
  control->Changed = 0;
  addLine("Line", 0);
  EXPECT_EQ(control->Changed, 1);
  control->Changed = 0;
  control->m_needsRecalc = 0;
  append("Line", 2455000.5, 1);
  EXPECT_EQ(control->Changed, 1);
  EXPECT_EQ(control->m_needsRecalc, 1);
  EXPECT_TRUE(get(dispid::Changed).boolValue());
  put(dispid::Changed, {Variant::boolean(false)});
  EXPECT_EQ(control->Changed, 0);
}

TEST_F(SeriesMembersTest, EditingChangesOneRecordAndMarksTheIndicators) {
  addPanel();
  addLine("Line", 3);  // dates D, D + 1, D + 2 with values 0, 1, 2
  struct Case {
    const char* what;
    std::function<void(SeriesMembersTest&)> edit;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"by date",
       [](auto& t) {
         t.call(dispid::EditValue, {Variant("line"), Variant(2455001.5), Variant(9.0)});
       },
       {0, 9, 2}},
      {"by a date that is not stored",
       [](auto& t) {
         t.call(dispid::EditValue, {Variant("Line"), Variant(2455001.6), Variant(9.0)});
       },
       {0, 1, 2}},
      {"by record",
       [](auto& t) {
         t.call(dispid::EditValueByRecord, {Variant("Line"), Variant(3), Variant(7.0)});
       },
       {0, 1, 7}},
      {"record 0",
       [](auto& t) {
         t.call(dispid::EditValueByRecord, {Variant("Line"), Variant(0), Variant(7.0)});
       },
       {0, 1, 2}},
      {"a record beyond the last",
       [](auto& t) {
         t.call(dispid::EditValueByRecord, {Variant("Line"), Variant(4), Variant(7.0)});
       },
       {0, 1, 2}},
      {"the lowest record number",
       [](auto& t) {
         t.call(dispid::EditValueByRecord, {Variant("Line"), Variant(INT32_MIN), Variant(7.0)});
       },
       {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int r = 1; r <= 3; ++r) {
      call(dispid::EditValueByRecord, {Variant("Line"), Variant(r), Variant(r - 1.0)});
    }
    control->m_needsRecalc = 0;
    c.edit(*this);
    EXPECT_EQ(control->m_needsRecalc, 1);
    for (int r = 1; r <= 3; ++r)
      EXPECT_EQ(value("Line", r), c.values[static_cast<std::size_t>(r - 1)]);
  }
  control->m_needsRecalc = 0;
  call(dispid::EditValue, {Variant("Missing"), Variant(2455001.5), Variant(9.0)});
  EXPECT_EQ(control->m_needsRecalc, 0);
}

TEST_F(SeriesMembersTest, ClearingEmptiesEverySeriesOfTheName) {
  addPanel();
  addLine("Line", 5);
  addLine("LINE", 0, addPanel());
  // Appends reach only the first series of a name; the second gets its own.
  for (int i = 0; i < 5; ++i) panel(1).SeriesAt(0)->AppendRecord(2455000.5 + i, i);
  addLine("Other", 5, 0);
  update();
  control->Changed = 0;
  call(dispid::ClearValues, {Variant("line")});
  EXPECT_EQ(panel(0).SeriesAt(0)->RecordCount(), 0);
  EXPECT_TRUE(panel(0).SeriesAt(0)->DrawRecords().empty());
  EXPECT_EQ(panel(1).SeriesAt(0)->RecordCount(), 0);
  EXPECT_EQ(value("Other", 5), 4);
  EXPECT_EQ(control->m_lastVisible, 0);
  EXPECT_EQ(control->Changed, 0);
  EXPECT_EQ(intProperty(dispid::PanelCount), 2);  // nothing is updated
}

TEST_F(SeriesMembersTest, RemovingTheLastSeriesOfAPanelRemovesThePanel) {
  addLine("A", 3, addPanel());
  addLine("B", 3, addPanel());
  addLine("C", 3, addPanel());  // tops 0, 140, 210
  call(dispid::RemoveSeries, {Variant("b")});
  EXPECT_EQ(intProperty(dispid::PanelCount), 2);
  EXPECT_EQ(panel(1).SeriesAt(0)->m_name, "C");
  EXPECT_EQ(panel(1).m_top, 140);  // the panel below grew up into the space
  EXPECT_EQ(panel(1).m_bottom, 280);
  EXPECT_EQ(panel(1).m_index, 1);
  ASSERT_EQ(count(eventid::DeleteSeries), 1);
  EXPECT_EQ(heard.back().args.front(), Variant("b"));

  // The lowest panel has no panel below: the one above stretches down.
  call(dispid::RemoveSeries, {Variant("C")});
  EXPECT_EQ(intProperty(dispid::PanelCount), 1);
  EXPECT_EQ(panel(0).m_bottom, 280);

  // The only panel is not removed with its last series, but the update that
  // follows drops it as it drops every panel without series.
  call(dispid::RemoveSeries, {Variant("A")});
  EXPECT_EQ(intProperty(dispid::PanelCount), 0);
  EXPECT_EQ(count(eventid::DeleteSeries), 3);

  // A name that no series has changes nothing and fires nothing.
  call(dispid::RemoveSeries, {Variant("A")});
  EXPECT_EQ(count(eventid::DeleteSeries), 3);
}

TEST_F(SeriesMembersTest, ADeleteSeriesHandlerMayRemoveMore) {
  addLine("A", 3, addPanel());
  addLine("B", 3, addPanel());
  handlers[eventid::DeleteSeries] = [this](std::span<const Variant> args) {
    if (args[0] == Variant("A")) call(dispid::RemoveSeries, {Variant("B")});
  };
  call(dispid::RemoveSeries, {Variant("A")});
  EXPECT_EQ(count(eventid::DeleteSeries), 2);
  EXPECT_EQ(control->FindVisibleSeries("B"), nullptr);
  EXPECT_EQ(intProperty(dispid::PanelCount), 0);
}

TEST_F(SeriesMembersTest, BarStartTimeReachesTheAggregation) {
  put(dispid::BarStartTime, {Variant(2455000.25)});
  EXPECT_EQ(get(dispid::BarStartTime).doubleValue(), 2455000.25);
  EXPECT_EQ(control->m_working.barStartTime, 2455000.25);
  EXPECT_TRUE(control->isDirty());
}

}  // namespace
}  // namespace plotvane::charttest

namespace plotvane::charttest {
namespace {

TEST(ControlWithoutWindowTest, PanelMembersAnswerBeforeThePanelsExist) {
  CPlotvaneCtrl control;  // no window yet: no panels
  Variant result;
  const auto run = [&](automation::DispId id, std::vector<Variant> args) {
    return control.invoke(id, automation::kInvokeMethod, args, &result, nullptr);
  };
  EXPECT_EQ(run(dispid::AddChartPanel, {}), automation::kOk);
  EXPECT_EQ(result, Variant(-1));
  EXPECT_EQ(run(dispid::AddSeries, {Variant("A"), Variant(502), Variant(0)}), automation::kOk);
  EXPECT_EQ(result, Variant(-1));
  for (const automation::DispId id : {dispid::Update, dispid::ResetZoom, dispid::EnumSeries}) {
    EXPECT_EQ(run(id, {}), automation::kOk);
  }
  EXPECT_EQ(run(dispid::RemoveSeries, {Variant("A")}), automation::kOk);
  EXPECT_EQ(run(dispid::ScrollRight, {Variant(3)}), automation::kOk);
  EXPECT_EQ(run(dispid::AppendValueAsTick, {Variant("A.close"), Variant(1.0), Variant(2.0)}),
            automation::kOk);
}

}  // namespace
}  // namespace plotvane::charttest
