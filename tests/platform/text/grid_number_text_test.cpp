#include "platform/text/grid_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/text/locale_text.h"

namespace platform {
namespace {

std::string gridFloatText(const GridNumberText& grid, float value) {
  char text[40];
  return std::string(text, grid.appendFloat(text, value));
}

std::string gridDoubleText(const GridNumberText& grid, double value) {
  char text[40];
  return std::string(text, grid.appendDouble(text, value));
}

struct GridCase {
  std::int64_t numerator;
  std::int64_t denominator;
  bool table;
};

// Grids of quarters, cents, eighths of a tick of bonds, whole points, fives, and
// grids whose steps have no finite decimals.
constexpr GridCase kGrids[] = {
    {1, 4, true},        {25, 100, true},      {1, 100, true},     {125, 100000, true},
    {125, 1000000, true}, {125, 10000000, true}, {5, 1, true},     {5, 10, true},
    {1, 1, true},        {1, 10, true},        {1, 10000, true},   {1, 32, true},
    {1, 64, true},       {1, 8, true},         {1, 3, false},      {3, 7, false},
    {0, 1, false},       {1, 0, false},
};

// Prices on the grid from 0.00001 to 10^8 (spread evenly over the powers of ten),
// then the same price nudged by a few units of its last place either way, as the
// general text must show every value the same whatever its distance to the grid.
TEST(GridNumberText, EveryValueGetsTheGeneralNumberText) {
  std::mt19937_64 random(39);
  std::uniform_real_distribution<double> power(-5.0, 8.0);
  std::uniform_int_distribution<int> nudge(-3, 3);
  for (const GridCase& grid : kGrids) {
    SCOPED_TRACE(std::to_string(grid.numerator) + "/" + std::to_string(grid.denominator));
    const GridNumberText text(grid.numerator, grid.denominator);
    EXPECT_EQ(text.HasTable(), grid.table);
    const double step = grid.denominator > 0 && grid.numerator > 0
                            ? static_cast<double>(grid.numerator) / grid.denominator
                            : 0.01;
    for (int i = 0; i < 20000; ++i) {
      const double wanted = std::pow(10.0, power(random));
      const double steps = std::floor(wanted / step);
      // The grid price as the tick prices reach the export: whole steps times the
      // numerator over the denominator; and as the minute bars' floats hold it.
      double price = steps * static_cast<double>(grid.numerator) /
                     static_cast<double>(std::max<std::int64_t>(grid.denominator, 1));
      if (grid.numerator <= 0 || grid.denominator <= 0) price = steps * step;
      const int away = i % 4 == 0 ? nudge(random) : 0;
      double value = price;
      float single = static_cast<float>(price);
      for (int k = 0; k < std::abs(away); ++k) {
        value = std::nextafter(value, away > 0 ? 1e300 : -1e300);
        single = std::nextafter(single, away > 0 ? 1e30f : -1e30f);
      }
      const double sign = i % 50 == 7 ? -1.0 : 1.0;
      EXPECT_EQ(gridDoubleText(text, sign * value), formatNeutralNumber(sign * value, 15))
          << value;
      EXPECT_EQ(gridFloatText(text, static_cast<float>(sign) * single),
                formatNeutralNumber(static_cast<float>(sign) * single, 7))
          << single;
    }
  }
}

TEST(GridNumberText, QuartersFromWholeTicksAndTheGeneralTextAtTheEdges) {
  const GridNumberText quarters(1, 4);
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1534.0f, " 1534"},     {1534.25f, " 1534.25"}, {1534.5f, " 1534.5"},
      {1534.75f, " 1534.75"}, {1.25f, " 1.25"},       {.75f, " .75"},
      {0.0f, " 0"},           {-2.5f, "-2.5"},        {9999999.0f, " 9999999"},
      {12345.75f, " 12345.75"}, {123456.5f, " 123456.5"}, {12345678.0f, " 1.234568E+07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gridFloatText(quarters, c.value), c.text) << c.value;
    EXPECT_EQ(gridDoubleText(quarters, c.value), formatNeutralNumber(c.value, 15)) << c.value;
  }
  // A tenth-grid price as a float is not the decimal itself, yet reads as it.
  EXPECT_EQ(gridFloatText(GridNumberText(1, 10), 1500.1f), " 1500.1");
  EXPECT_EQ(gridDoubleText(GridNumberText(1, 100), 15001.0 / 100), " 150.01");
  // One unit of the last place off the grid price: the general text's digits.
  EXPECT_EQ(gridDoubleText(GridNumberText(1, 100), std::nextafter(150.01, 200.0)),
            formatNeutralNumber(std::nextafter(150.01, 200.0), 15));
}

}  // namespace
}  // namespace platform
