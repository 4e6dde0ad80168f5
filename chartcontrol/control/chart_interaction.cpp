// The mouse's state machine over the chart. Event handlers of the host run inside
// these steps and may remove any series, object or panel: panels are reached by
// index afresh after every event, and a series or object is never touched after
// an event that could have removed it.
#include "chartcontrol/control/chart_interaction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/objects/text_object.h"
#include "chartcontrol/paint/drag_outline.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

constexpr int kSeparatorCursor = 208;
constexpr int kBelowPanelsCursor = 217;
constexpr int kOtherPanelCursor = 219;
constexpr int kFibonacciRetracements = 7;
constexpr canvas::Color kZoomBandColor = 0xFF0000;
// How near a panel's bottom edge the mouse finds the separator.
constexpr int kSeparatorReach = 3;

// Whether the study is still in a panel: it may have gone with its panel since
// the first click.
bool inAnyPanel(const std::vector<std::unique_ptr<ChartPanel>>& panels, const LineStudy* study) {
  return study != nullptr && std::any_of(panels.begin(), panels.end(), [study](const auto& panel) {
           return panel->Holds(study);
         });
}

bool holds(const ChartPanel& panel, int y) {
  return panel.m_visible && panel.m_top < y && y < panel.m_bottom;
}

}  // namespace

// ---------------------------------------------------------------------------
// What the parts answer, and what the members arm

void ChartInteraction::Apply(const GestureAnswer& answer) {
  // The mode and cursor of what the gesture means; a cursor marked shown goes on
  // the window at once, after the other changes.
  int shown = -1;
  switch (answer.intent) {
    case MouseIntent::kNone: break;
    case MouseIntent::kOverItem:
      mouseMode = MouseMode::kOverItem;
      cursorId = kOverItemCursor;
      break;
    case MouseIntent::kOverMarker:
      mouseMode = MouseMode::kOverItem;
      shown = kOverItemCursor;
      break;
    case MouseIntent::kOffItem:
    case MouseIntent::kDropped: mouseMode = MouseMode::kFree; break;
    case MouseIntent::kHoverText: mouseMode = MouseMode::kHeldByDrawing; break;
    case MouseIntent::kGrab: shown = kDragCursor; break;
    case MouseIntent::kDrag:
      mouseMode = MouseMode::kDragging;
      shown = kDragCursor;
      break;
  }
  if (answer.pressed) seriesDrag = *answer.pressed ? 1 : 0;
  if (answer.editing) objectEditing = *answer.editing ? 1 : 0;
  if (answer.typing) textTyping = *answer.typing ? 1 : 0;
  if (answer.hoverText) hoverBoxShown = *answer.hoverText ? 1 : 0;
  if (answer.markerPressed) symbolPressed = 1;
  if (answer.studyPressed) studyPressed = 1;
  if (answer.studyEnded) {
    currentStudy = nullptr;
    studyInProgress = 0;
  }
  if (answer.newMoveList) moveList.clear();
  moveList.insert(moveList.end(), answer.moveNames.begin(), answer.moveNames.end());
  if (shown >= 0) m_chart.ShowCursor(shown);
  // The cursor of a selected study's grip shows on the window without being
  // kept: the next set-cursor brings the chart's own back.
  switch (answer.grip) {
    case StudyGrip::kNone: break;
    case StudyGrip::kOff: m_chart.PreviewCursor(0); break;
    case StudyGrip::kBody: m_chart.PreviewCursor(kOverStudyCursor); break;
    case StudyGrip::kHandle: m_chart.PreviewCursor(kOverItemCursor); break;
  }
}

void ChartInteraction::ArmStudy(std::int32_t studyType, const std::string& key) {
  drawingArmed = 1;
  objectEditing = 1;
  cursorId = kStudyCursor;
  mouseMode = MouseMode::kHeldByDrawing;
  m_pendingStudyType = studyType;
  m_pendingKey = key;
}

bool ChartInteraction::ArmText(const std::string& key) {
  if (mouseMode != MouseMode::kFree) return false;
  objectEditing = 1;
  drawingArmed = 1;
  mouseMode = MouseMode::kHeldByDrawing;
  cursorId = kTextCursor;
  m_pendingKey = key;
  return true;
}

