// Where two images of the same figures part: for the tests that draw a scene two
// ways and expect the same bytes.
#pragma once

#include <QImage>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace kesto::testing {

// The first pixel where the images differ, with both colours named as given;
// empty when they are the same byte for byte.
inline std::string FirstPixelDifference(const QImage& first, std::string_view firstName,
                                        const QImage& second, std::string_view secondName) {
  if (first.size() != second.size() || first.format() != second.format()) return "size or format";
  const std::size_t rowBytes =
      static_cast<std::size_t>(first.width()) * static_cast<std::size_t>(first.depth()) / 8;
  for (int y = 0; y < first.height(); ++y) {
    if (std::memcmp(first.constScanLine(y), second.constScanLine(y), rowBytes) == 0) continue;
    for (int x = 0; x < first.width(); ++x) {
      if (first.pixel(x, y) != second.pixel(x, y)) {
        std::ostringstream text;
        text << "pixel (" << x << ", " << y << "): " << firstName << " " << std::hex
             << first.pixel(x, y) << ", " << secondName << " " << second.pixel(x, y);
        return text.str();
      }
    }
  }
  return {};
}

}  // namespace kesto::testing
