// The levels of the quadrant lines.
#include <gtest/gtest.h>

#include "chartcontrol/objects/studies/quadrant_lines.h"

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

}  // namespace
}  // namespace plotvane
