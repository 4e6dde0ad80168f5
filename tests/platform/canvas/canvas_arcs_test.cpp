// The whole-ellipse arc and the ellipse-region fill of the canvas, which the
// chart's box studies draw their ellipses and arcs with.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_arcs.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/canvas/surface.h"
#include "tests/support/qt_application.h"

namespace platform::canvas {
namespace {

using ArcPixels = std::set<std::pair<int, int>>;

// Colours hold blue in the high byte and red in the low one, so 0x302010 is red 0x10, green 0x20,
// blue 0x30. The three values differ, which lets a test tell background, pen and brush pixels
// apart.
constexpr Color kArcBack = 0x302010;
constexpr Color kArcPen = 0x0000FF;
constexpr Color kArcFill = 0x00FF00;

// Everything goes through drawn(), which turns a drawing into a set of coordinates. Two ways of
// drawing a figure are then compared as sets, whatever colours they used.
class CanvasArcTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kesto::testing::ensureQtApplication(); }

  // The pixels that a drawing changes on a fresh 60 x 50 image.
  template <typename Draw>
  static ArcPixels drawn(Draw draw, Color only = kInvalidColor) {
    // A new surface for each call keeps one drawing from showing through in the next, so the sets
    // can be compared directly.
    Surface surface(60, 50);
    surface.image().fill(toQRgb(kArcBack));
    ImageCanvas canvas(surface.image());
    canvas.SelectPen(Pen{PS_SOLID, 1, kArcPen});
    canvas.SelectBrush(Brush::solid(kArcFill));
    draw(canvas);
    ArcPixels result;
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        const Color c = surface.pixel(x, y);
        // With the default `only`, each pixel that differs from the background counts; otherwise
        // just those of the given colour. A drawing in kArcBack itself would go unnoticed.
        if (c != kArcBack && (only == kInvalidColor || c == only)) result.insert({x, y});
      }
    }
    return result;
  }
};

TEST_F(CanvasArcTest, ArcIsTheEllipseOutlineAndLeavesTheInside) {
  // Start and end are the same point, (45, 40), which asks for the whole ellipse and not for an
  // empty arc.
  const ArcPixels arc = drawn([](Canvas& c) { Arc(c, 5, 4, 45, 40, 45, 40); });
  const ArcPixels frame = drawn(
      [](Canvas& c) {
        c.SelectBrush(Brush::null());
        c.Ellipse(5, 4, 45, 40);
      },
      kArcPen);
  ASSERT_FALSE(arc.empty());
  EXPECT_EQ(arc, frame);
  EXPECT_EQ(arc.count({25, 22}), 0u);  // the centre stays as it was
  // Wide pens make a wider ring, as the ellipse's frame does.
  const ArcPixels wide = drawn([](Canvas& c) {
    c.SelectPen(Pen{PS_SOLID, 3, kArcPen});
    Arc(c, 5, 4, 45, 40, 45, 40);
  });
  EXPECT_GT(wide.size(), arc.size());
  EXPECT_TRUE(drawn([](Canvas& c) {
                c.SelectPen(Pen{PS_NULL, 1, 0});
                Arc(c, 5, 4, 45, 40, 45, 40);
              }).empty());
}

TEST_F(CanvasArcTest, EllipseRegionFillsTheInsideWithoutAFrame) {
  const ArcPixels filled = drawn([](Canvas& c) {
    FillEllipseRegion(c, Rect{5, 4, 45, 40}, Brush::solid(kArcFill));
  });
  const ArcPixels inside = drawn([](Canvas& c) {
    c.SelectPen(Pen{PS_NULL, 1, 0});
    c.Ellipse(5, 4, 45, 40);
  });
  EXPECT_EQ(filled, inside);
  // The same fill again, this time counting fill-coloured pixels only. Equal sets mean that no
  // pixel took the pen's colour.
  EXPECT_EQ(filled, drawn(
                        [](Canvas& c) {
                          FillEllipseRegion(c, Rect{5, 4, 45, 40}, Brush::solid(kArcFill));
                        },
                        kArcFill));
  EXPECT_EQ(filled.count({25, 22}), 1u);
  EXPECT_EQ(filled.count({5, 4}), 0u);  // the box's corner lies outside the ellipse
  // Corners in either order cover the same region; the selected pen and brush stay.
  EXPECT_EQ(filled, drawn([](Canvas& c) {
              FillEllipseRegion(c, Rect{45, 40, 5, 4}, Brush::solid(kArcFill));
              // Checked inside the drawing because the canvas is local to drawn() and is gone once
              // that returns.
              EXPECT_EQ(c.GetPen(), (Pen{PS_SOLID, 1, kArcPen}));
              EXPECT_EQ(c.GetBrush(), Brush::solid(kArcFill));
            }));
  EXPECT_TRUE(drawn([](Canvas& c) {
                FillEllipseRegion(c, Rect{5, 4, 45, 40}, Brush::null());
              }).empty());
}

TEST_F(CanvasArcTest, InvertedTwiceLeavesNoTraceAndFarFiguresAreSafe) {
  const ArcPixels none = drawn([](Canvas& c) {
    c.SetROP2(R2_NOT);
    for (int i = 0; i < 2; ++i) {
      Arc(c, 3, 2, 50, 47, 50, 47);
      FillEllipseRegion(c, Rect{10, 10, 30, 25}, Brush::solid(kArcFill));
      // The box is 4,000,000,000 wide, more than an int holds. Like the other two figures it is
      // drawn twice, so whatever it inverts must be inverted back.
      Arc(c, -2000000000, -2000000000, 2000000000, 2000000000, 0, 0);
    }
  });
  EXPECT_TRUE(none.empty());
}

TEST_F(CanvasArcTest, TheCanvasKeepsItsPenAndBrush) {
  RecordingCanvas canvas(100, 100);
  canvas.SelectPen(Pen{PS_DOT, 2, kArcPen});
  canvas.SelectBrush(Brush::solid(kArcFill));
  Arc(canvas, 1, 2, 30, 40, 30, 40);
  FillEllipseRegion(canvas, Rect{1, 2, 30, 40}, Brush::solid(0x123456));
  EXPECT_EQ(canvas.GetPen(), (Pen{PS_DOT, 2, kArcPen}));
  EXPECT_EQ(canvas.GetBrush(), Brush::solid(kArcFill));
  // Both functions end in one Ellipse call, and each recorded call carries the pen and brush in
  // force at that moment: the arc swaps in a null brush, the region a null pen.
  const std::vector<CanvasCall> ellipses = canvas.callsNamed("Ellipse");
  ASSERT_EQ(ellipses.size(), 2u);
  EXPECT_TRUE(ellipses[0].brush.isNull());
  EXPECT_EQ(ellipses[0].pen, (Pen{PS_DOT, 2, kArcPen}));
  EXPECT_TRUE(ellipses[1].pen.isNull());
  EXPECT_EQ(ellipses[1].brush, Brush::solid(0x123456));
}

}  // namespace
}  // namespace platform::canvas
