/*
 * Answers date conversions by calling the chart control of the helper window. The first conversion
 * also creates that control, so it can fail for reasons that have nothing to do with the date.
 * Callers reach the one service through chartDates(), which requires an earlier setChartDates().
 */
#include "simulator/app/chart_date_service.h"

#include <array>
#include <span>
#include <stdexcept>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/app/frm_chart.h"

namespace kesto {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;

namespace {

// Not owned: the installer keeps the service alive for as long as it is set here.
ChartDateService* s_chartDates = nullptr;

// Calls method `member` of the helper chart; a failed call throws, named `name`.
automation::Variant callHelper(automation::Dispatch& helper, automation::DispId member,
                               std::span<const automation::Variant> args, const char* name) {
  return automation::invokeOrThrow(helper, member, automation::kInvokeMethod, args, name);
}

}  // namespace

double ChartDateService::ToJulianDate(std::int32_t year, std::int32_t month, std::int32_t day,
                                      std::int32_t hour, std::int32_t minute, std::int32_t second) {
  // The call carries no argument names, so this order alone tells year from second.
  const std::array<automation::Variant, 6> args{year, month, day, hour, minute, second};
  return callHelper(m_helper.Plotvane1(), dispid::ToJulianDate, args, "ToJulianDate").doubleValue();
}

std::string ChartDateService::FromJulianDate(double julianDate) {
  const std::array<automation::Variant, 1> args{julianDate};
  return callHelper(m_helper.Plotvane1(), dispid::FromJulianDate, args, "FromJulianDate")
      .stringValue();
}

ChartDateService& chartDates() {
  if (s_chartDates == nullptr) throw std::logic_error("the chart date service is not installed");
  return *s_chartDates;
}

// Null takes the service out again; chartDates() then throws.
void setChartDates(ChartDateService* service) { s_chartDates = service; }

}  // namespace kesto
