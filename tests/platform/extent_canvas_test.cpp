#include "platform/canvas/extent_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/font_metrics.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"
#include "tests/support/qt_application.h"

namespace platform::canvas {
namespace {

constexpr Color kExtentBack = 0x405060;

// The rectangle around the pixels a drawing changes on a fresh image, found by
// comparing every pixel, next to the extent the same drawing leaves on an
// ExtentCanvas.
struct ExtentAndPixels {
  Rect changed;
  Rect extent;
};

ExtentAndPixels measureBoth(const std::function<void(Canvas&)>& draw) {
  Surface surface(120, 90);
  surface.image().fill(toQRgb(kExtentBack));
  ImageCanvas image(surface.image(), fixedChartFontMetrics());
  ExtentCanvas extent(120, 90, fixedChartFontMetrics());
  for (Canvas* dc : {static_cast<Canvas*>(&image), static_cast<Canvas*>(&extent)}) {
    dc->SetROP2(R2_NOT);
    draw(*dc);
  }
  ExtentAndPixels result{{}, extent.touched()};
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.pixel(x, y) == kExtentBack) continue;
      Rect& r = result.changed;
      if (r.isEmpty()) {
        r = {x, y, x + 1, y + 1};
      } else {
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
             std::max(r.bottom, y + 1)};
      }
    }
  }
  return result;
}

class ExtentCanvasTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kesto::testing::ensureQtApplication(); }
};

// Figures drawn the way drag outlines are: inverted lines and ellipses, frames
// and pattern blocks, clipped or reaching off the surface. The extent is exactly
// the rectangle around the changed pixels.
TEST_F(ExtentCanvasTest, IsTheRectangleAroundTheChangedPixels) {
  struct Case {
    std::string name;
    std::function<void(Canvas&)> draw;
    // Worked out by hand where the pixel rules make it plain; the pixels changed
    // are the truth in every case.
    std::optional<Rect> expected;
  };
  const std::vector<Case> cases = {
      {"a falling line, its last point left out",
       [](Canvas& dc) {
         dc.MoveTo(10, 20);
         dc.LineTo(40, 35);
       },
       std::nullopt},
      {"a line off the surface's right edge",
       [](Canvas& dc) {
         dc.MoveTo(100, 5);
         dc.LineTo(300, 5);
       },
       Rect{100, 5, 120, 6}},
      {"a line clipped to a panel's rows",
       [](Canvas& dc) {
         dc.ExcludeClipRect(0, 0, 120, 30);
         dc.ExcludeClipRect(0, 60, 120, 90);
         dc.MoveTo(50, 0);
         dc.LineTo(50, 89);
       },
       Rect{50, 30, 51, 60}},
      {"an inverted frame of 2-pixel sides",
       [](Canvas& dc) {
         dc.DrawDragRect({20, 10, 70, 40}, {2, 2}, nullptr, {2, 2}, nullptr, nullptr);
       },
       Rect{20, 10, 70, 40}},
      {"two pattern blocks far apart",
       [](Canvas& dc) {
         dc.SelectBrush(Brush::solid(0xFFFFFF));
         dc.PatBlt(5, 6, 4, 2, PATINVERT);
         dc.PatBlt(90, 70, 3, 5, PATINVERT);
       },
       Rect{5, 6, 93, 75}},
      {"an ellipse's outline",
       [](Canvas& dc) {
         dc.SelectBrush(Brush::null());
         dc.Ellipse(30, 20, 80, 60);
       },
       std::nullopt},
      {"a figure wholly outside the clip",
       [](Canvas& dc) {
         dc.IntersectClipRect(Rect{0, 0, 20, 20});
         dc.MoveTo(40, 40);
         dc.LineTo(80, 50);
       },
       Rect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExtentAndPixels m = measureBoth(c.draw);
    if (c.expected) {
      EXPECT_EQ(m.changed, *c.expected);
    }
    EXPECT_EQ(m.extent, m.changed);
  }
}

// A text's glyphs lie inside its cell: the extent holds every pixel they change.
TEST_F(ExtentCanvasTest, HoldsATextsGlyphs) {
  const ExtentAndPixels m = measureBoth([](Canvas& dc) {
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(30, 40, "61.8%");
  });
  ASSERT_FALSE(m.changed.isEmpty());
  EXPECT_LE(m.extent.left, m.changed.left);
  EXPECT_LE(m.extent.top, m.changed.top);
  EXPECT_GE(m.extent.right, m.changed.right);
  EXPECT_GE(m.extent.bottom, m.changed.bottom);
}

}  // namespace
}  // namespace platform::canvas
