// Value queries: extremes of a series as the last update left it, records by
// date, the value under a pixel, series names and visibility, enumeration, the
// crossing of two series and the price styles' value tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

class ValueQueryTest : public ChartControlTest {
public:
  void lineWith(const std::string& name, const std::vector<double>& values, int panel = 0) {
    if (control->FindVisibleSeries(name) == nullptr) addSeries(name, typelib::stLineChart, panel);
    call(dispid::ClearValues, {Variant(name)});
    for (std::size_t i = 0; i < values.size(); ++i) append(name, 2455000.5 + i, values[i]);
  }
  double query(automation::DispId member, const std::string& name) {
    return call(member, {Variant(name)}).doubleValue();
  }
};

TEST_F(ValueQueryTest, ExtremesOfTheWholeSeriesAndOfTheWindow) {
  addPanel();
  struct Case {
    std::vector<double> values;
    int first, last;
    double max, min, visibleMax, visibleMin;
  };
  const Case cases[] = {
      {{5, 7, 3}, 0, 3, 7, 3, 7, 3},
      {{5, kNull, 3}, 0, 3, 5, kNull, 5, kNull},  // a missing value takes part
      {{1, 9, 4, 6, 2}, 2, 4, 9, 1, 6, 4},
      {{-4, -2, -8}, 0, 3, -2, -8, -2, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values.size() << " values");
    lineWith("Line", c.values);
    update();
    control->m_firstVisible = c.first;
    control->m_lastVisible = c.last;
    EXPECT_EQ(query(dispid::GetMaxValue, "line"), c.max);
    EXPECT_EQ(query(dispid::GetMinValue, "Line"), c.min);
    EXPECT_EQ(query(dispid::GetVisibleMaxValue, "Line"), c.visibleMax);
    EXPECT_EQ(query(dispid::GetVisibleMinValue, "Line"), c.visibleMin);
  }
}

TEST_F(ValueQueryTest, ExtremesAnswerForTheLastUpdate) {
  addPanel();
  lineWith("Line", {5, 7});
  EXPECT_EQ(query(dispid::GetVisibleMaxValue, "Line"), 0.0);  // never updated
  EXPECT_EQ(query(dispid::GetMaxValue, "Missing"), kNull);
  update();
  append("Line", 2455010.5, 70);
  EXPECT_EQ(query(dispid::GetMaxValue, "Line"), 7);  // not before the next update
  update();
  EXPECT_EQ(query(dispid::GetMaxValue, "Line"), 70);
  call(dispid::ClearValues, {Variant("Line")});
  EXPECT_EQ(query(dispid::GetVisibleMaxValue, "Line"), 0.0);
  EXPECT_EQ(query(dispid::GetVisibleMinValue, "Line"), 0.0);

  // The extremes look at all 25 panels, hidden ones too.
  ChartPanel& hidden = panel(9);
  hidden.AppendSeries(std::make_unique<TestIndicator>("Hidden", &hidden));
  EXPECT_EQ(query(dispid::GetMaxValue, "Hidden"), 0.0);
}

