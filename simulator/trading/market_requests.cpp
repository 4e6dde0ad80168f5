/*
 * Turns market buttons, close requests and order ticket entries into queued market requests or
 * stored pending orders. Market requests and the opening of the ticket are refused during a rewind
 * and near the end of the session; submitting a ticket checks quantity, stop price and room in the
 * book. Checks run in a fixed order and stop at the first failure, which shows its message, and
 * nothing is queued or stored. A ticket with an OCO pair goes through SubmitTicketOrder1 and then
 * SubmitTicketOrder2, so that the two orders are stored one after the other.
 */
#include "simulator/trading/market_requests.h"

#include <stdexcept>

#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/typed_number.h"
#include "simulator/trading/order_book.h"
#include "simulator/trading/order_engine.h"

namespace kesto {

namespace {

// These texts are stored as the side of both market requests and pending orders, so they are data
// as well as names.
constexpr const char* kBuy = "Buy";
constexpr const char* kSell = "Sell";
constexpr const char* kOcoMark = "OCO";

void tell(const std::string& text) { appServices().messageBox(text, platform::kMbOkOnly, ""); }

// A rewind or fast forward on its way to its time takes no orders: the book has
// been put back, and the replay has yet to reach the time it stands for.
bool refusedDuringRewind(const SessionState& session) {
  if (!RewindUnderway(session)) return false;
  tell(Lexo_RTString(kTextRewindUnderway));
  return true;
}

// The quantity message; `maxText` is the text before the largest quantity.
void tellQuantityRange(const InstrumentSpec& instrument, int maxText = kTextQuantityMax) {
  tell(Lexo_RTString(kTextQuantityLead) + instrument.UnitName + Lexo_RTString(maxText) +
       std::to_string(instrument.MaxContracts));
}

std::optional<std::int32_t> quantityInRange(double typed, const InstrumentSpec& instrument) {
  const std::optional<std::int32_t> n = WholeNumber(typed);
  // With a maximum of 50, quantities 1 to 50 pass, while 0, -1, 51 and input that yields no whole
  // number give an empty result. No message is shown here; the callers choose the text.
  if (!n || *n <= 0 || *n > instrument.MaxContracts) return std::nullopt;
  return n;
}

// Returns 0 when the request is refused, otherwise whatever QueueMarketRequest returns. The
// session is checked before the quantity, so a bad quantity outside trading time brings up
// `refusal` and not the quantity message.
std::int32_t requestMarket(Program& program, std::string_view quantityText, const char* side,
                           const std::string& refusal) {
  if (refusedDuringRewind(program.Session)) return 0;
  if (!TradingOpen(program.Session)) {
    tell(refusal);
    return 0;
  }
  const std::optional<std::int32_t> contracts =
      quantityInRange(LeadingNumber(quantityText), program.Instrument);
  if (!contracts) {
    tellQuantityRange(program.Instrument);
    return 0;
  }
  return QueueMarketRequest(program.Trades, side, *contracts);
}

const char* orderTypeCode(TicketOrderType type) {
  switch (type) {
    case TicketOrderType::Stop: return "Stop";
    case TicketOrderType::StopLimit: return "StopLmt";
    case TicketOrderType::MarketIfTouched: return "MIT";
    // Limit leaves the switch and shares the return below, which also gives a value outside the
    // enumeration a code.
    case TicketOrderType::Limit: break;
  }
  return "Lmt";
}

// Accepts a decimal comma, so "1,25" reads as 1.25. The stop check and the stored prices both use
// this function, so the price checked is the price stored.
double typedPrice(const std::string& text) { return LeadingNumber(WithCommasAsPoints(text)); }

// The stop of a stop-limit order must not already have been passed: at or above
// the ask for a buy, at or below the bid for a sell. `ticketOrder` is 1 or 2.
bool passesStopLimitCheck(const TicketOrderEntry& order, int ticketOrder,
                          const SessionState& session) {
  if (order.Type != TicketOrderType::StopLimit) return true;
  const double stop = typedPrice(order.StopValue);
  if (order.Buy) {
    // With the ask at 101.25 a buy stop of 101.25 passes and one of 101.00 is refused.
    if (stop >= session.CurrentAsk) return true;
    tell(Lexo_RTString(ticketOrder == 1 ? kTextStopBelowAsk1 : kTextStopBelowAsk2) + "\r\n" +
         Lexo_RTString(kTextTheAskIs) + platform::formatGeneralNumber(session.CurrentAsk));
    return false;
  }
  // The mirror case for a sell: with the bid at 101.00 a stop of 101.00 passes and one of 101.25
  // is refused.
  if (stop <= session.CurrentBid) return true;
  tell(Lexo_RTString(ticketOrder == 1 ? kTextStopAboveBid1 : kTextStopAboveBid2) + "\r\n" +
       Lexo_RTString(kTextTheBidIs) + platform::formatGeneralNumber(session.CurrentBid));
  return false;
}

// The checks one order of the ticket passes before anything of the ticket is
// stored: its quantity, then the stop of a stop-limit order.
bool passesOrderChecks(const TicketOrderEntry& order, int ticketOrder, const Program& program) {
  // The && skips the stop check when the quantity has failed, so the user sees one message per
  // attempt.
  return CheckTicketQuantity(order.NoOfContracts, ticketOrder, program.Instrument) &&
         passesStopLimitCheck(order, ticketOrder, program.Session);
}

void storeTicketOrder(Program& program, const TicketOrderEntry& entry, bool ocoMark) {
  const std::optional<std::int32_t> contracts = WholeNumber(LeadingNumber(entry.NoOfContracts));
  // Callers must have run passesOrderChecks first. Throwing here, before the order counter is
  // raised, means a broken call uses up no number.
  if (!contracts) throw std::logic_error("ticket quantity stored unchecked");
  const TicketPrices prices = ReadTicketPrices(entry);
  TradeBook& book = program.Trades;
  PendingOrder order;
  order.Contracts = *contracts;
  order.Side = entry.Buy ? kBuy : kSell;
  // Raised before use, so two orders stored in succession get adjacent numbers; an OCO order
  // relies on this to have its partner at the next one.
  order.OrderNumber = ++book.OrderCounter;
  order.LimitPrice = prices.LimitPrice;
  order.StopPrice = prices.StopPrice;
  order.OcoMark = ocoMark ? kOcoMark : "";
  order.Triggered = false;
  order.OrderType = orderTypeCode(entry.Type);
  order.PlacedAtTick = program.Session.TickCounter;
  order.FirstExaminedTick = FirstExaminableTick(program.Session);
  StorePendingOrder(book, order, program.Instrument.Symbol);
}

}  // namespace

bool TradingOpen(const SessionState& session) {
  // Trading stops TradingReserve minutes before the last index: with a last index of 389 and a
  // reserve of 5, minute 383 is open and 384 is closed. The 64-bit casts keep the subtraction from
  // overflowing.
  return static_cast<std::int64_t>(session.CurrentMinuteIndex) <
         static_cast<std::int64_t>(session.SessionLastIndex) - session.TradingReserve;
}

// Checks without queueing anything: the quantity comes back if it is in range, otherwise the
// message is shown and the result is empty.
std::optional<std::int32_t> CheckMarketQuantity(std::string_view text,
                                                const InstrumentSpec& instrument) {
  const std::optional<std::int32_t> n =
      quantityInRange(LeadingNumber(WithCommasAsPoints(text)), instrument);
  if (!n) tellQuantityRange(instrument);
  return n;
}

std::optional<std::int32_t> CheckTicketQuantity(std::string_view text, int ticketOrder,
                                                const InstrumentSpec& instrument) {
  const std::optional<std::int32_t> n = quantityInRange(LeadingNumber(text), instrument);
  if (!n) {
    // The order number selects the wording, so the user can tell which half of the ticket is
    // meant.
    tellQuantityRange(instrument,
                      ticketOrder == 1 ? kTextTicketQuantityMax1 : kTextTicketQuantityMax2);
  }
  return n;
}

std::int32_t RequestMarketBuy(Program& program, std::string_view quantityText) {
  return requestMarket(program, quantityText, kBuy, globalMessages().MarketBuyRefusalText);
}

std::int32_t RequestMarketSell(Program& program, std::string_view quantityText) {
  return requestMarket(program, quantityText, kSell, globalMessages().MarketSellRefusalText);
}

std::int32_t RequestClosePosition(Program& program) {
  // A fill still due counts already, so that CLOSE after SELL does not sell twice.
  const std::int32_t position = PositionWithDueFills(program.Trades);
  // Without a position there is nothing to close, and the call ends silently, even during a rewind
  // or after trading has closed.
  if (position == 0) return 0;
  if (refusedDuringRewind(program.Session)) return 0;
  if (!TradingOpen(program.Session)) {
    tell(Lexo_RTString(kTextCloseRefused));
    return 0;
  }
  if (position < 0) return QueueMarketRequest(program.Trades, kSell, -position);
  return QueueMarketRequest(program.Trades, kBuy, position);
}

void OpenOrderTicket(Program& program, const std::function<void(const std::string&)>& showTicket) {
  WithErrorLocation("77", [&] {
    if (refusedDuringRewind(program.Session)) return;
    if (!TradingOpen(program.Session)) {
      tell(globalMessages().OrderTicketRefusalText);
      return;
    }
    // The callback receives the starting quantity as text, 1000 for a stock and 1 for other
    // instruments, and is not called at all when the ticket is refused.
    showTicket(program.Instrument.IsStock ? "1000" : "1");
  });
}

TicketPrices ReadTicketPrices(const TicketOrderEntry& order) {
  TicketPrices prices;
  switch (order.Type) {
    case TicketOrderType::Limit:
    case TicketOrderType::MarketIfTouched:
      // These types have no stop of their own, so a sentinel chosen by side fills the field. A buy
      // limit at 99.50 gives StopPrice kPriceSentinelLow and LimitPrice 99.5; a touched price is
      // likewise read from the limit box.
      prices.StopPrice = order.Buy ? kPriceSentinelLow : kPriceSentinelHigh;
      prices.LimitPrice = typedPrice(order.LmtValue);
      break;
    case TicketOrderType::Stop:
      prices.StopPrice = typedPrice(order.StopValue);
      // The reverse case: a plain stop has no limit, and the sentinels swap sides compared with
      // the limit case above.
      prices.LimitPrice = order.Buy ? kPriceSentinelHigh : kPriceSentinelLow;
      break;
    case TicketOrderType::StopLimit:
      prices.StopPrice = typedPrice(order.StopValue);
      prices.LimitPrice = typedPrice(order.LmtValue);
      break;
  }
  return prices;
}

// For an OCO pair this stores just the first order, although it checks both. After a true result
// the caller must go on to SubmitTicketOrder2 to complete the pair.
bool SubmitTicketOrder1(Program& program, const OrderTicketEntry& ticket) {
  return WithErrorLocation("894", [&] {
    // A pair is checked whole before its first order is stored, so that no "OCO"
    // order is ever left without its partner at the next number.
    if (!passesOrderChecks(ticket.Order1, 1, program)) return false;
    if (ticket.Oco && !passesOrderChecks(ticket.Order2, 2, program)) return false;
    // Asks for two places for a pair although one order is stored here, so that the second cannot
    // find the book full after the first has gone in.
    if (!HasRoomForOrders(program.Trades, ticket.Oco ? 2 : 1)) {
      ShowOrderBookFull();
      return false;
    }
    storeTicketOrder(program, ticket.Order1, ticket.Oco);
    return true;
  });
}

bool SubmitTicketOrder2(Program& program, const OrderTicketEntry& ticket) {
  return WithErrorLocation("895", [&] {
    // Checked again because this function can be called by itself and does not rely on the check
    // made for the first order.
    if (!passesOrderChecks(ticket.Order2, 2, program)) return false;
    if (!HasRoomForOrders(program.Trades, 1)) {
      ShowOrderBookFull();
      return false;
    }
    // The second order carries no mark; the mark on the first is what makes the pair.
    storeTicketOrder(program, ticket.Order2, false);
    return true;
  });
}

bool SubmitOrderTicket(Program& program, const OrderTicketEntry& ticket) {
  if (!SubmitTicketOrder1(program, ticket)) return false;
  // Without OCO the second order is ignored and the ticket is done. With OCO, a false result here
  // can mean that the first order is already stored.
  return !ticket.Oco || SubmitTicketOrder2(program, ticket);
}

}  // namespace kesto
