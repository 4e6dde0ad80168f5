// The behaviour that every line study but the trend line shares: the two-click
// drawing with a rubber band of the study's figure, the press that selects the
// study and picks a corner or the whole study to drag, the drag previews, the
// drop, the hover cursors and the hover box armed on every move. A study class
// gives its figure (DrawFigure), its hit test (IsOnStudy) and, when it has one,
// its own conversion (ConvertPixels).
//
// A corner dragged past the opposite corner: the opposite corner stays where it
// is and the dragged one follows the pointer on either side; the drop then
// exchanges the two points when point 1 has come to lie right of point 2, so
// that point 1 is the left one, as after drawing.
#pragma once

#include "chartcontrol/objects/studies/line_study.h"

namespace plotvane {

class BoxStudy : public LineStudy {
public:
  // Drag modes: none, the whole study, or one of the four corners.
  enum DragMode : int {
    kNoDrag = 0,
    kDragWhole = 1,
    kDragCorner11 = 2,  // (x1, y1)
    kDragCorner21 = 3,  // (x2, y1)
    kDragCorner12 = 4,  // (x1, y2)
    kDragCorner22 = 5,  // (x2, y2)
  };

  void DrawStep(int step, int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonUp(int x, int y) override;

  // The figure of a rectangle of two points, as rubber band and drag preview;
  // the outline of the rectangle unless a class draws its own.
  virtual void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect);
  // The drag mode a press on the study picks at (x, y): the first corner within
  // 15 pixels, in the order (x1, y1), (x2, y1), (x2, y2), (x1, y2), else the
  // whole study.
  virtual int DragModeAt(int x, int y) const;
  // Whether the hover cursor of a selected study shows the corner cursor at (x, y).
  virtual bool NearGrabPoint(int x, int y) const;
  // One step of a drag to (x, y): the new preview, with the study's pixels moved
  // as the drag table moves them.
  virtual StudyRect DragStep(int x, int y);
  // Shapes a preview before it is drawn and kept (the arcs square theirs).
  virtual void ShapePreview(StudyRect& preview) { (void)preview; }
  bool PreviewOnWindow() const override;
  // The first step of a drawing or a drag has nothing to take away: tracing the
  // last figure then would leave it behind.
  bool OutlineShown() const override { return m_previewShown; }
  void TraceOutline(platform::canvas::Canvas& dc, Step step) override;
  // The rectangle of the step, with a margin for the pen, for a figure that stays
  // within it; none for one that reaches further.
  std::optional<PixelRect> OutlineBounds(Step step) const override;
  // Whether the figure stays within its rectangle (a frame, an ellipse).
  virtual bool FigureInRect() const { return false; }

  int m_dragMode = kNoDrag;
  StudyRect m_preview;
  StudyRect m_lastPreview;
  // A rubber band or drag preview stands on the window, for the next step to
  // take away. Its rectangle cannot tell: the three-point retracements moved
  // whole draw theirs from an all-zero rectangle.
  bool m_previewShown = false;

protected:
  MouseIntent BeginDrag(int x, int y) override;
  // Whether a mouse move now moves a preview: the rubber band of a drawing
  // begun, or the outline of a drag under way.
  bool PreviewFollowsMouse() const;

  // Moves the rubber band or drag outline on the window to `preview`
  // (ChartSurface::ShowOutline).
  void MoveOutline(StudyRect preview);
  // The end of a drawing whose pixels are set: the points converted, the study
  // painted and UserDrawingComplete fired.
  void FinishDrawing();
};

}  // namespace plotvane
