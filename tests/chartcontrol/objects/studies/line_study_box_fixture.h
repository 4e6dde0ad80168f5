// Box-style line studies made straight into a panel for the study tests: a
// price group to read, a study of any class attached to the control, its pixels
// placed by hand and its figure painted onto a recording canvas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/objects/studies/line_study.h"
#include "platform/canvas/recording_canvas.h"
#include "tests/chartcontrol/objects/drawing_fixture.h"

namespace plotvane::charttest {

inline constexpr std::int32_t kStudyBlue = 0xFF0000;

class BoxStudiesTest : public DrawingTest {
protected:
  void mouseAt(int x, int y) {
    control->m_interaction.mouseX = x;
    control->m_interaction.mouseY = y;
  }
  // A price group "S" in a new panel: the closes given, highs one above and lows
  // one below them.
  int addPrices(const std::vector<double>& closes) {
    const int p = addPanel();
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      addSeries(std::string("S") + field, typelib::stCandleChart, p);
    }
    std::vector<Bar> bars;
    for (double c : closes) bars.push_back({c, c + 1.0, c - 1.0, c});
    appendGroupBars("S", bars);
    return p;
  }
  // A price group "S" in a new panel whose closes run 10, 11, ... 14 and again
  // from 10 (bars for the studies to read, the same at any size).
  int addRepeatingPrices(int count) {
    std::vector<double> closes;
    for (int i = 0; i < count; ++i) closes.push_back(10.0 + (i % 5));
    return addPrices(closes);
  }
  template <typename Study>
  Study& make(int p, const std::string& key = "k") {
    ChartPanel& where = panel(p);
    auto* study =
        static_cast<Study*>(where.AppendStudy(std::make_unique<Study>(kStudyBlue, key, &where)));
    study->Attach(control.get());
    return *study;
  }
  static void place(LineStudy& s, int x1, int y1, int x2, int y2) {
    s.m_x1 = x1;
    s.m_y1 = y1;
    s.m_x2 = x2;
    s.m_y2 = y2;
  }
  // The pixel column of a record index (from 0) in panel p.
  int columnOf(int p, int index) {
    return static_cast<int>(panel(p).RecordToPixel(index + 1 - control->m_firstVisible, false));
  }
  double rowOf(int p, double value) { return panel(p).ValueToPixel(value); }
  std::vector<canvas::CanvasCall> painted(LineStudy& s, const char* call) {
    canvas::RecordingCanvas dc(400, 300);
    s.Paint(dc);
    return dc.callsNamed(call);
  }
};

}  // namespace plotvane::charttest
