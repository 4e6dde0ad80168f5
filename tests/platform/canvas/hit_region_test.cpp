/*
 * Checks regions built from two opposite corners: which points they hold, when they are empty and
 * how they take extreme coordinates. The ellipse is compared pixel by pixel with the one
 * ImageCanvas fills, so a change to only one of them fails here.
 */
#include "platform/canvas/hit_region.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/canvas/image_canvas.h"

namespace platform::canvas {
namespace {

TEST(HitRegionTest, RectanglesPutTheirCornersInOrderAndLeaveOutTheFarEdges) {
  const HitRegion region = HitRegion::rectangle(30, 40, 10, 20);
  EXPECT_EQ(region.box(), (Rect{10, 20, 30, 40}));
  EXPECT_TRUE(region.contains(10, 20));
  EXPECT_TRUE(region.contains(29, 39));
  EXPECT_FALSE(region.contains(30, 25));
  EXPECT_FALSE(region.contains(15, 40));
  EXPECT_FALSE(region.contains(9, 25));
  EXPECT_TRUE(HitRegion().isEmpty());
  EXPECT_FALSE(HitRegion().contains(0, 0));
  EXPECT_TRUE(HitRegion::rectangle(5, 5, 5, 50).isEmpty());
}

TEST(HitRegionTest, AnEllipseHoldsThePixelsThatTheEllipseFills) {
  QImage image(60, 50, QImage::Format_RGB32);
  image.fill(Qt::black);
  ImageCanvas dc(image, fixedChartFontMetrics());
  dc.SelectPen(Pen{PS_NULL, 1, 0});
  dc.SelectBrush(Brush::solid(0xFFFFFF));
  dc.Ellipse(50, 40, 7, 3);
  const HitRegion region = HitRegion::ellipse(50, 40, 7, 3);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the top byte, which is 0xFF even for a black RGB32 pixel.
      const bool filled = (image.pixel(x, y) & 0xFFFFFF) != 0;
      ASSERT_EQ(region.contains(x, y), filled) << x << "," << y;
    }
  }
  // Any corners are safe.
  const HitRegion huge = HitRegion::ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_TRUE(huge.contains(0, 0));
  // The box is 4000000000 wide, more than a 32-bit int holds; this point is in the box but outside
  // the curve.
  EXPECT_FALSE(huge.contains(-1999999999, -1999999999));
}

}  // namespace
}  // namespace platform::canvas
