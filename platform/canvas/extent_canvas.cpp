/*
 * Measures drawing by turning spans, text and copied pictures into rectangles. Each goes to
 * note(), which trims it to the surface and widens a single box around everything noted so far.
 */
#include "platform/canvas/extent_canvas.h"

#include <algorithm>

#include "platform/canvas/clip_region.h"
#include "platform/canvas/font_metrics.h"

namespace platform::canvas {

ExtentCanvas::ExtentCanvas(int width, int height, const FontMetrics& metrics)
    : Canvas(metrics), m_width(std::max(width, 0)), m_height(std::max(height, 0)) {}

void ExtentCanvas::note(Rect rect) {
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, m_width);
  rect.bottom = std::min(rect.bottom, m_height);
  if (rect.isEmpty()) return;
  // The first rectangle replaces the empty box: merging {5,5,8,8} with all zeros would give
  // {0,0,8,8}, stretched to the origin.
  if (m_touched.isEmpty()) {
    m_touched = rect;
    return;
  }
  m_touched = {std::min(m_touched.left, rect.left), std::min(m_touched.top, rect.top),
               std::max(m_touched.right, rect.right), std::max(m_touched.bottom, rect.bottom)};
}

void ExtentCanvas::applySpan(int y, int x0, int x1, PixelOp, Color) { note({x0, y, x1, y + 1}); }

void ExtentCanvas::renderText(int x, int y, std::string_view text, const ClipRegion& clip) {
  const Font& font = GetFont();
  const int width = fontMetrics().textWidth(font, text);
  const int height = fontMetrics().metrics(font).height;
  const Rect cell{x - 1, y - 1, x + width + 1, y + height + 1};
  // The clip's bounding box stands for its pieces, so text over a hole in the clip still counts as
  // touched.
  const Rect box = clip.boundingBox();
  note({std::max(cell.left, box.left), std::max(cell.top, box.top), std::min(cell.right, box.right),
        std::min(cell.bottom, box.bottom)});
}

void ExtentCanvas::copyPixels(const QImage&, const Rect& destination, int, int) {
  note(destination);
}

}  // namespace platform::canvas
