// The regions that drawn figures keep for hit testing, with the rules of a
// device context's regions: the corners may come in any order (they are put in
// order), and the right and bottom edges lie outside. A region is empty, a
// rectangle, or the ellipse inscribed in a rectangle, whose pixels are those
// whose centres lie inside it, as Canvas::Ellipse fills them.
#pragma once

#include "platform/canvas/canvas_types.h"

namespace platform::canvas {

class HitRegion {
public:
  HitRegion() = default;
  static HitRegion rectangle(int left, int top, int right, int bottom);
  static HitRegion ellipse(int left, int top, int right, int bottom);

  bool isEmpty() const { return m_kind == Kind::Empty || m_box.isEmpty(); }
  // The rectangle around the region (ordered); empty for an empty region.
  Rect box() const { return isEmpty() ? Rect{} : m_box; }
  bool contains(int x, int y) const;

private:
  enum class Kind { Empty, Rectangle, Ellipse };
  HitRegion(Kind kind, int left, int top, int right, int bottom);

  Kind m_kind = Kind::Empty;
  Rect m_box;
};

}  // namespace platform::canvas
