#include "simulator/files/daily_trade_log.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "platform/text/cp1252.h"
#include "platform/text/locale_text.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/numeric_helpers.h"

namespace kesto {

namespace fs = std::filesystem;

namespace {

constexpr const char* kErrorLocation = "63";
constexpr int kTextSummaryLabel = 1234;
constexpr const char* kLineEnd = "\r\n";

std::string joinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += fields[i];
  }
  return line + kLineEnd;
}

// A point value within two hundredths of 1 (a currency quoted in the account's
// own currency) is logged as 1; any other is rounded down to four decimals and
// then up to cents.
double pointValueFactor(Decimal8 pointValue) {
  const Money v = Money::of(pointValue);
  const WideUnits step = Money::kUnitsPerDollar / 10000;
  const Money down = Money::fromUnits(FloorDiv(v.units(), step) * step);
  if (down > Money::of(Decimal8::fromUnits(98'000'000)) &&
      down < Money::of(Decimal8::fromUnits(102'000'000))) {
    return 1.0;
  }
  return AmountToCents(down);
}

// The block one save appends, in UTF-8. Throws std::out_of_range for a trade
// number beyond the table, before anything is written.
std::string buildDayBlock(const TradeBook& trades, const DailyTradeLogInputs& inputs) {
  std::string block;
  // Amounts are exact and rounded up to cents once, on the line or the summary
  // that shows them; the summary's commission adds up the lines' commission cells.
  Money gross;
  Money commission;
  Money commissionCells;
  const CommissionRule rule =
      CommissionRule::FromSetup(inputs.CommissionPerContract, inputs.CommissionPerTrade);
  std::optional<double> lastFillTime;
  for (std::int32_t i = 1; i <= trades.OrderCounter; ++i) {
    const ExecutedTrade& trade = trades.executedTrades.row(i);
    if (!trade.isLive()) continue;
    const Money tradeCommission = rule.ForTrades(trade.Contracts, 1);
    const double signedPrice = trade.Direction * trade.FillPrice;
    const Money tradeGross =
        PriceValue(Decimal8::nearest(trade.FillPrice), inputs.PointValue)
            .times(static_cast<std::int64_t>(trade.Direction) * trade.Contracts);
    const double commissionCell = AmountToCents(-tradeCommission);
    block += joinFields({
        std::to_string(i),
        platform::formatGeneralDate(platform::JulianToDateParts(trade.FillTime)),
        inputs.Symbol,
        trade.Side,
        std::to_string(trade.Contracts),
        platform::formatGeneralNumber(signedPrice),
        platform::formatGeneralNumber(pointValueFactor(inputs.PointValue)),
        platform::formatGeneralNumber(commissionCell),
        platform::formatGeneralNumber(AmountToCents(tradeGross - tradeCommission)),
    });
    gross += tradeGross;
    commission += tradeCommission;
    commissionCells += Money::fromAmount(commissionCell);
    lastFillTime = trade.FillTime;
  }

  std::string summaryDate;
  if (lastFillTime) {
    const platform::DateParts parts = platform::JulianToDateParts(*lastFillTime);
    summaryDate = platform::formatShortDate({parts.m_year, parts.m_month, parts.m_day});
  }
  block += kLineEnd;
  block += joinFields({
      "",
      summaryDate,
      "",
      "",
      Lexo_RTString(kTextSummaryLabel),
      "",
      "",
      platform::formatGeneralNumber(AmountToCents(commissionCells)),
      platform::formatGeneralNumber(AmountToCents(gross - commission)),
  });
  block += kLineEnd;
  return block;
}

// The bytes a new log starts with: the template's, or none without a template.
std::string templateBytes(const fs::path& templatePath) {
  if (!platform::fileExists(templatePath)) return {};
  std::optional<std::string> bytes = platform::readFileBytes(templatePath);
  if (!bytes) throw std::runtime_error("Cannot read " + templatePath.string());
  return *bytes;
}

void appendDayBlock(const fs::path& folder, const std::string& block) {
  const fs::path logPath = DailyTradeLogPath(folder);
  std::string content;
  if (platform::fileExists(logPath)) {
    std::optional<std::string> existing = platform::readFileBytes(logPath);
    if (!existing) throw std::runtime_error("Cannot read " + logPath.string());
    content = std::move(*existing);
  } else {
    content = templateBytes(DailyTradeLogTemplatePath(folder));
  }
  // The old log and the new day are written together and replace the log in one
  // step, so a failed write never leaves half a day in it; the replacement does not
  // need the old file's read-only attribute cleared.
  // A last line left without its line end (an edited log or template) is ended
  // first: the day's first trade line must not run on from it.
  if (!content.empty() && content.back() != '\n' && content.back() != '\r') content += kLineEnd;
  content += platform::utf8ToCp1252(block);
  platform::writeFileAtomically(logPath, content);
  platform::setReadOnly(logPath, true);
}

// Splits at CR LF, a lone CR or a lone LF.
std::string withLineEnds(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.append(text, start, end - start);
    out += kLineEnd;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

fs::path DailyTradeLogPath(const fs::path& programFolder) {
  return programFolder / (std::string(LogFileName) + ".txt");
}

fs::path DailyTradeLogTemplatePath(const fs::path& programFolder) {
  return programFolder / (std::string(LogFileName) + ".bin");
}

void WriteDailyTradeLog(const TradeBook& trades, const DailyTradeLogInputs& inputs) {
  std::optional<std::string> failure;
  std::string block;
  try {
    block = buildDayBlock(trades, inputs);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // Reported outside the handlers: the end of the program must not be caught here.
  if (failure) ReportUnexpectedError(*failure, kErrorLocation);

  // A log that cannot be written is the user's to mend (a full disk, a folder
  // without write permission): the day's trades are lost only when they give up.
  const fs::path folder = appServices().programFolder();
  for (;;) {
    try {
      appendDayBlock(folder, block);
      return;
    } catch (const std::exception& error) {
      failure = error.what();
    }
    const std::string text =
        FillFileName(Lexo_RTString(kTextTradeLogNotWritten), DailyTradeLogPath(folder).string()) +
        "\r\n\r\n" + *failure;
    const int answer =
        appServices().messageBox(text, platform::kMbRetryCancel | platform::kMbExclamation, "");
    if (answer != platform::kAnswerRetry) break;
  }
  ReportUnexpectedError(*failure, kErrorLocation);
}

void ResetDailyTradeLog() {
  const fs::path folder = appServices().programFolder();
  const fs::path logPath = DailyTradeLogPath(folder);
  const fs::path templatePath = DailyTradeLogTemplatePath(folder);
  // The new log replaces whatever has the log's name, a link included, and never
  // writes through a link.
  platform::writeFileAtomically(logPath, templateBytes(templatePath));
  // The log takes the template's read-only attribute.
  if (platform::fileExists(templatePath) && platform::isReadOnly(templatePath)) {
    platform::setReadOnly(logPath, true);
  }
}

std::optional<std::string> LoadDailyTradeLogView() {
  const fs::path logPath = DailyTradeLogPath(appServices().programFolder());
  if (!platform::fileExists(logPath)) return std::nullopt;
  std::optional<std::string> bytes = platform::readFileBytes(logPath);
  if (!bytes) return std::nullopt;
  return withLineEnds(platform::cp1252ToUtf8(*bytes));
}

}  // namespace kesto
