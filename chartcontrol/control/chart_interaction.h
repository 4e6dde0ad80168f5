// The chart's mouse as one state machine: hovering, the left button's press, drag
// and release, the zoom band, the separator drag, moving series between panels,
// and placing the drawings that members armed (markers, line studies, texts). It
// holds the mouse mode, the cursor and the flags that the chart's parts read, and
// it is the one code that changes them: the parts' answers to a gesture come
// here, and the control's members arm and reset the mouse through it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/interaction_state.h"
#include "platform/canvas/canvas_types.h"

namespace plotvane {

class CPlotvaneCtrl;
class ChartPanel;
class ChartSeries;
class DragOutline;

// The mouse mode of the chart. The values are those the chart has always kept.
enum class MouseMode : int {
  // Nothing under way: the separators and the information panel answer the mouse.
  kFree = 1,
  // Over a selected or selectable item that a press would take.
  kOverItem = 2,
  // A series, marker or text is being dragged, or a selected marker is under the
  // mouse ready to be.
  kDragging = 3,
  // A drawing holds the mouse: one armed to be placed with the next press, or a
  // marker showing its hover box.
  kHeldByDrawing = 4,
  // The zoom band is armed: the next presses mark its edges.
  kZoomBand = 6,
  // A marker armed by the user is placed where the button goes up.
  kPlacingMarker = 7,
};

class ChartInteraction final : public InteractionState {
public:
  explicit ChartInteraction(CPlotvaneCtrl& chart) : m_chart(chart) {}
  ChartInteraction(const ChartInteraction&) = delete;
  ChartInteraction& operator=(const ChartInteraction&) = delete;

  // The cursor shown while a series or an object is dragged.
  static constexpr int kDragCursor = 216;
  // The cursor shown over a selected item, and over a selected study's corner.
  static constexpr int kOverItemCursor = 209;
  // The cursor shown over a selected study's body.
  static constexpr int kOverStudyCursor = 237;

  // The cursor shown while a line study is armed.
  static constexpr int kStudyCursor = 212;
  // The cursor shown while a text is armed.
  static constexpr int kTextCursor = 214;
  // The cursor of an armed zoom band.
  static constexpr int kZoomCursor = 220;
  // Where the drag line of a separator drag is on the window; kNoLine when none.
  static constexpr int kNoLine = -100000;
  // The stock click: the buttons whose press the window took for it (one bit per
  // button); a release of such a button inside the window fires `Click`.
  static constexpr std::uint8_t kStockLeft = 1;
  static constexpr std::uint8_t kStockRight = 2;
  static constexpr std::uint8_t kStockMiddle = 4;

  // The marker that the next click places after AddUserSymbolObject.
  struct UserSymbol {
    std::int32_t type = 0;
    std::string key;
    std::string text;
  };

  // --- The window's events ---
  // The window's cursor: the wait cursor or cursor 217 by `MousePointer`, else
  // the interaction's cursor (during a series drag chosen by where the mouse is),
  // else the arrow. Returns the cursor shown.
  int SetCursor();
  // A move: the record under the mouse, the hover of the panels' parts, the zoom
  // band or the separator's drag line, and the information panel.
  void Move(int x, int y);
  // The mouse has left the window, or a menu takes it: no hover box stays up.
  void Leave();
  // The left button down: a press that places an armed study's point, begins a
  // separator drag, or goes to the panels under it.
  void Press(int x, int y);
  // The left button up (`inClient`: inside the window, where it completes the
  // stock click): places an armed marker or text, ends the zoom band, the
  // separator drag and the series move, then the panels hear it.
  void Release(int x, int y, bool inClient);
  // The right button down, after the chart took the mouse for the host's menu:
  // while no gesture holds the mouse, the panel under it is the one a drag
  // starts from, `OnRButtonDown` fires (unless an item's right click did), and
  // the press counts for the stock click.
  void RightPress(int y);
  // A stock button pressed or released; a release inside the window of a button
  // whose press the window took is a click.
  void StockPress(std::uint8_t button) { m_stockPresses |= button; }
  bool StockRelease(std::uint8_t button, bool inClient);
  // The release a member asks for that moves one series to a panel (MoveSeries).
  void MoveToPanel(const std::string& name, int toPanel);

