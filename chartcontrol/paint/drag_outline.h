// The outline a drawing shows on the window while it is drawn or dragged with the
// mouse. The drawing gives its geometry: it traces the outline as it stood on the
// window and as the mouse now puts it, and says where it may stand. The chart
// shows it, with one routine for every kind (ChartSurface::ShowOutline): traced
// inverted, so that tracing it once more takes it away, and the window shows
// again only where it may have changed pixels.
#pragma once

#include <optional>

#include "chartcontrol/model/chart_panel.h"

namespace platform::canvas {
class Canvas;
}

namespace plotvane {

class DragOutline {
public:
  enum class Step {
    // The outline on the window now, which the next step takes away.
    kShown,
    // The outline where the mouse puts it.
    kNext,
  };

  // Whether an outline stands on the window for the next step to take away.
  virtual bool OutlineShown() const = 0;
  // Traces the outline of the step with dc's pen; dc inverts and is clipped.
  virtual void TraceOutline(platform::canvas::Canvas& dc, Step step) = 0;
  // Limits dc to where the outline may stand.
  virtual void ClipOutline(platform::canvas::Canvas& dc) = 0;
  // A rectangle the outline of the step stays within, where the drawing knows
  // one from its points (a segment, a frame); none for a figure that reaches
  // wherever its clip lets it (fan lines, range marks).
  virtual std::optional<PixelRect> OutlineBounds(Step step) const = 0;
  // The shown outline has been taken away and the next is about to be traced.
  virtual void OutlineErased() {}

protected:
  DragOutline() = default;
  DragOutline(const DragOutline&) = default;
  DragOutline& operator=(const DragOutline&) = default;
  ~DragOutline() = default;
};

}  // namespace plotvane
