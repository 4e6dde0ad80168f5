/*
 * Keeps a session's resting orders and fills in tables indexed by order number and turns them into
 * the list texts. Storing an order also starts its journal entry and rebuilds the pending list,
 * while storing a fill or clearing a row leaves the rebuild to the caller. A rebuild saves the
 * text in the book before it calls ListsRendered, so the listener finds the new text there.
 */
#include "simulator/trading/order_book.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dates/julian_date.h"
#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace {

constexpr int kTextStopLimitBetween = 1272;
constexpr int kTextStopLimitAfter = 1274;
constexpr const char* kEntryStart = "\r\n";
constexpr const char* kNumberEnd = ".    ";

std::string price(double value) { return platform::formatGeneralNumber(value); }

}  // namespace

// The count is subtracted from the limit rather than added to the counter, so a large count cannot
// overflow. With 199 of 200 numbers used, a count of 1 passes (199 <= 199) and a pair's 2 fails
// (199 <= 198).
bool HasRoomForOrders(const TradeBook& book, std::int32_t count) {
  return count >= 0 && book.OrderCounter <= TradeBook::kLastOrderNumber - count;
}

void ShowOrderBookFull() {
  appServices().messageBox(Lexo_RTString(kTextOrderBookFull), platform::kMbOkOnly, "");
}

// The counter can run past the last order number, because CloseAllAtDayEnd takes a number without
// asking for room; the clamp keeps scans inside the pending table.
std::int32_t LastScannedRow(const TradeBook& book) {
  return std::min(book.OrderCounter, PendingOrderTable::kLastRow);
}

void StorePendingOrder(TradeBook& book, const PendingOrder& order, const std::string& symbol) {
  WithErrorLocation("72", [&] {
    if (order.OrderNumber < 1 || order.OrderNumber > TradeBook::kLastOrderNumber) {
      throw std::out_of_range("Order number " + std::to_string(order.OrderNumber) +
                              " is beyond the session's 200 order numbers");
    }
    PendingOrder& row = book.pendingOrders.row(order.OrderNumber);
    row = order;
    // The codes are derived from the order's texts here, whatever the caller put in them; trigger
    // and match tests read SideCode, the pending list TypeCode.
    row.SideCode = OrderSideOf(order.Side);
    row.TypeCode = RestingOrderTypeOf(order.OrderType);
    OrderJournalEntry& journal = book.orderJournal.row(order.OrderNumber);
    journal = OrderJournalEntry{};
    journal.Placed = row;
    journal.Placed.Triggered = false;
  });
  RenderPendingList(book, symbol);
}

void StoreExecutedTrade(TradeBook& book, std::int32_t tradeNumber, double fillTime,
                        const std::string& side, std::int32_t contracts, double fillPrice,
                        std::int32_t direction, std::int32_t fillTick) {
  WithErrorLocation("6822", [&] {
    // The whole row is replaced, its MarkerKey included, so a caller has to set the key after this
    // call.
    book.executedTrades.row(tradeNumber) =
        ExecutedTrade{fillTime, side, fillPrice, contracts, direction, tradeNumber, fillTick};
  });
}

void ClearOrderRow(TradeBook& book, std::int32_t orderNumber, std::int32_t closedAtTick) {
  WithErrorLocation("79", [&] {
    // Clearing a row that is no longer live leaves its journal alone. The smaller tick wins: an
    // entry holding 40 stays at 40 when 55 is passed.
    if (book.pendingOrders.row(orderNumber).isLive()) {
      std::int32_t& closed = book.orderJournal.row(orderNumber).ClosedAtTick;
      closed = std::min(closed, closedAtTick);
    }
    PendingOrder cleared;
    cleared.OrderNumber = orderNumber;
    book.pendingOrders.row(orderNumber) = cleared;
  });
}

std::string PendingListText(const TradeBook& book, const std::string& symbol) {
  std::string text;
  const std::int32_t last = LastScannedRow(book);
  for (std::int32_t n = 1; n <= last; ++n) {
    const PendingOrder& order = book.pendingOrders.row(n);
    if (!order.isLive()) continue;
    // A market-if-touched order is listed by its LimitPrice, like a limit order.
    const bool limitType = order.TypeCode == RestingOrderType::Limit ||
                           order.TypeCode == RestingOrderType::MarketIfTouched;
    const bool stopType = order.TypeCode == RestingOrderType::Stop;
    const bool stopLimitType = order.TypeCode == RestingOrderType::StopLimit;
    if (!limitType && !stopType && !stopLimitType) continue;
    text += kEntryStart;
    text += std::to_string(order.OrderNumber);
    text += kNumberEnd;
    text += order.Side + " " + std::to_string(order.Contracts) + " " + symbol + " @ ";
    if (stopLimitType) {
      text += price(order.StopPrice) + Lexo_RTString(kTextStopLimitBetween) +
              price(order.LimitPrice) + Lexo_RTString(kTextStopLimitAfter) + " " + order.OcoMark;
    } else {
      text += price(limitType ? order.LimitPrice : order.StopPrice) + " " + order.OrderType + " " +
              order.OcoMark;
    }
  }
  return text;
}

std::string ExecutedListText(const TradeBook& book, const std::string& symbol) {
  std::string text;
  // The clamp is this table's own last row, not the pending table's. Counting down orders the
  // fills by number, not by time: resting order 3 is listed below market request 7 even when it
  // filled later.
  const std::int32_t first = std::min(book.OrderCounter, ExecutedTradeTable::kLastRow);
  for (std::int32_t n = first; n >= 1; --n) {
    const ExecutedTrade& trade = book.executedTrades.row(n);
    if (!trade.isLive()) continue;
    text += kEntryStart;
    text += std::to_string(trade.TradeNumber);
    text += kNumberEnd;
    text += platform::formatGeneralDate(platform::JulianToDateParts(trade.FillTime));
    text += " " + trade.Side + " " + std::to_string(trade.Contracts) + " " + symbol + " @ " +
            price(trade.FillPrice);
  }
  return text;
}

void RenderPendingList(TradeBook& book, const std::string& symbol) {
  WithErrorLocation("74", [&] {
    book.PendingListText = PendingListText(book, symbol);
    if (book.ListsRendered) book.ListsRendered(book);
  });
}

void RenderExecutedList(TradeBook& book, const std::string& symbol) {
  WithErrorLocation("7476", [&] {
    book.ExecutedListText = ExecutedListText(book, symbol);
    if (book.ListsRendered) book.ListsRendered(book);
  });
}

}  // namespace kesto
