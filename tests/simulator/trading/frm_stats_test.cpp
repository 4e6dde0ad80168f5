#include "simulator/trading/frm_stats.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMdiArea>
#include <memory>
#include <utility>

#include "simulator/files/instrument_table.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_setup.h"
#include "tests/simulator/trading/eurusd_day.h"
#include "tests/simulator/trading/futures_account.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

using testing::kGain;
using testing::kLoss;

class ResultsWindowTest : public testing::FuturesAccountWindowTest {
protected:
  void SetUp() override {
    FuturesAccountWindowTest::SetUp();
    if (HasFatalFailure()) return;
    program().Instrument.DefaultQuantity = 1;
  }

  frm_stats& load() {
    m_stats = new frm_stats;
    m_stats->Load(*m_area);
    return *m_stats;
  }

  std::string text(const char* name) {
    auto* box = m_stats->findChild<QLineEdit*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box ? box->text().toStdString() : "";
  }

  // Made once the test has its application; its windows go with it.
  frm_stats* m_stats = nullptr;
};

TEST_F(ResultsWindowTest, BeforeTheFirstValuationOnlyTheBalanceIsSet) {
  program().Setup.StartingBalance = 1234.561;
  load();
  EXPECT_EQ(m_stats->windowTitle().toStdString(), Lexo_RTString(954));
  EXPECT_EQ(m_stats->findChild<QLabel*>("Label7")->text().toStdString(), Lexo_RTString(972));
  EXPECT_EQ(text("AccountBalanceDisplay"), "1234.57");
  EXPECT_EQ(text("CommissionDisplay"), "00000.00");
  EXPECT_EQ(text("PercentageReturnDisplay"), "00.00");
  EXPECT_EQ(text("LongDisplay"), "0");
  EXPECT_EQ(BackColor(m_stats->findChild<QLineEdit*>("currentMarginDisplay")), kGain);
  EXPECT_TRUE(IsCloseCommandGreyed(m_stats));
}

// A balance of eight decimals is shown rounded up to the cent, the same before
// the first valuation as after it.
TEST_F(ResultsWindowTest, TheBalanceIsRoundedUpTheSameBeforeAndAfterAValuation) {
  program().Setup.StartingBalance = 50000.00000001;
  load();
  EXPECT_EQ(text("AccountBalanceDisplay"), "50000.01");
  UpdateAccountDisplays(program(), m_stats, nullptr);
  EXPECT_EQ(text("AccountBalanceDisplay"), "50000.01");
}

// The horizontal pixels a label's text covers from `from` to `to` (characters).
std::pair<int, int> textSpan(const QLabel* label, qsizetype from, qsizetype to) {
  const QFontMetrics metrics(label->font());
  const int left = label->x() + label->contentsRect().left();
  return {left + metrics.horizontalAdvance(label->text().left(from)),
          left + metrics.horizontalAdvance(label->text().left(to))};
}

TEST_F(ResultsWindowTest, ProfitHeadingStandsOverTheNamesOfItsTwoColumns) {
  load();
  const auto* heading = m_stats->findChild<QLabel*>("Label14");
  const auto* columns = m_stats->findChild<QLabel*>("Label7");
  const QRect ticks = m_stats->findChild<QLineEdit*>("CurrentTicksDisplay")->geometry();
  const QRect money = m_stats->findChild<QLineEdit*>("CurrentValueDisplay")->geometry();

  // Heading, then the column names, then the boxes, one under the other.
  EXPECT_LE(heading->geometry().bottom(), columns->geometry().top());
  EXPECT_LE(columns->geometry().bottom(), ticks.top());
  EXPECT_EQ(ticks.top(), money.top());
  // The heading spans both boxes and its text is centred over them.
  EXPECT_LE(heading->x(), ticks.left());
  EXPECT_GE(heading->geometry().right(), money.right());
  EXPECT_TRUE(heading->alignment().testFlag(Qt::AlignHCenter));

  // The first word of the column caption stands over the ticks box, the last
  // over the money box.
  const QString text = columns->text();
  const qsizetype firstEnd = text.indexOf(' ');
  const qsizetype lastStart = text.lastIndexOf(' ') + 1;
  ASSERT_GT(firstEnd, 0) << text.toStdString();
  const auto [firstLeft, firstRight] = textSpan(columns, 0, firstEnd);
  const auto [lastLeft, lastRight] = textSpan(columns, lastStart, text.size());
  EXPECT_GE(firstLeft, ticks.left());
  EXPECT_LE(firstRight, ticks.right());
  EXPECT_GE(lastLeft, money.left());
  EXPECT_LE(lastRight, money.right());
  EXPECT_GE(columns->contentsRect().width(), lastRight - columns->x());
}

