// The user's trading commands as work for the order engine: market buy, sell and
// close requests from the quote window, queued for the next replayed tick, and
// the resting orders of the order ticket, stored in the pending order table.
// Every command is refused near the end of the session, and passed over while a
// rewind is underway.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "simulator/shared/program.h"

namespace kesto {

// Texts of the quantity message (text 712, the unit name, text 772 and the
// largest quantity; on the order ticket 714 or 716 for its order 1 or 2), of
// CLOSE refused near the session's end, and of the stop-limit checks of the
// ticket's orders 1 and 2.
inline constexpr int kTextQuantityLead = 712;
inline constexpr int kTextQuantityMax = 772;
inline constexpr int kTextTicketQuantityMax1 = 714;
inline constexpr int kTextTicketQuantityMax2 = 716;
inline constexpr int kTextCloseRefused = 1276;
// Every command refused while a rewind or fast forward is on its way to its time.
inline constexpr int kTextRewindUnderway = 1480;
inline constexpr int kTextStopBelowAsk1 = 1278;
inline constexpr int kTextStopBelowAsk2 = 1286;
inline constexpr int kTextTheAskIs = 1280;
inline constexpr int kTextStopAboveBid1 = 1282;
inline constexpr int kTextStopAboveBid2 = 1288;
inline constexpr int kTextTheBidIs = 1284;

// Price placeholders of the price an order type does not use; the engine's test
// on them always passes.
inline constexpr double kPriceSentinelLow = 0.0;
inline constexpr double kPriceSentinelHigh = 999999.0;

// Whether orders and market requests are taken now: before the last
// `TradingReserve` + 1 minute records of the session.
bool TradingOpen(const SessionState& session);

// The quote window's quantity check: the text with "," read as ".", rounded to a
// whole number (a half to the even one). Outside 1 to `MaxContracts` the quantity
// message is shown and nothing is returned.
std::optional<std::int32_t> CheckMarketQuantity(std::string_view text,
                                                const InstrumentSpec& instrument);

// The order ticket's quantity check of its order `ticketOrder` (1 or 2): the
// text read without comma replacement and rounded to a whole number (a half to
// the even one). Outside 1 to `MaxContracts`, or too large for a whole number,
// the ticket's quantity message is shown and nothing is returned.
std::optional<std::int32_t> CheckTicketQuantity(std::string_view text, int ticketOrder,
                                                const InstrumentSpec& instrument);

// BUY and SELL of the quote window with the text of its quantity box (read
// without comma replacement): refused with the start-up text of BUY or SELL
// near the session's end, refused with the quantity message outside 1 to
// `MaxContracts`, else queued for the next tick under the next number. Returns
// that number, 0 when refused.
std::int32_t RequestMarketBuy(Program& program, std::string_view quantityText);
std::int32_t RequestMarketSell(Program& program, std::string_view quantityText);

// CLOSE: a market order that flattens the position the live fills and the
// executions already due leave; nothing when that is flat. Returns its number, 0
// when nothing was queued.
std::int32_t RequestClosePosition(Program& program);

// Place: refused with the start-up text near the session's end; otherwise
// `showTicket` opens the order ticket with order 1's quantity ("1000" for a
// stock, "1" otherwise) and returns when it has closed.
void OpenOrderTicket(Program& program, const std::function<void(const std::string&)>& showTicket);

// One order of the order ticket as the user composed it.
enum class TicketOrderType { Limit, Stop, StopLimit, MarketIfTouched };
struct TicketOrderEntry {
  bool Buy = true;
  TicketOrderType Type = TicketOrderType::Limit;
  std::string NoOfContracts = "1";
  std::string StopValue = "0";  // read with "," as "."
  std::string LmtValue = "0";   // likewise
};

// The whole ticket: a single order, or a one-cancels-other pair of orders 1 and 2.
struct OrderTicketEntry {
  bool Oco = false;
  TicketOrderEntry Order1;
  TicketOrderEntry Order2;
};

// The limit and stop prices an order is stored with: its own prices where its
// type has them, a placeholder that always passes elsewhere.
struct TicketPrices {
  double LimitPrice = 0.0;
  double StopPrice = 0.0;
};
TicketPrices ReadTicketPrices(const TicketOrderEntry& order);

// Order 1 of the ticket: its quantity and stop-limit checks and, for a pair,
// order 2's as well and room for both numbers; then stored under the next
// number, marked "OCO" for a pair. Returns whether the ticket was accepted; a
// refusal is told and stores nothing.
bool SubmitTicketOrder1(Program& program, const OrderTicketEntry& ticket);
// Order 2 of a pair, after order 1: its checks, then stored under the next
// number without a mark.
bool SubmitTicketOrder2(Program& program, const OrderTicketEntry& ticket);
// The ticket's OK: order 1, then order 2 of a pair. Returns whether the ticket
// was accepted (and may close).
bool SubmitOrderTicket(Program& program, const OrderTicketEntry& ticket);

}  // namespace kesto
