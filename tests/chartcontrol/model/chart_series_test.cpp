// Series records and the folding of ticks into bars, through the control's
// members as the replay feeds them; series value ranges and value-to-pixel
// mapping.
#include "chartcontrol/model/chart_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/paint/paint_util.h"
#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

constexpr double kBarStart = 2455000.5;  // D: sums with whole bar lengths stay exact
const double kHour = BarLengthDays(60);  // L

TEST(BarLengthTest, IsWorkedOutInSinglePrecision) {
  EXPECT_EQ(BarLengthDays(60), 0.0416666679084301);
  EXPECT_NE(BarLengthDays(60), 1.0 / 24.0);
  EXPECT_EQ(BarLengthDays(1), static_cast<double>(1.0f / 1440.0f));
}

class TickTest : public ChartControlTest {
protected:
  void SetUp() override {
    ChartControlTest::SetUp();
    addGroup("ES");
    put(dispid::BarStartTime, {Variant(kBarStart)});
  }
  // Ticks at D + `at` bar lengths.
  void closeTick(double at, double value) { tick("ES.close", kBarStart + at * kHour, value); }
  void volumeTick(double at, double value) { tick("ES.volume", kBarStart + at * kHour, value); }
};

struct Tick {
  const char* series;  // "close" or "volume"
  double at;           // in bar lengths after D
  double value;
};

struct SeriesBar {
  int at;  // the bar's date, in whole bar lengths after D
  double open, high, low, close, volume;
};

struct TickCase {
  const char* what;
  std::vector<Tick> ticks;
  std::vector<SeriesBar> bars;
};

TEST_F(TickTest, TicksFoldIntoBars) {
  const TickCase cases[] = {
      {"ticks inside one bar make one bar",
       {{"close", 0.0, 5}, {"close", 0.1, 7}, {"close", 0.5, 4}, {"close", 0.9, 6}},
       {{0, 5, 7, 4, 6, 0}}},
      {"volume ticks add up in the bar the close tick started",
       {{"close", 0.0, 5}, {"volume", 0.0, 10}, {"close", 0.5, 6}, {"volume", 0.5, 15}},
       {{0, 5, 6, 5, 6, 25}}},
      {"a tick at D + 2.5 L starts the bar at D + 2 L",
       {{"close", 0.0, 5}, {"close", 2.5, 8}},
       {{0, 5, 5, 5, 5, 0}, {2, 8, 8, 8, 8, 0}}},
      {"a tick at D + 2 L starts the bar at D + L, and the ticks of that moment fold into it",
       {{"close", 0.0, 5},
        {"close", 2.0, 8},
        {"volume", 2.0, 3},
        {"close", 2.0, 9},
        {"volume", 2.0, 4},
        {"close", 2.0, 7}},
       {{0, 5, 5, 5, 5, 0}, {1, 8, 9, 7, 7, 7}}},
      {"a tick at the end of a bar opened by an earlier tick folds into it",
       {{"close", 0.5, 5}, {"close", 1.0, 6}, {"close", 1.5, 4}},
       {{0, 5, 6, 5, 6, 0}, {1, 4, 4, 4, 4, 0}}},
      {"the first bar starts at BarStartTime however late its tick",
       {{"close", 30.0, 5}, {"volume", 30.0, 10}, {"close", 30.5, 6}},
       {{0, 5, 5, 5, 5, 0}, {30, 6, 6, 6, 6, 0}}},
      {"a volume tick before the close tick of a new bar is lost",
       {{"close", 0.0, 5}, {"volume", 1.5, 10}, {"close", 1.5, 6}, {"volume", 1.5, 4}},
       {{0, 5, 5, 5, 5, 0}, {1, 6, 6, 6, 6, 4}}},
      {"a missing value becomes the high, low and close",
       {{"close", 0.0, 5}, {"close", 0.5, kNull}},
       {{0, 5, kNull, kNull, kNull, 0}}},
      {"a tick before the first bar changes nothing",
       {{"close", 0.0, 5}, {"close", -0.5, 9}, {"volume", -0.5, 9}},
       {{0, 5, 5, 5, 5, 0}}},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close", "ES.volume"}) {
      call(dispid::ClearValues, {Variant(name)});
    }
    for (const Tick& t : c.ticks) {
      if (std::string(t.series) == "close") {
        closeTick(t.at, t.value);
      } else {
        volumeTick(t.at, t.value);
      }
    }
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
      const SeriesBar& bar = c.bars[i];
      const auto record = static_cast<std::int32_t>(i + 1);
      EXPECT_EQ(date("ES.close", record), kBarStart + bar.at * kHour) << "bar " << record;
      EXPECT_EQ(date("ES.volume", record), date("ES.close", record));
      EXPECT_EQ(value("ES.open", record), bar.open);
      EXPECT_EQ(value("ES.high", record), bar.high);
      EXPECT_EQ(value("ES.low", record), bar.low);
      EXPECT_EQ(value("ES.close", record), bar.close);
      EXPECT_EQ(value("ES.volume", record), bar.volume);
    }
    EXPECT_EQ(intProperty(dispid::RecordCount), static_cast<int>(c.bars.size()));
  }
}

