// The painting of the chart control: the window's paint with its guard against
// painting within a paint, the composition of the chart in the back buffer, the
// design-mode logo, the value scale's width, and the members that draw outside
// the window's paint (ForcePaint, ReDrawYScale, ShowLastTick).
#include <QWidget>
#include <algorithm>
#include <utility>

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/control/plotvane_ctrl_paint_scope.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/panel_drawing.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/objects/studies/line_study.h"
#include "chartcontrol/paint/paint_util.h"
#include "chartcontrol/paint/panel_painter.h"
#include "chartcontrol/paint/series_painter.h"
#include "platform/canvas/image_canvas.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

bool isPriceType(std::int32_t type) {
  return type == typelib::stStockBarChart || type == typelib::stCandleChart ||
         type == typelib::stStockBarChartHLC;
}

// The picture that design mode shows: three candles and the control's name.
QImage designLogo(const canvas::FontMetrics& metrics) {
  QImage image(150, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  canvas::ImageCanvas dc(image, metrics);
  dc.SelectBrush(canvas::Brush::null());
  dc.SelectPen(canvas::Pen{canvas::PS_SOLID, 1, 0x808080});
  dc.Rectangle(0, 0, 150, 50);
  struct Candle {
    int x, high, low, open, close;
  };
  constexpr Candle kCandles[] = {{14, 10, 42, 34, 20}, {28, 16, 44, 22, 38}, {42, 6, 34, 30, 12}};
  for (const Candle& c : kCandles) {
    const canvas::Color color = c.close < c.open ? canvas::rgb(0, 150, 0) : canvas::rgb(200, 0, 0);
    dc.SelectPen(canvas::Pen{canvas::PS_SOLID, 1, 0x404040});
    dc.MoveTo(c.x, c.high);
    dc.LineTo(c.x, c.low);
    dc.FillSolidRect(
        canvas::Rect{c.x - 4, std::min(c.open, c.close), c.x + 5, std::max(c.open, c.close)},
        color);
  }
  dc.SetBkMode(canvas::TRANSPARENT);
  dc.SetTextColor(0x404040);
  dc.SelectFont(canvas::Font{"Arial", 12.0, true});
  dc.TextOut(58, 16, "Plotvane");
  return image;
}

}  // namespace

void CPlotvaneCtrl::InvalidateControl() {
  if (ControlWindow* window = ControlWindowOf(m_window.data())) window->invalidateChart();
}

void CPlotvaneCtrl::RedrawChart() {
  if (!m_painting) InvalidateControl();
  if (m_infoBox) m_infoBox->Hide(true);
}

bool CPlotvaneCtrl::FrontAtWindowSize() {
  if (!m_window) return false;
  const int width = m_window->width();
  const int height = m_window->height();
  const canvas::Surface& front = m_buffers->front();
  if (front.width() != width || front.height() != height) m_buffers->resizeFront(width, height);
  return true;
}

void CPlotvaneCtrl::OnPaint() {
  if (!FrontAtWindowSize()) return;
  const std::unique_ptr<canvas::ImageCanvas> dc = m_buffers->frontCanvas();
  PaintBackground(*dc);
}

void CPlotvaneCtrl::PaintBackground(canvas::Canvas& dc) {
  if (m_painting || (m_holdPaint && m_windowClean) || !m_window) return;
  const PaintScope scope(*this);
  if (AmbientUserMode()) {
    PaintChart(dc);
  } else {
    DrawDesignLogo(dc);
  }
}

