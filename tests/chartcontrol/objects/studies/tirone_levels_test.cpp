// The Tirone levels: the thirds and the middle of the range.
#include "chartcontrol/objects/studies/tirone_levels.h"

#include <gtest/gtest.h>

namespace plotvane {
namespace {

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
