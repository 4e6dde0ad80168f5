// A line or a set of volume bars gathered a column at a time must leave the same
// pixels as the same segments drawn one by one. Random chains crowded into few
// columns (repeated levels, runs that come back to their first point, breaks) and
// random columns of bars on both sides of the base are drawn both ways, with every
// kind of pen and under clips, and the images compared byte for byte.
#include "chartcontrol/paint/column_lines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas/image_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "tests/support/image_difference.h"

namespace plotvane {
namespace {

namespace canvas = platform::canvas;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

QImage PatternImage() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
  }
  return image;
}

struct PenCase {
  const char* name;
  canvas::Pen pen;
  canvas::Rop2 rop2;
  bool cuts;  // whether the chain may draw fewer segments than it is given
};

const PenCase kPens[] = {
    {"solid", canvas::Pen{canvas::PS_SOLID, 1, canvas::rgb(200, 10, 10)}, canvas::R2_COPYPEN, true},
    {"cosmetic width 0", canvas::Pen{canvas::PS_SOLID, 0, canvas::rgb(1, 2, 3)}, canvas::R2_COPYPEN,
     true},
    {"flat geometric", canvas::Pen{canvas::PS_GEOMETRIC | canvas::PS_ENDCAP_FLAT, 1, 0x00FF00},
     canvas::R2_COPYPEN, true},
    {"dotted", canvas::Pen{canvas::PS_DOT, 1, canvas::rgb(0, 0, 255)}, canvas::R2_COPYPEN, false},
    {"three wide", canvas::Pen{canvas::PS_SOLID, 3, canvas::rgb(9, 9, 9)}, canvas::R2_COPYPEN,
     false},
    {"inverting", canvas::Pen{canvas::PS_SOLID, 1, canvas::rgb(0, 0, 0)}, canvas::R2_NOT, false},
};

struct Segment {
  int x, y, fromX, fromY;
};

// Chains of segments from each point back to the one before, mostly several
// points to a column and few levels, so that runs repeat levels and come back to
// their first points; now and then the chain breaks off.
std::vector<Segment> RandomChain(std::mt19937& random) {
  auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Segment> segments;
  int x = between(-3, 5);
  int y = between(-2, kHeight + 1);
  for (int i = 0; i < 400 && x < kWidth + 3; ++i) {
    if (between(1, 30) == 1) {
      x += between(0, 2);
      y = between(-2, kHeight + 1);
    }
    const int nextX = between(1, 5) == 1 ? x + between(1, 2) : x;
    const int nextY = between(1, 3) == 1   ? y
                      : between(0, 1) == 0 ? between(3, 9)
                                           : between(-2, kHeight + 1);
    segments.push_back({nextX, nextY, x, y});
    x = nextX;
    y = nextY;
  }
  return segments;
}

void Prepare(canvas::Canvas& dc, const PenCase& pen, bool clipped) {
  dc.SelectPen(pen.pen);
  dc.SetROP2(pen.rop2);
  if (clipped) {
    dc.IntersectClipRect(3, 2, kWidth - 5, kHeight - 4);
    dc.ExcludeClipRect(10, 8, 17, 13);
  }
}

TEST(SegmentChainTest, GivesThePixelsOfEverySegment) {
  std::mt19937 random(20261217);
  for (const PenCase& pen : kPens) {
    for (int scene = 0; scene < 40; ++scene) {
      const std::vector<Segment> segments = RandomChain(random);
      const bool clipped = scene % 3 == 0;
      QImage expected = PatternImage();
      QImage actual = PatternImage();
      {
        canvas::ImageCanvas dc(expected, canvas::fixedChartFontMetrics());
        Prepare(dc, pen, clipped);
        for (const Segment& s : segments) {
          dc.MoveTo(s.x, s.y);
          dc.LineTo(s.fromX, s.fromY);
        }
      }
      {
        canvas::ImageCanvas dc(actual, canvas::fixedChartFontMetrics());
        Prepare(dc, pen, clipped);
        SegmentChain chain(dc, true);
        for (const Segment& s : segments) chain.Segment(s.x, s.y, s.fromX, s.fromY);
        chain.Flush();
      }
      ASSERT_EQ(kesto::testing::FirstPixelDifference(expected, "one by one", actual, "gathered"),
                "")
          << pen.name << ", scene " << scene;
    }
  }
}