void CPlotvaneCtrl::PaintChart(canvas::Canvas& dc) {
  const DeferDeletions keep(*this);
  const int width = dc.width();
  const int height = dc.height();

  if (m_bufferInvalid || m_buffers->backCanvas() == nullptr) {
    // No buffer can be made for an empty window; the next paint tries again.
    if (width < 1 || height < 1) return;
    m_buffers->recreateBackBuffer(width, height, dc.GetBkMode());
    if (m_buffers->backBuffer().isNull()) return;
    m_bufferInvalid = 0;
    // A new buffer holds nothing of any panel.
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      if (panel->m_visible) panel->SetDirty();
    }
  }
  canvas::Canvas& back = *m_buffers->backCanvas();

  FitValueScaleForFrame();
  PlaceVerticalGrid(back);

  // A Paint handler may remove series and panels: the list is read afresh at every
  // step, and what is removed lives on until the paint is over.
  for (std::size_t p = 0; p < m_panels.size(); ++p) {
    ChartPanel* panel = m_panels[p].get();
    if (!panel->m_visible) continue;
    const bool dirty = panel->m_dirty != 0;
    PaintPanel(*panel, back);
    if (!dirty) continue;
    FirePaint(static_cast<std::int32_t>(p));
    PanelPainter(*panel).PaintOverlays(back);
  }

  PaintDateAxis(back);
  dc.BitBlt(0, 0, width, height, back, 0, 0);
  m_interaction.RetraceOutlines({0, 0, width, height});
  RedrawCrossHair({0, 0, width, height});
}

void CPlotvaneCtrl::FitValueScaleForFrame() {
  const int scaleWidth = m_scaleWidth;
  FitValueScaleWidth();
  if (m_scaleWidth == scaleWidth) return;
  // Every record has moved with the scale's edge: the drawings placed by the last
  // update are placed again, and no panel keeps what it showed.
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    panel->PlaceDrawings();
    panel->SetDirty();
  }
}

void CPlotvaneCtrl::PlaceVerticalGrid(canvas::Canvas& dc) {
  // With the vertical grid, the price series and the date axis go first: the
  // panels' grid lines stand at the axis' labels, which in the further price
  // styles stand where the price series puts its columns.
  m_priceSeries = nullptr;
  if (!m_working.xGrid) return;
  for (std::size_t p = 0; p < m_panels.size() && m_priceSeries == nullptr; ++p) {
    const ChartPanel& panel = *m_panels[p];
    if (!panel.m_visible) continue;
    for (int i = 0; i < panel.SeriesCount(); ++i) {
      ChartSeries* series = panel.SeriesAt(i);
      if (isPriceType(series->m_type) && NameContains(series->m_name, ".close")) {
        m_priceSeries = series;
        break;
      }
    }
  }
  // A panel that is not painted again keeps what it showed; the series is not
  // drawn over it twice.
  if (m_priceSeries != nullptr && m_priceSeries->m_panel != nullptr &&
      m_priceSeries->m_panel->m_dirty && !m_priceSeries->m_panel->IsInverted()) {
    KeepSeriesLayout(*m_priceSeries, PaintSeries(*m_priceSeries, dc));
  }
  PaintDateAxis(dc);
}

void CPlotvaneCtrl::PaintPanel(ChartPanel& panel, canvas::Canvas& dc) {
  if (!panel.m_dirty || panel.m_owner == nullptr) return;
  panel.m_dirty = 0;
  if (panel.IsInverted()) {
    panel.m_rect = {};
    return;
  }
  const PanelPainter painter(panel);
  KeepPanelLayout(panel, painter.PaintBackground(dc));
  // Objects at the back go under the series, those at the front over them. The
  // series after a price group drawn in a style stand at the style's positions.
  painter.PaintDrawings(dc, kZOrderBack);
  // Every series decides for itself whether it draws (hidden series do not).
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    ChartSeries& series = *panel.SeriesAt(i);
    KeepSeriesLayout(series, PaintSeries(series, dc));
  }
  painter.PaintDrawings(dc, kZOrderFront);
  if (panel.m_owner->State().m_working.displayTitles) {
    KeepPanelLayout(panel, {.titleBorderHeight = painter.DrawTitles(dc)});
  }
}

