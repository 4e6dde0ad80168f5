/*
 * Sorts the log's lines by shape: of those with nine tab-separated fields, a number in the first
 * marks a trade and an empty first field the summary.
 */
#include "tests/support/trade_log_lines.h"

#include <QString>
#include <string>

#include "platform/files/file_util.h"
#include "simulator/files/daily_trade_log.h"

namespace kesto::testing {

TradeLogLines ReadTradeLogLines(const std::filesystem::path& programFolder) {
  TradeLogLines lines;
  // An unreadable log counts as empty text and gives no lines.
  const std::string log = platform::readFileBytes(DailyTradeLogPath(programFolder)).value_or("");
  for (const QString& line : QString::fromStdString(log).split("\r\n")) {
    const QStringList fields = line.split('\t');
    if (fields.size() != 9) continue;
    bool numbered = false;
    fields[0].toInt(&numbered);
    if (fields[0].isEmpty()) {
      lines.summary = fields;
    } else if (numbered) {
      lines.trades.push_back(fields);
    }
  }
  return lines;
}

}  // namespace kesto::testing
