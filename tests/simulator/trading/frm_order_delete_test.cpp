/*
 * Drives the order deletion dialog as a user would: the quote window's Delete button opens it, a
 * number is typed and OK pressed. The shell hook ties the dialog to a real order engine that works
 * on the program's trade book and on recording charts, and to a callback that revalues the account
 * and refreshes the stats and quote windows. Tests first call trade() for a known book of two
 * fills and three resting orders, then check which rows are still live, which chart calls and
 * messages were made, and whether the dialog closed.
 */
#include "simulator/trading/frm_order_delete.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <string>
#include <vector>

#include "simulator/files/language_table.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "simulator/trading/account_valuation.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/market_requests.h"
#include "simulator/trading/order_engine.h"
#include "tests/simulator/trading/futures_account.h"
#include "tests/support/recording_chart_calls.h"

namespace kesto {
namespace {

using testing::ChartCall;

// A session with fills and resting orders, its engine on recording charts, and
// the quote window's Delete button opening the dialog on that engine.
class DeleteOrderTest : public testing::FuturesAccountWindowTest {
protected:
  void SetUp() override {
    FuturesAccountWindowTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this stops before
    // using a window that may not have been created.
    if (HasFatalFailure()) return;
    Program& p = program();
    testing::setEsQuote(p);
    p.Setup.CommissionPerTrade = 2.5;
    p.Setup.CommissionPerContract = 1.25;
    m_quote = new frm_quote;
    m_quote->Load(*m_area);
    m_stats = new frm_stats;
    m_stats->Load(*m_area);
    // The dialog gets the engine through a function, and a second function revalues the account.
    // The latter counts its calls, so a test can tell whether a deletion reached the account.
    shellHooks().ShowOrderDelete = [this] {
      ShowOrderDeleteDialog([this] { return &m_engine; },
                            [this] {
                              ++m_valuations;
                              UpdateAccountDisplays(program(), m_stats, m_quote);
                            });
    };
  }

  void TearDown() override {
    // The dialog's callbacks refer to this fixture, so an open dialog is closed and pending
    // deferred deletions are carried out while the members still exist. With no event loop
    // running, such deletions would otherwise stay queued.
    if (frm_Order_Delete* open = dialog()) open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FuturesAccountWindowTest::TearDown();
  }

  // Fills 1 (buy 2 at 100) and 2 (sell 1 at 101), then the OCO pair 3 and 4 and
  // the single order 5.
  void trade() {
    // Expects an empty book, since the tests refer to the fills and orders by the fixed numbers 1
    // to 5.
    Program& p = program();
    fill("Buy", 2, 100);
    fill("Sell", 1, 101);
    OrderTicketEntry pair;
    pair.Oco = true;
    pair.Order1.LmtValue = "95";
    pair.Order2.Buy = false;
    pair.Order2.Type = TicketOrderType::Stop;
    pair.Order2.StopValue = "90";
    ASSERT_TRUE(SubmitOrderTicket(p, pair));
    OrderTicketEntry single;
    single.Order1.LmtValue = "94";
    ASSERT_TRUE(SubmitOrderTicket(p, single));
    ASSERT_EQ(p.Trades.OrderCounter, 5);
    UpdateAccountDisplays(p, m_stats, m_quote);
    // Drops the chart calls made so far, so that later checks see only those of the deletion.
    m_charts.clear();
  }

  void fill(const char* side, std::int32_t contracts, double price) {
    TradeBook& book = program().Trades;
    const std::int32_t number = ++book.OrderCounter;
    const std::int32_t direction = std::string(side) == "Buy" ? -1 : 1;
    book.executedTrades.row(number) =
        ExecutedTrade{2455995.0, side, price, contracts, direction, number};
    // As a fill keeps it: the key of the marker placed for it on chart 1.
    book.executedTrades.row(number).MarkerKey = " " + std::to_string(number);
  }

  // Presses Delete, types `typed` and presses OK.
  void deleteNumber(const char* typed) {
    // Messages and the valuation count start afresh, so checks after a call concern that one
    // attempt even when a test makes several.
    m_services.clearMessages();
    m_valuations = 0;
    m_quote->findChild<QPushButton*>("CommandDel")->click();
    m_dialog = dialog();
    ASSERT_NE(m_dialog.data(), nullptr);
    m_dialog->findChild<QLineEdit*>("OrderNumberTextBox")->setText(typed);
    m_dialog->findChild<QPushButton*>("CommandOK")->click();
  }

