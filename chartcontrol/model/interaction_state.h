// What the mouse is doing over the chart, as the chart's parts read it, and what a
// drawing, series or indicator answers to a rest, press, move or release: what
// the gesture means for it (nothing, a rest over it, its hover text, a drag of
// it) and what became of it (pressed, selected, typed into, dropped). The chart
// control turns the answers into its mouse mode, cursor and flags, and is their
// one writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plotvane {

class LineStudy;

// The chart's interaction as its parts read it: where the mouse last was, and
// what is armed, dragged, edited or shown.
struct InteractionState {
  virtual ~InteractionState() = default;

  // Nothing holds the mouse: no drag, armed drawing, zoom band or rest over an
  // item.
  virtual bool MouseFree() const = 0;
  // The mouse rests over a selected item that a press would take.
  virtual bool MouseOverItem() const = 0;
  // The chart shows a cursor of its own (an armed drawing, a drag, an item under
  // the mouse) rather than the arrow. Asked on every move by every trend line, so
  // kept inline.
  bool OwnCursor() const { return cursorId != 0; }

  int mouseX = 0;
  int mouseY = 0;
  std::uint8_t drawingArmed = 0;
  std::uint8_t separatorDrag = 0;
  std::uint8_t seriesDrag = 0;
  // The series a release moves, by name.
  std::vector<std::string> moveList;
  std::uint8_t studyInProgress = 0;
  // The line study being drawn with the mouse; null while none is.
  LineStudy* currentStudy = nullptr;
  // A chart object is selected, armed for placing or being dragged.
  std::uint8_t objectEditing = 0;
  // A text object is being typed into.
  std::uint8_t textTyping = 0;
  // One object's hover box is up.
  std::uint8_t hoverBoxShown = 0;
  // A marker took the current left-button press.
  std::uint8_t symbolPressed = 0;
  // A line study took the current left-button press (one selected by it, or one
  // being drawn): the press is the study's alone, and the series under it take
  // no selection from its release.
  std::uint8_t studyPressed = 0;
  // The object name the timers report.
  std::string timerObjectName;

protected:
  // The cursor kept for the window's next set-cursor; 0 the arrow. The chart's
  // mouse alone chooses it.
  int cursorId = 0;
};

// What the mouse means over a drawing or series.
enum class MouseIntent : std::uint8_t {
  kNone,
  // The mouse has come to rest over a selected item: a press would take it.
  kOverItem,
  // The same over a marker, which shows so at once.
  kOverMarker,
  // The mouse has left the selected item it rested over.
  kOffItem,
  // The mouse rests on an item whose hover text is up; the text holds the mouse.
  kHoverText,
  // A selected box study is taken by the press: the drag begins with the next
  // move.
  kGrab,
  // The item follows the mouse until the release.
  kDrag,
  // The drag is over: the item lies where it was dropped and the mouse is free.
  kDropped,
};

// Where the mouse rests on a selected study, for the cursor that says what a
// press there would drag.
enum class StudyGrip : std::uint8_t {
  kNone,
  // Off the study.
  kOff,
  // On its body: a press drags it whole.
  kBody,
  // Near a corner or end: a press drags that point.
  kHandle,
};

// What a drawing, series or indicator answers: each field set is a change; the
// rest stay as they are.
struct GestureAnswer {
  MouseIntent intent = MouseIntent::kNone;
  StudyGrip grip = StudyGrip::kNone;
  // The item's hover text went up (true) or away (false).
  std::optional<bool> hoverText{};
  // A series or study holds the press (true), or the press is over (false).
  std::optional<bool> pressed{};
  // The item is selected to be edited or dragged (true), or its editing is over
  // (false).
  std::optional<bool> editing{};
  // Typing into a text began (true) or ended (false).
  std::optional<bool> typing{};
  // A marker took the press.
  bool markerPressed = false;
  // A line study took the press (InteractionState::studyPressed).
  bool studyPressed = false;
  // The study being drawn is gone: nothing is drawn with the mouse any longer.
  bool studyEnded = false;
  // The series a release is to move: the list emptied first, then these added.
  bool newMoveList = false;
  std::vector<std::string> moveNames{};

  bool Empty() const {
    return intent == MouseIntent::kNone && grip == StudyGrip::kNone && !hoverText && !pressed &&
           !editing && !typing && !markerPressed && !studyPressed && !studyEnded && !newMoveList &&
           moveNames.empty();
  }
};

}  // namespace plotvane
