// The indicator base: parameter kinds, the source columns, problem reports and
// removal, extra output lines, and the guards that keep references between
// indicators that close on themselves from running forever.
#include <gtest/gtest.h>

#include "chartcontrol/indicators/indicator_registry.h"
#include "platform/automation/dispatch.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::AutomationError;
using automation::controlError;
using automation::kOk;

// The label and help lookups take any integer. Kinds without a text give an empty string rather
// than an error, so a caller may pass a kind that has not been defined yet.
TEST(ParamTypeTextTest, LabelsAndHelpByKind) {
  EXPECT_EQ(ParamTypeName(typelib::ptMAType), "MA Type");
  EXPECT_EQ(ParamTypeName(typelib::ptSource), "Source");
  EXPECT_EQ(ParamTypeHelp(typelib::ptSource1), ParamTypeHelp(typelib::ptSource));
  EXPECT_EQ(ParamTypeName(typelib::ptPeriods), "Periods");
  EXPECT_EQ(ParamTypeHelp(typelib::ptPeriods),
            "The number of bars to use for calculating the indicator");
  EXPECT_EQ(ParamTypeName(typelib::ptR2Scale), "R2 Scale");
  EXPECT_EQ(ParamTypeName(typelib::ptLevels), "Levels");
  EXPECT_EQ(ParamTypeName(35), "Bar History");
  // -1 is also what m_paramKinds holds before an indicator has been calculated, so an undefined
  // parameter gets an empty label. 35 is still labelled and 36 is not, which pins the upper end of
  // the table.
  for (const int other : {-1, 36, 1000}) {
    EXPECT_EQ(ParamTypeName(other), "") << other;
    EXPECT_EQ(ParamTypeHelp(other), "") << other;
  }
}

