// The Chande momentum oscillator: rises against falls over a window of moves.
#include "chartcontrol/indicators/oscillators.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/chartcontrol/indicators/ta_fixture.h"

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

// A long history: closes rising by 1 from 1 to 1,200, each bar's high 1 above its
// close and its low 1 below, so that every step adds 1 (the close less the
// previous close, which is the true low). One close out of range reads as the
// null value N: its step falls from the previous close to N below the true high
// (close + 1), giving N - 3, and the next step rises from N back to its close,
// so that from there on each position holds its number less 3. Wherever the odd
// close lies, early or late, the positions before it are untouched.
TEST(TaOscillatorsTest, WilliamsAccumulationDistributionOverALongHistory) {
  constexpr int kBars = 1200;
  // Bars 1 to kBars (closes 1, 2, ...), the low column `lows` records long; the
  // close at `odd` (if any) replaced by `oddClose`. The close column comes first,
  // so the history is as long as it.
  const auto accumulation = [](int lows, int odd, double oddClose) {
    std::vector<double> high, low, close;
    for (int i = 1; i <= kBars; ++i) {
      close.push_back(i == odd ? oddClose : i);
      high.push_back(i + 1.0);
      if (i <= lows) low.push_back(i - 1.0);
    }
    tatest::TaInput in;
    in.add("Close", close);
    in.add("High", high);
    in.add("Low", low);
    return tatest::ColumnValues(
        *TaOscillators::WilliamsAccumulationDistribution(in.cursor, in.table, "W"), "W");
  };
  for (const int odd : {2, 3, 400, 512, 513, 514, 515, 1025, 1026, 1199, 1200}) {
    const std::vector<double> w =
        accumulation(kBars, odd, odd % 2 == 0 ? 1e101 : std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(w.size(), static_cast<std::size_t>(kBars));
    EXPECT_EQ(w[0], 0.0);
    for (int i = 2; i <= kBars; ++i) {
      const double expected = i < odd ? i - 1.0 : (i == odd ? tatest::kNull - 3.0 : i - 3.0);
      ASSERT_EQ(w[i - 1], expected) << "odd close at " << odd << ", position " << i;
    }
  }
  // A low column of 1,000 records: past it the low reads 0, the true low is 0 and
  // each step adds its whole close: 999 + 1,001 + ... + i.
  const std::vector<double> w = accumulation(1000, 0, 0.0);
  ASSERT_EQ(w.size(), static_cast<std::size_t>(kBars));
  for (int i = 2; i <= kBars; ++i) {
    const double expected = i <= 1000 ? i - 1.0 : 999.0 + (i * (i + 1.0) - 1000.0 * 1001.0) / 2.0;
    ASSERT_EQ(w[i - 1], expected) << i;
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
