#include "platform/automation/dispatch.h"

#include <cstdio>

namespace platform::automation {

void throwCallFailure(HResult hr, const ExceptionInfo& exception, std::string_view what) {
  if (hr == kException) throw AutomationError(exception.scode, exception.description);
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  throw AutomationError(hr, std::string(what) + " failed (" + code + ")");
}

}  // namespace platform::automation