// The value texts of a series follow every change of its records, whenever they
// are read: after each step of a random mix of appends, edits, ticks, rewrites and
// clears, read at random moments, they match the texts of the records as they
// stand.
TEST_F(TickTest, ValueTextsFollowTheRecordsWheneverTheyAreRead) {
  std::mt19937 random(20261217);
  const auto draw = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Prices near whole numbers and near their rounding up, zero and below, the
  // null value, infinity and values too large for the short text.
  const auto someValue = [&]() -> double {
    switch (draw(9)) {
      case 0: return 0.0;
      case 1: return -draw(1000) * 0.25;
      case 2: return kNullValue;
      case 3: return std::numeric_limits<double>::infinity();
      case 4: return 9.995 + draw(3) * 90.0;
      case 5: return 1e15 + draw(5) * 0.125;
      default: return 90.0 + draw(40) * 0.25 + draw(2) * 0.00000051;
    }
  };
  ChartSeries& close = series("ES.close");
  ChartSeries& volume = series("ES.volume");
  for (int step = 0; step < 4000; ++step) {
    ChartSeries& target = draw(2) == 0 ? close : volume;
    const int count = target.RecordCount();
    switch (draw(12)) {
      case 0: target.AppendRecord(kBarStart + count, someValue()); break;
      case 1:
        if (count > 0) target.EditValueAt(draw(count), someValue());
        break;
      case 2: {
        std::vector<SeriesRecord> tail(static_cast<std::size_t>(draw(4)));
        for (SeriesRecord& record : tail) record = {kBarStart, someValue()};
        target.RewriteFrom(static_cast<std::size_t>(draw(count + 1)), tail);
        break;
      }
      case 3:
        if (draw(20) == 0) target.ClearRecords();
        break;
      default:
        // The replay's ticks, folded into the last bar or starting the next one.
        if (draw(2) == 0) {
          closeTick(count * 0.5 + draw(3) * 0.3, someValue());
        } else {
          volumeTick(count * 0.5, someValue());
        }
        break;
    }
    if (draw(3) != 0) continue;
    for (const ChartSeries* read : {&close, &volume}) {
      std::size_t longest = 0;
      bool infinite = false;
      for (const SeriesRecord& record : read->Records()) {
        if (!(record.Value > 0.0)) continue;
        if (std::isinf(record.Value)) {
          infinite = true;
        } else {
          longest = std::max(longest, FormatFixed(record.Value, 2).size());
        }
      }
      ASSERT_EQ(read->LongestValueText(), static_cast<int>(longest)) << read->m_name << " " << step;
      ASSERT_EQ(read->HoldsInfiniteValue(), infinite) << read->m_name << " " << step;
    }
  }
}

TEST_F(TickTest, OnlyCloseAndVolumeSeriesTakeTicks) {
  addSeries("Line", typelib::stLineChart, 0);
  addSeries("NQ.close", typelib::stLineChart, 0);  // a close series without siblings
  tick("ES.open", kBarStart, 5);
  tick("ES.high", kBarStart, 5);
  tick("Line", kBarStart, 5);
  EXPECT_EQ(value("ES.open", 1), kNull);
  EXPECT_EQ(value("ES.high", 1), kNull);
  EXPECT_EQ(value("Line", 1), kNull);

  tick("NQ.close", kBarStart + 0.2 * kHour, 5);
  tick("NQ.close", kBarStart + 0.6 * kHour, 7);
  tick("nq.CLOSE", kBarStart + 1.5 * kHour, 3);
  EXPECT_EQ(value("NQ.close", 1), 7);
  EXPECT_EQ(date("NQ.close", 2), kBarStart + kHour);
  EXPECT_EQ(value("NQ.close", 2), 3);
  EXPECT_EQ(value("ES.close", 1), kNull);  // another symbol's group is left alone
}

