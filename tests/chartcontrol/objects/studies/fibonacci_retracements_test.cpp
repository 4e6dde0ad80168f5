// The rows, percentages, labels and right end of the Fibonacci retracements.
#include "chartcontrol/objects/studies/fibonacci_retracements.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/objects/studies/fibonacci_levels.h"
#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"

namespace plotvane {
namespace {

// Checks the arithmetic behind the two Fibonacci retracement studies with plain numbers, needing
// no chart or panel. A parameter list goes through FibonacciLevel to a level, and the level goes
// on to a row, a percentage and a label. The tests start from 101 entries that hold kNullValue,
// which leaves the built-in level tables in force, and then set single entries to replace a level
// or to turn the two-point percentages round.
std::vector<double> unsetStudyParams() { return std::vector<double>(101, kNullValue); }

TEST(FibonacciRetracementMaths, ThreePointRowsAndPercentages) {
  std::vector<double> params = unsetStudyParams();
  const int rows[] = {400, 362, 350, 338, 321, 301, 274, 239, 140};
  const char* percents[] = {"0.0",   "38.0",  "50.0",  "62.0", "79.0",
                            "100.0", "127.0", "162.0", "262.0"};
  for (std::size_t i = 0; i < kThreePointLevels.size(); ++i) {
    const double level = FibonacciLevel(params, kThreePointLevels, i);
    EXPECT_EQ(ThreePointLevelRow(level, 300, 201, 400), rows[i]) << i;
    EXPECT_EQ(FibonacciLabel(1.5, 2, ThreePointPercent(level)),
              std::string("1.50 (") + percents[i] + "%)");
  }
  params[0] = -0.5;  // LineStudyParam (key, 1): half a swing beyond the third point
  const double level = FibonacciLevel(params, kThreePointLevels, 0);
  // The swing is 300 - 201 = 99 rows high, so level -0.5 lies at 400 + 49.5 = 449.5, cut to 449.
  // Its percentage is 100 + 50.
  EXPECT_EQ(ThreePointLevelRow(level, 300, 201, 400), 449);
  EXPECT_DOUBLE_EQ(ThreePointPercent(level), 150.0);
}

TEST(FibonacciRetracementMaths, TwoPointRowsAndPercentages) {
  std::vector<double> params = unsetStudyParams();
  const int rows[] = {281, 269, 252, 223, 199, 176, 100};
  const double percents[] = {9.0, 14.59, 23.61, 38.1, 50.0, 61.8, 100.0};
  EXPECT_FALSE(TwoPointInverted(params));
  for (std::size_t i = 0; i < kTwoPointLevels.size(); ++i) {
    const double level = FibonacciLevel(params, kTwoPointLevels, i);
    // Levels are measured up from point 2: 299 - 0.09 * 199 = 281.09, so row 281. The function
    // keeps the fraction, and the cast cuts it here.
    EXPECT_EQ(static_cast<int>(TwoPointLevelRow(level, 100, 299)), rows[i]) << i;
    EXPECT_NEAR(TwoPointPercent(level, false), percents[i], 1e-9) << i;
  }
  // A level of 1.5 lies half a swing beyond point 1 and is labelled 100%.
  EXPECT_DOUBLE_EQ(TwoPointLevelRow(1.5, 100, 299), 0.5);
  EXPECT_DOUBLE_EQ(TwoPointPercent(1.5, false), 100.0);
}

TEST(FibonacciRetracementMaths, TwoPointInversionRule) {
  std::vector<double> params = unsetStudyParams();
  params[0] = 0.2;
  params[1] = 0.3;
  EXPECT_TRUE(TwoPointInverted(params));
  EXPECT_DOUBLE_EQ(TwoPointPercent(FibonacciLevel(params, kTwoPointLevels, 0), true), 80.0);
  params[0] = 0.4;
  EXPECT_FALSE(TwoPointInverted(params));
  // Only the second parameter set: the unset first one holds dtNullValue, which
  // is less than any level.
  params = unsetStudyParams();
  params[1] = 0.3;
  EXPECT_TRUE(TwoPointInverted(params));
  // An empty list has no first two entries to compare and counts as not inverted.
  EXPECT_FALSE(TwoPointInverted({}));
}

TEST(FibonacciRetracementMaths, RightEndLeavesRoomForTheLabel) {
  // Average character width 5: c = int(5 * 1.2 + 1) = 7; "12.34" has 5 characters.
  EXPECT_EQ(FibonacciRightEnd(800, 60, false, 5, "12.34"), 800 - 60 - 35 - 10 * 7);
  // With the flag true the 60 is not taken off: 800 - 35 - 70 = 695, against 635 above.
  EXPECT_EQ(FibonacciRightEnd(800, 60, true, 5, "12.34"), 800 - 35 - 10 * 7);
}

TEST(FibonacciRetracementMaths, ExtremeLevelsGiveHeldRows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double level : {1e300, -1e300, nan, std::numeric_limits<double>::infinity()}) {
    const int row = ThreePointLevelRow(level, 300, 201, 400);
    EXPECT_LE(row, 1'000'000'000);
    EXPECT_GE(row, -1'000'000'000);
  }
  // NaN compares false with both limits, so limiting alone would not catch it; it gets row 0.
  EXPECT_EQ(ThreePointLevelRow(nan, 300, 201, 400), 0);
  EXPECT_EQ(ThreePointLevelRow(1.0, -1'000'000'000, 1'000'000'000, 1'000'000'000),
            1'000'000'000);  // the swing's height itself beyond int
  // Written out, 1e300 has 301 digits before the point, so the label must cope with very long
  // text.
  EXPECT_FALSE(FibonacciLabel(1e300, 4, ThreePointPercent(-1e300)).empty());
}

}  // namespace
}  // namespace plotvane