void ChartInteraction::ArmMarker(UserSymbol symbol, int cursor) {
  drawingArmed = 1;
  mouseMode = MouseMode::kPlacingMarker;
  cursorId = cursor;
  m_userSymbol = std::move(symbol);
}

void ChartInteraction::ArmZoom() {
  m_zoomArmed = 1;
  mouseMode = MouseMode::kZoomBand;
  cursorId = kZoomCursor;
}

void ChartInteraction::FreeForUpdate() {
  mouseMode = MouseMode::kFree;
  separatorDrag = 0;
  drawingArmed = 0;
  objectEditing = 0;
}

void ChartInteraction::ResetForPaint() {
  m_zoomArmed = 0;
  mouseMode = MouseMode::kFree;
  if (m_chart.m_infoBox) m_chart.m_infoBox->Hide(true);
  m_chart.ShowCursor(0);
  m_zoomStartX = -1;
  m_zoomEndX = -1;
  separatorDrag = 0;
  drawingArmed = 0;
  m_leftButton = 1;
}

void ChartInteraction::DrawingsReleased() {
  hoverBoxShown = 0;
  objectEditing = 0;
}

bool ChartInteraction::UserEditing() const {
  return symbolPressed || separatorDrag || seriesDrag || m_chart.m_holdPaint || studyInProgress ||
         m_zoomArmed || textTyping;
}

// ---------------------------------------------------------------------------
// The cursor

int ChartInteraction::SetCursor() {
  int shown = 0;
  if (m_chart.m_props.mousePointer == 1) {
    shown = CPlotvaneCtrl::kWaitCursor;
  } else if (m_chart.m_props.mousePointer == 2) {
    shown = kBelowPanelsCursor;
  } else if (cursorId > 0) {
    if (seriesDrag) {
      const ChartPanel* from = m_dragPanel;
      if (mouseY > m_chart.m_plotHeight) {
        cursorId = kBelowPanelsCursor;
      } else if (from != nullptr && from->m_top <= mouseY && mouseY <= from->m_bottom) {
        cursorId = kDragCursor;
      } else {
        cursorId = kOtherPanelCursor;
      }
    }
    shown = cursorId;
  }
  m_chart.PreviewCursor(shown);
  return shown;
}

// ---------------------------------------------------------------------------
// Moves

void ChartInteraction::Leave() {
  m_mousePanel = -1;
  for (std::size_t p = 0; p < m_chart.m_panels.size(); ++p) m_chart.m_panels[p]->OnMouseLeave();
}

void ChartInteraction::Move(int x, int y) {
  CPlotvaneCtrl& chart = m_chart;
  if (!chart.m_scaleDrawn || chart.m_paramDialogOpen || !chart.HasPanels()) return;
  {
    const ChartSeries* first = chart.PanelAt(0).SeriesAt(0);
    if (first == nullptr || first->DrawRecords().empty()) return;
  }
  m_prevMouseX = mouseX;
  m_prevMouseY = mouseY;
  mouseX = x;
  mouseY = y;

  // Leaving a panel takes its drawings' hover boxes away.
  int under = -1;
  for (int p = 0; p < kPanelCount; ++p) {
    if (holds(chart.PanelAt(p), y)) under = p;
  }
  if (under != m_mousePanel) {
    if (m_mousePanel >= 0 && m_mousePanel < kPanelCount) chart.PanelAt(m_mousePanel).OnMouseLeave();
    m_mousePanel = under;
    if (!chart.HasPanels()) return;
  }

  if (chart.CountSelected() == 0 && !m_zoomArmed && !separatorDrag && !seriesDrag &&
      !drawingArmed && !studyInProgress) {
    cursorId = 0;
    mouseMode = MouseMode::kFree;
  }

  if (chart.PanelAt(0).m_visible) {
    const ChartSeries& first = *chart.PanelAt(0).SeriesAt(0);
    const double at = chart.PanelAt(0).PixelToRecord(x);
    std::int64_t p = at < 0.0 || chart.CountRecords() == 0 ? 0 : static_cast<std::int64_t>(at);
    const std::vector<SeriesRecord>& drawn = first.DrawRecords();
    if (p < static_cast<std::int64_t>(drawn.size())) {
      const double index = first.IndexByDate(drawn[static_cast<std::size_t>(p)].JDate);
      p = index == kNullValue ? -1 : static_cast<std::int64_t>(index) + chart.m_firstVisible;
    }
    chart.FireMouseMove(x, y, static_cast<std::int32_t>(p + 1));
    if (!chart.HasPanels()) return;
  }

  if (chart.m_props.crossHairs) {
    chart.DrawCrossHair(x, y);
    return;
  }

  if (m_zoomArmed && m_zoomStartX >= 0) {
    DragZoomBand(x);
    return;
  }

  if (!separatorDrag && chart.VisiblePanelCount() > 1) {
    const bool onSeparator = OnSeparator(y);
    // A study whose drawing has begun keeps the drawing cursor, for its next
    // click, through the updates between its clicks (which free the mouse).
    if (mouseMode == MouseMode::kFree && !studyInProgress)
      cursorId = onSeparator ? kSeparatorCursor : 0;
  }

  if (separatorDrag) DragSeparatorLine(y);

  for (int p = 0; p < kPanelCount && chart.HasPanels(); ++p) {
    ChartPanel& panel = chart.PanelAt(p);
    if (!holds(panel, y)) continue;
    m_currentPanel = p;
    panel.OnMouseMove(x, y);
  }

  FollowWithInfoPanel(x, y);
}

