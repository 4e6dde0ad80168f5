// A frame of the chart as the program shows one: Update, then the window's paint
// of the whole chart (back buffer, panels, scales, candles, volume, date axis,
// the copy to the window), through the control loaded from its library and
// driven by its dispatch interface, in a shown window of 1000 x 600. The price
// group with volume holds 1k, 10k or 100k bars; 200 of them are visible, or all.
// A frame should cost in proportion to the visible bars, not to the history.
// Each further price style is timed the same way over 200 visible bars.
// The indicator chart adds five averages and forecasts over the close in the
// price panel, with every bar visible, and is timed as it is (Update and the
// paint) and after one tick appended to the newest bar (the indicators are then
// recalculated). The bare QPainter frame draws the same figure with nothing
// but QPainter on an image of the window's size, copied once to another image as
// the window's is: what a frame of the indicator chart should not exceed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/event_sink.h"
#include "platform/automation/library_loader.h"
#include "platform/automation/registry.h"

namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

constexpr double kFirstDay = 2455000.5;

using benchsupport::ensureApplication;

// The control made by ProgID from the library beside this program, in a shown
// host window, with its Paint events counted.
class PaintedChart {
public:
  PaintedChart() {
    ensureApplication();
    if (!m_registry.ok() || automation::failed(automation::createControl(
                                plotvane::typelib::kProgId, m_registry.file(), m_control))) {
      m_control.reset();
      return;
    }
    m_host = std::make_unique<QWidget>();
    m_host->resize(1000, 600);
    if (automation::failed(m_control->initNew()) ||
        automation::failed(m_control->createWindow(m_host.get()))) {
      m_control.reset();
      return;
    }
    m_host->show();
    QApplication::processEvents();
    m_sink.on(plotvane::typelib::eventid::Paint, [this](std::span<const Variant>) { ++m_paints; });
    m_control->advise(&m_sink, &m_cookie);
  }
  ~PaintedChart() {
    m_control.reset();
    m_host.reset();
  }
  bool ok() const { return static_cast<bool>(m_control) && m_control->window() != nullptr; }

  Variant call(automation::DispId id, std::span<const Variant> args = {}) {
    Variant result;
    m_control->invoke(id, automation::kInvokeMethod, args, &result, nullptr);
    return result;
  }
  void put(automation::DispId id, Variant value) {
    const std::array<Variant, 1> args{std::move(value)};
    m_control->invoke(id, automation::kInvokePropertyPut, args, nullptr, nullptr);
  }
  void put(automation::DispId id, std::span<const Variant> args) {
    m_control->invoke(id, automation::kInvokePropertyPut, args, nullptr, nullptr);
  }
  Variant get(automation::DispId id) {
    Variant result;
    m_control->invoke(id, automation::kInvokePropertyGet, {}, &result, nullptr);
    return result;
  }
  automation::Dispatch& dispatch() { return *m_control.get(); }
  // The window's paint, at once.
  void repaint() { m_control->window()->repaint(); }
  long paints() const { return m_paints; }

private:
  benchsupport::ControlRegistry m_registry{"paint-bench"};
  automation::ControlHandle m_control;
  std::unique_ptr<QWidget> m_host;
  automation::EventSink m_sink;
  std::uint32_t m_cookie = 0;
  long m_paints = 0;
};

struct Bar {
  double open, high, low, close, volume;
};

// The benchmark's daily bars: a slow wave with a little saw on it.
std::vector<Bar> makeBars(int bars) {
  std::vector<Bar> data;
  data.reserve(static_cast<std::size_t>(bars));
  double close = 1500.0;
  for (int i = 0; i < bars; ++i) {
    const double open = close;
    close = 1500.0 + 40.0 * std::sin(i * 0.05) + (i % 11) * 0.75;
    data.push_back(Bar{open, std::max(open, close) + 2.0, std::min(open, close) - 2.0, close,
                       1000.0 + (i * 37) % 500});
  }
  return data;
}

