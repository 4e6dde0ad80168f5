// The squared box and the inset boxes of the Fibonacci arcs.
#include <gtest/gtest.h>

#include "chartcontrol/objects/studies/fibonacci_arcs.h"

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

}  // namespace
}  // namespace plotvane
