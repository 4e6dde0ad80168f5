// The daily trade log LogFile.txt in the program folder: each saved day appends
// one tab-separated line per live trade and a summary line. The file is
// Windows-1252 text with CR LF line ends and stays read-only between writes; it
// is recreated from the template LogFile.bin shipped beside the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "simulator/shared/executed_trade_table.h"
#include "simulator/shared/money.h"

namespace kesto {

// What a saved day needs besides the trades: the instrument's symbol and point
// value, and the setup's commission rule.
struct DailyTradeLogInputs {
  std::string Symbol;
  Decimal8 PointValue = Decimal8::whole(1);
  double CommissionPerContract = 0.0;
  double CommissionPerTrade = 0.0;
};

std::filesystem::path DailyTradeLogPath(const std::filesystem::path& programFolder);
std::filesystem::path DailyTradeLogTemplatePath(const std::filesystem::path& programFolder);

// Appends the live trades of rows 1 to `OrderCounter`, an empty line, the summary
// line and an empty line, creating the log from the template (or empty) when it
// is missing, and leaves the log read-only. A log whose last line has no line end
// gets one first, so the day starts on a line of its own. A trade number beyond the table is
// reported with the standard error messages and ends the program. A log that
// cannot be read or written is shown with its path and the system's reason, with
// Retry (which tries again) and Cancel (which reports the error the standard way
// and ends the program); the log is left as it was until a try succeeds.
void WriteDailyTradeLog(const TradeBook& trades, const DailyTradeLogInputs& inputs);

// Replaces the log by a copy of the template, or by an empty file when there is
// no template. Throws std::filesystem::filesystem_error or std::runtime_error
// when a file cannot be removed, copied or created.
void ResetDailyTradeLog();

// The whole log as the daily trade log window shows it: every line followed by
// CR LF, in UTF-8. Nothing when the log is missing or cannot be read, so that
// the window keeps the text it had.
std::optional<std::string> LoadDailyTradeLogView();

}  // namespace kesto
