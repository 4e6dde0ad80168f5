// The image canvas draws straight into the image's rows, a run of a row or a
// column at a time; drawn span by span through applySpan instead, the same
// figures must give the same bytes. Random lines, closed polylines, rectangles
// and the other figures, with every pen style, width and end cap, both raster
// operations and background modes and random clip regions, are drawn both ways
// on a many-coloured image and the images compared byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <random>
#include <string>

#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"
#include "tests/support/image_difference.h"
#include "tests/support/qt_application.h"

namespace platform::canvas {
namespace {

constexpr int kPixelPathsWidth = 61;
constexpr int kPixelPathsHeight = 47;

// Every pixel a different colour, so that an inverting figure that touches a
// pixel twice, or a run one pixel off, shows.
QImage pixelPathsPatternImage() {
  QImage image(kPixelPathsWidth, kPixelPathsHeight, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(x, y, toQRgb(rgb(x * 5 + y, y * 9 + 7, (x * y + 3 * x) % 256)));
    }
  }
  return image;
}

// Draws a random scene, the same for the same seed, on the canvas.
class PixelPathsScene {
public:
  explicit PixelPathsScene(std::uint32_t seed) : m_random(seed) {}

  void draw(Canvas& dc) {
    for (int figure = 0; figure < 60; ++figure) {
      const bool clipped = chance(4);
      if (clipped) clip(dc);
      choosePen(dc);
      chooseBrush(dc);
      dc.SetROP2(chance(2) ? R2_NOT : R2_COPYPEN);
      dc.SetBkMode(chance(2) ? OPAQUE : TRANSPARENT);
      dc.SetBkColor(color());
      figureOf(dc);
      if (clipped) dc.RestoreDC(-1);
    }
  }

private:
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
  bool chance(int oneIn) { return between(1, oneIn) == 1; }
  Color color() { return static_cast<Color>(between(0, 0xFFFFFF)); }
  // Mostly on or near the surface, now and then far off it.
  int x() { return chance(25) ? between(-100000, 100000) : between(-12, kPixelPathsWidth + 12); }
  int y() { return chance(25) ? between(-100000, 100000) : between(-12, kPixelPathsHeight + 12); }

  void clip(Canvas& dc) {
    dc.SaveDC();
    dc.IntersectClipRect(between(-5, 30), between(-5, 25), between(20, kPixelPathsWidth + 5),
                         between(15, kPixelPathsHeight + 5));
    for (int n = between(0, 3); n > 0; --n) {
      const int left = between(0, kPixelPathsWidth);
      const int top = between(0, kPixelPathsHeight);
      dc.ExcludeClipRect(left, top, left + between(1, 15), top + between(1, 15));
    }
  }

  void choosePen(Canvas& dc) {
    static constexpr std::array<int, 8> kStyles{PS_SOLID,      PS_DASH, PS_DOT,         PS_DASHDOT,
                                                PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME, 9};
    static constexpr std::array<int, 4> kCaps{PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT,
                                              PS_ENDCAP_MASK};
    static constexpr std::array<int, 6> kWidths{0, 1, 1, 2, 3, 6};
    int style = kStyles[static_cast<std::size_t>(between(0, static_cast<int>(kStyles.size()) - 1))];
    if (chance(2)) style |= PS_GEOMETRIC | kCaps[static_cast<std::size_t>(between(0, 3))];
    dc.SelectPen(Pen{
        style, kWidths[static_cast<std::size_t>(between(0, static_cast<int>(kWidths.size()) - 1))],
        color()});
  }

  void chooseBrush(Canvas& dc) {
    dc.SelectBrush(chance(4) ? Brush::null() : Brush::solid(color()));
  }

  // A line's end: often on the same row or column as its start, as the chart's
  // wicks, volume bars and grid lines are.
  Point lineEnd(Point from) {
    switch (between(0, 3)) {
      case 0: return Point{x(), from.y};
      case 1: return Point{from.x, y()};
      default: return Point{x(), y()};
    }
  }

