/*
 * Provides what line studies share: state, hit tests, conversion, clipping, presses and the hover
 * box. A study's points exist as pixels and as records with values; PixelsToChart stores the
 * latter after a placement, and UpdatePixels derives the pixels from them again. Mouse handlers
 * mostly return a GestureAnswer with the changes they want in the control, while HideHover and
 * CompleteDrawing hand theirs over directly. Subclasses supply Paint, IsOnStudy and the drag
 * behaviour that these common paths call.
 */
#include "chartcontrol/objects/studies/line_study.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/paint/chart_surface.h"
#include "chartcontrol/paint/paint_util.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"
#include "platform/text/locale_text.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// The limit is exclusive: 9 pixels away is near, 10 is not.
constexpr int kNearLine = 10;
constexpr double kDegreesPerRadian = 57.29577791868204;
constexpr int kHandleHalf = 3;

}  // namespace

int StudyPixel(double position) { return PixelOf(position); }

std::int32_t HeldPenWidth(std::int32_t width) {
  return std::clamp(width, kLeastStudyPenWidth, kMostStudyPenWidth);
}

LineStudy::LineStudy() { Reset(); }

LineStudy::~LineStudy() {
  // A hover box still armed or shown goes with its study.
  if (m_hoverArmed && m_owner != nullptr &&
      m_owner->Interaction().timerObjectName == m_internalId) {
    // The timer's name is compared first, so a timer that another object has since taken over is
    // left running.
    m_owner->Answer({.hoverText = false});
  }
}

void LineStudy::InitStudy(const char* typeName, std::int32_t studyType, std::int32_t color,
                          std::string key, ChartPanel* panel) {
  m_typeName = typeName;
  m_studyType = studyType;
  m_panel = panel;
  m_color = color;
  // Without a panel there is no owner yet; Attach fills it in later.
  m_owner = panel != nullptr ? panel->Control() : nullptr;
  // Reset leaves the type, panel, colour and owner set above untouched.
  Reset();
  m_beingDrawn = false;
  m_key = std::move(key);
}

void LineStudy::Reset() {
  m_fillStyle = 0;
  m_penWidth = 1;
  m_penStyle = 0;
  m_zOrder = 1;
  m_selectable = true;
  m_selected = false;
  m_attached = false;
  m_savedDC = 0;
  m_x1 = m_x2 = m_y1 = m_y2 = 0;
  m_record1 = m_record2 = m_value1 = m_value2 = 0.0;
  // kNullValue marks a parameter as unset, which the Fibonacci level studies read as a request for
  // their default.
  m_params.assign(kStudyParamCount, kNullValue);
}

void LineStudy::Attach(ChartView* control) {
  m_control = control;
  if (m_owner == nullptr) m_owner = control;
  // The internal id names this study's hover timer and is separate from m_key, which the events
  // report.
  m_internalId = NewObjectKey();
  m_attached = true;
}

void LineStudy::LeavePanel(ChartPanel& panel) {
  ChartView* control = panel.Control();
  // Only the control's current study may end the study gesture; removing another one leaves it
  // alone.
  if (control != nullptr && control->Interaction().currentStudy == this) {
    control->Answer({.studyEnded = true});
  }
}

// ---------------------------------------------------------------------------
// Virtual operations shared by every class

void LineStudy::OnRightClick(int, int) {
  if (m_selected && m_owner != nullptr) m_owner->FireItemRightClick(kLineStudyObjectType, m_key);
}

void LineStudy::DrawStep(int, int, int) {}

GestureAnswer LineStudy::OnLeftButtonUpElsewhere(int x, int y) {
  // A button state of -1 marks the one study that took the press, so other studies ignore a
  // release outside them.
  if (m_buttonState == -1) return OnLeftButtonUp(x, y);
  return {};
}

void LineStudy::OnTimer(const std::string& timerName, int timerId) {
  // The timer is shared by the control's objects, so the id, the name and the armed flag must all
  // agree.
  if (timerId == kStudyHoverTimer && timerName == m_internalId && m_hoverArmed) ShowInfoBox();
}

void LineStudy::OnDoubleClick(int, int) {
  if (m_selected && m_owner != nullptr) m_owner->FireItemDoubleClick(kLineStudyObjectType, m_key);
}

