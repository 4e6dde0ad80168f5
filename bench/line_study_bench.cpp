// The line studies at scale: a 10,000-bar candle chart in a window of 1000 x 600
// with 200 records visible and 1,000 studies of the fourteen kinds in turn, the
// channel and level studies each spanning 200 records (read again at every
// paint). A frame (Update and the window's paint), one mouse move across the
// price panel, which hit-tests every study, and a mouse move that moves the rubber
// band of a study being drawn, with the window's paint that shows it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/shown_chart.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

constexpr int kStudyBars = 10000;
constexpr int kStudiesShown = 200;
constexpr int kStudyCount = 1000;

using StudyChart = benchsupport::ShownChart;

// The candles, the visible window and the studies, their points spread over the
// visible records and the price range.
int buildStudyChart(StudyChart& chart) {
  const std::int32_t p = chart.call(dispid::AddChartPanel).longValue();
  for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close"}) {
    chart.call(dispid::AddSeries,
               {Variant(name), Variant(plotvane::typelib::stCandleChart), Variant(p)});
  }
  double close = 1500.0;
  for (int i = 0; i < kStudyBars; ++i) {
    const double date = 2455000.5 + i;
    const double open = close;
    close = 1500.0 + 40.0 * std::sin(i * 0.05) + (i % 11) * 0.75;
    for (const auto& [name, value] : {std::pair<const char*, double>{"ES.open", open},
                                      {"ES.high", std::max(open, close) + 2.0},
                                      {"ES.low", std::min(open, close) - 2.0},
                                      {"ES.close", close}}) {
      chart.call(dispid::AppendValue, {Variant(name), Variant(date), Variant(value)});
    }
  }
  chart.call(dispid::Update);
  chart.put(dispid::FirstVisibleRecord, Variant(std::int32_t{kStudyBars - kStudiesShown + 1}));
  plotvane::ChartPanel& panel = *chart.control().m_panels[static_cast<std::size_t>(p)];
  const double firstShown = kStudyBars - kStudiesShown + 1;
  for (int i = 0; i < kStudyCount; ++i) {
    const int type = i % 14;
    const plotvane::StudyKind* kind = plotvane::FindStudyKind(type);
    std::string key = std::to_string(i);
    key.insert(key.begin(), 's');
    if (kind == nullptr) continue;
    plotvane::LineStudy* study = panel.AppendStudy(kind->make(0x0000FF, key, &panel));
    study->Attach(&chart.control());
    const bool spansAll = type >= 10;  // channels and levels read all 200 records
    const int offset = spansAll ? 0 : (i * 7) % 150;
    study->m_record1 = firstShown + offset;
    study->m_record2 = spansAll ? kStudyBars : firstShown + offset + 40;
    study->m_value1 = 1480.0 + (i % 30);
    study->m_value2 = 1500.0 + (i % 20);
  }
  chart.call(dispid::Update);
  return p;
}

void BM_StudiesUpdateAndPaint(benchmark::State& state) {
  StudyChart chart;
  buildStudyChart(chart);
  chart.repaint();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
}
BENCHMARK(BM_StudiesUpdateAndPaint)->Unit(benchmark::kMillisecond);

void BM_StudiesMouseMove(benchmark::State& state) {
  StudyChart chart;
  const int p = buildStudyChart(chart);
  chart.repaint();
  plotvane::CPlotvaneCtrl& control = chart.control();
  const plotvane::ChartPanel& panel = *control.m_panels[static_cast<std::size_t>(p)];
  const int y = static_cast<int>((panel.m_top + panel.m_bottom) / 2);
  int x = 0;
  for (auto _ : state) {
    control.OnMouseMove(x, y);
    x = (x + 7) % (control.m_plotWidth - control.m_scaleWidth);
  }
}
BENCHMARK(BM_StudiesMouseMove)->Unit(benchmark::kMicrosecond);

// A study of the kind given being drawn over the same chart: its first click made,
// each mouse move takes the last rubber band away and draws the next one (and
// hit-tests every other study), and the window then shows what the move changed.
void BM_StudiesRubberBandMouseMove(benchmark::State& state) {
  StudyChart chart;
  const int p = buildStudyChart(chart);
  chart.repaint();
  plotvane::CPlotvaneCtrl& control = chart.control();
  const plotvane::ChartPanel& panel = *control.m_panels[static_cast<std::size_t>(p)];
  const int middle = static_cast<int>((panel.m_top + panel.m_bottom) / 2);
  chart.call(dispid::DrawLineStudy,
             {Variant(static_cast<std::int32_t>(state.range(0))), Variant("band")});
  control.OnMouseMove(200, middle);
  control.OnLButtonDown(200, middle);
  control.OnLButtonUp(200, middle);
  QApplication::processEvents();
  int step = 0;
  for (auto _ : state) {
    control.OnMouseMove(300 + (step * 7) % 400, middle - 60 + (step * 11) % 120);
    QApplication::processEvents();
    ++step;
  }
}
BENCHMARK(BM_StudiesRubberBandMouseMove)->Arg(11)->Arg(4)->Arg(1)->Unit(benchmark::kMicrosecond);

// The figure of 100 error channels each spanning `span` records, painted on the
// back buffer: the cost should grow with the span, the series looked up once per
// paint of each channel.
void BM_ErrorChannelSpan(benchmark::State& state) {
  StudyChart chart;
  const int p = buildStudyChart(chart);
  plotvane::CPlotvaneCtrl& control = chart.control();
  plotvane::ChartPanel& panel = *control.m_panels[static_cast<std::size_t>(p)];
  const auto span = static_cast<double>(state.range(0));
  std::vector<plotvane::LineStudy*> channels;
  for (int i = 0; i < 100; ++i) {
    plotvane::LineStudy* study =
        panel.AppendStudy(plotvane::FindStudyKind(13)->make(0x0000FF, "span", &panel));
    study->Attach(&control);
    study->m_record1 = kStudyBars - span + 1;
    study->m_record2 = kStudyBars;
    study->m_value1 = 1480.0;
    study->m_value2 = 1500.0;
    study->UpdatePixels();
    channels.push_back(study);
  }
  platform::canvas::Canvas* back = control.Buffers().backCanvas();
  if (back == nullptr) {
    state.SkipWithError("no back buffer");
    return;
  }
  for (auto _ : state) {
    for (plotvane::LineStudy* study : channels) study->Paint(*back);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ErrorChannelSpan)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
