// The message texts the whole program shares, taken from the language table once
// at start-up in the language chosen then.
#pragma once

#include <string>

namespace kesto {

struct GlobalMessages {
  std::string SupportSuffix;         // ends every unexpected-error message
  std::string PressPauseText;        // an edit needs a paused session
  std::string PressPauseEditHint;    // hovering a chart item while the session runs
  std::string PlayingRefusalText;    // File > Open while a session plays
  std::string NoDailyDataText;       // Play on a start date without daily data
  std::string DataFileMissingText;   // the market data file is gone
  std::string MarketBuyRefusalText;  // the quote window's Buy refused
  std::string MarketSellRefusalText;
  std::string OrderTicketRefusalText;
};

inline constexpr const char* kPressPauseEditHint = "Press 'Pause' Before Delete/Move/Resize";

const GlobalMessages& globalMessages();

// Fills the shared texts. The first text loads the language table; a missing or
// defective language file ends the program there. Any other failure is reported
// and ends the program.
void LoadGlobalMessages();

}  // namespace kesto
