/*
 * Checks a canvas that paints nothing and instead logs its calls, each with its arguments and the
 * pen, brush, raster operation or text colour in force at that moment. The tests make calls, then
 * pick entries out by name or position, or compare their text form. Saved state, clipping and text
 * measuring still have to work, because callers read their results back.
 */
#include "platform/canvas/recording_canvas.h"

#include <gtest/gtest.h>

#include <climits>

namespace platform::canvas {
namespace {

using Args = std::vector<int>;
using Colors = std::vector<Color>;

TEST(RecordingCanvas, LogsFiguresWithTheirArgumentsAndState) {
  RecordingCanvas dc;
  dc.SelectPen(Pen{PS_DOT, 1, 0x0000FF});
  dc.MoveTo(1, 2);
  dc.LineTo(30, 4);
  dc.SelectBrush(Brush::solid(0x00FF00));
  dc.Rectangle(5, 6, 7, 8);
  dc.SetROP2(R2_NOT);
  dc.Rectangle(-3, INT_MIN, INT_MAX, 9);
  dc.SetROP2(R2_COPYPEN);
  dc.SelectBrush(Brush::solid(0xFF0000));
  dc.PatBlt(10, 20, 5, -6, PATINVERT);
  dc.SetPixel(3, 3, 0x123456);

  const auto lines = dc.callsNamed("LineTo");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].args, (Args{30, 4}));
  EXPECT_EQ(lines[0].pen, (Pen{PS_DOT, 1, 0x0000FF}));

  const auto rectangles = dc.callsNamed("Rectangle");
  ASSERT_EQ(rectangles.size(), 2u);
  EXPECT_EQ(rectangles[0].args, (Args{5, 6, 7, 8}));
  EXPECT_EQ(rectangles[0].brush, Brush::solid(0x00FF00));
  // This rectangle was logged before SetROP2(R2_NOT), so its entry must keep the earlier mode:
  // state is held per call, not looked up when the log is read.
  EXPECT_EQ(rectangles[0].rop2, R2_COPYPEN);
  EXPECT_EQ(rectangles[1].args, (Args{-3, INT_MIN, INT_MAX, 9}));
  EXPECT_EQ(rectangles[1].rop2, R2_NOT);

  const auto boxes = dc.callsNamed("PatBlt");
  ASSERT_EQ(boxes.size(), 1u);
  // The raster operation follows the four coordinates as a fifth argument, and the negative height
  // is kept as passed, not turned into a normal rectangle.
  EXPECT_EQ(boxes[0].args, (Args{10, 20, 5, -6, static_cast<int>(PATINVERT)}));
  EXPECT_EQ(boxes[0].brush.color, 0xFF0000u);

  EXPECT_EQ(dc.callsNamed("SetPixel")[0].colors, (Colors{0x123456}));
  EXPECT_EQ(dc.GetPixel(3, 3), kInvalidColor);  // nothing is drawn

  // The brush is white because none had been selected when the line was drawn. The raster
  // operation is named only in the second text, where it is not R2_COPYPEN.
  EXPECT_EQ(describe(lines[0]), "LineTo 30 4 pen=2/1/0x0000FF brush=0xFFFFFF");
  EXPECT_EQ(describe(rectangles[1]),
            "Rectangle -3 -2147483648 2147483647 9 pen=2/1/0x0000FF brush=0x00FF00 R2_NOT");
  EXPECT_EQ(dc.log().substr(0, 21), "SelectPen 2 1 0x0000F");

  dc.clear();
  EXPECT_TRUE(dc.calls().empty());
}

