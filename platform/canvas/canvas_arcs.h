// Ellipse figures of the chart's box studies, drawn through a canvas' own
// ellipse: the whole outline of an ellipse drawn as one closed arc, and the
// filled region of an ellipse without its outline. Both follow the canvas'
// raster operation, so under R2_NOT drawing one twice leaves no trace.
#pragma once

#include "platform/canvas/canvas_types.h"

namespace platform::canvas {

class Canvas;

// The whole outline of the ellipse inscribed in the rectangle, in the selected
// pen, as one closed arc that starts and ends at (xStart, yStart); the inside is
// left as it is (the same ring of pixels as Ellipse's frame). The canvas' pen and
// brush are as they were afterwards.
void Arc(Canvas& dc, int left, int top, int right, int bottom, int xStart, int yStart);

// Fills the region of the ellipse inscribed in the rectangle (the pixels whose
// centres lie inside it, as Ellipse's inside and an ellipse hit region) with the
// brush given; no outline. The canvas' pen and brush are as they were afterwards.
void FillEllipseRegion(Canvas& dc, const Rect& rect, const Brush& brush);

}  // namespace platform::canvas
