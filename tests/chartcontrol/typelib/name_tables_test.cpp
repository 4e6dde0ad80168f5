// The display names of the indicator types and price styles, in the order of
// their enumerations.
#include "chartcontrol/typelib/name_tables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane::typelib {
namespace {

TEST(TypelibNameTables, IndicatorDisplayNames) {
  const auto names = IndicatorDisplayNames();
  ASSERT_EQ(names.size(), 63u);
  // The table is indexed by the enumeration constant and stops just before indCustomIndicator,
  // which therefore has no display name and must not be used as an index.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(indCustomIndicator));
  // These samples are spread over the table, so an entry inserted or dropped in between shifts at
  // least one of them.
  EXPECT_EQ(names[indSimpleMovingAverage], "Simple Moving Average");
  EXPECT_EQ(names[indVIDYA], "VIDYA Moving Average");
  EXPECT_EQ(names[indWilliamsPctR], "Williams %R");
  EXPECT_EQ(names[indMedian], "Median Price");
  EXPECT_EQ(names[indHighLowBands], "High/Low Bands");
  EXPECT_EQ(names[indComparativeRelativeStrength], "Comparative RSI");
  EXPECT_EQ(names[indMACDHistogram], "MACD Histogram");
  EXPECT_EQ(names.back(), "MACD Histogram");
  for (std::string_view n : names) EXPECT_FALSE(n.empty());
}

TEST(TypelibNameTables, PriceStyleDisplayNames) {
  const auto names = PriceStyleDisplayNames();
  const std::string_view expected[] = {
      "Standard",   "Point & Figure",    "Renko",        "Kagi", "Three Line Break",
      "Equivolume", "Equivolume Shadow", "Candle Volume"};
  // The sizes must agree before the loop, which indexes both lists with one counter.
  ASSERT_EQ(names.size(), std::size(expected));
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], expected[i]);
  // The loop fixes the order of the texts; these two lines tie that order to the enumeration
  // constants.
  EXPECT_EQ(names[psCandleVolume], "Candle Volume");
  EXPECT_EQ(names[psPointAndFigure], "Point & Figure");
}

}  // namespace
}  // namespace plotvane::typelib
