// What the price-style renderers share: the choice of renderer, the extension of
// the x-position table, and a real paint of each style with its parameters read
// back through the control's members.
#include "chartcontrol/styles/price_style_renderer.h"

#include <gtest/gtest.h>

#include "tests/chartcontrol/styles/price_style_fixture.h"

namespace plotvane::charttest {
namespace {

// Numbers on either side of the range 1 to 7 get a null pointer, so a caller has to check the
// result before using it.
TEST(PriceStyleRendererFactory, StylesOneToSevenHaveRenderers) {
  for (const int style : {0, 8, -1}) EXPECT_EQ(CreatePriceStyleRenderer(style), nullptr) << style;
  // Indexed by style - 1: styles 1 to 5 all report 0, and only 6 and 7 report their own number.
  const int codes[] = {0, 0, 0, 0, 0, 6, 7};
  for (int style = 1; style <= 7; ++style) {
    const std::unique_ptr<PriceStyleRenderer> renderer = CreatePriceStyleRenderer(style);
    ASSERT_NE(renderer, nullptr) << style;
    EXPECT_EQ(renderer->StyleCode(), codes[style - 1]) << style;
    // The factory leaves attaching to its caller, which must do it before drawing, as the
    // fixture's draw does.
    EXPECT_FALSE(renderer->Attached());
  }
}

TEST(PriceStyleXExtension, ContinuesTheWrittenPositions) {
  struct Case {
    const char* what;
    std::vector<double> table;
    std::size_t written;
    std::vector<double> appended;
  };
  // Where a step can be found, the table doubles in length. In the fourth case the written
  // positions end at 387 and lie 86 apart, so the next is 473. Fewer than two different positions
  // give no step, and nothing is appended.
  const Case cases[] = {
      {"two records a column", {10, 10, 20, 20, 30}, 5, {40, 50, 50, 60, 60}},
      {"one record a box", {125, 500}, 2, {875, 1250}},
      {"the unwritten tail takes no part", {10, 20, 0, 0}, 2, {30, 40, 50, 60}},
      {"runs of one and two",
       {43, 43, 129, 215, 215, 301, 387, 0},
       7,
       {473, 559, 559, 645, 645, 731, 731, 817}},
      {"one position", {7}, 1, {}},
      {"all positions equal", {5, 5, 5}, 3, {}},
      {"nothing written", {0, 0, 0}, 0, {}},
      {"an empty table", {}, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> table = c.table;
    ExtendPriceStyleX(table, c.written);
    // The old entries stay in place, unwritten zeros included, and the new ones follow them. In
    // the third case 30 continues from 20, although two zeros stand between.
    std::vector<double> expected = c.table;
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(table, expected) << c.what;
  }
}

// The styles as a paint of the control draws them.
class PriceStylePaintTest : public PriceStyleTest {
public:
  void SetUp() override {
    PriceStyleTest::SetUp();
    resizeControl(600, 300);
    // The highest high is 13 and the lowest low 8.5, which gives point and figure its computed box
    // of 4.5 * 0.04 = 0.18. The close of 13.1 lies above its record's high and takes no part.
    build({{10, 11, 9, 10, 100},
           {10, 12, 10, 11, 200},
           {11, 13, 11, 12.5, 100},
           {12, 13, 11, 13.1, 300},
           {13, 12, 8.5, 11.9, 100},
           {12, 10, 9, 9.5, 200},
           {9, 12.5, 11, 9.4, 100}});
  }
  void paintStyle(std::int32_t style) {
    put(dispid::PriceStyle, {Variant(style)});
    update();
    paint();
  }
};

TEST_F(PriceStylePaintTest, ParametersLeftAtZeroReadBackAsTheirFallbacks) {
  struct Case {
    std::int32_t style;
    double entry1;
    double entry2;
  };
  const Case cases[] = {
      {typelib::psPointAndFigure, (13 - 8.5) * 0.04, 3},
      {typelib::psRenko, 1, 0},
      {typelib::psKagi, 1, 1},
      {typelib::psThreeLineBreak, 3, 0},
      {typelib::psEquiVolume, 0, 0},
  };
  for (const Case& c : cases) {
    // The styles share these entries and write their fallbacks into them, so without the reset the
    // 3 that point and figure leaves in entry 2 would still be there for Renko.
    for (std::int32_t entry = 1; entry <= 10; ++entry) {
      put(dispid::PriceStyleParam, {Variant(entry), Variant(0.0)});
    }
    paintStyle(c.style);
    EXPECT_DOUBLE_EQ(param(1), c.entry1) << c.style;
    EXPECT_EQ(param(2), c.entry2) << c.style;
    for (std::int32_t entry = 3; entry <= 10; ++entry) EXPECT_EQ(param(entry), 0.0);
  }
  // Entry 1 is still 0 from the last pass, and 5 is no mode of Kagi's, so entry 2 reads back as 1.
  put(dispid::PriceStyleParam, {Variant(std::int32_t{2}), Variant(5.0)});
  paintStyle(typelib::psKagi);
  EXPECT_EQ(param(2), 1.0);
}

TEST_F(PriceStylePaintTest, EquivolumeKeepsTheTablesOfTheStyleBefore) {
  paintStyle(typelib::psRenko);
  const double renko = call(dispid::GetPriceStyleValue1, {Variant(3)}).doubleValue();
  // Without this check, two missing values would pass as equal below.
  EXPECT_NE(renko, kNull);
  paintStyle(typelib::psEquiVolume);
  EXPECT_EQ(call(dispid::GetPriceStyleValue1, {Variant(3)}).doubleValue(), renko);
  // Its positions replace the whole table: nothing of Renko's is left in it.
  const std::vector<double>& x = control->m_priceStyleX;
  // Seven positions, one a record, and seven appended. Renko's table for seven records has 16
  // entries, so a leftover would show in the size.
  ASSERT_EQ(x.size(), 14u);
  EXPECT_GT(x[6], x[5]);
  // These three lie in the appended half, where the step is constant.
  EXPECT_EQ(x[13] - x[12], x[12] - x[11]);
}

}  // namespace
}  // namespace plotvane::charttest
