// The painting of price series: the geometry of bars and candles, and Darvas
// boxes. Painting is checked call by call on a recording canvas.
#include "chartcontrol/paint/price_series_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/canvas/image_canvas.h"
#include "tests/chartcontrol/paint/price_series_fixture.h"

namespace plotvane::charttest {
namespace {

TEST_F(PriceSeriesTest, HalfWidthsFollowTheRecordSpacingAndBarWidth) {
  build(typelib::stStockBarChart, kThreeCandles);
  struct Case {
    int pixels;
    std::int32_t barWidth;
    double bars;
  };
  for (const Case& c : {Case{11, 1, 5.5}, Case{11, 7, 2.5}, Case{16, 7, 5.0}, Case{60, 1, 20.0}}) {
    setPixelsPerRecord(c.pixels);
    put(dispid::BarWidth, {Variant(c.barWidth)});
    paintClose(dc);
    EXPECT_DOUBLE_EQ(closePainter().HalfWidth(), c.bars) << c.pixels << "/" << c.barWidth;
  }
}

TEST_F(PriceSeriesTest, BarsDrawTheRangeAndTheOpenAndCloseTicksInTheirColours) {
  build(typelib::stStockBarChart, kThreeCandles);
  setPixelsPerRecord(11);
  paintClose(dc);
  const std::vector<std::vector<int>> segments = segmentsOf(dc);
  ASSERT_EQ(segments.size(), 9u);
  // The falling bar at x = 11: high 130, low 110, open 120, close 119.
  const int x = xOf(2);
  EXPECT_EQ(segments[3], (std::vector<int>{x, 150, x, 170}));
  EXPECT_EQ(segments[4], (std::vector<int>{x, 160, x - 6, 160}));  // x - 5.5, truncated
  EXPECT_EQ(segments[5], (std::vector<int>{x, 161, x + 5, 161}));
  const std::vector<canvas::CanvasCall> lines = dc.callsNamed("LineTo");
  EXPECT_EQ(lines[0].pen.color, static_cast<canvas::Color>(kUp));
  EXPECT_EQ(lines[3].pen.color, static_cast<canvas::Color>(kDown));
  EXPECT_EQ(lines[6].pen.color, static_cast<canvas::Color>(kUp));  // open = close counts as rising

  // High-low-close bars have no open tick and keep the series colour.
  series("ES.close").m_type = typelib::stStockBarChartHLC;
  paintClose(dc);
  EXPECT_EQ(segmentsOf(dc).size(), 6u);
  EXPECT_EQ(dc.callsNamed("LineTo")[0].pen.color, 0x0000FFu);
}

TEST_F(PriceSeriesTest, CandleBodiesTakeTheirWidthFromTheHalfWidthAndBarWidth) {
  build(typelib::stCandleChart, kThreeCandles);
  struct Case {
    int pixels;
    std::int32_t barWidth;
    int left;  // body edges around the wick
    int right;
  };
  for (const Case& c : {Case{11, 1, 5, 5},     // ceil(5.5 x 0.75) = 5, odd like 1
                        Case{11, 7, 4, 4},     // ceil(1.875) = 2, made odd: 1, plus 3
                        Case{16, 7, 6, 6},     // ceil(3.75) = 4, made odd: 3, plus 3
                        Case{60, 1, 15, 15}})  // 20 (the cap) x 0.75
  {
    setPixelsPerRecord(c.pixels);
    put(dispid::BarWidth, {Variant(c.barWidth)});
    paintClose(dc);
    const std::vector<std::vector<int>> fills = argsOf(dc, "FillRect");
    ASSERT_FALSE(fills.empty());
    const int x = xOf(1);
    EXPECT_EQ(fills[0][0], x - c.left) << c.pixels << "/" << c.barWidth;
    EXPECT_EQ(fills[0][2], x + c.right) << c.pixels << "/" << c.barWidth;
  }
}

TEST_F(PriceSeriesTest, RisingFallingAndFlatCandles) {
  build(typelib::stCandleChart, kThreeCandles);
  setPixelsPerRecord(11);
  paintClose(dc);
  const int x1 = xOf(1);
  const int x2 = xOf(2);
  const int x3 = xOf(3);

  // Rising: the body filled in the up colour only.
  const std::vector<canvas::CanvasCall> fills = dc.callsNamed("FillRect");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].args, (std::vector<int>{x1 - 5, 130, x1 + 5, 180}));
  EXPECT_EQ(fills[0].colors[0], static_cast<canvas::Color>(kUp));
  // Falling, open and close 1 pixel apart: a body 3 pixels tall, framed by the
  // pen and filled in the down colour.
  const std::vector<canvas::CanvasCall> frames = dc.callsNamed("Rectangle");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].args, (std::vector<int>{x2 - 5, 160, x2 + 5, 163}));
  EXPECT_EQ(fills[1].args, frames[0].args);
  EXPECT_EQ(fills[1].colors[0], static_cast<canvas::Color>(kDown));
  // Flat: a frame 1 pixel high in the series colour, with nothing inside.
  EXPECT_EQ(frames[1].args, (std::vector<int>{x3 - 5, 229, x3 + 5, 230}));
  EXPECT_EQ(frames[1].pen.color, 0x0000FFu);
  EXPECT_TRUE(frames[1].brush.isNull());
  // The wicks, inside the panel's clip.
  EXPECT_EQ(segmentsOf(dc).front(), (std::vector<int>{x1, 2, x1, 280}));
  EXPECT_EQ(argsOf(dc, "ExcludeClipRect").size(), 3u);
  EXPECT_EQ(dc.callsNamed("SaveDC").size(), dc.callsNamed("RestoreDC").size());
}