TEST_F(ResultsWindowTest, EveryCaptionFitsItsLabelAndNoLabelCoversAnother) {
  load();
  m_stats->show();
  const QList<QLabel*> labels = m_stats->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 8);
  const int contentRight = m_stats->widget()->contentsRect().right();
  for (const QLabel* label : labels) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
              label->contentsRect().width());
    EXPECT_LE(QFontMetrics(label->font()).height(), label->height());
    EXPECT_LE(label->geometry().right(), contentRight);
    for (const QLabel* other : labels) {
      if (other == label) continue;
      EXPECT_FALSE(label->geometry().intersects(other->geometry()))
          << other->objectName().toStdString();
    }
    for (const QLineEdit* box : m_stats->findChildren<QLineEdit*>()) {
      EXPECT_FALSE(label->geometry().intersects(box->geometry()))
          << box->objectName().toStdString();
    }
  }
  for (const QLineEdit* box : m_stats->findChildren<QLineEdit*>()) {
    EXPECT_LE(box->geometry().bottom(), m_stats->widget()->contentsRect().bottom())
        << box->objectName().toStdString();
  }
}

TEST_F(ResultsWindowTest, ValuationWritesTheResultsAndTheQuote) {
  load();
  auto* quote = new frm_quote;
  quote->Load(*m_area);
  Program& p = program();
  p.Session.CurrentBid = 101;
  p.Session.CurrentAsk = 102;
  p.Session.CurrentLast = 101.5;
  p.Trades.OrderCounter = 1;
  p.Trades.executedTrades.row(1) = ExecutedTrade{2455995.0, "Buy", 100, 2, -1, 1};

  UpdateAccountDisplays(p, m_stats, quote);
  EXPECT_EQ(text("CurrentValueDisplay"), "100");
  EXPECT_EQ(text("AccountBalanceDisplay"), "50100");
  EXPECT_EQ(text("PercentageReturnDisplay"), "0.2");
  EXPECT_EQ(text("currentMarginDisplay"), "400");
  EXPECT_EQ(text("TotalValueDisplay"), "9900");
  EXPECT_EQ(text("LongDisplay"), "2");
  EXPECT_EQ(text("CommissionDisplay"), "0");
  EXPECT_EQ(text("CurrentTicksDisplay"), "8");
  EXPECT_EQ(BackColor(m_stats->findChild<QLineEdit*>("CurrentValueDisplay")), kGain);
  EXPECT_EQ(quote->findChild<QLineEdit*>("CurrentValueLastDisplay")->text(), "101.5");
  // The amount of the quantity box's 1 contract at the mid.
  EXPECT_EQ(quote->findChild<QLineEdit*>("Value")->text(), "5075");

  p.Session.CurrentBid = 99;
  UpdateAccountDisplays(p, m_stats, quote);
  EXPECT_EQ(text("CurrentValueDisplay"), "-100");
  EXPECT_EQ(BackColor(m_stats->findChild<QLineEdit*>("CurrentValueDisplay")), kLoss);
}

