/*
 * Draws figures, text and copies on small in-memory images and checks the result pixel by pixel.
 * Most tests share a fixture that owns a 40 x 30 surface and a canvas on it; they draw, collect
 * the coordinates that differ from the background into a set, and compare it with a set built by
 * hand or by another route. Many tests run a table of cases, and the surface must be filled again
 * before each one, since the set is taken against a plain background. Inverting figures are
 * checked against a copy of a many-coloured pattern instead, and text against Qt's own painter and
 * metrics.
 */
#include "platform/canvas/canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/canvas/image_canvas.h"
#include "platform/canvas/qt_font.h"
#include "platform/canvas/surface.h"
#include "tests/support/qt_application.h"

namespace platform::canvas {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Red sits in the low byte and blue in the high one. The background differs in all three channels,
// so swapped channels would show in it.
constexpr Color kBack = 0x302010;
constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;

// A 40 x 30 image filled with kBack and a canvas on it.
class CanvasTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kesto::testing::ensureQtApplication(); }

  // The members are built before this body runs, so the canvas already exists when the image gets
  // its background. Tests that draw more than once repeat this fill themselves.
  CanvasTest() { surface.image().fill(toQRgb(kBack)); }

  Color at(int x, int y) const { return surface.pixel(x, y); }

  // Compares with the background only, so a figure painted in exactly `back` counts as not drawn.
  // Tests must pick other colours.
  Pixels changed(const Surface& s, Color back = kBack) const {
    Pixels result;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        if (s.pixel(x, y) != back) result.insert({x, y});
      }
    }
    return result;
  }
  Pixels changed() const { return changed(surface); }

  // Every pixel of [left, right) x [top, bottom).
  static Pixels box(int left, int top, int right, int bottom) {
    // The right and bottom edges are excluded, so box(5, 5, 15, 12) has 10 x 7 = 70 pixels, and a
    // box whose right is not beyond its left is empty.
    Pixels result;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) result.insert({x, y});
    }
    return result;
  }

  // Fills the image with a pattern of many colours, so that inverting figures
  // can be checked pixel by pixel.
  void fillWithPattern() {
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        surface.image().setPixel(x, y, toQRgb(rgb(x * 7 + y, y * 11 + 3, (x * y) % 256)));
      }
    }
  }

  // Declared before the canvas on purpose: members are initialised in this order, and `dc` needs
  // the finished image. Destruction runs the other way, so the canvas goes first.
  Surface surface{40, 30};
  ImageCanvas dc{surface.image()};
};

TEST_F(CanvasTest, ColoursAreBlueGreenRed) {
  dc.SetPixel(1, 1, rgb(0x11, 0x22, 0x33));
  // The mask drops Qt's alpha byte, which is not part of the colour under test.
  EXPECT_EQ(surface.image().pixel(1, 1) & 0xFFFFFF, 0x112233u);  // Qt keeps red high
  EXPECT_EQ(dc.GetPixel(1, 1), 0x332211u);
  EXPECT_EQ(at(1, 1), 0x332211u);

  dc.FillSolidRect(Rect{2, 2, 3, 3}, kRed);
  EXPECT_EQ(qRed(surface.image().pixel(2, 2)), 255);
  EXPECT_EQ(qBlue(surface.image().pixel(2, 2)), 0);
  EXPECT_EQ(redOf(kRed), 255);
  EXPECT_EQ(blueOf(kBlue), 255);
  EXPECT_EQ(greenOf(kGreen), 255);

  // Valid columns are 0 to 39 and rows 0 to 29, so -1, 40 and 30 are the first positions outside.
  // Reading and writing there both report kInvalidColor.
  EXPECT_EQ(dc.GetPixel(-1, 0), kInvalidColor);
  EXPECT_EQ(dc.GetPixel(40, 0), kInvalidColor);
  EXPECT_EQ(dc.SetPixel(0, 30, kRed), kInvalidColor);
}

TEST_F(CanvasTest, LinesSetTheirStartButNotTheirEndPixel) {
  // Most lines appear in both directions, because the excluded pixel must change ends with the
  // direction. They cover rows, columns, a true diagonal, flat and steep slopes, and single steps.
  const struct {
    int x0, y0, x1, y1;
  } cases[] = {{5, 5, 20, 5},  {20, 5, 5, 5},  {5, 5, 5, 20},  {5, 20, 5, 5},
               {3, 3, 18, 18}, {18, 18, 3, 3}, {2, 4, 30, 11}, {30, 11, 2, 4},
               {4, 2, 11, 27}, {11, 27, 4, 2}, {7, 7, 8, 7},   {7, 7, 7, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    surface.image().fill(toQRgb(kBack));
    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
    dc.MoveTo(c.x0, c.y0);
    dc.LineTo(c.x1, c.y1);
    // The position moves to the end point although that pixel is not set, so a following line
    // starts there and fills it.
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{c.x1, c.y1}));
    EXPECT_EQ(at(c.x0, c.y0), kRed);
    EXPECT_EQ(at(c.x1, c.y1), kBack);
    const Pixels pixels = changed();
    // The line from (2, 4) to (30, 11) takes max(28, 7) = 28 steps. With the end left out, that is
    // also its number of pixels.
    const int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(static_cast<int>(pixels.size()), steps);
    // One pixel per step along the longer axis, each next to the one before.
    const bool xMajor = std::abs(c.x1 - c.x0) >= std::abs(c.y1 - c.y0);
    // As many distinct major coordinates as pixels means that each column, or each row of a steep
    // line, holds exactly one pixel: no gaps and no doubles.
    std::set<int> majors;
    for (auto [x, y] : pixels) {
      majors.insert(xMajor ? x : y);
      EXPECT_GE(x, std::min(c.x0, c.x1));
      EXPECT_LE(x, std::max(c.x0, c.x1));
      EXPECT_GE(y, std::min(c.y0, c.y1));
      EXPECT_LE(y, std::max(c.y0, c.y1));
    }
    EXPECT_EQ(static_cast<int>(majors.size()), steps);
  }

  surface.image().fill(toQRgb(kBack));
  // A line of no length has zero steps, so not even its start pixel is set.
  dc.MoveTo(9, 9);
  dc.LineTo(9, 9);
  EXPECT_TRUE(changed().empty());
}