  // The open dialog, found as the user sees it: a window of its own.
  static frm_Order_Delete* dialog() {
    // A closed dialog can remain among the top-level widgets until it is destroyed, so only a
    // visible one counts as open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* found = dynamic_cast<frm_Order_Delete*>(w);
      if (found != nullptr && found->isVisible()) return found;
    }
    return nullptr;
  }

  // Index 0 is order 3 and index 2 is order 5; the OCO pair is the first two entries.
  std::vector<bool> liveOrders() const {
    std::vector<bool> live;
    for (int n = 3; n <= 5; ++n) live.push_back(program().Trades.pendingOrders.row(n).isLive());
    return live;
  }
  std::vector<bool> liveTrades() const {
    return {program().Trades.executedTrades.row(1).isLive(),
            program().Trades.executedTrades.row(2).isLive()};
  }
  std::string stat(const char* name) const {
    return m_stats->findChild<QLineEdit*>(name)->text().toStdString();
  }

  // Members are built in the order they are declared, and the engine takes its charts from this
  // one, so it has to come first.
  testing::RecordingCharts m_charts;
  OrderEngine m_engine{program(), m_charts.set()};
  frm_quote* m_quote = nullptr;
  frm_stats* m_stats = nullptr;
  // Becomes null by itself when the dialog is destroyed, so it cannot dangle between attempts.
  QPointer<frm_Order_Delete> m_dialog;
  int m_valuations = 0;
};

TEST_F(DeleteOrderTest, OpensModelessOnItsOwnWithItsTextsAndAnEmptyBox) {
  m_quote->findChild<QPushButton*>("CommandDel")->click();
  m_dialog = dialog();
  ASSERT_NE(m_dialog.data(), nullptr);
  EXPECT_FALSE(m_dialog->isModal());
  EXPECT_EQ(m_dialog->parentWidget(), nullptr);
  EXPECT_TRUE(m_dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(m_dialog->windowTitle().toStdString(), Lexo_RTString(680));
  EXPECT_EQ(m_dialog->windowTitle(), "Delete Order");
  EXPECT_EQ(m_dialog->findChild<QLabel*>("Label1")->text().toStdString(), Lexo_RTString(682));
  auto* number = m_dialog->findChild<QLineEdit*>("OrderNumberTextBox");
  EXPECT_EQ(number->text(), "");
  EXPECT_EQ(number->maxLength(), 3);
  // Delete again brings the open dialog forward rather than a second one.
  number->setText("7");
  m_quote->findChild<QPushButton*>("CommandDel")->click();
  EXPECT_EQ(dialog(), m_dialog.data());
  m_dialog->findChild<QPushButton*>("CommandCancel")->click();
  EXPECT_EQ(dialog(), nullptr);
  // A dialog opened after Cancel starts empty; the 7 typed earlier is not carried over.
  m_quote->findChild<QPushButton*>("CommandDel")->click();
  EXPECT_EQ(dialog()->findChild<QLineEdit*>("OrderNumberTextBox")->text(), "");
  dialog()->close();
}

// The OCO mark is on the lower number, 3, while 4 has an empty one, so the pair has to be
// recognised from its unmarked order.
TEST_F(DeleteOrderTest, TheHigherNumberOfAnOcoPairCancelsBothOrders) {
  trade();
  deleteNumber("4");
  EXPECT_EQ(liveOrders(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(liveTrades(), (std::vector<bool>{true, true}));
  EXPECT_EQ(program().Trades.PendingListText.find("OCO"), std::string::npos);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(DeleteOrderTest, AnExecutedTradeLeavesTheListTheChartAndTheAccount) {
  trade();
  EXPECT_EQ(stat("LongDisplay"), "1");
  // Copied before the deletion, with the sale's row emptied by hand, this gives the figures the
  // account should show afterwards.
  Program onlyTheBuy = program();
  onlyTheBuy.Trades.executedTrades.row(2) = ExecutedTrade{};
  const AccountDisplays expected = ValueAndDescribeAccount(onlyTheBuy, "1");
  deleteNumber("2");
  EXPECT_EQ(liveTrades(), (std::vector<bool>{true, false}));
  EXPECT_EQ(liveOrders(), (std::vector<bool>{true, true, true}));
  // Comparing the whole list proves a single removal. The key has a leading blank because fill()
  // stored it that way.
  EXPECT_EQ(m_charts.callsTo("RemoveSymbolObject"),
            std::vector<ChartCall>{ChartCall::removeSymbol(1, " 2")});
  EXPECT_EQ(m_valuations, 1);
  // The account as if only the buy had been made.
  EXPECT_EQ(stat("LongDisplay"), "2");
  EXPECT_EQ(stat("LongDisplay"), expected.LongDisplay);
  EXPECT_EQ(stat("CommissionDisplay"), expected.CommissionDisplay);
  // 2.5 + 2 * 1.25 = 5, down from 8.75 while the sale of 1 contract still counted.
  EXPECT_EQ(stat("CommissionDisplay"), "5");  // one trade of 2 contracts
  EXPECT_EQ(stat("AccountBalanceDisplay"), expected.AccountBalanceDisplay);
}

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. A comma ends the number, so "1,7" reads
// as 1 and is not rounded up to 2.
TEST_F(DeleteOrderTest, TheTypedNumberIsRoundedHalvesToEven) {
  struct Case {
    const char* typed;
    std::int32_t deleted;
  };
  const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"1,7", 1}, {" 5 ", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An empty book restarts the numbering, without which trade() would fail its check that the
    // last order is 5.
    program().Trades = TradeBook{};
    trade();
    deleteNumber(c.typed);
    EXPECT_EQ(dialog(), nullptr);
    const TradeBook& book = program().Trades;
    for (std::int32_t n = 1; n <= 5; ++n) {
      const bool live =
          n <= 2 ? book.executedTrades.row(n).isLive() : book.pendingOrders.row(n).isLive();
      // Deleting 4 takes its OCO partner 3 with it.
      const bool gone = n == c.deleted || (c.deleted == 4 && n == 3);
      EXPECT_EQ(live, !gone) << n;
    }
  }
}

// 0.4 rounds to 0, and text without a number counts as 0 too. The box holds three characters, so
// "-9e9" arrives as "-9e", which is still negative.
TEST_F(DeleteOrderTest, NothingOrNothingAboveZeroClosesWithoutAChange) {
  for (const char* typed : {"0", "-3", "", "x", "0.4", "-9e9"}) {
    SCOPED_TRACE(typed);
    program().Trades = TradeBook{};
    trade();
    deleteNumber(typed);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(liveOrders(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(liveTrades(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(m_charts.calls().empty());
    EXPECT_EQ(m_valuations, 0);
    EXPECT_TRUE(m_services.messages().empty());
  }
}

// 5.6 rounds to 6, just above the highest number, and 9e9 is too large for a 32-bit number; both
// get the same message. One trade() serves all attempts because a refusal leaves the book
// unchanged.
TEST_F(DeleteOrderTest, ANumberAboveTheHighestInUseIsRefusedAndTheDialogStays) {
  trade();
  for (const char* typed : {"6", "999", "9e9", "5.6"}) {
    SCOPED_TRACE(typed);
    deleteNumber(typed);
    // The refused dialog is still open, so the next attempt's Delete brings this same one forward
    // and its text is replaced.
    ASSERT_EQ(dialog(), m_dialog.data());
    EXPECT_EQ(m_dialog->findChild<QLineEdit*>("OrderNumberTextBox")->text(), typed);
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextNoSuchOrderNumber) + "5");
    EXPECT_EQ(liveOrders(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(liveTrades(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(m_charts.calls().empty());
    EXPECT_EQ(m_valuations, 0);
  }
  // Corrected, it deletes and closes.
  m_dialog->findChild<QLineEdit*>("OrderNumberTextBox")->setText("5");
  m_dialog->findChild<QPushButton*>("CommandOK")->click();
  EXPECT_EQ(liveOrders(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(dialog(), nullptr);
}

}  // namespace
}  // namespace kesto
