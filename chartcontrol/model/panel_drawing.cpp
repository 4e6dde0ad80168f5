#include "chartcontrol/model/panel_drawing.h"

#include "chartcontrol/model/chart_panel.h"

namespace plotvane {

PanelDrawing::~PanelDrawing() = default;

GestureAnswer PanelDrawing::OnLeftButtonUpElsewhere(int, int) { return {}; }
void PanelDrawing::OnTimer(const std::string&, int) {}
void PanelDrawing::ShowMoved() {}
void PanelDrawing::LeavePanel(ChartPanel&) {}
void PanelDrawing::HideHover() {}
DrawingPainter* PanelDrawing::Painter() { return nullptr; }

bool PanelDrawing::InChart() const { return m_panel != nullptr && m_panel->Holds(this); }

}  // namespace plotvane
