// How an indicator draws itself (segments, gaps, colours, the histogram form,
// selection marks). Drawing is checked call by call on a recording canvas, and
// pixel by pixel where what shows matters.
#include "chartcontrol/indicators/indicator_series_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/canvas/image_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

namespace canvas = platform::canvas;

// A custom indicator, which calculates nothing, holding the records a test gives
// it, over a source of as many records in the price panel.
class IndicatorPaintTest : public IndicatorChartTest {
protected:
  void show(const std::vector<double>& values) {
    std::vector<double> source(values.size(), 1.0);
    addSource("x.close", source);
    ASSERT_EQ(addIndicator(typelib::indCustomIndicator, "C"), automation::kOk);
    for (std::size_t i = 0; i < values.size(); ++i) {
      series("C").AppendRecord(kFirstDate + static_cast<double>(i), values[i]);
    }
    update();
  }
  // The visible records get exactly `pixels` pixels each.
  void setPixelsPerRecord(int pixels) {
    const int visible = control->m_lastVisible - control->m_firstVisible;
    control->m_plotWidth =
        pixels * visible + control->m_scaleWidth + control->RightDrawingSpacePixels;
  }
  int xOf(int position) { return static_cast<int>(panel(0).RecordToPixel(position, false)); }
  int yOf(double value) { return static_cast<int>(series("C").ValueToPixel(value)); }

  // Each line as MoveTo and LineTo draw it: (from x, from y, to x, to y).
  std::vector<std::vector<int>> segments() {
    dc.clear();
    PaintSeries(series("C"), dc);
    std::vector<std::vector<int>> out;
    canvas::Point at;
    for (const canvas::CanvasCall& call : dc.calls()) {
      if (call.name == "MoveTo") at = {call.args[0], call.args[1]};
      if (call.name == "LineTo") {
        out.push_back({at.x, at.y, call.args[0], call.args[1]});
        at = {call.args[0], call.args[1]};
      }
    }
    return out;
  }
  std::vector<canvas::Color> colours() {
    segments();
    std::vector<canvas::Color> out;
    for (const canvas::CanvasCall& call : dc.callsNamed("LineTo")) out.push_back(call.pen.color);
    return out;
  }

  canvas::RecordingCanvas dc{400, 300};
};

TEST_F(IndicatorPaintTest, WithTheScaleOnTheLeftTwoRecordsShowOneSegment) {
  show({1.0, 2.0});
  put(dispid::ScaleAlignment, {Variant(std::int32_t{1})});
  setPixelsPerRecord(40);
  const int x0 = control->m_scaleWidth + 5;
  ASSERT_EQ(xOf(1), x0);
  const int x1 = x0 + 40;
  // The first record starts from itself: a line of no length.
  EXPECT_EQ(segments(),
            (std::vector<std::vector<int>>{{x0, yOf(1), x0, yOf(1)}, {x1, yOf(2), x0, yOf(1)}}));

  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  canvas::ImageCanvas pixels(image);
  PaintSeries(series("C"), pixels);
  int coloured = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      const canvas::Color c = pixels.GetPixel(x, y);
      if (c == 0) continue;
      EXPECT_EQ(c, kNewSeriesColor) << x << "," << y;
      EXPECT_GE(x, x0) << y;
      EXPECT_LE(x, x1) << y;
      ++coloured;
    }
  }
  EXPECT_EQ(coloured, std::max(x1 - x0, std::abs(yOf(2) - yOf(1))));
  EXPECT_EQ(pixels.GetPixel(x0, yOf(1)), 0u);
}

TEST_F(IndicatorPaintTest, WithTheScaleOnTheRightTheFirstTwoRecordsDrawNothing) {
  show({1.0, 2.0, 3.0});
  setPixelsPerRecord(40);
  ASSERT_EQ(xOf(1), 0);
  EXPECT_EQ(segments(), (std::vector<std::vector<int>>{{80, yOf(3), 40, yOf(2)}}));
}

