// What draws a marker, line study or text of a chart panel: the panel's painter
// asks each drawing's painter to draw it in its layer, so the drawings as the
// panel holds them know nothing of the canvas.
#pragma once

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class PanelDrawing;

class DrawingPainter {
public:
  // Draws the drawing onto its panel being painted, in its layer.
  virtual void PaintInPanel(platform::canvas::Canvas& dc) = 0;
  // The front layer drawn after the panel has painted; nothing for most drawings.
  virtual void PaintOverlay(platform::canvas::Canvas& dc);

protected:
  DrawingPainter() = default;
  DrawingPainter(const DrawingPainter&) = default;
  DrawingPainter& operator=(const DrawingPainter&) = default;
  ~DrawingPainter() = default;
};

// The painter of a drawing; null for a drawing that draws nothing.
DrawingPainter* PainterOf(PanelDrawing& drawing);

}  // namespace plotvane
