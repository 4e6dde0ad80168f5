/*
 * Delivers a component's events to the handlers a host has set: invoke looks up the identifier,
 * runs the handler and turns whatever it throws into a result code.
 */
#include "platform/automation/event_sink.h"

namespace platform::automation {

void EventSink::on(DispId event, Handler handler) {
  if (handler) {
    m_handlers[event] = std::move(handler);
  } else {
    m_handlers.erase(event);
  }
}

HResult EventSink::idOfName(std::string_view, DispId*) { return kUnknownName; }

HResult EventSink::invoke(DispId id, InvokeKind, std::span<const Variant> args, Variant* result,
                          ExceptionInfo* exception) {
  // Reset before the lookup, so a caller finds no stale value even when nothing handles the event.
  if (result != nullptr) *result = Variant();
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end()) return kOk;
  // A copy, so that the handler may replace or remove itself while it runs.
  const Handler handler = it->second;
  try {
    handler(args);
    return kOk;
  } catch (const AutomationError& error) {
    if (exception != nullptr) *exception = {error.scode(), error.what(), {}, -1};
  } catch (const std::exception& error) {
    if (exception != nullptr) *exception = {kFail, error.what(), {}, -1};
  } catch (...) {
    if (exception != nullptr) *exception = {kUnexpected, {}, {}, -1};
  }
  // Shared by the three catches; the exception record, when given, tells them apart.
  return kException;
}

}  // namespace platform::automation