// A candle group of `bars` daily bars with volume below it, and its newest
// `shown` bars visible (0: all).
void buildCandles(PaintedChart& chart, int bars, int shown) {
  const std::int32_t pricePanel = chart.call(dispid::AddChartPanel).longValue();
  for (const char* name : {"ES.open", "ES.high", "ES.low", "ES.close"}) {
    const std::array<Variant, 3> args{Variant(name), Variant(plotvane::typelib::stCandleChart),
                                      Variant(pricePanel)};
    chart.call(dispid::AddSeries, args);
  }
  const std::int32_t volumePanel = chart.call(dispid::AddChartPanel).longValue();
  const std::array<Variant, 3> volume{
      Variant("ES.volume"), Variant(plotvane::typelib::stVolumeChart), Variant(volumePanel)};
  chart.call(dispid::AddSeries, volume);
  chart.put(dispid::UpColor, Variant(std::int32_t{0x00C000}));
  chart.put(dispid::DownColor, Variant(std::int32_t{0x0000FF}));
  chart.put(dispid::DisplayTitles, Variant::boolean(true));

  const std::vector<Bar> data = makeBars(bars);
  for (int i = 0; i < bars; ++i) {
    const double date = kFirstDay + i;
    const Bar& bar = data[static_cast<std::size_t>(i)];
    const std::array<std::pair<const char*, double>, 5> values{{{"ES.open", bar.open},
                                                                {"ES.high", bar.high},
                                                                {"ES.low", bar.low},
                                                                {"ES.close", bar.close},
                                                                {"ES.volume", bar.volume}}};
    for (const auto& [name, value] : values) {
      const std::array<Variant, 3> args{Variant(name), Variant(date), Variant(value)};
      chart.call(dispid::AppendValue, args);
    }
  }
  chart.call(dispid::Update);
  if (shown > 0 && shown < bars) {
    chart.put(dispid::FirstVisibleRecord, Variant(static_cast<std::int32_t>(bars - shown + 1)));
  }
}

