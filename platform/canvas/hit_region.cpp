/*
 * Builds rectangular and elliptical hit areas with ordered corners and tests whether a pixel falls
 * in them.
 */
#include "platform/canvas/hit_region.h"

#include <algorithm>

namespace platform::canvas {

HitRegion::HitRegion(Kind kind, int left, int top, int right, int bottom)
    : m_kind(kind),
      m_box{std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)} {}

HitRegion HitRegion::rectangle(int left, int top, int right, int bottom) {
  return HitRegion(Kind::Rectangle, left, top, right, bottom);
}

HitRegion HitRegion::ellipse(int left, int top, int right, int bottom) {
  return HitRegion(Kind::Ellipse, left, top, right, bottom);
}

bool HitRegion::contains(int x, int y) const {
  if (isEmpty() || !m_box.contains(x, y)) return false;
  if (m_kind == Kind::Rectangle) return true;
  // The pixel's centre against the inscribed ellipse, in doubles: any int
  // corners are safe.
  const double rx = (static_cast<double>(m_box.right) - m_box.left) / 2.0;
  const double ry = (static_cast<double>(m_box.bottom) - m_box.top) / 2.0;
  // Empty boxes have returned already, so rx and ry are not zero. In a box 4 by 4 at the origin,
  // pixel (0,0) gives -0.75 twice, sum 1.125, outside; pixel (1,0) gives 0.0625 + 0.5625 = 0.625,
  // inside.
  const double dx = (static_cast<double>(x) + 0.5 - m_box.left - rx) / rx;
  const double dy = (static_cast<double>(y) + 0.5 - m_box.top - ry) / ry;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace platform::canvas
