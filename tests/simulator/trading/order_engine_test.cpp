/*
 * Drives an order engine tick by tick over a small quote table and checks which orders fill, when,
 * at what price, and what the charts are told. The fixture stores orders straight in the program's
 * trade book; enterTick() then sets the quote and clock, and the test runs the engine, either
 * through RunTick() or through its separate trigger, match and fill steps. Results are read back
 * from the pending and executed tables, both looked up by order number, and from the one call log
 * the recording charts share. Buys count as negative and sells as positive, in fill directions and
 * net positions alike.
 */
#include "simulator/trading/order_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/files/language_table.h"
#include "simulator/trading/order_book.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using testing::ChartCall;
namespace tl = plotvane::typelib;

struct Quote {
  double bid;
  double ask;
};

// The quote of the up minute 100/101/99/100.5 with a tick of 0.25, ticks 1 to 10.
const Quote kUpMinute[] = {{100, 100.25}, {99.25, 99.5},  {100.5, 100.75}, {99.75, 100},
                           {100.75, 101}, {99.5, 99.75},  {100.25, 100.5}, {99, 99.25},
                           {99.75, 100},  {100.25, 100.5}};

constexpr double kMinuteDate = 2455995.0;

class OrderEngineTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    m_program.Instrument.Symbol = "ES";
    m_program.Instrument.UnitName = "contracts";
    m_charts.chart(1).setRecordCount(37);
  }

  // Stores an order under the next number, placed before tick 2.
  std::int32_t place(const char* side, const char* type, double limit, double stop,
                     const char* oco = "") {
    PendingOrder row;
    row.Contracts = 2;
    row.Side = side;
    // The counter is raised before it is used, so a fresh book numbers its first order 1; expected
    // marker keys such as " 1" rest on this.
    row.OrderNumber = ++m_program.Trades.OrderCounter;
    row.LimitPrice = limit;
    row.StopPrice = stop;
    row.OcoMark = oco;
    row.OrderType = type;
    row.PlacedAtTick = 1;
    // The order belongs to tick 1, so tick 2 is the first that may fill it, and the tests start
    // their ticks there.
    row.FirstExaminedTick = 2;
    StorePendingOrder(m_program.Trades, row, "ES");
    return row.OrderNumber;
  }

  // Sets the quote and the clock of `tick` of the up minute; each tick is dated
  // by its number so that a fill tells its tick.
  void enterTick(int tick) {
    // `tick` must lie between 1 and 10, the entries of the table. Only the session changes here;
    // the engine acts when the test runs it.
    SessionState& session = m_program.Session;
    session.TickCounter = tick;
    session.CurrentBid = kUpMinute[tick - 1].bid;
    session.CurrentAsk = kUpMinute[tick - 1].ask;
    session.CurrentTickTime = kMinuteDate + tick;
  }

  // An execution keeps the number of its order, so the value returned by place() or
  // QueueMarketRequest() also finds the trade.
  const ExecutedTrade& trade(std::int32_t number) {
    return m_program.Trades.executedTrades.row(number);
  }

  Program m_program;
  testing::RecordingCharts m_charts;
  // Must stay below m_program and m_charts: members are built in declaration order, and this
  // initializer uses both.
  OrderEngine m_engine{m_program, m_charts.set()};
};

