#include "simulator/files/daily_trade_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "platform/text/cp1252.h"
#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "tests/support/scripted_app.h"
#include "tests/simulator/trading/eurusd_day.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

std::string tabbed(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += fields[i];
  }
  return line + "\r\n";
}

// The summary block as the file holds it, in Windows-1252.
std::string summary(const std::string& date, const std::string& commission,
                    const std::string& amount) {
  return "\r\n" +
         tabbed({"", date, "", "", platform::utf8ToCp1252(Lexo_RTString(1234)), "", "", commission,
                 amount}) +
         "\r\n";
}

class DailyTradeLogTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }

  fs::path logPath() const { return folder() / "LogFile.txt"; }
  fs::path templatePath() const { return folder() / "LogFile.bin"; }

  void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string readLog() const { return platform::readFileBytes(logPath()).value_or("<missing>"); }

  void addTrade(std::int32_t number, double fillTime, const char* side, std::int32_t contracts,
                double price) {
    ExecutedTrade& row = m_book.executedTrades.row(number);
    row = {fillTime, side, price, contracts, side[0] == 'B' ? -1 : 1, number};
    if (number > m_book.OrderCounter) m_book.OrderCounter = number;
  }
  void deleteTrade(std::int32_t number) {
    m_book.executedTrades.row(number) = ExecutedTrade{};
    m_book.executedTrades.row(number).TradeNumber = number;
  }

  // A fill on 15 March 2010 (or `days` later) that the log shows at hour:minute:00.
  // The date split adds three seconds before it cuts to whole seconds, so the
  // Julian date is taken two and a half seconds early.
  static double at(int hour, int minute, int days = 0) {
    const double midnight = 2455270.5 + days;
    return midnight + (hour * 3600.0 + minute * 60.0 - 2.5) / 86400.0;
  }

  TradeBook m_book;
  DailyTradeLogInputs m_inputs{"ES", Decimal8::whole(50), 0.0, 2.341};
};

// A day's trades: a buy of two, a sell, a deleted fill (no line, a gap in the
// numbers) and a closing sell. Each line's commission is rounded to cents on its
// own; the summary adds up the lines' cents.
const char* const kDayLines =
    "1\t3/15/2010 9:31:00 AM\tES\tBuy\t2\t-1234.5\t50\t-2.34\t-123452.34\r\n"
    "2\t3/15/2010 10:05:00 AM\tES\tSell\t1\t1240.25\t50\t-2.34\t62010.16\r\n"
    "4\t3/15/2010 3:59:00 PM\tES\tSell\t1\t1236\t50\t-2.34\t61797.66\r\n";

TEST_F(DailyTradeLogTest, AppendsTheDayAfterTheTemplate) {
  writeFile(templatePath(), "Trade\tAmount\r\n\r\n");
  addTrade(1, at(9, 31), "Buy", 2, 1234.5);
  addTrade(2, at(10, 5), "Sell", 1, 1240.25);
  addTrade(3, at(11, 0), "Buy", 3, 1238.0);
  deleteTrade(3);
  addTrade(4, at(15, 59), "Sell", 1, 1236.0);

  WriteDailyTradeLog(m_book, m_inputs);

  // G = -123450 + 62012.5 + 61800 = 362.5; commissions 3 x 2.34 (2.341 on each line) = 7.02.
  EXPECT_EQ(readLog(), std::string("Trade\tAmount\r\n\r\n") + kDayLines +
                           summary("3/15/2010", "-7.02", "355.48"));
  EXPECT_TRUE(platform::isReadOnly(logPath()));
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_EQ(platform::readFileBytes(templatePath()), "Trade\tAmount\r\n\r\n");
}

TEST_F(DailyTradeLogTest, WithoutTemplateTheFirstLineIsTheFirstTrade) {
  addTrade(1, at(9, 31), "Buy", 2, 1234.5);
  addTrade(2, at(10, 5), "Sell", 1, 1240.25);
  addTrade(4, at(15, 59), "Sell", 1, 1236.0);

  WriteDailyTradeLog(m_book, m_inputs);

  EXPECT_EQ(readLog(), kDayLines + summary("3/15/2010", "-7.02", "355.48"));
  EXPECT_TRUE(platform::isReadOnly(logPath()));
}

