// A host's receiver of a component's events: one handler per event identifier,
// called with the event's arguments in declared order. Events without a handler
// are ignored; a handler that throws ends only its own delivery.
#pragma once

#include <functional>
#include <span>
#include <unordered_map>

#include "platform/automation/dispatch.h"

namespace platform::automation {

class EventSink final : public Dispatch {
public:
  using Handler = std::function<void(std::span<const Variant> args)>;

  EventSink() = default;
  EventSink(const EventSink&) = delete;
  EventSink& operator=(const EventSink&) = delete;
  ~EventSink() = default;

  // Sets (or, with an empty handler, removes) the handler of an event.
  void on(DispId event, Handler handler);

  HResult idOfName(std::string_view name, DispId* id) override;
  HResult invoke(DispId id, InvokeKind kind, std::span<const Variant> args, Variant* result,
                 ExceptionInfo* exception) override;

private:
  std::unordered_map<DispId, Handler> m_handlers;
};

}  // namespace platform::automation
