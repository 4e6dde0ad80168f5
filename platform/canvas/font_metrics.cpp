#include "platform/canvas/font_metrics.h"

#include <algorithm>
#include <cmath>

#include "platform/text/cp1252.h"

namespace platform::canvas {

int Font::pixelSize() const {
  // Point fonts at 96 dots per inch: 8 points are 10.67 pixels, rounded to 11.
  const double pixels = std::round(points * 96.0 / 72.0);
  if (!(pixels >= 1.0)) return 1;
  return pixels > 4096.0 ? 4096 : static_cast<int>(pixels);
}

FixedFontMetrics::FixedFontMetrics(int charWidth, int averageCharWidth, int height, int ascent)
    : m_charWidth(charWidth), m_metrics{height, ascent, height - ascent, averageCharWidth} {}

TextMetrics FixedFontMetrics::metrics(const Font&) const { return m_metrics; }

int FixedFontMetrics::textWidth(const Font&, std::string_view text) const {
  return characterCount(text) * m_charWidth;
}

const FontMetrics& fixedChartFontMetrics() {
  static const FixedFontMetrics metrics;
  return metrics;
}

int characterCount(std::string_view text) {
  // A byte outside UTF-8 is one Windows-1252 character.
  if (!isUtf8(text)) return characterCount(displayUtf8(text));
  // Continuation bytes of UTF-8 have the form 10xxxxxx.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace platform::canvas