// A EURUSD position bought in two fills and valued at the bid, worked out in
// whole pips of 10 dollars: 623 at 12704 and 360 at 12879 pips cost 12,551,032
// pips; 983 at the bid of 13000 pips are worth 12,779,000; the gain is 227,968
// pips, 2,279,680.00 exactly.
TEST_F(ResultsWindowTest, ACurrencyPositionIsValuedToTheCent) {
  load();
  Program& p = program();
  p.Instrument.PointValue = Decimal8::whole(100000);
  p.Instrument.TickValue = 10;
  p.Instrument.MarginFactor = 0.01;
  p.Session.CurrentBid = 1.3;
  p.Session.CurrentAsk = 1.3001;
  p.Trades.executedTrades.row(1) = ExecutedTrade{2455995.0, "Buy", 1.2704, 623, -1, 1};
  p.Trades.executedTrades.row(2) = ExecutedTrade{2455995.0, "Buy", 1.2879, 360, -1, 2};
  p.Trades.OrderCounter = 2;

  UpdateAccountDisplays(p, m_stats, nullptr);
  EXPECT_EQ(text("LongDisplay"), "983");
  EXPECT_EQ(text("CurrentValueDisplay"), "2279680");
  EXPECT_EQ(text("AccountBalanceDisplay"), "2329680");
  EXPECT_EQ(text("CurrentTicksDisplay"), "227968");
  // Cost 125,510,320.00 plus the gain; margin 1 % of the cost less the gain.
  EXPECT_EQ(text("TotalValueDisplay"), "123230640");
  EXPECT_EQ(text("currentMarginDisplay"), "-1024576.8");
  EXPECT_EQ(text("PercentageReturnDisplay"), "4559.36");
}

// Commissions are charged as they stand and add up to the cent: round trips at
// 100, bought and sold alike, leave the commission as the day's result.
TEST_F(ResultsWindowTest, CommissionsAddUpExactly) {
  struct Case {
    std::int32_t fills;
    std::int32_t contracts;
    double perContract;
    double perTrade;
    const char* commission;
    const char* result;
    const char* balance;
    const char* percentageReturn;
  };
  const Case cases[] = {
      // 12,011.10 a fill, 3,002,775.00 in all.
      {250, 1000, 12.01, 1.10, "3002775", "-3002775", "-2952775", "-6005.55"},
      // Not a cent less a fill: 100 fills at 0.125 are 12.50; -0.025 % rounds down.
      {100, 1, 0.125, 0, "12.5", "-12.5", "49987.5", "-0.03"},
  };
  load();
  Program& p = program();
  p.Session.CurrentBid = 100;
  p.Session.CurrentAsk = 100.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commission);
    p.Setup.CommissionPerContract = c.perContract;
    p.Setup.CommissionPerTrade = c.perTrade;
    for (std::int32_t n = 1; n <= c.fills; ++n) {
      p.Trades.executedTrades.row(n) =
          ExecutedTrade{2455995.0, n % 2 ? "Buy" : "Sell", 100, c.contracts, n % 2 ? -1 : 1, n};
    }
    p.Trades.OrderCounter = c.fills;

    UpdateAccountDisplays(p, m_stats, nullptr);
    EXPECT_EQ(text("CommissionDisplay"), c.commission);
    EXPECT_EQ(text("CurrentValueDisplay"), c.result);
    EXPECT_EQ(text("AccountBalanceDisplay"), c.balance);
    EXPECT_EQ(text("PercentageReturnDisplay"), c.percentageReturn);
  }
}

// 500 EURUSD fills with sub-cent commissions, held against the same day worked
// out in whole mills.
TEST_F(ResultsWindowTest, ABusyCurrencyDayIsValuedToTheCent) {
  load();
  Program& p = program();
  p.Instrument.PointValue = Decimal8::whole(100000);
  p.Instrument.TickValue = 10;
  p.Setup.CommissionPerContract = testing::kEurusdPerContract;
  p.Setup.CommissionPerTrade = testing::kEurusdPerTrade;
  p.Session.CurrentBid = 1.3;
  p.Session.CurrentAsk = 1.3001;
  const std::vector<testing::EurusdFill> fills = testing::BusyEurusdDay();
  testing::BookFills(fills, 2455995.0, p.Trades);
  const testing::EurusdDayTotals day = testing::TotalsOf(fills);
  const std::int64_t netPosition = day.netPosition;
  std::int64_t grossMills = day.grossMills;
  const std::int64_t commissionMills = day.commissionMills;
  // The open position closed at the bid (long) or the ask (short).
  grossMills -= netPosition * (netPosition > 0 ? 13001 : 13000) * testing::kMillsPerPip;
  const std::int64_t profitMills = grossMills - commissionMills;

  UpdateAccountDisplays(p, m_stats, nullptr);
  EXPECT_EQ(text("LongDisplay"), std::to_string(-netPosition));
  EXPECT_EQ(text("CommissionDisplay"), testing::CentsText(testing::MillsToCentsUp(commissionMills)));
  EXPECT_EQ(text("CurrentValueDisplay"), testing::CentsText(testing::MillsToCentsUp(profitMills)));
  EXPECT_EQ(text("AccountBalanceDisplay"),
            testing::CentsText(testing::MillsToCentsUp(50'000'000 + profitMills)));
  // Ticks of 10 dollars, to hundredths: 100 mills a hundredth.
  const std::int64_t tickHundredths =
      grossMills >= 0 ? (grossMills + 99) / 100 : -((-grossMills) / 100);
  EXPECT_EQ(text("CurrentTicksDisplay"), testing::CentsText(tickHundredths));
}

