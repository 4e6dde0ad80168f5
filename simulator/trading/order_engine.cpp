/*
 * Takes orders from the pending table to booked fills as ticks are replayed. RunTick triggers,
 * matches and executes in that order, so one tick can carry an order through all three steps.
 * PendingFills joins them: matched orders, market requests and the day-end close wait there until
 * ExecutePendingFill empties it. All draw their numbers from OrderCounter, and a fill is booked
 * under the number of its order or request.
 */
#include "simulator/trading/order_engine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/order_book.h"

namespace kesto {

namespace {

namespace tl = plotvane::typelib;

// Any side other than "Buy" counts as a sale. Buying 3 and selling 1 gives -3 + 1 = -2, which is
// two contracts long.
std::int32_t directionOf(const std::string& side) { return side == "Buy" ? -1 : 1; }

// A marker's key: the number with a blank in place of a plus sign.
std::string markerKey(std::int32_t number) { return platform::formatWithSignBlank(number); }

// The key for the marker of fill `number`: its own key, unless a marker of an
// earlier session (kept on chart 1 with the chart configuration) has it; then
// the first of "<key>#2", "<key>#3"... that no marker has, so that the fill's
// marker can be removed with the fill and no other.
std::string freeMarkerKey(ChartCalls& chart, std::int32_t number) {
  const std::string own = markerKey(number);
  std::string key = own;
  for (int n = 2; chart.HasSymbolObject(key); ++n) key = own + "#" + std::to_string(n);
  return key;
}

}  // namespace

std::int32_t LiveNetPosition(const TradeBook& book) {
  std::int32_t position = 0;
  // Fills are booked under order numbers, so the counter also bounds this scan; numbers without a
  // live fill are skipped.
  const std::int32_t last = std::min(book.OrderCounter, ExecutedTradeTable::kLastRow);
  for (std::int32_t n = 1; n <= last; ++n) {
    const ExecutedTrade& trade = book.executedTrades.row(n);
    if (trade.isLive()) position += trade.Contracts * trade.Direction;
  }
  return position;
}

// Counting the queued fills keeps a position from being closed twice. When long 3 (-3) with a sale
// of 3 already queued (+3), the result is 0 and nothing is left to flatten.
std::int32_t PositionWithDueFills(const TradeBook& book) {
  std::int32_t position = LiveNetPosition(book);
  for (const PendingFill& fill : book.PendingFills) {
    position += fill.Contracts * directionOf(fill.Side);
  }
  return position;
}

std::int32_t QueueMarketRequest(TradeBook& book, const std::string& side, std::int32_t contracts) {
  // Room is checked before the counter moves, so a refused request uses up no number.
  if (!HasRoomForOrders(book, 1)) {
    ShowOrderBookFull();
    return 0;
  }
  const std::int32_t number = ++book.OrderCounter;
  book.PendingFills.push_back({contracts, side, number});
  return number;
}

// With the loop active at tick 50 the answer is 51. When paused at 50 it is the resume tick, but
// not less than 50.
std::int32_t FirstExaminableTick(const SessionState& session) {
  if (session.LoopActive) return session.TickCounter + 1;
  return std::max(session.TickCounter, session.ResumeTick);
}

void OrderEngine::RunTick() {
  TriggerStopOrders();
  MatchTriggeredOrders();
  ExecutePendingFill();
}

bool OrderEngine::takesPart(const PendingOrder& order) const {
  const SessionState& session = m_program.Session;
  // The target tick itself still belongs to the fast forward. With a target of 500, an order first
  // examined on tick 300 is passed over on 299 and takes part from 300; beyond 500 its
  // FirstExaminedTick no longer matters.
  const bool inFastForward = session.TickCounter <= session.FastForwardTarget;
  return !inFastForward || order.FirstExaminedTick <= session.TickCounter;
}

void OrderEngine::TriggerStopOrders() {
  WithErrorLocation("69", [&] {
    TradeBook& book = m_program.Trades;
    const SessionState& session = m_program.Session;
    const std::int32_t last = LastScannedRow(book);
    for (std::int32_t n = 1; n <= last; ++n) {
      PendingOrder& order = book.pendingOrders.row(n);
      if (!order.isLive() || !takesPart(order) || order.Triggered) continue;
      // Reaching the stop exactly is enough: a buy stop at 50 triggers at an ask of 50. The mark
      // stays when the quote moves back. An order type without a stop carries a placeholder price
      // that passes here.
      if ((order.SideCode == OrderSide::Buy && session.CurrentAsk >= order.StopPrice) ||
          (order.SideCode == OrderSide::Sell && session.CurrentBid <= order.StopPrice)) {
        order.Triggered = true;
        book.orderJournal.row(n).TriggeredAtTick = session.TickCounter;
      }
    }
  });
}

void OrderEngine::MatchTriggeredOrders() {
  WithErrorLocation("70", [&] {
    TradeBook& book = m_program.Trades;
    const SessionState& session = m_program.Session;
    const std::int32_t last = LastScannedRow(book);
    for (std::int32_t n = 1; n <= last; ++n) {
      const PendingOrder& order = book.pendingOrders.row(n);
      if (!order.isLive() || !order.Triggered || !takesPart(order)) continue;
      // A triggered order that misses its limit stays in the table for later ticks. A buy with
      // stop 50 and limit 50.10 triggers at an ask of 50.20, but matches only once the ask is
      // 50.10 or lower.
      const bool matches =
          (order.SideCode == OrderSide::Buy && session.CurrentAsk <= order.LimitPrice) ||
          (order.SideCode == OrderSide::Sell && session.CurrentBid >= order.LimitPrice);
      if (!matches) continue;
      const std::int32_t number = order.OrderNumber;
      // The fill has to be queued before the cancellation, which clears the row that `order`
      // refers to. The partner's row is cleared too, so the rest of this scan passes over it and
      // one tick cannot fill both orders of a pair.
      book.PendingFills.push_back({order.Contracts, order.Side, number});
      CancelOrderWithPartner(number);
    }
  });
}

void OrderEngine::ExecutePendingFill() {
  WithErrorLocation("67", [&] {
    TradeBook& book = m_program.Trades;
    if (book.PendingFills.empty()) return;
    // The queue is emptied before the first fill is carried out, so anything queued meanwhile
    // waits for the next call.
    std::vector<PendingFill> due = std::move(book.PendingFills);
    book.PendingFills.clear();
    // Market requests are queued between ticks and matched orders during one, so queue order is
    // not number order: request 7 may stand ahead of order 3.
    std::stable_sort(due.begin(), due.end(), [](const PendingFill& a, const PendingFill& b) {
      return a.OrderNumber < b.OrderNumber;
    });
    // Read once, before the fills append their prices to the charts, so that all markers of this
    // tick share one record.
    const std::int32_t record = m_charts.chart(1).RecordCount();
    for (const PendingFill& fill : due) executeOne(fill, record);
  });
}

void OrderEngine::executeOne(const PendingFill& fill, std::int32_t record) {
  TradeBook& book = m_program.Trades;
  const SessionState& session = m_program.Session;
  const std::string& symbol = m_program.Instrument.Symbol;
  const bool buy = fill.Side == "Buy";
  const double price = buy ? session.CurrentAsk : session.CurrentBid;
  book.LastFillPrice = price;

  const std::string closeSeries = symbol + ".close";
  for (int chart = 1; chart <= ChartSet::kCount; ++chart) {
    m_charts.chart(chart).AppendValueAsTick(closeSeries, session.CurrentTickTime, price);
  }
  ChartCalls& chart1 = m_charts.chart(1);
  // LastMarkerKey still names the previous fill's marker here; it is replaced once the new marker
  // has been added.
  if (m_program.Setup.ShowLastSymbolOnly == 1) chart1.RemoveSymbolObject(book.LastMarkerKey);
  const std::string key = freeMarkerKey(chart1, fill.OrderNumber);
  const std::string text = Lexo_RTString(buy ? kTextMarkerBought : kTextMarkerSold) +
                           std::to_string(fill.Contracts) + Lexo_RTString(kTextMarkerAt) +
                           platform::formatGeneralNumber(price);
  chart1.AddSymbolObject(0, price, record, buy ? tl::soBuySymbolObject : tl::soSellSymbolObject,
                         key, text);
  book.LastMarkerKey = key;
  chart1.SetObjectSelectable(buy ? tl::otBuySymbolObject : tl::otSellSymbolObject, key, false);
  book.LastFillDirection = buy ? -1 : 1;

  StoreExecutedTrade(book, fill.OrderNumber, session.CurrentTickTime, fill.Side, fill.Contracts,
                     price, book.LastFillDirection, session.TickCounter);
  // Set only now because StoreExecutedTrade overwrites the row. DeleteExecutedTrade needs this key
  // to find the marker.
  book.executedTrades.row(fill.OrderNumber).MarkerKey = key;
  RenderExecutedList(book, symbol);
}

void OrderEngine::CloseAllAtDayEnd() {
  WithErrorLocation("75", [&] {
    TradeBook& book = m_program.Trades;
    const std::int32_t position = PositionWithDueFills(book);
    if (position == 0) return;
    // A negative position is long and is flattened by a sale: -3 queues "Sell" 3, and +2 queues
    // "Buy" 2.
    const bool long_ = position < 0;
    const std::int32_t contracts = long_ ? -position : position;
    // No room check is made, so with 200 numbers used this close still gets 201. It is only queued
    // here; ExecutePendingFill has to run afterwards to book it.
    const std::int32_t number = ++book.OrderCounter;
    book.PendingFills.push_back({contracts, long_ ? "Sell" : "Buy", number});
    const std::string text = Lexo_RTString(kTextDayEndCloseLead) + std::to_string(contracts) + " " +
                             m_program.Instrument.UnitName +
                             Lexo_RTString(long_ ? kTextDayEndCloseLong : kTextDayEndCloseShort);
    appServices().messageBox(text, platform::kMbOkOnly, "");
  });
}

// A pair has consecutive numbers and only its first order carries the mark. With 5 marked and 6
// not, cancelling 5 clears the row after it, and cancelling 6 finds the mark on the row before it;
// both ways clear 5 and 6. A number without a live order changes no row.
void OrderEngine::CancelOrderWithPartner(std::int32_t orderNumber) {
  WithErrorLocation("7989", [&] {
    TradeBook& book = m_program.Trades;
    const std::string& symbol = m_program.Instrument.Symbol;
    const std::int32_t tick = m_program.Session.TickCounter;
    const std::int32_t last = LastScannedRow(book);
    for (std::int32_t i = 1; i <= last; ++i) {
      const PendingOrder& order = book.pendingOrders.row(i);
      if (!order.isLive() || order.OrderNumber != orderNumber) continue;
      if (order.OcoMark == "OCO") {
        ClearOrderRow(book, orderNumber, tick);
        // An order in the table's last row has no row after it to clear.
        if (PendingOrderTable::hasRow(orderNumber + 1)) ClearOrderRow(book, orderNumber + 1, tick);
        break;
      }
      if (i > 1 && book.pendingOrders.row(i - 1).OcoMark == "OCO") {
        ClearOrderRow(book, orderNumber - 1, tick);
        ClearOrderRow(book, orderNumber, tick);
        break;
      }
      ClearOrderRow(book, orderNumber, tick);
    }
    RenderPendingList(book, symbol);
  });
}

void OrderEngine::DeleteExecutedTrade(std::int32_t tradeNumber) {
  WithErrorLocation("79", [&] {
    TradeBook& book = m_program.Trades;
    // Only the marker this session placed for the trade: an earlier session's
    // marker of the same number stays.
    const std::string key = std::move(book.executedTrades.row(tradeNumber).MarkerKey);
    ExecutedTrade cleared;
    cleared.TradeNumber = tradeNumber;
    book.executedTrades.row(tradeNumber) = cleared;
    if (!key.empty()) m_charts.chart(1).RemoveSymbolObject(key);
    RenderExecutedList(book, m_program.Instrument.Symbol);
  });
}

}  // namespace kesto
