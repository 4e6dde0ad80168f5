// A busy EURUSD day worked out by hand: 500 fills at whole pips with sub-cent
// commissions, and its figures in whole mills (thousandths of a dollar), so that
// tests can hold the program's money against exact integer arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/shared/executed_trade_table.h"

namespace kesto::testing {

// 100,000 units of EUR a contract: a pip (0.0001) is 10 dollars, 10,000 mills.
inline constexpr std::int64_t kMillsPerPip = 10'000;
// 0.125 a contract and 0.005 a trade.
inline constexpr double kEurusdPerContract = 0.125;
inline constexpr double kEurusdPerTrade = 0.005;

struct EurusdFill {
  bool buy = false;
  std::int32_t contracts = 0;
  std::int64_t pips = 0;  // the price in ten-thousandths: 12704 is 1.2704

  std::int32_t direction() const { return buy ? -1 : 1; }
  double price() const { return static_cast<double>(pips) / 10000.0; }
  std::int64_t commissionMills() const { return 125 * contracts + 5; }
  // The fill's cash flow in mills: negative for a purchase.
  std::int64_t grossMills() const { return direction() * contracts * pips * kMillsPerPip; }
};

// 500 fills from a fixed linear congruential sequence: prices between 1.2000
// and 1.3999, 1 to 1000 contracts.
inline std::vector<EurusdFill> BusyEurusdDay() {
  std::vector<EurusdFill> fills;
  std::uint64_t state = 20100315;
  auto next = [&state](std::uint64_t range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::int64_t>((state >> 33) % range);
  };
  for (int i = 0; i < 500; ++i) {
    EurusdFill f;
    f.buy = next(2) == 0;
    f.contracts = static_cast<std::int32_t>(1 + next(1000));
    f.pips = 12000 + next(2000);
    fills.push_back(f);
  }
  return fills;
}

// The fills as rows 1 to 500 of the book, filled at `fillTime`.
inline void BookFills(const std::vector<EurusdFill>& fills, double fillTime, TradeBook& book) {
  for (std::size_t i = 0; i < fills.size(); ++i) {
    const EurusdFill& f = fills[i];
    const auto n = static_cast<std::int32_t>(i + 1);
    book.executedTrades.row(n) = ExecutedTrade{fillTime, f.buy ? "Buy" : "Sell", f.price(),
                                               f.contracts, f.direction(), n};
  }
  book.OrderCounter = static_cast<std::int32_t>(fills.size());
}

// The day's sums: the position (negative while long), the cash flows and the
// commissions in mills.
struct EurusdDayTotals {
  std::int64_t netPosition = 0;
  std::int64_t grossMills = 0;
  std::int64_t commissionMills = 0;
};

inline EurusdDayTotals TotalsOf(const std::vector<EurusdFill>& fills) {
  EurusdDayTotals totals;
  for (const EurusdFill& f : fills) {
    totals.netPosition += f.direction() * f.contracts;
    totals.grossMills += f.grossMills();
    totals.commissionMills += f.commissionMills();
  }
  return totals;
}

// Whole mills divided by 10 to whole cents, rounded up or down.
inline std::int64_t MillsToCentsUp(std::int64_t mills) {
  return mills >= 0 ? (mills + 9) / 10 : -((-mills) / 10);
}
inline std::int64_t MillsToCentsDown(std::int64_t mills) { return -MillsToCentsUp(-mills); }

// Whole cents as the program writes an amount: "-1234.5", "0.07", "12".
inline std::string CentsText(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::int64_t whole = (negative ? -cents : cents) / 100;
  const std::int64_t part = (negative ? -cents : cents) % 100;
  std::string text = (negative ? "-" : "") + std::to_string(whole);
  if (part != 0) {
    text += part % 10 == 0 ? "." + std::to_string(part / 10)
                           : (part < 10 ? ".0" : ".") + std::to_string(part);
  }
  return text;
}

}  // namespace kesto::testing
