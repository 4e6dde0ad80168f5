// The order execution engine: on every replayed tick it triggers the resting
// orders whose stop has been reached, matches the triggered orders whose limit
// is met and carries out every execution that has come due (matched orders,
// market requests, the day-end close) at that tick's ask for a buy and bid for a
// sell, booking each fill under its own number and marking it on the charts.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/seams/chart_calls.h"
#include "simulator/shared/program.h"

namespace kesto {

// Texts of the fill markers and of the day-end close's message.
inline constexpr int kTextMarkerBought = 1260;
inline constexpr int kTextMarkerAt = 1262;
inline constexpr int kTextMarkerSold = 1264;
inline constexpr int kTextDayEndCloseLead = 1266;
inline constexpr int kTextDayEndCloseLong = 1268;
inline constexpr int kTextDayEndCloseShort = 1270;

// The position of the live fills: the sum of direction times contracts, negative
// while long.
std::int32_t LiveNetPosition(const TradeBook& book);
// The position once the executions now due have been carried out as well; what
// a request to close the position has to flatten.
std::int32_t PositionWithDueFills(const TradeBook& book);

// Queues a market request of `contracts` on `side` ("Buy" or "Sell") under the
// next number, to be carried out on the next replayed tick. Returns its number,
// or 0 after telling the user that the session's numbers are used up.
std::int32_t QueueMarketRequest(TradeBook& book, const std::string& side, std::int32_t contracts);

// The tick on which the live replay examines an order placed now for the first
// time: the next tick while the loop waits between ticks, the resume point while
// the session is paused. A fast forward examines the order from that tick on.
std::int32_t FirstExaminableTick(const SessionState& session);

class OrderEngine {
public:
  OrderEngine(Program& program, ChartSet charts) : m_program(program), m_charts(charts) {}

  void setCharts(ChartSet charts) { m_charts = charts; }

  // Trigger, match and execute: the engine's work on one replayed tick.
  void RunTick();

  // Marks the live orders whose stop the quote has reached.
  void TriggerStopOrders();
  // Queues every live triggered order whose limit the quote meets, in ascending
  // number, and takes it out of the table with its one-cancels-other partner.
  void MatchTriggeredOrders();
  // Carries out every due execution at the current quote, in ascending number,
  // dated with the current minute; the markers go at chart 1's newest record.
  void ExecutePendingFill();
  // Queues the execution that flattens the position under the next number (the
  // one after the last order number at most, and never refused) after telling
  // the user; nothing when flat.
  void CloseAllAtDayEnd();
  // Removes live order `orderNumber` with its one-cancels-other partner.
  void CancelOrderWithPartner(std::int32_t orderNumber);
  // Removes fill `tradeNumber` and its marker on chart 1.
  void DeleteExecutedTrade(std::int32_t tradeNumber);

private:
  // During a fast forward an order takes part only from the first tick the live
  // replay would have examined it on.
  bool takesPart(const PendingOrder& order) const;
  void executeOne(const PendingFill& fill, std::int32_t record);

  Program& m_program;
  ChartSet m_charts;
};

}  // namespace kesto