TEST_F(CanvasTest, ClippedLinesHitTheSamePixelsAsWholeOnes) {
  // The same lines drawn whole on a large image, shifted by 1000, give the pixels
  // that the small image must show.
  const struct {
    int x0, y0, x1, y1;
  } cases[] = {{-1000, -852, 1000, 848}, {1000, -671, -900, 659},  {-1000, 15, 1000, 14},
               {20, -1000, 21, 1000},    {-999, 1000, 1000, -999}, {-3, -2, 45, 33}};
  // Shifted coordinates run from 0 to 2000 and so fit without clipping. The surface is made once
  // and refilled for each case.
  Surface large(2100, 2100);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    large.image().fill(toQRgb(kBack));
    ImageCanvas whole(large.image());
    whole.SelectPen(Pen{PS_SOLID, 1, kRed});
    whole.MoveTo(c.x0 + 1000, c.y0 + 1000);
    whole.LineTo(c.x1 + 1000, c.y1 + 1000);

    surface.image().fill(toQRgb(kBack));
    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
    // A clipped line must keep the slope and rounding of the whole one. From (-1000, 15) to (1000,
    // 14) the single step in y falls about half way, near x = 0; a line begun afresh at the
    // image's edge would put it elsewhere.
    dc.MoveTo(c.x0, c.y0);
    dc.LineTo(c.x1, c.y1);

    int mismatches = 0;
    int drawn = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        mismatches += at(x, y) != large.pixel(x + 1000, y + 1000);
        // Counted so that a line which misses the image on both surfaces cannot pass as a match.
        drawn += at(x, y) == kRed;
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(CanvasTest, FiguresExcludeTheirRightAndBottomEdges) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    Pixels expected;  // empty: only the bounding box is checked
    Rect bounds;
  } cases[] = {
      {"Rectangle", [](Canvas& c) { c.Rectangle(5, 5, 15, 12); }, box(5, 5, 15, 12), {}},
      {"Rectangle, corners swapped",
       [](Canvas& c) { c.Rectangle(15, 12, 5, 5); },
       box(5, 5, 15, 12),
       {}},
      {"Rectangle, null pen",
       [](Canvas& c) {
         // Without a pen the figure loses its last column and row: columns 5 to 13 and rows 5 to
         // 10 are filled, where a pen would also reach 14 and 11.
         c.SelectPen(Pen{PS_NULL, 1, 0});
         c.Rectangle(5, 5, 15, 12);
       },
       box(5, 5, 14, 11),
       {}},
      {"FillRect",
       [](Canvas& c) {
         c.FillRect(Rect{5, 5, 15, 12}, Brush::solid(kGreen));
       },
       box(5, 5, 15, 12),
       {}},
      {"FillRect, inverted",
       [](Canvas& c) {
         // Unlike Rectangle, FillRect does not swap its corners: a right edge left of the left one
         // draws nothing. Both the expected set and the bounds stay empty to say so.
         c.FillRect(Rect{15, 12, 5, 5}, Brush::solid(kGreen));
       },
       Pixels{}, Rect{}},
      {"FillSolidRect",
       [](Canvas& c) {
         c.FillSolidRect(Rect{5, 5, 15, 12}, kGreen);
       },
       box(5, 5, 15, 12),
       {}},
      {"PatBlt", [](Canvas& c) { c.PatBlt(5, 5, 10, 7, PATCOPY); }, box(5, 5, 15, 12), {}},
      {"PatBlt, negative extents",
       [](Canvas& c) { c.PatBlt(15, 12, -10, -7, PATCOPY); },
       box(5, 5, 15, 12),
       {}},
      {"Ellipse", [](Canvas& c) { c.Ellipse(5, 5, 15, 12); }, Pixels{}, Rect{5, 5, 15, 12}},
      {"Ellipse, wide pen",
       [](Canvas& c) {
         c.SelectPen(Pen{PS_SOLID, 3, kRed});
         c.Ellipse(5, 5, 15, 12);
       },
       Pixels{}, Rect{5, 5, 15, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image().fill(toQRgb(kBack));
    // A canvas per case, because some cases select their own pen and the next must start from the
    // red and green ones again.
    ImageCanvas canvas(surface.image());
    canvas.SelectPen(Pen{PS_SOLID, 1, kRed});
    canvas.SelectBrush(Brush::solid(kGreen));
    c.draw(canvas);
    const Pixels pixels = changed();
    // An empty set together with empty bounds means that nothing may be drawn. Only cases that
    // give bounds go on to the looser check below.
    if (!c.expected.empty() || c.bounds.isEmpty()) {
      EXPECT_EQ(pixels, c.expected);
      continue;
    }
    // Ellipses: inside the rectangle, touching all four of its inner edges.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (auto [x, y] : pixels) {
      left = std::min(left, x);
      top = std::min(top, y);
      // One is added since the rectangle's right edge is exclusive: a rightmost pixel in column 14
      // gives 15.
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
    EXPECT_EQ((Rect{left, top, right, bottom}), c.bounds);
  }
}

TEST_F(CanvasTest, RectangleFramesWithThePenAndFillsWithTheBrush) {
  dc.SelectPen(Pen{PS_SOLID, 1, kRed});
  dc.SelectBrush(Brush::solid(kGreen));
  // Covers columns 5 to 14 and rows 5 to 11. The one-pixel frame takes the outermost of these, so
  // the brush starts at (6, 6) and ends at (13, 10).
  dc.Rectangle(5, 5, 15, 12);
  EXPECT_EQ(at(5, 5), kRed);
  EXPECT_EQ(at(14, 11), kRed);
  EXPECT_EQ(at(14, 5), kRed);
  EXPECT_EQ(at(6, 6), kGreen);
  EXPECT_EQ(at(13, 10), kGreen);

  dc.SelectBrush(Brush::null());
  dc.SelectPen(Pen{PS_SOLID, 1, kBlue});
  dc.Rectangle(20, 5, 30, 12);
  EXPECT_EQ(at(20, 5), kBlue);
  EXPECT_EQ(at(25, 8), kBack);  // a null brush leaves the inside alone

  // A wide frame is centred on the edge pixels; PS_INSIDEFRAME keeps it inside.
  surface.image().fill(toQRgb(kBack));
  dc.SelectPen(Pen{PS_SOLID, 3, kBlue});
  // The edge pixels are 10 and 19. A pen of width 3 covers one more on each side, 9 to 11 and 18
  // to 20, which is why 20 is painted while 12 and 21 are not.
  dc.Rectangle(10, 10, 20, 20);
  EXPECT_EQ(at(9, 9), kBlue);
  EXPECT_EQ(at(20, 20), kBlue);
  EXPECT_EQ(at(21, 21), kBack);
  EXPECT_EQ(at(12, 12), kBack);
  surface.image().fill(toQRgb(kBack));
  dc.SelectPen(Pen{PS_INSIDEFRAME, 3, kBlue});
  dc.Rectangle(10, 10, 20, 20);
  Pixels frame = box(10, 10, 20, 20);
  // Kept inside, the frame takes 10 to 12 and 17 to 19, leaving a hole of 13 to 16 each way.
  for (const auto& p : box(13, 13, 17, 17)) frame.erase(p);
  EXPECT_EQ(changed(), frame);
}

TEST_F(CanvasTest, InvertingFiguresChangeEachPixelOnceAndRestoreWhenDrawnTwice) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    // True for the cases that invert through PatBlt's own operation. They combine with the brush
    // colour, so they need another mask and no SetROP2.
    bool patInvert;
    std::optional<std::pair<int, int>> crossing = std::nullopt;
  } cases[] = {
      {"diagonal line",
       [](Canvas& c) {
         c.MoveTo(2, 3);
         c.LineTo(33, 25);
       },
       false},
      {"dotted line",
       [](Canvas& c) {
         c.SelectPen(Pen{PS_DOT, 1, kRed});
         c.MoveTo(1, 10);
         c.LineTo(39, 10);
       },
       false},
      {"crosshair",
       [](Canvas& c) {
         c.MoveTo(0, 12);
         c.LineTo(40, 12);
         // The second line meets the first at (17, 12) and inverts that pixel back, so the case
         // names it as its crossing.
         c.MoveTo(17, 0);
         c.LineTo(17, 30);
       },
       false, std::pair{17, 12}},
      {"wide round line",
       [](Canvas& c) {
         c.SelectPen(Pen{PS_SOLID, 5, kRed});
         c.MoveTo(4, 4);
         c.LineTo(30, 21);
       },
       false},
      {"wide flat line",
       [](Canvas& c) {
         c.SelectPen(Pen{PS_GEOMETRIC | PS_ENDCAP_FLAT, 4, kRed});
         c.MoveTo(20, 2);
         c.LineTo(20, 28);
       },
       false},
      {"selection square", [](Canvas& c) { c.Rectangle(10, 10, 18, 18); }, false},
      {"hollow rectangle",
       [](Canvas& c) {
         c.SelectBrush(Brush::null());
         c.Rectangle(3, 3, 30, 20);
       },
       false},
      {"thin rectangle", [](Canvas& c) { c.Rectangle(3, 3, 5, 20); }, false},
      {"wide frame",
       [](Canvas& c) {
         c.SelectPen(Pen{PS_SOLID, 3, kRed});
         c.Rectangle(5, 5, 25, 20);
       },
       false},
      {"ellipse", [](Canvas& c) { c.Ellipse(4, 2, 36, 27); }, false},
      {"gradient", [](Canvas& c) { c.GradientFillVertical(kRed, kBlue, 2, 2, 30, 25); }, false},
      {"box", [](Canvas& c) { c.PatBlt(6, 4, 20, 15, PATINVERT); }, true},
      {"box, negative extents", [](Canvas& c) { c.PatBlt(26, 19, -20, -15, PATINVERT); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pixels the figure covers, drawn plainly on a one-colour image.
    surface.image().fill(toQRgb(kBack));
    {
      // This pass finds out which pixels the figure covers; the inverting pass must then touch the
      // same ones. For the PATINVERT cases it already combines with the brush, which still changes
      // each covered pixel.
      ImageCanvas plain(surface.image());
      plain.SelectBrush(Brush::solid(0xFF7364));
      c.draw(plain);
    }
    Pixels covered = changed();
    if (c.crossing) covered.erase(*c.crossing);  // inverted by both lines: unchanged
    ASSERT_FALSE(covered.empty());

    fillWithPattern();
    // A deep copy: it must not follow the drawing that comes next.
    const QImage before = surface.image().copy();
    ImageCanvas canvas(surface.image());
    canvas.SelectBrush(Brush::solid(0xFF7364));
    if (!c.patInvert) canvas.SetROP2(R2_NOT);
    c.draw(canvas);
    // PATINVERT flips the bits of the brush colour: 0xFF7364 is 0x6473FF in Qt's order. R2_NOT
    // flips all 24 bits. Alpha is masked out of both, so it must come through unchanged.
    const QRgb mask = c.patInvert ? toQRgb(0xFF7364) & 0xFFFFFF : 0xFFFFFF;
    Pixels inverted;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        // A pixel that one figure hits twice is back at its old value and so missing from this
        // set, which is how double drawing at joins and corners is found.
        if (surface.image().pixel(x, y) == (before.pixel(x, y) ^ mask)) inverted.insert({x, y});
      }
    }
    EXPECT_EQ(inverted, covered);
    // Flipping the same bits again must give back the image exactly, including every pixel outside
    // the figure.
    c.draw(canvas);
    EXPECT_EQ(surface.image(), before);
  }
}