// Each code is built through CreateIndicator with a null panel, so a constructor must not need its
// panel. An indicator added to the registry needs a row here with its code and parameter count.
TEST(IndicatorRegistryTest, EachBuiltNumberMakesItsClassWithItsParameters) {
  struct Case {
    std::int32_t code;
    int paramCount;
  };
  const Case cases[] = {
      {typelib::indSimpleMovingAverage, 2},
      {typelib::indExponentialMovingAverage, 2},
      {typelib::indTimeSeriesMovingAverage, 2},
      {typelib::indTriangularMovingAverage, 2},
      {typelib::indVariableMovingAverage, 2},
      {typelib::indVIDYA, 3},
      {typelib::indWellesWilderSmoothing, 2},
      {typelib::indWeightedMovingAverage, 2},
      {typelib::indLinearRegressionRSquared, 2},
      {typelib::indLinearRegressionForecast, 2},
      {typelib::indLinearRegressionSlope, 2},
      {typelib::indLinearRegressionIntercept, 2},
      {typelib::indWilliamsPctR, 2},
      {typelib::indWilliamsAccumulationDistribution, 1},
      {typelib::indVolumeOscillator, 4},
      {typelib::indVerticalHorizontalFilter, 2},
      {typelib::indUltimateOscillator, 4},
      {typelib::indTrueRange, 1},
      {typelib::indTRIX, 2},
      {typelib::indRainbowOscillator, 3},
      {typelib::indPriceOscillator, 4},
      {typelib::indParabolicSAR, 3},
      {typelib::indMomentumOscillator, 2},
      {typelib::indMACD, 4},
      {typelib::indEaseOfMovement, 4},
      {typelib::indDirectionalMovementSystem, 2},
      {typelib::indDetrendedPriceOscillator, 3},
      {typelib::indChandeMomentumOscillator, 2},
      {typelib::indChaikinVolatility, 4},
      {typelib::indAroon, 2},
      {typelib::indAroonOscillator, 2},
      {typelib::indPriceVolumeTrend, 2},
      {typelib::indPerformanceIndex, 1},
      {typelib::indCommodityChannelIndex, 2},
      {typelib::indChaikinMoneyFlow, 3},
      {typelib::indWeightedClose, 1},
      {typelib::indVolumeROC, 2},
      {typelib::indTypicalPrice, 1},
      {typelib::indStandardDeviation, 4},
      {typelib::indPriceROC, 2},
      {typelib::indMedian, 1},
      {typelib::indHighMinusLow, 1},
      {typelib::indBollingerBands, 4},
      {typelib::indFractalChaosBands, 2},
      {typelib::indHighLowBands, 2},
      {typelib::indMovingAverageEnvelope, 4},
      {typelib::indSwingIndex, 2},
      {typelib::indAccumulativeSwingIndex, 2},
      {typelib::indComparativeRelativeStrength, 2},
      {typelib::indMassIndex, 2},
      {typelib::indMoneyFlowIndex, 3},
      {typelib::indNegativeVolumeIndex, 2},
      {typelib::indOnBalanceVolume, 2},
      {typelib::indPositiveVolumeIndex, 2},
      {typelib::indRelativeStrengthIndex, 2},
      {typelib::indTradeVolumeIndex, 3},
      {typelib::indStochasticOscillator, 5},
      {typelib::indStochasticMomentumIndex, 7},
      {typelib::indFractalChaosOscillator, 2},
      {typelib::indPrimeNumberOscillator, 1},
      {typelib::indPrimeNumberBands, 1},
      {typelib::indHistoricalVolatility, 4},
      {typelib::indMACDHistogram, 4},
      {typelib::indCustomIndicator, 0},
  };
  for (const Case& c : cases) {
    // The trace adds the code to a failure message; without it a failure in the loop would not say
    // which indicator it belongs to.
    SCOPED_TRACE(c.code);
    const std::unique_ptr<IndicatorSeries> made = CreateIndicator(c.code, "K", nullptr);
    // The checks below dereference the pointer, so a null must end the test here. ASSERT leaves
    // the whole test, so the remaining codes are not tried after such a failure.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_indicatorType, c.code);
    EXPECT_EQ(made->m_type, typelib::otIndicator);
    EXPECT_EQ(made->m_name, "K");
    EXPECT_EQ(made->ParamCount(), c.paramCount);
    // The three value arrays run in parallel and are sized by the constructor, so a host can set a
    // parameter before the first calculation has defined what it means.
    EXPECT_EQ(made->m_paramTexts.size(), static_cast<std::size_t>(c.paramCount));
    EXPECT_EQ(made->m_paramDoubles.size(), static_cast<std::size_t>(c.paramCount));
    EXPECT_EQ(made->m_paramInts.size(), static_cast<std::size_t>(c.paramCount));
    // The kinds wait for the first calculation.
    EXPECT_EQ(made->m_paramKinds[0], -1);
  }
  // Codes without a class give null instead of throwing, so callers have to check the result.
  // LastIndicator itself makes no indicator.
  EXPECT_EQ(CreateIndicator(-1, "K", nullptr), nullptr);
  EXPECT_EQ(CreateIndicator(typelib::LastIndicator, "K", nullptr), nullptr);
}

class IndicatorSeriesTest : public IndicatorChartTest {
protected:
  // The base SetUp has to run first, since addSource works on the chart it prepares. The source
  // holds eight records, with 17 at position 8; later tests count on that length and on the last
  // two values.
  void SetUp() override {
    IndicatorChartTest::SetUp();
    addSource("x.close", {10, 11, 12, 13, 14, 15, 16, 17});
  }
};

// The indicator is given periods 2 and a third value of 0.5, yet the default texts stay "14" and
// "0.65": the calculation fills in kinds and defaults separately from the values set.
TEST_F(IndicatorSeriesTest, TheFirstCalculationDefinesTheParameters) {
  addReady(typelib::indVIDYA, "V", "x.close", 2);
  // Parameters are numbered from 1 when set through the fixture but from 0 in the m_param arrays,
  // so number 3 here is index 2 in the checks below.
  setDbl("V", 3, 0.5);
  update();
  const IndicatorSeries& v = indicator("V");
  EXPECT_EQ(v.m_paramKinds[0], typelib::ptSource);
  EXPECT_EQ(v.m_paramKinds[1], typelib::ptPeriods);
  EXPECT_EQ(v.m_paramKinds[2], typelib::ptR2Scale);
  // Index 3 lies past the three parameters of this indicator and keeps -1, the mark of an
  // undefined parameter.
  EXPECT_EQ(v.m_paramKinds[3], -1);
  EXPECT_EQ(v.m_paramDefaults[0], "");
  EXPECT_EQ(v.m_paramDefaults[1], "14");
  EXPECT_EQ(v.m_paramDefaults[2], "0.65");
  EXPECT_EQ(v.m_calculated, 1);
}

