// The outgoing side of an event interface: sinks connect and disconnect by cookie,
// and each event goes to them one after the other, synchronously, in the order
// they connected. A sink may call back into the object that fires, connect other
// sinks or disconnect itself or others while an event is being delivered.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/automation/dispatch.h"

namespace platform::automation {

class ConnectionPoint {
public:
  // Connects `sink`, which stays owned by the caller and must outlive the connection.
  HResult advise(Dispatch* sink, std::uint32_t* cookie);
  // kNoConnection when the cookie names no connection.
  HResult unadvise(std::uint32_t cookie);
  std::size_t connectionCount() const;

  // Delivers an event to the sinks connected when it starts. A sink connected while
  // it is delivered first hears the next event; a sink disconnected meanwhile hears
  // nothing more. What the sinks answer is ignored.
  void fire(DispId event, std::span<const Variant> args);

private:
  struct Connection {
    std::uint32_t cookie;
    Dispatch* sink;  // null once disconnected during a delivery
  };
  std::vector<Connection> m_connections;
  std::uint32_t m_nextCookie = 1;
  int m_firingDepth = 0;
  bool m_hasGaps = false;
};

}  // namespace platform::automation