// Differences between such coordinates reach 2^32 - 1 and do not fit an int. The wrapping PatBlt,
// for example, runs from INT_MAX back by 2^31 to -1, which still covers the whole image. The work
// must also stay bounded by the image, not by the figure's length.
TEST_F(CanvasTest, HugeAndNegativeCoordinatesAreClipped) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
    Pixels expected;
  } cases[] = {
      {"row across",
       [](Canvas& c) {
         c.MoveTo(INT_MIN, 10);
         c.LineTo(INT_MAX, 10);
       },
       box(0, 10, 40, 11)},
      {"column across",
       [](Canvas& c) {
         c.MoveTo(7, INT_MAX);
         c.LineTo(7, INT_MIN);
       },
       box(7, 0, 8, 30)},
      {"diagonal across",
       [](Canvas& c) {
         c.MoveTo(INT_MIN, INT_MIN);
         c.LineTo(INT_MAX, INT_MAX);
       },
       [] {
         Pixels d;
         // Both coordinates advance together, so the line passes through (0, 0) and leaves the
         // image at its last row, 29.
         for (int i = 0; i < 30; ++i) d.insert({i, i});
         return d;
       }()},
      {"line far away",
       [](Canvas& c) {
         c.MoveTo(INT_MIN, INT_MIN);
         c.LineTo(INT_MIN, INT_MAX);
       },
       Pixels{}},
      {"wide line across",
       [](Canvas& c) {
         // Width 3 around row 10 gives rows 9 to 11; the round ends lie far outside the image.
         c.SelectPen(Pen{PS_SOLID, 3, kRed});
         c.MoveTo(INT_MIN, 10);
         c.LineTo(INT_MAX, 10);
       },
       box(0, 9, 40, 12)},
      {"rectangle around", [](Canvas& c) { c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
       box(0, 0, 40, 30)},
      {"ellipse around", [](Canvas& c) { c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
       box(0, 0, 40, 30)},
      {"ellipse far away", [](Canvas& c) { c.Ellipse(-2000000000, 5, -1999999000, 20); }, Pixels{}},
      {"fill around",
       [](Canvas& c) {
         c.FillRect(Rect{INT_MIN, -5, INT_MAX, 3}, Brush::solid(1));
       },
       box(0, 0, 40, 3)},
      {"pattern, extents to the far corner",
       [](Canvas& c) { c.PatBlt(0, 0, INT_MAX, INT_MAX, PATCOPY); }, box(0, 0, 40, 30)},
      {"pattern, wrapping extents",
       [](Canvas& c) { c.PatBlt(INT_MAX, INT_MAX, INT_MIN, INT_MIN, PATCOPY); }, box(0, 0, 40, 30)},
      {"3-D frame",
       [](Canvas& c) {
         // Only the top row 5 and the bottom row 24 cross the image, as the left and right edges
         // are far outside it.
         c.Draw3dRect(Rect{INT_MIN, 5, INT_MAX, 25}, 1, 2);
       },
       [] {
         Pixels rows = box(0, 5, 40, 6);
         for (const auto& p : box(0, 24, 40, 25)) rows.insert(p);
         return rows;
       }()},
      {"gradient", [](Canvas& c) { c.GradientFillVertical(0, 0xFFFFFF, 0, INT_MIN, 40, INT_MAX); },
       box(0, 0, 40, 30)},
      {"horizontal gradient",
       [](Canvas& c) { c.GradientFillHorizontal(0, 0xFFFFFF, INT_MIN, 2, INT_MAX, 4); },
       box(0, 2, 40, 4)},
      {"text far away", [](Canvas& c) { c.TextOut(INT_MAX, INT_MAX, "12.50"); }, Pixels{}},
      {"text rectangle far away",
       [](Canvas& c) {
         // The rectangle lies beyond the right edge and above the top, so centring must be worked
         // out near both ends of the int range without landing on the image.
         Rect r{INT_MAX - 5, INT_MIN, INT_MAX, INT_MIN + 5};
         c.DrawText("12.50", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK);
       },
       Pixels{}},
      {"copy from far away",
       [](Canvas& c) {
         Surface other(10, 10);
         ImageCanvas source(other.image());
         // The source rectangle starts at INT_MIN and ends at -1, just short of the source's first
         // pixel, so there is nothing to copy.
         c.BitBlt(0, 0, INT_MAX, INT_MAX, source, INT_MIN, INT_MIN);
       },
       Pixels{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    surface.image().fill(toQRgb(kBack));
    ImageCanvas canvas(surface.image());
    canvas.SelectPen(Pen{PS_SOLID, 1, kRed});
    canvas.SelectBrush(Brush::solid(kGreen));
    c.draw(canvas);
    EXPECT_EQ(changed(), c.expected);
  }
  // Far from the origin the gradient is half way: 2^31 of 2^32 - 1 rows.
  EXPECT_EQ(at(0, 0), kBack);
  surface.image().fill(toQRgb(kBack));
  dc.GradientFillVertical(0, 0xFFFFFF, 0, INT_MIN, 40, INT_MAX);
  // About half of 255 is 127.5, and the fraction is dropped, giving 0x7F in each channel.
  EXPECT_EQ(at(3, 3), 0x7F7F7Fu);
}

TEST_F(CanvasTest, WideLinesCoverTheirWidthWithTheirEnds) {
  dc.SelectPen(Pen{PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID, 3, kRed});
  dc.MoveTo(10, 5);
  dc.LineTo(10, 15);
  // Width 3 around column 10 covers 9 to 11, and rows 5 to 14 are drawn: 3 x 10 pixels.
  EXPECT_EQ(changed(), box(9, 5, 12, 15));  // flat ends, the end row left out

  surface.image().fill(toQRgb(kBack));
  dc.MoveTo(5, 10);
  dc.LineTo(15, 10);
  EXPECT_EQ(changed(), box(5, 9, 15, 12));

  surface.image().fill(toQRgb(kBack));
  dc.SelectPen(Pen{PS_GEOMETRIC | PS_ENDCAP_FLAT, 2, kRed});
  dc.MoveTo(10, 5);
  dc.LineTo(10, 15);
  // An even width has no middle pixel, so only the count is checked, 2 x 10, and not which side
  // the extra column is on.
  EXPECT_EQ(changed().size(), 20u);

  // A cosmetic wide pen has round ends reaching past both end points.
  surface.image().fill(toQRgb(kBack));
  dc.SelectPen(Pen{PS_SOLID, 5, kRed});
  dc.MoveTo(10, 10);
  // Half of the width on each side of the centre is 2 pixels, so the pen reaches from 10 - 2 = 8
  // to 20 + 2 = 22 along the row, and from 8 to 12 across it.
  dc.LineTo(20, 10);
  EXPECT_EQ(at(8, 10), kRed);
  EXPECT_EQ(at(7, 10), kBack);
  EXPECT_EQ(at(22, 10), kRed);
  EXPECT_EQ(at(23, 10), kBack);
  EXPECT_EQ(at(15, 8), kRed);
  EXPECT_EQ(at(15, 12), kRed);
  EXPECT_EQ(at(15, 7), kBack);
  EXPECT_EQ(at(15, 13), kBack);
}

TEST_F(CanvasTest, DashedAndDottedPens) {
  // Writes a stretch of one row as text: '#' for the pen, '.' for the background, 'o' for anything
  // else, such as gap pixels filled with the background colour of the canvas.
  auto row = [&](int y, int from, int to) {
    std::string runs;
    for (int x = from; x < to; ++x) runs += at(x, y) == kRed ? '#' : at(x, y) == kBack ? '.' : 'o';
    return runs;
  };
  dc.SetBkMode(TRANSPARENT);
  dc.SelectPen(Pen{PS_DOT, 1, kRed});
  dc.MoveTo(0, 5);
  dc.LineTo(20, 5);
  // Dots are 3 pixels on and 3 off. Twenty pixels hold three whole periods and 2 pixels of a
  // fourth dot; the last two characters lie past the line.
  EXPECT_EQ(row(5, 0, 22), "###...###...###...##..");

  // The pattern runs on from one line to the next until the next MoveTo.
  dc.MoveTo(0, 7);
  dc.LineTo(2, 7);
  dc.LineTo(10, 7);
  // The second line begins at x = 2 with the last pixel of the first dot. Had the pattern started
  // again there, the row would read "#####...##.".
  EXPECT_EQ(row(7, 0, 11), "###...###..");

  dc.SelectPen(Pen{PS_DASH, 1, kRed});
  dc.MoveTo(0, 9);
  dc.LineTo(30, 9);
  // A dash is 18 pixels on and 6 off, so the 30 pixels end with the first 6 of a second dash.
  EXPECT_EQ(row(9, 0, 31), "##################......######.");

  // An opaque background fills the gaps with the background colour.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(kGreen);
  dc.SelectPen(Pen{PS_DOT, 1, kRed});
  dc.MoveTo(0, 11);
  dc.LineTo(12, 11);
  EXPECT_EQ(row(11, 0, 13), "###ooo###ooo.");

  // Wider pens draw solid.
  dc.SelectPen(Pen{PS_DASH, 3, kRed});
  dc.MoveTo(0, 20);
  dc.LineTo(30, 20);
  EXPECT_EQ(row(20, 0, 30), std::string(30, '#'));

  // A style word that names no style draws solid.
  dc.SelectPen(Pen{77, 1, kRed});
  dc.MoveTo(0, 25);
  dc.LineTo(30, 25);
  EXPECT_EQ(row(25, 0, 30), std::string(30, '#'));
}

TEST_F(CanvasTest, ClipRectanglesAndExclusionsWithSavedStates) {
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 40, 30}));
  // SaveDC returns the level it saved, and RestoreDC takes that number, or -1 for the latest. The
  // clip and the pen selected after a save are undone by its restore.
  const int outer = dc.SaveDC();
  dc.IntersectClipRect(5, 5, 35, 25);
  dc.SelectPen(Pen{PS_SOLID, 1, kBlue});
  const int inner = dc.SaveDC();
  EXPECT_EQ(inner, outer + 1);
  dc.ExcludeClipRect(Rect{10, 10, 20, 20});
  dc.SelectPen(Pen{PS_SOLID, 1, kGreen});
  // The clip box is the bounding rectangle of what is left, so a hole in the middle does not
  // change it.
  EXPECT_EQ(dc.GetClipBox(), (Rect{5, 5, 35, 25}));

  dc.FillSolidRect(Rect{0, 0, 40, 30}, kRed);
  Pixels expected = box(5, 5, 35, 25);
  for (const auto& p : box(10, 10, 20, 20)) expected.erase(p);
  EXPECT_EQ(changed(), expected);
  // A pixel that is clipped away cannot be read either, although it lies on the image.
  EXPECT_EQ(dc.GetPixel(15, 15), kInvalidColor);

  // Text is clipped too.
  surface.image().fill(toQRgb(kBack));
  dc.SetTextColor(kRed);
  dc.SetBkMode(TRANSPARENT);
  // Starts left of the hole and runs through it: seven digits of 6 pixels reach from x = 8 past
  // the hole's right edge, in rows that overlap it.
  dc.TextOut(8, 10, "8888888");
  for (auto [x, y] : changed()) {
    EXPECT_FALSE(x >= 10 && x < 20 && y >= 10 && y < 20) << x << "," << y;
  }

  EXPECT_TRUE(dc.RestoreDC(-1));  // back to the state saved at `inner`
  EXPECT_EQ(dc.GetPen().color, kBlue);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  surface.image().fill(toQRgb(kBack));
  dc.FillSolidRect(Rect{0, 0, 40, 30}, kRed);
  EXPECT_EQ(changed(), box(5, 5, 35, 25));

  // Only the outer level is still saved here, so 5 is too deep, and 0 is no level at all. A
  // refused restore must leave the state alone, as the next call relies on the outer level.
  EXPECT_FALSE(dc.RestoreDC(5));
  EXPECT_FALSE(dc.RestoreDC(0));
  EXPECT_TRUE(dc.RestoreDC(outer));
  EXPECT_FALSE(dc.RestoreDC(-1));  // nothing saved any more
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 40, 30}));
  // The blue pen was chosen after the outer save, so the default one comes back with the full
  // clip.
  EXPECT_EQ(dc.GetPen(), Pen{});

  // Excluding everything leaves nothing to draw on.
  dc.ExcludeClipRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_TRUE(dc.GetClipBox().isEmpty());
  surface.image().fill(toQRgb(kBack));
  dc.Rectangle(0, 0, 40, 30);
  EXPECT_TRUE(changed().empty());
}