  // --- Arming and resetting ---
  // The next two or three clicks draw a line study of the type.
  void ArmStudy(std::int32_t studyType, const std::string& key);
  // The next release over a panel places a text, while the mouse is free; false
  // when it is not.
  bool ArmText(const std::string& key);
  // The next release over a panel places the marker, under the cursor given.
  void ArmMarker(UserSymbol symbol, int cursorId);
  // The next two clicks mark the zoom band's edges.
  void ArmZoom();
  // A study made complete by a member stands as the one being drawn.
  void TakeStudy(LineStudy* study) { currentStudy = study; }
  // An update frees the mouse: no mode, separator drag, armed drawing or editing.
  void FreeForUpdate();
  // A forced paint resets the mouse: no zoom band, separator drag or armed
  // drawing, the button up, the information panel hidden and the arrow shown.
  void ResetForPaint();
  // The chart's drawings and their hover boxes are gone.
  void DrawingsReleased();
  // The cursor kept for the window.
  void KeepCursor(int cursor) { cursorId = cursor; }
  // The object name the object timers report.
  void NameTimerObject(const std::string& name) { timerObjectName = name; }
  // The panel gestures drag from, or null when the panels go.
  void SetDragPanel(ChartPanel* panel) { m_dragPanel = panel; }
  // A panel taken out: the drag falls back to the first panel.
  void PanelRemoved(const ChartPanel* panel, ChartPanel* first) {
    if (m_dragPanel == panel) m_dragPanel = first;
  }
  // An item right click came from the host's event.
  void NoteItemRightClick() { m_itemRightClicked = 1; }

  // --- What the chart reads ---
  // A gesture holds the chart: a marker pressed, a separator or series dragged,
  // painting held, a study drawn, the zoom band armed or a text typed.
  bool UserEditing() const;
  // Study previews stand on the window: a study is drawn or the button drags one.
  bool PreviewsUnderWay() const { return studyInProgress || m_leftButton == -1; }
  bool ZoomArmed() const { return m_zoomArmed != 0; }

  // Applies what a drawing, series or indicator answered to a gesture.
  void Apply(const GestureAnswer& answer);

  // --- Drag outlines on the window ---
  // One step of a drawing's outline: the outline shown is traced again to take
  // it away, the next one traced, both inverted and clipped where the drawing
  // says, and the window shows again the pixels that changed. False without a
  // window.
  bool ShowOutline(DragOutline& outline);
  // The window has just been given the chart afresh within `copied`: the
  // outlines of the studies drawn or dragged that stood there are traced again,
  // so that the next step, which traces them once more to take them away, leaves
  // nothing behind.
  void RetraceOutlines(const platform::canvas::Rect& copied);

  bool MouseFree() const override { return mouseMode == MouseMode::kFree; }
  bool MouseOverItem() const override { return mouseMode == MouseMode::kOverItem; }

  // --- The machine's state (public for the control's tests) ---
  MouseMode mouseMode = MouseMode::kFree;
  using InteractionState::cursorId;
  // 1 while the left button is up, -1 while it is down over the panels.
  int m_leftButton = 1;
  ChartPanel* m_dragPanel = nullptr;
  int m_moveTargetPanel = -1;
  int m_pendingStudyType = 0;
  std::string m_pendingKey;
  std::uint8_t m_zoomArmed = 0;
  int m_zoomStartX = -1;
  int m_zoomEndX = -1;
  std::array<int, 8> m_crossLines{-1, -1, -1, -1, -1, -1, -1, -1};
  int m_prevMouseX = 0;
  int m_prevMouseY = 0;
  // The panel the mouse was last over; -1 when none.
  int m_mousePanel = -1;
  // The panel whose bottom edge a separator drag moves; -1 when none.
  int m_separatorPanel = -1;
  // The window holds the mouse while the left button is down.
  std::uint8_t m_captured = 0;
  // The middle point of a three-point line study has been set.
  std::uint8_t m_studyExtraClick = 0;
  // The zoom band drawn last on the window, and the one being drawn.
  PixelRect m_zoomBandLast;
  PixelRect m_zoomBand;
  int m_separatorLineY = kNoLine;
  std::uint8_t m_itemRightClicked = 0;
  std::uint8_t m_stockPresses = 0;
  UserSymbol m_userSymbol;
  // Where the last left double click was.
  int m_dblClickX = 0;
  int m_dblClickY = 0;
  // The text caret: where it is and whether it shows.
  int m_caretX = -1;
  int m_caretY = -1;
  std::uint8_t m_caretVisible = 0;
  // The panel the mouse was last moved over (CurrentPanel).
  int m_currentPanel = 0;

private:
  // The zoom band follows the mouse on the window.
  void DragZoomBand(int x);
  // Whether y lies on a separator between two visible panels.
  bool OnSeparator(int y) const;
  // The separator's drag line follows the mouse on the window.
  void DragSeparatorLine(int y);
  // The information panel beside the mouse while the mouse is free.
  void FollowWithInfoPanel(int x, int y);
  // The chart's own part of a left release, between `OnLButtonUp` and the stock
  // click.
  void ReleaseLeft(int x, int y);
  // A press while a study is armed or being drawn.
  void PressForStudy(int x, int y);
  // A release while a marker is armed.
  void PlaceMarker(int x, int y);
  // The series listed for the move go to the panel under y (or the one a member
  // named), and the mouse is free again.
  void MoveListedSeries(int y);

  CPlotvaneCtrl& m_chart;
};

}  // namespace plotvane
