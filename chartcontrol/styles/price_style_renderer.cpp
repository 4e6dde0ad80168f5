#include "chartcontrol/styles/price_style_renderer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chartcontrol/model/chart_view.h"
#include "chartcontrol/model/price_series.h"
#include "chartcontrol/paint/paint_util.h"
#include "chartcontrol/styles/equi_volume_renderer.h"
#include "chartcontrol/styles/kagi_renderer.h"
#include "chartcontrol/styles/point_and_figure_renderer.h"
#include "chartcontrol/styles/renko_renderer.h"
#include "chartcontrol/styles/three_line_break_renderer.h"
#include "platform/canvas/canvas.h"

namespace plotvane {

void PriceStyleRenderer::Draw(platform::canvas::Canvas& /*dc*/) {
  if (m_control == nullptr) return;
  std::vector<double> table = m_control->TakePriceStyleX();
  ExtendPriceStyleX(table, m_writtenX);
  m_control->KeepPriceStyleX(std::move(table));
}

void PriceStyleRenderer::Attach(ChartView* control, PriceSeries* series) {
  m_control = control;
  m_series = series;
  m_attached = 1;
}

void PriceStyleRenderer::PaintGroup(platform::canvas::Canvas& dc, PriceSeries& close) {
  Attach(close.m_control, &close);
  Draw(dc);
}

std::int32_t PriceStyleRenderer::UpColor() const { return m_series->UpColor(); }
std::int32_t PriceStyleRenderer::DownColor() const { return m_series->DownColor(); }

void PriceStyleRenderer::PaintBox(platform::canvas::Canvas& dc, int left, int right, double top,
                                  double bottom, std::int32_t color, std::int32_t barColor) {
  namespace canvas = platform::canvas;
  const canvas::Rect rect{left, PixelOf(m_series->ValueToPixel(top)), right,
                          PixelOf(m_series->ValueToPixel(bottom))};
  const canvas::Color fill = ColorOf(barColor != -1 ? barColor : color);
  if (m_control->State().m_working.threeDStyle) {
    dc.GradientFillVertical(ColorOf(color), 0x000000, rect.left, rect.top, rect.right, rect.bottom);
    dc.Draw3dRect(rect, ColorOf(color), ColorOf(m_control->State().m_props.gridColor));
  } else {
    dc.FillRect(rect, canvas::Brush::solid(fill));
    dc.Draw3dRect(rect, ColorOf(barColor != -1 ? UpColor() : color), fill);
  }
}

double PriceStyleRenderer::CheckedParam(int entry, double low, double high, double fallback) {
  return m_control->PriceStyleParamInUse(entry, low, high, fallback);
}

void PriceStyleRenderer::SetParam(int entry, double value) {
  m_control->SetPriceStyleParam(entry, value);
}

int PriceStyleRenderer::PlotWidth() const {
  return m_control->State().m_plotWidth - m_control->State().m_scaleWidth -
         m_control->State().RightDrawingSpacePixels;
}

double PriceStyleRenderer::LeftEdge() const {
  return m_control->State().m_props.scaleAlignment == 1 ? m_control->State().m_scaleWidth : 0;
}

bool PriceStyleRenderer::IsVisible(std::int64_t record) const {
  return m_control->State().m_firstVisible <= record && record <= m_control->State().m_lastVisible;
}

void PriceStyleRenderer::SizeXTable(std::size_t entries) {
  // Zero-filled each time: a previous style's positions left in the unwritten
  // tail would be read as x positions.
  m_control->StartPriceStyleX(entries);
  m_writtenX = 0;
}

void PriceStyleRenderer::PutX(double x) {
  if (m_writtenX < m_control->State().m_priceStyleX.size())
    m_control->PutPriceStyleX(m_writtenX++, x);
}

void PriceStyleRenderer::SetX(std::size_t index, double x) { m_control->PutPriceStyleX(index, x); }

void PriceStyleRenderer::ClearValueTables(std::size_t records) {
  m_control->StartPriceStyleTables(records);
}

void PriceStyleRenderer::AppendValues(double jDate, double value1, double value2, double value3) {
  m_control->AppendPriceStyleValues(jDate, value1, value2, value3);
}

double NextValue(const ChartSeries& series, std::int64_t record) {
  for (std::int64_t j = record + 1; j < DrawCount(series); ++j) {
    const double value = DrawValue(series, j);
    if (value != kNullValue) return value;
  }
  return kNullValue;
}

void ExtendPriceStyleX(std::vector<double>& table, std::size_t written) {
  const std::size_t n = table.size();
  written = std::min(written, n);
  if (written == 0) return;
  // The average step between different positions and the average run of
  // records at one position, the last run not counted (it may not be complete).
  double position = table[0];
  double steps = 0.0;
  double runs = 0.0;
  int run = 0;
  int changes = 0;
  for (std::size_t i = 0; i < written; ++i) {
    if (table[i] != position) {
      steps += table[i] - position;
      position = table[i];
      ++changes;
      runs += run;
      run = 0;
    }
    ++run;
  }
  if (changes == 0) return;
  const double step = steps / changes;
  const double averageRun = runs / changes;
  // With one record per position every appended entry takes a step of its own.
  double x = averageRun <= 1.0 ? table[written - 1] : table[written - 1] + step;
  table.reserve(2 * n);
  int j = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (++j >= averageRun) {
      x += step;
      j = 0;
    }
    table.push_back(x);
  }
}

std::unique_ptr<PriceStyleRenderer> CreatePriceStyleRenderer(int priceStyle) {
  switch (priceStyle) {
    case typelib::psPointAndFigure: return std::make_unique<PointAndFigureRenderer>();
    case typelib::psRenko: return std::make_unique<RenkoRenderer>();
    case typelib::psKagi: return std::make_unique<KagiRenderer>();
    case typelib::psThreeLineBreak: return std::make_unique<ThreeLineBreakRenderer>();
    case typelib::psEquiVolume: return std::make_unique<EquiVolumeRenderer>(0);
    case typelib::psEquiVolumeShadow:
      return std::make_unique<EquiVolumeRenderer>(EquiVolumeRenderer::kShadow);
    case typelib::psCandleVolume:
      return std::make_unique<EquiVolumeRenderer>(EquiVolumeRenderer::kCandleVolume);
    default: return nullptr;
  }
}

std::unique_ptr<PriceStylePainter> CreatePriceStylePainter(int priceStyle) {
  return CreatePriceStyleRenderer(priceStyle);
}

}  // namespace plotvane
