// What the mouse is doing over the chart, as the chart's parts read it, and what a
// drawing, series or indicator asks the chart's interaction to become after a
// press, move or release. The chart control holds the state and is its one writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plotvane {

class LineStudy;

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

// The chart's interaction: the mouse mode, the cursor, where the mouse last was,
// and what is armed, dragged, edited or shown.
struct InteractionState {
  MouseMode mouseMode = MouseMode::kFree;
  int cursorId = 0;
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
};

// What a drawing, series or indicator asks of the interaction: each field set is
// a change, in the order they are listed; the rest stay as they are.
struct GestureAnswer {
  std::optional<MouseMode> mouseMode{};
  // The cursor kept for the window's next set-cursor.
  std::optional<int> cursorId{};
  // The cursor kept and shown at once, after the other changes.
  std::optional<int> shownCursor{};
  std::optional<std::uint8_t> seriesDrag{};
  std::optional<std::uint8_t> objectEditing{};
  std::optional<std::uint8_t> textTyping{};
  std::optional<std::uint8_t> hoverBoxShown{};
  bool symbolPressed = false;
  // A line study took the press (InteractionState::studyPressed).
  bool studyPressed = false;
  // The study being drawn is gone: nothing is drawn with the mouse any longer.
  bool studyEnded = false;
  // The series a release is to move: the list emptied first, then these added.
  bool newMoveList = false;
  std::vector<std::string> moveNames{};

  bool Empty() const {
    return !mouseMode && !cursorId && !shownCursor && !seriesDrag && !objectEditing &&
           !textTyping && !hoverBoxShown && !symbolPressed && !studyPressed && !studyEnded &&
           !newMoveList && moveNames.empty();
  }
};

}  // namespace plotvane
