// The thirteen box-style line studies on a real chart: their figures, hit tests,
// grab points, drawing through the control's mouse handlers and events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/ellipse.h"
#include "chartcontrol/objects/studies/error_channel.h"
#include "chartcontrol/objects/studies/fibonacci_arcs.h"
#include "chartcontrol/objects/studies/fibonacci_fan.h"
#include "chartcontrol/objects/studies/fibonacci_retracements.h"
#include "chartcontrol/objects/studies/fibonacci_retracements_2pt.h"
#include "chartcontrol/objects/studies/fibonacci_time_zones.h"
#include "chartcontrol/objects/studies/gann_fan.h"
#include "chartcontrol/objects/studies/quadrant_lines.h"
#include "chartcontrol/objects/studies/raff_regression.h"
#include "chartcontrol/objects/studies/rectangle.h"
#include "chartcontrol/objects/studies/speed_lines.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/objects/studies/tirone_levels.h"
#include "tests/chartcontrol/objects/studies/line_study_box_fixture.h"

namespace plotvane::charttest {
namespace {

// Puts study objects into a real control and checks what they draw, where the mouse hits them and
// how they are dragged. Most tests place a study's pixels by hand, paint it onto a recording
// canvas and then read the recorded calls or the figure the paint left in the study, such as
// m_lines or m_fan. Painting therefore comes before probing: hit tests, grab points and
// ConvertPixels work on that figure. The tests that draw with the mouse start from DrawLineStudy
// and send clicks through the control, one of them also checking the completion event.
TEST_F(BoxStudiesTest, RectangleAndEllipseHitAtTheirEdgesAndCorners) {
  const int p = addLinePanel("L");
  ready();
  Rectangle& rect = make<Rectangle>(p);
  place(rect, 100, 100, 300, 200);
  painted(rect, "LineTo");
  Ellipse& ellipse = make<Ellipse>(p, "e");
  place(ellipse, 100, 100, 300, 200);
  painted(ellipse, "Ellipse");
  // Both studies have the same box, so a point where the two answers differ shows the difference
  // between their outlines.
  struct Case {
    int x, y;
    bool rectangle, ellipse;
  };
  // Inside the ellipse (its left and right ends too) the ellipse is not hit.
  for (const Case& c :
       {Case{102, 150, true, false}, Case{295, 150, true, false}, Case{110, 150, false, false},
        Case{200, 150, false, false}, Case{200, 102, true, false}, Case{120, 110, false, true},
        Case{90, 90, true, true}}) {
    mouseAt(c.x, c.y);
    EXPECT_EQ(rect.IsOnStudy(), c.rectangle) << c.x << "," << c.y;
    // The ellipse has its centre at (200, 150) and half axes 100 and 50. For (120, 110) the sum is
    // 0.8 * 0.8 + 0.8 * 0.8 = 1.28, outside the curve and a hit; for (102, 150) it is 0.98 * 0.98
    // = 0.96, inside and no hit. (90, 90) shows that the tested area reaches at least 10 pixels
    // beyond the box.
    EXPECT_EQ(ellipse.IsOnStudy(), c.ellipse) << c.x << "," << c.y;
  }
  // Drawn upwards: the shrunk box reaches past the top and bottom edges.
  place(rect, 100, 200, 300, 100);
  painted(rect, "LineTo");
  mouseAt(200, 102);
  EXPECT_FALSE(rect.IsOnStudy());
  // Only the rows are reversed. The columns still run from 100 to 300, so the left edge is hit as
  // before.
  mouseAt(102, 150);
  EXPECT_TRUE(rect.IsOnStudy());
}

TEST_F(BoxStudiesTest, FillStyleOneFillsWithoutAnOutline) {
  const int p = addLinePanel("L");
  ready();
  Rectangle& rect = make<Rectangle>(p);
  Ellipse& ellipse = make<Ellipse>(p, "e");
  place(rect, 100, 100, 300, 200);
  place(ellipse, 100, 100, 300, 200);
  // Style 2 is tried as well to show that only the value 1 fills; any test for "not zero" would
  // fail here.
  for (int fill : {0, 1, 2}) {
    SCOPED_TRACE(fill);
    rect.m_fillStyle = fill;
    ellipse.m_fillStyle = fill;
    EXPECT_EQ(painted(rect, "FillSolidRect").size(), fill == 1 ? 1u : 0u);
    EXPECT_EQ(painted(rect, "LineTo").size(), fill == 1 ? 0u : 4u);
    const auto ellipses = painted(ellipse, "Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    // The ellipse is one canvas call in either style, so the style shows in its pen and brush. The
    // rectangle changes calls instead: one FillSolidRect or four LineTo.
    EXPECT_EQ(ellipses[0].pen.isNull(), fill == 1);
    EXPECT_EQ(ellipses[0].brush.isNull(), fill != 1);
  }
}

// Closes 10, 12, 11, 13, 12, 14 at records 2 to 7 after two records of noise.
TEST_F(BoxStudiesTest, RegressionChannelsOverTheCloses) {
  // The outer values are far from the rest on purpose: a range one record too wide would take in 1
  // or 30 and shift both the line and the width.
  const int p = addPrices({50, 1, 10, 12, 11, 13, 12, 14, 30, 40});
  ready();
  ErrorChannel& error = make<ErrorChannel>(p, "err");
  RaffRegression& raff = make<RaffRegression>(p, "raff");
  // The casts give the braced list one element type; without them the two different pointer types
  // leave nothing to deduce.
  for (LineStudy* s : {static_cast<LineStudy*>(&error), static_cast<LineStudy*>(&raff)}) {
    place(*s, columnOf(p, 2), 50, columnOf(p, 7), 60);
  }
  painted(error, "LineTo");
  painted(raff, "LineTo");
  // Index 0 is the lower line, 1 the fitted one and 2 the upper. The half width w is in price
  // units and goes through rowOf together with the price, so the test does not depend on the
  // panel's scale.
  const auto expectChannel = [&](const RegressionChannel& s, double w) {
    EXPECT_NEAR(s.m_lines[1].startY, rowOf(p, 10.6), 1e-9);
    EXPECT_NEAR(s.m_lines[1].endY, rowOf(p, 13.725), 1e-9);
    EXPECT_NEAR(s.m_lines[2].startY, rowOf(p, 10.6 + w), 1e-9);
    EXPECT_NEAR(s.m_lines[0].endY, rowOf(p, 13.725 - w), 1e-9);
    EXPECT_EQ(s.m_lines[0].startX, columnOf(p, 2));
    EXPECT_EQ(s.m_lines[2].endX, columnOf(p, 7));
  };
  expectChannel(error, 3.0);
  // The line climbs 0.625 a record from 10.6, so it stands at 13.1 on the fifth record, whose low
  // is 11. That gap of 2.1 is the largest from the line to any high or low in the range, and it
  // sets the Raff width.
  expectChannel(raff, 2.1);
  // The range's highest high is 15 and its lowest low 9, a span of 6. A parameter of 0.25 gives 6
  // * 0.25 = 1.5, while the unset one gave 3.0, half the span.
  error.m_params[0] = 0.25;
  painted(error, "LineTo");
  expectChannel(error, 1.5);
}

TEST_F(BoxStudiesTest, AChannelReadsNoRecordBeyondItsShortestSeries) {
  const int p = addPrices({10, 12, 11, 13, 12, 14, 13, 15});
  ready();
  // The close series keeps only its first three records; highs and lows run on.
  ChartSeries& close = series("S.close");
  // This has to be a copy: the series is emptied next and refilled from it.
  const std::vector<SeriesRecord> all = close.Records();
  close.ClearRecords();
  for (int i = 0; i < 3; ++i) close.AppendRecord(all[i].JDate, all[i].Value);
  // The expected fit reads DrawRecords, so the shortened list has to be carried over before it is
  // computed.
  close.CopyToDrawing();
  ErrorChannel& error = make<ErrorChannel>(p);
  RaffRegression& raff = make<RaffRegression>(p, "r");
  // Both ends of the range count: 0 to 2 is the three records that are left.
  const RegressionLine fit = FitRegressionLine(close.DrawRecords(), RecordRange{0, 2});
  for (RegressionChannel* s :
       {static_cast<RegressionChannel*>(&error), static_cast<RegressionChannel*>(&raff)}) {
    place(*s, columnOf(p, 0), 50, columnOf(p, 7), 60);
    painted(*s, "LineTo");
    ASSERT_TRUE(s->m_channelDrawn);
    EXPECT_NEAR(s->m_lines[1].startY, rowOf(p, fit.At(0)), 1e-9);
    // The study is placed as far as record 7, yet the line's end value is the one at record 2. It
    // is not carried on over records that have no close.
    EXPECT_NEAR(s->m_lines[1].endY, rowOf(p, fit.At(2)), 1e-9);
  }
}

TEST_F(BoxStudiesTest, AFitOverFewerThanThreeRecordsDrawsOnlyTheRangeMarks) {
  const int p = addPrices({10, 12, 11, 13, 12, 14});
  ready();
  ErrorChannel& error = make<ErrorChannel>(p);
  // Records 2 to 3 are two records, one short of what a fit needs.
  place(error, columnOf(p, 2), 80, columnOf(p, 3), 120);
  EXPECT_TRUE(painted(error, "LineTo").empty());
  EXPECT_FALSE(error.m_channelDrawn);
  // The figure lines lie on the study's diagonal, so the conversion keeps its rows
  // and the study is hit through its box alone.
  EXPECT_EQ(error.m_lines[2].startY, 80.0);
  EXPECT_EQ(error.m_lines[1].endY, 120.0);
  error.ConvertPixels();
  EXPECT_EQ(error.m_y1, 80);
  EXPECT_EQ(error.m_y2, 120);
  mouseAt((error.m_x1 + error.m_x2) / 2, 100);
  // The diagonal from row 80 to row 120 crosses row 100 at the middle column, so this point would
  // be a hit if the undrawn lines were tested.
  EXPECT_FALSE(error.IsOnStudy());
  // While it is moved, the two range marks show where it reads.
  error.m_dragMode = BoxStudy::kDragWhole;
  EXPECT_EQ(painted(error, "LineTo").size(), 2u);
}

// Every study that tests its figure lines is hit on them and only alongside them:
// on a level's row beyond the level's ends (where the panel shows nothing of the
// study) a press is the chart's.
struct FigureProbe {
  int x, y;
  bool hit;
  // Used only in the failure message, where it tells which of a row of probes went wrong.
  const char* where;
};

// Adds to the box fixture a way to make a study from its type number, so that one loop can run the
// same probes over several classes, and a table-driven hit test. The studies come back as
// LineStudy, so a test that needs a member of the derived class has to cast.
class FigureLineHitTest : public BoxStudiesTest {
protected:
  LineStudy& makeKind(int p, std::int32_t type) {
    // The type must be one the kind table knows, since the result of FindStudyKind is used at
    // once. The study goes into the panel first and is attached to the control afterwards, in the
    // same order as in make.
    ChartPanel& where = panel(p);
    LineStudy* study = where.AppendStudy(FindStudyKind(type)->make(kStudyBlue, "k", &where));
    study->Attach(control.get());
    return *study;
  }
  // The study must have been painted where it now stands, because the levels and lines probed here
  // are set by the paint.
  void probe(LineStudy& s, const std::vector<FigureProbe>& probes) {
    for (const FigureProbe& at : probes) {
      mouseAt(at.x, at.y);
      EXPECT_EQ(s.IsOnStudy(), at.hit)
          << s.m_title << ": " << at.where << " (" << at.x << "," << at.y << ")";
    }
  }
  // A row cut to a whole pixel, as the levels are drawn.
  static int row(double position) { return static_cast<int>(position); }
};

TEST_F(FigureLineHitTest, LevelsAreHitBetweenTheirEndsOnly) {
  // Records 5 to 9 close at 10 to 14: highs up to 15, lows down to 9.
  const int p = addRepeatingPrices(16);
  ready();
  const int a = columnOf(p, 5);
  const int b = columnOf(p, 9);
  const int mid = (a + b) / 2;
  const int top = row(rowOf(p, 15));
  // High 15 and low 9 span 6. Quadrant levels therefore lie 1.5 apart, and the outer Tirone levels
  // lie a third of the span, 2, in from either end: 13 and 11, with 12 between them.
  const int bottom = row(rowOf(p, 9));
  // The probes go 40 pixels past either end and to column 5, so the levels need free room on both
  // sides; otherwise a miss there would prove nothing.
  ASSERT_GT(a, 60);
  ASSERT_LT(b, 300);
  struct Case {
    std::int32_t type;
    int levelRow;  // a level the probes test
  };
  // Quadrant levels 15, 13.5, 12, 10.5, 9; Tirone levels 13, 12, 11.
  for (const Case& c :
       {Case{kQuadrantLinesStudyType, bottom}, Case{kQuadrantLinesStudyType, row(rowOf(p, 12))},
        Case{kTironeLevelsStudyType, row(rowOf(p, 11))},
        Case{kTironeLevelsStudyType, row(rowOf(p, 13))}}) {
    call(dispid::ClearDrawings);
    LineStudy& s = makeKind(p, c.type);
    place(s, a, top, b, bottom);
    painted(s, "LineTo");
    // Across a level the hit area reaches at least 8 pixels either way but not 30. Along it the
    // ends decide: the same row 40 pixels further out is a miss.
    probe(s, {{mid, c.levelRow, true, "on the level"},
              {mid, c.levelRow + 8, true, "8 pixels below it"},
              {a + 3, c.levelRow - 8, true, "8 pixels above it near its left end"},
              {b, c.levelRow, true, "at its right end"},
              {a - 40, c.levelRow, false, "on its row left of it"},
              {5, c.levelRow, false, "on its row at the panel's left"},
              {b + 40, c.levelRow, false, "on its row right of it"},
              {mid, c.levelRow + 30, false, "30 pixels below it, between levels"}});
  }
}

TEST_F(FigureLineHitTest, FibonacciLevelsRunFromPointOneToTheirRightEnd) {
  const int p = addRepeatingPrices(16);
  ready();
  const int a = columnOf(p, 5);
  const int y1 = row(rowOf(p, 15));
  // An even height, so that the middle level lies on a whole row.
  const int y2 = y1 + (row(rowOf(p, 9)) - y1) / 2 * 2;
  // Two points: the 50% level halfway between the points' rows.
  LineStudy& two = makeKind(p, kFibonacciRetracements2ptStudyType);
  // Point 2 is only 17 columns from point 1, so a hit at a + 60 shows that the levels run on well
  // past the points.
  place(two, a, y1, a + 17, y2);
  painted(two, "LineTo");
  // Read this only after the paint, which moves m_x2 from the placed a + 17 to the right end of
  // the levels.
  const int right = two.m_x2;  // the levels' right end, short of the labels
  ASSERT_GT(right, a + 150);
  const int half = (y1 + y2) / 2;
  probe(two, {{a + 60, half, true, "on the 50% level"},
              {right - 2, half, true, "at the level's right end"},
              {a - 40, half, false, "on the level's row left of point 1"},
              {5, half, false, "on the level's row at the panel's left"}});
  // Three points: level 0 on the third point's row.
  call(dispid::ClearDrawings);
  LineStudy& three = makeKind(p, kFibonacciRetracementsStudyType);
  const int third = row(rowOf(p, 10));
  place(three, a, row(rowOf(p, 14)), a + 17, row(rowOf(p, 13)));
  // place sets two points only, so the third row is written by hand. The levels are measured from
  // it, which puts level 0 exactly on this row.
  static_cast<FibonacciRetracements&>(three).m_thirdY = third;
  painted(three, "LineTo");
  probe(three, {{a + 100, third, true, "on level 0"},
                {a - 40, third, false, "on level 0's row left of point 1"},
                {5, third, false, "on level 0's row at the panel's left"}});
}

// A channel's lines and a fan's first line, nearly level: alongside them a row
// within their height is near, beyond their ends it is not.
TEST_F(FigureLineHitTest, ChannelsAndFansAreHitAlongTheirLinesOnly) {
  // The six equal closes make the fitted line level at 12, so its row can be probed on either side
  // of the channel. The 30s and 5s lie outside the range that is read.
  const int p = addPrices({30, 5, 12, 12, 12, 12, 12, 12, 30, 5});
  ready();
  const int a = columnOf(p, 2);
  const int b = columnOf(p, 7);
  const int fitted = row(rowOf(p, 12));
  ASSERT_GT(a, 50);
  for (const std::int32_t type : {kRaffRegressionStudyType, kErrorChannelStudyType}) {
    call(dispid::ClearDrawings);
    LineStudy& s = makeKind(p, type);
    place(s, a, 40, b, 60);
    painted(s, "LineTo");
    probe(s, {{(a + b) / 2, fitted, true, "on the fitted line"},
              {b + 40, fitted, false, "on its row right of the channel"},
              {a - 40, fitted, false, "on its row left of the channel"}});
  }
  for (const std::int32_t type : {kSpeedLinesStudyType, kFibonacciFanStudyType}) {
    call(dispid::ClearDrawings);
    LineStudy& s = makeKind(p, type);
    // The line falls 4 rows over 200 columns and passes (250, 102). The second probe, at row 101,
    // is within the rows the line covers but 90 columns left of its start, so a test of rows alone
    // would wrongly hit it.
    place(s, 150, 100, 350, 104);
    painted(s, "LineTo");
    probe(s, {{250, 102, true, "on the line through the points"},
              {60, 101, false, "left of point 1 within the line's height"}});
  }
}

TEST_F(BoxStudiesTest, QuadrantAndTironeLevels) {
  // Highs 12, 15, 14 and lows 9, 10, 11 at records 1 to 3.
  const int p = addPanel();
  for (const char* field : {".open", ".high", ".low", ".close"}) {
    addSeries(std::string("S") + field, typelib::stCandleChart, p);
  }
  // The bars are open, high, low, close. The first and last, with high 30 and low 5, lie just
  // outside records 1 to 3 and would move every level but the expected ones stay put only if they
  // are left out.
  appendGroupBars(
      "S", {{20, 30, 5, 20}, {10, 12, 9, 11}, {14, 15, 10, 14}, {12, 14, 11, 12}, {20, 30, 5, 20}});
  ready();
  QuadrantLines& quadrant = make<QuadrantLines>(p);
  TironeLevels& tirone = make<TironeLevels>(p, "t");
  // Rows 10 and 20 are arbitrary: the levels come from the highs and lows between the two columns,
  // not from the placed rows.
  place(quadrant, columnOf(p, 1), 10, columnOf(p, 3), 20);
  place(tirone, columnOf(p, 1), 10, columnOf(p, 3), 20);
  const auto lines = painted(quadrant, "LineTo");
  ASSERT_EQ(lines.size(), 5u);
  const double quarters[] = {15, 13.5, 12, 10.5, 9};
  for (int i = 0; i < 5; ++i) {
    const int row = static_cast<int>(rowOf(p, quarters[i]));
    EXPECT_EQ(quadrant.m_lines[i].startY, row) << i;
    EXPECT_EQ(lines[i].args, (std::vector<int>{columnOf(p, 3), row})) << i;
    // Only the middle level, halfway between high and low, is solid.
    EXPECT_EQ(lines[i].pen.lineStyle(), i == 2 ? canvas::PS_SOLID : canvas::PS_DOT) << i;
  }
  const auto levels = painted(tirone, "LineTo");
  ASSERT_EQ(levels.size(), 3u);
  const double thirds[] = {13, 12, 11};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tirone.m_lines[i].startY, static_cast<int>(rowOf(p, thirds[i]))) << i;
    EXPECT_EQ(levels[i].pen.lineStyle(), canvas::PS_DOT);
  }
  // The conversion puts the box's rows on the outermost levels.
  quadrant.ConvertPixels();
  EXPECT_EQ(quadrant.m_y1, static_cast<int>(rowOf(p, 15)));
  EXPECT_EQ(quadrant.m_y2, static_cast<int>(rowOf(p, 9)));
}

TEST_F(BoxStudiesTest, ThreePointFibonacciRowsAndLabels) {
  const int p = addLinePanel("L");
  ready();
  FibonacciRetracements& fib = make<FibonacciRetracements>(p);
  // The swing from row 300 to row 201 is 99 rows, and the levels rise from the third point by that
  // measure: the 50% level lies at 400 - 49.5 = 350.5, cut to 350.
  place(fib, 50, 300, 120, 201);
  fib.m_thirdX = 60;
  fib.m_thirdY = 400;
  const auto labels = painted(fib, "DrawText");
  const int rows[] = {400, 362, 350, 338, 321, 301, 274, 239, 140};
  const char* percents[] = {"(0.0%)",   "(38.0%)",  "(50.0%)",  "(62.0%)", "(79.0%)",
                            "(100.0%)", "(127.0%)", "(162.0%)", "(262.0%)"};
  ASSERT_EQ(fib.m_lineCount, 9);
  ASSERT_EQ(labels.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(fib.m_lines[i].startY, rows[i]) << i;
    EXPECT_NE(labels[i].text.find(percents[i]), std::string::npos) << labels[i].text;
  }
  fib.m_params[0] = -0.5;
  const auto moved = painted(fib, "DrawText");
  EXPECT_EQ(fib.m_lines[0].startY, 449);
  EXPECT_NE(moved[0].text.find("(150.0%)"), std::string::npos) << moved[0].text;
  // Without a third point only the two 70-pixel swing marks are drawn.
  fib.m_thirdY = -1;
  const auto marks = painted(fib, "LineTo");
  ASSERT_EQ(marks.size(), 2u);
  // The count has to fall back to 0 as well, or the nine levels of the earlier paint would still
  // count as part of the figure.
  EXPECT_EQ(fib.m_lineCount, 0);
}

// With the value scale on the left the plot runs to the window's right edge; the
// Fibonacci price labels end before it, as they end before the scale on the
// right, instead of running off the window.
TEST_F(BoxStudiesTest, FibonacciLabelsStayInsideTheWindowWithTheScaleOnTheLeft) {
  const int p = addLinePanel("L");
  // The colour is stored as blue, green, red, so 0xB48588 shows up as qRgb(0x88, 0x85, 0xB4) in
  // the pixel test below.
  constexpr std::int32_t kPurple = 0xB48588;
  FibonacciRetracements2pt& fib = make<FibonacciRetracements2pt>(p);
  fib.m_color = kPurple;
  for (const int alignment : {0, 1}) {
    SCOPED_TRACE(alignment == 1 ? "scale on the left" : "scale on the right");
    put(dispid::ScaleAlignment, {Variant(std::int32_t{alignment})});
    place(fib, 150, 40, 170, 260);
    // The hand-placed pixels are turned into chart positions before ready(), so that the study
    // keeps its place when its pixels are worked out again for the new scale side.
    fib.PixelsToChart(true);
    ready();
    const QImage shown = back().image();
    // m_plotWidth includes the value scale when that stands on the right, so the scale's width is
    // taken off to get the edge the labels must respect.
    const int plotRight =
        alignment == 1 ? shown.width() : control->m_plotWidth - control->m_scaleWidth;
    const int right = fib.m_lines[0].endX;
    int labelPixels = 0;
    int pastTheEdge = 0;
    for (int y = 0; y < shown.height(); ++y) {
      // Starting two pixels past the levels' end keeps the level lines, drawn in the same colour,
      // out of the count.
      for (int x = right + 2; x < shown.width(); ++x) {
        if (shown.pixel(x, y) != qRgb(0x88, 0x85, 0xB4)) continue;
        ++labelPixels;
        if (x >= plotRight - 2) ++pastTheEdge;
      }
    }
    // Without this lower bound the edge check would also pass if no label had been drawn.
    EXPECT_GT(labelPixels, 50);
    EXPECT_EQ(pastTheEdge, 0);
  }
}

TEST_F(BoxStudiesTest, TwoPointFibonacciRowsLabelsAndInversion) {
  const int p = addLinePanel("L");
  ready();
  FibonacciRetracements2pt& fib = make<FibonacciRetracements2pt>(p);
  place(fib, 50, 100, 120, 299);
  const auto labels = painted(fib, "DrawText");
  const int rows[] = {281, 269, 252, 223, 199, 176, 100};
  const char* percents[] = {"(9.0%)",  "(14.6%)", "(23.6%)", "(38.1%)",
                            "(50.0%)", "(61.8%)", "(100.0%)"};
  // Seven labels belong to the levels; the eighth marks point 2 itself, 6 pixels above its row.
  ASSERT_EQ(labels.size(), 8u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(static_cast<int>(fib.m_lines[i].startY), rows[i]) << i;
    EXPECT_NE(labels[i].text.find(percents[i]), std::string::npos) << labels[i].text;
  }
  EXPECT_NE(labels[7].text.find(" (0%)"), std::string::npos);
  EXPECT_EQ(labels[7].args[1], 299 - 6);
  // The paint has moved m_x2 to the right end of the levels, so the point is put back before
  // painting again.
  fib.m_x2 = 120;
  fib.m_params[0] = 0.2;
  fib.m_params[1] = 0.3;
  const auto inverted = painted(fib, "DrawText");
  // A first parameter below the second turns the count round: level 0.2 reads 100 - 20 = 80%, and
  // the label at point 2 changes from 0% to 100%.
  EXPECT_NE(inverted[0].text.find("(80.0%)"), std::string::npos) << inverted[0].text;
  EXPECT_NE(inverted[7].text.find(" (100%)"), std::string::npos);
}

TEST_F(BoxStudiesTest, SpeedLinesAndFibonacciFanEndAtTheRightOfThePlot) {
  const int p = addLinePanel("L");
  ready();
  // The fans stop where the scale begins, so adding its width here puts their far ends at column
  // 700.
  control->m_plotWidth = 700 + control->m_scaleWidth;
  SpeedLines& speed = make<SpeedLines>(p);
  place(speed, 100, 300, 210, 200);
  const auto lines = painted(speed, "LineTo");
  ASSERT_EQ(lines.size(), 4u);
  const int ends[] = {-163, -16, 130};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[k].args, (std::vector<int>{700, ends[k]})) << k;
    EXPECT_EQ(speed.m_fan[k].endY, ends[k]);
  }
  // The fourth line simply joins the two points and is not one of the three kept in m_fan.
  EXPECT_EQ(lines[3].args, (std::vector<int>{210, 200}));
  // Both points on one column: nothing is drawn and no line is left to hit.
  place(speed, 100, 300, 100, 200);
  EXPECT_TRUE(painted(speed, "LineTo").empty());
  // The fan of the previous paint has to be cleared, or a press could still hit lines that are no
  // longer shown.
  EXPECT_EQ(speed.m_fan[0].endX, 0);
  FibonacciFan& fan = make<FibonacciFan>(p, "f");
  place(fan, 100, 300, 210, 200);
  EXPECT_EQ(painted(fan, "LineTo").size(), 4u);
  EXPECT_EQ(fan.m_fan[0].endY, -163);
}

