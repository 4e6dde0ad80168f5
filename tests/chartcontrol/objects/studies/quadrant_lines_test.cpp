// The levels of the quadrant lines and the Tirone levels.
#include <gtest/gtest.h>

#include "chartcontrol/objects/studies/quadrant_lines.h"
#include "chartcontrol/objects/studies/tirone_levels.h"

namespace plotvane {
namespace {

TEST(LevelStudyMaths, QuadrantQuartersFromTheHighestHigh) {
  const auto levels = QuadrantLevels(15.0, 9.0);
  const double expected[] = {15, 13.5, 12, 10.5, 9};
  for (int i = 0; i < kQuadrantLineCount; ++i) EXPECT_DOUBLE_EQ(levels[i], expected[i]) << i;
  EXPECT_EQ(kQuadrantMiddleLine, 2);
  // Every high below 0: the range runs from 0 down to the lowest low.
  const auto below = QuadrantLevels(0.0, -8.0);
  EXPECT_DOUBLE_EQ(below[0], 0.0);
  EXPECT_DOUBLE_EQ(below[4], -8.0);
}

TEST(LevelStudyMaths, TironeThirdsAndMiddle) {
  const auto levels = TironeLevelValues(15.0, 9.0);
  EXPECT_DOUBLE_EQ(levels[0], 13.0);
  EXPECT_DOUBLE_EQ(levels[1], 12.0);
  EXPECT_DOUBLE_EQ(levels[2], 11.0);
  const auto flat = TironeLevelValues(7.0, 7.0);
  EXPECT_EQ(flat[0], 7.0);
  EXPECT_EQ(flat[2], 7.0);
}

}  // namespace
}  // namespace plotvane
