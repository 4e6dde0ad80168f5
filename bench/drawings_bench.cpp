// A chart full of drawings: a price line of 10,000 bars with 200 visible,
// 1,000 trend lines and 100 texts in its panel, in a shown window of 1000 x 600.
// Measured: a frame (Update and the window's paint), a mouse move across the
// panel (every line's and text's hit test; ItemMouseMove fires with nobody
// listening), and saving plus loading the chart's object template (about
// 510 KB). The control is linked in, as the mouse reaches it through its window.
// Also the pictures of 100 custom markers of the largest size allowed, 256 x 256
// with no two neighbours along a row of one colour, painted on a frame of that
// size.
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
#include "chartcontrol/objects/marker_images.h"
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

void BM_HundredLargeMarkerPictures(benchmark::State& state) {
  benchsupport::ensureApplication();
  // A picture whose colour changes from each pixel to the next, on the white of
  // its corner (transparent) outside a disc.
  QImage source(256, 256, QImage::Format_RGB32);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const bool inside = (x - 128) * (x - 128) + (y - 128) * (y - 128) <= 120 * 120;
      source.setPixel(x, y, inside ? qRgb(x, y, (x * 7 + y * 3) % 251) : qRgb(255, 255, 255));
    }
  }
  const std::shared_ptr<const plotvane::MarkerPicture> picture =
      plotvane::PrepareMarkerPicture(source);
  platform::canvas::Surface surface(1000, 600);
  platform::canvas::ImageCanvas dc(surface.image());
  for (auto _ : state) {
    dc.FillSolidRect(platform::canvas::Rect{0, 0, 1000, 600}, 0xFFFFFF);
    for (int n = 0; n < 100; ++n) {
      dc.DrawMaskedImage((n % 10) * 90 - 20, (n / 10) * 55 - 20, picture->image, picture->mask);
    }
    benchmark::DoNotOptimize(surface.image().constBits());
  }
}
BENCHMARK(BM_HundredLargeMarkerPictures)->Unit(benchmark::kMillisecond);

}  // namespace
