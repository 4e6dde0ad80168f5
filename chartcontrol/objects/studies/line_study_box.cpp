/*
 * Turns mouse input into the drawing, dragging and dropping of a study held as two corner points.
 * Drawing runs through DrawStep: the first click sets the anchor, moves stretch a rubber band from
 * it, and the last click completes the study. Dragging runs from BeginDrag, which picks the mode,
 * through DragStep on each move, to OnLeftButtonUp, which stores the last preview as the new
 * points. Both paths show their figure through MoveOutline, which keeps the shown rectangle apart
 * from the next one.
 */
#include "chartcontrol/objects/studies/line_study_box.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr int kCornerCursorReach = 8;
constexpr int kLowerLeftCursorReach = 5;

// The bounds are exclusive: reach 15 around cx 100 accepts x from 86 to 114. The 64-bit sums
// cannot overflow for coordinates near the int limits.
bool within(int reach, int x, int y, int cx, int cy) {
  return std::int64_t{cx} - reach < x && x < std::int64_t{cx} + reach &&
         std::int64_t{cy} - reach < y && y < std::int64_t{cy} + reach;
}

}  // namespace

void BoxStudy::DrawFigure(canvas::Canvas& dc, const StudyRect& rect) {
  DrawFrame(dc, rect.x1, rect.y1, rect.x2, rect.y2);
}

void BoxStudy::MoveOutline(StudyRect preview) {
  ShapePreview(preview);
  m_preview = preview;
  if (m_owner == nullptr) return;
  if (m_owner->Surface().ShowOutline(*this)) m_previewShown = true;
  // Updated only after ShowOutline, because a kShown trace made during that call must repeat the
  // rectangle already on the window, not the new one.
  m_lastPreview = preview;
}

std::optional<PixelRect> BoxStudy::OutlineBounds(Step step) const {
  if (!FigureInRect()) return std::nullopt;
  return PenBoundsOf(step == Step::kShown ? m_lastPreview : m_preview);
}

void BoxStudy::TraceOutline(canvas::Canvas& dc, Step step) {
  DrawFigure(dc, step == Step::kShown ? m_lastPreview : m_preview);
}

bool BoxStudy::PreviewFollowsMouse() const {
  if (m_beingDrawn) return m_anchorX > 0;
  return m_dragMode != kNoDrag && m_buttonState == -1 && m_selected;
}

bool BoxStudy::PreviewOnWindow() const { return m_previewShown && PreviewFollowsMouse(); }

void BoxStudy::DrawStep(int step, int x, int y) {
  if (m_owner == nullptr) return;
  if (step == 1) {
    m_anchorX = x;
    m_anchorY = y;
    m_beingDrawn = true;
    m_previewShown = false;
  } else if (step == 2) {
    m_preview = {m_anchorX, m_anchorY, x, y};
    MoveOutline(m_preview);
  } else if (step == 3) {
    CompleteDrawing(x, y);
  }
}

GestureAnswer BoxStudy::OnLeftButtonDown(int x, int y) { return PressStudy(x, y); }

MouseIntent BoxStudy::BeginDrag(int x, int y) {
  // The all-zero m_lastPreview also tells the release that no move has followed the press.
  m_preview = {};
  m_lastPreview = {};
  m_previewShown = false;
  m_dragMode = DragModeAt(x, y);
  return MouseIntent::kGrab;
}

int BoxStudy::DragModeAt(int x, int y) const {
  // On a small study the corner areas overlap and the first match wins: with corners (100, 100)
  // and (110, 110), a press at (108, 108) takes the (x1, y1) corner.
  if (within(kCornerReach, x, y, m_x1, m_y1)) return kDragCorner11;
  if (within(kCornerReach, x, y, m_x2, m_y1)) return kDragCorner21;
  if (within(kCornerReach, x, y, m_x2, m_y2)) return kDragCorner22;
  if (within(kCornerReach, x, y, m_x1, m_y2)) return kDragCorner12;
  return kDragWhole;
}

bool BoxStudy::NearGrabPoint(int x, int y) const {
  return within(kCornerCursorReach, x, y, m_x1, m_y1) ||
         within(kCornerCursorReach, x, y, m_x2, m_y1) ||
         within(kCornerCursorReach, x, y, m_x2, m_y2) ||
         within(kLowerLeftCursorReach, x, y, m_x1, m_y2);
}

