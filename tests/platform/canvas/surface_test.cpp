// The images the chart is composed in and shown from: a surface's pixels and
// size, and the back buffer and front surface of a paint.
#include "platform/canvas/surface.h"

#include <gtest/gtest.h>

#include "platform/canvas/image_canvas.h"
#include "tests/support/qt_application.h"

namespace platform::canvas {
namespace {

TEST(CanvasSurface, PixelsAndSize) {
  Surface surface(5, 4);
  EXPECT_EQ(surface.pixel(4, 3), 0u);  // a new surface is black
  EXPECT_EQ(surface.pixel(5, 3), kInvalidColor);
  EXPECT_EQ(surface.pixel(-1, 0), kInvalidColor);
  EXPECT_EQ(surface.image().format(), QImage::Format_RGB32);
  surface.resize(0, 7);
  EXPECT_TRUE(surface.isNull());
  EXPECT_EQ(surface.pixel(0, 0), kInvalidColor);
  ImageCanvas canvas(surface.image());
  canvas.Rectangle(0, 0, 10, 10);  // nothing to draw on, nothing happens
  EXPECT_EQ(canvas.GetClipBox(), Rect{});
}

TEST(CanvasPaintBuffers, BackBufferAndFrontSurface) {
  kesto::testing::ensureQtApplication();
  PaintBuffers buffers;
  EXPECT_EQ(buffers.backCanvas(), nullptr);
  buffers.resizeFront(30, 20);
  buffers.copyToFront(Rect{0, 0, 30, 20});  // no back buffer yet: nothing
  EXPECT_EQ(buffers.front().pixel(3, 3), 0u);

  ImageCanvas& back = buffers.recreateBackBuffer(30, 20, TRANSPARENT);
  EXPECT_EQ(&back, buffers.backCanvas());
  EXPECT_EQ(back.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(buffers.backBuffer().width(), 30);
  EXPECT_EQ(buffers.backBuffer().pixel(29, 19), 0u);
  back.FillSolidRect(Rect{0, 0, 30, 20}, 0x202020);

  buffers.copyToFront(Rect{5, 5, 10, 10});
  EXPECT_EQ(buffers.front().pixel(5, 5), 0x202020u);
  EXPECT_EQ(buffers.front().pixel(10, 10), 0u);
  buffers.copyToFront(Rect{0, 0, 30, 20});
  EXPECT_EQ(buffers.front().image(), buffers.backBuffer().image());

  // Each front canvas starts afresh, as a window's device context does.
  auto window = buffers.frontCanvas();
  window->SetROP2(R2_NOT);
  window->MoveTo(0, 3);
  window->LineTo(30, 3);
  EXPECT_EQ(buffers.front().pixel(7, 3), 0xDFDFDFu);
  EXPECT_EQ(buffers.frontCanvas()->GetROP2(), R2_COPYPEN);

  // At the same size the back buffer's memory is used again, black again, under
  // a new canvas; a copy taken of the old picture keeps it.
  const QImage picture = buffers.backBuffer().image();
  back.FillSolidRect(Rect{0, 0, 30, 20}, 0x303030);
  ImageCanvas& same = buffers.recreateBackBuffer(30, 20);
  EXPECT_EQ(same.GetBkMode(), OPAQUE);
  EXPECT_EQ(buffers.backBuffer().pixel(4, 4), 0u);
  EXPECT_EQ(fromQRgb(picture.pixel(4, 4)), 0x202020u);
  same.FillSolidRect(Rect{0, 0, 30, 20}, 0x404040);
  const uchar* memory = buffers.backBuffer().image().constBits();
  buffers.recreateBackBuffer(30, 20);
  EXPECT_EQ(buffers.backBuffer().image().constBits(), memory);

  // A new back buffer is black again and its canvas is new.
  ImageCanvas& again = buffers.recreateBackBuffer(12, 8);
  EXPECT_EQ(again.GetBkMode(), OPAQUE);
  EXPECT_EQ(buffers.backBuffer().pixel(3, 3), 0u);
  EXPECT_EQ(buffers.backBuffer().width(), 12);
}

}  // namespace
}  // namespace platform::canvas
