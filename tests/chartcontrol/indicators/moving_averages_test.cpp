// The moving averages: worked examples, agreement with the textbook averages
// where they coincide, the tables and cursor positions they leave, the switch
// by type code, and periods that reach them from anywhere.
#include "chartcontrol/indicators/moving_averages.h"

#include <gtest/gtest.h>

#include "tests/chartcontrol/indicators/ta_fixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "chartcontrol/indicators/linear_regression.h"
#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {
namespace {

using tatest::kIntMin;
using tatest::kIntMax;
using tatest::ColumnValues;
using tatest::ColumnNames;


using Average =
    std::function<std::unique_ptr<TaTable>(TaCursor&, const TaColumn&, int, const std::string&)>;

// These objects give the averages one common signature, so that tables of cases can hold them side
// by side.
const Average kSimple = TaMovingAverages::Simple;
const Average kExponential = TaMovingAverages::Exponential;
const Average kTimeSeries = TaMovingAverages::TimeSeries;
const Average kTriangular = TaMovingAverages::Triangular;
const Average kVariable = TaMovingAverages::Variable;
const Average kWeighted = TaMovingAverages::Weighted;
// Fixes the R2 scale at 0.65 to fit the common signature. The test of ByType compares code 5 with
// this object, so the scale must equal the one ByType uses.
const Average kVidya = [](TaCursor& cursor, const TaColumn& x, int periods,
                          const std::string& name) {
  return TaMovingAverages::VIDYA(cursor, x, periods, 0.65, name);
};
// Welles Wilder smoothing works without a cursor. The wrapper drops the argument, which is why the
// cursor test expects the position to be unchanged for it.
const Average kWellesWilder = [](TaCursor&, const TaColumn& x, int periods,
                                 const std::string& name) {
  return TaMovingAverages::WellesWilder(x, periods, name);
};

// A wavy, drifting price series without flat stretches.
std::vector<double> SamplePrices(int count) {
  std::vector<double> values;
  for (int i = 1; i <= count; ++i) {
    values.push_back(100.0 + 10.0 * std::sin(i * 0.37) + 3.0 * std::cos(i * 1.7) + 0.05 * i);
  }
  return values;
}

// An input table holding the values as "Source", with the cursor bound to it.
class TaMovingAveragesTest : public ::testing::Test {
protected:
  // Returns a reference into the table that the fixture owns. The next call replaces that table,
  // so a column obtained earlier must not be used after it.
  const TaColumn& Source(const std::vector<double>& values) {
    m_input = std::make_unique<TaTable>();
    TaColumn& column =
        m_input->AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), "Source"));
    for (std::size_t i = 0; i < values.size(); ++i) {
      column.SetValue(static_cast<int>(i) + 1, values[i]);
    }
    // The cursor has to follow the new table, because the one it was bound to before was destroyed
    // when m_input was replaced.
    cursor.Bind(*m_input);
    return column;
  }

  TaCursor cursor;

private:
  std::unique_ptr<TaTable> m_input;
};

