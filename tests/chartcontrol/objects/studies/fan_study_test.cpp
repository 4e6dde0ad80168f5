// The far ends of the speed lines and the Fibonacci fan.
#include "chartcontrol/objects/studies/fan_study.h"

#include <gtest/gtest.h>

#include "chartcontrol/objects/studies/fibonacci_fan.h"
#include "chartcontrol/objects/studies/speed_lines.h"

namespace plotvane {
namespace {

TEST(FanStudyMaths, SpeedLinesFarEnds) {
  const FanEnds ends = SpeedLineEnds(100, 300, 210, 200, 700);
  ASSERT_TRUE(ends.drawn);
  EXPECT_EQ(ends.rows, (std::array<int, 3>{-163, -16, 130}));
}

TEST(FanStudyMaths, FibonacciFanRunsThroughItsRatios) {
  const FanEnds ends = FibonacciFanEnds(100, 300, 210, 200, 700);
  ASSERT_TRUE(ends.drawn);
  // Line 1 as the speed lines' (through row 215 at x 210); lines 2 and 3 through
  // rows 300 - 85 * 0.618 and 300 - 85 * 0.382 there.
  EXPECT_EQ(ends.rows[0], -163);
  EXPECT_EQ(ends.rows[1], static_cast<int>(300 - 85 * 0.618 * 600 / 110));
  EXPECT_EQ(ends.rows[2], static_cast<int>(300 - 85 * 0.382 * 600 / 110));
  // The same points lower in the control give the same shape, moved down.
  const FanEnds lower = FibonacciFanEnds(100, 700, 210, 600, 700);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(lower.rows[k] - ends.rows[k], 400, 1) << k;
}

TEST(FanStudyMaths, PointsOnOneColumnDrawNoFan) {
  EXPECT_FALSE(SpeedLineEnds(100, 300, 100, 200, 700).drawn);
  EXPECT_FALSE(FibonacciFanEnds(100, 300, 100, 200, 700).drawn);
  const FanEnds far = SpeedLineEnds(0, -1'000'000'000, 1, 1'000'000'000, 1'000'000'000);
  ASSERT_TRUE(far.drawn);
  for (int row : far.rows) {
    EXPECT_LE(row, 1'000'000'000);
    EXPECT_GE(row, -1'000'000'000);
  }
}

}  // namespace
}  // namespace plotvane
