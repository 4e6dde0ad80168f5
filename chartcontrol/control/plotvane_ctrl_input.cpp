// The right button, the double click, the keyboard, the wheel and the
// crosshair. These run from the window's input events, where nobody could
// receive an error: the updates and scrolls they start are guarded one by one,
// and the handler goes on with its steps.
#include <algorithm>
#include <array>
#include <memory>

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/objects/text_object.h"
#include "platform/automation/dispatch.h"

namespace plotvane {

namespace canvas = platform::canvas;

namespace {

// Shows what was drawn on the front surface.
void presentWindow(QWidget* widget) {
  if (auto* window = ControlWindowOf(widget)) window->present(window->rect());
}

template <typename Work>
void keepChartOnError(Work work) {
  try {
    work();
  } catch (const platform::automation::AutomationError&) {
    // The chart stays as it was; the next update reports the problem to the host.
  }
}

// Draws a stored line (x1, y1, x2, y2) again; a line of -1 ends draws nothing.
void drawStoredLine(canvas::Canvas& dc, const int* line) {
  if (line[0] == -1 && line[1] == -1 && line[2] == -1 && line[3] == -1) return;
  dc.MoveTo(line[0], line[1]);
  dc.LineTo(line[2], line[3]);
}

}  // namespace

void CPlotvaneCtrl::RestoreWindow() {
  BlitFromBuffer(0, 0, m_plotWidth, m_plotHeight + 20);
  m_windowClean = 1;
}

void CPlotvaneCtrl::DrawCrossHair(int x, int y) {
  if (m_holdPaint || !FrontAtWindowSize()) return;
  const std::unique_ptr<canvas::ImageCanvas> dc = m_buffers->frontCanvas();
  dc->SetROP2(canvas::R2_NOT);
  const bool scaleRight = m_props.scaleAlignment == 2;
  const int start = scaleRight ? 0 : m_scaleWidth;
  const int end = scaleRight ? m_plotWidth - m_scaleWidth : m_plotWidth;
  if (y < m_plotHeight) {
    drawStoredLine(*dc, &m_interaction.m_crossLines[0]);
    dc->MoveTo(start, y);
    dc->LineTo(end, y);
    m_interaction.m_crossLines[0] = start;
    m_interaction.m_crossLines[1] = y;
    m_interaction.m_crossLines[2] = end;
    m_interaction.m_crossLines[3] = y;
    const bool overPlot = scaleRight ? x < m_plotWidth - m_scaleWidth : x > m_scaleWidth;
    if (overPlot) {
      drawStoredLine(*dc, &m_interaction.m_crossLines[4]);
      dc->MoveTo(x, 0);
      dc->LineTo(x, m_plotHeight);
      m_interaction.m_crossLines[4] = x;
      m_interaction.m_crossLines[5] = 0;
      m_interaction.m_crossLines[6] = x;
      m_interaction.m_crossLines[7] = m_plotHeight;
    }
  }
  dc->SetROP2(canvas::R2_COPYPEN);
  presentWindow(m_window.data());
}

void CPlotvaneCtrl::RedrawCrossHair(const canvas::Rect& copied) {
  const auto none = [](int end) { return end == -1; };
  const std::array<int, 8>& lines = m_interaction.m_crossLines;
  if (std::all_of(lines.begin(), lines.end(), none) || !FrontAtWindowSize()) return;
  const std::unique_ptr<canvas::ImageCanvas> dc = m_buffers->frontCanvas();
  dc->IntersectClipRect(copied);
  dc->SetROP2(canvas::R2_NOT);
  drawStoredLine(*dc, &m_interaction.m_crossLines[0]);
  drawStoredLine(*dc, &m_interaction.m_crossLines[4]);
  dc->SetROP2(canvas::R2_COPYPEN);
}

void CPlotvaneCtrl::RemoveCrossHair() {
  if (FrontAtWindowSize()) {
    const std::unique_ptr<canvas::ImageCanvas> dc = m_buffers->frontCanvas();
    dc->SetROP2(canvas::R2_NOT);
    drawStoredLine(*dc, &m_interaction.m_crossLines[4]);
    drawStoredLine(*dc, &m_interaction.m_crossLines[0]);
    dc->SetROP2(canvas::R2_COPYPEN);
    presentWindow(m_window.data());
  }
  m_interaction.m_crossLines.fill(-1);
  m_props.crossHairs = false;
  keepChartOnError([this] { UpdateChart(false); });
}

void CPlotvaneCtrl::OnRButtonDown(int /*x*/, int y) {
  const KeepAlive alive(*this);
  if (m_paramDialogOpen) return;
  // The host answers a right press with a menu, which takes the mouse.
  OnMouseLeave();
  FireClick();
  if (m_props.crossHairs) RemoveCrossHair();
  if (!m_windowClean) RestoreWindow();
  m_interaction.RightPress(y);
}

void CPlotvaneCtrl::OnRButtonUp(int x, int y, bool inClient) {
  const KeepAlive alive(*this);
  FireOnRButtonUp();
  if (m_paramDialogOpen) return;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (panel.m_visible && panel.m_top < y && y < panel.m_bottom) panel.OnRightButtonUp(x, y);
  }
  if (m_interaction.StockRelease(ChartInteraction::kStockRight, inClient)) FireClick();
}

void CPlotvaneCtrl::OnMButtonDown() { m_interaction.StockPress(ChartInteraction::kStockMiddle); }

void CPlotvaneCtrl::OnMButtonUp(bool inClient) {
  const KeepAlive alive(*this);
  if (m_interaction.StockRelease(ChartInteraction::kStockMiddle, inClient)) FireClick();
}

int CPlotvaneCtrl::OnMouseWheel(int delta) {
  const KeepAlive alive(*this);
  if (m_paramDialogOpen) return 0;
  if (delta > 0) {
    keepChartOnError([this] { ScrollRight(1); });
    keepChartOnError([this] { UpdateChart(false); });
  } else if (delta < 0) {
    keepChartOnError([this] { ScrollLeft(1); });
    keepChartOnError([this] { UpdateChart(false); });
  }
  return 0;
}

void CPlotvaneCtrl::OnLButtonDblClk(int x, int y) {
  const KeepAlive alive(*this);
  if (m_paramDialogOpen) return;
  m_interaction.m_dblClickX = x;
  m_interaction.m_dblClickY = y;
  // A handler may remove panels: the list is read afresh for each.
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (panel.m_visible && panel.m_top < y && y < panel.m_bottom) panel.OnDoubleClick(x, y);
  }
  FireDoubleClick();
}

void CPlotvaneCtrl::OnChar(int character, int repeatCount, int flags) {
  const KeepAlive alive(*this);
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->TextCount(); ++i) {
      panel->TextAt(i)->OnChar(character, repeatCount, flags);
    }
  }
  FireOnChar(static_cast<std::int16_t>(character), static_cast<std::int16_t>(repeatCount),
             static_cast<std::int16_t>(flags));
}

void CPlotvaneCtrl::OnKeyUp(int key, int repeatCount, int flags) {
  const KeepAlive alive(*this);
  FireOnKeyUp(static_cast<std::int16_t>(key), static_cast<std::int16_t>(repeatCount),
              static_cast<std::int16_t>(flags));
}

void CPlotvaneCtrl::OnKillFocus() {
  m_windowClean = 0;
  // A click outside the chart ends the typing of a text.
  EndTextTyping();
}

void CPlotvaneCtrl::EndTextTyping() {
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->TextCount(); ++i) panel->TextAt(i)->EndTyping();
  }
}

}  // namespace plotvane
