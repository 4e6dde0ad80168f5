// The eight moving-average indicators on a chart: each shows its average's column
// behind a lead-in of missing values, refuses the parameters its average cannot
// take, and, where the average is the textbook one, equals an independent
// computation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "chartcontrol/indicators/moving_averages.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kOk;

// A key made of a prefix and a number ("S4").
std::string numbered(const char* prefix, int n) {
  std::string key(prefix);
  key += std::to_string(n);
  return key;
}

// A wavy price series with no flat stretch.
std::vector<double> wavyPrices(int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(100.0 + 7.0 * std::sin(i * 0.37) + 0.25 * i);
  return out;
}

// Lets a test run an average on a bare table, without a chart, and compare the result with what
// the control shows. Exact comparison works only when both sides get the same source values and
// the same parameters.
class MovingAverageIndicatorTest : public IndicatorChartTest {
protected:
  // The average computed directly from the source values, for comparison.
  static std::vector<double> direct(
      const std::vector<double>& source,
      const std::function<std::unique_ptr<TaTable>(TaCursor&, const TaColumn&)>& average,
      const std::string& column) {
    TaTable table;
    TaColumn& x = table.AddColumn(std::make_unique<TaColumn>(static_cast<int>(source.size()), "x"));
    // Table positions start at 1 and vector indices at 0, so source[0] goes to position 1. The
    // loop that reads the result shifts by the same one, which makes out[i] comparable with record
    // i of a series.
    for (std::size_t i = 0; i < source.size(); ++i) x.SetValue(static_cast<int>(i) + 1, source[i]);
    TaCursor cursor;
    cursor.Bind(table);
    const std::unique_ptr<TaTable> result = average(cursor, x);
    std::vector<double> out;
    for (std::size_t i = 0; i < source.size(); ++i) {
      out.push_back(result->Value(column, static_cast<int>(i) + 1));
    }
    return out;
  }
};

TEST_F(MovingAverageIndicatorTest, EachShowsItsAverageBehindItsLeadIn) {
  const std::vector<double> prices = wavyPrices(40);
  addSource("x.close", prices);
  constexpr std::int16_t P = 5;
  using MA = TaMovingAverages;
  struct Case {
    std::int32_t code;
    std::string key;
    // Zero-based record at which values begin. It can lie behind the average's own first value:
    // with 5 periods the simple average first has a value at position 6, which is record 5, yet
    // the series is expected to show values from record 6.
    int firstShown;
    std::function<std::unique_ptr<TaTable>(TaCursor&, const TaColumn&)> average;
  };
  const Case cases[] = {
      {typelib::indSimpleMovingAverage, "SMA", P + 1,
       [](TaCursor& c, const TaColumn& x) { return MA::Simple(c, x, P, "SMA"); }},
      {typelib::indExponentialMovingAverage, "EMA", P,
       [](TaCursor& c, const TaColumn& x) { return MA::Exponential(c, x, P, "EMA"); }},
      {typelib::indTimeSeriesMovingAverage, "TSMA", P,
       [](TaCursor& c, const TaColumn& x) { return MA::TimeSeries(c, x, P, "TSMA"); }},
      {typelib::indTriangularMovingAverage, "TMA", P,
       [](TaCursor& c, const TaColumn& x) { return MA::Triangular(c, x, P, "TMA"); }},
      {typelib::indVariableMovingAverage, "VMA", 3 * P,
       [](TaCursor& c, const TaColumn& x) { return MA::Variable(c, x, P, "VMA"); }},
      {typelib::indVIDYA, "VID", P,
       [](TaCursor& c, const TaColumn& x) { return MA::VIDYA(c, x, P, 0.65, "VID"); }},
      {typelib::indWellesWilderSmoothing, "WWS", P,
       [](TaCursor&, const TaColumn& x) { return MA::WellesWilder(x, P, "WWS"); }},
      {typelib::indWeightedMovingAverage, "WMA", P,
       [](TaCursor& c, const TaColumn& x) { return MA::Weighted(c, x, P, "WMA"); }},
  };
  for (const Case& c : cases) {
    addReady(c.code, c.key, "x.close", P);
    // VIDYA takes its R2 scale as parameter 3. It has to be the 0.65 passed in the table above, or
    // the exact comparison below fails.
    if (c.code == typelib::indVIDYA) setDbl(c.key, 3, 0.65);
  }
  update();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::vector<double> expected = direct(prices, c.average, c.key);
    const std::vector<double> shown = values(c.key);
    ASSERT_EQ(shown.size(), prices.size());
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
      if (i < c.firstShown) {
        EXPECT_EQ(shown[i], kNull) << i;
      } else {
        // Exact equality is intended: both sides run the same average over the same prices, so
        // even a rounding difference would point to different inputs or parameters.
        EXPECT_EQ(shown[i], expected[i]) << i;
      }
    }
    // The averages leave 0.0 at positions they do not calculate. If the lead-in were too short,
    // both sides would agree on such a 0.0 in the loop above, so this check is what catches it.
    EXPECT_NE(shown[c.firstShown], 0.0);
    EXPECT_EQ(series(c.key).DateAt(39), series("x.close").DateAt(39));
  }
}