void ChartInteraction::DragZoomBand(int x) {
  CPlotvaneCtrl& chart = m_chart;
  m_zoomEndX = x;
  int left = std::min(m_zoomStartX, x);
  int right = std::max(m_zoomStartX, x);
  if (chart.m_props.scaleAlignment == 1) {
    left = std::max(left, chart.m_scaleWidth);
    right = std::max(right, chart.m_scaleWidth);
  } else {
    left = std::min(left, chart.m_plotWidth - chart.m_scaleWidth);
    right = std::min(right, chart.m_plotWidth - chart.m_scaleWidth);
  }
  const int height = chart.m_plotHeight;
  m_zoomBand = {left, 0, right, height};
  if (const std::unique_ptr<canvas::ImageCanvas> dc = chart.GetChartDC()) {
    const canvas::Brush blue = canvas::Brush::solid(kZoomBandColor);
    const canvas::Rect band{m_zoomBand.left, m_zoomBand.top, m_zoomBand.right, m_zoomBand.bottom};
    const canvas::Rect last{m_zoomBandLast.left, m_zoomBandLast.top, m_zoomBandLast.right,
                            m_zoomBandLast.bottom};
    const bool hadBand = m_zoomBandLast != PixelRect{};
    dc->DrawDragRect(
        band, {right - left, height}, hadBand ? &last : nullptr,
        {m_zoomBandLast.right - m_zoomBandLast.left, m_zoomBandLast.bottom - m_zoomBandLast.top},
        &blue, &blue);
    chart.ReleaseChartDC({std::min(m_zoomBand.left, hadBand ? m_zoomBandLast.left : left), 0,
                          std::max(m_zoomBand.right, m_zoomBandLast.right), height});
  }
  m_zoomBandLast = m_zoomBand;
}

bool ChartInteraction::OnSeparator(int y) const {
  const int lowest = m_chart.LowestPanel();
  bool onSeparator = false;
  for (int p = 0; p < kPanelCount; ++p) {
    const ChartPanel& panel = m_chart.PanelAt(p);
    if (panel.m_visible && p != lowest && !panel.IsInverted() &&
        panel.m_bottom - kSeparatorReach < y && y < panel.m_bottom + kSeparatorReach) {
      onSeparator = true;
    }
  }
  return onSeparator;
}

void ChartInteraction::DragSeparatorLine(int y) {
  const int width = m_chart.m_plotWidth;
  if (const std::unique_ptr<canvas::ImageCanvas> dc = m_chart.GetChartDC()) {
    const canvas::Rect line{0, y - 1, width, y + 1};
    const canvas::Rect last{0, m_separatorLineY - 1, width, m_separatorLineY + 1};
    const bool hadLine = m_separatorLineY != kNoLine;
    dc->DrawDragRect(line, {2, 2}, hadLine ? &last : nullptr, {2, 2}, nullptr, nullptr);
    const int top = hadLine ? std::min(y, m_separatorLineY) : y;
    const int bottom = hadLine ? std::max(y, m_separatorLineY) : y;
    m_chart.ReleaseChartDC({0, top - 1, width, bottom + 1});
    m_separatorLineY = y;
  }
}