// The drag feedback: a frame or, when the borders meet, the whole rectangle,
// combined once per pixel; the last frame comes off in the same call.
TEST_F(CanvasTest, DragRectanglesInvertTheirFrameAndTakeTheLastOneAway) {
  fillWithPattern();
  const QImage before = surface.image().copy();
  // Finds the pixels that differ from the original pattern by exactly this mask. A pixel combined
  // twice is back at its old value and does not count.
  const auto flipped = [&](QRgb mask) {
    Pixels result;
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        if (surface.image().pixel(x, y) == (before.pixel(x, y) ^ mask)) result.insert({x, y});
      }
    }
    return result;
  };
  const Brush blue = Brush::solid(0xFF0000);
  // In Qt's order blue is the low byte, so combining with this brush flips just the 8 blue bits,
  // 0x0000FF.
  const QRgb blueMask = toQRgb(0xFF0000) & 0xFFFFFF;

  dc.DrawDragRect(Rect{5, 5, 25, 20}, Size{2, 3}, nullptr, Size{}, &blue, &blue);
  Pixels frame = box(5, 5, 25, 20);
  // The border is 2 wide at the sides and 3 high at top and bottom, so the untouched inside runs
  // from (7, 8) up to (23, 17).
  for (const auto& inside : box(7, 8, 23, 17)) frame.erase(inside);
  EXPECT_EQ(flipped(blueMask), frame);

  // Moving on: the old frame is restored, the new one (borders meeting: the
  // whole rectangle) drawn.
  const Rect last{5, 5, 25, 20};
  // The old frame needs its own rectangle and border size, exactly as it was drawn, or parts of it
  // would stay. The new border of 4 x 26 is as large as the rectangle itself, so no inside
  // remains.
  dc.DrawDragRect(Rect{10, 2, 14, 28}, Size{4, 26}, &last, Size{2, 3}, &blue, &blue);
  EXPECT_EQ(flipped(blueMask), box(10, 2, 14, 28));
  // Drawn again, it comes off.
  dc.DrawDragRect(Rect{10, 2, 14, 28}, Size{4, 26}, nullptr, Size{}, &blue, &blue);
  EXPECT_EQ(surface.image(), before);

  // The halftone line of a separator drag: every other pixel inverted.
  dc.DrawDragRect(Rect{0, 9, 40, 11}, Size{2, 2}, nullptr, Size{}, nullptr, nullptr);
  Pixels checker;
  for (const auto& [x, y] : box(0, 9, 40, 11)) {
    // The pattern takes pixels whose coordinates add up to an even number, 40 of the 80 in these
    // two rows.
    if ((x + y) % 2 == 0) checker.insert({x, y});
  }
  EXPECT_EQ(flipped(0xFFFFFF), checker);
  const Rect line{0, 9, 40, 11};
  dc.DrawDragRect(Rect{0, 19, 40, 21}, Size{2, 2}, &line, Size{2, 2}, nullptr, nullptr);
  // Forty pixels are one line's worth. Had the old line stayed, there would be 80.
  EXPECT_EQ(flipped(0xFFFFFF).size(), 40u);
  // The checker pattern is fixed to the canvas and not to the rectangle: 0 + 20 is even, though
  // the pixel is in the rectangle's second row. This lets a line drawn elsewhere keep the same
  // phase.
  EXPECT_EQ(flipped(0xFFFFFF).count({0, 20}), 1u);
}

