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
  void OnLeftButtonDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnLeftButtonUp(int x, int y) override;

  // The figure of a rectangle of two points, as rubber band and drag preview;
  // the outline of the rectangle unless a class draws its own.
  virtual void DrawFigure(platform::canvas::Canvas& dc, const StudyRect& rect);

  int m_dragMode = kNoDrag;
  StudyRect m_preview;
  StudyRect m_lastPreview;

protected:
  void BeginDrag(int x, int y) override;

private:
  // Erases the last preview and draws the new one with R2_NOT on the window.
  void DrawPreview(const StudyRect& preview);
};

}  // namespace plotvane