TEST_F(OrderEngineTest, EachTypeTriggersAndFillsAtTheTicksQuote) {
  struct Case {
    const char* name;
    const char* side;
    const char* type;
    double limit;
    double stop;
    int triggerTick;
    int fillTick;
    double fillPrice;
  };
  // The price a type does not need is 0 or 999999, on the side that each quote of the minute
  // satisfies. A stop limit needs two moves: the buy is triggered by the ask of 100.75 on tick 3,
  // then waits for the ask to come back to its limit of 100 on tick 4.
  const Case cases[] = {
      {"buy limit at the ask", "Buy", "Lmt", 99.5, 0, 2, 2, 99.5},
      {"buy limit below the ask", "Buy", "Lmt", 99.4, 0, 2, 8, 99.25},
      {"sell limit", "Sell", "Lmt", 100.75, 999999, 2, 5, 100.75},
      {"buy stop", "Buy", "Stop", 999999, 100.75, 3, 3, 100.75},
      {"sell stop", "Sell", "Stop", 0, 99.5, 2, 2, 99.25},
      {"buy stop limit", "Buy", "StopLmt", 100, 100.75, 3, 4, 100},
      {"sell stop limit", "Sell", "StopLmt", 100.25, 99.5, 2, 3, 100.5},
      {"buy market if touched", "Buy", "MIT", 99.5, 0, 2, 2, 99.5},
      {"sell market if touched", "Sell", "MIT", 100.75, 999999, 2, 5, 100.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new book restarts the numbering and drops the trade of the case before.
    m_program.Trades = TradeBook{};
    const std::int32_t number = place(c.side, c.type, c.limit, c.stop);
    int triggeredAt = 0;
    for (int tick = 2; tick <= 10; ++tick) {
      enterTick(tick);
      m_engine.TriggerStopOrders();
      const PendingOrder& row = m_program.Trades.pendingOrders.row(number);
      // Read between triggering and matching, because an order can do both on one tick: the first
      // buy limit is triggered and filled on tick 2, after which its row is no longer live. The
      // zero test keeps the earliest tick.
      if (triggeredAt == 0 && row.isLive() && row.Triggered) triggeredAt = tick;
      m_engine.MatchTriggeredOrders();
      m_engine.ExecutePendingFill();
    }
    EXPECT_EQ(triggeredAt, c.triggerTick);
    ASSERT_TRUE(trade(number).isLive());
    // Whole day numbers of this size are exact in a double, so the stamps can be compared for
    // equality: a fill on tick 8 reads 2455995 + 8.
    EXPECT_EQ(trade(number).FillTime, kMinuteDate + c.fillTick);
    EXPECT_EQ(trade(number).FillPrice, c.fillPrice);
    EXPECT_EQ(trade(number).Side, c.side);
    EXPECT_EQ(trade(number).Contracts, 2);
    EXPECT_EQ(trade(number).Direction, std::string(c.side) == "Buy" ? -1 : 1);
    EXPECT_FALSE(m_program.Trades.pendingOrders.row(number).isLive());
  }
}

// Only the first order carries the mark, and its partner is the order with the next number, so the
// cancelling has to work from either end. The order priced at 90 cannot be reached by tick 2's
// quote of 99.25/99.5; it can leave the pending table only through its partner's fill.
TEST_F(OrderEngineTest, AFillCancelsItsOneCancelsOtherPartner) {
  struct Case {
    const char* filled;
    bool firstFills;
  };
  for (const Case& c : {Case{"first of the pair", true}, Case{"second of the pair", false}}) {
    SCOPED_TRACE(c.filled);
    m_program.Trades = TradeBook{};
    const std::int32_t first =
        c.firstFills ? place("Buy", "Lmt", 99.5, 0, "OCO") : place("Buy", "Lmt", 90, 0, "OCO");
    const std::int32_t second =
        c.firstFills ? place("Sell", "Stop", 0, 90) : place("Sell", "Stop", 0, 99.5);
    enterTick(2);
    m_engine.RunTick();
    EXPECT_EQ(trade(first).isLive(), c.firstFills);
    EXPECT_EQ(trade(second).isLive(), !c.firstFills);
    EXPECT_FALSE(m_program.Trades.pendingOrders.row(first).isLive());
    EXPECT_FALSE(m_program.Trades.pendingOrders.row(second).isLive());
    EXPECT_EQ(m_program.Trades.PendingListText, "");
  }
}

TEST_F(OrderEngineTest, EveryExecutionDueOnATickFillsUnderItsOwnNumberInNumberOrder) {
  const std::int32_t limit = place("Buy", "Lmt", 99.5, 0);
  const std::int32_t stop = place("Sell", "Stop", 0, 99.5);
  // Market requests draw on the same counter as stored orders, hence 3 after orders 1 and 2.
  const std::int32_t request = QueueMarketRequest(m_program.Trades, "Buy", 3);
  ASSERT_EQ(request, 3);
  enterTick(2);
  m_engine.RunTick();

  EXPECT_EQ(trade(limit).FillPrice, 99.5);
  EXPECT_EQ(trade(stop).FillPrice, 99.25);
  EXPECT_EQ(trade(request).FillPrice, 99.5);
  EXPECT_EQ(trade(request).Contracts, 3);
  std::vector<std::string> markerOrder;
  // One marker is added for each fill, so the keys in the log show the order in which the fills
  // were carried out.
  for (const ChartCall& call : m_charts.callsTo("AddSymbolObject"))
    markerOrder.push_back(call.name);
  EXPECT_EQ(markerOrder, (std::vector<std::string>{" 1", " 2", " 3"}));
  EXPECT_TRUE(m_program.Trades.PendingFills.empty());
  // Bought 2, sold 2 and bought 3 leave a long position of 3, written as -3.
  EXPECT_EQ(LiveNetPosition(m_program.Trades), -2 + 2 - 3);
}

TEST_F(OrderEngineTest, AFillAppendsToTheFourChartsAndMarksChart1) {
  m_program.Setup.ShowLastSymbolOnly = 1;
  // With only the last marker shown, the first fill has to remove this key although no fill of
  // this test created it.
  m_program.Trades.LastMarkerKey = " 9";  // from the session before
  place("Buy", "Lmt", 99.5, 0);
  place("Sell", "Lmt", 100.75, 999999);
  // The buy meets the ask of 99.5 on tick 2 and the sell meets the bid of 100.75 on tick 5; ticks
  // 3 and 4 must leave no calls in the log.
  for (int tick = 2; tick <= 5; ++tick) {
    enterTick(tick);
    m_engine.RunTick();
  }
  const std::string bought =
      Lexo_RTString(kTextMarkerBought) + "2" + Lexo_RTString(kTextMarkerAt) + "99.5";
  const std::string sold =
      Lexo_RTString(kTextMarkerSold) + "2" + Lexo_RTString(kTextMarkerAt) + "100.75";
  const std::vector<ChartCall> expected = {
      ChartCall::appendTick(1, "ES.close", kMinuteDate + 2, 99.5),
      ChartCall::appendTick(2, "ES.close", kMinuteDate + 2, 99.5),
      ChartCall::appendTick(3, "ES.close", kMinuteDate + 2, 99.5),
      ChartCall::appendTick(4, "ES.close", kMinuteDate + 2, 99.5),
      ChartCall::removeSymbol(1, " 9"),
      ChartCall::addSymbol(1, 0, 99.5, 37, tl::soBuySymbolObject, " 1", bought),
      ChartCall::selectable(1, tl::otBuySymbolObject, " 1", false),
      ChartCall::appendTick(1, "ES.close", kMinuteDate + 5, 100.75),
      ChartCall::appendTick(2, "ES.close", kMinuteDate + 5, 100.75),
      ChartCall::appendTick(3, "ES.close", kMinuteDate + 5, 100.75),
      ChartCall::appendTick(4, "ES.close", kMinuteDate + 5, 100.75),
      ChartCall::removeSymbol(1, " 1"),
      ChartCall::addSymbol(1, 0, 100.75, 37, tl::soSellSymbolObject, " 2", sold),
      ChartCall::selectable(1, tl::otSellSymbolObject, " 2", false),
  };
  // The whole log is compared, so the order counts: the price goes to charts 1 to 4, then the old
  // marker leaves chart 1, then the new one is added and made unselectable. The 37 is the record
  // count given to chart 1 in SetUp().
  EXPECT_EQ(m_charts.calls(), expected);
  EXPECT_EQ(m_program.Trades.LastMarkerKey, " 2");
  EXPECT_EQ(m_program.Trades.LastFillPrice, 100.75);
  EXPECT_EQ(m_program.Trades.LastFillDirection, 1);
  EXPECT_NE(m_program.Trades.ExecutedListText.find("2.    "), std::string::npos);
}

TEST_F(OrderEngineTest, TheDayEndCloseFlattensUnderTheNextNumberEvenAfter200) {
  struct Case {
    const char* side;
    std::int32_t contracts;
    int closeText;
    const char* closeSide;
    double closePrice;
  };
  const Case cases[] = {{"Buy", 3, kTextDayEndCloseLong, "Sell", 100.25},
                        {"Sell", 2, kTextDayEndCloseShort, "Buy", 100.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    m_program.Trades = TradeBook{};
    // Messages are kept outside the trade book, so the new book does not remove those of the first
    // case.
    m_services.clearMessages();
    // The opening request becomes order 200 and the close order 201. Tick 10 quotes 100.25/100.5,
    // so the long position is sold at the bid of 100.25 and the short one bought back at the ask
    // of 100.5.
    m_program.Trades.OrderCounter = 199;
    QueueMarketRequest(m_program.Trades, c.side, c.contracts);
    enterTick(2);
    m_engine.RunTick();
    enterTick(10);
    m_engine.CloseAllAtDayEnd();
    // RunTick() is not called after the close, so the test carries out the fill step itself.
    m_engine.ExecutePendingFill();
    const ExecutedTrade& close = trade(201);
    EXPECT_EQ(close.Side, c.closeSide);
    EXPECT_EQ(close.Contracts, c.contracts);
    EXPECT_EQ(close.FillPrice, c.closePrice);
    EXPECT_EQ(m_program.Trades.OrderCounter, 201);
    EXPECT_EQ(LiveNetPosition(m_program.Trades), 0);
    ASSERT_EQ(m_services.messages().size(), 1u);
    // The word "contracts" comes from the instrument's UnitName set in SetUp().
    EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextDayEndCloseLead) +
                                                 std::to_string(c.contracts) + " contracts" +
                                                 Lexo_RTString(c.closeText));
  }
}

