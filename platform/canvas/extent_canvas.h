// A canvas that keeps no pixels and notes only which of them its figures would
// change: the rectangle around them (clipped as any canvas clips). What is drawn
// on a window outside painting is measured with it, so that the window shows
// again just the pixels that changed.
#pragma once

#include <string_view>

#include "platform/canvas/canvas.h"

namespace platform::canvas {

class ExtentCanvas final : public Canvas {
public:
  ExtentCanvas(int width, int height, const FontMetrics& metrics);

  int width() const override { return m_width; }
  int height() const override { return m_height; }

  // The rectangle around every pixel the figures drawn so far would change; empty
  // while none would.
  Rect touched() const { return m_touched; }

protected:
  bool hasPixels() const override { return true; }
  void applySpan(int y, int x0, int x1, PixelOp op, Color color) override;
  Color readPixel(int, int) const override { return 0; }
  // A text's whole cell, with a pixel around it for the glyphs' overhang.
  void renderText(int x, int y, std::string_view text, const ClipRegion& clip) override;
  void copyPixels(const QImage& source, const Rect& destination, int sourceX, int sourceY) override;

private:
  void note(Rect rect);

  int m_width;
  int m_height;
  Rect m_touched;
};

}  // namespace platform::canvas
