#include "chartcontrol/objects/studies/fibonacci_arcs.h"

#include <cstdint>

#include "chartcontrol/core/paint_util.h"

namespace plotvane {

void SquareArcBox(platform::canvas::Rect& box) {
  const std::int64_t w = std::int64_t{box.right} - box.left;
  const std::int64_t h = std::int64_t{box.bottom} - box.top;
  if (h > w) {
    const std::int64_t a = (h - w) / 2;
    box.right = PixelOf(static_cast<double>(box.right + a));
    box.left = PixelOf(static_cast<double>(box.left - a));
  } else if (h < w) {
    const std::int64_t a = (w - h) / 2;
    box.bottom = PixelOf(static_cast<double>(box.bottom + a));
    box.top = PixelOf(static_cast<double>(box.top - a));
  }
}

platform::canvas::Rect InsetArcBox(const platform::canvas::Rect& box) {
  platform::canvas::Rect inset = box;
  inset.left = PixelOf(inset.left + 0.1 * (static_cast<double>(inset.right) - inset.left));
  inset.right = PixelOf(inset.right - 0.1 * (static_cast<double>(inset.right) - inset.left));
  inset.top = PixelOf(inset.top + 0.1 * (static_cast<double>(inset.bottom) - inset.top));
  inset.bottom = PixelOf(inset.bottom - 0.1 * (static_cast<double>(inset.bottom) - inset.top));
  return inset;
}

}  // namespace plotvane
