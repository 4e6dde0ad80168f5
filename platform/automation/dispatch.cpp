/*
 * Turns failed result codes into C++ exceptions, keeping the member's own error code and text for
 * kException and naming the failed call for other codes.
 */
#include "platform/automation/dispatch.h"

#include <cstdio>

namespace platform::automation {

void throwCallFailure(HResult hr, const ExceptionInfo& exception, std::string_view what) {
  if (hr == kException) throw AutomationError(exception.scode, exception.description);
  char code[16];
  // Prefix, eight digits and terminator take 11 of the 16 bytes.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  throw AutomationError(hr, std::string(what) + " failed (" + code + ")");
}

Variant invokeOrThrow(Dispatch& target, DispId member, InvokeKind kind,
                      std::span<const Variant> args, std::string_view what) {
  Variant result;
  ExceptionInfo exception;
  const HResult hr = target.invoke(member, kind, args, &result, &exception);
  if (failed(hr)) throwCallFailure(hr, exception, what);
  return result;
}

}  // namespace platform::automation