// Bars appended whole and bars that ticks opened are told apart: the drawings
// find their points' minutes in them differently.
TEST_F(TickTest, TheFirstBarATickOpenedIsKnownUntilTheRecordsAreCleared) {
  for (const char* field : {"open", "high", "low", "close", "volume"}) {
    for (int bar = 0; bar < 3; ++bar)
      append(std::string("ES.") + field, kBarStart + bar * kHour, 5);
  }
  for (const char* field : {"open", "close", "volume"}) {
    EXPECT_EQ(series(std::string("ES.") + field).FirstBarOpenedByTick(), 3u) << field;
  }
  closeTick(2.5, 6);  // into the third bar
  EXPECT_EQ(series("ES.open").FirstBarOpenedByTick(), 3u);
  closeTick(3.5, 7);  // opens the fourth
  closeTick(4.5, 8);
  for (const char* field : {"open", "high", "low", "close", "volume"}) {
    EXPECT_EQ(series(std::string("ES.") + field).FirstBarOpenedByTick(), 3u) << field;
    EXPECT_EQ(series(std::string("ES.") + field).RecordCount(), 5) << field;
  }
  call(dispid::ClearValues, {Variant("ES.open")});
  EXPECT_EQ(series("ES.open").FirstBarOpenedByTick(), 0u);
  append("ES.open", kBarStart, 5);
  EXPECT_EQ(series("ES.open").FirstBarOpenedByTick(), 1u);
}

TEST_F(TickTest, AGroupOfUnequalLengthsStartsBarsButUpdatesNone) {
  append("ES.open", kBarStart - 1.0, 1);  // the open series is one record ahead
  closeTick(0.0, 5);
  closeTick(0.5, 9);
  EXPECT_EQ(value("ES.close", 1), 5);
  EXPECT_EQ(value("ES.high", 1), 5);
  EXPECT_EQ(value("ES.open", 2), 5);
}

TEST_F(TickTest, BarIntervalTakesOnlyPositiveMinutes) {
  for (const std::int32_t minutes : {5, 0, -3}) put(dispid::BarInterval, {Variant(minutes)});
  EXPECT_EQ(intProperty(dispid::BarInterval), 5);
  closeTick(0.0, 5);
  tick("ES.close", kBarStart + BarLengthDays(5) * 1.5, 6);
  EXPECT_EQ(date("ES.close", 2), kBarStart + BarLengthDays(5));
}

TEST_F(TickTest, LongGapsAndAbsurdDatesEndInABar) {
  put(dispid::BarStartTime, {Variant(0.0)});
  const double today = 2456356.5;
  closeTick(0.0, 1);  // at D, far from Julian day 0: the first bar is dated 0
  tick("ES.close", today, 2);
  EXPECT_EQ(date("ES.close", 1), 0.0);
  const double second = date("ES.close", 2);
  EXPECT_LT(second, today);
  EXPECT_LE(today - second, kHour);  // the stepping's own stop test
  EXPECT_EQ(value("ES.close", 2), 2);

  tick("ES.close", 1e300, 3);
  tick("ES.close", std::numeric_limits<double>::infinity(), 4);
  tick("ES.close", std::numeric_limits<double>::quiet_NaN(), 5);
  EXPECT_EQ(value("ES.close", 4), 4);
  EXPECT_EQ(value("ES.close", 5), kNull);
}

