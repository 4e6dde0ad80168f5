// The dispatch interface: an object's members reached by identifier, with their
// arguments as variants in call order. Hosts look an identifier up once by name and
// call by identifier from then on. No C++ exception crosses this interface: every
// failure is a result code, and a member's own error comes back in an exception
// record.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/automation/hresult.h"
#include "platform/automation/variant.h"

namespace platform::automation {

using DispId = std::int32_t;

// How a member is invoked; a property get may also be asked for as a method call.
enum InvokeKind : std::uint8_t {
  kInvokeMethod = 1,
  kInvokePropertyGet = 2,
  kInvokePropertyPut = 4,
};

// What the caller learns when a call fails with kException, kTypeMismatch or
// kOverflow.
struct ExceptionInfo {
  HResult scode = kOk;      // for kException: the member's error code
  std::string description;  // the member's text (empty for the read-only refusal)
  std::string source;       // the component that raised it
  int argumentIndex = -1;   // for kTypeMismatch and kOverflow: the argument, in call order
};

class Dispatch {
public:
  // The identifier of a member, its name compared without regard to case;
  // kUnknownName when there is no such member.
  virtual HResult idOfName(std::string_view name, DispId* id) = 0;
  // Invokes a member. `args` are in call order; an indexed property takes its index
  // arguments first and, for a put, the new value last. `result` and `exception`
  // may be null when the caller does not want them.
  virtual HResult invoke(DispId id, InvokeKind kind, std::span<const Variant> args, Variant* result,
                         ExceptionInfo* exception) = 0;

protected:
  ~Dispatch() = default;
};

// A member's error inside a component: thrown by the member, turned into
// kException with this code and text where the call crosses the interface.
class AutomationError : public std::runtime_error {
public:
  AutomationError(HResult scode, const std::string& description)
      : std::runtime_error(description), m_scode(scode) {}
  HResult scode() const { return m_scode; }

private:
  HResult m_scode;
};

// For hosts that prefer exceptions on their own side: the failure of a call as an
// AutomationError (the exception record's code and text for kException, otherwise
// the result code and `what`).
[[noreturn]] void throwCallFailure(HResult hr, const ExceptionInfo& exception,
                                   std::string_view what);

// Invokes `member` and returns its result; a failed call throws as above.
Variant invokeOrThrow(Dispatch& target, DispId member, InvokeKind kind,
                      std::span<const Variant> args, std::string_view what);

}  // namespace platform::automation
