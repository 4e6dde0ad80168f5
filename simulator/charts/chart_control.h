// One chart control as the chart windows speak to it: members called by
// identifier (or, for the few that are looked up late, by name) with their
// arguments in call order. A member's error is thrown as an AutomationError
// carrying the control's code and text, so the caller's handler reports it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

namespace kesto {

class ChartControl {
public:
  // The control must outlive this object.
  explicit ChartControl(platform::automation::Dispatch& control) : m_control(control) {}

  platform::automation::Dispatch& dispatch() const { return m_control; }

  platform::automation::Variant call(
      platform::automation::DispId member,
      std::initializer_list<platform::automation::Variant> args = {});
  platform::automation::Variant get(platform::automation::DispId member);
  // An indexed property get, its indices in order.
  platform::automation::Variant get(platform::automation::DispId member,
                                    std::initializer_list<platform::automation::Variant> args);
  // A property put; an indexed property takes its index first and the value last.
  void put(platform::automation::DispId member,
           std::initializer_list<platform::automation::Variant> args);
  void put(platform::automation::DispId member, platform::automation::Variant value) {
    put(member, {std::move(value)});
  }
  // A method looked up by its name on first use.
  platform::automation::Variant callByName(
      std::string_view member, std::initializer_list<platform::automation::Variant> args);

  // Convenience for the Boolean properties.
  void putBool(platform::automation::DispId member, bool value) {
    put(member, platform::automation::Variant::boolean(value));
  }

private:
  platform::automation::Variant invoke(platform::automation::DispId member,
                                       platform::automation::InvokeKind kind,
                                       std::initializer_list<platform::automation::Variant> args,
                                       std::string_view what);

  platform::automation::Dispatch& m_control;
  std::unordered_map<std::string, platform::automation::DispId> m_idsByName;
};

}  // namespace kesto