GestureAnswer LineStudy::OnMouseMove(int, int) { return {}; }
GestureAnswer LineStudy::OnLeftButtonUp(int, int) { return {}; }
GestureAnswer LineStudy::OnLeftButtonDown(int, int) { return {}; }
void LineStudy::Paint(canvas::Canvas&) {}

// ---------------------------------------------------------------------------
// Hit tests

bool LineStudy::IsNearLine(double xa, double ya, double xb, double yb) const {
  const ChartView* control = m_owner != nullptr ? m_owner : m_control;
  if (control == nullptr) return false;
  const double mx = control->Interaction().mouseX;
  const double my = control->Interaction().mouseY;
  // A point is near only alongside the segment, its ends included: a level drawn
  // across part of the panel is not hit on its row far beyond its ends.
  if (xa == xb) {
    return std::fabs(mx - xa) < kNearLine && std::min(ya, yb) <= my && my <= std::max(ya, yb);
  }
  // Written as a negation so that a NaN end, for which comparisons are false, also counts as not
  // near.
  if (!(std::min(xa, xb) <= mx && mx <= std::max(xa, xb))) return false;
  // Within it, the vertical distance from the line through the two points.
  const double s = ya != yb ? (ya - yb) / (xa - xb) : 0.0;
  // For a line from (0, 100) to (100, 200) and the mouse at (50, 155), s is 1 and the distance is
  // 155 - 150 = 5, which is near.
  const double distance = my - (ya - s * xa + s * mx);
  // A distance that is no number or far off is far from the line.
  if (!(std::fabs(distance) < kFarPixel)) return false;
  // The range check above has to come first, since converting a double that does not fit an int is
  // undefined.
  return std::abs(static_cast<int>(distance)) < kNearLine;
}

bool LineStudy::HitTest() const {
  if (!m_attached || m_owner == nullptr) return false;
  const int mx = m_owner->Interaction().mouseX;
  const int my = m_owner->Interaction().mouseY;
  // Counts the band between the outer and the inner region; a point inside both is no hit unless
  // it is near a corner.
  if (m_region1.contains(mx, my) && !m_region2.contains(mx, my)) return true;
  const auto near = [mx, my](int x, int y) {
    // Corners can lie far off the screen, so the sums are made in 64 bits, where adding the reach
    // cannot overflow.
    return std::int64_t{x} - kCornerReach < mx && mx < std::int64_t{x} + kCornerReach &&
           std::int64_t{y} - kCornerReach < my && my < std::int64_t{y} + kCornerReach;
  };
  return near(m_x1, m_y1) || near(m_x2, m_y1) || near(m_x2, m_y2) || near(m_x1, m_y2);
}

// ---------------------------------------------------------------------------
// Conversions

void LineStudy::PixelsToChart(bool atAnyX) {
  if (m_panel == nullptr || m_owner == nullptr) return;
  // Unless any column is allowed, one column below 1 cancels the whole conversion and the old
  // records and values stay.
  if (!atAnyX && (m_x1 < 1 || m_x2 < 1)) return;
  const ChartPanel& panel = *m_panel;
  const int first = m_owner->State().m_firstVisible;
  // Stored records count from 1 over the whole chart: offset 4 with the first visible record 20
  // gives 25.
  m_record1 = panel.PixelToRecord(m_x1) + first + 1;
  m_value1 = panel.PixelToValue(m_y1);
  m_record2 = panel.PixelToRecord(m_x2) + first + 1;
  m_value2 = panel.PixelToValue(m_y2);
  // The pixels are read back from the stored points, so the corners lie where those records and
  // values are.
  m_x1 = StudyPixel(panel.RecordToPixel(RecordPositionOf(m_record1 - first), false));
  m_y1 = StudyPixel(panel.ValueToPixel(m_value1));
  m_x2 = StudyPixel(panel.RecordToPixel(RecordPositionOf(m_record2 - first), false));
  m_y2 = StudyPixel(panel.ValueToPixel(m_value2));
}

void LineStudy::UpdatePixels() {
  // A study being drawn has no chart points yet: its pixels are the clicks made
  // so far (the swing of a three-point study), which an update keeps.
  if (!m_attached || m_beingDrawn || m_panel == nullptr || m_owner == nullptr) return;
  const ChartPanel& panel = *m_panel;
  const int first = m_owner->State().m_firstVisible;
  // Scrolling changes only `first`; the stored record stays, so the study moves along with its
  // bars.
  m_x1 = StudyPixel(panel.RecordToPixel(RecordPositionOf(m_record1 - first), true));
  m_y1 = StudyPixel(panel.ValueToPixel(m_value1));
  m_x2 = StudyPixel(panel.RecordToPixel(RecordPositionOf(m_record2 - first), true));
  m_y2 = StudyPixel(panel.ValueToPixel(m_value2));
}

