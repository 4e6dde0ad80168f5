// What a chart panel holds besides its series: the markers, line studies and texts
// drawn over the chart. The panel passes them the mouse and the object timers,
// has them work out their pixels again when the chart moves and clears their
// selection; everything else about a drawing is its own (its painter draws it).
#pragma once

#include <cstdint>
#include <string>

#include "chartcontrol/model/chart_bars.h"
#include "chartcontrol/model/interaction_state.h"

namespace plotvane {

class ChartPanel;
class DrawingPainter;

inline constexpr std::int32_t kZOrderFront = 1;
inline constexpr std::int32_t kZOrderBack = -1;

// The times of the bars a drawing's points stand on, kept with the drawing (and in
// its file) so that it comes back on those bars whatever record numbers they have
// in a later session's chart.
struct DrawingBarTimes {
  BarTime first = kNoBarTime;
  BarTime second = kNoBarTime;
  // The points' record numbers when the times were read or the drawing placed by
  // them: a point moved since has left its time behind.
  double firstRecord = 0.0;
  double secondRecord = 0.0;
  // Neither point's bar is in the chart (yet): the drawing is kept, and saved as
  // it was read, but it is neither drawn nor reached by the mouse.
  bool waiting = false;
};

// The record numbers of a drawing's points that stand on bars: the first, and the
// second where the drawing has one; null where it has none.
struct DrawingPoints {
  double* first = nullptr;
  double* second = nullptr;
};

class PanelDrawing {
public:
  PanelDrawing() = default;
  PanelDrawing(const PanelDrawing&) = delete;
  PanelDrawing& operator=(const PanelDrawing&) = delete;
  virtual ~PanelDrawing();

  // The mouse over the panel, in client pixels. Each answers what the gesture
  // means for the drawing (a rest over it, its hover text, a drag begun or
  // dropped, a selection), which the panel hands to the chart's mouse.
  virtual GestureAnswer OnMouseMove(int x, int y) = 0;
  virtual GestureAnswer OnLeftButtonDown(int x, int y) = 0;
  virtual GestureAnswer OnLeftButtonUp(int x, int y) = 0;
  // A release outside the panel after a press in it; most drawings let it pass.
  virtual GestureAnswer OnLeftButtonUpElsewhere(int x, int y);
  virtual void OnRightClick(int x, int y) = 0;
  virtual void OnDoubleClick(int x, int y) = 0;
  // A firing object timer; most drawings let it pass.
  virtual void OnTimer(const std::string& timerName, int timerId);
  // The pixels from the chart position, after scrolling, zooming or rescaling.
  virtual void UpdatePixels() = 0;
  // After the pixels were worked out again: a drawing that shows itself on the
  // window on its own (a marker) is shown afresh; the others wait for the paint.
  virtual void ShowMoved();
  // The drawing has just been taken out of the panel's list.
  virtual void LeavePanel(ChartPanel& panel);
  // The mouse has left the drawing's panel or the chart: a hover box on show goes,
  // and one waiting for the mouse to rest is not shown.
  virtual void HideHover();
  // What draws the drawing (each kind is its own painter); null for a drawing
  // that draws nothing. Asked on every paint, so a plain call, not a cast.
  virtual DrawingPainter* Painter();

  // Whether the drawing is still in its panel: after an event, the host may have
  // deleted it, and then nothing more is done with it.
  bool InChart() const;

  // The points that stand on the chart's bars; none for a drawing that is kept but
  // placed nowhere.
  virtual DrawingPoints Points();
  // Whether the drawing waits for the bars of its points, unseen.
  bool Waiting() const { return m_barTimes.waiting; }

  // --- Fields ---
  ChartPanel* m_panel = nullptr;
  std::int32_t m_zOrder = kZOrderFront;  // any other value than front or back is never drawn
  bool m_selected = false;
  DrawingBarTimes m_barTimes;
};

// Puts the drawing's points on the bars of their times: a point whose bar is in
// the chart goes to it (keeping the fraction of its record), a point whose bar is
// not follows the other by as many records as lay between them. When neither
// point's bar is there the drawing waits for them. A drawing without times (read
// from a file that kept none) and one on bars without times keep their records.
// The records the points stand on afterwards are those its times belong to.
void PlaceOnBars(PanelDrawing& drawing, const ChartBars& bars);

// The times to keep for the drawing's points: those it was read or placed with
// where the point has not moved since (all of them while it waits), else the
// times of the bars its records stand on now, which the drawing keeps from then
// on.
struct PointTimes {
  BarTime first = kNoBarTime;
  BarTime second = kNoBarTime;
};
PointTimes TimesToKeep(PanelDrawing& drawing, const ChartBars& bars);

}  // namespace plotvane
