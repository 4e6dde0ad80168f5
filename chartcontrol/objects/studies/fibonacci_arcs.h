// Fibonacci arcs: three nested ellipses in the square built about the centre of
// the box of the two points, the inner two each 10% in from the one around it.
#pragma once

#include "platform/canvas/canvas_types.h"

namespace plotvane {

inline constexpr int kArcInsetCount = 2;

// Makes the box square about its centre, its width and height taken with their
// signs: a box drawn downwards gets the side of the larger of the two, one drawn
// upwards (negative height) a side of its width.
void SquareArcBox(platform::canvas::Rect& box);
// The box 10% in from each side: left and top first, then right and bottom from
// the new left and top.
platform::canvas::Rect InsetArcBox(const platform::canvas::Rect& box);

}  // namespace plotvane
