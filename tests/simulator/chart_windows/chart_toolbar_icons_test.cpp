/*
 * Checks the toolbar pictures at three levels: the raw 16 by 16 images, the icon wrapped around
 * one of them, and the table that assigns pictures to buttons. The image tests draw from
 * kAllPictures, so a picture missing from that list escapes them. Only the icon test starts a Qt
 * application first; the others work on QImage or plain values.
 */
#include "simulator/chart_windows/chart_toolbar_icons.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/qt_application.h"

namespace kesto {
namespace {

using P = ToolbarPicture;

const std::vector<P> kAllPictures = {
    P::TrendLine,       P::HorizontalLine,   P::Text,           P::Marker,
    P::Rectangle,       P::Ellipse,          P::CrossHair,      P::ZoomIn,
    P::ZoomOut,         P::ScrollLeft,       P::ScrollRight,    P::CompressHorizontal,
    P::ExpandHorizontal, P::CompressVertical, P::ExpandVertical, P::ChartUp,
    P::ChartDown,       P::Print,            P::Save};

// A pixel counts from alpha 1 up, so a half-transparent edge is as good as a solid one.
int opaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return count;
}

TEST(ChartToolbarIconsTest, EveryPictureIsASmallDrawingOnATransparentGround) {
  for (P picture : kAllPictures) {
    SCOPED_TRACE(static_cast<int>(picture));
    const QImage image = DrawToolbarPicture(picture);
    ASSERT_EQ(image.size(), QSize(16, 16));
    const int drawn = opaquePixels(image);
    EXPECT_GT(drawn, 8);            // something a user can see
    EXPECT_LT(drawn, 16 * 16);      // not a filled square
  }
}

TEST(ChartToolbarIconsTest, TheIconCarriesThePicture) {
  testing::ensureQtApplication();
  const QIcon icon = ToolbarIcon(P::Marker);
  ASSERT_FALSE(icon.isNull());
  // QImage equality takes the format into account, so the pixmap's image is converted to the
  // premultiplied format before the comparison.
  EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            DrawToolbarPicture(P::Marker));
}

TEST(ChartToolbarIconsTest, NoTwoButtonsShareAPicture) {
  for (std::size_t a = 0; a < kAllPictures.size(); ++a) {
    // b starts after a, so each pair is compared once and no picture with itself.
    for (std::size_t b = a + 1; b < kAllPictures.size(); ++b) {
      EXPECT_NE(DrawToolbarPicture(kAllPictures[a]), DrawToolbarPicture(kAllPictures[b]))
          << static_cast<int>(kAllPictures[a]) << " and " << static_cast<int>(kAllPictures[b]);
    }
  }
}

TEST(ChartToolbarIconsTest, ButtonsGetThePictureOfTheirCommand) {
  struct Case {
    int index;
    int chart;
    std::optional<P> picture;
  };
  // The same index can mean different commands: 20 moves the chart up on chart 1 but prints on
  // chart 4. 0 and 25 lie on either side of the indices in use and, like the gaps, give nullopt.
  const Case cases[] = {
      {1, 1, P::TrendLine},        {3, 2, P::Text},
      {7, 3, P::CrossHair},        {8, 1, P::ZoomIn},
      {9, 4, P::ZoomOut},          {10, 1, std::nullopt},
      {11, 2, P::ScrollLeft},      {12, 2, P::ScrollRight},
      {13, 4, std::nullopt},       {14, 4, P::CompressHorizontal},
      {16, 1, std::nullopt},       {18, 3, P::ExpandVertical},
      {19, 1, std::nullopt},       {20, 1, P::ChartUp},
      {21, 3, P::ChartDown},       {22, 2, std::nullopt},
      {23, 1, P::Print},           {24, 3, P::Save},
      {20, 4, P::Print},           {21, 4, P::Save},
      {22, 4, std::nullopt},       {24, 4, std::nullopt},
      {0, 1, std::nullopt},        {25, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolbarButtonPicture(c.index, c.chart), c.picture)
        << "button " << c.index << " of chart " << c.chart;
  }
}

}  // namespace
}  // namespace kesto