void ChartInteraction::FollowWithInfoPanel(int x, int y) {
  CPlotvaneCtrl& chart = m_chart;
  // No information panel while a drawing is selected, placed or dragged: it would
  // cover the drag's preview.
  if (chart.m_infoBox && chart.m_working.displayInfoText && !separatorDrag &&
      mouseMode == MouseMode::kFree && m_leftButton == -1 && !drawingArmed && !objectEditing) {
    const auto place = [&chart, x, y] {
      chart.m_infoBox->m_x1 = x + 10;
      chart.m_infoBox->m_y1 = y + 21;
    };
    place();
    chart.m_holdPaint = 1;
    if (!chart.m_infoBox->m_shown) chart.FireShowInfoPanel();
    // The host may have reset the chart, and its information panel with it.
    if (chart.m_infoBox) {
      place();
      chart.m_infoBox->Show();
    }
    chart.m_holdPaint = 0;
  } else {
    chart.m_holdPaint = 0;
    if (chart.m_infoBox && chart.m_infoBox->m_shown) chart.m_infoBox->Erase();
  }
}

// ---------------------------------------------------------------------------
// The button going down

void ChartInteraction::Press(int x, int y) {
  CPlotvaneCtrl& chart = m_chart;
  if (chart.m_paramDialogOpen) return;
  chart.FireOnLButtonDown();
  if (chart.m_props.crossHairs) chart.RemoveCrossHair();
  if (!chart.m_windowClean) chart.RestoreWindow();
  m_leftButton = -1;
  m_captured = 1;
  studyPressed = 0;

  if (cursorId == kTextCursor || cursorId == kZoomCursor) return;
  if (cursorId == kStudyCursor) {
    PressForStudy(x, y);
    return;
  }

  if (cursorId == kSeparatorCursor && !separatorDrag) {
    separatorDrag = 1;
    m_separatorLineY = kNoLine;
    m_separatorPanel = chart.PanelAboveY(y - 5);
    if (m_separatorPanel < 0) m_separatorPanel = chart.TopPanel();
  }
  // A press on a marker marks it as being edited until the next press.
  symbolPressed = 0;
  for (int p = 0; p < kPanelCount && chart.HasPanels(); ++p) {
    ChartPanel& panel = chart.PanelAt(p);
    if (!holds(panel, y)) continue;
    m_dragPanel = &panel;
    panel.OnLeftButtonDown(x, y);
  }
  chart.FireClick();
  StockPress(kStockLeft);
}

void ChartInteraction::PressForStudy(int x, int y) {
  CPlotvaneCtrl& chart = m_chart;
  // A click that places a study's point is the study's: the series under it
  // are not selected by its release.
  studyPressed = 1;
  if (studyInProgress) {
    if (m_pendingStudyType == kFibonacciRetracements && !m_studyExtraClick) {
      if (inAnyPanel(chart.m_panels, currentStudy)) currentStudy->DrawStep(4, x, y);
      m_studyExtraClick = 1;
    } else {
      studyInProgress = 0;
      drawingArmed = 0;
      mouseMode = MouseMode::kFree;
      cursorId = 0;
      LineStudy* study = std::exchange(currentStudy, nullptr);
      m_studyExtraClick = 0;
      if (inAnyPanel(chart.m_panels, study)) study->DrawStep(3, x, y);
    }
    return;
  }
  // The first click starts a study of the pending type in the panel under it;
  // a type without a study kind creates nothing and touches no panel.
  const StudyKind* kind = FindStudyKind(m_pendingStudyType);
  if (kind == nullptr || !chart.HasPanels()) return;
  int target = 0;
  for (int p = 0; p < kPanelCount; ++p) {
    if (holds(chart.PanelAt(p), y)) target = p;
  }
  ChartPanel& panel = chart.PanelAt(target);
  LineStudy* study = panel.AppendStudy(kind->make(chart.m_props.lineColor, m_pendingKey, &panel));
  currentStudy = study;
  study->Attach(&chart);
  studyInProgress = 1;
  study->DrawStep(1, x, y);
}