TEST_F(DailyTradeLogTest, SecondDayIsAppendedToTheReadOnlyLog) {
  addTrade(1, at(9, 31), "Buy", 1, 1234.5);
  WriteDailyTradeLog(m_book, m_inputs);
  const std::string firstDay = readLog();
  ASSERT_TRUE(platform::isReadOnly(logPath()));

  m_book = TradeBook{};
  addTrade(1, at(14, 5, 1), "Sell", 1, 1250.0);
  WriteDailyTradeLog(m_book, m_inputs);

  EXPECT_EQ(readLog(), firstDay +
                           "1\t3/16/2010 2:05:00 PM\tES\tSell\t1\t1250\t50\t-2.34\t62497.66\r\n" +
                           summary("3/16/2010", "-2.34", "62497.66"));
  EXPECT_TRUE(platform::isReadOnly(logPath()));
}

// A log (or a template) whose last line has no line end, as an editor may leave
// it, gets one before the day, so the day's first line stands on its own; a log
// that ends with a line end of any kind is appended to as it is.
TEST_F(DailyTradeLogTest, DayStartsOnItsOwnLineAfterAnUnendedLastLine) {
  struct Case {
    const char* name;
    bool inTemplate;
    std::string before;
    std::string kept;
  };
  const Case cases[] = {
      {"log without final line end", false, "Trade\tAmount", "Trade\tAmount\r\n"},
      {"template without final line end", true, "Trade\tAmount", "Trade\tAmount\r\n"},
      {"log ending in CR LF", false, "a\r\n", "a\r\n"},
      {"log ending in a lone LF", false, "a\n", "a\n"},
      {"log ending in a lone CR", false, "a\r", "a\r"},
      {"empty log", false, "", ""},
  };
  addTrade(1, at(9, 31), "Buy", 2, 1234.5);
  const std::string day =
      "1\t3/15/2010 9:31:00 AM\tES\tBuy\t2\t-1234.5\t50\t-2.34\t-123452.34\r\n" +
      summary("3/15/2010", "-2.34", "-123452.34");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (fs::exists(logPath())) platform::setReadOnly(logPath(), false);
    fs::remove(logPath());
    fs::remove(templatePath());
    writeFile(c.inTemplate ? templatePath() : logPath(), c.before);

    WriteDailyTradeLog(m_book, m_inputs);

    EXPECT_EQ(readLog(), c.kept + day);
    if (c.inTemplate) {
      EXPECT_EQ(platform::readFileBytes(templatePath()), c.before);
    }
  }
}

// No line is written and the sums are empty: the day's commission is 0 even
// with a commission set, since no trade line carries one.
TEST_F(DailyTradeLogTest, DayWithoutLiveTradesWritesOnlyTheSummary) {
  struct Case {
    const char* name;
    bool withFills;
    bool deleteAll;
    std::int32_t orderCounter;
  };
  for (const Case& c : {Case{"no fills", false, false, 0}, Case{"all deleted", true, true, 2},
                        Case{"fills beyond the counter", true, false, 0}}) {
    SCOPED_TRACE(c.name);
    m_book = TradeBook{};
    fs::remove(logPath());
    if (c.withFills) {
      addTrade(1, at(9, 31), "Buy", 1, 1234.5);
      addTrade(2, at(9, 32), "Sell", 1, 1235.0);
    }
    if (c.deleteAll) {
      deleteTrade(1);
      deleteTrade(2);
    }
    m_book.OrderCounter = c.orderCounter;

    WriteDailyTradeLog(m_book, m_inputs);

    EXPECT_EQ(readLog(), summary("", "0", "0"));
  }
}