// Recomputes every window from the raw prices instead of calling the averages. With P = 4 the
// first record compared is 5, whose window is prices[2] to prices[5]; the weighted sum gives them
// 1, 2, 3 and 4 and divides by 10.
TEST_F(MovingAverageIndicatorTest, SimpleAndWeightedEqualTheTextbookFromPeriodsPlusOne) {
  const std::vector<double> prices = wavyPrices(60);
  addSource("x.close", prices);
  // The six indicators sit on one chart under keys such as "S4" and "W9" and are calculated by a
  // single update, so periods leaking from one indicator into another would show up as wrong
  // values.
  for (const std::int16_t P : {std::int16_t{1}, std::int16_t{4}, std::int16_t{9}}) {
    const std::string s = numbered("S", P);
    const std::string w = numbered("W", P);
    addReady(typelib::indSimpleMovingAverage, s, "x.close", P);
    addReady(typelib::indWeightedMovingAverage, w, "x.close", P);
  }
  update();
  for (const int P : {1, 4, 9}) {
    SCOPED_TRACE(P);
    const std::vector<double> simple = values(numbered("S", P));
    const std::vector<double> weighted = values(numbered("W", P));
    // Record r shows the window ending at record r.
    for (int r = P + 1; r < 60; ++r) {
      double sum = 0.0;
      double weightedSum = 0.0;
      double weights = 0.0;
      for (int k = 0; k < P; ++k) {
        sum += prices[static_cast<std::size_t>(r - k)];
        // k counts back from the newest price, so the newest gets weight P and the oldest weight
        // 1.
        weightedSum += (P - k) * prices[static_cast<std::size_t>(r - k)];
        weights += P - k;
      }
      EXPECT_NEAR(simple[static_cast<std::size_t>(r)], sum / P, 1e-9) << r;
      EXPECT_NEAR(weighted[static_cast<std::size_t>(r)], weightedSum / weights, 1e-9) << r;
    }
  }
}

// Twenty records put the upper limit of the periods at 10: the simple average takes 10 and refuses
// 11. The R2 scale accepts both of its ends, 0.1 and 0.95, and is reported only when the periods
// have passed.
TEST_F(MovingAverageIndicatorTest, PeriodsAndR2ScaleAreCheckedInOrder) {
  addSource("x.close", wavyPrices(20));
  struct Case {
    std::int32_t code;
    std::int16_t periods;
    double r2Scale;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {typelib::indSimpleMovingAverage, 10, 0, ""},
      {typelib::indSimpleMovingAverage, 11, 0, "Invalid Periods for indicator K"},
      {typelib::indWellesWilderSmoothing, 1, 0, ""},
      {typelib::indWeightedMovingAverage, -3, 0, "Invalid Periods for indicator K"},
      {typelib::indTimeSeriesMovingAverage, 1, 0, "Invalid Periods (min 2) for indicator K"},
      {typelib::indTimeSeriesMovingAverage, 2, 0, ""},
      {typelib::indVIDYA, 5, 0.05, "Invalid R2 Scale (0.1 to 0.95) for indicator K"},
      {typelib::indVIDYA, 5, 0.96, "Invalid R2 Scale (0.1 to 0.95) for indicator K"},
      {typelib::indVIDYA, 5, 0.1, ""},
      {typelib::indVIDYA, 5, 0.95, ""},
      // The periods come first.
      {typelib::indVIDYA, 11, 0.05, "Invalid Periods for indicator K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.periods) + " " +
                 std::to_string(c.r2Scale));
    addReady(c.code, "K", "x.close", c.periods);
    // Written for every code, not just VIDYA. The other averages are accepted with 0 here, so the
    // scale check must stay tied to VIDYA.
    setDbl("K", 3, c.r2Scale);
    if (c.error.empty()) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
      EXPECT_EQ(values("K").size(), 20u);
    } else {
      EXPECT_EQ(tryUpdate(), automation::kException);
      EXPECT_EQ(exception.scode, controlError(5208));
      EXPECT_EQ(exception.description, c.error);
      // A refused indicator keeps its series but leaves it without records.
      EXPECT_EQ(series("K").RecordCount(), 0);
    }
    // The next case reuses the key "K", and a refused indicator left on the chart would be
    // calculated again by the next update.
    control->RemoveSeries("K");
  }
}

