/*
 * Draws a straight segment on the chart and carries it through drawing, selecting and dragging.
 * While the line is being drawn, DrawStep keeps the anchor, moves a rubber band and then completes
 * the line. Later, BeginDrag picks an end or the whole line, OnMouseMove works out m_preview from
 * it, and the release copies the segment last shown into the line's points and converts them to
 * chart values. Both ways go through MoveOutline, so m_lastPreview tells what stands on the
 * window, and all zero means nothing does.
 */
#include "chartcontrol/objects/studies/trend_line.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// Presses this near an end (on both axes) drag that end.
constexpr int kEndReach = 5;

// Both limits are exclusive: with an end at 100, presses from 96 to 104 count. The sums are 64-bit
// so that an end near the int limits cannot overflow.
bool nearPoint(int x, int y, int px, int py) {
  return std::int64_t{px} - kEndReach < x && x < std::int64_t{px} + kEndReach &&
         std::int64_t{py} - kEndReach < y && y < std::int64_t{py} + kEndReach;
}

}  // namespace

TrendLine::TrendLine(std::int32_t color, std::string key, ChartPanel* panel) {
  InitStudy("TrendLine", kTrendLineStudyType, color, std::move(key), panel);
}

void TrendLine::ConvertPixels() {
  // A vertical marker stays one: its value 1 is kept.
  const bool marker = m_value1 == kNullValue;
  PixelsToChart();
  if (marker) m_value1 = kNullValue;
}

void TrendLine::Paint(canvas::Canvas& dc) {
  if (m_beingDrawn || m_owner == nullptr) return;
  const ChartView& control = *m_owner;
  const int plotRight = control.State().m_plotWidth - control.State().m_scaleWidth;
  if (m_x1 > plotRight) return;
  // The held positions are written to the line's own points, so the handles and IsOnStudy use them
  // too. With a scale width of 60 the limit is 65: a line from x 20 to 40 shrinks to a single
  // point at 65.
  if (control.State().m_props.scaleAlignment == 1) {
    const int left = control.State().m_scaleWidth + 5;
    if (m_x1 < left) m_x1 = left;
    if (m_x2 < left) {
      m_x2 = m_x1;
      m_y2 = m_y1;
    }
  }
  const canvas::Pen old = dc.SelectPen(StudyPen());
  if (m_value1 != kNullValue) {
    ClipToPanel(dc);
    dc.MoveTo(m_x1, m_y1);
    dc.LineTo(m_x2, m_y2);
    RestoreClip(dc);
  } else {
    // The full plot height is stored in the points, not just drawn, so that the hit test covers
    // the marker from top to bottom. No panel clip is set here, as the marker crosses all panels.
    m_y1 = 0;
    m_y2 = control.State().m_plotHeight;
    dc.MoveTo(m_x1, m_y1);
    dc.LineTo(m_x2, m_y2);
  }
  dc.SelectPen(old);
  if (m_selected) {
    DrawHandle(dc, m_x1, m_y1);
    if (m_x2 < plotRight) DrawHandle(dc, m_x2, m_y2);
  }
}

void TrendLine::MoveOutline(bool wipeBetween) {
  m_wipeBetween = wipeBetween;
  m_owner->Surface().ShowOutline(*this);
  // Copied only after ShowOutline, which needs the old segment in m_lastPreview to take it off the
  // window.
  m_lastPreview = m_preview;
}

void TrendLine::TraceOutline(canvas::Canvas& dc, Step step) {
  const StudyRect& line = step == Step::kShown ? m_lastPreview : m_preview;
  dc.MoveTo(line.x1, line.y1);
  dc.LineTo(line.x2, line.y2);
}

std::optional<PixelRect> TrendLine::OutlineBounds(Step step) const {
  return PenBoundsOf(step == Step::kShown ? m_lastPreview : m_preview);
}

void TrendLine::OutlineErased() {
  // Until the new segment is traced, none stands on the window (a copy from the
  // back buffer in between traces none again).
  m_lastPreview = {};
  MarkNeighbourPanel(m_preview.y2);
  MarkNeighbourPanel(m_preview.y1);
  if (m_wipeBetween) {
    // The band may run in any direction, so the corners are put in order: from (200, 100) to (150,
    // 160) the area is 150, 100, 200, 160.
    m_owner->Surface().BlitFromBuffer(
        std::min(m_preview.x1, m_preview.x2), std::min(m_preview.y1, m_preview.y2),
        std::max(m_preview.x1, m_preview.x2), std::max(m_preview.y1, m_preview.y2));
  }
}

bool TrendLine::PreviewFollowsMouse() const {
  // Step 2 of DrawStep makes the same test: without a positive anchor from step 1 there is no band
  // to move.
  if (m_beingDrawn) return m_anchorX > 0 && m_anchorY > 0;
  if (m_owner == nullptr || m_owner->Interaction().OwnCursor()) return false;
  return (m_dragEnd1 || m_dragEnd2 || m_dragWhole) && m_buttonState == -1 && m_selected;
}

