// Point and figure: the columns, the x positions, the value tables, the series
// minimum, the box size computed from the data, and boxes of no size or of a
// size far below a pixel.
#include "chartcontrol/styles/point_and_figure_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/chartcontrol/styles/price_style_fixture.h"

namespace plotvane::charttest {
namespace {

class PointAndFigureTest : public PriceStyleTest {
public:
  void buildHighsAndLows(const std::vector<double>& highs, const std::vector<double>& lows) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < highs.size(); ++i) {
      const double mid = highs[i] == kNull || lows[i] == kNull ? 10 : (highs[i] + lows[i]) / 2;
      rows.push_back({mid, highs[i], lows[i], mid, 100});
    }
    build(rows);
  }
};

const std::vector<double> kHighs{11, 12, 13, 13, 12, 10, 12.5};
const std::vector<double> kLows{9, 10, 11, 11, 8.5, 9, 11};

TEST_F(PointAndFigureTest, ColumnsPositionsTablesAndMinimumOfSevenRecords) {
  buildHighsAndLows(kHighs, kLows);
  setParams(1, 3);
  draw(typelib::psPointAndFigure);

  EXPECT_EQ(param(1), 1.0);
  EXPECT_EQ(param(2), 3.0);
  // The lowest box drawn, the O column's from 8 to 9, stands one box above the
  // bottom of the value range.
  EXPECT_EQ(close().m_min, 7.0);
  // Three columns share 430 pixels: 143 each. The X column topped at 13 has one
  // box; the O column from 9 has four; the X column in progress is not drawn.
  EXPECT_EQ(segmentsOf(dc),
            (std::vector<std::vector<int>>{{0, y(13), 143, y(12)}, {143, y(13), 0, y(12)}}));
  EXPECT_EQ(dc.callsNamed("LineTo")[0].pen.color, static_cast<canvas::Color>(kUp));
  const std::vector<canvas::CanvasCall> circles = dc.callsNamed("Ellipse");
  ASSERT_EQ(circles.size(), 4u);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(circles[k - 1].args, (std::vector<int>{143, y(9 + k - 1), 286, y(9 + k - 2)})) << k;
  }
  EXPECT_EQ(circles[0].pen.color, static_cast<canvas::Color>(kDown));
  EXPECT_EQ(circles[0].bkMode, canvas::TRANSPARENT);
  EXPECT_EQ(dc.GetBkMode(), canvas::OPAQUE);

  EXPECT_EQ(control->m_priceStyleX, (std::vector<double>{71, 71, 71, 71, 214, 214, 357, 0, 500, 500,
                                                         643, 643, 643, 786, 786, 786}));
  EXPECT_EQ(table1(), (std::vector<double>{1, 1, 1, 1, 4, 4, 3}));
  EXPECT_TRUE(table2().empty());
  EXPECT_EQ(values(control->m_priceStyleTable3), (std::vector<double>{1, 1, 1, 1, -1, -1, 1}));
}