// One trade per case: the factor field, the commission and the amount on the
// line, and the day's commission and result in the summary.
TEST_F(DailyTradeLogTest, LineFieldsForPointValuesAndCommissions) {
  struct Case {
    const char* side;
    std::int32_t contracts;
    double price;
    double pointValue;
    double perContract;
    double perTrade;
    const char* signedPrice;
    const char* factor;
    const char* commission;
    const char* amount;
    const char* dayCommission;
    const char* dayResult;
  };
  const Case cases[] = {
      // Inside the band around 1 the factor shows 1; the amount uses the real value.
      {"Sell", 1, 100, 1.0199, 0, 0, "100", "1", "0", "101.99", "0", "101.99"},
      {"Sell", 1, 100, 0.9801, 0, 0, "100", "1", "0", "98.01", "0", "98.01"},
      // The band's edges, after rounding down to four decimals, stay as they are.
      {"Sell", 1, 100, 0.98, 0, 0, "100", "0.98", "0", "98", "0", "98"},
      {"Sell", 1, 100, 1.02, 0, 0, "100", "1.02", "0", "102", "0", "102"},
      {"Sell", 1, 100, 0.98005, 0, 0, "100", "0.98", "0", "98.01", "0", "98.01"},
      {"Sell", 1, 100, 1.02009, 0, 0, "100", "1.02", "0", "102.01", "0", "102.01"},
      // Outside the band the factor is rounded up to cents.
      {"Sell", 1, 100, 1.0201, 0, 0, "100", "1.03", "0", "102.01", "0", "102.01"},
      {"Sell", 1, 100, 0.9799, 0, 0, "100", "0.98", "0", "97.99", "0", "97.99"},
      {"Sell", 1, 100, 12.5, 0, 0, "100", "12.5", "0", "1250", "0", "1250"},
      // A commission of 2.341: -2.34 on the line and for the day.
      {"Buy", 1, 1234.5, 50, 0, 2.341, "-1234.5", "50", "-2.34", "-61727.34", "-2.34", "-61727.34"},
      {"Buy", 2, 10.25, 50, 0, 0, "-10.25", "50", "0", "-1025", "0", "-1025"},
      {"Sell", 3, 20, 10, 1.5, 0.75, "20", "10", "-5.25", "594.75", "-5.25", "594.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.side << " " << c.contracts << " @ " << c.price
                                      << " point value " << c.pointValue);
    m_book = TradeBook{};
    fs::remove(logPath());
    addTrade(1, at(9, 31), c.side, c.contracts, c.price);
    m_inputs = {"EURUSD", Decimal8::nearest(c.pointValue), c.perContract, c.perTrade};

    WriteDailyTradeLog(m_book, m_inputs);

    EXPECT_EQ(readLog(),
              tabbed({"1", "3/15/2010 9:31:00 AM", "EURUSD", c.side, std::to_string(c.contracts),
                      c.signedPrice, c.factor, c.commission, c.amount}) +
                  summary("3/15/2010", c.dayCommission, c.dayResult));
  }
}

// 250 fills of 1,000 contracts at 12.01 a contract and 1.10 a trade: -12,011.10
// on each line and -3,002,775.00 for the day, to the cent.
TEST_F(DailyTradeLogTest, SummaryAddsTheLinesInWholeCents) {
  for (std::int32_t n = 1; n <= 250; ++n) {
    addTrade(n, at(9, 31), n % 2 ? "Buy" : "Sell", 1000, 1);
  }
  m_inputs = {"ES", Decimal8::whole(1), 12.01, 1.10};

  WriteDailyTradeLog(m_book, m_inputs);

  const std::string log = readLog();
  EXPECT_NE(log.find("\tBuy\t1000\t-1\t1\t-12011.1\t-13011.1\r\n"), std::string::npos);
  // Buys and sells of 1,000 at 1 cancel: the day's result is its commission.
  const std::string day = summary("3/15/2010", "-3002775", "-3002775");
  ASSERT_GE(log.size(), day.size());
  EXPECT_EQ(log.substr(log.size() - day.size()), day);
}