TEST_F(BoxStudiesTest, GannFanRisesNearTheBottomAndFallsNearTheTop) {
  const int p = addLinePanel("L");
  ready();
  // The direction depends on where the box lies between these two rows, so they are fixed to make
  // the bands known: a top at 240 is in the lower band, one at 60 in the upper.
  panel(p).m_top = 40;
  panel(p).m_bottom = 260;
  GannFan& gann = make<GannFan>(p);
  place(gann, 100, 240, 110, 250);
  const auto rising = painted(gann, "LineTo");
  ASSERT_EQ(rising.size(), 9u);
  // The far row is 5010 rows from the start in either direction: 250 - 5010 = -4760 here and 60 +
  // 5010 = 5070 below. The columns are the same both ways, except that the falling fan has one
  // more at 4483.
  const int risingColumns[] = {1978, 2605, 3231, 3857, 5110, 5736, 6362, 6988, 7615};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(rising[i].args, (std::vector<int>{risingColumns[i], -4760})) << i;
  }
  // Moved into the top band: the first paint takes the rising fan away and turns
  // the study; the next draws it falling, ten lines.
  place(gann, 100, 60, 110, 70);
  EXPECT_EQ(painted(gann, "LineTo").size(), 9u);
  // The direction changes during the paint, after the old one has been used, so a move between
  // bands takes two paints to show.
  EXPECT_FALSE(gann.m_rising);
  const auto falling = painted(gann, "LineTo");
  ASSERT_EQ(falling.size(), 10u);
  const int fallingColumns[] = {1978, 2605, 3231, 3857, 4483, 5110, 5736, 6362, 6988, 7615};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(falling[i].args, (std::vector<int>{fallingColumns[i], 5070})) << i;
  }
  // Turned back to rising, the place of the former 7/8 line is no longer a hit.
  const FigureLine former = gann.m_lines[4];
  place(gann, 100, 240, 110, 250);
  painted(gann, "LineTo");
  // The second paint is needed: the first still uses the falling direction and only turns the
  // study.
  painted(gann, "LineTo");
  ASSERT_TRUE(gann.m_rising);
  // Three quarters of the way along, at column (100 + 3 * 4483) / 4 = 3387, the falling line is
  // far below the box, while the rising fan goes up from it.
  const int probeX = (former.startX + 3 * former.endX) / 4;
  mouseAt(probeX, static_cast<int>(former.startY + (former.endY - former.startY) *
                                                       (probeX - former.startX) /
                                                       (former.endX - former.startX)));
  EXPECT_FALSE(gann.IsOnStudy());
}

