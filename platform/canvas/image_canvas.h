// A canvas that draws into a QImage of 32-bit RGB pixels: the chart's back
// buffer and the surface its window shows. Figures are rasterised by the
// canvas' own pixel rules; text is drawn by Qt in the pinned fonts of qt_font.h.
#pragma once

#include <QImage>

#include "platform/canvas/canvas.h"

namespace platform::canvas {

// Pixel conversions between 0x00BBGGRR and Qt's 0xAARRGGBB.
QRgb toQRgb(Color color);
Color fromQRgb(QRgb pixel);

class ImageCanvas final : public Canvas {
public:
  // How figures reach the image: straight into its rows (the bits pointer and
  // stride, taken once per figure), or span by span through applySpan as a
  // canvas without rows of its own draws. Both give the same pixels; the second
  // is the reference the first is checked against.
  enum class PixelAccess { Direct, SpanBySpan };

  // Draws on the image, which must outlive the canvas; an image of another
  // format is converted to Format_RGB32 first. Text needs a GUI application
  // (fontsAvailable()); without one it is measured but not drawn.
  explicit ImageCanvas(QImage& image, const FontMetrics& metrics = renderedFontMetrics(),
                       PixelAccess access = PixelAccess::Direct);

  int width() const override { return m_image->width(); }
  int height() const override { return m_image->height(); }
  QImage& image() { return *m_image; }
  const QImage& image() const { return *m_image; }

protected:
  bool hasPixels() const override { return !m_image->isNull(); }
  PixelRows pixelRows() override;
  void applySpan(int y, int x0, int x1, PixelOp op, Color color) override;
  Color readPixel(int x, int y) const override;
  void renderText(int x, int y, std::string_view text, const ClipRegion& clip) override;
  void copyPixels(const QImage& source, const Rect& destination, int sourceX, int sourceY) override;
  const QImage* pixelImage() const override { return m_image; }

private:
  QImage* m_image;
  PixelAccess m_access;
};

}  // namespace platform::canvas
