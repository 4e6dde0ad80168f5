/*
 * Turns each way of addressing the chart control into one automation call. Calls, property gets
 * and puts and calls by name all pass through invoke, which adds the kind of access and a text
 * saying what was attempted, so that a failure can be reported. Only callByName keeps state: the
 * identifiers it has already looked up for this control.
 */
#include "simulator/charts/chart_control.h"

#include <span>

namespace kesto {

namespace automation = platform::automation;
using automation::Variant;

Variant ChartControl::invoke(automation::DispId member, automation::InvokeKind kind,
                             std::initializer_list<Variant> args, std::string_view what) {
  // The span only views the caller's argument list, which lives until the call returns; it must
  // not be kept beyond that.
  return automation::invokeOrThrow(m_control, member, kind,
                                   std::span<const Variant>(args.begin(), args.size()), what);
}

Variant ChartControl::call(automation::DispId member, std::initializer_list<Variant> args) {
  return invoke(member, automation::kInvokeMethod, args, "Chart member " + std::to_string(member));
}

Variant ChartControl::get(automation::DispId member) {
  return invoke(member, automation::kInvokePropertyGet, {},
                "Reading chart property " + std::to_string(member));
}

Variant ChartControl::get(automation::DispId member, std::initializer_list<Variant> args) {
  return invoke(member, automation::kInvokePropertyGet, args,
                "Reading chart property " + std::to_string(member));
}

void ChartControl::put(automation::DispId member, std::initializer_list<Variant> args) {
  invoke(member, automation::kInvokePropertyPut, args,
         "Setting chart property " + std::to_string(member));
}

Variant ChartControl::callByName(std::string_view member, std::initializer_list<Variant> args) {
  const std::string name(member);
  auto found = m_idsByName.find(name);
  if (found == m_idsByName.end()) {
    automation::DispId id = 0;
    const automation::HResult hr = m_control.idOfName(name, &id);
    if (automation::failed(hr)) {
      automation::throwCallFailure(hr, {}, "The chart has no member " + name + ";");
    }
    // Reached only after a successful lookup, so a name the control does not know is not
    // remembered and is asked for again next time.
    found = m_idsByName.emplace(name, id).first;
  }
  return invoke(found->second, automation::kInvokeMethod, args, name);
}

}  // namespace kesto