void BoxStudy::FinishDrawing() {
  // The study's pixels are set: the rest of a two-click drawing's last step.
  const int x = m_x2;
  const int y = m_y2;
  // CompleteDrawing builds the points from the anchor and the click, so point 1 goes in as the
  // anchor and point 2 as the click.
  m_anchorX = m_x1;
  m_anchorY = m_y1;
  CompleteDrawing(x, y);
}

GestureAnswer BoxStudy::OnMouseMove(int x, int y) {
  // One answer, built where it is returned.
  GestureAnswer answer;
  if (m_owner == nullptr) return answer;
  ChartView& control = *m_owner;
  if (m_beingDrawn) {
    if (PreviewFollowsMouse()) DrawStep(2, x, y);
    return answer;
  }
  const bool on = IsOnStudy();
  if (on) {
    control.FireItemMouseMove(kLineStudyObjectType, m_key);
    // The event runs before this check, so a study no longer in the chart afterwards gets no
    // further work.
    if (!InChart()) return answer;
  }
  if (m_selected && m_dragMode == kNoDrag) {
    if (NearGrabPoint(x, y)) {
      answer.grip = StudyGrip::kHandle;
    } else {
      answer.grip = on ? StudyGrip::kBody : StudyGrip::kOff;
    }
  }
  // During a drag the first argument is false, so the hover box is not armed.
  FollowHover(m_dragMode == kNoDrag && IsUnderHover(), answer);
  if (!PreviewFollowsMouse()) return answer;
  MoveOutline(DragStep(x, y));
  return answer;
}

StudyRect BoxStudy::DragStep(int x, int y) {
  const int dx = x - m_anchorX;
  const int dy = y - m_anchorY;
  StudyRect preview;
  switch (m_dragMode) {
    // Moves the preview only. The study's pixels stay put, so each step offsets them by the full
    // distance from the anchor: x1 100, anchor 150 and mouse 170 give 120.
    case kDragWhole: preview = {m_x1 + dx, m_y1 + dy, m_x2 + dx, m_y2 + dy}; break;
    case kDragCorner11:
      preview = {x, y, m_x2, m_y2};
      m_x1 = x;
      m_y1 = y;
      break;
    case kDragCorner21:
      preview = {m_x1, y, x, m_y2};
      m_x2 = x;
      m_y1 = y;
      break;
    case kDragCorner12:
      preview = {x, m_y1, m_x2, y};
      m_x1 = x;
      m_y2 = y;
      break;
    default:
      preview = {m_x1, m_y1, x, y};
      m_x2 = x;
      m_y2 = y;
      break;
  }
  return preview;
}

GestureAnswer BoxStudy::OnLeftButtonUp(int, int) {
  // A release between the clicks of a drawing changes nothing; DrawStep ends the drawing.
  if (m_beingDrawn || m_owner == nullptr) return {};
  ChartView& control = *m_owner;
  m_dragMode = kNoDrag;
  if (m_selected) {
    control.FireItemLeftClick(kLineStudyObjectType, m_key);
    if (!InChart()) return {};
  }
  // The drop of a drag ends the editing; any release ends the press.
  GestureAnswer answer{.pressed = false};
  // A click without a move leaves x2 at 0, so the points stay as they are.
  if (m_selected && m_lastPreview.x2 > 0) {
    m_x1 = m_lastPreview.x1;
    m_y1 = m_lastPreview.y1;
    m_x2 = m_lastPreview.x2;
    m_y2 = m_lastPreview.y2;
    if (m_x1 > m_x2) {
      // Both coordinates are exchanged so that each point stays whole: (300, 40) and (200, 90)
      // become (200, 90) and (300, 40).
      std::swap(m_x1, m_x2);
      std::swap(m_y1, m_y2);
    }
    answer.intent = MouseIntent::kDropped;
    answer.editing = false;
    m_preview = {};
    m_lastPreview = {};
    m_previewShown = false;
    ConvertPixels();
    if (m_panel != nullptr) m_panel->SetDirty();
    control.DeselectAll();
    control.NoteChanged();
    control.RedrawChart();
  }
  m_buttonState = 1;
  return answer;
}

}  // namespace plotvane