TEST(SegmentChainTest, CutsOnlyARepaintingPenThatStays) {
  std::mt19937 random(7);
  const std::vector<Segment> segments = RandomChain(random);
  for (const PenCase& pen : kPens) {
    for (const bool onePen : {true, false}) {
      canvas::RecordingCanvas dc(kWidth, kHeight);
      Prepare(dc, pen, false);
      SegmentChain chain(dc, onePen);
      for (const Segment& s : segments) chain.Segment(s.x, s.y, s.fromX, s.fromY);
      chain.Flush();
      const std::size_t lines = dc.callsNamed("LineTo").size();
      if (pen.cuts && onePen) {
        EXPECT_LT(lines, segments.size()) << pen.name;
      } else {
        EXPECT_EQ(lines, segments.size()) << pen.name;
      }
    }
  }
}

TEST(ColumnBarsTest, PaintsEachPixelInTheColourTheLastBarLeaves) {
  std::mt19937 random(1217);
  auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const canvas::Pen pens[] = {
      canvas::Pen{canvas::PS_GEOMETRIC | canvas::PS_ENDCAP_FLAT, 1, canvas::rgb(0, 160, 0)},
      canvas::Pen{canvas::PS_GEOMETRIC | canvas::PS_ENDCAP_FLAT, 1, canvas::rgb(200, 0, 0)},
      canvas::Pen{canvas::PS_SOLID, 0, canvas::rgb(0, 0, 200)},
      // Drawn as given: the dotted and the wide bar end the column's gathering.
      canvas::Pen{canvas::PS_DOT, 1, canvas::rgb(90, 90, 0)},
      canvas::Pen{canvas::PS_GEOMETRIC | canvas::PS_ENDCAP_FLAT, 2, canvas::rgb(0, 90, 90)},
  };
  for (int scene = 0; scene < 150; ++scene) {
    const int base = scene % 2 == 0 ? kHeight - 3 : between(5, kHeight - 5);
    const bool clipped = scene % 4 == 0;
    const bool plain = scene % 5 != 0;  // the gathered pens only
    struct Planned {
      int x, top;
      canvas::Pen pen;
    };
    std::vector<Planned> planned;
    for (int x = -1; x <= kWidth; x += between(0, 1) == 0 ? 1 : 2) {
      const int count = between(1, 12);
      for (int i = 0; i < count; ++i) {
        const int top = between(-3, kHeight + 2);
        planned.push_back({x, top, pens[between(0, plain ? 2 : 4)]});
      }
    }
    QImage expected = PatternImage();
    QImage actual = PatternImage();
    {
      canvas::ImageCanvas dc(expected, canvas::fixedChartFontMetrics());
      Prepare(dc, kPens[0], clipped);
      for (const Planned& bar : planned) {
        dc.SelectPen(bar.pen);
        dc.MoveTo(bar.x, bar.top);
        dc.LineTo(bar.x, base);
      }
    }
    {
      canvas::ImageCanvas dc(actual, canvas::fixedChartFontMetrics());
      Prepare(dc, kPens[0], clipped);
      ColumnBars bars(dc, base);
      for (const Planned& bar : planned) {
        dc.SelectPen(bar.pen);
        bars.Bar(bar.x, bar.top);
      }
      bars.Flush();
      EXPECT_EQ(dc.GetPen(), planned.back().pen) << "the pen selected last stays selected";
    }
    ASSERT_EQ(kesto::testing::FirstPixelDifference(expected, "one by one", actual, "gathered"), "")
        << "scene " << scene << ", base " << base;
  }
}

}  // namespace
}  // namespace plotvane