TEST_F(BoxStudiesTest, ArcsSquareTheirBoxAndTimeZonesDivideTheWidth) {
  const int p = addLinePanel("L");
  ready();
  FibonacciArcs& arcs = make<FibonacciArcs>(p);
  // The box is 105 wide and 213 high. It is widened about its middle, 152.5, by 106.5 to either
  // side, which gives columns 46 to 259 and leaves the rows alone.
  place(arcs, 100, 100, 205, 313);
  const auto ellipses = painted(arcs, "Ellipse");
  ASSERT_EQ(ellipses.size(), 3u);
  EXPECT_EQ(ellipses[0].args, (std::vector<int>{46, 100, 259, 313}));
  // Each inset is about a tenth of the box it starts from: 21 and 20 pixels off the 213 wide
  // square, then 17 and 16 off the 172 wide one.
  EXPECT_EQ(ellipses[1].args, (std::vector<int>{67, 121, 239, 293}));
  EXPECT_EQ(ellipses[2].args, (std::vector<int>{84, 138, 223, 277}));
  // For the arcs m_lines holds the corners of the inset boxes rather than drawn lines; index 1 is
  // the innermost box.
  EXPECT_EQ(arcs.m_lines[1].startX, 84);
  EXPECT_EQ(arcs.m_lines[1].endY, 277.0);
  place(arcs, 100, 300, 200, 100);
  // Drawn upwards, the square takes its side from the width of 100 and is centred on row 200,
  // halfway between the points.
  EXPECT_EQ(painted(arcs, "Ellipse")[0].args, (std::vector<int>{100, 150, 200, 250}));

  FibonacciTimeZones& zones = make<FibonacciTimeZones>(p, "z");
  place(zones, 100, 50, 300, 150);
  const auto lines = painted(zones, "LineTo");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].args, (std::vector<int>{100, 150}));
  EXPECT_EQ(lines[1].args, (std::vector<int>{300, 150}));
  // Columns are measured from the left point over the width of 200: 100 + 0.618 * 200 = 223.6, cut
  // to 223 for the last one.
  const int columns[] = {111, 118, 123, 129, 147, 176, 223};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(lines[2 + i].args, (std::vector<int>{columns[i], 150})) << i;
    EXPECT_EQ(lines[2 + i].pen.lineStyle(), canvas::PS_DOT);
  }
  zones.m_params[0] = 0.5;  // parameters change nothing here
  EXPECT_EQ(painted(zones, "LineTo")[2].args, (std::vector<int>{111, 150}));
}

