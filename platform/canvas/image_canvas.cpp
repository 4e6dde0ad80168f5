#include "platform/canvas/image_canvas.h"

#include <QPainter>
#include <QRegion>
#include <cstring>

#include "platform/canvas/qt_font.h"

namespace platform::canvas {

QRgb toQRgb(Color color) { return qRgb(redOf(color), greenOf(color), blueOf(color)); }

Color fromQRgb(QRgb pixel) { return rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

ImageCanvas::ImageCanvas(QImage& image, const FontMetrics& metrics, PixelAccess access)
    : Canvas(metrics), m_image(&image), m_access(access) {
  if (!image.isNull() && image.format() != QImage::Format_RGB32) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
}

Canvas::PixelRows ImageCanvas::pixelRows() {
  if (m_access != PixelAccess::Direct || m_image->isNull()) return {};
  // bits() hands back the image's own rows; only an image that has come to be
  // shared with a copy since the last figure is copied here, once, before the
  // figure is walked.
  return PixelRows{reinterpret_cast<std::uint32_t*>(m_image->bits()),
                   static_cast<std::ptrdiff_t>(m_image->bytesPerLine() / 4)};
}

void ImageCanvas::applySpan(int y, int x0, int x1, PixelOp op, Color color) {
  QRgb* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
  const QRgb value = toQRgb(color);
  switch (op) {
    case PixelOp::Copy:
      for (int x = x0; x < x1; ++x) line[x] = value;
      break;
    case PixelOp::Invert:
      for (int x = x0; x < x1; ++x) line[x] ^= 0x00FFFFFFu;
      break;
    case PixelOp::Xor:
      for (int x = x0; x < x1; ++x) line[x] ^= value & 0x00FFFFFFu;
      break;
  }
}

Color ImageCanvas::readPixel(int x, int y) const {
  return fromQRgb(reinterpret_cast<const QRgb*>(m_image->constScanLine(y))[x]);
}

void ImageCanvas::renderText(int x, int y, std::string_view text, const ClipRegion& clip) {
  if (!fontsAvailable()) return;
  QRegion region;
  for (const Rect& r : clip.rects()) {
    region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  const PreparedFont& font = preparedFont(GetFont());
  QPainter painter(m_image);
  painter.setClipRegion(region);
  painter.setFont(font.font);
  painter.setPen(QColor(toQRgb(GetTextColor())));
  if (const std::optional<QStaticText> laid = laidOutText(GetFont(), text)) {
    painter.drawStaticText(QPoint(x, y), *laid);
  } else {
    painter.drawText(QPoint(x, y + font.measures.ascent), qtText(text));
  }
}

void ImageCanvas::copyPixels(const QImage& source, const Rect& destination, int sourceX,
                             int sourceY) {
  const int w = destination.right - destination.left;
  const int h = destination.bottom - destination.top;
  // A whole picture copied over a whole picture of its kind takes the source's
  // pixels as they are: the two share them until either is drawn on, when the one
  // drawn on gets a copy of its own (the window showing a freshly painted back
  // buffer copies nothing).
  if (&source != m_image && sourceX == 0 && sourceY == 0 && destination.left == 0 &&
      destination.top == 0 && w == m_image->width() && h == m_image->height() &&
      source.size() == m_image->size() && source.format() == QImage::Format_RGB32 &&
      source.devicePixelRatio() == m_image->devicePixelRatio()) {
    *m_image = source;
    return;
  }
  // A copy within one image reads from a snapshot of the source rectangle.
  QImage snapshot;
  const QImage* from = &source;
  int fx = sourceX;
  int fy = sourceY;
  if (&source == m_image || source.format() != QImage::Format_RGB32) {
    snapshot = source.copy(sourceX, sourceY, w, h).convertToFormat(QImage::Format_RGB32);
    from = &snapshot;
    fx = 0;
    fy = 0;
  }
  uchar* bits = m_image->bits();
  const qsizetype stride = m_image->bytesPerLine();
  for (int row = 0; row < h; ++row) {
    const QRgb* in = reinterpret_cast<const QRgb*>(from->constScanLine(fy + row)) + fx;
    QRgb* out = reinterpret_cast<QRgb*>(bits + (destination.top + row) * stride) + destination.left;
    std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(QRgb));
  }
}

}  // namespace platform::canvas
