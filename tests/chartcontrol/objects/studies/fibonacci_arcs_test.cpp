// The figures of the Fibonacci arcs and time zones.
#include <gtest/gtest.h>

#include "chartcontrol/objects/studies/fibonacci_arcs.h"
#include "chartcontrol/objects/studies/fibonacci_time_zones.h"

namespace plotvane {
namespace {

using platform::canvas::Rect;

TEST(BoxStudyMaths, ArcsSquareTheBoxAndInsetTwice) {
  Rect box{100, 100, 205, 313};
  SquareArcBox(box);
  EXPECT_EQ(box, (Rect{46, 100, 259, 313}));
  const Rect first = InsetArcBox(box);
  EXPECT_EQ(first, (Rect{67, 121, 239, 293}));
  EXPECT_EQ(InsetArcBox(first), (Rect{84, 138, 223, 277}));

  Rect upwards{100, 300, 200, 100};  // second point above the first
  SquareArcBox(upwards);
  EXPECT_EQ(upwards, (Rect{100, 150, 200, 250}));

  Rect held{-1'000'000'000, 0, 1'000'000'000, 0};
  SquareArcBox(held);
  EXPECT_EQ(held.top, -1'000'000'000);
  EXPECT_EQ(held.bottom, 1'000'000'000);
}

TEST(BoxStudyMaths, TimeZoneColumns) {
  const int expected[] = {111, 118, 123, 129, 147, 176, 223};
  for (std::size_t i = 0; i < kTimeZoneRatios.size(); ++i) {
    EXPECT_EQ(TimeZoneColumn(100, 300, kTimeZoneRatios[i]), expected[i]) << i;
  }
  EXPECT_EQ(TimeZoneColumn(-1'000'000'000, 1'000'000'000, 0.618), 236'000'000);
}

}  // namespace
}  // namespace plotvane