// The visible extremes of a long series as edits, ticks and window moves reach
// records read at earlier queries: a lowered highest value, a lowest value made
// missing, a new record, a window that starts later, a first record missing or
// not a number (which no value replaces), and the two zeros (the first one met is
// the answer).
TEST_F(ValueQueryTest, VisibleExtremesFollowChangesToRecordsReadBefore) {
  addPanel();
  std::vector<double> values;
  for (int i = 0; i < 60; ++i) values.push_back(10.0 + i % 5);
  values[3] = 50.0;
  values[5] = 1.0;
  lineWith("Line", values);
  const auto edit = [&](int index, double value) {
    call(dispid::EditValueByRecord,
         {Variant("Line"), Variant(std::int32_t{index + 1}), Variant(value)});
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    double max, min;
  };
  const std::vector<Step> steps = {
      {"as loaded", [] {}, 50.0, 1.0},
      {"read again", [] {}, 50.0, 1.0},
      {"the highest lowered", [&] { edit(3, 12.0); }, 14.0, 1.0},
      {"the lowest made missing", [&] { edit(5, kNull); }, 14.0, kNull},
      {"a new highest appended", [&] { append("Line", 2455060.5, 80.0); }, 80.0, kNull},
      {"the window starts at record 10", [&] { control->m_firstVisible = 10; }, 80.0, 10.0},
      {"its first record missing", [&] { edit(10, kNull); }, 80.0, kNull},
      // A value that is not a number reaches the records only from inside the chart.
      {"its first record not a number",
       [&] { series("Line").EditValueAt(10, std::numeric_limits<double>::quiet_NaN()); },
       std::nan(""), std::nan("")},
      {"a lower record after it", [&] { edit(20, -5.0); }, std::nan(""), std::nan("")},
      {"the first a number again", [&] { edit(10, 11.0); }, 80.0, -5.0},
      {"two zeros, the negative first",
       [&] {
         edit(20, 12.0);
         edit(12, -0.0);
         edit(15, 0.0);
       },
       80.0, -0.0},
      {"the window starts at the positive zero", [&] { control->m_firstVisible = 15; }, 80.0, 0.0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    update();
    const double max = query(dispid::GetVisibleMaxValue, "Line");
    const double min = query(dispid::GetVisibleMinValue, "Line");
    if (std::isnan(step.max)) {
      EXPECT_TRUE(std::isnan(max)) << max;
      EXPECT_TRUE(std::isnan(min)) << min;
      continue;
    }
    EXPECT_EQ(max, step.max);
    EXPECT_EQ(min, step.min);
    EXPECT_EQ(std::signbit(min), std::signbit(step.min));
  }
}

TEST_F(ValueQueryTest, RecordsAreFoundByTheirExactDate) {
  addPanel();
  lineWith("Line", {1, 2, 3});
  EXPECT_EQ(call(dispid::GetRecordByJDate, {Variant(2455000.5)}).longValue(), 1);
  EXPECT_EQ(call(dispid::GetRecordByJDate, {Variant(2455002.5)}).longValue(), 3);
  EXPECT_EQ(call(dispid::GetRecordByJDate, {Variant(2455001.0)}).longValue(), kNull);
}

TEST_F(ValueQueryTest, SeriesByPositionAndTheirVisibility) {
  addPanel();
  lineWith("First", {1});
  lineWith("Second", {1});
  lineWith("Third", {1}, addPanel());
  EXPECT_EQ(get(dispid::SeriesName, {Variant(0)}).stringValue(), "First");
  EXPECT_EQ(get(dispid::SeriesName, {Variant(2)}).stringValue(), "Third");
  EXPECT_EQ(get(dispid::SeriesName, {Variant(3)}).stringValue(), "");
  EXPECT_EQ(get(dispid::SeriesName, {Variant(-1)}).stringValue(), "");
  EXPECT_EQ(
      invoke(dispid::SeriesName, automation::kInvokePropertyPut, {Variant(0), Variant("Renamed")}),
      automation::kException);

  EXPECT_TRUE(get(dispid::SeriesVisible, {Variant("second")}).boolValue());
  put(dispid::SeriesVisible, {Variant("second"), Variant::boolean(false)});
  EXPECT_FALSE(get(dispid::SeriesVisible, {Variant("Second")}).boolValue());
  EXPECT_EQ(series("Second").m_visible, 0);
  EXPECT_FALSE(get(dispid::SeriesVisible, {Variant("Missing")}).boolValue());
  put(dispid::SeriesVisible, {Variant("Missing"), Variant::boolean(true)});

  control->Changed = 0;
  call(dispid::SetSeriesUpDownColors, {Variant("third"), Variant(0x00FF00), Variant(-1)});
  EXPECT_EQ(series("Third").m_upColor, 0x00FF00);
  EXPECT_EQ(series("Third").m_downColor, -1);
  EXPECT_EQ(control->Changed, 1);
  control->Changed = 0;
  call(dispid::SetSeriesUpDownColors, {Variant("Missing"), Variant(1), Variant(2)});
  EXPECT_EQ(control->Changed, 0);
}

TEST_F(ValueQueryTest, EveryEnumeratedSeriesIsHeardBeforeTheCallReturns) {
  addGroup("ES", typelib::stCandleChart, true);
  heard.clear();
  call(dispid::EnumSeries);
  ASSERT_EQ(count(eventid::EnumSeries), 5);
  EXPECT_EQ(heard[0].args, (std::vector<Variant>{Variant("ES.open"), Variant(0), Variant(501)}));
  EXPECT_EQ(heard[4].args, (std::vector<Variant>{Variant("ES.volume"), Variant(1), Variant(503)}));

  // A host that clears the chart while it is enumerated ends the walk safely.
  handlers[eventid::EnumSeries] = [this](std::span<const Variant> args) {
    call(dispid::RemoveSeries, {args[0]});
  };
  heard.clear();
  call(dispid::EnumSeries);
  EXPECT_GE(count(eventid::EnumSeries), 1);
  EXPECT_LE(count(eventid::EnumSeries), 5);
}

TEST_F(ValueQueryTest, CrossingsAreFoundFromTheRecordBackwards) {
  addPanel();
  std::vector<double> flat(20, 5.0);
  std::vector<double> line(20, 4.0);
  line[0] = 6.0;  // crosses between records 1 and 2 only
  lineWith("A", line);
  lineWith("B", flat);
  auto crossRecord = [this](std::int32_t record) {
    return call(dispid::CrossOverRecord, {Variant(record), Variant("A"), Variant("B")}).longValue();
  };
  auto crossValue = [this](std::int32_t record) {
    return call(dispid::CrossOverValue, {Variant(record), Variant("a"), Variant("b")})
        .doubleValue();
  };
  EXPECT_EQ(crossRecord(20), kNull);

  for (std::size_t i = 7; i < line.size(); ++i) line[i] = 15.0;  // 4 at record 7, 15 at 8
  lineWith("A", line);
  EXPECT_EQ(crossRecord(20), 8);
  EXPECT_EQ(crossRecord(1000), 8);
  EXPECT_EQ(crossRecord(7), kNull);
  EXPECT_EQ(crossRecord(INT32_MIN), kNull);
  EXPECT_NEAR(crossValue(20), 5.0, 1e-12);  // the lines through records 7 and 8 meet at 5
  // Without a crossing the pair of records 2 and 3 stands; it is parallel here.
  EXPECT_EQ(crossValue(7), kNull);
  EXPECT_EQ(crossValue(2), kNull);

  for (const char* missing : {"Series 1", "Series 2"}) {
    const std::vector<Variant> args =
        std::string(missing) == "Series 1"
            ? std::vector<Variant>{Variant(20), Variant("Nope"), Variant("B")}
            : std::vector<Variant>{Variant(20), Variant("A"), Variant("Nope")};
    for (const automation::DispId member : {dispid::CrossOverRecord, dispid::CrossOverValue}) {
      ASSERT_EQ(invoke(member, automation::kInvokeMethod, args), automation::kException);
      EXPECT_EQ(static_cast<std::uint32_t>(exception.scode), 0x800A0780u);
      EXPECT_EQ(exception.description, std::string("Cannot find ") + missing);
    }
  }
}

TEST_F(ValueQueryTest, TheValueUnderAPixel) {
  addPanel();
  lineWith("Line", {0, 10});
  update();
  EXPECT_DOUBLE_EQ(call(dispid::GetYValueByPixel, {Variant(140)}).doubleValue(), 5.0);
  // Below the panels: the lowest panel answers while the mouse was last below its top.
  control->m_interaction.mouseY = 290;
  EXPECT_DOUBLE_EQ(call(dispid::GetYValueByPixel, {Variant(294)}).doubleValue(), -0.5);
  control->m_interaction.mouseY = -5;
  EXPECT_EQ(call(dispid::GetYValueByPixel, {Variant(294)}).doubleValue(), 0.0);
}

TEST_F(ValueQueryTest, PriceStyleTablesByRecordAndByDateText) {
  for (const automation::DispId member :
       {dispid::GetPriceStyleValue1, dispid::GetPriceStyleValue2, dispid::GetPriceStyleValue3}) {
    EXPECT_EQ(call(member, {Variant(1)}).doubleValue(), kNull);
  }
  const double noon = 2455000.0 + 0.5 / 86400.0;  // half a second past noon
  control->m_priceStyleTable2 = {{noon, 11}, {noon + 1, 12}};
  EXPECT_EQ(call(dispid::GetPriceStyleValue2, {Variant(2)}).doubleValue(), 12);
  EXPECT_EQ(call(dispid::GetPriceStyleValue2, {Variant(0)}).doubleValue(), kNull);
  EXPECT_EQ(call(dispid::GetPriceStyleValue2, {Variant(3)}).doubleValue(), kNull);
  // Dates match to the second of their text, not as doubles.
  const double aLittleLater = noon + 0.2 / 86400.0;
  EXPECT_EQ(call(dispid::GetPriceStyleValueByJDate2, {Variant(aLittleLater)}).doubleValue(), 11);
  EXPECT_EQ(call(dispid::GetPriceStyleValueByJDate2, {Variant(noon + 0.5)}).doubleValue(), kNull);
  EXPECT_EQ(call(dispid::GetPriceStyleValueByJDate1, {Variant(noon)}).doubleValue(), kNull);
}

}  // namespace
}  // namespace plotvane::charttest