// Rates and commissions typed into Trading Setup, the instrument opened with them,
// fills valued in the results window. Every figure is the exact arithmetic on
// the values as typed, worked out apart in rational arithmetic and rounded once
// as the window shows it: P/L, balance and trade value up to cents, margin
// likewise, the return down to hundredths.
class TypedRatesTest : public testing::FuturesAccountWindowTest {
protected:
  struct Fill {
    const char* side;
    std::int32_t contracts;
    double price;
  };
  struct Case {
    const char* file;
    const char* rateBox;  // nullptr: no rate is typed
    const char* rate;
    const char* perContract;
    const char* perTrade;
    std::vector<Fill> fills;
    double bid;
    double ask;
    // What the results window shows.
    const char* result;
    const char* balance;
    const char* ticks;
    const char* commission;
    const char* tradeValue;
    const char* margin;
    const char* percentageReturn;
    const char* position;
  };

  // Trading Setup as a trader fills it in, saved.
  void typeIntoTradingSetup(const Case& c) {
    SetupRecord fresh;
    SetDefaultSetup(fresh, "");
    writeSetup(fresh);
    frm_Setup dialog(nullptr, nullptr, m_stats);
    const auto type = [&](const char* box, const char* text) {
      auto* edit = dialog.findChild<QLineEdit*>(box);
      ASSERT_NE(edit, nullptr) << box;
      edit->setText(text);
    };
    if (c.rateBox != nullptr) type(c.rateBox, c.rate);
    type("BoxPerContract", c.perContract);
    type("BoxPerTrade", c.perTrade);
    dialog.CommandOK_Click();
    ASSERT_TRUE(dialog.isClosed());
  }

  // The instrument as File > Open identifies it with the saved rates.
  void open(const char* file) {
    const SetupRecord& setup = program().Setup;
    InstrumentSettings settings;
    for (std::size_t i = 0; i < settings.exchangeRates.size(); ++i) {
      settings.exchangeRates[i] = setup.ExchangeRates[i];
    }
    settings.yScalePrecision = setup.YScalePrecision;
    std::string caption;
    ASSERT_TRUE(IdentifyInstrument(file, settings, program().Instrument, caption));
  }

  std::string text(const char* name) {
    auto* box = m_stats->findChild<QLineEdit*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box ? box->text().toStdString() : "";
  }

  frm_stats* m_stats = nullptr;
};

