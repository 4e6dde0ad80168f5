// The series of line charts (502) and volume bars (503): a host's own lines, the
// extra output lines of indicators and the volume series of a symbol group. Each
// draws itself, shows its selection marks, and reacts to the mouse on its own
// values (hover, selection, the start of a drag to another panel, right and
// double clicks).
#pragma once

#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/paint/series_painter.h"

namespace plotvane {

class LineSeries : public ChartSeries, public SeriesPainter {
public:
  LineSeries(std::string name, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);

  void Paint(platform::canvas::Canvas& dc) override;
  void DrawSelection(platform::canvas::Canvas& dc) override;
  GestureAnswer OnMouseMove(int x, int y) override;
  GestureAnswer OnLeftButtonDown(int x, int y) override;
  void OnLeftButtonUp(int x, int y) override;
  void OnRightClick(int x, int y) override;
  void OnDoubleClick(int x, int y) override;

  // The control that holds the series, taken from its panel; every control
  // setting the series reads comes through it.
  ChartView* m_control = nullptr;

private:
  // The record under x: -1 when there is none.
  std::int64_t RecordUnder(int x) const;
  // Whether the line passes within 10 pixels of y at record r.
  bool Hits(std::int64_t r, int y) const;
};

}  // namespace plotvane
