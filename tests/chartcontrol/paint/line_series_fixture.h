// Line and volume series on a chart for their tests: one series at a time painted
// on a recording canvas, and a price group with its volume in a panel of its own.
#pragma once

#include <string>
#include <vector>

#include "chartcontrol/paint/series_painter.h"
#include "platform/canvas/recording_canvas.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {

class LineSeriesTest : public ChartPaintTest {
public:
  void paintSeries(const std::string& name) {
    dc.clear();
    PaintSeries(series(name), dc);
  }
  canvas::RecordingCanvas dc{400, 300};
};

// A price group with its volume below; volume bars in a panel of its own.
class VolumeTest : public LineSeriesTest {
public:
  void SetUp() override {
    LineSeriesTest::SetUp();
    addGroup("ES", typelib::stCandleChart, true);
    appendGroupBars("ES", {{10, 11, 9, 10}, {10, 11, 8, 9}, {9, 12, 9, 11}, {11, 12, 10, 11}});
    appendValues("ES.volume", {100, 120, 0, 90});
    update();
    setPixelsPerRecord(20);
  }
  // Each bar: (x, top, x, base).
  std::vector<std::vector<int>> bars() {
    paintSeries("ES.volume");
    return segmentsOf(dc);
  }
};

}  // namespace plotvane::charttest