void BM_UpdateAndPaint(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  buildCandles(chart, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  chart.repaint();
  const long before = chart.paints();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
  // Two panels painted per frame, each firing Paint once.
  state.counters["paints_per_frame"] =
      static_cast<double>(chart.paints() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateAndPaint)
    ->ArgNames({"bars", "shown"})
    ->Args({1000, 200})
    ->Args({10000, 200})
    ->Args({100000, 200})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// The candle chart's bars drawn in each further price style (1 point and figure
// to 7 candle volume), the newest 200 visible. The column styles work their
// columns out from the first bar of the history at every paint.
void BM_PriceStyleFrame(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  buildCandles(chart, static_cast<int>(state.range(1)), 200);
  chart.put(dispid::PriceStyle, Variant(static_cast<std::int32_t>(state.range(0))));
  chart.call(dispid::Update);
  chart.repaint();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
}
BENCHMARK(BM_PriceStyleFrame)
    ->ArgNames({"style", "bars"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond);

void addFiveIndicators(PaintedChart& chart) {
  benchsupport::addFiveAverages(chart.dispatch(), "ES.close");
}

// Reports the frames' paints per frame and the series the chart holds.
void finishIndicatorFrames(benchmark::State& state, PaintedChart& chart, long paintsBefore) {
  state.counters["paints_per_frame"] =
      static_cast<double>(chart.paints() - paintsBefore) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["series"] = chart.get(dispid::SeriesCount).longValue();
}

void BM_IndicatorChartFrame(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  buildCandles(chart, static_cast<int>(state.range(0)), 0);
  addFiveIndicators(chart);
  chart.repaint();
  const long before = chart.paints();
  for (auto _ : state) {
    chart.call(dispid::Update);
    chart.repaint();
  }
  finishIndicatorFrames(state, chart, before);
}

void BM_IndicatorChartTickFrame(benchmark::State& state) {
  PaintedChart chart;
  if (!chart.ok()) {
    state.SkipWithError("the chart control library could not be loaded");
    return;
  }
  const int bars = static_cast<int>(state.range(0));
  buildCandles(chart, bars, 0);
  addFiveIndicators(chart);
  chart.repaint();
  const long before = chart.paints();
  const Variant name("ES.close");
  const Variant newest(kFirstDay + bars - 1);
  int tick = 0;
  for (auto _ : state) {
    // A tick on the newest bar's close.
    const std::array<Variant, 3> args{name, newest, Variant(1500.0 + (tick++ % 3) * 0.25)};
    chart.call(dispid::AppendValueAsTick, args);
    chart.call(dispid::Update);
    chart.repaint();
  }
  finishIndicatorFrames(state, chart, before);
}

BENCHMARK(BM_IndicatorChartFrame)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndicatorChartTickFrame)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The five lines of the indicator chart over the closes: SMA 20, EMA 50, WMA 30
// and least-squares lines of 14 and 30 bars at their newest bar. A line starts
// once its period is full.
struct Line {
  int first = 0;
  std::vector<double> values;
};

std::vector<Line> fiveLines(const std::vector<Bar>& data) {
  const int count = static_cast<int>(data.size());
  const auto close = [&data](int i) { return data[static_cast<std::size_t>(i)].close; };
  std::vector<Line> lines(5);
  for (Line& line : lines) line.values.assign(data.size(), 0.0);
  lines[0].first = 19;
  for (int i = 19; i < count; ++i) {
    double sum = 0;
    for (int k = i - 19; k <= i; ++k) sum += close(k);
    lines[0].values[static_cast<std::size_t>(i)] = sum / 20;
  }
  lines[1].first = 0;
  double ema = count > 0 ? close(0) : 0.0;
  for (int i = 0; i < count; ++i) {
    ema += (close(i) - ema) * 2.0 / 51.0;
    lines[1].values[static_cast<std::size_t>(i)] = ema;
  }
  lines[2].first = 29;
  for (int i = 29; i < count; ++i) {
    double sum = 0;
    for (int k = 0; k < 30; ++k) sum += close(i - 29 + k) * (k + 1);
    lines[2].values[static_cast<std::size_t>(i)] = sum / 465.0;
  }
  const auto regressionEnd = [&](Line& line, int periods) {
    line.first = periods - 1;
    for (int i = periods - 1; i < count; ++i) {
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (int k = 0; k < periods; ++k) {
        const double y = close(i - periods + 1 + k);
        sx += k;
        sy += y;
        sxx += static_cast<double>(k) * k;
        sxy += k * y;
      }
      const double slope = (periods * sxy - sx * sy) / (periods * sxx - sx * sx);
      line.values[static_cast<std::size_t>(i)] = (sy - slope * sx) / periods + slope * (periods - 1);
    }
  };
  regressionEnd(lines[3], 14);
  regressionEnd(lines[4], 30);
  return lines;
}

// The figure of BM_IndicatorChartFrame drawn with QPainter alone: a black image
// of the window's size; the price panel with dashed grid lines, candles and the
// five lines, its titles and eight value labels; the volume panel with a bar for
// each record and its labels; the date axis with a letter each month; then the
// image copied once to a second one, as the window's picture is.
class BareFrame {
public:
  explicit BareFrame(const std::vector<Bar>& data)
      : m_data(data),
        m_lines(fiveLines(data)),
        m_back(kWidth, kHeight, QImage::Format_RGB32),
        m_front(kWidth, kHeight, QImage::Format_RGB32) {
    m_font.setFamily(QStringLiteral("Liberation Sans"));
    m_font.setPixelSize(11);
    m_font.setStyleStrategy(QFont::NoAntialias);
    m_font.setHintingPreference(QFont::PreferFullHinting);
    for (const Bar& bar : data) {
      m_low = std::min(m_low, bar.low);
      m_high = std::max(m_high, bar.high);
      m_volumeLow = std::min(m_volumeLow, bar.volume);
      m_volumeHigh = std::max(m_volumeHigh, bar.volume);
    }
  }

  void paint() {
    m_back.fill(Qt::black);
    {
      QPainter painter(&m_back);
      painter.setFont(m_font);
      paintPrices(painter);
      paintVolume(painter);
      paintDates(painter);
    }
    QPainter window(&m_front);
    window.drawImage(0, 0, m_back);
  }

  const QImage& front() const { return m_front; }

private:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 600;
  static constexpr int kPlotRight = 865;
  static constexpr int kPriceBottom = 290;
  static constexpr int kVolumeBottom = 578;

  int xOf(int record) const {
    return static_cast<int>(static_cast<double>(record) * kPlotRight /
                            static_cast<double>(m_data.size()));
  }
  static int yOf(double value, double low, double high, int top, int bottom) {
    return bottom - static_cast<int>((value - low) / (high - low) * (bottom - top - 4)) - 2;
  }

  // Dashed grid lines across the plot and eight value labels beside them.
  void paintScale(QPainter& painter, double low, double high, int top, int bottom, int decimals) {
    for (int k = 0; k < 8; ++k) {
      const double value = low + (high - low) * (k + 0.5) / 8.0;
      const int y = yOf(value, low, high, top, bottom);
      painter.setPen(m_grid);
      painter.drawLine(0, y, kPlotRight, y);
      m_text = QString::number(value, 'f', decimals);
      painter.setPen(Qt::white);
      painter.drawText(kPlotRight + 10, y + 4, m_text);
    }
    painter.setPen(Qt::white);
    painter.drawLine(kPlotRight, top, kPlotRight, bottom);
    painter.drawLine(0, bottom, kWidth, bottom);
  }

  void paintPrices(QPainter& painter) {
    paintScale(painter, m_low, m_high, 0, kPriceBottom, 2);
    const auto y = [this](double value) { return yOf(value, m_low, m_high, 0, kPriceBottom); };
    const int count = static_cast<int>(m_data.size());
    const int body = std::max(1, kPlotRight / count * 6 / 10);
    // Wicks and bodies are upright rectangles, filled without a pen.
    for (int i = 0; i < count; ++i) {
      const Bar& bar = m_data[static_cast<std::size_t>(i)];
      const QColor& color = bar.close >= bar.open ? m_up : m_down;
      const int x = xOf(i);
      const int high = y(bar.high);
      painter.fillRect(x, high, 1, y(bar.low) - high + 1, color);
      const int top = y(std::max(bar.open, bar.close));
      painter.fillRect(x - body / 2, top, body, y(std::min(bar.open, bar.close)) - top + 1, color);
    }
    painter.setPen(m_down);
    for (const Line& line : m_lines) {
      m_points.clear();
      for (int i = line.first; i < count; ++i)
        m_points.emplace_back(xOf(i), y(line.values[static_cast<std::size_t>(i)]));
      painter.drawPolyline(m_points.data(), static_cast<int>(m_points.size()));
    }
    // The titles: each series' name and its newest value.
    static constexpr std::array<const char*, 6> kTitles{"ES", "SMA20", "EMA50", "WMA30", "TSMA14",
                                                        "LRF30"};
    for (std::size_t t = 0; t < kTitles.size(); ++t) {
      const double value = t == 0 ? m_data.back().close : m_lines[t - 1].values.back();
      m_text = QString::fromLatin1(kTitles[t]) + QStringLiteral(" = ") +
               QString::number(value, 'f', 2);
      painter.drawText(static_cast<int>(t) * 110, 11, m_text);
    }
  }

  void paintVolume(QPainter& painter) {
    paintScale(painter, m_volumeLow, m_volumeHigh, kPriceBottom, kVolumeBottom, 0);
    for (int i = 0; i < static_cast<int>(m_data.size()); ++i) {
      const double volume = m_data[static_cast<std::size_t>(i)].volume;
      const int top = yOf(volume, m_volumeLow, m_volumeHigh, kPriceBottom, kVolumeBottom);
      painter.fillRect(xOf(i), top, 1, kVolumeBottom - top, m_down);
    }
    painter.setPen(m_down);
    m_text = QStringLiteral("ES.VOLUME = ") + QString::number(m_data.back().volume, 'f', 0);
    painter.drawText(0, kPriceBottom + 11, m_text);
  }

  // A tick and a letter every 30 records, as the axis marks months.
  void paintDates(QPainter& painter) {
    painter.setPen(Qt::white);
    static constexpr std::array<char, 12> kMonths{'J', 'F', 'M', 'A', 'M', 'J',
                                                  'J', 'A', 'S', 'O', 'N', 'D'};
    const int count = static_cast<int>(m_data.size());
    const int step = std::max(30, count / 34);
    for (int i = 0, month = 0; i < count; i += step, ++month) {
      const int x = xOf(i);
      painter.drawLine(x, kVolumeBottom, x, kHeight);
      m_text = QChar::fromLatin1(kMonths[static_cast<std::size_t>(month % 12)]);
      painter.drawText(x + 3, kHeight - 6, m_text);
    }
  }

  const std::vector<Bar>& m_data;
  std::vector<Line> m_lines;
  QImage m_back;
  QImage m_front;
  QFont m_font;
  double m_low = HUGE_VAL, m_high = -HUGE_VAL;
  double m_volumeLow = HUGE_VAL, m_volumeHigh = -HUGE_VAL;
  QColor m_up{0, 192, 0};
  QColor m_down{255, 0, 0};
  QPen m_grid{QColor(128, 128, 128), 1, Qt::DashLine};
  std::vector<QPoint> m_points;
  QString m_text;
};

void BM_BareQPainterFrame(benchmark::State& state) {
  ensureApplication();
  const std::vector<Bar> data = makeBars(static_cast<int>(state.range(0)));
  BareFrame frame(data);
  frame.paint();
  for (auto _ : state) {
    frame.paint();
    benchmark::DoNotOptimize(frame.front().constBits());
  }
}
BENCHMARK(BM_BareQPainterFrame)
    ->ArgName("bars")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
