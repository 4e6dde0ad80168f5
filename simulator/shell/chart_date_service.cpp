/*
 * Converts between calendar dates and Julian dates by invoking methods of the chart control
 * through automation, and holds the one service pointer behind chartDates(). Each conversion packs
 * its arguments into variants, calls the control through m_helper and passes a failed result to
 * throwCallFailure before the returned variant is read. setChartDates has to run first, since
 * chartDates() throws while the pointer is null.
 */
#include "simulator/shell/chart_date_service.h"

#include <array>
#include <stdexcept>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/shell/frm_chart.h"

namespace kesto {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;

namespace {

// Not owned: nothing here deletes the service, so its owner must clear or replace the pointer
// before destroying it.
ChartDateService* s_chartDates = nullptr;

}  // namespace

double ChartDateService::ToJulianDate(std::int32_t year, std::int32_t month, std::int32_t day,
                                      std::int32_t hour, std::int32_t minute, std::int32_t second) {
  const std::array<automation::Variant, 6> args{year, month, day, hour, minute, second};
  automation::Variant result;
  automation::ExceptionInfo exception;
  const automation::HResult hr = m_helper.Plotvane1().invoke(
      dispid::ToJulianDate, automation::kInvokeMethod, args, &result, &exception);
  if (automation::failed(hr)) automation::throwCallFailure(hr, exception, "ToJulianDate");
  return result.doubleValue();
}

std::string ChartDateService::FromJulianDate(double julianDate) {
  const std::array<automation::Variant, 1> args{julianDate};
  automation::Variant result;
  automation::ExceptionInfo exception;
  const automation::HResult hr = m_helper.Plotvane1().invoke(
      dispid::FromJulianDate, automation::kInvokeMethod, args, &result, &exception);
  if (automation::failed(hr)) automation::throwCallFailure(hr, exception, "FromJulianDate");
  return result.stringValue();
}

ChartDateService& chartDates() {
  if (s_chartDates == nullptr) throw std::logic_error("the chart date service is not installed");
  return *s_chartDates;
}

// Passing null uninstalls the service.
void setChartDates(ChartDateService* service) { s_chartDates = service; }

}  // namespace kesto
