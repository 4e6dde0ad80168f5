// The session's fills: one row per trade number, and the running number that
// numbers orders and trades alike. The order engine writes them; the valuation,
// the trade lists, the rewind and the daily trade log read them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kesto {

// One fill. A row is a live trade while `Contracts` is above 0; a deleted trade
// keeps only its `TradeNumber`.
struct ExecutedTrade {
  double FillTime = 0.0;   // Julian date of the replayed minute of the fill
  std::string Side;        // "Buy" or "Sell"
  double FillPrice = 0.0;  // the ask for a buy, the bid for a sell
  std::int32_t Contracts = 0;
  std::int32_t Direction = 0;    // -1 for a buy, +1 for a sell: the sign of the cash flow
  std::int32_t TradeNumber = 0;  // the row number once written

  bool isLive() const { return Contracts > 0; }
};

// Rows 1 to 501, indexed by trade number; every row starts never written.
class ExecutedTradeTable {
public:
  static constexpr std::int32_t kFirstRow = 1;
  static constexpr std::int32_t kLastRow = 501;

  static bool hasRow(std::int32_t tradeNumber) {
    return tradeNumber >= kFirstRow && tradeNumber <= kLastRow;
  }

  // Row `tradeNumber`; throws std::out_of_range for a number outside 1 to 501.
  ExecutedTrade& row(std::int32_t tradeNumber);
  const ExecutedTrade& row(std::int32_t tradeNumber) const;

  // Every row back to the never-written state.
  void clear();

private:
  std::array<ExecutedTrade, kLastRow> m_rows{};
};

// The trade record of a session: the fills and `OrderCounter`, the last number
// handed out to an order, market request or day-end close (0 before the first).
struct TradeBook {
  ExecutedTradeTable executedTrades;
  std::int32_t OrderCounter = 0;
};

}  // namespace kesto