bool TrendLine::PreviewOnWindow() const {
  return m_lastPreview != StudyRect{} && PreviewFollowsMouse();
}

void TrendLine::DrawStep(int step, int x, int y) {
  if (m_owner == nullptr) return;
  if (step == 1) {
    m_anchorX = x;
    m_anchorY = y;
    m_beingDrawn = true;
  } else if (step == 2) {
    if (m_anchorX <= 0 || m_anchorY <= 0) return;
    m_preview = {m_anchorX, m_anchorY, x, y};
    MoveOutline(true);
  } else if (step == 3) {
    CompleteDrawing(x, y);
  }
}

GestureAnswer TrendLine::OnLeftButtonDown(int x, int y) { return PressStudy(x, y); }

MouseIntent TrendLine::BeginDrag(int x, int y) {
  // Clearing both segments keeps a press and release without a move from applying the segment of
  // an earlier drag.
  m_preview = {};
  m_lastPreview = {};
  m_dragEnd1 = m_dragEnd2 = m_dragWhole = false;
  // The first end wins when both are within reach, as on a very short line.
  if (nearPoint(x, y, m_x1, m_y1)) {
    m_dragEnd1 = true;
  } else if (nearPoint(x, y, m_x2, m_y2)) {
    m_dragEnd2 = true;
  } else {
    m_dragWhole = true;
  }
  return MouseIntent::kNone;
}

GestureAnswer TrendLine::OnMouseMove(int x, int y) {
  // One answer, built where it is returned.
  GestureAnswer answer;
  if (m_owner == nullptr) return answer;
  ChartView& control = *m_owner;
  if (m_beingDrawn) {
    if (PreviewFollowsMouse()) DrawStep(2, x, y);
    return answer;
  }
  if (control.Interaction().OwnCursor()) return answer;
  const bool on = IsOnStudy();
  if (on) {
    control.FireItemMouseMove(kLineStudyObjectType, m_key);
    if (!InChart()) return answer;
  }
  FollowHover(!m_selected && on && !control.Interaction().objectEditing, answer);
  if (!PreviewFollowsMouse()) return answer;
  StudyRect preview;
  if (m_dragEnd1) {
    // Point 1 stays left of point 2. With ends at x 100 and 200, dragging end 1 to 230 makes the
    // old second point the first, puts the second at 230 and carries on as a drag of end 2.
    if (x <= m_x2) {
      m_x1 = x;
      m_y1 = y;
      preview = {x, y, m_x2, m_y2};
    } else {
      preview = {m_x2, m_y2, x, y};
      m_x1 = m_x2;
      m_y1 = m_y2;
      m_x2 = x;
      m_y2 = y;
      m_dragEnd1 = false;
      m_dragEnd2 = true;
    }
  } else if (m_dragEnd2) {
    if (x >= m_x1) {
      m_x2 = x;
      m_y2 = y;
      preview = {m_x1, m_y1, x, y};
    } else {
      preview = {x, y, m_x1, m_y1};
      m_x2 = m_x1;
      m_y2 = m_y1;
      m_x1 = x;
      m_y1 = y;
      m_dragEnd2 = false;
      m_dragEnd1 = true;
    }
  } else {
    // The points themselves stay put until the release, so the offset is the whole way from the
    // anchor, not the step since the last move.
    const int dx = x - m_anchorX;
    const int dy = y - m_anchorY;
    preview = {m_x1 + dx, m_y1 + dy, m_x2 + dx, m_y2 + dy};
  }
  m_preview = preview;
  MoveOutline(false);
  return answer;
}

GestureAnswer TrendLine::OnLeftButtonUp(int, int) {
  if (m_beingDrawn || m_owner == nullptr) return {};
  ChartView& control = *m_owner;
  if (m_selected) {
    control.FireItemLeftClick(kLineStudyObjectType, m_key);
    if (!InChart()) return {};
  }
  // The drop of a drag ends the editing; any release ends the press.
  GestureAnswer answer{.pressed = false};
  if (m_convertPending) {
    ConvertPixels();
    m_convertPending = false;
  }
  // Tested before the points change below, so it refers to the line where it stood during the
  // drag.
  const bool near = IsOnStudy();
  if (m_selected && m_lastPreview.x2 != 0 && m_lastPreview.y2 != 0) {
    m_x1 = m_lastPreview.x1;
    m_y1 = m_lastPreview.y1;
    m_x2 = m_lastPreview.x2;
    m_y2 = m_lastPreview.y2;
    answer.intent = MouseIntent::kDropped;
    answer.editing = false;
    m_preview = {};
    m_lastPreview = {};
    m_dragEnd1 = m_dragEnd2 = m_dragWhole = false;
    ConvertPixels();
    if (!near) m_selected = false;
    if (m_panel != nullptr) m_panel->SetDirty();
    control.DeselectAll();
    control.NoteChanged();
    // DeselectAll has just cleared the selection, so a line that is to stay selected must be
    // marked again after it.
    if (near) m_selected = true;
    control.RedrawChart();
  }
  m_buttonState = 1;
  return answer;
}

}  // namespace plotvane
