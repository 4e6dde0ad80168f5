// Three line break: the lines, the x positions, the value tables from record 1
// on, the breaking of fewer than N stored lines and the fallback of N.
#include "chartcontrol/styles/three_line_break_renderer.h"

#include <gtest/gtest.h>

#include "tests/chartcontrol/styles/price_style_fixture.h"

namespace plotvane::charttest {
namespace {

using ThreeLineBreakTest = PriceStyleTest;

TEST_F(ThreeLineBreakTest, LinesPositionsAndTablesOfSevenCloses) {
  buildCloses({10, 11, 12, 11.5, 13, 9, 14});
  setParams(3);
  draw(typelib::psThreeLineBreak);

  // Five lines share 430 pixels: 86 each; the last one (9 to 14) is not drawn.
  const int up = kUp;
  const int down = kDown;
  EXPECT_EQ(fills(), (std::vector<std::vector<int>>{{0, y(11), 86, y(10), up},
                                                    {86, y(12), 172, y(11), up},
                                                    {172, y(13), 258, y(12), up},
                                                    {258, y(13), 344, y(9), down}}));
  EXPECT_EQ(control->m_priceStyleX, (std::vector<double>{43, 43, 129, 129, 215, 301, 387, 0, 473,
                                                         559, 559, 645, 645, 731, 731, 817}));
  // The entries belong to records 1 to 6; record 7 has none.
  EXPECT_EQ(table1(), (std::vector<double>{11, 11, 12, 12, 13, 13}));
  EXPECT_EQ(table2(), (std::vector<double>{10, 10, 11, 11, 12, 9}));
  EXPECT_EQ(table3(), (std::vector<double>{1, 1, 1, 1, 1, -1}));
  EXPECT_EQ(tableDate(0), kFirstDate + 1);
  EXPECT_EQ(call(dispid::GetPriceStyleValue1, {Variant(7)}).doubleValue(), kNull);
  EXPECT_EQ(call(dispid::GetPriceStyleValue1, {Variant(6)}).doubleValue(), 13);
}

TEST_F(ThreeLineBreakTest, AReversalBreaksTheStoredLinesOnly) {
  // After two up lines (10-11, 11-12) a fall must go below both lows (the third
  // slot is empty); once three lines exist, below the lows of the last three.
  struct Case {
    const char* what;
    std::vector<double> closes;
    double lastLow;  // the lower end of the last drawn line
  };
  const Case cases[] = {
      {"10.5 is above the low 10 of the first line", {10, 11, 12, 10.5, 13, 13.5}, 12},
      {"9.5 breaks both", {10, 11, 12, 9.5, 13, 13.5}, 9.5},
      {"with four lines 10.5 breaks the last three", {10, 11, 12, 13, 14, 10.5, 15, 15.5}, 10.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    buildCloses(c.closes);
    setParams(3);
    draw(typelib::psThreeLineBreak);
    ASSERT_FALSE(table2().empty());
    EXPECT_EQ(table2().back(), c.lastLow);
  }
}

TEST_F(ThreeLineBreakTest, RecordsMissingAFieldAreSkipped) {
  std::vector<Row> rows;
  for (const double c : {10.0, 11.0, 12.0, 11.5, 13.0, 9.0, 14.0}) rows.push_back({c, c, c, c, 1});
  rows[2].high = kNull;  // 12 makes no line now
  build(rows);
  setParams(3);
  draw(typelib::psThreeLineBreak);
  EXPECT_EQ(control->m_priceStyleX.size(), 16u);
  EXPECT_EQ(std::vector<double>(control->m_priceStyleX.begin(), control->m_priceStyleX.begin() + 8),
            (std::vector<double>{43, 43, 129, 215, 301, 387, 0, 0}));
  // The skipped record still gets the entry of the line drawn after it.
  EXPECT_EQ(table1(), (std::vector<double>{11, 11, 11, 11.5, 13, 13}));
  EXPECT_EQ(table2(), (std::vector<double>{10, 10, 10, 11, 11.5, 9}));
}

TEST_F(ThreeLineBreakTest, LineCountFallsBackToThreeAndIsUsedWhole) {
  // Three up lines, then 10.5: below the lows of the last two lines but not of
  // all three.
  buildCloses({10, 11, 12, 13, 10.5, 10.5});
  struct Case {
    double given, reads;
    std::size_t drawn;
  };
  for (const Case c : {Case{0, 3, 2}, Case{0.5, 3, 2}, Case{51, 3, 2}, Case{2.9, 2.9, 3}}) {
    setParams(c.given);
    draw(typelib::psThreeLineBreak);
    EXPECT_EQ(param(1), c.reads) << c.given;
    EXPECT_EQ(fills().size(), c.drawn) << c.given;
  }
}

}  // namespace
}  // namespace plotvane::charttest