TEST_F(TickTest, GroupLinksFollowRemovedAndNewSiblings) {
  closeTick(0.0, 5);
  call(dispid::RemoveSeries, {Variant("ES.high")});
  closeTick(0.5, 9);  // the removed high series is not written through
  EXPECT_EQ(value("ES.close", 1), 9);
  EXPECT_EQ(value("ES.low", 1), 5);

  addSeries("ES.high", typelib::stCandleChart, 0);
  append("ES.high", kBarStart, 5);
  closeTick(0.6, 11);  // the new high series is found and updated
  EXPECT_EQ(value("ES.high", 1), 11);
  EXPECT_EQ(value("ES.close", 1), 11);

  // The volume series moved into a panel of its own is still the group's.
  addPanel();
  volumeTick(0.7, 4);
  EXPECT_EQ(value("ES.volume", 1), 4);
}

// --- Value ranges and mapping ---

class SeriesRangeTest : public ChartControlTest {};

TEST_F(SeriesRangeTest, ACloseSeriesTakesTheRangeOfItsHighAndLow) {
  addGroup("ES", typelib::stCandleChart, false);
  appendBars("ES", 5);  // highs 101..105, lows 99..103, closes 100..104
  for (const char* name : {"ES.high", "ES.low", "ES.close"}) series(name).m_shareScale = 0;
  update();
  const ChartSeries& close = series("ES.close");
  EXPECT_EQ(close.m_max, 105);
  EXPECT_EQ(close.m_min, 99);
  EXPECT_EQ(series("ES.high").m_min, 99);
  EXPECT_EQ(series("ES.low").m_max, 105);
  EXPECT_DOUBLE_EQ(close.m_logMax, std::log10(105.0));
  // A series sharing its panel's scale takes the panel's range.
  EXPECT_EQ(series("ES.open").m_max, panel(0).m_max);

  // Only the visible window counts, missing values are passed over.
  addSeries("Ref", typelib::stLineChart, 0);
  for (const double v : {50.0, kNull, 20.0, 30.0, 70.0}) append("Ref", 2455000.5, v);
  series("Ref").m_shareScale = 0;
  put(dispid::FirstVisibleRecord, {Variant(2)});
  put(dispid::LastVisibleRecord, {Variant(4)});
  EXPECT_EQ(series("Ref").m_max, 30);
  EXPECT_EQ(series("Ref").m_min, 20);
}

TEST_F(SeriesRangeTest, ValuesMapToPixelsInsideThePanel) {
  addPanel();  // 0 to 280
  addSeries("ES.close", typelib::stCandleChart, 0);
  addSeries("ES.volume", typelib::stVolumeChart, 0);
  addSeries("Line", typelib::stLineChart, 0);
  TestIndicator& indicator = addIndicator(*control, 0, "SMA 1");
  panel(0).m_hasPriceSeries = 1;

  struct Case {
    const char* what;
    ChartSeries* series;
    std::int32_t scaleType;
    double min, max, v, y;
  };
  ChartSeries* price = &series("ES.close");
  ChartSeries* volume = &series("ES.volume");
  ChartSeries* line = &series("Line");
  const Case cases[] = {
      {"price maximum", price, 2, 0, 100, 100, 2},
      {"price minimum", price, 2, 0, 100, 0, 280},
      {"price middle", price, 2, 0, 100, 50, 141},
      {"volume minimum", volume, 2, 0, 100, 0, 280},
      {"line maximum", line, 2, 0, 100, 100, 2},
      {"line minimum: 2 pixels above the price minimum", line, 2, 0, 100, 0, 278},
      {"indicator minimum", &indicator, 2, 0, 100, 0, 278},
      {"flat range: the middle", price, 2, 50, 50, 50, 141},
      {"flat line at zero: the middle", line, 2, 0, 0, 0, 140},
      {"semi-log middle", price, 1, 1, 100, 10, 141},
      {"semi-log maximum", price, 1, 1, 100, 100, 2},
      {"semi-log near the bottom: the bottom", price, 1, 1, 100, 1.05, 282},
      {"semi-log zero: the bottom", price, 1, 1, 100, 0, 282},
      {"scale type 1 with a minimum of 0 stays linear", price, 1, 0, 100, 50, 141},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control->m_props.scaleType = c.scaleType;
    c.series->m_min = c.min;
    c.series->m_max = c.max;
    c.series->m_logMin = std::log10(c.min);
    c.series->m_logMax = std::log10(c.max);
    EXPECT_NEAR(c.series->ValueToPixel(c.v), c.y, 1e-9);
  }
}

}  // namespace
}  // namespace plotvane::charttest
