#include "chartcontrol/model/panel_drawing.h"

#include <cmath>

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

// Where a record lies within its bar; none for a record that is no number.
double placeInBar(double record) {
  return std::isfinite(record) ? record - std::floor(record) : 0.0;
}

}  // namespace

void PlaceOnBars(PanelDrawing& drawing, const ChartBars& bars) {
  const DrawingPoints points = drawing.Points();
  DrawingBarTimes& times = drawing.m_barTimes;
  times.waiting = false;
  if (points.first == nullptr) return;
  const bool hasSecond = points.second != nullptr;
  const bool timed = times.first != kNoBarTime || (hasSecond && times.second != kNoBarTime);
  if (!timed || (bars.Count() > 0 && !bars.Timed())) return;

  const int firstBar = bars.RecordAt(times.first);
  const int secondBar = hasSecond ? bars.RecordAt(times.second) : 0;
  if (firstBar == 0 && secondBar == 0) {
    times.waiting = true;
    return;
  }
  double& first = *points.first;
  if (!hasSecond) {
    first = firstBar + placeInBar(first);
  } else {
    double& second = *points.second;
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
  const DrawingBarTimes& times = drawing.m_barTimes;
  if (points.first == nullptr || times.waiting) return {times.first, times.second};
  const auto timeOf = [&bars](BarTime kept, double keptRecord, double record) {
    // A moved point takes the time of the bar it was moved to.
    if (kept != kNoBarTime && record == keptRecord) return kept;
    return bars.TimeOf(record);
  };
  PointTimes kept;
  kept.first = timeOf(times.first, times.firstRecord, *points.first);
  if (points.second != nullptr) {
    kept.second = timeOf(times.second, times.secondRecord, *points.second);
  }
  return kept;
}

}  // namespace plotvane
