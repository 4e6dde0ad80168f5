// The session's order book and trade record: the resting orders and the fills,
// one row per number, the running number that numbers orders and trades alike,
// the executions due on the next tick, the account figures and the two list
// texts. The order engine writes them; the valuation, the trade lists, the
// rewind and the daily trade log read them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/shared/money.h"

namespace kesto {

// Throws std::out_of_range naming `number` as outside the table of `rowsName`
// ("Trade number 0 is outside the trade table (rows 1 to 501)").
[[noreturn]] void ThrowBeyondRows(std::string_view rowsName, std::int32_t number,
                                  std::int32_t lastRow);

// Rows 1 to `LastRow`, each reached by its number (a trade's or an order's);
// every row starts never written.
template <typename Row, std::int32_t LastRow, const char* RowsName>
class NumberedRowTable {
public:
  static constexpr std::int32_t kFirstRow = 1;
  static constexpr std::int32_t kLastRow = LastRow;

  static bool hasRow(std::int32_t number) { return number >= kFirstRow && number <= kLastRow; }

  // Row `number`; throws std::out_of_range for a number outside 1 to LastRow.
  Row& row(std::int32_t number) {
    if (!hasRow(number)) ThrowBeyondRows(RowsName, number, kLastRow);
    return m_rows[static_cast<std::size_t>(number - kFirstRow)];
  }
  const Row& row(std::int32_t number) const {
    if (!hasRow(number)) ThrowBeyondRows(RowsName, number, kLastRow);
    return m_rows[static_cast<std::size_t>(number - kFirstRow)];
  }

  // Every row back to the never-written state.
  void clear() { m_rows.fill(Row{}); }

private:
  std::array<Row, LastRow> m_rows{};
};

inline constexpr char kTradeRowsName[] = "trade";
inline constexpr char kOrderRowsName[] = "order";

// One fill. A row is a live trade while `Contracts` is above 0; a deleted trade
// keeps only its `TradeNumber`.
struct ExecutedTrade {
  double FillTime = 0.0;   // Julian date of the replayed minute of the fill
  std::string Side;        // "Buy" or "Sell"
  double FillPrice = 0.0;  // the ask for a buy, the bid for a sell
  std::int32_t Contracts = 0;
  std::int32_t Direction = 0;    // -1 for a buy, +1 for a sell: the sign of the cash flow
  std::int32_t TradeNumber = 0;  // the row number once written
  // The tick count of the fill (`FillTime` holds only its minute), against which
  // a rewind tells the fills after its target.
  std::int32_t FillTick = 0;
  // The key of the fill's BUY/SELL marker on chart 1; empty while it has none.
  std::string MarkerKey = {};

  bool isLive() const { return Contracts > 0; }
};

// Rows 1 to 501, indexed by trade number.
using ExecutedTradeTable = NumberedRowTable<ExecutedTrade, 501, kTradeRowsName>;

// A resting order's side and type as the order engine tests them on every tick;
// the rows keep the texts the lists and logs show beside them.
enum class OrderSide : std::uint8_t { None, Buy, Sell };
enum class RestingOrderType : std::uint8_t { None, Limit, Stop, StopLimit, MarketIfTouched };
// The codes of the texts "Buy"/"Sell" and "Lmt"/"Stop"/"StopLmt"/"MIT"; None for
// any other text.
OrderSide OrderSideOf(std::string_view side);
RestingOrderType RestingOrderTypeOf(std::string_view type);

// One resting order. A row is live while `Contracts` is above 0; a filled,
// cancelled or deleted order keeps only its `OrderNumber`.
struct PendingOrder {
  std::int32_t Contracts = 0;
  std::string Side;  // "Buy" or "Sell"
  std::int32_t OrderNumber = 0;
  // A type without a limit or a stop holds a placeholder (0 or 999999) that
  // always passes the engine's test.
  double LimitPrice = 0.0;
  double StopPrice = 0.0;
  std::string OcoMark;  // "OCO" on the first order of a one-cancels-other pair
  bool Triggered = false;
  std::string OrderType;          // "Lmt", "Stop", "StopLmt" or "MIT"
  std::int32_t PlacedAtTick = 0;  // the tick count when the order was placed
  // The first tick on which a fast forward may examine the order: the one the
  // live replay would have examined it on first.
  std::int32_t FirstExaminedTick = 0;
  // The codes of `Side` and `OrderType`, set when the order is stored.
  OrderSide SideCode = OrderSide::None;
  RestingOrderType TypeCode = RestingOrderType::None;

  bool isLive() const { return Contracts > 0; }
};

// Rows 1 to 201, indexed by order number.
using PendingOrderTable = NumberedRowTable<PendingOrder, 201, kOrderRowsName>;

// A tick count that no replay reaches: an order not (yet) triggered or closed.
inline constexpr std::int32_t kNoTick = INT32_MAX;

// The life of one resting order, kept beside its row so that a rewind can put
// the book back as it stood at an earlier tick: the row as it was placed, the
// tick its stop was reached on and the tick it left the book on (filled,
// cancelled with its one-cancels-other partner, or deleted). A number that never
// named a resting order keeps `Placed.Contracts` at 0.
struct OrderJournalEntry {
  PendingOrder Placed;
  std::int32_t TriggeredAtTick = kNoTick;
  std::int32_t ClosedAtTick = kNoTick;
};

// Rows 1 to 201, indexed by order number, as the pending order table.
using OrderJournal = NumberedRowTable<OrderJournalEntry, 201, kOrderRowsName>;

// One market execution due on the next replayed tick: a matched resting order
// (under its own number), a market request or the day-end close.
struct PendingFill {
  std::int32_t Contracts = 0;
  std::string Side;  // "Buy" or "Sell"
  std::int32_t OrderNumber = 0;
};

// The account as the last valuation found it, its amounts exact.
struct AccountFigures {
  std::int32_t NetPosition = 0;  // negative while long
  Money CommissionTotal;
  Money ProfitLoss;
  Money TradeValue;
  // Rounded up to a whole unit (a share of the fills' value can fall between units).
  Money MarginRequired;
  double ProfitTicks = 0.0;
};

// The trade record of a session.
struct TradeBook {
  // Orders and market requests take numbers 1 to 200; the day-end close may
  // take one more, so that it is never refused.
  static constexpr std::int32_t kLastOrderNumber = 200;

  ExecutedTradeTable executedTrades;
  // The last number handed out to an order, market request or day-end close
  // (0 before the first).
  std::int32_t OrderCounter = 0;
  PendingOrderTable pendingOrders;
  OrderJournal orderJournal;
  // Executions due on the next tick, carried out in ascending order number.
  std::vector<PendingFill> PendingFills;
  AccountFigures Account;

  // The texts of the trading activity window's pending and executed lists.
  std::string PendingListText;
  std::string ExecutedListText;
  // Shows the list texts wherever they are displayed, each time one is rebuilt.
  std::function<void(const TradeBook&)> ListsRendered;

  // The last fill, and the key of the last BUY/SELL marker on chart 1 (kept from
  // one session to the next).
  double LastFillPrice = 0.0;
  std::int32_t LastFillDirection = 0;
  std::string LastMarkerKey;
};

}  // namespace kesto