int LineStudy::Angle() const {
  // Absolute differences make the angle independent of the line's direction, from 0 to 89 degrees.
  const double dx = std::fabs(static_cast<double>(m_x2) - m_x1);
  const double dy = std::fabs(static_cast<double>(m_y2) - m_y1);
  // The 0.01 avoids a division by zero for a vertical line. The result is cut, not rounded: 100
  // across and 100 up gives 44, and 100 up alone gives 89.
  return static_cast<int>(std::atan2(dy / (dx + 0.01), 1.0) * kDegreesPerRadian);
}

// ---------------------------------------------------------------------------
// Drawing

canvas::Pen LineStudy::StudyPen() const {
  // The width is held to its limits here rather than in m_penWidth, which keeps the value it was
  // given.
  return canvas::Pen{m_penStyle, HeldPenWidth(m_penWidth), ColorOf(m_color)};
}

void LineStudy::ClipToPanel(canvas::Canvas& dc) {
  // Saved before the null check, so that the RestoreClip which follows has a state to restore even
  // without a panel.
  m_savedDC = dc.SaveDC();
  if (m_panel == nullptr || m_owner == nullptr) return;
  const ChartPanel& panel = *m_panel;
  const int top = PixelOf(panel.m_top);
  const int bottom = PixelOf(panel.m_bottom);
  const int right = m_owner->State().m_plotWidth;
  // Removing the scale and the strips above and below leaves this panel's plot area, without
  // widening a clip the caller has set.
  dc.ExcludeClipRect(CanvasRect(panel.m_scaleRect));
  dc.ExcludeClipRect(0, 0, right, top);
  dc.ExcludeClipRect(0, bottom, right, m_owner->State().m_plotHeight + 20);
}

void LineStudy::RestoreClip(canvas::Canvas& dc) { dc.RestoreDC(m_savedDC); }

PixelRect LineStudy::PenBoundsOf(const StudyRect& r) {
  // Three pixels around the corners hold what the study's pen reaches past them.
  constexpr int kPenMargin = 3;
  // The corners may come in either order, so the smaller and larger are picked; 64 bits keep the
  // margin from overflowing before HeldPixel.
  return PixelRect{HeldPixel(std::int64_t{std::min(r.x1, r.x2)} - kPenMargin),
                   HeldPixel(std::int64_t{std::min(r.y1, r.y2)} - kPenMargin),
                   HeldPixel(std::int64_t{std::max(r.x1, r.x2)} + kPenMargin),
                   HeldPixel(std::int64_t{std::max(r.y1, r.y2)} + kPenMargin)};
}

void LineStudy::DrawFrame(canvas::Canvas& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y1);
  dc.MoveTo(x1, y2);
  dc.LineTo(x2, y2);
  dc.MoveTo(x2, y1);
  dc.LineTo(x2, y2);
  dc.MoveTo(x1, y1);
  dc.LineTo(x1, y2);
}

void LineStudy::DrawHandle(canvas::Canvas& dc, int x, int y) const {
  const std::int64_t left = std::int64_t{x} - kHandleHalf;
  const std::int64_t top = std::int64_t{y} - kHandleHalf;
  // The square reaches from 3 pixels before the point to 3 after it, 6 in all.
  dc.FillRect({HeldPixel(left), HeldPixel(top), HeldPixel(left + 2 * kHandleHalf),
               HeldPixel(top + 2 * kHandleHalf)},
              canvas::Brush::solid(ColorOf(m_color)));
}

void LineStudy::PlaceFromAnchor(int x, int y) {
  m_x1 = m_anchorX;
  m_y1 = m_anchorY;
  m_x2 = x;
  m_y2 = y;
  // Both coordinates are swapped so that each point stays whole. An anchor at (200, 50) and a
  // click at (100, 80) give point 1 (100, 80) and point 2 (200, 50), so x1 is not right of x2.
  if (m_anchorX > x) {
    std::swap(m_x1, m_x2);
    std::swap(m_y1, m_y2);
  }
}

