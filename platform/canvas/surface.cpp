#include "platform/canvas/surface.h"

#include <utility>

namespace platform::canvas {

Surface::Surface(int width, int height) { resize(width, height); }

void Surface::resize(int width, int height) {
  if (width < 1 || height < 1) {
    m_image = QImage();
    return;
  }
  m_image = QImage(width, height, QImage::Format_RGB32);
  if (!m_image.isNull()) m_image.fill(toQRgb(0));
}

Color Surface::pixel(int x, int y) const {
  if (m_image.isNull() || x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) {
    return kInvalidColor;
  }
  return fromQRgb(m_image.pixel(x, y));
}

PaintBuffers::PaintBuffers(const FontMetrics& metrics) : m_metrics(&metrics) {}

void Surface::clear() {
  if (m_image.isNull()) return;
  // Pixels shared with another picture (the window's surface showing them) stay
  // with it; copying them only to clear the copy would be waste.
  if (!m_image.isDetached()) m_image = QImage(m_image.size(), QImage::Format_RGB32);
  m_image.fill(toQRgb(0));
}

ImageCanvas& PaintBuffers::recreateBackBuffer(int width, int height, BkMode mode) {
  m_backCanvas.reset();
  // While the window keeps its size the image is kept and only cleared: no new
  // memory for every frame.
  if (!m_back.isNull() && m_back.width() == width && m_back.height() == height) {
    if (!m_back.image().isDetached()) {
      // The front surface shows the last frame in these pixels: the new frame is
      // composed in the memory of the frame before, which nothing shows any more,
      // and the shown one is kept for the frame after.
      QImage shown = std::exchange(m_back.image(), QImage());
      if (m_spare.isDetached() && m_spare.size() == shown.size()) {
        m_back.image() = std::move(m_spare);
      } else {
        m_back.image() = QImage(shown.size(), QImage::Format_RGB32);
      }
      m_spare = std::move(shown);
    }
    m_back.clear();
  } else {
    m_spare = QImage();
    m_back.resize(width, height);
  }
  m_backCanvas = std::make_unique<ImageCanvas>(m_back.image(), *m_metrics);
  m_backCanvas->SetBkMode(mode);
  return *m_backCanvas;
}

std::unique_ptr<ImageCanvas> PaintBuffers::frontCanvas() {
  return std::make_unique<ImageCanvas>(m_front.image(), *m_metrics);
}

void PaintBuffers::copyToFront(const Rect& rect) {
  if (!m_backCanvas) return;
  ImageCanvas canvas(m_front.image(), *m_metrics);
  canvas.BitBlt(rect.left, rect.top,
                static_cast<int>(std::min<std::int64_t>(rect.width(), INT32_MAX)),
                static_cast<int>(std::min<std::int64_t>(rect.height(), INT32_MAX)), *m_backCanvas,
                rect.left, rect.top);
}

}  // namespace platform::canvas
