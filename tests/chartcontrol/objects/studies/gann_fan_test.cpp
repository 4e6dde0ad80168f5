// The Gann fan's lines, rising or falling with where its box lies in the panel.
#include "chartcontrol/objects/studies/gann_fan.h"

#include <gtest/gtest.h>

namespace plotvane {
namespace {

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