  void figureOf(Canvas& dc) {
    switch (between(0, 12)) {
      case 0:
      case 1:
      case 2: {  // a polyline, closed as a polygon's outline half the time
        const Point start{x(), y()};
        dc.MoveTo(start.x, start.y);
        Point at = start;
        for (int n = between(1, 6); n > 0; --n) {
          at = lineEnd(at);
          dc.LineTo(at.x, at.y);
        }
        if (chance(2)) dc.LineTo(start.x, start.y);
        break;
      }
      case 3:
      case 4: dc.Rectangle(x(), y(), x(), y()); break;
      case 5: dc.Ellipse(x(), y(), x(), y()); break;
      case 6: dc.FillRect(Rect{x(), y(), x(), y()}, Brush::solid(color())); break;
      case 7: dc.FillSolidRect(Rect{x(), y(), x(), y()}, color()); break;
      case 8:
        dc.PatBlt(x(), y(), between(-30, 30), between(-30, 30), chance(2) ? PATCOPY : PATINVERT);
        break;
      case 9: {
        const Rect rect{x(), y(), x(), y()};
        const Rect last{x(), y(), x(), y()};
        const Brush brush = Brush::solid(color());
        const bool halftone = chance(2);
        dc.DrawDragRect(rect, Size{between(0, 4), between(0, 4)}, chance(2) ? &last : nullptr,
                        Size{between(0, 4), between(0, 4)}, halftone ? nullptr : &brush,
                        halftone ? nullptr : &brush);
        break;
      }
      case 10: dc.Draw3dRect(Rect{x(), y(), x(), y()}, color(), color()); break;
      case 11:  // text's cells are filled with the background colour when opaque
        dc.TextOut(x(), y(), "Wick 12");
        break;
      default:
        if (chance(2)) {
          dc.GradientFillVertical(color(), color(), x(), y(), x(), y());
        } else {
          dc.SetPixel(x(), y(), color());
        }
        break;
    }
  }

  std::mt19937 m_random;
};

// Draws the scene of each seed (`draw(dc, seed)`, the same figures for the same
// seed) on the many-coloured image straight into its rows and span by span:
// both give the same bytes.
template <typename Draw>
void ExpectTheSameBytesBothWays(Draw draw) {
  kesto::testing::ensureQtApplication();
  const QImage start = pixelPathsPatternImage();
  for (std::uint32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    QImage direct = start.copy();
    QImage spans = start.copy();
    {
      ImageCanvas fast(direct, fixedChartFontMetrics(), ImageCanvas::PixelAccess::Direct);
      ImageCanvas general(spans, fixedChartFontMetrics(), ImageCanvas::PixelAccess::SpanBySpan);
      draw(fast, seed);
      draw(general, seed);
    }
    EXPECT_NE(direct, start);
    const std::string difference =
        kesto::testing::FirstPixelDifference(direct, "direct", spans, "span by span");
    ASSERT_TRUE(difference.empty()) << difference;
  }
}

TEST(CanvasPixelPaths, DirectRowsAndSpanBySpanGiveTheSameBytes) {
  ExpectTheSameBytesBothWays([](Canvas& dc, std::uint32_t seed) { PixelPathsScene(seed).draw(dc); });
}

// A picture of the size in which no two neighbours along a row share a colour,
// and its mask: black (the picture shows) except where `hole` says, which is
// white or any other colour not black. The top byte of a picture's or mask's
// pixel varies: only the colour decides.
template <typename Hole>
std::pair<QImage, QImage> maskedPicture(int width, int height, std::uint32_t seed, Hole hole) {
  QImage image(width, height, QImage::Format_RGB32);
  QImage mask(width, height, QImage::Format_RGB32);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
    auto* masks = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t top = (random() & 1u) != 0 ? 0xFF000000u : 0x3C000000u;
      pixels[x] =
          top | ((static_cast<std::uint32_t>(x) * 0x010305u + y * 0x070100u + seed) & 0xFFFFFFu);
      masks[x] = hole(x, y) ? top | (0xFFFFFFu >> (random() % 24)) : top;
    }
  }
  return {image, mask};
}