TEST_F(PointAndFigureTest, AWindowInsideTheHistoryFitsTheColumnsThatTurnInIt) {
  // Records 0 to 2 build an X column up to 20 (three boxes); the window shows
  // records 3 to 5. Record 3 turns it into an O column of three boxes from 17,
  // record 5 turns that back up. Both columns turn inside the window and the X
  // column in progress after them takes a third place: 430 / 3 = 143 pixels
  // each. (Taken alone, the window's records make one column that never turns.)
  buildHighsAndLows({18, 20, 20, 17.5, 17, 20.5}, {14.5, 18, 19, 16.5, 16.6, 19});
  setParams(1, 3);
  setGeometry(3, 6);
  draw(typelib::psPointAndFigure);

  EXPECT_EQ(segmentsOf(dc), (std::vector<std::vector<int>>{{0, y(20), 143, y(19)},
                                                           {143, y(20), 0, y(19)},
                                                           {0, y(19), 143, y(18)},
                                                           {143, y(19), 0, y(18)},
                                                           {0, y(18), 143, y(17)},
                                                           {143, y(18), 0, y(17)}}));
  EXPECT_EQ(argsOf(dc, "Ellipse"),
            (std::vector<std::vector<int>>{
                {143, y(17), 286, y(16)}, {143, y(18), 286, y(17)}, {143, y(19), 286, y(18)}}));
  ASSERT_GE(control->m_priceStyleX.size(), 4u);
  EXPECT_EQ(std::vector<double>(control->m_priceStyleX.begin(), control->m_priceStyleX.begin() + 4),
            (std::vector<double>{214, 214, 357, 0}));
  EXPECT_EQ(table1(), (std::vector<double>{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(table3(), (std::vector<double>{1, 1, 1, -1, -1, 1}));
}

TEST_F(PointAndFigureTest, AColumnGrowsOneBoxPerRecordAndTurnsOnAFullReversal) {
  // The first column: floor((11 - (7.5 + 3)) + 0.5) = 1 box below 11. A high
  // 3.5 boxes above the top adds one box; a low 2.9 boxes below the top does not
  // turn the column, one 3 boxes below turns it into an O column of 3.
  buildHighsAndLows({11, 14.5, 12, 12, 11}, {7.5, 11, 9.1, 9, 9});
  setParams(1, 3);
  draw(typelib::psPointAndFigure);
  EXPECT_EQ(table1(), (std::vector<double>{2, 2, 2, 3, 3}));
  EXPECT_EQ(table3(), (std::vector<double>{1, 1, 1, -1, -1}));
}

TEST_F(PointAndFigureTest, BoxSizeIsComputedFromThePresentHighsAndLows) {
  std::vector<double> lows = kLows;
  lows[1] = kNull;  // a missing low is not the smallest one
  lows[2] = 0;      // nor is a low of 0
  buildHighsAndLows(kHighs, lows);
  for (const double given : {0.0, 1e-24, 50.5, -1.0}) {
    setParams(given, 0);
    draw(typelib::psPointAndFigure);
    EXPECT_DOUBLE_EQ(param(1), (13 - 8.5) * 0.04) << given;
    EXPECT_EQ(param(2), 3.0);
    // Boxes of 0.18: an X column from 11 grows three boxes to 11.54 and turns
    // into an O column of 14 boxes down to 9.02, whose lowest box starts at 8.84;
    // the range starts one box below it.
    EXPECT_NEAR(close().m_min, 8.66, 1e-9);
  }
}

TEST_F(PointAndFigureTest, ABoxOfNoSizeDrawsNothing) {
  struct Case {
    const char* what;
    std::vector<double> highs;
    std::vector<double> lows;
    double minimum;
  };
  const Case cases[] = {
      {"every high and low the same", {10, 10, 10}, {10, 10, 10}, 9.5},
      {"highs of 0 above lows", {0, 0, 0}, {1, 2, 3}, 0.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    buildHighsAndLows(c.highs, c.lows);
    control->m_priceStyleTable1 = {{1, 1}};
    control->m_priceStyleX = {5, 6, 7, 8, 9};
    setParams(0, 3);
    draw(typelib::psPointAndFigure);
    EXPECT_TRUE(dc.calls().empty());
    EXPECT_EQ(param(1), 0.0);
    EXPECT_TRUE(table1().empty());
    EXPECT_EQ(control->m_priceStyleX, std::vector<double>(4, 0.0));
    EXPECT_DOUBLE_EQ(close().m_min, c.minimum);
  }
}

TEST_F(PointAndFigureTest, BoxesFarBelowAPixelKeepCountsAndMarksInRange) {
  // Boxes of a millionth: columns of millions of boxes, each drawn with one mark
  // per pixel row at most.
  buildHighsAndLows({13, 12, 14, 14}, {11, 10, 13, 13});
  setParams(1e-6, 3);
  draw(typelib::psPointAndFigure);
  const std::size_t marks = dc.callsNamed("LineTo").size() / 2 + dc.callsNamed("Ellipse").size();
  EXPECT_GT(marks, 100u);
  EXPECT_LE(marks, 3u * 300u);
  EXPECT_GT(table1()[1], 2e6);

  // Boxes of 1e-23: counts of 1e23 boxes are held in range.
  setParams(1e-23, 3);
  draw(typelib::psPointAndFigure);
  EXPECT_EQ(param(1), 1e-23);
  EXPECT_LE(dc.callsNamed("LineTo").size() / 2 + dc.callsNamed("Ellipse").size(), 3u * 300u);
  ASSERT_EQ(table1().size(), 4u);
  for (const double boxes : table1()) {
    EXPECT_TRUE(std::isfinite(boxes));
    EXPECT_LE(std::abs(boxes), 1e15);
    EXPECT_GT(boxes, 1e14);
  }
}

}  // namespace
}  // namespace plotvane::charttest
