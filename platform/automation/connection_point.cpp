/*
 * Keeps the list of event sinks and walks it by position to deliver an event, while sinks may
 * change that list from inside the call. Shared state is a nesting depth and a gap flag: with the
 * depth above zero, disconnecting only nulls an entry, and the outermost delivery removes the
 * nulled entries when it ends.
 */
#include "platform/automation/connection_point.h"

#include <algorithm>

namespace platform::automation {

HResult ConnectionPoint::advise(Dispatch* sink, std::uint32_t* cookie) {
  if (sink == nullptr || cookie == nullptr) return kPointer;
  *cookie = m_nextCookie++;
  m_connections.push_back({*cookie, sink});
  return kOk;
}

HResult ConnectionPoint::unadvise(std::uint32_t cookie) {
  const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                               [cookie](const Connection& c) { return c.cookie == cookie; });
  if (it == m_connections.end() || it->sink == nullptr) return kNoConnection;
  if (m_firingDepth > 0) {
    // A delivery is walking the list by position: leave a gap, close it afterwards.
    it->sink = nullptr;
    m_hasGaps = true;
  } else {
    m_connections.erase(it);
  }
  return kOk;
}

std::size_t ConnectionPoint::connectionCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_connections.begin(), m_connections.end(),
                    [](const Connection& c) { return c.sink != nullptr; }));
}

void ConnectionPoint::fire(DispId event, std::span<const Variant> args) {
  // The sinks present now, by position: later connections lie beyond `count`.
  const std::size_t count = m_connections.size();
  ++m_firingDepth;
  for (std::size_t i = 0; i < count; ++i) {
    // Read anew on each turn: an earlier sink may have nulled this entry, or connected another and
    // made the vector reallocate.
    Dispatch* sink = m_connections[i].sink;
    if (sink != nullptr) sink->invoke(event, kInvokeMethod, args, nullptr, nullptr);
  }
  // A nested delivery must not compact, because the outer loop still counts positions.
  if (--m_firingDepth == 0 && m_hasGaps) {
    std::erase_if(m_connections, [](const Connection& c) { return c.sink == nullptr; });
    m_hasGaps = false;
  }
}

}  // namespace platform::automation
