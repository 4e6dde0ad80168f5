/*
 * Follows the order and reach of event delivery while sinks connect, disconnect, fire again or
 * throw. Each test gives its sinks handlers, connects them with advise, fires through the point
 * and compares one shared log with the expected sequence. That log is the only record of order
 * across sinks, so a handler has to write to it to be seen. Handlers run inside the firing call,
 * which is how they can change the connections in the middle of a delivery.
 */
#include "platform/automation/connection_point.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/automation/event_sink.h"

namespace platform::automation {
namespace {

constexpr DispId kTick = 19;
constexpr DispId kOther = 20;

// Several sinks on one connection point, each noting what it heard in one log.
class ConnectionPointTest : public ::testing::Test {
protected:
  // Uses EXPECT because an ASSERT would need a function that returns void.
  std::uint32_t connect(EventSink& sink) {
    std::uint32_t cookie = 0;
    EXPECT_EQ(point.advise(&sink, &cookie), kOk);
    return cookie;
  }
  // The name is captured by value because the handler outlives this call. For fireTick("x", 1) a
  // sink named b logs "b:x,1".
  void logTo(EventSink& sink, const std::string& name) {
    sink.on(kTick, [this, name](std::span<const Variant> args) {
      std::string entry = name;
      entry += ':';
      entry += args[0].stringValue();
      entry += ',';
      entry += std::to_string(args[1].longValue());
      log.push_back(entry);
    });
  }
  void fireTick(const char* text, std::int32_t id) {
    const std::array<Variant, 2> args{Variant(text), Variant(id)};
    point.fire(kTick, args);
  }

  ConnectionPoint point;
  EventSink a, b, c;
  std::vector<std::string> log;
};

// Handlers are set for a first, but b connects first, so only the order of connecting explains the
// result.
TEST_F(ConnectionPointTest, SinksHearEachEventInTheOrderTheyConnected) {
  logTo(a, "a");
  logTo(b, "b");
  connect(b);
  connect(a);
  fireTick("x", 1);
  point.fire(kOther, {});  // no handler: ignored
  EXPECT_EQ(log, (std::vector<std::string>{"b:x,1", "a:x,1"}));
}

TEST_F(ConnectionPointTest, CookiesDisconnectOnce) {
  logTo(a, "a");
  const std::uint32_t cookie = connect(a);
  EXPECT_EQ(point.unadvise(cookie + 100), kNoConnection);
  EXPECT_EQ(point.unadvise(cookie), kOk);
  EXPECT_EQ(point.unadvise(cookie), kNoConnection);
  fireTick("x", 1);
  EXPECT_TRUE(log.empty());
  std::uint32_t unused = 0;
  EXPECT_EQ(point.advise(nullptr, &unused), kPointer);
}

TEST_F(ConnectionPointTest, SinkMayDisconnectItselfWhileHearing) {
  logTo(b, "b");
  std::uint32_t cookieA = 0;
  // The cookie is captured by reference because connect hands it out only after the handler is
  // set.
  a.on(kTick, [&](std::span<const Variant>) {
    log.push_back("a");
    EXPECT_EQ(point.unadvise(cookieA), kOk);
  });
  cookieA = connect(a);
  connect(b);
  fireTick("x", 1);
  fireTick("y", 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b:x,1", "b:y,2"}));
  EXPECT_EQ(point.connectionCount(), 1u);
}

TEST_F(ConnectionPointTest, SinkDisconnectedByAnEarlierOneHearsNothingMore) {
  logTo(b, "b");
  std::uint32_t cookieB = 0;
  a.on(kTick, [&](std::span<const Variant>) {
    log.push_back("a");
    point.unadvise(cookieB);
  });
  connect(a);
  // b is already connected when the event starts, so its silence shows that a removal takes effect
  // within the running delivery.
  cookieB = connect(b);
  fireTick("x", 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(ConnectionPointTest, SinkConnectedWhileAnEventGoesOutHearsTheNextOne) {
  logTo(c, "c");
  bool connected = false;
  a.on(kTick, [&](std::span<const Variant>) {
    log.push_back("a");
    // Without this guard the second tick would connect c again.
    if (!connected) {
      connected = true;
      connect(c);
    }
  });
  connect(a);
  fireTick("x", 1);
  fireTick("y", 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "c:y,2"}));
}

TEST_F(ConnectionPointTest, HandlerMayFireAgainFromInside) {
  logTo(b, "b");
  int depth = 0;
  a.on(kTick, [&](std::span<const Variant> args) {
    log.push_back(std::string(1, 'a').append(std::to_string(args[1].longValue())));
    // Only the first call, with depth 0, fires again; otherwise the handler would recurse without
    // end.
    if (depth++ == 0) fireTick("inner", 2);
  });
  connect(a);
  const std::uint32_t cookieB = connect(b);
  fireTick("outer", 1);
  // The inner event runs through a and b completely before the outer one goes on to b.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b:inner,2", "b:outer,1"}));
  EXPECT_EQ(point.unadvise(cookieB), kOk);
}

TEST_F(ConnectionPointTest, FailingHandlerEndsOnlyItsOwnDelivery) {
  a.on(kTick, [](std::span<const Variant>) { throw std::runtime_error("host bug"); });
  logTo(b, "b");
  connect(a);
  connect(b);
  EXPECT_NO_THROW(fireTick("x", 1));
  EXPECT_EQ(log, (std::vector<std::string>{"b:x,1"}));

  ExceptionInfo exception;
  const std::array<Variant, 2> args{Variant("x"), Variant(1)};
  // Invoking the sink directly shows the status and text of the failure that firing keeps from the
  // caller.
  EXPECT_EQ(a.invoke(kTick, kInvokeMethod, args, nullptr, &exception), kException);
  EXPECT_EQ(exception.description, "host bug");
}

}  // namespace
}  // namespace platform::automation
