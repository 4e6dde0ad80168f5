// The daily trade log as tests read it back: its numbered trade lines and its
// day's summary line, each split at the tabs into its nine fields.
#pragma once

#include <QStringList>
#include <filesystem>
#include <vector>

namespace kesto::testing {

struct TradeLogLines {
  std::vector<QStringList> trades;
  // Empty when the log holds no summary line.
  QStringList summary;
};

// The lines of the log in `programFolder`; the template's column titles and the
// blank lines are left out.
TradeLogLines ReadTradeLogLines(const std::filesystem::path& programFolder);

}  // namespace kesto::testing