TEST_F(CanvasTest, Draw3dRectEdges) {
  constexpr Color kLight = 0xF0F0F0;
  constexpr Color kDark = 0x969696;
  // Covers columns 2 to 6 and rows 3 to 6. The picture shows one more pixel all round, to catch
  // anything drawn outside. The top-right and bottom-left corners go to the second colour, and the
  // inside is not filled.
  dc.Draw3dRect(Rect{2, 3, 7, 7}, kLight, kDark);
  std::string picture;
  for (int y = 2; y < 8; ++y) {
    for (int x = 1; x < 8; ++x) picture += at(x, y) == kLight ? 'L' : at(x, y) == kDark ? 'D' : '.';
    picture += '\n';
  }
  EXPECT_EQ(picture,
            ".......\n"
            ".LLLLD.\n"
            ".L...D.\n"
            ".L...D.\n"
            ".DDDDD.\n"
            ".......\n");
}

TEST_F(CanvasTest, VerticalGradientRowsAndColours) {
  dc.GradientFillVertical(kRed, kBlue, 3, 10, 30, 20);
  EXPECT_EQ(changed(), box(3, 10, 30, 21));  // bottom row included, right column not
  EXPECT_EQ(at(5, 10), kRed);
  // Rows 10 to 20 make 10 steps, and row 15 is step 5: 255 * 5 / 10 = 127.5, cut to 0x7F in both
  // red and blue.
  EXPECT_EQ(at(5, 15), 0x7F007Fu);
  EXPECT_EQ(at(29, 20), kBlue);
  // Each channel moves one way only.
  for (int y = 11; y <= 20; ++y) {
    EXPECT_LE(redOf(at(5, y)), redOf(at(5, y - 1)));
    EXPECT_GE(blueOf(at(5, y)), blueOf(at(5, y - 1)));
    EXPECT_EQ(greenOf(at(5, y)), 0);
  }

  // Rows above the surface are left out; those below 0 keep the colours of the
  // whole gradient (rows 0..5 of -5..5 are steps 5..10, as rows 15..20 above).
  Surface other(40, 30);
  other.image().fill(toQRgb(kBack));
  ImageCanvas second(other.image());
  second.GradientFillVertical(kRed, kBlue, 3, -5, 30, 5);
  EXPECT_EQ(changed(other), box(3, 0, 30, 6));
  for (int y = 0; y <= 5; ++y) EXPECT_EQ(other.pixel(5, y), at(5, y + 15)) << y;

  // No rows when bottom < top; one row of the first colour when they are equal.
  surface.image().fill(toQRgb(kBack));
  dc.GradientFillVertical(kRed, kBlue, 0, 12, 40, 11);
  EXPECT_TRUE(changed().empty());
  dc.GradientFillVertical(kRed, kBlue, 0, 12, 40, 12);
  EXPECT_EQ(changed(), box(0, 12, 40, 13));
  EXPECT_EQ(at(0, 12), kRed);
}

