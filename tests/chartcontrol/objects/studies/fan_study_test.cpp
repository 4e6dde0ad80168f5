// The far ends of the speed lines and the Fibonacci fan, and the Gann fan's lines.
#include <gtest/gtest.h>

#include "chartcontrol/objects/studies/fibonacci_fan.h"
#include "chartcontrol/objects/studies/gann_fan.h"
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

TEST(FanStudyMaths, GannFanRisingAndFalling) {
  // The box (100, 240)-(110, 250) on a panel from row 40 to 260: its top row
  // lies in the bottom band, so it rises from (100, 250) to row -4760.
  EXPECT_TRUE(GannRising(240, 40.0, 260.0, false));
  const int rising[] = {1978, 2605, 3231, 3857, 0, 5110, 5736, 6362, 6988, 7615};
  for (int i = 0; i < kGannLineCount; ++i) {
    EXPECT_EQ(GannLineDrawn(i, true), i != 4);
    if (i != 4) {
      EXPECT_EQ(GannFarColumn(i, 100, 110, true), rising[i]) << i;
    }
  }
  EXPECT_EQ(GannStartRow(240, 250, true), 250);
  EXPECT_EQ(GannFarRow(240, 250, true), -4760);
  // The box with its top at row 60 lies in the top band and falls to row 5070.
  EXPECT_FALSE(GannRising(60, 40.0, 260.0, true));
  const int falling[] = {1978, 2605, 3231, 3857, 4483, 5110, 5736, 6362, 6988, 7615};
  for (int i = 0; i < kGannLineCount; ++i) {
    EXPECT_TRUE(GannLineDrawn(i, false));
    EXPECT_EQ(GannFarColumn(i, 100, 110, false), falling[i]) << i;
  }
  EXPECT_EQ(GannStartRow(60, 70, false), 60);
  EXPECT_EQ(GannFarRow(60, 70, false), 5070);
  // Between the bands the fan keeps the direction it was drawn with.
  EXPECT_TRUE(GannRising(150, 40.0, 260.0, true));
  EXPECT_FALSE(GannRising(150, 40.0, 260.0, false));
}

}  // namespace
}  // namespace plotvane
