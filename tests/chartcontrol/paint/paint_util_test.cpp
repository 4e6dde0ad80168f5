// Value texts of the scales: the two-decimal text length taken without making the
// text must be the length of the text itself.
#include "chartcontrol/paint/paint_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace plotvane {
namespace {

TEST(PaintUtilTest, TwoDecimalTextLengthMatchesTheText) {
  // Values that round up into one more digit, values just short of that, and the
  // ends of the range where the whole part no longer splits off exactly.
  std::vector<double> values = {0.001,      0.004999, 0.005,    0.0050001, 0.5,        0.985,
                                0.99,       0.994999, 0.995,    0.9951,    1.0,        9.985,
                                9.99,       9.994999, 9.995,    9.99999,   10.0,       99.994999,
                                99.995,     99.99501, 1234.5,   999999.99, 999999.995, 1e14 - 0.01,
                                1e15 - 0.5, 1e15,     1e15 + 1, 1e16,      1e22,       1e300};
  values.push_back(std::numeric_limits<double>::max());
  values.push_back(std::numeric_limits<double>::min());
  values.push_back(std::numeric_limits<double>::denorm_min());
  for (int digits = 0; digits <= 16; ++digits) {
    const double power = std::pow(10.0, digits);
    for (double step : {-1.0, 1.0}) {
      // The neighbours of each power of ten and of the .995 edge below it.
      double v = power;
      for (int i = 0; i < 3; ++i) {
        v = std::nextafter(v, step * HUGE_VAL);
        values.push_back(v);
      }
      double edge = power - 0.005;
      for (int i = 0; i < 3 && edge > 0.0; ++i) {
        values.push_back(edge);
        edge = std::nextafter(edge, step * HUGE_VAL);
      }
    }
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-4.0, 17.0);
  for (int i = 0; i < 20000; ++i) values.push_back(std::pow(10.0, exponent(random)));
  // Prices on a tick grid, as a replay writes them.
  for (int i = 1; i < 20000; ++i) values.push_back(i * 0.25 + 1000.0);

  for (double v : values) {
    if (!(v > 0.0)) continue;
    ASSERT_EQ(TwoDecimalTextLength(v), FormatFixed(v, 2).size()) << FormatFixed(v, 2);
  }
}

}  // namespace
}  // namespace plotvane
