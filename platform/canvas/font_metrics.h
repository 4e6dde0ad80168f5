// Font measurements that the chart's layout depends on (label widths, the value
// scale's width, the date axis' label modes), behind an interface so that layout
// can be tested with fixed numbers.
#pragma once

#include <string_view>

#include "platform/canvas/canvas_types.h"

namespace platform::canvas {

struct TextMetrics {
  int height = 0;  // ascent + descent: the height of one line of text
  int ascent = 0;
  int descent = 0;
  int averageCharWidth = 0;
  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

class FontMetrics {
public:
  virtual ~FontMetrics() = default;
  virtual TextMetrics metrics(const Font& font) const = 0;
  // Width in pixels of one line of UTF-8 text.
  virtual int textWidth(const Font& font, std::string_view text) const = 0;
};

// Every font measures the same: each character charWidth pixels wide.
class FixedFontMetrics final : public FontMetrics {
public:
  // The defaults are the measurements of the 8-point chart font.
  explicit FixedFontMetrics(int charWidth = 6, int averageCharWidth = 5, int height = 12,
                            int ascent = 10);

  TextMetrics metrics(const Font& font) const override;
  int textWidth(const Font& font, std::string_view text) const override;

private:
  int m_charWidth;
  TextMetrics m_metrics;
};

// Fixed measurements with the defaults above: the chart font's numbers, for
// layout that must not depend on installed fonts.
const FontMetrics& fixedChartFontMetrics();

// The number of characters (code points) of UTF-8 text.
int characterCount(std::string_view text);

// The measurements of the fonts the image canvas draws with (see qt_font.h).
// Without a GUI application there are no fonts; the fixed measurements of the
// chart font, scaled to the font's size, stand in.
const FontMetrics& renderedFontMetrics();

}  // namespace platform::canvas