PixelRect CPlotvaneCtrl::PaintValueScale(ChartPanel& panel, canvas::Canvas& dc) {
  PanelLayout laid;
  const PixelRect scale = PanelPainter(panel).DrawValueScale(dc, laid);
  KeepPanelLayout(panel, laid);
  return scale;
}

void CPlotvaneCtrl::PaintDateAxis(canvas::Canvas& dc) { m_labelX = m_dateScale.Paint(dc, *this); }

void CPlotvaneCtrl::KeepPanelLayout(ChartPanel& panel, const PanelLayout& laid) {
  if (laid.rect) panel.m_rect = *laid.rect;
  if (laid.scaleRect) panel.m_scaleRect = *laid.scaleRect;
  if (laid.titleInset) panel.m_titleInset = *laid.titleInset;
  if (laid.scaleDrawn) m_scaleDrawn = *laid.scaleDrawn ? 1 : 0;
  if (laid.titleBorderHeight) m_working.titleBorderStyle = *laid.titleBorderHeight;
}

void CPlotvaneCtrl::KeepSeriesLayout(ChartSeries& series, SeriesLayout laid) {
  if (laid.styleDrawn) m_priceSeries = &series;
  if (laid.x) m_priceStyleX = std::move(*laid.x);
  if (laid.tables) {
    m_priceStyleTable1 = std::move(laid.tables->table1);
    m_priceStyleTable2 = std::move(laid.tables->table2);
    m_priceStyleTable3 = std::move(laid.tables->table3);
  }
  if (laid.params) m_priceStyleParams = std::move(*laid.params);
  if (laid.closeMin) series.m_min = *laid.closeMin;
}

void CPlotvaneCtrl::DrawDesignLogo(canvas::Canvas& dc) {
  const int width = dc.width();
  const int height = dc.height();
  const canvas::Pen oldPen = dc.SelectPen(canvas::Pen{canvas::PS_SOLID, 1, 0xFFFFFF});
  const canvas::Brush oldBrush = dc.SelectBrush(canvas::Brush::solid(0xFFFFFF));
  dc.Rectangle(0, 0, width, height);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  QImage logo = designLogo(*m_fontMetrics);
  const canvas::ImageCanvas source(logo, *m_fontMetrics);
  dc.BitBlt((width - logo.width()) / 2, (height - logo.height()) / 2, logo.width(), logo.height(),
            source, 0, 0);
  if (m_props.crossHairs) {
    // The lines drawn before went with this repaint: inverting them again would
    // leave stray lines on the fresh logo.
    m_interaction.m_crossLines.fill(-1);
    DrawCrossHair(m_interaction.mouseX, m_interaction.mouseY);
  }
}

void CPlotvaneCtrl::BlitFromBuffer(int left, int top, int right, int bottom) {
  if (m_buffers->backCanvas() == nullptr || !FrontAtWindowSize()) return;
  m_buffers->copyToFront(canvas::Rect{left, top, right, bottom});
  m_interaction.RetraceOutlines(canvas::Rect{left, top, right, bottom});
  RedrawCrossHair(canvas::Rect{left, top, right, bottom});
  if (ControlWindow* window = ControlWindowOf(m_window.data())) {
    window->present(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized());
  }
}

void CPlotvaneCtrl::FitValueScaleWidth() {
  // The widest value text is that of the largest value (at least 0) of all records
  // of all series; each series keeps the length of its longest one current.
  int length = static_cast<int>(FormatFixed(0.0, 2).size());
  bool infinite = false;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      const ChartSeries& series = *panel->SeriesAt(i);
      length = std::max(length, series.LongestValueText());
      infinite = infinite || series.HoldsInfiniteValue();
    }
  }
  if (infinite) length = static_cast<int>(FormatFixed(HUGE_VAL, 2).size());

  const int averageWidth = m_fontMetrics->metrics(canvas::Font::chartFont()).averageCharWidth;
  const int charWidth = static_cast<int>(averageWidth * 0.8 + 1);
  if (length * charWidth + 30 > m_scaleWidth) m_scaleWidth = length * charWidth + 32;
  if (m_working.scalePrecision > 5) m_scaleWidth = (length + 5) * charWidth + 30;
  const int visible = m_lastVisible - m_firstVisible;
  m_pixelsPerRecord =
      visible > 0 ? (m_plotWidth - RightDrawingSpacePixels - m_scaleWidth) / visible : 0;
}

