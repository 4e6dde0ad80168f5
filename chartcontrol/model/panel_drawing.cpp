/*
 * Supplies the default answers of drawings and ties their points to bars by time. PlaceOnBars
 * moves the points to the records of their kept times or sets the drawing waiting; TimesToKeep
 * goes the other way and reads new times for points that have moved. Both work on m_barTimes,
 * whose record fields show whether a point has left the place its time belongs to.
 */
#include "chartcontrol/model/panel_drawing.h"

#include <cstdint>

#include "chartcontrol/model/chart_panel.h"

namespace plotvane {

PanelDrawing::~PanelDrawing() = default;

GestureAnswer PanelDrawing::OnLeftButtonUpElsewhere(int, int) { return {}; }
void PanelDrawing::OnTimer(const std::string&, int) {}
void PanelDrawing::ShowMoved() {}
void PanelDrawing::LeavePanel(ChartPanel&) {}
void PanelDrawing::HideHover() {}
DrawingPainter* PanelDrawing::Painter() { return nullptr; }
DrawingPoints PanelDrawing::Points() { return {}; }

bool PanelDrawing::InChart() const { return m_panel != nullptr && m_panel->Holds(this); }

namespace {

// Where a record lies within its bar; none for a record that is no number or
// beyond any bar.
double placeInBar(double record) {
  // NaN fails both comparisons and gives 0, and the bounds keep the cast below within the range of
  // int64.
  if (!(record > -1.0e15 && record < 1.0e15)) return 0.0;
  const auto whole = static_cast<double>(static_cast<std::int64_t>(record));
  // The cast cuts toward zero, so negative records are corrected: -2.25 is cut to -2, lowered to
  // -3, and gives 0.75.
  return record - (whole > record ? whole - 1.0 : whole);
}

}  // namespace

void PlaceOnBars(PanelDrawing& drawing, const ChartBars& bars) {
  const DrawingPoints points = drawing.Points();
  DrawingBarTimes& times = drawing.m_barTimes;
  times.waiting = false;
  if (points.first == nullptr) return;
  const bool hasSecond = points.second != nullptr;
  // Noted before the early returns, so that TimesToKeep does not take a point left where it was
  // for a moved one.
  times.firstRecord = *points.first;
  if (hasSecond) times.secondRecord = *points.second;
  const bool timed = times.first != kNoBarTime || (hasSecond && times.second != kNoBarTime);
  if (!timed || (bars.Count() > 0 && !bars.Timed())) return;

  const int firstBar = bars.RecordAt(times.first, *points.first);
  const int secondBar = hasSecond ? bars.RecordAt(times.second, *points.second) : 0;
  // A bar number of 0 means that no bar was found for the time.
  if (firstBar == 0 && secondBar == 0) {
    times.waiting = true;
    return;
  }
  double& first = *points.first;
  if (!hasSecond) {
    first = firstBar + placeInBar(first);
  } else {
    double& second = *points.second;
    // The distance is taken before either point moves. With points at 10.5 and 14.5 it is 4; if
    // the first bar is now 30 and the second is missing, they end at 30.5 and 34.5.
    const double span = second - first;
    if (firstBar != 0) first = firstBar + placeInBar(first);
    if (secondBar != 0) second = secondBar + placeInBar(second);
    if (firstBar == 0) first = second - span;
    if (secondBar == 0) second = first + span;
    times.secondRecord = second;
  }
  times.firstRecord = first;
}

PointTimes TimesToKeep(PanelDrawing& drawing, const ChartBars& bars) {
  const DrawingPoints points = drawing.Points();
  DrawingBarTimes& times = drawing.m_barTimes;
  if (points.first == nullptr || times.waiting) return {times.first, times.second};
  // A point without a time, or moved since, takes the time of the bar it stands
  // on, which it keeps from then on.
  const auto keep = [&bars](BarTime& kept, double& keptRecord, double record) {
    // Exact comparison is enough because keptRecord is a plain copy of the record: any difference
    // means a move.
    if (kept == kNoBarTime || record != keptRecord) {
      kept = bars.TimeOf(record);
      keptRecord = record;
    }
    return kept;
  };
  PointTimes kept;
  kept.first = keep(times.first, times.firstRecord, *points.first);
  if (points.second != nullptr) {
    kept.second = keep(times.second, times.secondRecord, *points.second);
  }
  return kept;
}

}  // namespace plotvane