TEST_F(IndicatorPaintTest, MissingValuesBreakTheLine) {
  show({1.0, 2.0, kNull, 4.0, 5.0, 6.0});
  setPixelsPerRecord(20);
  // Record 1 reaches back to record 0 at x = 0, which draws nothing.
  EXPECT_EQ(segments(),
            (std::vector<std::vector<int>>{{80, yOf(5), 60, yOf(4)}, {100, yOf(6), 80, yOf(5)}}));
  const canvas::CanvasCall line = dc.callsNamed("LineTo")[0];
  EXPECT_EQ(line.pen, (canvas::Pen{canvas::PS_SOLID, 1, kNewSeriesColor}));
  // Nothing when the copy ends before the window starts, or when hidden.
  control->m_firstVisible = 7;
  control->m_lastVisible = 9;
  EXPECT_TRUE(segments().empty());
  control->m_firstVisible = 0;
  control->m_lastVisible = 6;
  series("C").m_visible = 0;
  EXPECT_TRUE(segments().empty());
}

TEST_F(IndicatorPaintTest, ColouredBySignWhenTheValuesCrossZeroElseByDirection) {
  show({-2.0, 0.0, 3.0, 3.0, 1.0});
  put(dispid::ScaleAlignment, {Variant(std::int32_t{1})});
  setPixelsPerRecord(20);
  put(dispid::UpColor, {Variant(kUp)});
  put(dispid::DownColor, {Variant(kDown)});
  EXPECT_EQ(colours(), std::vector<canvas::Color>(5, kNewSeriesColor));
  control->m_working.useLineSeriesUpDownColors = true;
  // The first record's line has no length and no pixel, but a pen all the same.
  EXPECT_EQ(colours(), (std::vector<canvas::Color>{kDown, kNewSeriesColor, kUp, kUp, kUp}));
  series("C").EditValueAt(0, 2.0);
  control->m_needsRecalc = 0;
  update();
  EXPECT_EQ(colours(),
            (std::vector<canvas::Color>{kNewSeriesColor, kDown, kUp, kNewSeriesColor, kDown}));
  // The indicator's own up colour, without the control's switch.
  control->m_working.useLineSeriesUpDownColors = false;
  series("C").m_upColor = 0x123456;
  EXPECT_EQ(colours()[2], 0x123456u);
}

TEST_F(IndicatorPaintTest, AHistogramDrawsEachValueFromTheZeroLevel) {
  show({2.0, -1.0, kNull, 3.0});
  series("C").m_indicatorType = typelib::indMACDHistogram;
  setPixelsPerRecord(20);
  const int zero = yOf(0.0);
  EXPECT_EQ(segments(),
            (std::vector<std::vector<int>>{
                {0, yOf(2), 0, zero}, {20, zero, 20, yOf(-1)}, {60, yOf(3), 60, zero}}));
}

TEST_F(IndicatorPaintTest, SelectionMarksKeep45PixelsApartAndSkipMissingValues) {
  std::vector<double> values;
  for (int i = 0; i < 30; ++i) values.push_back(i == 10 ? kNull : 10.0 + i % 5);
  show(values);
  setPixelsPerRecord(10);
  series("C").m_selected = 1;
  dc.clear();
  DrawSeriesSelection(series("C"), dc);
  std::vector<int> lefts;
  for (const canvas::CanvasCall& call : dc.callsNamed("Rectangle")) {
    lefts.push_back(call.args[0]);
    EXPECT_EQ(call.args[2] - call.args[0], 8);
  }
  // Records 4, 10, 16, 22 and 28: record 10 is missing, so 11 takes its mark.
  EXPECT_EQ(lefts, (std::vector<int>{37, 107, 167, 227, 287}));
  EXPECT_EQ(dc.GetROP2(), canvas::R2_COPYPEN);

  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  const QImage blank = image;
  canvas::ImageCanvas pixels(image);
  DrawSeriesSelection(series("C"), pixels);
  EXPECT_NE(image, blank);
  DrawSeriesSelection(series("C"), pixels);
  EXPECT_EQ(image, blank);
}

}  // namespace
}  // namespace plotvane::charttest
