// The images the chart control paints: a Surface is one image of 32-bit RGB
// pixels that tests can read; PaintBuffers is the pair the control owns, the back
// buffer in which the whole chart is composed and the front surface that the
// window shows (drawing outside painting, such as the crosshair, goes there).
#pragma once

#include <QImage>
#include <memory>

#include "platform/canvas/image_canvas.h"

namespace platform::canvas {

class Surface {
public:
  Surface() = default;
  Surface(int width, int height);

  // A new image of the size, all black; nothing of the old one is kept. A size
  // below 1 in either direction gives an empty surface.
  void resize(int width, int height);
  // All black again, at the same size and in the same memory, unless another
  // picture shares that memory: then in memory of its own.
  void clear();

  int width() const { return m_image.width(); }
  int height() const { return m_image.height(); }
  bool isNull() const { return m_image.isNull(); }
  const QImage& image() const { return m_image; }
  QImage& image() { return m_image; }
  // The pixel as 0x00BBGGRR; kInvalidColor outside the image.
  Color pixel(int x, int y) const;

private:
  QImage m_image;
};

class PaintBuffers {
public:
  explicit PaintBuffers(const FontMetrics& metrics = renderedFontMetrics());

  // A back buffer of the size, filled with black (the same memory again while
  // the size stays; while the front surface shows the last frame in it, the
  // memory of the frame before), and a new canvas on it in its initial state but
  // for the background mode given.
  ImageCanvas& recreateBackBuffer(int width, int height, BkMode mode = OPAQUE);
  // The back buffer's canvas; null before the first recreateBackBuffer.
  ImageCanvas* backCanvas() { return m_backCanvas.get(); }
  const Surface& backBuffer() const { return m_back; }

  Surface& front() { return m_front; }
  const Surface& front() const { return m_front; }
  // A new, black front surface of the size (the window has been resized).
  void resizeFront(int width, int height) { m_front.resize(width, height); }
  // A canvas on the front surface in its initial state, as a window's device
  // context is each time one is taken.
  std::unique_ptr<ImageCanvas> frontCanvas();
  // Copies the rectangle of the back buffer to the same place on the front
  // surface; nothing before the first back buffer.
  void copyToFront(const Rect& rect);

private:
  const FontMetrics* m_metrics;
  Surface m_back;
  // The memory of the frame before the one shown, for the next frame.
  QImage m_spare;
  std::unique_ptr<ImageCanvas> m_backCanvas;
  Surface m_front;
};

}  // namespace platform::canvas
