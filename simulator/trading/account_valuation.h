// The valuation of the session's trading account from its live fills: position,
// commission, profit and loss, trade value, margin and profit in ticks, and the
// texts and colours with which the results and quote windows show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/shared/program.h"

namespace kesto {

// Texts of the message that ends the program when the valuation fails.
inline constexpr int kTextValuationFailed = 1228;
inline constexpr int kTextValuationFailedOf = 1230;
inline constexpr int kTextValuationProgramEnds = 1232;

// The account figures, recomputed from the live fills of rows 1 to `OrderCounter`
// at the current quote. A long position is valued at the bid, a short one at the
// ask. Trade value and margin take the cash flows of every live fill of the
// session, those of positions already closed included.
AccountFigures ValueAccount(const TradeBook& book, const SessionState& session,
                            const InstrumentSpec& instrument, const SetupRecord& setup);

// What the results window (`frm_stats`) and the quote window (`frm_quote`) show
// of a valuation, box by box; colours in blue-green-red order.
struct AccountDisplays {
  // frm_stats
  std::string CurrentTicksDisplay;
  std::string CurrentValueDisplay;
  std::string AccountBalanceDisplay;
  std::string PercentageReturnDisplay;
  std::string currentMarginDisplay;
  std::string TotalValueDisplay;
  std::string LongDisplay;
  std::string CommissionDisplay;
  std::int32_t currentMarginBackColor = 0;
  std::int32_t CurrentValueBackColor = 0;
  // frm_quote
  std::string CurrentValueBidDisplay;
  std::string CurrentValueAskDisplay;
  std::string CurrentValueLastDisplay;
  std::string Value;  // the amount of a trade of the quantity box's size
  std::string TimeBox;
};

// The texts of `figures`. `quantityText` is the quote window's quantity box,
// read up to its first character that is not part of a number. The return is 0
// while the starting balance is 0.
// The balance the account's figures start from: the session's own, or the
// setup's before a session has begun.
double AccountStartingBalance(const SessionState& session, const SetupRecord& setup);

AccountDisplays AccountDisplayTexts(const AccountFigures& figures, const SessionState& session,
                                    const InstrumentSpec& instrument, const SetupRecord& setup,
                                    std::string_view quantityText);

// The quote window's clock: the hour after a blank, ":" and the two-digit minute
// (" 9:05").
std::string ClockText(double julianDate);

// A quote price as the quote window shows it: rounded to 6 decimals, a half to
// the even neighbour.
std::string QuotePriceText(double price);

// Values the account into `program.Trades.Account` and returns its texts. An
// unexpected error is told (texts 1228, the unit name, 1230 and 1232) and ends the
// program.
AccountDisplays ValueAndDescribeAccount(Program& program, std::string_view quantityText);

}  // namespace kesto