void LineStudy::CompleteDrawing(int x, int y) {
  // Needs an owner: it is used without a check.
  ChartView& control = *m_owner;
  // Has to run before the anchor is cleared, since it takes one of the points from it.
  PlaceFromAnchor(x, y);
  m_anchorX = 0;
  m_anchorY = 0;
  control.Answer({.editing = false});
  // m_beingDrawn is still set here, so UpdatePixels leaves the clicked pixels alone until
  // ConvertPixels has stored them as chart points.
  control.RedrawChart();
  control.NoteChanged();
  m_selected = false;
  ConvertPixels();
  // Cleared only after the conversion and before painting, as studies such as the Gann fan paint
  // nothing while being drawn.
  m_beingDrawn = false;
  if (const std::unique_ptr<canvas::ImageCanvas> dc = control.Surface().GetChartDC()) {
    Paint(*dc);
    control.Surface().ReleaseChartDC(
        {0, 0, control.State().m_plotWidth, control.State().m_plotHeight + 20});
  }
  // The back canvas gets the study as well, so that it holds the same picture as the chart.
  if (canvas::Canvas* back = control.Surface().Buffers().backCanvas()) Paint(*back);
  // Fired last, when the points are stored and the study is painted, so a handler finds it
  // complete.
  control.FireUserDrawingComplete(m_studyType, m_key);
}

GestureAnswer LineStudy::PressStudy(int x, int y) {
  if (m_beingDrawn || m_owner == nullptr) return {};
  ChartView& control = *m_owner;
  GestureAnswer answer{.pressed = true};
  // The hover box is tied to the control at first use, or again when it belongs to another one.
  if (m_hoverBox.Control() != &control) m_hoverBox.Attach(&control);
  m_hoverBox.Hide(true);
  const bool taken = IsOnStudy() && m_selectable;
  if (taken) {
    control.DeselectAll();
    answer.editing = true;
    // The press is this study's alone: a series pressed with it (a bar or a line
    // the study crosses) neither stays selected nor moves with the release.
    answer.studyPressed = true;
    answer.newMoveList = true;
    // The panel is painted again, with the study's handles.
    if (m_panel != nullptr) m_panel->SetDirty();
    control.RedrawChart();
    // A study that is already pressed keeps its first anchor, from which the drag is measured.
    if (m_buttonState != -1) {
      m_anchorX = x;
      m_anchorY = y;
    }
    answer.intent = BeginDrag(x, y);
    control.DeselectAll();
    // Set after DeselectAll, so this study ends up selected whatever that call did to its flag.
    m_selected = true;
  } else {
    const bool was = m_selected;
    m_selected = false;
    if (m_panel != nullptr) m_panel->SetDirty();
    // Only a study that was selected has handles to take away, so other misses cause no redraw.
    if (was) control.RedrawChart();
  }
  // Only the study the press took is pressed: the others do not follow the
  // mouse (a Gann fan would turn with its row) until the release.
  m_buttonState = taken ? -1 : 1;
  return answer;
}

void LineStudy::MarkNeighbourPanel(int y) {
  if (m_panel == nullptr || m_owner == nullptr) return;
  ChartView& control = *m_owner;
  // Stays -1 while y is inside the study's own panel, and then nothing is marked.
  int neighbour = -1;
  if (y < m_panel->m_top) {
    // The search starts from the panel's own edge, not from y, so it asks for the adjacent panel
    // even if the mouse is farther away.
    neighbour = control.PanelAboveY(static_cast<int>(m_panel->m_top));
  } else if (y > m_panel->m_bottom) {
    neighbour = control.PanelBelowY(static_cast<int>(m_panel->m_bottom));
  }
  if (neighbour >= 0 && neighbour < static_cast<int>(control.State().m_panels.size())) {
    control.State().m_panels[static_cast<std::size_t>(neighbour)]->SetDirty();
  }
}

// ---------------------------------------------------------------------------
// The hover box

void LineStudy::FollowHover(bool over, GestureAnswer& answer) {
  // A move takes a box on show away.
  DropHover(answer);
  if (over && m_owner != nullptr) {
    // The study under the mouse takes the control's one hover timer, from
    // whichever object held it, and starts its second afresh.
    m_hoverArmed = true;
    // Set after DropHover, so it replaces the false which that may have left in the answer.
    answer.hoverText = true;
    m_owner->SetObjectTimer(m_internalId, kStudyHoverTimer, kStudyHoverDelayMs);
  }
}