void CPlotvaneCtrl::ForcePaint() {
  // A paint asked for from inside a Paint event is ignored.
  if (m_painting) return;
  if (FrontAtWindowSize()) {
    const std::unique_ptr<canvas::ImageCanvas> dc = m_buffers->frontCanvas();
    {
      const PaintScope scope(*this);
      PaintChart(*dc);
    }
    if (ControlWindow* window = ControlWindowOf(m_window.data())) window->present(window->rect());
  }
  Relayout();
  m_interaction.ResetForPaint();
  m_bufferInvalid = 1;
}

void CPlotvaneCtrl::ReDrawYScale(std::int32_t panel) {
  if (panel < 0 || panel > 23 || !HasPanels()) return;
  canvas::Canvas* back = m_buffers->backCanvas();
  if (back == nullptr) return;
  const PixelRect scale = PaintValueScale(PanelAt(panel), *back);
  BlitFromBuffer(scale.left, scale.top, scale.right, scale.bottom);
}

void CPlotvaneCtrl::ShowLastTick(const std::string& name, double value) {
  // The first series of that name in each visible panel; the lowest panel wins.
  ChartSeries* series = nullptr;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (!panel->m_visible) continue;
    if (ChartSeries* found = panel->FindSeries(name)) series = found;
  }
  canvas::Canvas* back = m_buffers->backCanvas();
  if (series == nullptr || series->m_panel == nullptr || series->m_panel->IsInverted() ||
      back == nullptr) {
    return;
  }

  canvas::Rect marker{m_plotWidth - m_scaleWidth + 1, 0, m_plotWidth + m_scaleWidth, 0};
  if (m_props.scaleAlignment == 1) marker = {1, 0, m_scaleWidth - 1, 0};
  const canvas::Font oldFont = back->SelectFont(canvas::Font::chartFont());
  const int textHeight = back->GetTextMetrics().height;
  marker.top = PixelOf(series->m_panel->ValueToPixel(value));
  marker.bottom = marker.top + textHeight + 1;

  const canvas::Color color = ColorOf(series->m_color);
  const canvas::Brush oldBrush = back->SelectBrush(canvas::Brush::solid(color));
  back->FillRect(marker, canvas::Brush::solid(color));
  const canvas::Color oldTextColor = back->SetTextColor(InverseColor(color));
  const canvas::BkMode oldMode = back->SetBkMode(canvas::TRANSPARENT);
  canvas::Rect box = marker;
  back->DrawText(FormatFixed(value, m_working.scalePrecision), box,
                 canvas::DT_SINGLELINE | canvas::DT_VCENTER);
  back->SetBkMode(oldMode);
  back->SetTextColor(oldTextColor);
  back->SelectBrush(oldBrush);
  back->SelectFont(oldFont);
  BlitFromBuffer(marker.left, marker.top, marker.right, marker.bottom);
}

void CPlotvaneCtrl::ShowCursor(int cursorId) {
  m_interaction.KeepCursor(cursorId);
  if (ControlWindow* window = ControlWindowOf(m_window.data())) window->showCursor(cursorId);
}

void CPlotvaneCtrl::PreviewCursor(int cursorId) {
  if (ControlWindow* window = ControlWindowOf(m_window.data())) window->showCursor(cursorId);
}

void CPlotvaneCtrl::SetFontMetrics(const canvas::FontMetrics& metrics) {
  m_fontMetrics = &metrics;
  m_buffers = std::make_unique<canvas::PaintBuffers>(metrics);
  m_bufferInvalid = 1;
}

}  // namespace plotvane
