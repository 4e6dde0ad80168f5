// The Chande momentum oscillator: rises against falls over a window of moves.
#include "chartcontrol/indicators/oscillators.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace plotvane {
namespace {


class TaChandeMomentumTest : public ::testing::Test {
protected:
  // Runs the oscillator over a one-column table and returns its result column as a vector. Records
  // count from 1, so values[i] goes to record i + 1.
  std::vector<double> Momentum(const std::vector<double>& values, int periods) {
    TaTable input;
    TaColumn& x =
        input.AddColumn(std::make_unique<TaColumn>(static_cast<int>(values.size()), "Source"));
    for (std::size_t i = 0; i < values.size(); ++i) x.SetValue(static_cast<int>(i) + 1, values[i]);
    TaCursor cursor;
    cursor.Bind(input);
    // Starting away from record 1 makes the position check below meaningful: the calculation must
    // leave the cursor at 1.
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
  // With two periods, the moves of the first case are 2, -1, 0, 0, 3. Record 3 gives 100 * (2 - 1)
  // / (2 + 1) = 33.3, and record 5 is null because nothing moved. Records before the first full
  // window stay 0; four values have only three moves, too few for four periods.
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
  // Here periods + 1 does not fit an int, yet the result must still be four zeros.
  EXPECT_EQ(Momentum({1, 2, 4, 3}, std::numeric_limits<int>::max()), std::vector<double>(4, 0.0));
}

}  // namespace
}  // namespace plotvane
