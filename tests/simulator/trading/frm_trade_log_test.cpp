/*
 * Checks the trade log windows, from the pure layout function up to loaded windows in an MDI area.
 * The fixture owns that area, and each window test loads its windows into it. One test writes to
 * the program's order book and expects the window's two text boxes to follow; the others compare
 * captions with the language table and try to close the windows.
 */
#include "simulator/trading/frm_trade_log.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPointer>
#include <memory>

#include "simulator/files/daily_trade_log.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/frm_trade_log_daily.h"
#include "simulator/trading/order_book.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

class TradeLogWindowTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    m_area = std::make_unique<QMdiArea>();
    program().Instrument.Symbol = "ES";
    m_area->resize(1200, 800);
  }

  void TearDown() override {
    // The area goes before the base class tears down, because Qt widgets must not outlive their
    // application.
    m_area.reset();
    ShellAppTest::TearDown();
  }

  // Made once the test has its application; its windows go with it.
  std::unique_ptr<QMdiArea> m_area;
};

TEST(ArrangeTradeLogTest, FramesShareTheWidthSideBySide) {
  // In the width of 10000, Frame1 covers 120 to 4918, Frame2 starts 120 further on at 5038 and
  // ends at 9836. A text box is 120 narrower than its frame and ends 120 above its bottom: 240 +
  // 1550 = 1790 of 1910.
  const TradeLogPlaces p = ArrangeTradeLog(10000, 2000);
  EXPECT_EQ(p.Frame1, QRect(120, 0, 4798, 1910));
  EXPECT_EQ(p.Frame2, QRect(5038, 0, 4798, 1910));
  EXPECT_EQ(p.PendingTextBox, QRect(120, 240, 4678, 1550));
  EXPECT_EQ(p.ExecutedTextBox, p.PendingTextBox);
  // Half of an odd width rounds to the even neighbour.
  EXPECT_EQ(ArrangeTradeLog(10005, 2000).Frame1.width(), 4800);
  // The frames share the width less 404: 9601 / 2 = 4800.5 gives 4800 above, and 9611 / 2 = 4805.5
  // gives 4806 here.
  EXPECT_EQ(ArrangeTradeLog(10015, 2000).Frame1.width(), 4806);
}

TEST_F(TradeLogWindowTest, LoadsTenThousandTwipsWideWithItsFramesSideBySide) {
  auto* log = new frm_Trade_Log;
  log->Load(*m_area);
  EXPECT_EQ(log->windowTitle().toStdString(), Lexo_RTString(1066));
  // The caption keeps the trailing space of its language text, so trimming it would fail here.
  EXPECT_EQ(log->windowTitle().back(), ' ');
  EXPECT_EQ(log->findChild<QGroupBox*>("Frame1")->title().toStdString(), Lexo_RTString(1068));
  EXPECT_EQ(log->findChild<QGroupBox*>("Frame2")->title().toStdString(), Lexo_RTString(1070));
  EXPECT_EQ(log->Places().Frame1.width(), 4798);
  EXPECT_EQ(log->Places().Frame2.x(), 5038);
  EXPECT_EQ(log->Places().Frame2.width(), 4798);
}

TEST_F(TradeLogWindowTest, ListsFollowTheOrderBook) {
  auto* log = new frm_Trade_Log;
  log->Load(*m_area);
  TradeBook& book = program().Trades;
  // The lists reach only as far as OrderCounter, so it has to cover numbers 1 and 2 before they
  // are rendered.
  book.OrderCounter = 2;
  PendingOrder order;
  order.Contracts = 2;
  order.Side = "Buy";
  order.OrderNumber = 1;
  order.LimitPrice = 99.5;
  order.OrderType = "Lmt";
  StorePendingOrder(book, order, "ES");
  StoreExecutedTrade(book, 2, 2455995.0, "Sell", 1, 101.25, 1);
  // Storing the pending order has already refreshed its list; the executed list needs this call of
  // its own.
  RenderExecutedList(book, "ES");
  EXPECT_EQ(log->PendingText(), QString::fromStdString(book.PendingListText).replace("\r\n", "\n"));
  EXPECT_TRUE(log->PendingText().contains("1.    Buy 2 ES @ 99.5 Lmt"));
  EXPECT_TRUE(log->ExecutedText().contains("Sell 1 ES @ 101.25"));
}

TEST_F(TradeLogWindowTest, DailyLogCaptionNamesTheLogFile) {
  ResetDailyTradeLog();
  auto* daily = new frm_Trade_Log_Daily(20000, 10000);
  daily->Load(*m_area);
  const std::string caption = daily->windowTitle().toStdString();
  const std::string path = DailyTradeLogPath(folder()).string();
  EXPECT_EQ(caption, Lexo_RTString(1076) + path + ")");
  EXPECT_TRUE(caption.ends_with(".txt)"));
  EXPECT_EQ(daily->Text1(), QString::fromStdString(*LoadDailyTradeLogView()).replace("\r\n", "\n"));
}

TEST_F(TradeLogWindowTest, TheUserClosesNoneOfTheTradingWindows) {
  // A QPointer turns null when its window is destroyed, so a window that vanished too early would
  // not leave a dangling pointer behind.
  std::vector<QPointer<ChildWindow>> windows{
      new frm_Trade_Log, new frm_Trade_Log_Daily(20000, 10000), new frm_stats, new frm_quote};
  m_area->show();
  for (ChildWindow* w : windows) {
    w->Load(*m_area);
    w->show();
  }
  for (ChildWindow* w : windows) {
    EXPECT_FALSE(w->close()) << w->FormName();
    EXPECT_TRUE(w->isVisible()) << w->FormName();
  }
  // This flag is all that changes between the two rounds of close(), so it alone decides whether
  // the windows give way.
  program().ClosingAllowed = true;
  for (ChildWindow* w : windows) EXPECT_TRUE(w->close()) << w->FormName();
}

}  // namespace
}  // namespace kesto