// Masked pictures of every size up to 40 x 40, some with runs of one colour,
// partly or wholly off the surface and under random clip regions: drawn straight
// into the rows and span by span, the bytes are the same.
TEST(CanvasPixelPaths, MaskedPicturesGiveTheSameBytesBothWays) {
  ExpectTheSameBytesBothWays([](Canvas& dc, std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int figure = 0; figure < 12; ++figure) {
      const int width = between(1, 40);
      const int height = between(1, 40);
      // Runs of one colour where the picture's colours repeat every few columns.
      const int repeat = between(0, 3);
      auto [image, mask] = maskedPicture(width, height, seed * 100 + figure,
                                         [&](int, int) { return between(0, 3) == 0; });
      if (repeat > 0) {
        for (int y = 0; y < height; ++y) {
          auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
          for (int x = 0; x < width; ++x) pixels[x] = pixels[x - x % (repeat + 1)];
        }
      }
      const int left = between(-45, kPixelPathsWidth + 5);
      const int top = between(-45, kPixelPathsHeight + 5);
      const bool clipped = between(0, 1) == 0;
      const Rect inside{between(-5, 30), between(-5, 25), between(20, kPixelPathsWidth + 5),
                        between(15, kPixelPathsHeight + 5)};
      const Rect hole{between(0, 40), between(0, 30), between(10, 60), between(10, 45)};
      if (clipped) {
        dc.SaveDC();
        dc.IntersectClipRect(inside);
        dc.ExcludeClipRect(hole);
      }
      dc.DrawMaskedImage(left, top, image, mask);
      if (clipped) dc.RestoreDC(-1);
    }
    // One picture always in view.
    const auto [image, mask] =
        maskedPicture(20, 20, seed, [](int x, int y) { return (x + y) % 3 == 0; });
    dc.DrawMaskedImage(10, 10, image, mask);
  });
}

// A 64-bit FNV-1a hash of the image's pixels, row by row.
std::uint64_t pixelHash(const QImage& image) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (int y = 0; y < image.height(); ++y) {
    const auto* bytes = image.constScanLine(y);
    for (int i = 0; i < image.width() * 4; ++i) {
      hash = (hash ^ bytes[i]) * 0x100000001b3u;
    }
  }
  return hash;
}

// A hundred of the largest markers, 256 x 256 without a run of one colour and
// with a disc of the transparent colour, over a chart-sized frame with part of
// it clipped away: the frame's bytes are the ones these markers have always
// painted (the hash was taken of the frame drawn one pixel run at a time).
TEST(CanvasMaskedPicture, HundredLargeMarkersPaintTheSameFrame) {
  kesto::testing::ensureQtApplication();
  Surface surface(1000, 600);
  ImageCanvas dc(surface.image());
  dc.FillSolidRect(Rect{0, 0, 1000, 600}, 0x204060);
  dc.IntersectClipRect(Rect{0, 0, 940, 580});
  dc.ExcludeClipRect(Rect{300, 200, 420, 260});
  const auto [image, mask] = maskedPicture(256, 256, 47, [](int x, int y) {
    return (x - 128) * (x - 128) + (y - 128) * (y - 128) > 120 * 120 || (x / 16 + y / 16) % 7 == 0;
  });
  for (int n = 0; n < 100; ++n) {
    dc.DrawMaskedImage((n % 10) * 97 - 40, (n / 10) * 61 - 30, image, mask);
  }
  EXPECT_EQ(pixelHash(surface.image()), 0xa04af8c217cd1dffu);
}

// The canvas keeps drawing into its own image: a copy taken of the image while
// the canvas draws keeps the pixels it was taken with.
TEST(CanvasPixelPaths, ACopyOfTheImageKeepsItsPixels) {
  kesto::testing::ensureQtApplication();
  Surface surface(20, 10);
  ImageCanvas dc(surface.image());
  dc.FillSolidRect(Rect{0, 0, 20, 10}, 0x112233);
  const QImage copy = surface.image();
  dc.SelectPen(Pen{PS_SOLID, 1, 0x0000FF});
  dc.MoveTo(0, 4);
  dc.LineTo(20, 4);
  dc.MoveTo(3, 0);
  dc.LineTo(3, 10);
  dc.FillSolidRect(Rect{10, 0, 12, 10}, 0x00FF00);
  EXPECT_EQ(fromQRgb(copy.pixel(5, 4)), 0x112233u);
  EXPECT_EQ(fromQRgb(copy.pixel(3, 7)), 0x112233u);
  EXPECT_EQ(fromQRgb(copy.pixel(11, 2)), 0x112233u);
  EXPECT_EQ(surface.pixel(5, 4), 0x0000FFu);
  EXPECT_EQ(surface.pixel(3, 7), 0x0000FFu);
  EXPECT_EQ(surface.pixel(11, 2), 0x00FF00u);
}

}  // namespace
}  // namespace platform::canvas