TEST_F(OrderEngineTest, TheDayEndCloseDoesNothingWhenFlat) {
  m_engine.CloseAllAtDayEnd();
  EXPECT_EQ(m_program.Trades.OrderCounter, 0);
  EXPECT_TRUE(m_program.Trades.PendingFills.empty());
  EXPECT_TRUE(m_services.messages().empty());
}

// The sell is queued but no tick has run since, so the live position stays at -4 while the one
// with due fills is already -4 + 1 = -3.
TEST_F(OrderEngineTest, APositionCountsTheExecutionsDue) {
  QueueMarketRequest(m_program.Trades, "Buy", 4);
  enterTick(2);
  m_engine.RunTick();
  QueueMarketRequest(m_program.Trades, "Sell", 1);
  EXPECT_EQ(LiveNetPosition(m_program.Trades), -4);
  EXPECT_EQ(PositionWithDueFills(m_program.Trades), -3);
}

TEST_F(OrderEngineTest, CancellingAndDeletingClearRowsAndMarkers) {
  const std::int32_t single = place("Buy", "Lmt", 90, 0);
  m_engine.CancelOrderWithPartner(single + 5);  // not live: nothing but a new list
  EXPECT_TRUE(m_program.Trades.pendingOrders.row(single).isLive());
  m_engine.CancelOrderWithPartner(single);
  EXPECT_FALSE(m_program.Trades.pendingOrders.row(single).isLive());

  // The cancelled order's number is not given out again, so this one is number 2 and its marker
  // key " 2".
  const std::int32_t filled = place("Buy", "Lmt", 99.5, 0);
  enterTick(2);
  m_engine.RunTick();
  m_charts.clear();
  m_engine.DeleteExecutedTrade(filled);
  EXPECT_FALSE(trade(filled).isLive());
  // Deleting ends the trade's live state but leaves its number in the row.
  EXPECT_EQ(trade(filled).TradeNumber, filled);
  EXPECT_EQ(m_charts.calls(), (std::vector<ChartCall>{ChartCall::removeSymbol(1, " 2")}));
  EXPECT_EQ(m_program.Trades.ExecutedListText, "");
}

