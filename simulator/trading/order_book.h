// The order book's rows and lists: storing resting orders and fills, clearing
// an order's row, the room left for numbers, and the texts of the pending and
// executed lists of the trading activity window.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/shared/executed_trade_table.h"

namespace kesto {

// The refusal of an order or market request when the session has used up its
// numbers (proposed wording: "No more orders can be taken in this session: all
// 200 order numbers are used.").
inline constexpr int kTextOrderBookFull = 1430;

// Whether `count` further orders or market requests fit in the session's
// numbers (1 to 200); an OCO pair asks for 2.
bool HasRoomForOrders(const TradeBook& book, std::int32_t count);
// Tells the user that no further order or request can be taken.
void ShowOrderBookFull();

// Writes `order` into its row (its `OrderNumber`, 1 to 200), starts its journal
// entry and rebuilds the pending list. A number outside that range is an
// unexpected error.
void StorePendingOrder(TradeBook& book, const PendingOrder& order, const std::string& symbol);
// Writes fill `tradeNumber`, made on tick `fillTick`; the list is rebuilt by the
// caller.
void StoreExecutedTrade(TradeBook& book, std::int32_t tradeNumber, double fillTime,
                        const std::string& side, std::int32_t contracts, double fillPrice,
                        std::int32_t direction, std::int32_t fillTick = 0);
// Puts an order's row into the cleared state, keeping only its number; a live
// order's journal notes that it left the book on tick `closedAtTick`.
void ClearOrderRow(TradeBook& book, std::int32_t orderNumber, std::int32_t closedAtTick = 0);

// The list texts: one entry per live row, each beginning with CR LF; pending
// orders oldest first, fills newest first.
std::string PendingListText(const TradeBook& book, const std::string& symbol);
std::string ExecutedListText(const TradeBook& book, const std::string& symbol);
// Rebuild one list text and show it through the book's `ListsRendered`.
void RenderPendingList(TradeBook& book, const std::string& symbol);
void RenderExecutedList(TradeBook& book, const std::string& symbol);

// The last row a scan of the book looks at: `OrderCounter`, kept inside the table.
std::int32_t LastScannedRow(const TradeBook& book);

}  // namespace kesto
