// The region a canvas may draw in: disjoint rectangles, always inside the
// surface, built by intersecting and excluding rectangles.
#pragma once

#include <vector>

#include "platform/canvas/canvas_types.h"

namespace platform::canvas {

class ClipRegion {
public:
  ClipRegion() = default;
  explicit ClipRegion(const Rect& rect);

  void intersect(const Rect& rect);
  void exclude(const Rect& rect);

  const std::vector<Rect>& rects() const { return m_rects; }
  bool isEmpty() const { return m_rects.empty(); }
  bool contains(int x, int y) const;
  // The smallest rectangle holding the whole region; empty for an empty region.
  Rect boundingBox() const;

private:
  std::vector<Rect> m_rects;
};

// The overlap of two rectangles; an empty rectangle (all zero) when they do not meet.
Rect intersection(const Rect& a, const Rect& b);

}  // namespace platform::canvas