void LineStudy::DropHover(GestureAnswer& answer) {
  if (m_owner == nullptr) return;
  const ChartView& control = *m_owner;
  // Hiding does not depend on the armed flag: a box on show goes even if the timer is no longer
  // this study's.
  if (m_hoverBox.m_shown) {
    if (m_hoverBox.Control() != &control) m_hoverBox.Attach(m_owner);
    m_hoverBox.Hide(true);
  }
  if (!m_hoverArmed) return;
  m_hoverArmed = false;
  // If another object holds the timer by now, the answer leaves its hover text alone.
  if (control.Interaction().timerObjectName == m_internalId) answer.hoverText = false;
}

void LineStudy::HideHover() {
  GestureAnswer answer;
  DropHover(answer);
  // Without an owner DropHover leaves the answer empty, so m_owner is not null here.
  if (!answer.Empty()) m_owner->Answer(answer);
}

std::string LineStudy::HoverDateText(int x) const {
  // Callers must have checked the owner and the panel, as ShowInfoBox does.
  const ChartView& control = *m_owner;
  const double offset = m_panel->PixelToRecord(x);
  const double index = offset + control.State().m_firstVisible;
  const ChartSeries* first = m_panel->SeriesAt(0);
  // A panel without series counts as having no records, which avoids reading through the null
  // pointer below.
  const std::size_t count = first != nullptr ? first->DrawRecords().size() : 0;
  // Before the chart's first record there is no date to show.
  if (!(index >= 0.0)) return FormatJulianDate(kNullValue, control.TextLocaleInUse());
  if (index < static_cast<double>(count)) {
    return FormatJulianDate(first->DrawRecords()[static_cast<std::size_t>(index)].JDate,
                            control.TextLocaleInUse());
  }
  // Equals the chart index less the record count: offset 60 with first visible 50 and 100 records
  // is 10 periods ahead.
  const double ahead = offset - control.CountRecords() + control.State().m_firstVisible;
  char text[48];
  // Clamped before the cast, because a double outside the range of int has no defined conversion;
  // a value within it fits the buffer.
  std::snprintf(text, sizeof text, "%d periods into future",
                static_cast<int>(std::clamp(ahead, -kFarPixel, kFarPixel)));
  return text;
}

void LineStudy::ShowInfoBox() {
  if (m_beingDrawn || m_owner == nullptr || m_panel == nullptr) return;
  // Tested when the timer fires, which is later than the move that armed it.
  if (!IsUnderHover() || m_panel->SeriesCount() == 0) return;
  std::string text;
  if (!m_title.empty()) text = m_title + "\r\n";
  text += "X1   " + HoverDateText(m_x1) + "\r\n";
  text += "X2   " + HoverDateText(m_x2) + "\r\n";
  text += "Y1   " + FormatFixed(m_panel->PixelToValue(m_y1), 2) + "\r\n";
  text += "Y2   " + FormatFixed(m_panel->PixelToValue(m_y2), 2);
  // A null caption means that the kind of study shows no angle.
  if (const char* caption = AngleCaption()) {
    text += "\r\n";
    text += caption + std::to_string(Angle()) + "\xB0";
  }
  ShowHoverText(std::move(text));
}

void LineStudy::ShowHoverText(std::string text) {
  ChartView& control = *m_owner;
  const int mx = control.Interaction().mouseX;
  const int my = control.Interaction().mouseY;
  m_hoverBox.m_text = std::move(text);
  if (m_hoverBox.Control() != &control) m_hoverBox.Attach(&control);
  // The box takes the size of its text, and moves left or up from beside the
  // mouse when the window's right or bottom edge would cut it.
  m_hoverBox.m_fixedSize = false;
  m_hoverBox.m_x1 = mx + 10;
  m_hoverBox.m_y1 = my + 21;
  // The text and m_fixedSize must be set before this call, because the size depends on them.
  const PixelRect bounds = m_hoverBox.GetBounds();
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  const int right = control.State().m_plotWidth;
  const int bottom = control.State().m_plotHeight + 20;
  // With the right edge at 800, a width of 120 and the mouse at 750, the box would end at 880 and
  // moves to 680. A box wider than the window starts at 0, so its beginning stays visible.
  if (m_hoverBox.m_x1 + width > right) m_hoverBox.m_x1 = std::max(0, right - width);
  if (m_hoverBox.m_y1 + height > bottom) m_hoverBox.m_y1 = std::max(0, bottom - height);
  m_hoverBox.Show();
}

}  // namespace plotvane
