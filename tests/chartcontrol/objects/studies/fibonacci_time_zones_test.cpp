// The columns of the Fibonacci time zones.
#include "chartcontrol/objects/studies/fibonacci_time_zones.h"

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(BoxStudyMaths, TimeZoneColumns) {
  const int expected[] = {111, 118, 123, 129, 147, 176, 223};
  for (std::size_t i = 0; i < kTimeZoneRatios.size(); ++i) {
    EXPECT_EQ(TimeZoneColumn(100, 300, kTimeZoneRatios[i]), expected[i]) << i;
  }
  EXPECT_EQ(TimeZoneColumn(-1'000'000'000, 1'000'000'000, 0.618), 236'000'000);
}

}  // namespace
}  // namespace plotvane
