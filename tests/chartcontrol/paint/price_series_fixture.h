// A price group on a chart for the tests of price series: its close series and
// painter, painted on a recording canvas, and three candles to build it from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chartcontrol/model/price_series.h"
#include "chartcontrol/paint/price_series_painter.h"
#include "platform/canvas/recording_canvas.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {

// A price group alone in panel 0 of the 400 x 300 control (a panel 280 pixels
// high); its lows reach 0 and its highs 278, so a value unit is one pixel and
// value v lies at y = 280 - v.
class PriceSeriesTest : public ChartPaintTest {
public:
  void build(std::int32_t type, const std::vector<Bar>& bars) {
    addPanel();
    for (const char* field : {".open", ".high", ".low", ".close"})
      addSeries(std::string("ES") + field, type, 0);
    appendGroupBars("ES", bars);
    put(dispid::UpColor, {Variant(kUp)});
    put(dispid::DownColor, {Variant(kDown)});
    update();
  }
  PriceSeries& close() { return static_cast<PriceSeries&>(series("ES.close")); }
  PriceSeriesPainter& closePainter() {
    return static_cast<PriceSeriesPainter&>(*close().Painter());
  }
  void paintClose(canvas::RecordingCanvas& dc) {
    dc.clear();
    control->KeepSeriesLayout(close(), closePainter().Paint(dc));
  }
  canvas::RecordingCanvas dc{400, 300};
};

inline const std::vector<ChartPaintTest::Bar> kThreeCandles{
    {100, 278, 0, 150},    // rising
    {120, 130, 110, 119},  // falling, open and close 1 pixel apart
    {50, 60, 40, 50},      // flat
};

}  // namespace plotvane::charttest
