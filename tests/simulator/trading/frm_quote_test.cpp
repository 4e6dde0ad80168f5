/*
 * Checks the quote window in two ways: one button at a time with no replay running, and through
 * whole sessions run by the replay engine with trades placed at chosen ticks. The first fixture
 * loads the window with known commissions; its tests fill the quantity box, call a handler and
 * read back boxes, queued fills or recorded messages. The replay fixture adds the statistics and
 * trade log windows and a generated price series, and runs its trades from the engine's waits.
 * Everything goes through the shared Program, so it must be filled before the engine starts.
 */
#include "simulator/trading/frm_quote.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "platform/text/locale_text.h"
#include "simulator/files/daily_trade_log.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/frm_trade_log.h"
#include "simulator/trading/market_requests.h"
#include "tests/simulator/trading/futures_account.h"
#include "tests/support/find_control.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/shell_app.h"
#include "tests/support/trade_log_lines.h"

namespace kesto {
namespace {

using testing::kGain;
// The grey expected on a button that marks no open position, as opposed to kGain.
constexpr std::int32_t kNeutral = BgrColor(224, 224, 224);

using testing::box;
using testing::button;

// An E-mini-like futures contract during a session of 500 minute records.
class QuoteWindowTest : public testing::FuturesAccountWindowTest {
protected:
  // The commissions are set before the window loads because loading already fills the commission
  // box from them: 2.5 per trade plus 1.25 for the one default contract gives the 3.75 that the
  // first test expects.
  void SetUp() override {
    FuturesAccountWindowTest::SetUp();
    // A fatal assertion in the base fixture only leaves that function, so without this return the
    // code below would carry on with a setup that is not complete.
    if (HasFatalFailure()) return;
    Program& p = program();
    testing::setEsQuote(p);
    p.Instrument.HasVolume = true;
    p.Setup.CommissionPerTrade = 2.5;
    p.Setup.CommissionPerContract = 1.25;

    m_quote = new frm_quote;
    m_quote->Load(*m_area);
  }

  QLineEdit* quantity() { return box(*m_quote, "NoOfContracts"); }

  // Writes each queued fill as side, contracts and order number, for example "Sell 4 #3", in queue
  // order, so that one comparison covers contents, sequence and numbering.
  std::vector<std::string> dueFills() const {
    std::vector<std::string> fills;
    for (const PendingFill& f : program().Trades.PendingFills) {
      fills.push_back(f.Side + " " + std::to_string(f.Contracts) + " #" +
                      std::to_string(f.OrderNumber));
    }
    return fills;
  }

  // The refusal is put together from two language table entries around the unit name and the
  // largest quantity, so it has to be built in the same order here.
  std::string quantityMessage() const {
    return Lexo_RTString(kTextQuantityLead) + "contracts" + Lexo_RTString(kTextQuantityMax) +
           "1000";
  }

