// Renko: the bricks, the x positions with their extension, the value tables and
// the brick size's fallback.
#include "chartcontrol/styles/renko_renderer.h"

#include <gtest/gtest.h>

#include "tests/chartcontrol/styles/price_style_fixture.h"

namespace plotvane::charttest {
namespace {

using RenkoTest = PriceStyleTest;

TEST_F(RenkoTest, BricksPositionsAndTablesOfSevenCloses) {
  buildCloses({10, 11, 12.5, 13.1, 11.9, 9.5, 9.4});
  setParams(1);
  draw(typelib::psRenko);

  // Five bricks share 430 pixels: 86 each. The brick in progress (11 to 10,
  // down) is not drawn.
  const int up = kUp;
  const int down = kDown;
  EXPECT_EQ(fills(), (std::vector<std::vector<int>>{{0, y(11), 86, y(10), up},
                                                    {86, y(12), 172, y(11), up},
                                                    {172, y(13), 258, y(12), up},
                                                    {258, y(12), 344, y(11), down}}));
  EXPECT_EQ(control->m_priceStyleX, (std::vector<double>{43, 43, 129, 215, 215, 301, 387, 0, 473,
                                                         559, 559, 645, 645, 731, 731, 817}));
  EXPECT_EQ(table1(), (std::vector<double>{11, 11, 12, 13, 13, 12, 11}));
  EXPECT_EQ(table2(), (std::vector<double>{10, 10, 11, 12, 12, 11, 10}));
  EXPECT_EQ(table3(), (std::vector<double>{1, 1, 1, 1, 1, -1, -1}));
  EXPECT_EQ(tableDate(6), kFirstDate + 6);
  EXPECT_EQ(call(dispid::GetPriceStyleValue2, {Variant(3)}).doubleValue(), 11);
}

TEST_F(RenkoTest, ABrickTakesTheBarColourOfTheRecordThatEndedIt) {
  buildCloses({10, 11, 12.5, 13.1, 11.9, 9.5, 9.4});
  setParams(1);
  control->m_barColorSeries = "es.CLOSE";
  control->m_barColors = {-1, -1, 0x123456, -1, -1, -1, -1};
  draw(typelib::psRenko);
  ASSERT_EQ(fills().size(), 4u);
  EXPECT_EQ(fills()[0][4], 0x123456);  // ended at record 2
  EXPECT_EQ(fills()[1][4], kUp);
  EXPECT_EQ(dc.callsNamed("Draw3dRect")[0].colors,
            (std::vector<canvas::Color>{static_cast<canvas::Color>(kUp), 0x123456}));

  control->m_barColorSeries = "ES.high";  // the colours belong to another series
  draw(typelib::psRenko);
  EXPECT_EQ(fills()[0][4], kUp);
}

TEST_F(RenkoTest, OneBrickPerRecordOnlyPastAWholeBrick) {
  struct Case {
    const char* what;
    std::vector<double> closes;
    std::vector<double> tops;
  };
  const Case cases[] = {
      // The first brick is 10 to 11; 12 is exactly one brick above its top.
      {"a close one brick above the top makes none",
       {10, 11, 12, 12.01, 12.01},
       {11, 11, 11, 12, 12}},
      {"a move of five bricks makes one", {10, 11, 16.5, 16.5, 16.5}, {11, 11, 12, 13, 14}},
      {"a first close above the next starts down", {10, 9, 9, 6.9, 6.9}, {9, 9, 9, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    buildCloses(c.closes);
    setParams(1);
    draw(typelib::psRenko);
    EXPECT_EQ(table1(), c.tops);
  }
}

TEST_F(RenkoTest, MissingClosesKeepTheirTableEntriesButNoPosition) {
  buildCloses({10, 11, kNull, 12.5, 13.1, 11.9, 9.5});
  setParams(1);
  control->m_priceStyleX.assign(14, 999.0);  // another style's positions: none is kept
  draw(typelib::psRenko);
  // Bricks start at records 0, 3, 4 and 6: 107.5 pixels each.
  EXPECT_EQ(table1(), (std::vector<double>{11, 11, 11, 12, 13, 13, 12}));
  EXPECT_EQ(control->m_priceStyleX.size(), 16u);
  EXPECT_EQ(std::vector<double>(control->m_priceStyleX.begin(), control->m_priceStyleX.begin() + 8),
            (std::vector<double>{53.75, 53.75, 161.25, 268.75, 268.75, 376.25, 0, 0}));
}

TEST_F(RenkoTest, BrickSizeFallsBackToOneAndIsWrittenBack) {
  buildCloses({10, 11, 12.5, 13.1, 11.9, 9.5, 9.4});
  for (const double given : {0.0, 0.00009, 50.5, -1.0}) {
    setParams(given);
    draw(typelib::psRenko);
    EXPECT_EQ(param(1), 1.0) << given;
  }
  setParams(0.5);
  draw(typelib::psRenko);
  EXPECT_EQ(param(1), 0.5);
  EXPECT_EQ(table1().front(), 10.5);
}

TEST_F(RenkoTest, NoBrickInTheWindowDrawsNothingAndKeepsZeros) {
  buildCloses({10, 10.2, 10.1, 10.3, 10.2, 10.1, 10.4});
  setParams(1);
  setGeometry(2, 7);  // the first brick starts at record 0, before the window
  draw(typelib::psRenko);
  EXPECT_TRUE(dc.calls().empty());
  EXPECT_EQ(control->m_priceStyleX, std::vector<double>(6, 0.0));
  EXPECT_TRUE(table1().empty());
}

}  // namespace
}  // namespace plotvane::charttest