TEST_F(OrderEngineTest, AFastForwardExaminesAnOrderOnlyFromItsFirstLiveTick) {
  SessionState& session = m_program.Session;
  session.FastForwardTarget = 50;
  const std::int32_t number = place("Sell", "Stop", 0, 100);
  // Replaces the 2 set by place(). The bid of 99 is below the stop of 100 on each tick run here,
  // so the tick number alone holds the order back: 20 and 29 leave it pending, 30 fills it.
  m_program.Trades.pendingOrders.row(number).FirstExaminedTick = 30;
  session.CurrentBid = 99;
  session.CurrentAsk = 99.25;
  for (std::int32_t tick : {20, 29}) {
    session.TickCounter = tick;
    m_engine.RunTick();
    EXPECT_TRUE(m_program.Trades.pendingOrders.row(number).isLive()) << tick;
  }
  session.TickCounter = 30;
  m_engine.RunTick();
  EXPECT_TRUE(trade(number).isLive());
}

// While the loop is active the current tick is already under way, so an order placed at 14 is
// first examined at 15. While paused the resume tick decides, whether it equals the counter or is
// one ahead.
TEST(FirstExaminableTick, NextTickInAWaitResumePointWhilePaused) {
  SessionState session;
  session.TickCounter = 14;
  session.ResumeTick = 14;
  session.LoopActive = true;
  EXPECT_EQ(FirstExaminableTick(session), 15);
  session.LoopActive = false;
  EXPECT_EQ(FirstExaminableTick(session), 14);
  session.ResumeTick = 15;  // after a bar step
  EXPECT_EQ(FirstExaminableTick(session), 15);
}

}  // namespace
}  // namespace kesto