  frm_quote* m_quote = nullptr;
};

TEST_F(QuoteWindowTest, LoadsWithItsTextsTheDefaultQuantityAndItsCommission) {
  // Texts are compared with language table entries by number, so rewording an entry does not break
  // the test but a control showing the wrong entry does.
  EXPECT_EQ(m_quote->windowTitle().toStdString(), Lexo_RTString(728));
  EXPECT_EQ(button(*m_quote, "CommandBUY")->text().toStdString(), Lexo_RTString(744));
  EXPECT_EQ(button(*m_quote, "CommandSell")->toolTip().toStdString(), Lexo_RTString(750));
  // The quote boxes carry their labels' words until the first valuation.
  EXPECT_EQ(box(*m_quote, "CurrentValueLastDisplay")->text().toStdString(), Lexo_RTString(734));
  EXPECT_EQ(box(*m_quote, "CurrentValueAskDisplay")->text().toStdString(), Lexo_RTString(756));
  EXPECT_EQ(quantity()->text(), "1");
  EXPECT_EQ(box(*m_quote, "BoxCommission")->text(), "3.75");
  EXPECT_EQ(box(*m_quote, "TimeBox")->text(), "0:00");
  EXPECT_TRUE(IsCloseCommandGreyed(m_quote));
}

TEST_F(QuoteWindowTest, QuantityCheckRoundsADecimalCommaToAWholeNumber) {
  struct Case {
    const char* typed;
    std::optional<const char*> shown;  // nothing: refused
  };
  // A half goes to the even neighbour: 2,5 becomes 2 and 3,5 becomes 4. 0,4 becomes 0, which is
  // too small, and 1001 is one above the limit, so both are refused just like text that is no
  // number.
  const Case cases[] = {{"2,5", "2"},     {"3,5", "4"},           {"0,4", std::nullopt},
                        {"1000", "1000"}, {"1001", std::nullopt}, {"x", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m_services.clearMessages();
    quantity()->setText(c.typed);
    EXPECT_EQ(m_quote->NoOfContracts_Validate(), c.shown.has_value());
    if (c.shown) {
      EXPECT_EQ(quantity()->text().toStdString(), *c.shown);
      EXPECT_TRUE(m_services.messages().empty());
    } else {
      // A refusal leaves the typed text in the box for correction and reports exactly once.
      EXPECT_EQ(quantity()->text().toStdString(), c.typed);
      ASSERT_EQ(m_services.messages().size(), 1u);
      EXPECT_EQ(m_services.messages()[0].text, quantityMessage());
    }
  }
}

TEST_F(QuoteWindowTest, AfterTheCheckTheAmountTakesTheBidAndTheCommissionTheQuantity) {
  // Setting the text alone is not relied on to refresh the other boxes; the check does that. For 2
  // contracts the commission is 2.5 + 2 * 1.25 = 5.
  quantity()->setText("2");
  ASSERT_TRUE(m_quote->NoOfContracts_Validate());
  EXPECT_EQ(box(*m_quote, "Value")->text(), "10000");
  EXPECT_EQ(box(*m_quote, "BoxCommission")->text(), "5");
}

TEST_F(QuoteWindowTest, BuyAndSellCheckTheQuantityAgainBeforeTheyAct) {
  // A refused order uses up no order number: the first accepted one further down is still #1.
  quantity()->setText("0");
  m_quote->CommandBUY_Click();
  EXPECT_TRUE(program().Trades.PendingFills.empty());
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, quantityMessage());

  // The handler runs the quantity check first, so each order carries the rounded number. With no
  // replay running nothing executes the fills, and every press adds an entry of its own instead of
  // replacing the one before.
  quantity()->setText("2,5");
  m_quote->CommandBUY_Click();
  m_quote->CommandBUY_Click();  // pressed twice while paused
  quantity()->setText("3,5");
  m_quote->CommandSell_Click();
  EXPECT_EQ(dueFills(), (std::vector<std::string>{"Buy 2 #1", "Buy 2 #2", "Sell 4 #3"}));
  EXPECT_EQ(quantity()->text(), "4");
}

TEST_F(QuoteWindowTest, PlaceAndTheMarketButtonsAreRefusedNearTheSessionsEnd) {
  // With 500 minute records, index 498 is already too late for all three buttons, while at 497 the
  // order ticket still opens. The two halves together pin the boundary to a single minute.
  program().Session.CurrentMinuteIndex = 498;
  m_quote->CommandBUY_Click();
  m_quote->CommandSell_Click();
  m_quote->CommandLmt_Click();
  std::vector<std::string> texts;
  for (const auto& message : m_services.messages()) texts.push_back(message.text);
  EXPECT_EQ(texts, (std::vector<std::string>{globalMessages().MarketBuyRefusalText,
                                             globalMessages().MarketSellRefusalText,
                                             globalMessages().OrderTicketRefusalText}));
  EXPECT_TRUE(m_services.shownDialogs().empty());

  program().Session.CurrentMinuteIndex = 497;
  m_quote->CommandLmt_Click();
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_Order_Types"});
}

// The order of the rows matters. The last one goes from long 3 straight to short 1 without being
// flat in between, and Buy is expected to keep the colour that the long position gave it.
TEST_F(QuoteWindowTest, ButtonsAreColouredByThePosition) {
  struct Case {
    std::int32_t position;
    std::int32_t sell, buy, close;
  };
  // Each row starts from the colours the row before left.
  const Case cases[] = {{-2, kGain, kNeutral, kGain},
                        {0, kNeutral, kNeutral, kNeutral},
                        {3, kNeutral, kGain, kGain},
                        {-1, kGain, kGain, kGain}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    m_quote->ColorQuoteButtons(c.position);
    EXPECT_EQ(BackColor(button(*m_quote, "CommandSell")), c.sell);
    EXPECT_EQ(BackColor(button(*m_quote, "CommandBUY")), c.buy);
    EXPECT_EQ(BackColor(button(*m_quote, "CommandClose")), c.close);
  }
}

TEST_F(QuoteWindowTest, QuoteButtonsAreEnabledAndDisabledTogether) {
  m_quote->EnableQuoteButtons(false);
  for (const char* name :
       {"CommandBUY", "CommandLmt", "CommandSell", "CommandDel", "CommandClose"}) {
    EXPECT_FALSE(button(*m_quote, name)->isEnabled()) << name;
  }
  m_quote->EnableQuoteButtons(true);
  EXPECT_TRUE(button(*m_quote, "CommandDel")->isEnabled());
}

// A session replayed headless through the engine, traded through the quote
// window's buttons at two speeds: one tick per wait, and ten (where the account
// follows the fills only at each minute's first tick).
class QuoteTradingReplayTest : public QuoteWindowTest,
                               public ::testing::WithParamInterface<std::int32_t> {
protected:
  // Runs after the quote window is loaded, then adds the two windows that the results are read
  // from and fills the session that the engine will play.
  void SetUp() override {
    QuoteWindowTest::SetUp();
    m_stats = new frm_stats;
    m_stats->Load(*m_area);
    m_tradeLog = new frm_Trade_Log;
    m_tradeLog->Load(*m_area);

    Program& p = program();
    // Prices repeat every seven minutes and closes alternate half a point above and below the
    // open, so fills at different ticks get different prices. For n = 1 the open is 100.5, the
    // range 99.5 to 101.5 and the close 100; for n = 2 the open is 101 and the close 101.5. The
    // dates lie 1/1440 of a day, one minute, apart.
    for (std::int32_t n = 1; n <= kMinutes; ++n) {
      const float base = 100.0f + static_cast<float>(n % 7) * 0.5f;
      MinuteRecord minute;
      minute.Date = 2455995.0 + (570 + n) / 1440.0;
      minute.Open = base;
      minute.High = base + 1.0f;
      minute.Low = base - 1.0f;
      minute.Close = n % 2 == 0 ? base + 0.5f : base - 0.5f;
      minute.Volume = 20;
      p.Market.MinuteRecords.push_back(minute);
    }
    p.Market.MinuteCount = kMinutes;
    p.Session.SessionFirstIndex = 1;
    p.Session.SessionLastIndex = kMinutes;
    // Playing starts just before the first session record, which has index 1.
    p.Session.CurrentMinuteIndex = 0;
    p.Session.IsPlaying = true;
    p.Session.SpeedStep = GetParam();
    p.Session.PaceDelaySeconds = 0.01;
    p.Setup.ChartBarInterval = {3, 5, 15, 200};
  }

  // Runs `action` at the first wait on or after tick `tick`.
  void at(std::int32_t tick, std::function<void()> action) {
    // Call this before replay() and not from inside an action: growing the vector while the
    // callback walks it would invalidate the reference it is using.
    m_actions.push_back({tick, std::move(action), false});
  }

  // Plays the session to its end in this call. The hooks connect the engine to the windows under
  // test, so that account boxes and button colours follow the fills as they happen.
  void replay() {
    ReplayHooks hooks;
    hooks.UpdateAccountDisplays = [this] { UpdateAccountDisplays(program(), m_stats, m_quote); };
    hooks.colorQuoteButtons = [this](std::int32_t position) {
      m_quote->ColorQuoteButtons(position);
    };
    ReplayEngine engine(program(), m_services, m_charts.set(), hooks);
    m_services.onProcessEvents([this](int) {
      for (Action& a : m_actions) {
        // At ten ticks per wait the exact tick may be skipped, so the test is "at or after"; the
        // done flag then keeps the action from running again on every later wait.
        if (!a.done && program().Session.TickCounter >= a.tick) {
          // Marked before running, so an action that itself causes events to be processed cannot
          // start a second time.
          a.done = true;
          a.run();
        }
      }
    });
    engine.RunPlayLoop();
    // Removes the callback, so events processed after the replay no longer reach the actions.
    m_services.onProcessEvents({});
  }

  // Goes through the box and the click handler as a user would, so the quantity is checked and
  // rounded on the way.
  void buy(const char* quantityText) {
    quantity()->setText(quantityText);
    m_quote->CommandBUY_Click();
  }
  void sell(const char* quantityText) {
    quantity()->setText(quantityText);
    m_quote->CommandSell_Click();
  }

  std::string stat(const char* name) { return box(*m_stats, name)->text().toStdString(); }

  static constexpr std::int32_t kMinutes = 20;

  struct Action {
    std::int32_t tick;
    std::function<void()> run;
    bool done;
  };
  std::vector<Action> m_actions;
  testing::RecordingCharts m_charts;
  frm_stats* m_stats = nullptr;
  frm_Trade_Log* m_tradeLog = nullptr;
};

// Position by position: buy 2 gives long 2, sell 4 gives short 2, Close buys 2 back, then buy 1
// and sell 1 cancel out. That makes five orders and 10 contracts, and the day ends flat.
TEST_P(QuoteTradingReplayTest, ExecutedListResultsAndLogAgreeToTheCent) {
  at(12, [&] { buy("2"); });
  at(45, [&] { sell("3,5"); });  // 4: now short 2
  at(80, [&] { m_quote->CommandClose_Click(); });
  at(110, [&] {
    buy("1");
    sell("1");
    m_quote->CommandClose_Click();  // the sell already flattens: nothing more
  });
  replay();

  Program& p = program();
  EXPECT_FALSE(p.Session.IsPlaying);
  ASSERT_EQ(p.Trades.OrderCounter, 5);
  EXPECT_TRUE(p.Trades.PendingFills.empty());
  EXPECT_TRUE(m_services.messages().empty());

  // The log gets its commissions from this argument and not from Setup, so the values must match
  // those set in the fixture: 1.25 per contract, then 2.5 per trade.
  WriteDailyTradeLog(p.Trades, {"ES", Decimal8::whole(50), 1.25, 2.5});
  const testing::TradeLogLines log = testing::ReadTradeLogLines(folder());
  const std::vector<QStringList>& tradeLines = log.trades;
  const QStringList& summary = log.summary;
  // Fatal, because the checks below index sides, contracts and the summary by these sizes.
  ASSERT_EQ(tradeLines.size(), 5u);
  ASSERT_EQ(summary.size(), 9);

  // Every logged fill is in the executed list at the same price.
  const QString executed = m_tradeLog->ExecutedText();
  const char* sides[] = {"Buy", "Sell", "Buy", "Buy", "Sell"};
  const int contracts[] = {2, 4, 2, 1, 1};
  for (std::size_t i = 0; i < tradeLines.size(); ++i) {
    const QStringList& f = tradeLines[i];
    EXPECT_EQ(f[0].toInt(), static_cast<int>(i) + 1);
    EXPECT_EQ(f[3], sides[i]);
    EXPECT_EQ(f[4].toInt(), contracts[i]);
    // The price is compared by size only; the executed list shows it without a sign.
    const double price = std::abs(f[5].toDouble());
    const QString entry = QString("%1.    %2 %3 %4 ES @ %5")
                              .arg(f[0], f[1], f[3], f[4],
                                   QString::fromStdString(platform::formatGeneralNumber(price)));
    EXPECT_TRUE(executed.contains(entry)) << entry.toStdString();
  }

  // The results window shows the day's totals as the log sums them.
  EXPECT_EQ(stat("LongDisplay"), "0");
  EXPECT_EQ(stat("TotalValueDisplay"), "0");
  EXPECT_EQ(QString::fromStdString(stat("CurrentValueDisplay")), summary[8]);
  EXPECT_EQ(QString::fromStdString("-" + stat("CommissionDisplay")), summary[7]);
  EXPECT_EQ(stat("CommissionDisplay"), "25");  // 5 trades at 2.50 and 10 contracts at 1.25
  // With no open position the balance is the 50000 start plus the log's net result, rounded to
  // cents, and the margin box shows that net with its sign turned.
  const double net = summary[8].toDouble();
  EXPECT_EQ(stat("AccountBalanceDisplay"),
            platform::formatGeneralNumber(AmountToCents(50000 + net)));
  EXPECT_EQ(stat("currentMarginDisplay"), platform::formatGeneralNumber(AmountToCents(-net)));
  for (const QPushButton* b : {button(*m_quote, "CommandBUY"), button(*m_quote, "CommandSell"),
                               button(*m_quote, "CommandClose")}) {
    // Being flat at the end must have cleared the colours that the earlier long and short
    // positions set.
    EXPECT_EQ(BackColor(b), kNeutral);
  }
}

// The same trades and expectations run at both speeds, so results may not depend on how many ticks
// pass between waits. The generator gives the two runs readable names in place of index numbers.
INSTANTIATE_TEST_SUITE_P(Speeds, QuoteTradingReplayTest, ::testing::Values(1, 10),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return info.param == 1 ? std::string("OneTickPerWait")
                                                  : std::string("TenTicksPerWait");
                         });

}  // namespace
}  // namespace kesto