// Every box-style kind drawn with the mouse after DrawLineStudy: two clicks (three
// for the three-point retracements) make the study of the kind in the panel under
// the first click, and UserDrawingComplete carries its StudyType.
TEST_F(BoxStudiesTest, EveryKindIsDrawnWithTheMouse) {
  const int p = addPrices({10, 12, 11, 13, 12, 14, 13, 15, 14, 16, 15, 17, 16, 18, 17, 19});
  ready();
  struct Kind {
    std::int32_t type;
    const char* name;
  };
  // Type 2 is not one of the box-style kinds, so the numbers jump from 1 to 3.
  const Kind kinds[] = {{0, "Ellipse"},
                        {1, "Rectangle"},
                        {3, "SpeedLines"},
                        {4, "GannFan"},
                        {5, "FibonacciArcs"},
                        {6, "FibonacciFan"},
                        {7, "FibonacciRetracements"},
                        {8, "FibonacciRetracements2pt"},
                        {9, "FibonacciTimeZones"},
                        {10, "TironeLevels"},
                        {11, "QuadrantLines"},
                        {12, "RaffRegression"},
                        {13, "ErrorChannel"}};
  const int top = static_cast<int>(panel(p).m_top);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // Events of the previous round are dropped, so that the count of one below covers this study
    // alone.
    heard.clear();
    const std::string key = std::string("k") + kind.name;
    call(dispid::DrawLineStudy, {Variant(kind.type), Variant(key)});
    click(columnOf(p, 3), top + 40);
    move(columnOf(p, 8), top + 70);
    // Type 7 takes its second point here; the click after the branch then sets its third point,
    // and the second point for the other kinds.
    if (kind.type == 7) {
      click(columnOf(p, 8), top + 70);
      move(columnOf(p, 10), top + 60);
    }
    click(columnOf(p, 12), top + 90);
    const int n = panel(p).StudyCount();
    ASSERT_GT(n, 0);
    // A new study goes to the end of the panel's list. The earlier ones stay, which is why the
    // count reaches 13 after the loop.
    LineStudy& drawn = study(p, n - 1);
    EXPECT_EQ(drawn.m_typeName, kind.name);
    EXPECT_EQ(drawn.m_key, key);
    EXPECT_FALSE(drawn.m_beingDrawn);
    const auto complete = heardOf(eventid::UserDrawingComplete);
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].args[0].longValue(), kind.type);
    EXPECT_EQ(complete[0].args[1].stringValue(), key);
    // Drawing must also give the mouse back: the cursor returns to 0 once the study is complete.
    EXPECT_EQ(control->m_interaction.cursorId, 0);
  }
  EXPECT_EQ(panel(p).StudyCount(), 13);
  // Nothing is compared after this; it runs one update and paint with the thirteen kinds together
  // in a panel.
  update();
  paint();
}