TEST(RecordingCanvas, CompositeCallsAreLoggedOnceAsMade) {
  RecordingCanvas dc;
  dc.Draw3dRect(Rect{10, 20, 50, 80}, 0xF0F0F0, 0x969696);
  // A stop area that runs upwards draws nothing, but the call is there to check.
  dc.GradientFillVertical(0xFFFFFF, 0x0000FF, 10, 300, 50, 299);
  dc.GradientFillHorizontal(0x00FF00, 0x505050, 1, 2, 3, 4);
  Rect r{0, 0, 100, 20};
  dc.DrawText("ABC = 12.50", r, DT_WORDBREAK);

  // Four calls, four entries: logging the steps that a frame or gradient might be built from would
  // raise the count and shift the indexes below.
  ASSERT_EQ(dc.calls().size(), 4u);
  const auto& frame = dc.calls()[0];
  EXPECT_EQ(frame.name, "Draw3dRect");
  EXPECT_EQ(frame.args, (Args{10, 20, 50, 80}));
  EXPECT_EQ(frame.colors, (Colors{0xF0F0F0, 0x969696}));
  const auto& stop = dc.calls()[1];
  EXPECT_EQ(stop.name, "GradientFillVertical");
  EXPECT_EQ(stop.args, (Args{10, 300, 50, 299}));
  EXPECT_EQ(stop.colors, (Colors{0xFFFFFF, 0x0000FF}));
  EXPECT_EQ(dc.calls()[2].name, "GradientFillHorizontal");
  const auto& text = dc.calls()[3];
  EXPECT_EQ(text.name, "DrawText");
  EXPECT_EQ(text.args, (Args{0, 0, 100, 20}));
  EXPECT_EQ(text.text, "ABC = 12.50");
  EXPECT_EQ(text.format, DT_WORDBREAK);
}

TEST(RecordingCanvas, KeepsStateAndClipLikeAnyCanvas) {
  RecordingCanvas dc(600, 240);
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 600, 240}));
  const int saved = dc.SaveDC();
  EXPECT_EQ(saved, 1);
  // A panel's plot area: the value scale on the right and the strips above and
  // below it cut away.
  dc.ExcludeClipRect(Rect{540, 0, 600, 220});
  dc.ExcludeClipRect(0, 0, 600, 10);
  dc.ExcludeClipRect(0, 220, 600, 240);
  // The first exclusion stops at y 220, so the corner from (540, 220) to (600, 240) keeps the box
  // 600 wide until the bottom strip is cut too.
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 10, 540, 220}));
  dc.SetTextColor(0x0000FF);
  dc.TextOut(1, 2, "x");
  EXPECT_EQ(dc.callsNamed("TextOut")[0].textColor, 0x0000FFu);
  EXPECT_TRUE(dc.RestoreDC(saved));
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 600, 240}));
  EXPECT_EQ(dc.GetTextColor(), 0u);

  const auto exclusions = dc.callsNamed("ExcludeClipRect");
  ASSERT_EQ(exclusions.size(), 3u);
  EXPECT_EQ(exclusions[0].args, (Args{540, 0, 600, 220}));
  // SaveDC has no parameters; the logged 1 is the level it returned, which matches the argument of
  // RestoreDC.
  EXPECT_EQ(dc.callsNamed("SaveDC")[0].args, (Args{1}));
  EXPECT_EQ(dc.callsNamed("RestoreDC")[0].args, (Args{1}));
}

TEST(RecordingCanvas, MeasuresTextWithFixedMetrics) {
  RecordingCanvas chart;
  EXPECT_EQ(chart.GetTextExtent("12.50"), (Size{30, 12}));
  EXPECT_EQ(chart.GetTextMetrics(), (TextMetrics{12, 10, 2, 5}));
  EXPECT_EQ(chart.GetTextExtent("Mär"), (Size{18, 12}));  // characters, not bytes

  const FixedFontMetrics wide(9, 7, 15, 12);
  RecordingCanvas other(100, 100, wide);
  EXPECT_EQ(other.GetTextExtent("12.50"), (Size{45, 15}));
  EXPECT_EQ(other.GetTextMetrics().averageCharWidth, 7);
  Rect r{0, 0, 20, 100};
  // Only two 9-wide characters fit in 20, so each word takes a line: 3 lines of 15 give 45, and
  // the rectangle shrinks to the 18 of a word.
  EXPECT_EQ(other.DrawText("12 34 56", r, DT_WORDBREAK | DT_CALCRECT), 45);
  EXPECT_EQ(r, (Rect{0, 0, 18, 45}));
}

}  // namespace
}  // namespace platform::canvas