void ChartInteraction::RightPress(int y) {
  if (mouseMode != MouseMode::kFree) return;
  for (const std::unique_ptr<ChartPanel>& panel : m_chart.m_panels) {
    if (holds(*panel, y)) m_dragPanel = panel.get();
  }
  if (!m_itemRightClicked) m_chart.FireOnRButtonDown();
  m_itemRightClicked = 0;
  StockPress(kStockRight);
}

bool ChartInteraction::StockRelease(std::uint8_t button, bool inClient) {
  const bool pressed = (m_stockPresses & button) != 0;
  m_stockPresses = static_cast<std::uint8_t>(m_stockPresses & ~button);
  return pressed && inClient;
}

// ---------------------------------------------------------------------------
// The button going up

void ChartInteraction::Release(int x, int y, bool inClient) {
  if (m_chart.m_paramDialogOpen) {
    moveList.clear();
    return;
  }
  m_chart.FireOnLButtonUp();
  m_captured = 0;
  ReleaseLeft(x, y);
  if (StockRelease(kStockLeft, inClient)) m_chart.FireClick();
}

void ChartInteraction::ReleaseLeft(int x, int y) {
  CPlotvaneCtrl& chart = m_chart;
  if (!chart.HasPanels()) return;

  if (mouseMode == MouseMode::kPlacingMarker) {
    PlaceMarker(x, y);
    return;
  }

  if (m_zoomArmed) {
    if (m_zoomEndX <= 0) {
      m_zoomStartX = x;
      moveList.clear();
      return;
    }
    chart.ZoomToBand(std::min(m_zoomStartX, m_zoomEndX), std::max(m_zoomStartX, m_zoomEndX));
    m_zoomStartX = -1;
    m_zoomEndX = -1;
    m_zoomBand = {};
    m_zoomBandLast = {};
    m_zoomArmed = 0;
    mouseMode = MouseMode::kFree;
    cursorId = 0;
    chart.PreviewCursor(0);
    chart.FireZoom();
    chart.UpdateChart(false);
    if (!chart.HasPanels()) return;
  }

  m_leftButton = 1;
  seriesDrag = 0;
  if (chart.m_infoBox) chart.m_infoBox->Hide(true);
  chart.PreviewCursor(0);

  // A text armed is placed in the panel under the release (the last visible one
  // holding y); the panels then pass the same release to it, and it starts
  // typing. Outside every panel the text stays armed.
  if (cursorId == kTextCursor) {
    int target = -1;
    for (int p = 0; p < kPanelCount; ++p) {
      if (holds(chart.PanelAt(p), y)) target = p;
    }
    if (target >= 0) {
      ChartPanel& panel = chart.PanelAt(target);
      TextObject* text = panel.AppendText(std::make_unique<TextObject>(x, y, &panel));
      text->m_key = m_pendingKey;
      cursorId = 0;
      mouseMode = MouseMode::kFree;
      drawingArmed = 0;
      objectEditing = 0;
    }
  }

  if (separatorDrag) {
    separatorDrag = 0;
    m_separatorLineY = kNoLine;
    cursorId = 0;
    chart.DropSeparator(m_separatorPanel, y);
  }

  bool moved = false;
  if (!moveList.empty()) {
    MoveListedSeries(y);
    moved = true;
  }

  // A study pressed in its own panel hears the release wherever it happens: on a
  // separator or over another panel it ends the drag there and drops the study as
  // its last preview showed it, instead of leaving it dragging with the button up.
  // Studies hear a release first, before what lies under it.
  for (int p = 0; p < kPanelCount && chart.HasPanels(); ++p) {
    ChartPanel& panel = chart.PanelAt(p);
    if (!holds(panel, y)) panel.OnLeftButtonUpElsewhere(x, y);
  }
  bool inPanel = false;
  for (int p = 0; p < kPanelCount && chart.HasPanels(); ++p) {
    ChartPanel& panel = chart.PanelAt(p);
    if (!holds(panel, y)) continue;
    inPanel = true;
    panel.OnLeftButtonUp(x, y);
  }
  // A release below the panels (on the dates) ends a text's typing as well.
  if (!inPanel && chart.HasPanels()) chart.EndTextTyping();
  if (moved) {
    mouseMode = MouseMode::kFree;
    cursorId = 0;
  }
}

