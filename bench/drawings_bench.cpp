// A chart full of drawings: a price line of 10,000 bars with 200 visible,
// 1,000 trend lines and 100 texts in its panel, in a shown window of 1000 x 600.
// Measured: a frame (Update and the window's paint), a mouse move across the
// panel (every line's and text's hit test; ItemMouseMove fires with nobody
// listening), and saving plus loading the chart's object template (about
// 510 KB). The control is linked in, as the mouse reaches it through its window.
// Also: 100 custom marker pictures of 256 x 256 (the largest allowed) without
// two neighbouring pixels of one colour, drawn through their masks on a frame of
// 1000 x 600, some over its edges.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/shown_chart.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/canvas/image_canvas.h"
#include "platform/canvas/surface.h"

namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

constexpr int kBars = 10000;
constexpr int kShown = 200;
constexpr int kTrendLines = 1000;
constexpr int kTexts = 100;

class DrawingChart : public benchsupport::ShownChart {
public:
  // The price line, then the window of the newest bars.
  void buildPrices() {
    const std::int32_t panel = call(dispid::AddChartPanel).longValue();
    call(dispid::AddSeries,
         {Variant("ES.close"), Variant(plotvane::typelib::stLineChart), Variant(panel)});
    for (int i = 0; i < kBars; ++i) {
      call(dispid::AppendValue, {Variant("ES.close"), Variant(2455000.5 + i),
                                 Variant(1500.0 + 40.0 * std::sin(i * 0.05))});
    }
    call(dispid::Update);
    put(dispid::FirstVisibleRecord, Variant(static_cast<std::int32_t>(kBars - kShown + 1)));
  }
  // Trend lines and texts spread over the visible bars and values.
  void buildDrawings() {
    const int first = kBars - kShown;
    for (int i = 0; i < kTrendLines; ++i) {
      const int left = first + 1 + (i * 7) % kShown;
      call(dispid::DrawTrendLine,
           {Variant(std::int32_t{0}), Variant(1465.0 + (i * 13) % 70), Variant(left),
            Variant(1465.0 + (i * 29) % 70), Variant(left + 5 + i % 40),
            Variant("line" + std::to_string(i))});
    }
    for (int i = 0; i < kTexts; ++i) {
      call(dispid::AddStaticText,
           {Variant(std::int32_t{0}), Variant("note " + std::to_string(i)),
            Variant("text" + std::to_string(i)), Variant(std::int32_t{0x0000FF}),
            Variant::boolean(true), Variant(std::int32_t{(i * 37) % 800}),
            Variant(std::int32_t{40 + (i * 53) % 480})});
    }
    call(dispid::Update);
  }
};

void BM_DrawingsUpdateAndPaint(benchmark::State& state) {
  DrawingChart chart;
  if (!chart.ok()) {
    state.SkipWithError("no chart control window");
    return;
  }
  chart.buildPrices();
  chart.buildDrawings();
  chart.repaint();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
}
BENCHMARK(BM_DrawingsUpdateAndPaint)->Unit(benchmark::kMillisecond);

void BM_DrawingsMouseMove(benchmark::State& state) {
  DrawingChart chart;
  if (!chart.ok()) {
    state.SkipWithError("no chart control window");
    return;
  }
  chart.buildPrices();
  chart.buildDrawings();
  chart.repaint();
  plotvane::CPlotvaneCtrl& control = chart.control();
  int step = 0;
  for (auto _ : state) {
    // Across the panel, back and forth, over lines and texts.
    const int x = 5 + (step * 7) % 780;
    const int y = 30 + (step * 11) % 500;
    control.OnMouseMove(x, y);
    ++step;
  }
}
BENCHMARK(BM_DrawingsMouseMove)->Unit(benchmark::kMicrosecond);

void BM_DrawingsObjectTemplateSaveAndLoad(benchmark::State& state) {
  DrawingChart chart;
  DrawingChart fresh;
  if (!chart.ok() || !fresh.ok()) {
    state.SkipWithError("no chart control window");
    return;
  }
  chart.buildPrices();
  chart.buildDrawings();
  fresh.buildPrices();
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("drawings-bench-" + std::to_string(::getpid()) + ".otp");
  for (auto _ : state) {
    chart.call(dispid::SaveObjectTemplate, {Variant(file.string())});
    fresh.call(dispid::LoadObjectTemplate, {Variant(file.string())});
    state.PauseTiming();
    fresh.call(dispid::ClearDrawings);
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_DrawingsObjectTemplateSaveAndLoad)->Unit(benchmark::kMillisecond);

void BM_HundredManyColouredMarkerPictures(benchmark::State& state) {
  constexpr int kSide = 256;
  QImage picture(kSide, kSide, QImage::Format_RGB32);
  QImage mask(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) % 256));
      // A round marker: the corners stay transparent.
      const int dx = x - kSide / 2;
      const int dy = y - kSide / 2;
      const bool inside = dx * dx + dy * dy < (kSide / 2) * (kSide / 2);
      mask.setPixel(x, y, inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  platform::canvas::Surface frame(1000, 600);
  platform::canvas::ImageCanvas dc(frame.image());
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      dc.DrawMaskedImage((i * 97) % 1000 - 100, (i * 53) % 600 - 100, picture, mask);
    }
  }
  benchmark::DoNotOptimize(frame.image().constBits());
}
BENCHMARK(BM_HundredManyColouredMarkerPictures)->Unit(benchmark::kMillisecond);

}  // namespace
