/*
 * Keeps a drawable area as a list of rectangles and narrows it. intersect() and exclude() build a
 * new list from the old pieces with intersection(), then put it in place of the old one. Pieces
 * are only cut, so the area never grows, disjoint pieces stay disjoint, and an empty list contains
 * no point.
 */
#include "platform/canvas/clip_region.h"

#include <algorithm>

namespace platform::canvas {

Rect intersection(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Rectangles that miss each other give crossed edges, such as left 5 and right 3, which become
  // the all-zero rectangle here.
  return r.isEmpty() ? Rect{} : r;
}

ClipRegion::ClipRegion(const Rect& rect) {
  if (!rect.isEmpty()) m_rects.push_back(rect);
}

void ClipRegion::intersect(const Rect& rect) {
  std::vector<Rect> kept;
  for (const Rect& piece : m_rects) {
    const Rect overlap = intersection(piece, rect);
    if (!overlap.isEmpty()) kept.push_back(overlap);
  }
  m_rects = std::move(kept);
}

void ClipRegion::exclude(const Rect& rect) {
  if (rect.isEmpty()) return;
  std::vector<Rect> kept;
  for (const Rect& piece : m_rects) {
    const Rect cut = intersection(piece, rect);
    if (cut.isEmpty()) {
      kept.push_back(piece);
      continue;
    }
    // What is left of the piece: the bands above and below the cut, and the parts
    // to its left and right within the cut's rows.
    const Rect parts[] = {
        {piece.left, piece.top, piece.right, cut.top},
        {piece.left, cut.bottom, piece.right, piece.bottom},
        {piece.left, cut.top, cut.left, cut.bottom},
        {cut.right, cut.top, piece.right, cut.bottom},
    };
    // Cutting {2,2,4,4} out of {0,0,10,10} leaves {0,0,10,2}, {0,4,10,10}, {0,2,2,4} and
    // {4,2,10,4}. A cut reaching the piece's edge makes some parts empty, and those are dropped.
    for (const Rect& part : parts) {
      if (!part.isEmpty()) kept.push_back(part);
    }
  }
  m_rects = std::move(kept);
}

bool ClipRegion::contains(int x, int y) const {
  return std::any_of(m_rects.begin(), m_rects.end(),
                     [&](const Rect& r) { return r.contains(x, y); });
}

Rect ClipRegion::boundingBox() const {
  if (m_rects.empty()) return Rect{};
  Rect box = m_rects.front();
  for (const Rect& r : m_rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

}  // namespace platform::canvas