// ZN at 130.000125 is 130,000.125 a contract: each amount is exact and rounded
// up to cents once, where the line or the summary shows it.
TEST_F(DailyTradeLogTest, AmountsAreExactAndRoundedOnceWhereShown) {
  struct Case {
    const char* name;
    double perContract;
    std::vector<std::pair<const char*, std::int32_t>> fills;  // side, contracts
    std::vector<std::string> lineCommissions;
    std::vector<std::string> lineAmounts;
    const char* dayCommission;
    const char* dayResult;
  };
  const Case cases[] = {
      // A flat day: -130000.12 twice and 260000.25 on the lines, 0 for the day.
      {"flat day", 0, {{"Buy", 1}, {"Buy", 1}, {"Sell", 2}}, {"0", "0", "0"},
       {"-130000.12", "-130000.12", "260000.25"}, "0", "0"},
      // 0.125 a contract: -130000.125 - 0.125 is -130000.25; the commission cell
      // rounds -0.125 up to -0.12.
      {"sub-cent commission", 0.125, {{"Buy", 1}}, {"-0.12"}, {"-130000.25"}, "-0.12",
       "-130000.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_book = TradeBook{};
    fs::remove(logPath());
    std::string lines;
    for (std::size_t i = 0; i < c.fills.size(); ++i) {
      const auto n = static_cast<std::int32_t>(i + 1);
      const auto [side, contracts] = c.fills[i];
      addTrade(n, at(9, 31), side, contracts, 130.000125);
      lines += tabbed({std::to_string(n), "3/15/2010 9:31:00 AM", "ZN", side,
                       std::to_string(contracts), side[0] == 'B' ? "-130.000125" : "130.000125",
                       "1000", c.lineCommissions[i], c.lineAmounts[i]});
    }
    m_inputs = {"ZN", Decimal8::whole(1000), c.perContract, 0.0};

    WriteDailyTradeLog(m_book, m_inputs);

    EXPECT_EQ(readLog(), lines + summary("3/15/2010", c.dayCommission, c.dayResult));
  }
}

// 500 EURUSD fills with sub-cent commissions, each line and the summary held
// against the same day worked out in whole mills.
TEST_F(DailyTradeLogTest, ABusyCurrencyDayIsLoggedToTheCent) {
  const std::vector<testing::EurusdFill> fills = testing::BusyEurusdDay();
  testing::BookFills(fills, at(9, 31), m_book);
  const testing::EurusdDayTotals day = testing::TotalsOf(fills);
  std::string lines;
  std::int64_t commissionCells = 0;
  for (std::size_t i = 0; i < fills.size(); ++i) {
    const testing::EurusdFill& f = fills[i];
    const std::int64_t cell = testing::MillsToCentsUp(-f.commissionMills());
    const std::string price = std::to_string(f.pips / 10000) + "." +
                              std::to_string(f.pips % 10000 + 10000).substr(1);
    lines += tabbed({std::to_string(i + 1), "3/15/2010 9:31:00 AM", "EURUSD",
                     f.buy ? "Buy" : "Sell", std::to_string(f.contracts),
                     (f.buy ? "-" : "") + price.substr(0, price.find_last_not_of('0') + 1), "100000",
                     testing::CentsText(cell),
                     testing::CentsText(
                         testing::MillsToCentsUp(f.grossMills() - f.commissionMills()))});
    commissionCells += cell;
  }
  m_inputs = {"EURUSD", Decimal8::whole(100000), testing::kEurusdPerContract,
              testing::kEurusdPerTrade};

  WriteDailyTradeLog(m_book, m_inputs);

  EXPECT_EQ(readLog(),
            lines + summary("3/15/2010", testing::CentsText(commissionCells),
                            testing::CentsText(
                                testing::MillsToCentsUp(day.grossMills - day.commissionMills))));
}

TEST_F(DailyTradeLogTest, TextsAreWrittenInWindows1252) {
  addTrade(1, at(9, 31), "Sell", 1, 100);
  m_inputs = {"DAX\xE2\x82\xAC", Decimal8::whole(1), 0.0, 0.0};  // a symbol with a euro sign

  WriteDailyTradeLog(m_book, m_inputs);

  EXPECT_EQ(readLog(), "1\t3/15/2010 9:31:00 AM\tDAX\x80\tSell\t1\t100\t1\t0\t100\r\n" +
                           summary("3/15/2010", "0", "100"));
}

TEST_F(DailyTradeLogTest, TradeNumberBeyondTheTableIsReportedAndTheLogKept) {
  writeFile(logPath(), "earlier day\r\n");
  platform::setReadOnly(logPath(), true);
  addTrade(501, at(9, 31), "Buy", 1, 1234.5);
  m_book.OrderCounter = 502;

  EXPECT_THROW(WriteDailyTradeLog(m_book, m_inputs), platform::ProgramEnded);

  const auto& shown = m_services.messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].text.find("502"), std::string::npos) << shown[0].text;
  EXPECT_EQ(shown[1].text, Lexo_RTString(334) + "63" + Lexo_RTString(336) + Lexo_RTString(1388));
  EXPECT_EQ(readLog(), "earlier day\r\n");
  EXPECT_TRUE(platform::isReadOnly(logPath()));
}

