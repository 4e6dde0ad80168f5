/*
 * Runs one paint of a price group and gathers its results apart from the chart's state, which is
 * only read here. PaintGroup attaches the control and series, calls the style's Draw and takes the
 * layout, so Attach has to come before the helpers that read m_control or m_series. Parameters, x
 * positions and value tables are copied from the chart into m_laid when a style first asks to
 * change them, unless the style starts them afresh. The free functions at the end continue the x
 * positions to the right and pick the renderer for a style number.
 */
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

// Styles call this after their last PutX: the extension lengthens the table, so a later PutX could
// overwrite appended entries instead of being dropped at the old end. A style that returns before
// SizeXTable has no table here to extend.
void PriceStyleRenderer::Draw(platform::canvas::Canvas& /*dc*/) {
  if (m_control == nullptr || !m_laid.x) return;
  ExtendPriceStyleX(*m_laid.x, m_writtenX);
}

// Drops whatever an earlier paint laid out and restarts the x count. Both pointers are kept
// without ownership, so the control and series must outlive the drawing.
void PriceStyleRenderer::Attach(const ChartView* control, const PriceSeries* series) {
  m_control = control;
  m_series = series;
  m_attached = 1;
  m_laid = {};
  m_writtenX = 0;
}

// The exchange leaves an empty layout behind. styleDrawn is set even when the style returned
// early, for example because a sibling series was missing.
SeriesLayout PriceStyleRenderer::TakeLayout() {
  m_laid.styleDrawn = true;
  return std::exchange(m_laid, {});
}

SeriesLayout PriceStyleRenderer::PaintGroup(platform::canvas::Canvas& dc,
                                            const PriceSeries& close) {
  Attach(close.m_control, &close);
  Draw(dc);
  return TakeLayout();
}

std::int32_t PriceStyleRenderer::UpColor() const { return m_series->UpColor(); }
std::int32_t PriceStyleRenderer::DownColor() const { return m_series->DownColor(); }

// Rows come from the range as laid out so far, so a style that calls LayOutCloseMin must do it
// before its first box, or boxes of one paint would sit on different ranges. In the 3-D look
// barColor has no effect.
void PriceStyleRenderer::PaintBox(platform::canvas::Canvas& dc, int left, int right, double top,
                                  double bottom, std::int32_t color, std::int32_t barColor) {
  namespace canvas = platform::canvas;
  const canvas::Rect rect{left, PixelOf(ValueToPixel(top)), right, PixelOf(ValueToPixel(bottom))};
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
  double& value = LaidParams()[static_cast<std::size_t>(entry - 1)];
  // Written as a negated range test so that NaN also takes the fallback. With the range 0.0001 to
  // 50 and fallback 1, a stored 0 becomes 1 and is laid out as 1.
  if (!(value >= low && value <= high)) value = fallback;
  return value;
}

void PriceStyleRenderer::SetParam(int entry, double value) {
  LaidParams()[static_cast<std::size_t>(entry - 1)] = value;
}

// Reading makes no copy, so the vector may be shorter than kPriceStyleParamCount or empty until
// the first CheckedParam or SetParam.
const std::vector<double>& PriceStyleRenderer::Params() const {
  return m_laid.params ? *m_laid.params : m_control->State().m_priceStyleParams;
}

std::vector<double>& PriceStyleRenderer::LaidParams() {
  if (!m_laid.params) {
    m_laid.params = m_control->State().m_priceStyleParams;
    // Padding lets entries be indexed without a size check; the zeros then fail a range that
    // starts above 0 and yield the fallback.
    if (m_laid.params->size() < kPriceStyleParamCount) {
      m_laid.params->resize(kPriceStyleParamCount, 0.0);
    }
  }
  return *m_laid.params;
}

double PriceStyleRenderer::ValueToPixel(double value) const {
  return m_laid.closeMin ? m_series->MappingWithMin(*m_laid.closeMin).ToPixel(value)
                         : m_series->ValueToPixel(value);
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
  m_laid.x.emplace(entries, 0.0);
  m_writtenX = 0;
}

std::vector<double>& PriceStyleRenderer::LaidX() {
  if (!m_laid.x) m_laid.x = m_control->State().m_priceStyleX;
  return *m_laid.x;
}

std::size_t PriceStyleRenderer::LaidXSize() const {
  return m_laid.x ? m_laid.x->size() : m_control->State().m_priceStyleX.size();
}

// Entries are packed in call order, not indexed by record: a record a style skips leaves no gap.
// Positions beyond the table's end are dropped.
void PriceStyleRenderer::PutX(double x) {
  if (m_writtenX < LaidXSize()) LaidX()[m_writtenX++] = x;
}

// Does not advance m_writtenX, so entries set only this way are not counted as written when the
// table is extended.
void PriceStyleRenderer::SetX(std::size_t index, double x) {
  if (index < LaidXSize()) LaidX()[index] = x;
}

PriceStyleTables& PriceStyleRenderer::LaidTables() {
  if (!m_laid.tables) {
    const ChartState& state = m_control->State();
    m_laid.tables = PriceStyleTables{state.m_priceStyleTable1, state.m_priceStyleTable2,
                                     state.m_priceStyleTable3};
  }
  return *m_laid.tables;
}

void PriceStyleRenderer::ClearValueTables(std::size_t records) {
  // Starts from empty tables without first copying the chart's, which LaidTables would do. Take
  // references to the tables after this call.
  PriceStyleTables& tables = m_laid.tables.emplace();
  tables.table1.reserve(records + 1);
  tables.table2.reserve(records + 1);
  tables.table3.reserve(records + 1);
}

void PriceStyleRenderer::AppendValues(double jDate, double value1, double value2, double value3) {
  PriceStyleTables& tables = LaidTables();
  tables.table1.push_back({jDate, value1});
  tables.table2.push_back({jDate, value2});
  tables.table3.push_back({jDate, value3});
}

double NextValue(const ChartSeries& series, std::int64_t record) {
  for (std::int64_t j = record + 1; j < DrawCount(series); ++j) {
    const double value = DrawValue(series, j);
    if (value != kNullValue) return value;
  }
  return kNullValue;
}

// Example: 10, 10, 20, 20, 30 written in a table of 6 gives step 10 and average run 2, so 40, 50,
// 50, 60, 60, 70 are appended.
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
  // A single position gives no step to continue with, and the averages below would divide by zero.
  if (changes == 0) return;
  const double step = steps / changes;
  const double averageRun = runs / changes;
  // With one record per position every appended entry takes a step of its own.
  double x = averageRun <= 1.0 ? table[written - 1] : table[written - 1] + step;
  table.reserve(2 * n);
  int j = 0;
  // Bounded by the size taken at the start, since the table grows inside the loop. A fractional
  // average run rounds up: 1.5 steps after two entries.
  for (std::size_t i = 0; i < n; ++i) {
    if (++j >= averageRun) {
      x += step;
      j = 0;
    }
    table.push_back(x);
  }
}

// The three equivolume styles share one class and differ in the code passed to it. Callers must
// handle null for other numbers.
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