TEST_F(BoxStudiesTest, ChannelCornersAndBoxCornersPickTheDragModes) {
  const int p = addPrices({10, 12, 11, 13, 12, 14, 13, 15, 14, 16});
  ready();
  ErrorChannel& error = make<ErrorChannel>(p);
  // Both rows are 0 because a channel's height comes from the closes. The grab points below are
  // therefore taken from the painted lines, not from the placed box.
  place(error, columnOf(p, 1), 0, columnOf(p, 8), 0);
  painted(error, "LineTo");
  // Selection and drag mode are reset before the press, so that its result does not depend on the
  // press before it. The mode is read before the button goes up, while the drag is still on.
  const auto pressAt = [&](BoxStudy& s, int x, int y) {
    mouseAt(x, y);
    s.m_selected = false;
    s.m_dragMode = BoxStudy::kNoDrag;
    s.OnLeftButtonDown(x, y);
    const int mode = s.m_dragMode;
    s.OnLeftButtonUp(x, y);
    return mode;
  };
  const auto& lines = error.m_lines;
  // Modes 2 and 3 are the left and right ends of the upper line, 4 and 5 those of the lower one,
  // and 1 moves the whole study. The presses are 3 pixels off the corners to show that a near miss
  // still grabs.
  EXPECT_EQ(pressAt(error, error.m_x1 + 3, static_cast<int>(lines[2].startY) - 3), 2);
  EXPECT_EQ(pressAt(error, error.m_x2 - 3, static_cast<int>(lines[2].endY) + 3), 3);
  EXPECT_EQ(pressAt(error, error.m_x2 - 3, static_cast<int>(lines[0].endY) + 3), 5);
  EXPECT_EQ(pressAt(error, error.m_x1 + 3, static_cast<int>(lines[0].startY) + 3), 4);
  const int middle = (error.m_x1 + error.m_x2) / 2;
  EXPECT_EQ(pressAt(error, middle, static_cast<int>((lines[1].startY + lines[1].endY) / 2)), 1);

  QuadrantLines& quadrant = make<QuadrantLines>(p, "q");
  place(quadrant, 60, 80, 200, 150);
  painted(quadrant, "LineTo");
  // Here the corners are those of the placed box, 2 pixels away from either press, although the
  // levels are read from the prices.
  EXPECT_EQ(pressAt(quadrant, 62, 82), 2);
  EXPECT_EQ(pressAt(quadrant, 198, 148), 5);

  GannFan& gann = make<GannFan>(p, "g");
  place(gann, 100, 100, 110, 110);
  painted(gann, "LineTo");
  EXPECT_EQ(pressAt(gann, 101, 101), 1);  // on a corner, yet the whole fan moves
  EXPECT_EQ(pressAt(gann, 109, 109), 1);
}