// A log that cannot be written shows its path and the reason with Retry and
// Cancel; only Cancel gives up the day, with the standard error report.
TEST_F(DailyTradeLogTest, LogThatCannotBeWrittenOffersRetryAndCancel) {
  fs::create_directory(logPath());  // a folder in the log's place
  addTrade(1, at(9, 31), "Buy", 1, 1234.5);
  m_services.answerNext(platform::kAnswerRetry);
  m_services.answerNext(platform::kAnswerCancel);

  EXPECT_THROW(WriteDailyTradeLog(m_book, m_inputs), platform::ProgramEnded);

  const auto& shown = m_services.messages();
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(shown[i].text.rfind(FillFileName(Lexo_RTString(1452), logPath().string()), 0), 0u)
        << shown[i].text;
    EXPECT_NE(shown[i].text.find("directory"), std::string::npos) << shown[i].text;
    EXPECT_EQ(shown[i].style, platform::kMbRetryCancel | platform::kMbExclamation);
  }
  EXPECT_EQ(shown[3].text, Lexo_RTString(334) + "63" + Lexo_RTString(336) + Lexo_RTString(1388));
  EXPECT_TRUE(fs::is_directory(logPath()));
}

TEST_F(DailyTradeLogTest, RetryWritesTheDayOnceTheLogCanBeWritten) {
  fs::create_directory(logPath());
  addTrade(1, at(9, 31), "Buy", 2, 1234.5);
  // The user clears the way while the box is open, then presses Retry.
  m_services.onMessageBox([&](const auto&) { fs::remove(logPath()); });
  m_services.answerNext(platform::kAnswerRetry);

  WriteDailyTradeLog(m_book, m_inputs);

  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_NE(readLog().find("1\t3/15/2010 9:31:00 AM\tES\tBuy\t2"), std::string::npos);
  EXPECT_TRUE(platform::isReadOnly(logPath()));
}

TEST_F(DailyTradeLogTest, ResetCopiesTheTemplateOverAReadOnlyLog) {
  writeFile(templatePath(), "Trade\tAmount\r\n\r\n");
  writeFile(logPath(), "old days\r\n");
  platform::setReadOnly(logPath(), true);

  ResetDailyTradeLog();

  EXPECT_EQ(readLog(), "Trade\tAmount\r\n\r\n");
  EXPECT_FALSE(platform::isReadOnly(logPath()));
  EXPECT_EQ(platform::readFileBytes(templatePath()), "Trade\tAmount\r\n\r\n");
}

TEST_F(DailyTradeLogTest, ResetKeepsTheTemplatesReadOnlyAttribute) {
  writeFile(templatePath(), "Trade\r\n");
  platform::setReadOnly(templatePath(), true);

  ResetDailyTradeLog();

  EXPECT_EQ(readLog(), "Trade\r\n");
  EXPECT_TRUE(platform::isReadOnly(logPath()));
  // The next save still appends to it.
  addTrade(1, at(9, 31), "Sell", 1, 100);
  m_inputs = {"ES", Decimal8::whole(1), 0.0, 0.0};
  WriteDailyTradeLog(m_book, m_inputs);
  EXPECT_EQ(readLog().substr(0, 9), "Trade\r\n1\t");
}

TEST_F(DailyTradeLogTest, ResetWithoutTemplateEmptiesTheLog) {
  writeFile(logPath(), "old days\r\n");
  platform::setReadOnly(logPath(), true);

  ResetDailyTradeLog();

  EXPECT_EQ(readLog(), "");

  fs::remove(logPath());
  ResetDailyTradeLog();
  EXPECT_EQ(readLog(), "");
}

// The log's name taken by a link to a file outside the program folder: the reset
// replaces the link and neither creates, writes nor changes the file it names.
TEST_F(DailyTradeLogTest, ResetReplacesALinkAndNeverWritesThroughIt) {
  const fs::path outside = folder() / "outside";
  fs::create_directory(outside);
  writeFile(templatePath(), "Trade\r\n");
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling link" : "link to a read-only file");
    const fs::path target = outside / "theirs.txt";
    fs::remove(target);
    fs::remove(logPath());
    if (!dangling) {
      writeFile(target, "their bytes");
      platform::setReadOnly(target, true);
    }
    fs::create_symlink(target, logPath());

    ResetDailyTradeLog();

    EXPECT_FALSE(fs::is_symlink(logPath()));
    EXPECT_EQ(readLog(), "Trade\r\n");
    if (dangling) {
      EXPECT_FALSE(fs::exists(target));
    } else {
      EXPECT_EQ(platform::readFileBytes(target), "their bytes");
      EXPECT_TRUE(platform::isReadOnly(target));
    }
  }
}