TEST_F(TypedRatesTest, EveryFigureIsTheExactOneRoundedOnce) {
  // clang-format off
  const std::vector<Case> cases = {
      // A stock in reais: exactly -2172.1896, shown -2172.18; -376,000 ticks of
      // 0.0057771.
      {"BS_PETR4-2012.tv1", "TextBRL", "0.57771", "0", "0",
       {{"Buy", 1000, 26.37}, {"Sell", 1000, 22.61}}, 22.60, 22.61,
       "-2172.18", "47827.82", "-376000", "0", "0", "2172.19", "-4.35", "0"},
      // An index future with a rate of eight decimals, long 1 at the bid.
      {"DA-Mar-2012.tv1", "TextEUR", "1.32061234", "2.45", "0",
       {{"Buy", 3, 6875.5}, {"Sell", 2, 6912}}, 6901.5, 6902,
       "3256.27", "53256.27", "198", "12.25", "221330.38", "7973.07", "6.51", "1"},
      // The bund, short and covered, with a commission of half a millionth a
      // contract beside 1.25 a trade.
      {"FGBL-Jun-2012.tv1", "TextEUR", "1,3206123", "0,0000005", "1.25",
       {{"Sell", 2, 139.87}, {"Buy", 2, 139.52}}, 139.50, 139.51,
       "921.93", "50921.93", "70", "2.51", "0", "-921.92", "1.84", "0"},
      // Dollars against yen: the point value is 100,000 yen at 0.01223456.
      {"USDJPY-2012.tv1", "TextJPY", "0.01223456", "0", "0",
       {{"Buy", 2, 82.37}, {"Sell", 1, 82.81}}, 82.45, 82.48,
       "636.2", "50636.2", "52", "0", "99601.56", "366.19", "1.27", "1"},
      // Dollars against francs, short 3 at the ask: 0.0000015 of commission is a
      // cent shown.
      {"USDCHF-2012.tv1", "TextCHF", "1.09441234", "0.0000005", "0",
       {{"Sell", 3, 0.9472}}, 0.9452, 0.9455,
       "558.16", "50558.16", "51", "0.01", "310430.07", "2551.74", "1.11", "-3"},
      // Hang Seng at a rate of six decimals and a per-trade commission of eight.
      {"HSM-2012.tv1", "TextHKD", "0.128912", "0", "0.00000123",
       {{"Buy", 5, 20845}, {"Sell", 5, 20791}}, 20790, 20791,
       "-348.06", "49651.94", "-270", "0.01", "0", "348.07", "-0.7", "0"},
      // A US stock: 1000 shares at 0.0000005 a share cost 0.0005 a trade.
      {"_IBM-2012.tv1", nullptr, "", "0.0000005", "0",
       {{"Buy", 1000, 195.33}, {"Sell", 1000, 195.34}}, 195.33, 195.34,
       "10", "50010", "1000", "0.01", "0", "-9.99", "0.01", "0"},
      // Prices of seven decimals on the five-year note's grid.
      {"ZF-Jun-2012.tv1", nullptr, "", "0.0000005", "0.0000001",
       {{"Buy", 7, 123.8984375}, {"Sell", 7, 124.0234375}, {"Buy", 1, 124.0078125}},
       124.015625, 124.0234375,
       "882.82", "50882.82", "70625", "0.01", "122250.01", "5273.83", "1.76", "1"},
  };
  // clang-format on
  m_stats = new frm_stats;
  m_stats->Load(*m_area);
  Program& p = program();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    typeIntoTradingSetup(c);
    open(c.file);
    p.Trades = TradeBook{};
    for (const Fill& f : c.fills) {
      const std::int32_t n = ++p.Trades.OrderCounter;
      const bool buy = std::string(f.side) == "Buy";
      p.Trades.executedTrades.row(n) =
          ExecutedTrade{2455995.0, f.side, f.price, f.contracts, buy ? -1 : 1, n};
    }
    p.Session.CurrentBid = c.bid;
    p.Session.CurrentAsk = c.ask;

    UpdateAccountDisplays(p, m_stats, nullptr);
    EXPECT_EQ(text("CurrentValueDisplay"), c.result);
    EXPECT_EQ(text("AccountBalanceDisplay"), c.balance);
    EXPECT_EQ(text("CurrentTicksDisplay"), c.ticks);
    EXPECT_EQ(text("CommissionDisplay"), c.commission);
    EXPECT_EQ(text("TotalValueDisplay"), c.tradeValue);
    EXPECT_EQ(text("currentMarginDisplay"), c.margin);
    EXPECT_EQ(text("PercentageReturnDisplay"), c.percentageReturn);
    EXPECT_EQ(text("LongDisplay"), c.position);
  }
  EXPECT_TRUE(m_services.messages().empty());
}

}  // namespace
}  // namespace kesto