TEST_F(CanvasTest, HorizontalGradientColumnsAndColours) {
  // Columns -4 to 12 make 16 steps. The four left of the image are not drawn but still count, so
  // the visible part starts with a colour already on its way.
  dc.GradientFillHorizontal(0x505050, 0xFFFFFF, -4, 2, 12, 9);
  EXPECT_EQ(changed(), box(0, 2, 13, 9));  // columns to the right edge inclusive
  EXPECT_EQ(at(12, 5), 0xFFFFFFu);
  for (int x = 1; x <= 12; ++x) {
    EXPECT_GE(redOf(at(x, 5)), redOf(at(x - 1, 5)));
    EXPECT_EQ(redOf(at(x, 5)), blueOf(at(x, 5)));
  }
  // Column 0 is step 4 of 16 from 0x50 to 0xFF: 0x50 + 175 * 4 / 16 = 0x7B.
  EXPECT_EQ(at(0, 5), 0x7B7B7Bu);
}

TEST_F(CanvasTest, ChartFontIsPinnedToElevenPixels) {
  EXPECT_EQ(Font::chartFont().pixelSize(), 11);
  // At 96 dots per inch, 10 points are 10 * 96 / 72 = 13.33 pixels, rounded to 13, and 9 points
  // are exactly 12.
  EXPECT_EQ((Font{"Arial", 10.0}.pixelSize()), 13);
  EXPECT_EQ((Font{"Arial", 9.0}.pixelSize()), 12);
  // QFontInfo reports the font that Qt really found, not the one asked for, so this fails where
  // the family is not installed and the measurements below would not hold.
  const QFontInfo info(toQFont(Font::chartFont()));
  EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(info.pixelSize(), 11);

  // Measured like the Windows family it stands for: 12 pixels high, average
  // width 5, whole-pixel advances (digits 6 pixels).
  EXPECT_EQ(dc.GetTextMetrics(), (TextMetrics{12, 10, 2, 5}));
  // Four digits of 6 pixels make 24. The height is that of the font, 10 above the baseline and 2
  // below, and so stays 12 even for an empty text.
  EXPECT_EQ(dc.GetTextExtent("1234"), (Size{24, 12}));
  EXPECT_EQ(dc.GetTextExtent("ABC = 12.50"), (Size{61, 12}));
  EXPECT_EQ(dc.GetTextExtent(""), (Size{0, 12}));

  // The image's resolution does not change the text.
  QImage fine(40, 30, QImage::Format_RGB32);
  fine.fill(toQRgb(kBack));
  fine.setDotsPerMeterX(7559);  // 192 dots per inch
  fine.setDotsPerMeterY(7559);
  ImageCanvas fineCanvas(fine);
  // The fixture's image has only been measured on so far and still has its plain background, like
  // the other one, so both must end up equal.
  for (Canvas* canvas : {static_cast<Canvas*>(&dc), static_cast<Canvas*>(&fineCanvas)}) {
    canvas->SetTextColor(kRed);
    canvas->TextOut(2, 2, "Mar 05");
  }
  EXPECT_EQ(fine, surface.image());
  // Guards against two images that match because neither got any text.
  EXPECT_FALSE(changed().empty());
}