// The exponential case shows its seed step. With 3 periods the factor is 0.5 and the mean of 1, 2,
// 3 is 2; position 3 then blends in the next value, 0.5 * 4 + 0.5 * 2 = 3, and position 4 gives
// 0.5 * 4 + 0.5 * 3 = 3.5. With three records the next value is the spare entry behind the last
// one, which holds 0, so the seed becomes 1.
TEST_F(TaMovingAveragesTest, WorkedExamples) {
  struct Case {
    const char* what;
    Average average;
    int periods;
    std::vector<double> x;
    std::vector<double> out;
  };
  // The triangular average is a mean of means, and its first results take in zeros. For 4 periods
  // the inner means of two are 4.5, 5.5 and 6.5 at positions 5 to 7, and the outer mean of three
  // gives 4.5 / 3 = 1.5, then 10 / 3, then 5.5. Welles Wilder moves by 1 / periods of the distance
  // to the value: 0 + 10 / 2 = 5, then 5 + 5 / 2 = 7.5.
  const Case cases[] = {
      {"simple skips position P", kSimple, 3, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 3, 4, 5}},
      {"simple of one period", kSimple, 1, {1, 2, 3}, {0, 2, 3}},
      {"exponential seed takes the next value",
       kExponential,
       3,
       {1, 2, 3, 4, 5},
       {0, 0, 3, 3.5, 4.25}},
      {"exponential over every record reads the spare entry",
       kExponential,
       3,
       {1, 2, 3},
       {0, 0, 1}},
      {"weighted", kWeighted, 3, {1, 2, 3, 4}, {0, 0, 0, 20.0 / 6.0}},
      {"triangular, odd periods", kTriangular, 3, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 1.75, 4, 5}},
      {"triangular, even periods",
       kTriangular,
       4,
       {1, 2, 3, 4, 5, 6, 7},
       {0, 0, 0, 0, 1.5, 10.0 / 3.0, 5.5}},
      {"Welles Wilder starts from 0", kWellesWilder, 2, {10, 10, 10}, {0, 5, 7.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TaColumn& x = Source(c.x);
    const auto result = c.average(cursor, x, c.periods, "MA 1");
    ASSERT_NE(result, nullptr);
    // These averages return their result column alone; no work column may remain in the table.
    EXPECT_EQ(ColumnNames(*result), std::vector<std::string>{"MA 1"});
    const std::vector<double> out = ColumnValues(*result, "MA 1");
    ASSERT_EQ(out.size(), c.out.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_DOUBLE_EQ(out[i], c.out[i]) << i + 1;
  }
}

TEST_F(TaMovingAveragesTest, SimpleAndWeightedEqualTheTextbookFromPositionPPlusOne) {
  const std::vector<double> prices = SamplePrices(60);
  const TaColumn& x = Source(prices);
  // 59 is the longest period that still leaves a position to compare, position 60.
  for (int periods : {1, 2, 3, 7, 14, 59}) {
    SCOPED_TRACE(periods);
    const std::vector<double> simple = ColumnValues(*kSimple(cursor, x, periods, "S"), "S");
    const std::vector<double> weighted = ColumnValues(*kWeighted(cursor, x, periods, "W"), "W");
    for (int p = 1; p <= periods; ++p) {
      EXPECT_EQ(simple[p - 1], 0.0);
      EXPECT_EQ(weighted[p - 1], 0.0);
    }
    for (int p = periods + 1; p <= 60; ++p) {
      double mean = 0.0;
      double weightedSum = 0.0;
      double weightSum = 0.0;
      for (int age = 0; age < periods; ++age) {
        // For p = 4 and 3 periods this reads indices 3, 2 and 1. Index 0 is never read, because
        // the first full window, the one ending at position 3, is left at 0.
        const double price = prices[static_cast<std::size_t>(p - 1 - age)];
        mean += price / periods;
        weightedSum += (periods - age) * price;
        weightSum += periods - age;
      }
      EXPECT_NEAR(simple[p - 1], mean, 1e-9) << p;
      EXPECT_NEAR(weighted[p - 1], weightedSum / weightSum, 1e-9) << p;
    }
  }
}

// A straight line makes the forecast predictable. For 3 periods, position 4 gives 2 * 4 + 3 = 11,
// which is the line at position 5; for 2 periods it gives 10, the line at 4.5.
TEST_F(TaMovingAveragesTest, TimeSeriesIsTheRegressionForecast) {
  // On the line 2i + 1 the forecast of an odd window is the line one position
  // on; an even window's lies half a position earlier.
  std::vector<double> line;
  for (int i = 1; i <= 12; ++i) line.push_back(2.0 * i + 1.0);
  const TaColumn& x = Source(line);
  struct Case {
    int periods;
    double offset;  // out[p] = 2p + offset from p = periods + 1 on
  };
  for (const Case& c : {Case{3, 3.0}, Case{2, 2.0}}) {
    SCOPED_TRACE(c.periods);
    const auto result = kTimeSeries(cursor, x, c.periods, "TS");
    EXPECT_EQ(ColumnNames(*result),
              (std::vector<std::string>{"Slope", "Intercept", "Forecast", "RSquared", "TS"}));
    const std::vector<double> out = ColumnValues(*result, "TS");
    // The named result repeats the Forecast column, which stays in the table among the
    // regression's other work columns.
    EXPECT_EQ(out, ColumnValues(*result, "Forecast"));
    for (int p = 1; p <= 12; ++p) {
      EXPECT_DOUBLE_EQ(out[p - 1], p <= c.periods ? 0.0 : 2.0 * p + c.offset) << p;
    }
  }
}

// On a straight line the coefficient of determination is 1, so the blend factor equals the scale.
// At position 4 with 0.65 the result is 0.65 * 12 + 0.35 * 9 = 10.95. The 9 is the source at
// position 3; the average's own previous result there is 6, so using that instead would fail.
TEST_F(TaMovingAveragesTest, VidyaBlendsWithThePreviousSourceValue) {
  std::vector<double> line;
  for (int i = 1; i <= 10; ++i) line.push_back(3.0 * i);
  const TaColumn& x = Source(line);
  for (double scale : {0.65, 0.1}) {
    SCOPED_TRACE(scale);
    const auto result = TaMovingAverages::VIDYA(cursor, x, 3, scale, "V");
    EXPECT_EQ(ColumnNames(*result),
              (std::vector<std::string>{"Slope", "Intercept", "Forecast", "RSquared", "V"}));
    const std::vector<double> out = ColumnValues(*result, "V");
    EXPECT_EQ(out[0], 0.0);
    // No coefficient of determination up to position 3: the previous value.
    EXPECT_DOUBLE_EQ(out[1], 3.0);
    EXPECT_DOUBLE_EQ(out[2], 6.0);
    for (int p = 4; p <= 10; ++p) {
      EXPECT_DOUBLE_EQ(out[p - 1], scale * 3.0 * p + (1.0 - scale) * 3.0 * (p - 1)) << p;
    }
  }
}

// The blend factor is the size of the Chande momentum divided by 100. Unlike VIDYA, the average
// feeds on its own previous result, starting from 0 at position 9.
TEST_F(TaMovingAveragesTest, VariableStartsOnceTheMomentumHasAWindow) {
  const std::vector<double> prices = SamplePrices(40);
  const TaColumn& x = Source(prices);
  const auto result = kVariable(cursor, x, 5, "VMA");
  EXPECT_EQ(ColumnNames(*result), (std::vector<std::string>{"CMO", "VMA"}));
  const std::vector<double> cmo = ColumnValues(*result, "CMO");
  const std::vector<double> out = ColumnValues(*result, "VMA");
  // The momentum runs over 9 positions although 5 periods were asked for, so the first value comes
  // at position 10 whatever the periods are.
  EXPECT_EQ(cmo, ColumnValues(*TaOscillators::ChandeMomentum(cursor, x, 9, "c"), "c"));
  for (int p = 1; p <= 9; ++p) {
    EXPECT_EQ(cmo[p - 1], 0.0) << p;
    EXPECT_EQ(out[p - 1], 0.0) << p;
  }
  double previous = 0.0;
  for (int p = 10; p <= 40; ++p) {
    const double f = std::fabs(cmo[p - 1]) / 100.0;
    const double expected = (1.0 - f) * previous + f * prices[p - 1];
    EXPECT_NEAR(out[p - 1], expected, 1e-9) << p;
    // Continues from the calculated value, not the expected one, so that the tolerance applies to
    // one step at a time and rounding does not add up.
    previous = out[p - 1];
  }
  // The periods do not steer it.
  EXPECT_EQ(out, ColumnValues(*kVariable(cursor, x, 17, "VMA"), "VMA"));
}

TEST_F(TaMovingAveragesTest, VariableHoldsItsValueThroughAFlatWindow) {
  // Flat from the start: the momentum has no value at positions 10 to 12, and
  // the average keeps the 0 it starts from until the price moves.
  std::vector<double> prices(12, 5.0);
  // The first move is a pure rise, so the momentum is 100, the factor 1, and the average jumps
  // from 0 straight to the price 6; the same happens at 7. At 6.5 the momentum is 100 * (2 - 0.5)
  // / (2 + 0.5) = 60.
  prices.insert(prices.end(), {6.0, 7.0, 6.5});
  const TaColumn& x = Source(prices);
  const auto result = kVariable(cursor, x, 9, "VMA");
  const std::vector<double> cmo = ColumnValues(*result, "CMO");
  const std::vector<double> out = ColumnValues(*result, "VMA");
  // The momentum holds the missing-value marker here. The average has to recognise it and keep its
  // previous value, since using it as a factor would carry the marker into every later position.
  for (int p = 10; p <= 12; ++p) EXPECT_EQ(cmo[p - 1], kTaNullValue) << p;
  for (int p = 1; p <= 12; ++p) EXPECT_EQ(out[p - 1], 0.0) << p;
  EXPECT_EQ(out[12], 6.0);
  EXPECT_EQ(out[13], 7.0);
  // Rises of 2 against a fall of 0.5: a factor of 0.6.
  EXPECT_DOUBLE_EQ(out[14], 0.4 * 7.0 + 0.6 * 6.5);
}

// The work columns come before the result in the table, so a lookup by name stops at the work
// column and the average itself cannot be reached under that name.
TEST_F(TaMovingAveragesTest, KeyNamedLikeAWorkColumnReadsTheWorkColumn) {
  const TaColumn& x = Source(SamplePrices(30));
  const auto variable = kVariable(cursor, x, 5, "CMO");
  EXPECT_EQ(variable->Value("CMO", 20), variable->Column("CMO").Value(20));
  EXPECT_EQ(variable->Value("CMO", 20),
            TaOscillators::ChandeMomentum(cursor, x, 9, "c")->Value("c", 20));

  const auto vidya = kVidya(cursor, x, 5, "RSquared");
  const auto regression = TaRegression::Regression(cursor, x, 5);
  EXPECT_EQ(vidya->Value("RSquared", 20), regression->Value("RSquared", 20));
}

// A caller that goes on using the cursor after an average must know where it ends up: at position
// 1, one past the last record for VIDYA (21 of 20, 2 of 1), or where it was.
TEST_F(TaMovingAveragesTest, WhereEachAverageLeavesTheCursor) {
  struct Case {
    const char* what;
    Average average;
    int records;
    int position;  // 0: where it was before the call
  };
  const Case cases[] = {
      {"simple", kSimple, 20, 1},
      {"exponential", kExponential, 20, 0},
      {"time series", kTimeSeries, 20, 1},
      {"triangular", kTriangular, 20, 1},
      {"variable", kVariable, 20, 1},
      {"weighted", kWeighted, 20, 1},
      {"VIDYA", kVidya, 20, 21},
      {"VIDYA on one record", kVidya, 1, 2},
      {"Welles Wilder", kWellesWilder, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TaColumn& x = Source(SamplePrices(c.records));
    // Position 7 differs from the other outcomes, 1, 2 and 21, so an untouched cursor can be told
    // from a moved one. It is set after Source, which binds the cursor anew for each case.
    cursor.SetPosition(7);
    c.average(cursor, x, 4, "MA");
    EXPECT_EQ(cursor.Position(), c.position == 0 ? 7 : c.position);
  }
}

// Codes 0 and 6 both select the simple average, and none of the codes selects Welles Wilder
// smoothing.
TEST_F(TaMovingAveragesTest, ByTypeCalculatesTheAverageOfEachCode) {
  const TaColumn& x = Source(SamplePrices(40));
  struct Case {
    int code;
    Average average;
  };
  const Case cases[] = {
      {0, kSimple},   {1, kExponential}, {2, kTimeSeries}, {3, kTriangular},
      {4, kVariable}, {5, kVidya},       {6, kSimple},     {7, kWeighted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto byType = TaMovingAverages::ByType(c.code, cursor, x, 6, "MA");
    ASSERT_NE(byType, nullptr);
    const auto direct = c.average(cursor, x, 6, "MA");
    EXPECT_EQ(ColumnNames(*byType), ColumnNames(*direct));
    EXPECT_EQ(ColumnValues(*byType, "MA"), ColumnValues(*direct, "MA"));
  }
  // Codes outside 0 to 7 give a null pointer and do not fall back to the simple average, so a
  // caller has to test the result before using it.
  for (int code : {8, -1, 100, kIntMin, kIntMax}) {
    EXPECT_EQ(TaMovingAverages::ByType(code, cursor, x, 6, "MA"), nullptr) << code;
  }
}

// MaTypeName answers "Simple" for unknown codes where ByType returns null, so a name does not
// prove that a code is valid.
TEST(TaMaTypeNameTest, NamesAndCodes) {
  struct Case {
    int code;
    const char* name;
  };
  const Case names[] = {
      {0, "Simple"}, {1, "Exponential"}, {2, "Time Series"}, {3, "Triangular"}, {4, "Variable"},
      {5, "VIDYA"},  {6, "Simple"},      {7, "Weighted"},    {8, "Simple"},     {-1, "Simple"},
  };
  for (const Case& c : names) EXPECT_EQ(MaTypeName(c.code), c.name) << c.code;

  // Here the name is the input and the code the result. Case is ignored but spaces count: "TIME
  // SERIES" gives 2, while "TimeSeries" is unknown and falls back to 0. "Simple" gives 0, never 6.
  const Case codes[] = {
      {0, "Simple"}, {1, "exponential"}, {2, "TIME SERIES"},   {3, "Triangular"}, {4, "Variable"},
      {5, "vidya"},  {7, "Weighted"},    {0, "Welles Wilder"}, {0, ""},           {0, "TimeSeries"},
  };
  for (const Case& c : codes) EXPECT_EQ(MaTypeCode(c.name), c.code) << c.name;
}

// Periods that leave no window inside the records compute nothing; none of
// them makes an average step outside its columns, also when the source
// column is shorter than the cursor's records.
TEST_F(TaMovingAveragesTest, PeriodsOutsideTheRecordsComputeNothing) {
  const TaColumn& x = Source(SamplePrices(12));
  struct Case {
    const char* what;
    Average average;
    std::vector<int> periods;
  };
  // The lists differ because the averages start at different positions. With 12 records a simple
  // average of 12 periods would start at position 13 and computes nothing, whereas the exponential
  // one has its seed at position 12, so its list goes from 0 to 13. Welles Wilder smoothing needs
  // no window, so only periods below 1 stop it.
  const Case cases[] = {
      {"simple", kSimple, {kIntMin, -3, 0, 12, 13, 40, kIntMax}},
      {"weighted", kWeighted, {kIntMin, -3, 0, 12, 13, 40, kIntMax}},
      {"triangular", kTriangular, {kIntMin, -3, 0, 12, 13, 40, kIntMax}},
      {"exponential", kExponential, {kIntMin, -3, 0, 13, 40, kIntMax}},
      {"time series", kTimeSeries, {kIntMin, -3, 0, 12, 13, 40, kIntMax}},
      {"Welles Wilder", kWellesWilder, {kIntMin, -3, 0}},
  };
  for (const Case& c : cases) {
    for (int periods : c.periods) {
      SCOPED_TRACE(::testing::Message() << c.what << " " << periods);
      const auto result = c.average(cursor, x, periods, "MA");
      EXPECT_EQ(ColumnValues(*result, "MA"), std::vector<double>(12, 0.0));
      // Entries 0 and 13 lie just outside the 12 records; they must still hold 0, which shows that
      // nothing was written there.
      EXPECT_EQ(result->Column("MA").Value(0), 0.0);
      EXPECT_EQ(result->Column("MA").Value(13), 0.0);
    }
  }
}

TEST_F(TaMovingAveragesTest, AnyPeriodsStayInsideTheColumns) {
  Source(SamplePrices(12));
  // A source shorter than the cursor's records reads 0.0 past its end.
  TaColumn shortSource(3, "Short");
  for (int i = 1; i <= 3; ++i) shortSource.SetValue(i, 10.0 * i);
  for (int code = 0; code <= 7; ++code) {
    for (int periods : {kIntMin, -1, 0, 1, 2, 11, 12, 13, kIntMax}) {
      SCOPED_TRACE(::testing::Message() << "code " << code << ", periods " << periods);
      const auto result = TaMovingAverages::ByType(code, cursor, shortSource, periods, "MA");
      ASSERT_NE(result, nullptr);
      const TaColumn& out = result->Column("MA");
      // The length of the result follows the cursor's 12 records, not the 3 entries of the source.
      EXPECT_EQ(out.RecordCount(), 12);
      // Windows that lie wholly past the source's entries average zeros.
      const bool windowed =
          code == kMaSimple || code == 6 || code == kMaTriangular || code == kMaWeighted;
      for (int p = 1; p <= 12; ++p) {
        // The oldest position of the window is p - periods + 1, here at least 5, while the source
        // ends at 3. Testing periods first matters: with kIntMin, p - periods would overflow.
        if (windowed && periods >= 1 && p - periods >= 4) {
          EXPECT_EQ(out.Value(p), 0.0) << p;
        }
      }
    }
  }
  // Without a cursor the result takes its length from the source, so there are 3 values. One
  // period copies the source, apart from the first position, which stays 0.
  const auto wilder = TaMovingAverages::WellesWilder(shortSource, 1, "MA");
  EXPECT_EQ(ColumnValues(*wilder, "MA"), (std::vector<double>{0, 20, 30}));
}

}  // namespace
}  // namespace plotvane