TEST_F(DailyTradeLogTest, ResetFailureReachesTheCaller) {
  fs::create_directories(logPath() / "inside");  // a folder in the log's place

  EXPECT_ANY_THROW(ResetDailyTradeLog());
  EXPECT_TRUE(m_services.messages().empty());
}

// A pipe planted in the log's place is neither written into nor replaced: the day's
// write says why and offers Retry, and a reset fails to its caller.
TEST_F(DailyTradeLogTest, APipeInTheLogsPlaceIsKept) {
  writeFile(templatePath(), "Trade\tAmount\r\n\r\n");
  ASSERT_EQ(::mkfifo(logPath().c_str(), 0600), 0);
  addTrade(1, at(9, 31), "Buy", 1, 1234.5);
  m_services.answerNext(platform::kAnswerCancel);

  EXPECT_THROW(WriteDailyTradeLog(m_book, m_inputs), platform::ProgramEnded);
  ASSERT_FALSE(m_services.messages().empty());
  EXPECT_NE(m_services.messages()[0].text.find("not a regular file"), std::string::npos)
      << m_services.messages()[0].text;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(logPath())));

  EXPECT_ANY_THROW(ResetDailyTradeLog());
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(logPath())));
}

TEST_F(DailyTradeLogTest, ViewEndsEveryLineWithCrLf) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string view;
  };
  const Case cases[] = {
      {"empty log", "", ""},
      {"no final line end", "1\tES\r\n\r\nsummary", "1\tES\r\n\r\nsummary\r\n"},
      {"final line end kept once", "a\r\n\r\n", "a\r\n\r\n"},
      {"lone CR and LF", "a\rb\nc", "a\r\nb\r\nc\r\n"},
      {"Windows-1252 text", "DAX\x80", "DAX\xE2\x82\xAC\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(logPath(), c.bytes);
    EXPECT_EQ(LoadDailyTradeLogView(), c.view);
  }
}

TEST_F(DailyTradeLogTest, ViewOfAMissingLogIsNothing) {
  EXPECT_EQ(LoadDailyTradeLogView(), std::nullopt);
  fs::create_directory(logPath());
  EXPECT_EQ(LoadDailyTradeLogView(), std::nullopt);
}

// A log whose reading fails part way (an input/output error, as a failing disk or
// share gives) is nothing as well, so the window keeps the text it had.
TEST_F(DailyTradeLogTest, ViewOfALogThatCannotBeReadIsNothing) {
  fs::create_symlink("/proc/self/mem", logPath());
  EXPECT_EQ(LoadDailyTradeLogView(), std::nullopt);
}

TEST_F(DailyTradeLogTest, ViewShowsWhatASaveWrote) {
  addTrade(1, at(9, 31), "Buy", 2, 1234.5);
  addTrade(2, at(10, 5), "Sell", 1, 1240.25);
  addTrade(4, at(15, 59), "Sell", 1, 1236.0);
  WriteDailyTradeLog(m_book, m_inputs);

  EXPECT_EQ(LoadDailyTradeLogView(), readLog());
}

// The template shipped beside the program: CR LF lines, one heading per field of a
// trade line, and an empty line before the first day.
TEST(DailyTradeLogTemplate, ShippedTemplateNamesTheNineFields) {
  const std::optional<std::string> bytes =
      platform::readFileBytes(fs::path(TARVENTO_SOURCE_DIR) / "data" / "LogFile.bin");
  ASSERT_TRUE(bytes.has_value());
  ASSERT_GE(bytes->size(), 4u);
  EXPECT_EQ(bytes->substr(bytes->size() - 4), "\r\n\r\n");
  const std::string heading = bytes->substr(0, bytes->find("\r\n"));
  EXPECT_EQ(std::count(heading.begin(), heading.end(), '\t'), 8);
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    if ((*bytes)[i] == '\n') {
      EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "at " << i;
    }
  }
}

}  // namespace
}  // namespace kesto
