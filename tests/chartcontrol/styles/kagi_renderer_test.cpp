// Kagi: the lines with their widths, switch levels and connectors, the x
// positions, the value tables and the parameters' fallbacks.
#include "chartcontrol/styles/kagi_renderer.h"

#include <gtest/gtest.h>

#include "tests/chartcontrol/styles/price_style_fixture.h"

namespace plotvane::charttest {
namespace {

using KagiTest = PriceStyleTest;

const std::vector<double> kCloses{10, 10.5, 11, 9.9, 9.5, 10.8, 11.5};

// The segments with the width and colour of the pen each was drawn with.
std::vector<std::vector<int>> strokesOf(const canvas::RecordingCanvas& dc) {
  std::vector<std::vector<int>> strokes;
  canvas::Point at;
  for (const canvas::CanvasCall& call : dc.calls()) {
    if (call.name == "MoveTo") at = {call.args[0], call.args[1]};
    if (call.name == "LineTo") {
      strokes.push_back({at.x, at.y, call.args[0], call.args[1], call.pen.width,
                         static_cast<int>(call.pen.color)});
      at = {call.args[0], call.args[1]};
    }
  }
  return strokes;
}

TEST_F(KagiTest, LinesPositionsAndTablesOfSevenCloses) {
  buildCloses(kCloses);
  setParams(1, 1);
  draw(typelib::psKagi);

  // Two reversals share 430 pixels: 215 each. A rising thick line 11 to 10 with
  // its connector; a falling line from 11 that turns thin below the waist at
  // 10 down to 9.5; the last line, rising and turning thick above the shoulder
  // at 11, without connector.
  const int up = kUp;
  const int down = kDown;
  EXPECT_EQ(strokesOf(dc), (std::vector<std::vector<int>>{
                               {0, y(11), 0, y(10), 3, up},
                               {0, y(11), 215, y(11), 3, up},
                               {215, y(11), 215, y(10), 3, down},
                               {215, y(10), 215, y(9.5), 1, down},
                               {215, y(9.5), 430, y(9.5), 1, down},
                               {430, y(11.5), 430, y(11), 3, up},
                               {430, y(11), 430, y(9.5), 1, up},
                               {430, y(11.5), 430, y(11.5), 1, up},
                           }));
  EXPECT_EQ(control->m_priceStyleX, (std::vector<double>{107, 107, 107, 322, 322, 537, 537, 0, 752,
                                                         752, 967, 967, 967, 1182, 1182, 1182}));
  EXPECT_EQ(table1(), (std::vector<double>{10, 10.5, 11, 11, 11, 10.8, 11.5, 11.5}));
  EXPECT_EQ(table2(), (std::vector<double>{10, 10, 10, 9.9, 9.5, 9.5, 9.5, 9.5}));
  EXPECT_EQ(table3(), (std::vector<double>{1, 1, 1, -1, -1, 1, 1, 1}));
  EXPECT_EQ(tableDate(7), kFirstDate + 6);  // the final entry: the last record's date
}

TEST_F(KagiTest, FractionModeReversesOnAShareOfTheClose) {
  // 0.1 % of 100 is 0.1: a fall of 0.11 reverses, one of 0.09 does not.
  struct Case {
    double fall;
    bool reverses;
  };
  for (const Case c : {Case{0.11, true}, Case{0.09, false}}) {
    TearDown();
    SetUp();
    buildCloses({100, 100.5, 101, 101 - c.fall, 101 - c.fall});
    setParams(0.001, 2);
    draw(typelib::psKagi);
    EXPECT_EQ(param(2), 2.0);
    EXPECT_EQ(!dc.callsNamed("LineTo").empty(), c.reverses) << c.fall;
  }
}

TEST_F(KagiTest, ParametersFallBack) {
  buildCloses(kCloses);
  struct Case {
    double entry1, entry2, used1, used2;
  };
  for (const Case c : {Case{0, 0, 1, 1}, Case{0.00005, 5, 1, 1}, Case{51, 2, 1, 2},
                       Case{0.5, 1, 0.5, 1}, Case{0.5, 2.5, 0.5, 1}}) {
    setParams(c.entry1, c.entry2);
    draw(typelib::psKagi);
    EXPECT_EQ(param(1), c.used1) << c.entry1;
    EXPECT_EQ(param(2), c.used2) << c.entry2;
  }
}

TEST_F(KagiTest, FewerThanThreeClosesOrNoReversalDrawNothing) {
  buildCloses({10, 11});
  setParams(1, 1);
  control->m_priceStyleTable1 = {{1, 1}};
  draw(typelib::psKagi);
  EXPECT_TRUE(dc.calls().empty());
  EXPECT_TRUE(table1().empty());

  TearDown();
  SetUp();
  buildCloses({10, 10.5, 11, 10.5, 11.2});
  setParams(1, 1);
  draw(typelib::psKagi);
  EXPECT_TRUE(dc.calls().empty());
  EXPECT_EQ(control->m_priceStyleX, std::vector<double>(6, 0.0));
}

}  // namespace
}  // namespace plotvane::charttest
