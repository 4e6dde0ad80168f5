// The indicator members as a host calls them through dispatch: adding by number,
// parameters by key, the update that calculates, the errors that reach the host,
// counting and asking for kinds, and the double-click service.
#include <gtest/gtest.h>

#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kOk;

// Tests drive the control from the host's side and then look into its state to see what a call
// left behind. The usual path is to build a price series, add an indicator by number under a key,
// put its source and period by parameter number, and then update, because the averages appear only
// with the update. `m_needsRecalc` links the steps: a stored parameter sets it, a failed update
// leaves it set, and an update that finds it at 0 keeps the old values. Several tests therefore
// reset it or `Changed` by hand just before the call under test. Hosts count parameters from 1,
// while the stored lists count from 0.
class IndicatorMembersTest : public IndicatorChartTest {};

TEST_F(IndicatorMembersTest, SimpleAverageThroughDispatchShowsItsLeadInThenTheAverages) {
  addSource("x.close", {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  EXPECT_TRUE(result.boolValue());
  setStr("S", 1, "x.close");
  setInt("S", 2, 3);
  update();

  // With three periods the first full window ends at record 3, yet records 3 and 4 are still null.
  // The first value shown is at record 5, (3 + 4 + 5) / 3 = 4, followed by (4 + 5 + 6) / 3 = 5.
  EXPECT_EQ(values("S"), (std::vector<double>{kNull, kNull, kNull, kNull, 4, 5}));
  for (int record = 1; record <= 6; ++record) {
    EXPECT_EQ(date("S", record), date("x.close", record));
  }
  // Records are numbered from 1 here, so 6 is the last one.
  EXPECT_EQ(value("S", 6), 5.0);
  EXPECT_EQ(control->m_calculating, 0);
  EXPECT_EQ(series("S").m_type, typelib::otIndicator);
  // An indicator does not count among the chart's records.
  EXPECT_EQ(control->CountRecords(), 6);
}

// A refused add must leave no trace: no series in a panel, no key that can be found, and no
// changed mark.
TEST_F(IndicatorMembersTest, AddingIsRefusedBeforeAnythingIsCreated) {
  addSource("x.close", {1, 2, 3, 4});
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  const int hidden = 5;
  struct Case {
    std::int32_t code;
    std::string key;
    std::int32_t panel;
    std::int32_t error;
    std::string text;
  };
  // The first two rows differ from existing keys only in case, so they show that keys are compared
  // without regard to case. `LastIndicator` and `kPanelCount` are themselves refused, as is -1,
  // which tests both ends of each range.
  const Case cases[] = {
      {typelib::indSimpleMovingAverage, "s", 0, 1355, "Key not unique"},
      {typelib::indSimpleMovingAverage, "X.CLOSE", 0, 1355, "Key not unique"},
      {typelib::LastIndicator, "A", 0, 1225, "Invalid technical indicator"},
      {-1, "A", 0, 1225, "Invalid technical indicator"},
      {typelib::indSimpleMovingAverage, "A", -1, 1226, "Invalid panel"},
      {typelib::indSimpleMovingAverage, "A", kPanelCount, 1226, "Invalid panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + std::to_string(c.code) + " " + std::to_string(c.panel));
    // Cleared for each case, since the add before the loop or an earlier case could have left the
    // mark set and hidden what this call does.
    control->Changed = 0;
    EXPECT_EQ(addIndicator(c.code, c.key, c.panel), automation::kException);
    EXPECT_EQ(exception.scode, controlError(c.error));
    EXPECT_EQ(exception.description, c.text);
    EXPECT_EQ(control->Changed, 0);
  }
  // The two are `x.close` and the `S` added before the loop; none of the six refused adds joined
  // them.
  EXPECT_EQ(panel(0).SeriesCount(), 2);
  EXPECT_EQ(panel(hidden).SeriesCount(), 0);
  EXPECT_EQ(control->FindPanelOfSeries("A"), -1);
}

// The key check is skipped while `m_fileBusy` is set, so the same add that fails with 1355 outside
// a load succeeds here. Both series then stand in panel 0 under one key.
TEST_F(IndicatorMembersTest, KeysMayRepeatWhileAFileIsRead) {
  addSource("x.close", {1, 2, 3, 4});
  control->m_fileBusy = 1;
  EXPECT_EQ(addIndicator(typelib::indSimpleMovingAverage, "x.close"), kOk);
  control->m_fileBusy = 0;
  EXPECT_EQ(panel(0).SeriesCount(), 2);
}

TEST_F(IndicatorMembersTest, AHiddenPanelTakesAnIndicatorThatTheCountsDoNotSee) {
  addSource("x.close", {1, 2, 3, 4});
  ASSERT_EQ(addIndicator(typelib::indWeightedMovingAverage, "W", 3), kOk);
  ASSERT_EQ(addIndicator(typelib::indWeightedMovingAverage, "V", 0), kOk);
  EXPECT_EQ(panel(3).SeriesCount(), 1);
  // Two weighted averages exist, but only `V` in panel 0 is counted; `W` sits in hidden panel 3.
  EXPECT_EQ(call(dispid::GetIndicatorCountByType, {Variant(typelib::indWeightedMovingAverage)})
                .longValue(),
            1);
  // A type of -1 matches indicators of whatever kind. The answer is still 1, because `W` is hidden
  // and `x.close` is not an indicator.
  EXPECT_EQ(call(dispid::GetIndicatorCountByType, {Variant(std::int32_t{-1})}).longValue(), 1);
  EXPECT_EQ(call(dispid::GetIndicatorType, {Variant("v")}).longValue(),
            typelib::indWeightedMovingAverage);
  // -1 is the answer for a hidden indicator, a plain series and an unknown key alike, so a host
  // cannot tell these apart by it.
  EXPECT_EQ(call(dispid::GetIndicatorType, {Variant("W")}).longValue(), -1);
  EXPECT_EQ(call(dispid::GetIndicatorType, {Variant("x.close")}).longValue(), -1);
  EXPECT_EQ(call(dispid::GetIndicatorType, {Variant("nothing")}).longValue(), -1);
  // The parameters reach every panel, hidden ones included.
  setInt("W", 2, 7);
  EXPECT_EQ(get(dispid::IndPropInt, {Variant("w"), Variant(std::int16_t{2})}).shortValue(), 7);
}

// This kind has no parameter list at all, so even parameter 1 reads as empty, and the update
// passes over it without an error or a record.
TEST_F(IndicatorMembersTest, TheCustomIndicatorIsAcceptedAndCalculatesNothing) {
  addSource("x.close", {1, 2, 3, 4});
  ASSERT_EQ(addIndicator(typelib::indCustomIndicator, "C"), kOk);
  EXPECT_TRUE(result.boolValue());
  const ChartSeries& custom = series("C");
  EXPECT_EQ(custom.m_type, typelib::otIndicator);
  EXPECT_EQ(custom.m_indicatorType, typelib::indCustomIndicator);
  EXPECT_TRUE(custom.m_paramTexts.empty());
  EXPECT_EQ(get(dispid::IndPropStr, {Variant("C"), Variant(std::int16_t{1})}).stringValue(), "");
  EXPECT_EQ(tryUpdate(), kOk) << exception.description;
  EXPECT_EQ(custom.RecordCount(), 0);
  EXPECT_EQ(control->m_calculating, 0);
}

TEST_F(IndicatorMembersTest, ParameterNumbersOutsideTheListReadEmptyAndStoreNothing) {
  addSource("x.close", {1, 2, 3, 4});
  ASSERT_EQ(addIndicator(typelib::indVIDYA, "V"), kOk);
  setDbl("V", 3, 0.5);
  EXPECT_EQ(get(dispid::IndPropDbl, {Variant("V"), Variant(std::int16_t{3})}).doubleValue(), 0.5);

  // The indicator has three parameters, so 4 is the first number past the list and 0 the last one
  // before it.
  const std::int16_t outside[] = {0, -1, 4, 100};
  for (const std::int16_t n : outside) {
    SCOPED_TRACE(n);
    EXPECT_EQ(get(dispid::IndPropStr, {Variant("V"), Variant(n)}).stringValue(), "");
    EXPECT_EQ(get(dispid::IndPropDbl, {Variant("V"), Variant(n)}).doubleValue(), 0.0);
    EXPECT_EQ(get(dispid::IndPropInt, {Variant("V"), Variant(n)}).shortValue(), 0);
  }
  EXPECT_EQ(get(dispid::IndPropStr, {Variant("nobody"), Variant(std::int16_t{1})}).stringValue(),
            "");
  // The price series has no parameters, and a non-indicator is not looked at.
  EXPECT_EQ(get(dispid::IndPropStr, {Variant("x.close"), Variant(std::int16_t{1})}).stringValue(),
            "");

  // A put that stores nothing still marks the chart changed, but does not ask
  // for a recalculation.
  for (const std::int16_t n : {std::int16_t{0}, std::int16_t{4}}) {
    control->Changed = 0;
    control->m_needsRecalc = 0;
    setDbl("V", n, 9.0);
    EXPECT_EQ(control->Changed, 1);
    EXPECT_EQ(control->m_needsRecalc, 0);
  }
  // Parameter 3 went into index 2, and neither put of 9.0 landed anywhere or lengthened the list.
  EXPECT_EQ(indicator("V").m_paramDoubles, (std::vector<double>{0.0, 0.0, 0.5}));
  // A negative number does nothing at all.
  control->Changed = 0;
  setStr("V", -1, "x.close");
  EXPECT_EQ(control->Changed, 0);

  control->m_needsRecalc = 0;
  setStr("V", 1, "x.close");
  EXPECT_EQ(control->m_needsRecalc, 1);
  EXPECT_TRUE(control->isDirty());
}

// 40000 is above 32767, the largest 16-bit signed value. The call ends with an overflow result
// instead of the control's own exception, and parameter 2, at index 1, keeps its 0.
TEST_F(IndicatorMembersTest, AnIntegerParameterOutsideSixteenBitsFailsInTheConversion) {
  addSource("x.close", {1, 2, 3, 4});
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  EXPECT_EQ(invoke(dispid::IndPropInt, automation::kInvokePropertyPut,
                   {Variant("S"), Variant(std::int16_t{2}), Variant(std::int32_t{40000})}),
            automation::kOverflow);
  EXPECT_EQ(indicator("S").ParamInt(1), 0);
}

TEST_F(IndicatorMembersTest, ProblemsReachTheHostAsErrorsOfUpdate) {
  std::vector<double> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back(100.0 + i);
  addSource("x.close", twenty);
  struct Case {
    const char* name;
    std::string source;
    std::int16_t periods;
    std::int32_t error;
    std::string text;
  };
  // The limit for periods is half the records: with 20 records 11 is refused, while the add after
  // the loop shows that 10 is still accepted.
  const Case cases[] = {
      {"missing source", "x.open", 3, 5207, "Invalid source field Source for indicator S"},
      {"more periods than half the records", "x.close", 11, 5208,
       "Invalid Periods for indicator S"},
      {"no periods", "x.close", 0, 5208, "Invalid Periods for indicator S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
    setStr("S", 1, c.source);
    setInt("S", 2, c.periods);
    EXPECT_EQ(tryUpdate(), automation::kException);
    EXPECT_EQ(exception.scode, controlError(c.error));
    EXPECT_EQ(exception.description, c.text);
    // An error that leaves the update early has to bring this back to 0 just as a normal end does.
    EXPECT_EQ(control->m_calculating, 0);
    // The indicator stays, keeps its parameters and waits for the next update.
    EXPECT_EQ(indicator("S").ParamStr(0), c.source);
    EXPECT_EQ(control->m_needsRecalc, 1);
    // The next case adds `S` again, which would fail with "Key not unique" if this one stayed.
    control->RemoveSeries("S");
  }
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  setStr("S", 1, "x.close");
  setInt("S", 2, 10);
  EXPECT_EQ(tryUpdate(), kOk) << exception.description;
}

// A missing source is no error when no parameter was ever put: the update succeeds, fires
// `ShowDialog` once and leaves the indicator without records. A source that was put but names no
// series gives error 5207 instead.
TEST_F(IndicatorMembersTest, AnIndicatorWithoutItsSourceShowsItsDialog) {
  addSource("x.close", {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(addIndicator(typelib::indExponentialMovingAverage, "E"), kOk);
  EXPECT_EQ(tryUpdate(), kOk) << exception.description;
  const IndicatorSeries& e = indicator("E");
  EXPECT_EQ(e.m_userParams, 0);
  EXPECT_NE(e.Dialog(), nullptr);
  EXPECT_EQ(count(eventid::ShowDialog), 1);
  EXPECT_EQ(control->m_paramDialogOpen, 1);
  EXPECT_EQ(e.RecordCount(), 0);
  // The preparation defined the parameters on the way.
  EXPECT_EQ(e.m_paramKinds[0], typelib::ptSource);
  EXPECT_EQ(e.m_paramDefaults[1], "14");
}

TEST_F(IndicatorMembersTest, ShowIndicatorDialogShowsItAndLeavesTheIndicator) {
  addSource("x.close", {1, 2, 3, 4, 5, 6});
  addReady(typelib::indSimpleMovingAverage, "S", "x.close", 2);
  update();
  const std::vector<double> before = values("S");

  EXPECT_EQ(invoke(dispid::ShowIndicatorDialog, automation::kInvokeMethod, {Variant("s")}), kOk);
  const IndicatorSeries& s = indicator("S");
  EXPECT_EQ(s.m_userParams, 1);
  // The request is already used up when the call returns, so a later update does not find it still
  // pending.
  EXPECT_EQ(s.m_dialogRequested, 0);
  EXPECT_NE(s.Dialog(), nullptr);
  EXPECT_EQ(control->m_paramDialogOpen, 1);
  EXPECT_EQ(values("S"), before);
  // While the dialog is shown the indicator goes on calculating with its values.
  EXPECT_EQ(tryUpdate(), kOk) << exception.description;
  EXPECT_EQ(values("S"), before);

  call(dispid::ShowIndicatorDialog, {Variant("nobody")});
}

TEST_F(IndicatorMembersTest, RecalculateIndicatorsRunsTheFullUpdateAndMarksModified) {
  addSource("x.close", {1, 2, 3, 4, 5, 6});
  addReady(typelib::indSimpleMovingAverage, "S", "x.close", 2);
  update();
  control->SetModifiedFlag(false);
  // A change the update engine was not told of.
  control->m_needsRecalc = 0;
  // Index 5 counts from 0 and is the sixth record, whose value goes from 6 to 60. With two periods
  // the plain update keeps the old (5 + 6) / 2 = 5.5, and the recalculation below gives (5 + 60) /
  // 2 = 32.5.
  series("x.close").EditValueAt(5, 60.0);
  update();
  EXPECT_EQ(values("S").back(), 5.5);

  call(dispid::RecalculateIndicators);
  EXPECT_EQ(values("S").back(), 32.5);
  EXPECT_TRUE(control->isDirty());

  // The full update checks the series' lengths.
  addSeries("y.close", typelib::stLineChart, 0);
  // One record against the six of `x.close` is enough to make the full update fail with 1279.
  append("y.close", kFirstDate, 1.0);
  EXPECT_EQ(invoke(dispid::RecalculateIndicators, automation::kInvokeMethod, {}),
            automation::kException);
  EXPECT_EQ(exception.scode, controlError(1279));
}

TEST_F(IndicatorMembersTest, DoubleClickSeriesSelectsTheSeriesOnlyForAction2) {
  addSource("x.close", {1, 2, 3, 4, 5, 6});
  addReady(typelib::indSimpleMovingAverage, "S", "x.close", 2);
  update();
  control->DoubleClickSeries(1, "S");
  EXPECT_EQ(series("S").m_selected, 0);
  EXPECT_EQ(count(eventid::ItemDoubleClick), 0);

  // The two positions differ so that the event shows which one it carries: it reports 12 and 34,
  // the mouse position, not that of the double click.
  control->m_interaction.mouseX = 12;
  control->m_interaction.mouseY = 34;
  control->m_interaction.m_dblClickX = 56;
  control->m_interaction.m_dblClickY = 78;
  control->DoubleClickSeries(2, "s");
  EXPECT_EQ(series("S").m_selected, 1);
  ASSERT_EQ(count(eventid::ItemDoubleClick), 1);
  // The local name hides the fixture's list even inside its own initializer, so `this->` is
  // required.
  const Heard& heard = this->heard.back();
  EXPECT_EQ(heard.args[0].longValue(), typelib::otIndicator);
  // The event gives the key as the series holds it, not the lower-case form passed in.
  EXPECT_EQ(heard.args[1].stringValue(), "S");
  EXPECT_EQ(heard.args[2].longValue(), 12);
  EXPECT_EQ(heard.args[3].longValue(), 34);

  control->DoubleClickSeries(2, "nobody");
  EXPECT_EQ(count(eventid::ItemDoubleClick), 1);
}

// The new line holds one record beside three in `x.close`. That is accepted here because no full
// update, which compares the lengths, runs in this test.
TEST_F(IndicatorMembersTest, ExtraLinesAreMadeAndFilledLikeTheHostsSeries) {
  addSource("x.close", {1, 2, 3});
  control->AddChartSeries("S Signal", typelib::stLineChart, 0);
  control->AppendValue("S Signal", kFirstDate, 2.5);
  ASSERT_EQ(series("S Signal").m_type, typelib::stLineChart);
  EXPECT_EQ(values("S Signal"), (std::vector<double>{2.5}));
  EXPECT_EQ(control->m_needsRecalc, 1);
}

}  // namespace
}  // namespace plotvane::charttest