TEST_F(IndicatorSeriesTest, SourceColumnsReplaceMissingValuesWithTheFirstRealOne) {
  addSeries("gaps", typelib::stLineChart, 0);
  // The five values share one date and still become five records, as the column below shows.
  for (const double v : {kNull, 0.0, 0.0, 5.0, kNull}) append("gaps", kFirstDate, v);
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  IndicatorSeries& s = indicator("S");
  // The series is called "gaps" but asked for as "GAPS": the lookup ignores case. Six records are
  // requested from a series of five to see how the column is filled past the end.
  const std::unique_ptr<TaColumn> column = s.GetSourceColumn("Source", "GAPS", 6);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->Name(), "Source");
  EXPECT_EQ(column->RecordCount(), 6);
  // Both missing values become 5, the first value that is neither missing nor 0, while the real
  // zeros stay as they are. Position 6 has no source record and holds 0. The column counts from 1,
  // hence the i + 1 in the loop.
  const double expected[] = {5.0, 0.0, 0.0, 5.0, 5.0, 0.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(column->Value(i + 1), expected[i]) << i;

  // Without the series: error 5207, or no column when the user is told of problems.
  try {
    s.GetSourceColumn("Volume", "nothing", 6);
    // Without this line the test would pass when nothing is thrown, because the checks on the
    // error stand in the catch block.
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.scode(), controlError(5207));
    EXPECT_STREQ(error.what(), "Invalid source field Volume for indicator S");
  }
  // With m_userParams set, the same failed lookup returns null instead of throwing, so a
  // calculation must check its column before using it.
  s.m_userParams = 1;
  EXPECT_EQ(s.GetSourceColumn("Volume", "nothing", 6), nullptr);
}

// In the throwing mode the report leaves the indicator in place: no removal is marked and timer 3
// is not started. The host gets the error and decides what to do.
TEST_F(IndicatorSeriesTest, AProblemIsError5208UnlessTheUserIsToldOfProblems) {
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  IndicatorSeries& s = indicator("S");
  try {
    s.ReportIndicatorError("Invalid Periods for indicator S");
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.scode(), controlError(5208));
    EXPECT_STREQ(error.what(), "Invalid Periods for indicator S");
  }
  EXPECT_EQ(s.m_removePending, 0);
  EXPECT_FALSE(control->TimerPending(3));
}

// Removal has two stages. The report takes the owned output lines off at once, but only marks the
// indicator itself, which goes when timer 3 fires. The object therefore survives the call it
// reported from, and s stays usable until OnTimer.
TEST_F(IndicatorSeriesTest, ARemovedIndicatorTakesItsExtraLinesAtOnceAndGoesAtTheTimer) {
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S", 0, true), kOk);
  IndicatorSeries& s = indicator("S");
  ChartSeries* signal = s.AddOutputSeries("S Signal");
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->m_type, typelib::stLineChart);
  EXPECT_EQ(signal->m_ownerKey, "S");
  EXPECT_EQ(control->FindPanelOfSeries("S Signal"), 0);
  // A line of another owner, or of the same key in other letters, stays.
  control->AddChartSeries("Other", typelib::stLineChart, 0);
  // Owner keys are compared with their case, unlike series names: "s" does not count as "S", so
  // this line must survive the removal of S.
  series("Other").m_ownerKey = "s";
  // The two added lines have no records while the source has eight. Differing lengths are allowed
  // here so that they do not disturb the check for messages at the end.
  control->m_props.ignoreSeriesLengthErrors = true;

  // After this call the pointer signal must not be used, since its series has left the chart.
  s.ReportIndicatorError("Missing source field x for indicator S");
  EXPECT_EQ(s.m_removePending, 1);
  EXPECT_EQ(control->FindVisibleSeries("S Signal"), nullptr);
  EXPECT_NE(control->FindVisibleSeries("Other"), nullptr);
  EXPECT_NE(control->FindVisibleSeries("S"), nullptr);
  EXPECT_TRUE(control->TimerPending(3));
  EXPECT_EQ(count(eventid::HideDialog), 1);

  control->OnTimer(3);
  EXPECT_EQ(control->FindVisibleSeries("S"), nullptr);
  // Two series have gone by now, the signal line and S, but only one DeleteSeries event has been
  // raised.
  EXPECT_EQ(count(eventid::DeleteSeries), 1);
  EXPECT_TRUE(services.messages().empty());
}

