// Charts for the drawing tests (line studies, texts, object templates): the
// paint fixture's control at 400 x 300 with one visible panel holding a line
// series of 30 daily records, driven by the control's own mouse handlers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartcontrol/objects/info_box.h"
#include "chartcontrol/objects/studies/line_study.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {

class DrawingTest : public ChartPaintTest {
public:
  static constexpr int kDrawingRecords = 30;

  void SetUp() override {
    ChartPaintTest::SetUp();
    resizeControl(400, 300);
  }
  // A visible panel holding a line series of `records` values from 10 to 39.
  int addLinePanel(const std::string& name, int records = kDrawingRecords) {
    const int p = addPanel();
    addSeries(name, typelib::stLineChart, p);
    for (int i = 0; i < records; ++i) append(name, 2456000.5 + i, 10.0 + i);
    return p;
  }
  // An update and a paint: the mouse is heard once a value scale has been drawn.
  // Twice, so that the pixels follow a value scale that the first paint widened.
  void ready() {
    for (int i = 0; i < 2; ++i) {
      update();
      paint();
    }
  }
  void move(int x, int y) { control->OnMouseMove(x, y); }
  void down(int x, int y) { control->OnLButtonDown(x, y); }
  void up(int x, int y) { control->OnLButtonUp(x, y); }
  // The mouse moves to the point first: the drawings hit-test the last mouse
  // position, as the window reports a move before every press.
  void click(int x, int y) {
    move(x, y);
    down(x, y);
    up(x, y);
  }
  std::vector<Heard> heardOf(automation::DispId id) const {
    std::vector<Heard> found;
    for (const Heard& h : heard) {
      if (h.event == id) found.push_back(h);
    }
    return found;
  }
  LineStudy& study(int p, int index = 0) { return *panel(p).StudyAt(index); }
  void drawTrendLine(int p, double leftValue, int leftRecord, double rightValue, int rightRecord,
                     const std::string& key) {
    call(dispid::DrawTrendLine,
         {Variant(std::int32_t{p}), Variant(leftValue), Variant(std::int32_t{leftRecord}),
          Variant(rightValue), Variant(std::int32_t{rightRecord}), Variant(key)});
  }
  // A hover box shows its whole text: every line, drawn two pixels in from the
  // left edge, ends inside the box, and the lines one below the other do too.
  void expectWholeText(const InfoBox& box) {
    const canvas::FontMetrics& metrics = control->FontMetricsInUse();
    const canvas::Font font = canvas::Font::chartFont();
    int lines = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = box.m_text.find('\n', start);
      std::string line = box.m_text.substr(start, end == std::string::npos ? end : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(2 + metrics.textWidth(font, line), box.m_x2 - box.m_x1) << line;
      ++lines;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_LE(lines * (metrics.metrics(font).height + 1), box.m_y2 - box.m_y1) << box.m_text;
  }
};

}  // namespace plotvane::charttest