TEST_F(PriceSeriesTest, OutlinesAndThreeDBodies) {
  build(typelib::stCandleChart, kThreeCandles);
  setPixelsPerRecord(11);
  control->m_working.candleUpOutlineColor = 0x112233;
  control->m_working.candleDownOutlineColor = -1;
  paintClose(dc);
  const std::vector<canvas::CanvasCall> outlines = dc.callsNamed("Draw3dRect");
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].colors, (std::vector<canvas::Color>{0x112233, 0x112233}));

  control->m_working.threeDStyle = true;
  paintClose(dc);
  const std::vector<canvas::CanvasCall> gradients = dc.callsNamed("GradientFillHorizontal");
  ASSERT_EQ(gradients.size(), 3u);
  EXPECT_EQ(gradients[0].colors,
            (std::vector<canvas::Color>{static_cast<canvas::Color>(kUp), 0x505050}));
  EXPECT_EQ(gradients[2].colors[0], 0x0000FFu);  // the flat body in the series colour
}

TEST_F(PriceSeriesTest, ARecordColouredOnItsOwnKeepsItsOutlineRule) {
  build(typelib::stCandleChart, kThreeCandles);
  setPixelsPerRecord(11);
  control->m_barColorSeries = "es.CLOSE";
  control->m_barColors = {-1, 0xABCDEF, -1};
  control->m_working.candleUpOutlineColor = 0x111111;
  control->m_working.candleDownOutlineColor = 0x222222;
  paintClose(dc);
  // The falling record takes its own colour, framed by the pen first, and the
  // outline of rising candles.
  const std::vector<canvas::CanvasCall> fills = dc.callsNamed("FillRect");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1].colors[0], 0xABCDEFu);
  EXPECT_EQ(dc.callsNamed("Rectangle")[0].args, fills[1].args);
  const std::vector<canvas::CanvasCall> outlines = dc.callsNamed("Draw3dRect");
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(outlines[0].colors[0], 0x111111u);  // the rising candle
  EXPECT_EQ(outlines[1].colors[0], 0x111111u);  // the coloured falling one
}

TEST_F(PriceSeriesTest, OnlyTheCloseSeriesDrawsAndOtherStylesGoToTheirRenderers) {
  build(typelib::stCandleChart, kThreeCandles);
  PaintSeries(series("ES.high"), dc);
  EXPECT_TRUE(dc.calls().empty());
  // Renko and three line break draw boxes; the equivolume styles need a volume
  // series, which this group lacks; a style past 7 draws nothing.
  struct Case {
    std::int32_t style;
    bool draws;
  };
  for (const Case c :
       {Case{2, true}, Case{4, true}, Case{5, false}, Case{7, false}, Case{8, false}}) {
    control->m_priceSeries = nullptr;
    control->m_working.priceStyle = c.style;
    paintClose(dc);
    EXPECT_EQ(!dc.callsNamed("FillRect").empty(), c.draws) << c.style;
    EXPECT_EQ(control->m_priceSeries, c.style <= 7 ? &close() : nullptr) << c.style;
  }
}