// AddOutputSeries finds an existing line by name, ignoring case, and empties it instead of adding
// a second one. An indicator can thus call it on each calculation and append from the start
// without doubling its records.
TEST_F(IndicatorSeriesTest, AnOutputLineIsFoundAgainAndEmptied) {
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  IndicatorSeries& s = indicator("S");
  ChartSeries* first = s.AddOutputSeries("S Down");
  // One record is appended so that the emptying can be seen; without it the final count would be 0
  // in any case.
  control->AppendValue("S Down", kFirstDate, 3.0);
  ChartSeries* again = s.AddOutputSeries("s down");
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->RecordCount(), 0);
}

// The check follows source names from indicator to indicator. A reads B, B reads C and C reads a
// plain series, where the walk ends without a circle, so A keeps its source.
TEST_F(IndicatorSeriesTest, CircularReferencesAreFoundAndTheLinkIsCut) {
  addReady(typelib::indSimpleMovingAverage, "A", "B", 2);
  addReady(typelib::indSimpleMovingAverage, "B", "C", 2);
  addReady(typelib::indSimpleMovingAverage, "C", "x.close", 2);
  EXPECT_FALSE(indicator("A").CheckCircularReference());
  EXPECT_EQ(indicator("A").ParamStr(0), "B");

  // C now closes the circle back to A. The name is given in lower case, so the walk must match
  // names without regard to case.
  setStr("C", 1, "a");
  IndicatorSeries& a = indicator("A");
  EXPECT_TRUE(a.CheckCircularReference());
  // Only the indicator that was asked loses its source. C keeps its reference to "a", so the
  // result depends on where the check starts.
  EXPECT_EQ(a.ParamStr(0), "");
  EXPECT_EQ(indicator("C").ParamStr(0), "a");

  // An indicator that reads itself.
  setStr("B", 1, "B");
  EXPECT_TRUE(indicator("B").CheckCircularReference());
}

TEST_F(IndicatorSeriesTest, RecalculatingDependantsStopsWhereTheReferencesCloseTheCircle) {
  addReady(typelib::indSimpleMovingAverage, "A", "x.close", 2);
  addReady(typelib::indSimpleMovingAverage, "B", "A", 2);
  addReady(typelib::indSimpleMovingAverage, "C", "B", 2);
  update();
  // A cycle that no dialog refused: A reads C, which reads B, which reads A.
  setStr("A", 1, "C");
  // The update above leaves the calculated flags at 1, so without this reset the checks below
  // could pass although nothing had been recalculated.
  control->ResetCalculatedFlags();
  // The recalculation goes from A to its reader B and on to C. C is read by A, where it started,
  // and there it has to stop instead of going round again.
  indicator("A").RecalcDependants();
  EXPECT_EQ(indicator("B").m_calculated, 1);
  EXPECT_EQ(indicator("C").m_calculated, 1);
  EXPECT_EQ(control->m_calculating, 0);

  // A reference to itself.
  setStr("A", 1, "A");
  indicator("A").RecalcDependants();
  EXPECT_EQ(indicator("A").m_calculated, 1);
  EXPECT_EQ(indicator("A").m_sourceGuard, 0);
}

// Each indicator needs the other as its source, so calculating one enters the other and comes
// back. The second entry must be cut short without an error, and both guards must be back at 0 or
// later calculations would find them still held.
TEST_F(IndicatorSeriesTest, SourcesThatReadEachOtherAreCalculatedOnceRound) {
  addReady(typelib::indSimpleMovingAverage, "A", "B", 2);
  addReady(typelib::indSimpleMovingAverage, "B", "A", 2);
  EXPECT_EQ(tryUpdate(), kOk) << exception.description;
  EXPECT_EQ(indicator("A").m_sourceGuard, 0);
  EXPECT_EQ(indicator("B").m_sourceGuard, 0);
  EXPECT_EQ(control->m_calculating, 0);
}

