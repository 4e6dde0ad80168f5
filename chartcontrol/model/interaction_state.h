// What the mouse is doing over the chart, as the chart's parts read it.
#pragma once

namespace plotvane {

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

}  // namespace plotvane
