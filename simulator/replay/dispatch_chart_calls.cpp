/*
 * Forwards chart calls to an automation control by dispatch id, packing the parameters into
 * argument arrays that are members and are filled again on each use. Every method ends in call(),
 * which turns a failing code or a standard exception into a noted failure and a false result, so a
 * refused chart call does not stop the replay. The two append methods also share a small cache of
 * argument sets, one per series name. Because the arrays, the result and the exception record are
 * shared, one call must be done with them before the next begins.
 */
#include "simulator/replay/dispatch_chart_calls.h"

#include <exception>
#include <utility>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/services/services.h"
#include "platform/text/same_bytes.h"

namespace kesto {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using automation::Variant;

DispatchChartCalls::DispatchChartCalls(automation::Dispatch& control) : m_control(control) {
  // Room for all slots is taken once, so adding a slot later neither allocates nor moves the slots
  // already handed out by reference.
  m_seriesValueArgs.reserve(kNamedSlots);
}

bool DispatchChartCalls::call(automation::DispId member, automation::InvokeKind kind,
                              std::span<const Variant> args, Variant* result) {
  automation::HResult hr = automation::kOk;
  try {
    hr = m_control.invoke(member, kind, args, result, &m_exception);
  } catch (const platform::ProgramEnded&) {
    // Caught ahead of the general handler so that the end of the program travels on to the caller
    // and is not noted as a chart failure.
    throw;
  } catch (const std::exception& error) {
    // A control should answer with a code; one that throws is ignored all the same.
    noteFailure(member, automation::kFail, error.what());
    return false;
  }
  if (automation::succeeded(hr)) return true;
  // kException only says that details were left in m_exception, so its scode and description are
  // noted. For other codes m_exception is not read, as it may still hold an earlier call's
  // details.
  noteFailure(member, hr == automation::kException ? m_exception.scode : hr,
              hr == automation::kException ? m_exception.description : std::string());
  return false;
}

void DispatchChartCalls::noteFailure(automation::DispId member, automation::HResult code,
                                     std::string description) {
  // The count goes on after the list is full: the list keeps the first kNotedFailures failures,
  // the count covers the later ones too.
  ++m_failureCount;
  if (m_failures.size() < kNotedFailures) {
    m_failures.push_back({member, code, std::move(description)});
  }
}

DispatchChartCalls::SeriesValueArgs& DispatchChartCalls::seriesValueArgs(const std::string& name,
                                                                         double julianDate,
                                                                         double value) {
  SeriesValueArgs* args = nullptr;
  for (SeriesValueArgs& slot : m_seriesValueArgs) {
    // A hit keeps the name already stored in the slot, so a tick for a known series replaces just
    // the date and the value.
    if (platform::SameBytes(slot[0].stringValue(), name)) {
      args = &slot;
      break;
    }
  }
  if (args == nullptr) {
    if (m_seriesValueArgs.size() < kNamedSlots) {
      args = &m_seriesValueArgs.emplace_back();
    } else {
      // With all slots taken, they are replaced in turn, regardless of recent use. From index
      // kNamedSlots - 1 the next one wraps to 0.
      args = &m_seriesValueArgs[m_nextSlot];
      m_nextSlot = (m_nextSlot + 1) % kNamedSlots;
    }
    (*args)[0] = Variant(name);
  }
  (*args)[1] = Variant(julianDate);
  (*args)[2] = Variant(value);
  // The reference is good until the next append, which may overwrite the same slot.
  return *args;
}

void DispatchChartCalls::appendTo(automation::DispId member, const std::string& name,
                                  double julianDate, double value) {
  call(member, automation::kInvokeMethod, seriesValueArgs(name, julianDate, value));
}

void DispatchChartCalls::AppendValueAsTick(const std::string& name, double julianDate,
                                           double value) {
  appendTo(dispid::AppendValueAsTick, name, julianDate, value);
}

void DispatchChartCalls::AppendValue(const std::string& name, double julianDate, double value) {
  appendTo(dispid::AppendValue, name, julianDate, value);
}

void DispatchChartCalls::Update() { call(dispid::Update, automation::kInvokeMethod, {}); }

void DispatchChartCalls::AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                                         std::int32_t symbolType, const std::string& key,
                                         const std::string& text) {
  m_symbolArgs[0] = Variant(panel);
  m_symbolArgs[1] = Variant(value);
  m_symbolArgs[2] = Variant(record);
  m_symbolArgs[3] = Variant(symbolType);
  m_symbolArgs[4] = Variant(key);
  m_symbolArgs[5] = Variant(text);
  call(dispid::AddSymbolObject, automation::kInvokeMethod, m_symbolArgs);
}

void DispatchChartCalls::RemoveSymbolObject(const std::string& key) {
  m_keyArgs[0] = Variant(key);
  call(dispid::RemoveSymbolObject, automation::kInvokeMethod, m_keyArgs);
}

void DispatchChartCalls::SetObjectSelectable(std::int32_t objectType, const std::string& key,
                                             bool selectable) {
  m_selectableArgs[0] = Variant(objectType);
  m_selectableArgs[1] = Variant(key);
  // The type and key select the object; the new value of the property comes last.
  m_selectableArgs[2] = Variant::boolean(selectable);
  call(dispid::ObjectSelectable, automation::kInvokePropertyPut, m_selectableArgs);
}

std::int32_t DispatchChartCalls::RecordCount() {
  // A failed get returns before m_result is read, so an older result can't leak out. The caller
  // can't tell this 0 from an empty chart.
  if (!call(dispid::RecordCount, automation::kInvokePropertyGet, {}, &m_result)) return 0;
  // The member is declared Long, so a successful get holds one.
  return m_result.kind() == automation::VariantKind::Long ? m_result.longValue() : 0;
}

void DispatchChartCalls::ResetZoom() { call(dispid::ResetZoom, automation::kInvokeMethod, {}); }

void DispatchChartCalls::SetMaxDisplayRecords(std::int32_t records) {
  m_valueArgs[0] = Variant(records);
  call(dispid::MaxDisplayRecords, automation::kInvokePropertyPut, m_valueArgs);
}

void DispatchChartCalls::SetIgnoreSeriesLengthErrors(bool ignore) {
  m_valueArgs[0] = Variant::boolean(ignore);
  call(dispid::IgnoreSeriesLengthErrors, automation::kInvokePropertyPut, m_valueArgs);
}

void DispatchChartCalls::SetBarStartTime(double julianDate) {
  m_valueArgs[0] = Variant(julianDate);
  call(dispid::BarStartTime, automation::kInvokePropertyPut, m_valueArgs);
}

void DispatchChartCalls::ResetYScale(std::int32_t panel) {
  // Shares the one-element array with the property setters above, but is invoked as a method.
  m_valueArgs[0] = Variant(panel);
  call(dispid::ResetYScale, automation::kInvokeMethod, m_valueArgs);
}

}  // namespace kesto
