#include "simulator/trading/frm_stats.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMdiArea>
#include <memory>
#include <utility>

#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "tests/support/shell_app.h"
#include "tests/trading/eurusd_day.h"
#include "tests/trading/futures_account.h"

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
  p.Instrument.PointValue = 100000;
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
  p.Instrument.PointValue = 100000;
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

}  // namespace
}  // namespace kesto
