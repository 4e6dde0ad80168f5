#include "chartcontrol/model/chart_view.h"

#include <algorithm>

#include "platform/automation/dispatch.h"

namespace plotvane {

ChartView::ChartView() = default;

ChartView::~ChartView() = default;

void ChartView::ThrowControlError(std::int32_t number, const std::string& text) const {
  throw platform::automation::AutomationError(platform::automation::controlError(number), text);
}

void ChartView::ThrowControlError(const ControlErrorInfo& error) const {
  ThrowControlError(error.number, std::string(error.text));
}

int ChartView::VisiblePanelCount() const {
  return static_cast<int>(std::count_if(m_panels.begin(), m_panels.end(),
                                        [](const auto& panel) { return panel->m_visible != 0; }));
}

}  // namespace plotvane
