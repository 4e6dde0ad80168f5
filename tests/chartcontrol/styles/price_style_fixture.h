// A price group in panel 0 (with its volume in panel 1) whose price-style
// renderers are driven directly, on the geometry of a 600-pixel-wide control
// with a 30-pixel value scale on the right and 70 pixels kept free on the
// right: the plot width W is 500 and the four column styles share 430 pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/model/price_series.h"
#include "chartcontrol/styles/price_style_renderer.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {

class PriceStyleTest : public ChartPaintTest {
public:
  struct Row {
    double open, high, low, close, volume;
  };
  static constexpr std::int32_t kUp = 0x00FF00;
  static constexpr std::int32_t kDown = 0x0000FF;

  void build(const std::vector<Row>& rows, bool withVolume = true) {
    addPanel();
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      addSeries(std::string("ES") + field, typelib::stCandleChart, 0);
    }
    if (withVolume) addSeries("ES.volume", typelib::stVolumeChart, addPanel());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double d = kFirstDate + static_cast<double>(i);
      append("ES.open", d, rows[i].open);
      append("ES.high", d, rows[i].high);
      append("ES.low", d, rows[i].low);
      append("ES.close", d, rows[i].close);
      if (withVolume) append("ES.volume", d, rows[i].volume);
    }
    put(dispid::UpColor, {Variant(kUp)});
    put(dispid::DownColor, {Variant(kDown)});
    update();
    setGeometry(0, static_cast<int>(rows.size()));
  }
  // A group whose every field of a record is its close (volume 100).
  void buildCloses(const std::vector<double>& closes) {
    std::vector<Row> rows;
    for (const double c : closes) rows.push_back({c, c, c, c, 100});
    build(rows);
  }
  void setGeometry(int first, int end) {
    control->m_plotWidth = 600;
    control->m_scaleWidth = 30;
    control->RightDrawingSpacePixels = 70;
    control->m_props.scaleAlignment = 0;
    control->m_firstVisible = first;
    control->m_lastVisible = end;
  }
  void setParams(double entry1, double entry2 = 0.0) {
    control->m_priceStyleParams[0] = entry1;
    control->m_priceStyleParams[1] = entry2;
  }
  double param(std::int32_t entry) {
    return get(dispid::PriceStyleParam, {Variant(entry)}).doubleValue();
  }

  PriceSeries& close() { return static_cast<PriceSeries&>(series("ES.close")); }
  // Makes the renderer of `style` and draws the group with it, as the close
  // series' paint does.
  void draw(std::int32_t style) {
    control->m_working.priceStyle = style;
    std::unique_ptr<PriceStyleRenderer> renderer = CreatePriceStyleRenderer(style);
    ASSERT_NE(renderer, nullptr);
    renderer->Attach(control.get(), &close());
    dc.clear();
    renderer->Draw(dc);
    control->KeepSeriesLayout(close(), renderer->TakeLayout());
  }
  int y(double value) { return yOf("ES.close", value); }

  static std::vector<double> values(const std::vector<SeriesRecord>& table) {
    std::vector<double> result;
    for (const SeriesRecord& r : table) result.push_back(r.Value);
    return result;
  }
  std::vector<double> table1() { return values(control->m_priceStyleTable1); }
  std::vector<double> table2() { return values(control->m_priceStyleTable2); }
  std::vector<double> table3() { return values(control->m_priceStyleTable3); }
  double tableDate(std::size_t entry) { return control->m_priceStyleTable1.at(entry).JDate; }
  // The boxes filled on the canvas: left, top, right, bottom and the colour.
  std::vector<std::vector<int>> fills() {
    std::vector<std::vector<int>> result;
    for (const canvas::CanvasCall& call : dc.callsNamed("FillRect")) {
      std::vector<int> box = call.args;
      box.push_back(static_cast<int>(call.colors.at(0)));
      result.push_back(box);
    }
    return result;
  }

  static constexpr double kFirstDate = 2456000.5;
  canvas::RecordingCanvas dc{600, 300};
};

}  // namespace plotvane::charttest
