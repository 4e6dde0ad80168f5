// A chart control driven through its dispatch interface, as the chart control
// fixture builds it, with what painting tests need besides: a window of any size,
// fixed font measurements where layout depends on them, the surfaces the control
// paints, and drawing onto a recording canvas.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <optional>
#include <set>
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

  // ES candles at prices of two digits over volumes of two digits, 40 days, with
  // the vertical grid, in a window of 600 x 300 with the fixed font; updated. The
  // widest value text is "49.00": a value scale of 5 x 5 + 32 = 57 pixels.
  void buildTwoDigitChart() {
    resizeControl(600, 300);
    useFixedFont();
    addGroup("ES", typelib::stCandleChart, true);
    for (int i = 0; i < 40; ++i) appendDay(i, 20.0 + i % 9, 10.0 + i);
    put(dispid::XGrid, {Variant::boolean(true)});
    update();
  }
  // A 41st day whose volume, 25000, asks for a wider value scale: "25000.00",
  // 8 x 5 + 32 = 72 pixels. The chart is updated, not painted.
  void appendVolumeSpike() {
    appendDay(40, 22.5, 25000.0);
    update();
  }
  void appendDay(int day, double close, double volume) {
    const double date = 2456000.5 + day;
    append("ES.open", date, close - 0.5);
    append("ES.high", date, close + 1.0);
    append("ES.low", date, close - 1.0);
    append("ES.close", date, close);
    append("ES.volume", date, volume);
  }

  // The x of every tick of a frame's date axis: the two rows below the axis line
  // hold nothing else in the fore colour.
  static std::set<int> axisTicks(const QImage& frame, int plotHeight, canvas::Color fore) {
    std::set<int> ticks;
    for (int x = 0; x < frame.width(); ++x) {
      if (canvas::fromQRgb(frame.pixel(x, plotHeight + 1)) == fore &&
          canvas::fromQRgb(frame.pixel(x, plotHeight + 2)) == fore) {
        ticks.insert(x);
      }
    }
    return ticks;
  }
  // The x of every vertical grid line of a frame within the rows of a panel, left
  // of `right`: a column at least a third of whose rows are in the grid colour (a
  // horizontal grid line gives a column one such row).
  static std::set<int> gridColumns(const QImage& frame, int top, int bottom, int right,
                                   canvas::Color grid) {
    std::set<int> columns;
    for (int x = 0; x < right; ++x) {
      int dots = 0;
      for (int y = top; y < bottom; ++y) dots += canvas::fromQRgb(frame.pixel(x, y)) == grid;
      if (3 * dots >= bottom - top) columns.insert(x);
    }
    return columns;
  }
  // The grid lines of the volume panel (panel 1) and the ticks of the date axis, on
  // a frame of the chart as it stands, left of the newest bar (whose volume may
  // fill the panel's height) and those at x = 0 aside (a grid line stands there
  // without a label).
  struct GridAndTicks {
    std::set<int> grid;
    std::set<int> ticks;
  };
  GridAndTicks gridAndTicksOf(const QImage& frame, canvas::Color fore) {
    const int newest = static_cast<int>(panel(1).RecordToPixel(control->VisibleRecords(), false));
    GridAndTicks found{
        gridColumns(frame, static_cast<int>(panel(1).m_top) + 1,
                    static_cast<int>(panel(1).m_bottom) - 1, newest, kDefaultGridColor),
        axisTicks(frame, control->m_plotHeight, fore)};
    std::erase_if(found.ticks, [newest](int x) { return x >= newest; });
    found.grid.erase(0);
    found.ticks.erase(0);
    return found;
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
