// The value types of the chart's drawing surface: colours, points, rectangles,
// pens, brushes and fonts, with the constants of the device-context calls that
// the chart's painting uses (pen styles, raster operations, text formats).
#pragma once

#include <cstdint>
#include <string>

namespace platform::canvas {

// A colour as 0x00BBGGRR: red in the low byte, blue in the third.
using Color = std::uint32_t;

// What GetPixel reports for a pixel outside the surface or the clip region.
inline constexpr Color kInvalidColor = 0xFFFFFFFFu;

constexpr Color rgb(int red, int green, int blue) {
  return static_cast<Color>(red & 0xFF) | (static_cast<Color>(green & 0xFF) << 8) |
         (static_cast<Color>(blue & 0xFF) << 16);
}
constexpr int redOf(Color color) { return static_cast<int>(color & 0xFF); }
constexpr int greenOf(Color color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int blueOf(Color color) { return static_cast<int>((color >> 16) & 0xFF); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle whose right and bottom edges lie outside it.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  std::int64_t width() const { return std::int64_t{right} - left; }
  std::int64_t height() const { return std::int64_t{bottom} - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Pen styles and flags, with the values of the Windows pen styles, so that a
// series' stored pen style is used as it stands.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr int PS_STYLE_MASK = 0x0000000F;
inline constexpr int PS_ENDCAP_ROUND = 0x00000000;
inline constexpr int PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr int PS_ENDCAP_FLAT = 0x00000200;
inline constexpr int PS_ENDCAP_MASK = 0x00000F00;
inline constexpr int PS_COSMETIC = 0x00000000;
inline constexpr int PS_GEOMETRIC = 0x00010000;

// A pen: its style word (style | end cap | PS_GEOMETRIC), width in pixels and
// colour. Widths below 1 draw one pixel wide. Dashed and dotted styles apply to
// one-pixel pens; wider pens draw solid. Style values the table above does not
// know draw solid.
struct Pen {
  int style = PS_SOLID;
  int width = 1;
  Color color = 0;

  int lineStyle() const { return style & PS_STYLE_MASK; }
  int endCap() const { return style & PS_ENDCAP_MASK; }
  bool isGeometric() const { return (style & PS_GEOMETRIC) != 0; }
  bool isNull() const { return lineStyle() == PS_NULL; }
  int pixelWidth() const { return width < 1 ? 1 : width; }
  friend bool operator==(const Pen&, const Pen&) = default;
};

inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;

struct Brush {
  int style = BS_SOLID;
  Color color = 0xFFFFFF;

  static Brush solid(Color color) { return Brush{BS_SOLID, color}; }
  static Brush null() { return Brush{BS_NULL, 0}; }
  bool isNull() const { return style == BS_NULL; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// A font by face name and size in points; the surface is taken as 96 dots per
// inch whatever the screen, so 8 points are 11 pixels.
struct Font {
  std::string face = "Arial";
  double points = 8.0;
  bool bold = false;

  // The 8-point "Arial" of the chart's labels, titles and date axis.
  static Font chartFont() { return Font{}; }
  // The em height in pixels at 96 dots per inch, rounded as point fonts are.
  int pixelSize() const;
  friend bool operator==(const Font&, const Font&) = default;
};

// How pens and brushes combine with the pixels under them.
enum Rop2 : int {
  R2_NOT = 6,       // every covered pixel is inverted, whatever the colour
  R2_COPYPEN = 13,  // the pen or brush colour replaces the pixel
};

// Raster operations of PatBlt with the selected brush.
enum PatternRop : std::uint32_t {
  PATCOPY = 0x00F00021,
  PATINVERT = 0x005A0049,  // pixel XOR brush colour: twice restores the image
};

// Whether text and the gaps of dashed and dotted lines paint the background colour.
enum BkMode : int {
  TRANSPARENT = 1,
  OPAQUE = 2,
};

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;

}  // namespace platform::canvas