// The error arises two levels down: A asks for B, and B asks for a series that does not exist. It
// therefore names B, and on its way out it must release the guard of A as well as the calculating
// flag.
TEST_F(IndicatorSeriesTest, ASourceThatFailsReleasesTheGuardAndTheCalculatingFlag) {
  addReady(typelib::indSimpleMovingAverage, "A", "B", 2);
  addReady(typelib::indSimpleMovingAverage, "B", "missing", 2);
  EXPECT_EQ(tryUpdate(), automation::kException);
  EXPECT_EQ(exception.description, "Invalid source field Source for indicator B");
  EXPECT_EQ(indicator("A").m_sourceGuard, 0);
  EXPECT_EQ(control->m_calculating, 0);
  // The window follows the host's appends again.
  append("x.close", kFirstDate + 8, 18.0);
  // The eight records from SetUp and the appended one make nine. A calculating flag left at 1
  // would keep the window from following.
  EXPECT_EQ(control->m_lastVisible, 9);
}

TEST_F(IndicatorSeriesTest, ANestedSourceCalculationLeavesTheOuterOneCalculating) {
  addReady(typelib::indSimpleMovingAverage, "B", "x.close", 2);
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "A"), kOk);
  IndicatorSeries& a = indicator("A");
  control->ResetCalculatedFlags();
  // Set by hand, this stands for an outer calculation already under way. The nested one must put
  // back the value it found instead of clearing it to 0.
  control->m_calculating = 1;
  const std::unique_ptr<TaColumn> column = a.GetSourceColumn("Source", "B", 8);
  EXPECT_EQ(indicator("B").m_calculated, 1);
  EXPECT_EQ(control->m_calculating, 1);
  EXPECT_EQ(a.m_sourceGuard, 0);
  // The reset flags make GetSourceColumn calculate B first. Its last value is the average of the
  // last two source values, (16 + 17) / 2 = 16.5.
  EXPECT_EQ(column->Value(8), 16.5);
}

// The checks the base offers the indicator classes, reached from outside.
class ProbeIndicator final : public IndicatorSeries {
public:
  // The key K given here is the name that ends the error text expected below.
  explicit ProbeIndicator(ChartPanel* panel)
      : IndicatorSeries("K", kIndicatorType, 1, panel, typelib::indCustomIndicator, 0) {}
  using IndicatorSeries::CheckMaType;
};

TEST_F(IndicatorSeriesTest, EveryMovingAverageTypeWithAnAverageIsAccepted) {
  // The panel takes ownership and returns a reference to the base type. The cast is valid because
  // the object just handed over is a ProbeIndicator.
  auto& probe = static_cast<ProbeIndicator&>(
      *panel(0).AppendSeries(std::make_unique<ProbeIndicator>(&panel(0))));
  // The probe does not come from addIndicator, so it has to be attached to the control by hand.
  probe.Attach(control.get());
  // 6 has no average of its own and is calculated as the simple one.
  for (int code = 0; code <= 7; ++code) EXPECT_TRUE(probe.CheckMaType(code)) << code;
  // These are the nearest codes on either side of the accepted range 0 to 7.
  for (const int code : {-1, 8}) {
    try {
      probe.CheckMaType(code);
      ADD_FAILURE() << code;
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.scode(), controlError(5208));
      EXPECT_STREQ(error.what(), "Invalid Moving Average Type for indicator K");
    }
  }
}

// No update() runs between the two steps, so adding an indicator must not by itself leave the
// chart in a state that ignores appends. The ninth record has to move the window end to 9.
TEST_F(IndicatorSeriesTest, AddingAnIndicatorLeavesTheWindowFollowingAppends) {
  ASSERT_EQ(addIndicator(typelib::indSimpleMovingAverage, "S"), kOk);
  append("x.close", kFirstDate + 8, 18.0);
  EXPECT_EQ(control->m_lastVisible, 9);
}

}  // namespace
}  // namespace plotvane::charttest
