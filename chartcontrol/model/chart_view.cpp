#include "chartcontrol/model/chart_view.h"

#include "platform/automation/dispatch.h"

namespace plotvane {

void ChartView::ThrowControlError(std::int32_t number, const std::string& text) const {
  throw platform::automation::AutomationError(platform::automation::controlError(number), text);
}

void ChartView::ThrowControlError(const ControlErrorInfo& error) const {
  ThrowControlError(error.number, std::string(error.text));
}

}  // namespace plotvane
