/*
 * Gives painters an empty front layer by default and asks a drawing for its painter.
 */
#include "chartcontrol/paint/drawing_painter.h"

#include "chartcontrol/model/panel_drawing.h"

namespace plotvane {

void DrawingPainter::PaintOverlay(platform::canvas::Canvas&) {}

DrawingPainter* PainterOf(PanelDrawing& drawing) { return drawing.Painter(); }

}  // namespace plotvane
