// Date conversion for the whole program, served by the chart control of the hidden
// helper window through its dispatch interface: calendar date and time to a
// Julian date, and a Julian date to the user's date and time text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/dispatch.h"

namespace kesto {

class frm_Chart;

class ChartDateService {
public:
  explicit ChartDateService(frm_Chart& helper) : m_helper(helper) {}

  // Both throw platform::automation::AutomationError when the control cannot be
  // created or the call fails.
  double ToJulianDate(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                      std::int32_t minute, std::int32_t second);
  std::string FromJulianDate(double julianDate);

private:
  frm_Chart& m_helper;
};

// The program's date service, installed at start-up.
ChartDateService& chartDates();
void setChartDates(ChartDateService* service);

}  // namespace kesto