// Fonts and widths are kept from paint to paint; what they measure and draw is
// what a font made afresh for each text measures and draws, in any order of
// fonts, for texts measured again and for more texts than are kept.
TEST_F(CanvasTest, KeptFontsMeasureAndDrawAsFontsMadeAfresh) {
  // The last two entries are the awkward ones: an empty face name, and a name in lower case that
  // differs from the second entry in case and size.
  const Font kFonts[] = {Font::chartFont(),       Font{"Arial", 10.0, true},
                         Font{"Times New Roman", 12.0}, Font{"Courier New", 9.0},
                         Font{"", 8.0},            Font{"arial", 8.0, true}};
  const char* const kTexts[] = {"",
                                "1234",
                                "ABC = 12.50",
                                " Jan ",
                                "1,234,567.25",
                                "caf\xC3\xA9",
                                "\260F",  // a degree sign in Windows-1252, then F
                                "a\tb",
                                "WWWWWWWWWWWWWWWWWWWWWWWWWWW",
                                "!\"#$%&'()*+,-./0123456789:;<=>?@",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",
                                "abcdefghijklmnopqrstuvwxyz{|}~"};
  const FontMetrics& kept = renderedFontMetrics();
  // In the second round each font and text has been seen before, so kept results are compared as
  // well as new ones.
  for (int round = 0; round < 2; ++round) {
    for (const Font& font : kFonts) {
      const QFont fresh = toQFont(font);
      const QFontMetrics freshMetrics(fresh);
      const TextMetrics measured = kept.metrics(font);
      EXPECT_EQ(measured.ascent, freshMetrics.ascent()) << font.face;
      EXPECT_EQ(measured.descent, freshMetrics.descent()) << font.face;
      EXPECT_EQ(measured.height, freshMetrics.ascent() + freshMetrics.descent()) << font.face;
      for (const char* text : kTexts) {
        SCOPED_TRACE(font.face + " " + std::to_string(font.points) + " " + text);
        EXPECT_EQ(kept.textWidth(font, text), freshMetrics.horizontalAdvance(qtText(text)));

        QImage drawn(400, 24, QImage::Format_RGB32);
        drawn.fill(toQRgb(kBack));
        QImage expected = drawn.copy();
        ImageCanvas canvas(drawn);
        // Without this the canvas would also fill the text's cells, which the plain painter below
        // does not do.
        canvas.SetBkMode(TRANSPARENT);
        canvas.SetTextColor(kRed);
        canvas.SelectFont(font);
        canvas.TextOut(3, 2, text);
        QPainter painter(&expected);
        painter.setFont(fresh);
        painter.setPen(QColor(toQRgb(kRed)));
        // TextOut takes the top of the text but drawText takes the baseline, so the ascent is
        // added to y.
        painter.drawText(QPoint(3, 2 + freshMetrics.ascent()), qtText(text));
        // The painter has to finish before its image is compared.
        painter.end();
        EXPECT_EQ(drawn, expected);
      }
    }
  }
  // Many more labels than are kept, measured twice.
  const Font chart = Font::chartFont();
  const QFontMetrics freshChart(toQFont(chart));
  for (int round = 0; round < 2; ++round) {
    // The first round measures 6000 different labels, 0.000000, 0.250000 and so on. The second
    // returns to every seventh, by which time some may no longer be kept and must be measured
    // again with the same result.
    for (int n = 0; n < 6000; n += round == 0 ? 1 : 7) {
      const std::string text = std::to_string(n * 0.25);
      // Stops at the first wrong width, where an EXPECT could report thousands.
      ASSERT_EQ(kept.textWidth(chart, text), freshChart.horizontalAdvance(qtText(text))) << text;
    }
  }
}

