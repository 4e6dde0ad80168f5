// The Chande momentum oscillator: rises against falls over a window of moves.
#include "chartcontrol/indicators/oscillators.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/chartcontrol/ta_fixture.h"

namespace plotvane {
namespace {


// --- Williams accumulation/distribution, momentum, fractal chaos, prime numbers

TEST(TaOscillatorsTest, WilliamsAccumulationDistributionAndMomentum) {
  tatest::TaInput wad;
  wad.add("High", {11, 12, 11.8});
  wad.add("Low", {9, 10, 10.5});
  wad.add("Close", {10, 11.5, 10.6});
  const auto w = TaOscillators::WilliamsAccumulationDistribution(wad.cursor, wad.table, "W");
  tatest::ExpectValues(tatest::ColumnValues(*w, "W"), {0, 1.5, 0.29999999999999893});

  tatest::TaInput in;
  const TaColumn& x = in.add("Source", {10, 11, 12, 13, 14});
  in.cursor.SetPosition(3);
  tatest::ExpectValues(tatest::ColumnValues(*TaOscillators::Momentum(in.cursor, x, 2, "M"), "M"),
                       {0, 0, 0, 118.18181818181819, 116.66666666666667});
  EXPECT_EQ(in.cursor.Position(), 1);

  // Momentum as a ratio equals x[i] / x[i - P] * 100 from position P + 2.
  tatest::TaInput wave;
  const TaColumn& w2 = wave.add("Source", tatest::Wave(60));
  const std::vector<double> m =
      tatest::ColumnValues(*TaOscillators::Momentum(wave.cursor, w2, 7, "M"), "M");
  for (int i = 1; i <= 60; ++i) {
    const double expected = i >= 9 ? w2.Value(i) / w2.Value(i - 7) * 100.0 : 0.0;
    EXPECT_TRUE(tatest::Close(m[i - 1], expected)) << i;
  }
  for (int periods : {std::numeric_limits<int>::min(), 0, 4, std::numeric_limits<int>::max()}) {
    EXPECT_EQ(tatest::ColumnValues(*TaOscillators::Momentum(in.cursor, x, periods, "M"), "M"),
              std::vector<double>(5, 0.0))
        << periods;
  }
}

TEST(TaOscillatorsTest, FractalChaosMarksConfirmedPeaksAndTroughs) {
  struct Case {
    const char* what;
    std::vector<double> high;
    std::vector<double> low;
    double atFive;
  };
  const Case cases[] = {
      {"both hold: the trough wins", {4, 4.5, 6, 5, 5}, {3, 3.5, 1, 2, 2.5}, -1},
      {"a high equal to the peak after it counts", {1, 2, 5, 3, 5}, {1, 1, 1, 1, 1}, 1},
      {"a high equal to the peak before it does not", {5, 2, 5, 3, 2}, {1, 1, 1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tatest::TaInput in;
    in.add("High", c.high);
    in.add("Low", c.low);
    const auto result = TaOscillators::FractalChaos(in.cursor, in.table, 10, "F");
    EXPECT_EQ(tatest::ColumnValues(*result, "F"), (std::vector<double>{0, 0, 0, 0, c.atFive}));
  }
}

TEST(TaOscillatorsTest, PrimeNumberDistances) {
  struct Case {
    double value;
    double distance;
  };
  const Case cases[] = {
      {24.6, 1}, {27, -2}, {26, 3}, {29, 0}, {7.5, -1}, {0.4, 0},
      {-3.7, 0}, {1, -1},  {3, 1},  {4, -1}, {10, -1},
  };
  tatest::TaInput in;
  std::vector<double> values;
  for (const Case& c : cases) values.push_back(c.value);
  const TaColumn& x = in.add("Source", values);
  in.cursor.SetPosition(4);
  const std::vector<double> out =
      tatest::ColumnValues(*TaOscillators::PrimeNumber(in.cursor, x, "P"), "P");
  EXPECT_EQ(in.cursor.Position(), 4);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(out[i], cases[i].distance) << cases[i].value;
  }
}

// Values whose whole part lies at or beyond the int range's ends saturate, and
// every search ends.
TEST(TaOscillatorsTest, PrimeSearchesSaturateAtTheIntRangesEnds) {
  const double intMax = std::numeric_limits<int>::max();
  tatest::TaInput in;
  const TaColumn& x = in.add(
      "Source", {1e100, -1e100, intMax + 0.5, intMax - 1.0, 3e9, -3e9, -2.5e8, 2147483630.0});
  const std::vector<double> out =
      tatest::ColumnValues(*TaOscillators::PrimeNumber(in.cursor, x, "P"), "P");
  // 2^31 - 1 is prime; 2147483629 is the prime before it.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], -1);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[5], 0);
  EXPECT_EQ(out[6], 0);
  EXPECT_EQ(out[7], 1);
}

class TaChandeMomentumTest : public ::testing::Test {
protected:
  std::vector<double> Momentum(const std::vector<double>& values, int periods) {
    TaTable input;
    TaColumn& x =
        input.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), "Source"));
    for (std::size_t i = 0; i < values.size(); ++i) x.SetValue(static_cast<int>(i) + 1, values[i]);
    TaCursor cursor;
    cursor.Bind(input);
    cursor.SetPosition(4);
    const auto result = TaOscillators::ChandeMomentum(cursor, x, periods, "CMO 1");
    EXPECT_EQ(cursor.Position(), 1);
    EXPECT_EQ(result->ColumnCount(), 1);
    std::vector<double> out;
    const TaColumn& column = result->Column("CMO 1");
    for (int i = 1; i <= column.RecordCount(); ++i) out.push_back(column.Value(i));
    return out;
  }
};

TEST_F(TaChandeMomentumTest, RisesAgainstFallsOverTheWindow) {
  struct Case {
    const char* what;
    int periods;
    std::vector<double> x;
    std::vector<double> out;
  };
  const double third = 100.0 / 3.0;
  const Case cases[] = {
      {"mixed, falling, flat and rising windows",
       2,
       {1, 3, 2, 2, 2, 5},
       {0, 0, third, -100, kTaNullValue, 100}},
      {"one period: the sign of each move", 1, {4, 5, 5, 3}, {0, 100, kTaNullValue, -100}},
      {"no room for a window", 4, {1, 2, 3, 4}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> out = Momentum(c.x, c.periods);
    ASSERT_EQ(out.size(), c.out.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_DOUBLE_EQ(out[i], c.out[i]) << i + 1;
  }
}

TEST_F(TaChandeMomentumTest, PeriodsBelowOneComputeNothing) {
  for (int periods : {0, -2, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(Momentum({1, 2, 4, 3}, periods), std::vector<double>(4, 0.0)) << periods;
  }
  EXPECT_EQ(Momentum({1, 2, 4, 3}, std::numeric_limits<int>::max()), std::vector<double>(4, 0.0));
}

}  // namespace
}  // namespace plotvane
