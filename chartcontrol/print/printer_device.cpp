/*
 * Reads a DIB held in memory back into a QImage. The header is copied out first; its bit count and
 * colour count then settle the format, the colour table and the row length by which toImage copies
 * the rows. A layout it cannot read ends in a null image.
 */
#include "chartcontrol/print/printer_device.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace plotvane {

static_assert(std::endian::native == std::endian::little, "DIBs are stored little-endian");

// Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
// bytes.
int DibRowStride(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

DibHeader DibView::header() const {
  DibHeader header;
  if (info != nullptr) std::memcpy(&header, info, sizeof header);
  return header;
}

int DibView::colourCount() const {
  const DibHeader h = header();
  if (h.clrUsed != 0) return static_cast<int>(h.clrUsed);
  return h.bitCount <= 8 ? 1 << h.bitCount : 0;
}

QImage DibView::toImage() const {
  const DibHeader h = header();
  if (info == nullptr || bits == nullptr || h.compression != kDibRgb || h.width < 1 ||
      h.height == 0)
    return {};
  QImage::Format format = QImage::Format_Invalid;
  switch (h.bitCount) {
    case 1: format = QImage::Format_Mono; break;
    case 8: format = QImage::Format_Indexed8; break;
    case 24: format = QImage::Format_BGR888; break;
    default: return {};
  }
  const int height = std::abs(h.height);
  QImage image(h.width, height, format);
  if (image.isNull()) return {};
  if (h.bitCount <= 8) {
    QList<QRgb> table;
    const std::uint8_t* entry = info + sizeof(DibHeader);
    for (int i = 0; i < colourCount(); ++i, entry += 4)
      table.append(qRgb(entry[2], entry[1], entry[0]));
    image.setColorTable(table);
  }
  const int stride = DibRowStride(h.width, h.bitCount);
  const auto rowBytes = static_cast<std::size_t>((h.width * h.bitCount + 7) / 8);
  for (int y = 0; y < height; ++y) {
    // A positive height puts the bottom row first: with 4 rows, image row 0 comes from stored row
    // 3.
    const int stored = h.height > 0 ? height - 1 - y : y;
    std::memcpy(image.scanLine(y), bits + static_cast<std::ptrdiff_t>(stored) * stride, rowBytes);
  }
  return image;
}

}  // namespace plotvane