// Every kind drawn with the mouse on a sample chart of 1000 x 600. With
// TARVENTO_STUDY_SCREENSHOT naming a file, the window's picture is saved there.
TEST_F(BoxStudiesTest, EveryKindOnASampleChart) {
  resizeControl(1000, 600);
  std::vector<double> closes;
  // A slow wave of 6 around a gentle climb gives the regression and level studies something uneven
  // to read, and it is the same on every run.
  for (int i = 0; i < 80; ++i) closes.push_back(100.0 + 6.0 * std::sin(i * 0.15) + i * 0.1);
  const int p = addPrices(closes);
  control->m_props.lineColor = 0x0000C0;
  ready();
  const int top = static_cast<int>(panel(p).m_top);
  const int bottom = static_cast<int>(panel(p).m_bottom);
  const int h = bottom - top;
  struct Stroke {
    std::int32_t type;
    int from, to;       // record indexes
    double rowA, rowB;  // fractions of the panel's height
  };
  // Listed in order of type, so a study's place in the panel equals its type number. Where the
  // first fraction is the larger, as in 0.85 to 0.65, the stroke is drawn upwards.
  const Stroke strokes[] = {
      {0, 2, 12, 0.05, 0.30},   {1, 14, 24, 0.05, 0.30}, {2, 2, 30, 0.80, 0.45},
      {3, 26, 36, 0.85, 0.65},  {4, 40, 41, 0.80, 0.92}, {5, 44, 52, 0.05, 0.25},
      {6, 54, 62, 0.95, 0.80},  {7, 3, 10, 0.55, 0.35},  {8, 64, 72, 0.10, 0.40},
      {9, 30, 50, 0.40, 0.55},  {10, 5, 25, 0.45, 0.50}, {11, 28, 45, 0.60, 0.70},
      {12, 50, 70, 0.50, 0.60}, {13, 10, 35, 0.70, 0.75}};
  for (const Stroke& st : strokes) {
    call(dispid::DrawLineStudy, {Variant(st.type), Variant("p" + std::to_string(st.type))});
    const int ya = top + static_cast<int>(st.rowA * h);
    const int yb = top + static_cast<int>(st.rowB * h);
    click(columnOf(p, st.from), ya);
    move(columnOf(p, st.to), yb);
    // The retracements need a third point: the extra click fixes the second, and the last click
    // then lands at 0.9 of the panel's height.
    if (st.type == 7) {
      click(columnOf(p, st.to), yb);
      move(columnOf(p, st.to), top + static_cast<int>(0.9 * h));
    }
    click(columnOf(p, st.to), st.type == 7 ? top + static_cast<int>(0.9 * h) : yb);
  }
  ASSERT_EQ(panel(p).StudyCount(), 14);
  // Index 1 is the rectangle, the second stroke, so the picture also shows a filled box.
  study(p, 1).m_fillStyle = 1;
  update();
  paint();
  // getenv returns null when the variable is not set, so an ordinary run writes no file.
  if (const char* path = std::getenv("TARVENTO_STUDY_SCREENSHOT")) {
    EXPECT_TRUE(back().image().save(path));
  }
}

}  // namespace
}  // namespace plotvane::charttest
