// The rectangle a study gives for its drag outline holds every pixel the outline
// changes: the window shows again only that rectangle after a step, so a pixel
// outside it would stay on the screen until the next paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/ellipse.h"
#include "chartcontrol/objects/studies/rectangle.h"
#include "chartcontrol/objects/studies/trend_line.h"
#include "platform/canvas/font_metrics.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"
#include "tests/support/qt_application.h"

namespace plotvane {
namespace {

namespace canvas = platform::canvas;

constexpr canvas::Color kOutlineBack = 0x203040;

// The rectangle around the pixels the outline's next step changes on a fresh
// image, traced as the chart traces it: inverting, clipped where the study says.
std::optional<PixelRect> changedByOutline(DragOutline& outline) {
  canvas::Surface surface(200, 160);
  surface.image().fill(canvas::toQRgb(kOutlineBack));
  canvas::ImageCanvas dc(surface.image(), canvas::fixedChartFontMetrics());
  dc.SetROP2(canvas::R2_NOT);
  const int saved = dc.SaveDC();
  outline.ClipOutline(dc);
  outline.TraceOutline(dc, DragOutline::Step::kNext);
  dc.RestoreDC(saved);
  std::optional<PixelRect> changed;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.pixel(x, y) == kOutlineBack) continue;
      if (!changed) {
        changed = PixelRect{x, y, x + 1, y + 1};
      } else {
        changed = PixelRect{std::min(changed->left, x), std::min(changed->top, y),
                            std::max(changed->right, x + 1), std::max(changed->bottom, y + 1)};
      }
    }
  }
  return changed;
}

class StudyOutlineBoundsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kesto::testing::ensureQtApplication(); }
};

TEST_F(StudyOutlineBoundsTest, HoldEveryPixelTheOutlineChanges) {
  struct Case {
    std::string name;
    std::function<std::unique_ptr<LineStudy>(const StudyRect&)> make;
  };
  const auto box = [](auto study) {
    return [study](const StudyRect& r) {
      auto made = study();
      made->m_preview = r;
      return std::unique_ptr<LineStudy>(std::move(made));
    };
  };
  const std::vector<Case> kinds = {
      {"rectangle", box([] { return std::make_unique<Rectangle>(255, "r", nullptr); })},
      {"ellipse", box([] { return std::make_unique<Ellipse>(255, "e", nullptr); })},
      {"trend line",
       [](const StudyRect& r) {
         auto line = std::make_unique<TrendLine>(255, "t", nullptr);
         line->m_preview = r;
         return std::unique_ptr<LineStudy>(std::move(line));
       }},
  };
  // Points in either order, a flat and an upright one, and one off the image.
  const std::vector<StudyRect> shapes = {
      {20, 30, 120, 90}, {150, 140, 40, 10}, {10, 50, 190, 50},
      {60, 5, 60, 150},  {-40, -30, 90, 80},
  };
  for (const Case& kind : kinds) {
    for (const StudyRect& shape : shapes) {
      SCOPED_TRACE(kind.name + " " + std::to_string(shape.x1) + "," + std::to_string(shape.y1) +
                   " " + std::to_string(shape.x2) + "," + std::to_string(shape.y2));
      const std::unique_ptr<LineStudy> study = kind.make(shape);
      const std::optional<PixelRect> bounds = study->OutlineBounds(DragOutline::Step::kNext);
      ASSERT_TRUE(bounds.has_value());
      // A flat frame inverts its one row twice and changes nothing.
      const std::optional<PixelRect> changed = changedByOutline(*study);
      if (!changed) continue;
      EXPECT_LE(bounds->left, changed->left);
      EXPECT_LE(bounds->top, changed->top);
      EXPECT_GE(bounds->right, changed->right);
      EXPECT_GE(bounds->bottom, changed->bottom);
    }
  }
}

}  // namespace
}  // namespace plotvane