TEST_F(CanvasTest, DrawTextAlignsAndClipsInItsRectangle) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kRed);
  dc.SetROP2(R2_NOT);  // text ignores the raster operation
  Rect r{0, 0, 40, 30};
  const int height = dc.DrawText("88", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // With vertical centring the result runs from the rectangle's top to the text's bottom: 9 rows
  // above plus 12 of text make 21.
  EXPECT_EQ(height, (30 - 12) / 2 + 12);
  const Pixels pixels = changed();
  ASSERT_FALSE(pixels.empty());
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  for (auto [x, y] : pixels) {
    EXPECT_EQ(at(x, y), kRed);  // no antialiasing: text is its colour only
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Compares the space left of the text with the space right of it. A difference of up to 2 is
  // allowed, since the digits do not fill their cells evenly.
  EXPECT_LE(std::abs(left - (39 - right)), 2);
  EXPECT_GE(top, 9);
  EXPECT_LE(bottom, 21);

  // Right alignment ends at the rectangle's right edge.
  surface.image().fill(toQRgb(kBack));
  r = Rect{0, 0, 30, 15};
  dc.DrawText("88", r, DT_RIGHT | DT_SINGLELINE);
  // Two digits are 12 pixels wide, so a text ending at 30 begins at 18.
  for (auto [x, y] : changed()) EXPECT_GE(x, 30 - 12);

  // Without DT_NOCLIP nothing is drawn outside the rectangle.
  surface.image().fill(toQRgb(kBack));
  r = Rect{0, 0, 10, 30};
  // Seven digits need 42 pixels, far more than the 10 there are, so the clip has something to cut.
  dc.DrawText("8888888", r, DT_LEFT | DT_SINGLELINE);
  for (auto [x, y] : changed()) EXPECT_LT(x, 10);
  surface.image().fill(toQRgb(kBack));
  dc.DrawText("8888888", r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
  bool beyond = false;
  for (auto [x, y] : changed()) beyond = beyond || x >= 10;
  // Proves that the text really is too long; without it the clipping check above could pass for a
  // short one.
  EXPECT_TRUE(beyond);
}

TEST_F(CanvasTest, OpaqueTextFillsItsCells) {
  dc.SetTextColor(kRed);
  dc.SetBkColor(kGreen);
  dc.TextOut(3, 4, "12");
  // Two digits fill a cell area of 12 x 12 pixels, gaps between the strokes included. The canvas
  // is still in its default opaque mode.
  EXPECT_EQ(changed(), box(3, 4, 3 + 12, 4 + 12));
  for (auto [x, y] : changed()) EXPECT_TRUE(at(x, y) == kRed || at(x, y) == kGreen);
}

TEST_F(CanvasTest, DrawTextLinesWithFixedMetrics) {
  // Metrics with plain numbers make the line breaks below predictable: 6 pixels a character, 12 a
  // line, and an average width of 5 that differs from the advance so the two cannot be mixed up.
  const FixedFontMetrics metrics(6, 5, 12, 10);
  ImageCanvas canvas(surface.image(), metrics);
  EXPECT_EQ(canvas.GetTextExtent("ABC"), (Size{18, 12}));
  EXPECT_EQ(canvas.GetTextMetrics().averageCharWidth, 5);

  // Breaks depend on the width in characters: "ABC DEF" needs 7 * 6 = 42 pixels, so it is split at
  // a width of 40 but not at 45. Three lines are 3 * 12 = 36 high.
  const struct {
    const char* text;
    unsigned format;
    int width;
    Rect expected;
  } cases[] = {
      {"ABC DEF GHI", DT_WORDBREAK, 40, {0, 0, 18, 36}},   // one word per line
      {"ABC DEF GHI", DT_WORDBREAK, 45, {0, 0, 42, 24}},   // "ABC DEF" fits in 45
      {"ABC DEF GHI", DT_SINGLELINE, 40, {0, 0, 66, 12}},  // one line whatever the width
      {"ABC\nDEFGHI", 0, 40, {0, 0, 36, 24}},              // line feeds break lines
      {"ABCDEFGHIJ", DT_WORDBREAK, 30, {0, 0, 60, 12}},    // a long word stays whole
      {"", DT_SINGLELINE, 30, {0, 0, 0, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The width is the limit for wrapping. DrawText then overwrites the rectangle with the size it
    // needs, which may be wider than the limit when a word does not fit.
    Rect r{0, 0, c.width, 100};
    const int height = canvas.DrawText(c.text, r, c.format | DT_CALCRECT);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(height, c.expected.bottom);
  }
  EXPECT_TRUE(changed().empty());  // DT_CALCRECT draws nothing
}

TEST_F(CanvasTest, BitBltCopiesTheOverlap) {
  Surface source(10, 10);
  ImageCanvas from(source.image());
  from.FillSolidRect(Rect{0, 0, 10, 10}, kRed);
  from.SetPixel(0, 0, kGreen);

  dc.BitBlt(35, 25, 10, 10, from, 0, 0);
  // Only 5 x 5 of the 10 x 10 pixels fall on the image; the rest of the copy is cut off at its
  // right and bottom edges.
  EXPECT_EQ(changed(), box(35, 25, 40, 30));
  EXPECT_EQ(at(35, 25), kGreen);

  surface.image().fill(toQRgb(kBack));
  dc.BitBlt(0, 0, 10, 10, from, -4, -2);  // only the source's own pixels are copied
  // The source's first pixel lands on (4, 2), since 4 columns and 2 rows of the request lie before
  // the source. What remains is 6 x 8, and the background around it is kept.
  EXPECT_EQ(changed(), box(4, 2, 10, 10));
  EXPECT_EQ(at(4, 2), kGreen);

  // Within one canvas the source is read before it is overwritten.
  surface.image().fill(toQRgb(kBack));
  dc.SetPixel(0, 0, kRed);
  dc.SetPixel(1, 0, kGreen);
  // Source and target overlap at x = 1. Copying pixel by pixel from the left would overwrite the
  // green pixel before reading it and leave red in both places.
  dc.BitBlt(1, 0, 2, 1, dc, 0, 0);
  EXPECT_EQ(at(1, 0), kRed);
  EXPECT_EQ(at(2, 0), kGreen);
}

// A whole picture copied onto a whole picture of the same size: the copy shares
// the pixels until either is drawn on (by figures, text, a copy into a part, or
// a clear), and each then keeps its own; what each shows is what a copy of every
// pixel would show.
TEST(CanvasBitBlt, AWholePictureIsSharedUntilEitherIsDrawnOn) {
  // This test has no fixture, so it sets up the Qt application itself.
  kesto::testing::ensureQtApplication();
  Surface back(40, 30);
  Surface front(40, 30);
  ImageCanvas source(back.image());
  ImageCanvas window(front.image());
  source.FillSolidRect(Rect{0, 0, 40, 30}, kRed);
  source.SetPixel(3, 4, kGreen);

  // Shares the picture, draws on one side and checks that the other side kept its pixels. Each run
  // copies the source to the window first, so changes to the window are lost between runs while
  // changes to the source carry on.
  const auto drawOn = [&](const char* what, const std::function<void()>& draw, Surface& drawn,
                          Surface& other, Color otherAt34) {
    SCOPED_TRACE(what);
    window.BitBlt(0, 0, 40, 30, source, 0, 0);
    // Equal addresses mean that the pixels are shared. constBits() is used because bits() would
    // itself make Qt separate the images.
    ASSERT_EQ(front.image().constBits(), back.image().constBits());
    // A deep copy, taken while both pictures are equal, so it stands for the earlier state of
    // either one.
    const QImage before = other.image().copy();
    draw();
    EXPECT_NE(front.image().constBits(), back.image().constBits());
    EXPECT_EQ(other.image(), before);
    EXPECT_EQ(other.pixel(3, 4), otherAt34);
    // The drawing must have changed something, or keeping the two apart would prove nothing.
    EXPECT_NE(drawn.image(), before);
  };
  drawOn("a figure on the window", [&] { window.FillSolidRect(Rect{0, 0, 5, 5}, kBlue); }, front,
         back, kGreen);
  // The window still shows the green pixel, while the source turns blue for good. That is why the
  // runs after this one expect kBlue.
  drawOn("a figure in the source", [&] { source.SetPixel(3, 4, kBlue); }, back, front, kGreen);
  drawOn("text on the window", [&] { window.TextOut(0, 0, "W"); }, front, back, kBlue);
  drawOn("part of a picture on the window",
         [&] {
           Surface other(4, 4);
           ImageCanvas part(other.image());
           // The target, columns and rows 2 to 5, includes (3, 4), the very pixel that must stay
           // blue in the source.
           window.BitBlt(2, 2, 4, 4, part, 0, 0);
         },
         front, back, kBlue);
  drawOn("a clear of the source", [&] { back.clear(); }, back, front, kBlue);
  EXPECT_EQ(back.pixel(3, 4), 0u);

  // A part, or a picture of another size, is copied pixel by pixel.
  window.BitBlt(0, 0, 40, 29, source, 0, 0);
  EXPECT_NE(front.image().constBits(), back.image().constBits());
  Surface small(20, 30);
  ImageCanvas smallWindow(small.image());
  // The request covers the whole source, but the target is only 20 wide. The pixel read below is 0
  // because the source was cleared before.
  smallWindow.BitBlt(0, 0, 40, 30, source, 0, 0);
  EXPECT_NE(small.image().constBits(), back.image().constBits());
  EXPECT_EQ(small.pixel(3, 4), 0u);
}

}  // namespace
}  // namespace platform::canvas