// ---------------------------------------------------------------------------
// Darvas boxes

class DarvasBoxTest : public PriceSeriesTest {
public:
  void buildBoxes(std::size_t records) {
    const double highs[] = {10, 9, 9.5, 9.5, 11, 11};
    const double lows[] = {9, 8, 8.5, 8.5, 10, 10};
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < records; ++i) {
      const double mid = (highs[i] + lows[i]) / 2;
      bars.push_back({mid, highs[i], lows[i], mid});
    }
    build(typelib::stCandleChart, bars);
    put(dispid::DarvasBoxes, {Variant::boolean(true)});
    put(dispid::DarvasStopPercent, {Variant(0.01)});
    setPixelsPerRecord(20);
    paintClose(dc);
  }
  int y(double value) { return yOf("ES.close", value); }
};

TEST_F(DarvasBoxTest, ABoxCompleteAfterThreeRecordsIsDrawnWhenBrokenOut) {
  buildBoxes(6);
  const std::vector<canvas::CanvasCall> boxes = dc.callsNamed("PatBlt");
  ASSERT_EQ(boxes.size(), 1u);
  const int x1 = xOf(1);
  const int x5 = xOf(5);
  EXPECT_EQ(boxes[0].args, (std::vector<int>{x1, y(10), x5 - x1, y(8) - y(10),
                                             static_cast<int>(canvas::PATINVERT)}));
  EXPECT_EQ(boxes[0].brush.color, 0xFF0000u);
  const std::vector<canvas::CanvasCall> frames = dc.callsNamed("Draw3dRect");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].args, (std::vector<int>{x1, y(10), x5, y(8)}));
  EXPECT_EQ(frames[0].colors, (std::vector<canvas::Color>{0xF0F0F0, 0x969696}));

  const std::vector<canvas::CanvasCall> stops = dc.callsNamed("GradientFillVertical");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].args, (std::vector<int>{x1, y(8), x5, y(8 - 8 * 0.01)}));
  EXPECT_EQ(stops[0].colors, (std::vector<canvas::Color>{0xFFFFFF, 0x0000FF}));
  // The box begun at record 5 has no bottom at record 6: its stop area runs from
  // y(-1) to y(-0.99), upwards, and draws nothing.
  EXPECT_EQ(stops[1].args, (std::vector<int>{x5, y(-1), xOf(6) + 2, y(-1 + 1 * 0.01)}));
  EXPECT_GT(stops[1].args[1], stops[1].args[3]);
  EXPECT_EQ(dc.callsNamed("SaveDC").size(), dc.callsNamed("RestoreDC").size());
}

TEST_F(DarvasBoxTest, ABoxCompleteAtTheLastRecordReachesTwoPixelsFurther) {
  buildBoxes(5);
  const std::vector<canvas::CanvasCall> boxes = dc.callsNamed("PatBlt");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].args[0], xOf(1));
  EXPECT_EQ(boxes[0].args[0] + boxes[0].args[2], xOf(5) + 2);
  EXPECT_EQ(boxes[0].brush.color, 0xFF0000u);
}

TEST_F(DarvasBoxTest, DrawnTwiceTheBoxesLeaveTheImageAsItWas) {
  buildBoxes(6);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::black);
  canvas::ImageCanvas pixels(image);
  closePainter().DrawDarvasBoxes(pixels);
  const QImage once = image.copy();
  EXPECT_NE(once.pixel(xOf(3), y(9)), qRgb(0, 0, 0));
  closePainter().DrawDarvasBoxes(pixels);
  // The frame and stop area are drawn over; inside them the box inverts back.
  EXPECT_EQ(image.pixel(xOf(3), y(9)), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace plotvane::charttest