void ChartInteraction::PlaceMarker(int x, int y) {
  CPlotvaneCtrl& chart = m_chart;
  moveList.clear();
  for (int p = 0; p < kPanelCount; ++p) {
    ChartPanel& panel = chart.PanelAt(p);
    if (!holds(panel, y)) continue;
    const double value = panel.PixelToValue(y);
    const double record = std::trunc(panel.PixelToRecord(x)) + chart.m_firstVisible + 1;
    drawingArmed = 0;
    mouseMode = MouseMode::kFree;
    cursorId = 0;
    const UserSymbol symbol = m_userSymbol;
    chart.AddSymbolObject(p, value, static_cast<std::int32_t>(record), symbol.type, symbol.key,
                          symbol.text);
    break;
  }
  m_leftButton = 1;
  if (chart.m_infoBox) chart.m_infoBox->Hide(true);
}

void ChartInteraction::MoveListedSeries(int y) {
  // A SeriesMoved handler may move series itself: this move works on the names
  // and the target it was given.
  const std::vector<std::string> names = std::exchange(moveList, {});
  const ChartView::DeferDeletions keep(m_chart);
  m_chart.MoveSeriesByName(names, m_moveTargetPanel, y);
  mouseMode = MouseMode::kFree;
  cursorId = 0;
  m_chart.UpdateChart(false);
  m_chart.Relayout();
}

void ChartInteraction::MoveToPanel(const std::string& name, int toPanel) {
  struct TargetScope {
    ChartInteraction& interaction;
    ~TargetScope() { interaction.m_moveTargetPanel = -1; }
  } scope{*this};
  m_moveTargetPanel = toPanel;
  moveList.push_back(name);
  m_chart.OnLButtonUp(mouseX, mouseY);
}

// ---------------------------------------------------------------------------
// Drag outlines

namespace {

// Traces one step of the outline on dc, clipped where the drawing says; answers
// the rectangle the trace may have changed.
canvas::Rect trace(DragOutline& outline, canvas::Canvas& dc, DragOutline::Step step) {
  const int saved = dc.SaveDC();
  outline.ClipOutline(dc);
  outline.TraceOutline(dc, step);
  canvas::Rect reach = dc.GetClipBox();
  dc.RestoreDC(saved);
  if (const std::optional<PixelRect> bounds = outline.OutlineBounds(step)) {
    reach = {std::max(reach.left, bounds->left), std::max(reach.top, bounds->top),
             std::min(reach.right, bounds->right), std::min(reach.bottom, bounds->bottom)};
  }
  return reach;
}

canvas::Rect enclosing(const canvas::Rect& a, const canvas::Rect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

bool ChartInteraction::ShowOutline(DragOutline& outline) {
  const std::unique_ptr<canvas::ImageCanvas> dc = m_chart.GetChartDC();
  if (dc == nullptr) return false;
  dc->SetROP2(canvas::R2_NOT);
  canvas::Rect changed;
  if (outline.OutlineShown()) changed = trace(outline, *dc, DragOutline::Step::kShown);
  outline.OutlineErased();
  changed = enclosing(changed, trace(outline, *dc, DragOutline::Step::kNext));
  dc->SetROP2(canvas::R2_COPYPEN);
  // The window shows again where the two outlines may have changed pixels: their
  // rectangles within their clip, the whole clip for a figure without one.
  if (!changed.isEmpty()) {
    m_chart.ReleaseChartDC({changed.left, changed.top, changed.right, changed.bottom});
  }
  return true;
}

void ChartInteraction::RetraceOutlines(const canvas::Rect& copied) {
  // Outlines stand on the window only while a study is drawn or the button drags one.
  if (!PreviewsUnderWay()) return;
  std::unique_ptr<canvas::ImageCanvas> dc;
  for (const std::unique_ptr<ChartPanel>& panel : m_chart.m_panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->StudyCount(); ++i) {
      LineStudy& study = *panel->StudyAt(i);
      if (!study.PreviewOnWindow()) continue;
      if (dc == nullptr) {
        dc = m_chart.Buffers().frontCanvas();
        dc->IntersectClipRect(copied);
      }
      const canvas::Rop2 rop = dc->SetROP2(canvas::R2_NOT);
      trace(study, *dc, DragOutline::Step::kShown);
      dc->SetROP2(rop);
    }
  }
}

}  // namespace plotvane
