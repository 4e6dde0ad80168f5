// A chart control driven through its dispatch interface, as the chart control
// fixture builds it, with what painting tests need besides: a window of any size,
// fixed font measurements where layout depends on them, the surfaces the control
// paints, and drawing onto a recording canvas.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "platform/canvas/recording_canvas.h"
#include "tests/chartcontrol/control/chart_control_fixture.h"
#include "tools/marketgen/market_generator.h"

namespace plotvane::charttest {

namespace canvas = platform::canvas;

class ChartPaintTest : public ChartControlTest {
public:
  // The window's client size, as a resize of the host gives it; the host is shown
  // so that the window receives its size at once, as on the screen.
  void resizeControl(int width, int height) {
    host->resize(width, height);
    host->show();
    ASSERT_EQ(control->window()->size(), QSize(width, height));
    ASSERT_EQ(control->m_plotWidth, width);
    ASSERT_EQ(control->m_plotHeight, height - 20);
  }
  // The fixed measurements of the chart font, for layout that must not depend on
  // installed fonts.
  void useFixedFont() { control->SetFontMetrics(canvas::fixedChartFontMetrics()); }

  // The window's paint.
  void paint() { control->OnPaint(); }
  const canvas::Surface& front() { return control->Buffers().front(); }
  const canvas::Surface& back() { return control->Buffers().backBuffer(); }

  // Records every value as one record of the series, a day apart.
  void appendValues(const std::string& name, const std::vector<double>& values,
                    double firstDate = 2456000.5) {
    for (std::size_t i = 0; i < values.size(); ++i) append(name, firstDate + i, values[i]);
  }
  struct Bar {
    double open, high, low, close;
  };
  void appendGroupBars(const std::string& symbol, const std::vector<Bar>& bars,
                       double firstDate = 2456000.5) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const double d = firstDate + i;
      append(symbol + ".open", d, bars[i].open);
      append(symbol + ".high", d, bars[i].high);
      append(symbol + ".low", d, bars[i].low);
      append(symbol + ".close", d, bars[i].close);
    }
  }
  // Appends the last `days` daily bars of the generated market of `symbol` (the
  // sample data the program ships) to the symbol's group, volume included.
  void appendSampleMarket(const std::string& symbol, std::size_t days) {
    const std::optional<marketgen::MarketProfile> profile = marketgen::ProfileForSymbol(symbol);
    ASSERT_TRUE(profile.has_value());
    const marketgen::GeneratedMarket market = marketgen::GenerateMarket(*profile, {});
    ASSERT_GE(market.days.size(), days);
    for (std::size_t i = market.days.size() - days; i < market.days.size(); ++i) {
      const kesto::DayRecord day = market.days[i];
      append(symbol + ".open", day.Date, day.Open);
      append(symbol + ".high", day.Date, day.High);
      append(symbol + ".low", day.Date, day.Low);
      append(symbol + ".close", day.Date, day.Close);
      append(symbol + ".volume", day.Date, day.Volume);
    }
  }
  // Gives the visible records exactly `pixels` pixels each (the value scale keeps
  // its width, as long as nothing fits it again).
  void setPixelsPerRecord(int pixels) {
    const int visible = control->m_lastVisible - control->m_firstVisible;
    control->m_plotWidth =
        pixels * visible + control->m_scaleWidth + control->RightDrawingSpacePixels;
  }

  int xOf(int position) { return static_cast<int>(panel(0).RecordToPixel(position, false)); }
  int yOf(const std::string& name, double value) {
    return static_cast<int>(series(name).ValueToPixel(value));
  }
};

// The calls of one name on a recording canvas, by their integer arguments.
inline std::vector<std::vector<int>> argsOf(const canvas::RecordingCanvas& dc,
                                            std::string_view name) {
  std::vector<std::vector<int>> result;
  for (const canvas::CanvasCall& call : dc.callsNamed(name)) result.push_back(call.args);
  return result;
}

// A line as MoveTo then LineTo draw it: (from x, from y, to x, to y).
inline std::vector<std::vector<int>> segmentsOf(const canvas::RecordingCanvas& dc) {
  std::vector<std::vector<int>> segments;
  canvas::Point at;
  for (const canvas::CanvasCall& call : dc.calls()) {
    if (call.name == "MoveTo") at = {call.args[0], call.args[1]};
    if (call.name == "LineTo") {
      segments.push_back({at.x, at.y, call.args[0], call.args[1]});
      at = {call.args[0], call.args[1]};
    }
  }
  return segments;
}

}  // namespace plotvane::charttest
