// Pieces the box-style line studies share in drawing: the box's hit regions and
// handles, the hit test over figure lines, the dotted pen and the vertical range
// marks.
#pragma once

#include <span>

#include "chartcontrol/objects/studies/line_study_box.h"
#include "chartcontrol/paint/column_lines.h"  // DrawSegment
#include "platform/canvas/canvas_types.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

// The first hit region the box (x1, y1, x2, y2), the second the box 5 pixels in
// from every side.
void SetBoxRegions(LineStudy& study);
// The usual paint of a box study: clipped to the panel, the box's hit regions,
// the figure in the study's pen and, when selected, the four corner handles.
void PaintBoxStudy(platform::canvas::Canvas& dc, BoxStudy& study);
// The handles at the four corners of the box.
void DrawBoxHandles(platform::canvas::Canvas& dc, const LineStudy& study);
// Whether the mouse lies near one of the lines (each tested from its start).
bool NearAnyLine(const LineStudy& study, std::span<const FigureLine> lines);
// The dotted pen of the study's width and colour.
platform::canvas::Pen DottedPen(const LineStudy& study);
// The two dotted verticals at the columns a and b from the top of the study's
// panel to its bottom, which show the records a study reads while it is drawn or
// moved.
void DrawRangeMarks(platform::canvas::Canvas& dc, const LineStudy& study, int a, int b);
// The line from (a, rowA) to (b, rowB), rows kept as they are.
FigureLine MakeFigureLine(int a, double rowA, int b, double rowB);

}  // namespace plotvane