// The result table then holds two columns of the same name, and a lookup by name finds the work
// column. The direct runs name their output "v" and "t", so there "CMO" and "Slope" can only mean
// the work columns.
TEST_F(MovingAverageIndicatorTest, AKeyNamedLikeAWorkColumnShowsThatColumn) {
  const std::vector<double> prices = wavyPrices(40);
  addSource("x.close", prices);
  addReady(typelib::indVariableMovingAverage, "CMO", "x.close", 3);
  addReady(typelib::indTimeSeriesMovingAverage, "Slope", "x.close", 4);
  update();
  const std::vector<double> momentum = direct(
      prices,
      [](TaCursor& c, const TaColumn& x) { return TaMovingAverages::Variable(c, x, 3, "v"); },
      "CMO");
  const std::vector<double> slope = direct(
      prices,
      [](TaCursor& c, const TaColumn& x) { return TaMovingAverages::TimeSeries(c, x, 4, "t"); },
      "Slope");
  EXPECT_EQ(values("CMO")[20], momentum[20]);
  EXPECT_EQ(values("Slope")[20], slope[20]);
}

TEST_F(MovingAverageIndicatorTest, MissingSourceValuesTakeTheFirstRealValue) {
  // Both gaps read as 5, the first value that is neither missing nor 0. The zeros at records 1 and
  // 2 are kept as data, so record 2 of the result is a real 0.0 and must not turn into a missing
  // value.
  addSource("x.close", {kNull, 0.0, 0.0, 5.0, kNull, 7.0, 7.0, 7.0});
  addReady(typelib::indSimpleMovingAverage, "S", "x.close", 1);
  update();
  // The column read is 5, 0, 0, 5, 5, 7, 7, 7; one period shows it from record 2.
  EXPECT_EQ(values("S"), (std::vector<double>{kNull, kNull, 0.0, 5.0, 5.0, 7.0, 7.0, 7.0}));
}

// A value that is not a finite number, given to any member that writes a record,
// is kept as a missing value: the average passes over it instead of taking in
// the missing-value marker.
TEST_F(MovingAverageIndicatorTest, ValuesThatAreNotNumbersAreKeptAsMissing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> prices;
  // With prices from 1 to 30, a mean of any three of them stays within 1 to 30, so a shown value
  // outside that range must have taken in something that is not a price.
  for (int v = 1; v <= 30; ++v) prices.push_back(v);
  prices[14] = nan;
  addSource("x.close", prices);
  addReady(typelib::indSimpleMovingAverage, "S", "x.close", 3);
  update();
  EXPECT_EQ(value("x.close", 15), kNull);
  for (const double shown : values("S")) {
    if (shown != kNull) {
      EXPECT_GE(shown, 1.0);
      EXPECT_LE(shown, 30.0);
    }
  }

  // The other writing members: a tick, an edit by date and an edit by record.
  call(dispid::EditValue, {Variant("x.close"), Variant(kFirstDate + 2), Variant(inf)});
  call(dispid::EditValueByRecord, {Variant("x.close"), Variant(std::int32_t{4}), Variant(-inf)});
  // The date lies past the last of the 30 records, so the tick appends record 31, even though the
  // dates in between have no records.
  tick("x.close", kFirstDate + 40, nan);
  EXPECT_EQ(value("x.close", 3), kNull);
  EXPECT_EQ(value("x.close", 4), kNull);
  EXPECT_EQ(value("x.close", 31), kNull);
  EXPECT_FALSE(series("x.close").HoldsInfiniteValue());
}

TEST_F(MovingAverageIndicatorTest, AnIndicatorCanAverageAnother) {
  const std::vector<double> prices = wavyPrices(30);
  addSource("x.close", prices);
  // The reader comes first in the panel: its source is calculated on demand.
  addReady(typelib::indSimpleMovingAverage, "Outer", "Inner", 2);
  // "Inner" is added after the indicator that reads it, so the update reaches "Outer" while its
  // source has no values yet.
  addReady(typelib::indSimpleMovingAverage, "Inner", "x.close", 3);
  update();
  const std::vector<double> inner = values("Inner");
  const std::vector<double> outer = values("Outer");
  // The inner average's lead-in reads as its first value.
  EXPECT_NEAR(outer[10], (inner[9] + inner[10]) / 2.0, 1e-12);
  // The lead-in follows the outer periods alone: 2 + 1 records are hidden, although the inner
  // average hides 4.
  EXPECT_EQ(outer[2], kNull);
  // Both must read 0 after an update in which one calculation ran inside another.
  EXPECT_EQ(indicator("Outer").m_sourceGuard, 0);
  EXPECT_EQ(control->m_calculating, 0);
}

}  // namespace
}  // namespace plotvane::charttest
