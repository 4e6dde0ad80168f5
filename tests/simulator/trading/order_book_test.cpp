/*
 * Checks the order book itself, below the request functions: storing and clearing rows, rendering
 * the two lists, queueing market requests and the limit of 200 numbers. Rows are reached by their
 * order number, and the lists run only up to OrderCounter, so a test raises the counter before it
 * stores or renders. The rendered texts are compared whole, line breaks and trailing blanks
 * included.
 */
#include "simulator/trading/order_book.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dates/julian_date.h"
#include "simulator/files/language_table.h"
#include "simulator/trading/order_engine.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

// Fills in side and type as texts only. The codes are left unset, so those a test reads back from
// the book come from storing the order.
PendingOrder order(std::int32_t number, std::int32_t contracts, const char* side, const char* type,
                   double limit, double stop, const char* oco = "") {
  PendingOrder row;
  row.Contracts = contracts;
  row.Side = side;
  row.OrderNumber = number;
  row.LimitPrice = limit;
  row.StopPrice = stop;
  row.OcoMark = oco;
  row.OrderType = type;
  return row;
}

class OrderBookTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }

  void store(const PendingOrder& row) {
    // Raises the counter to the row's number but never lowers it, so storing a lower number later
    // hides no row from the lists.
    m_book.OrderCounter = std::max(m_book.OrderCounter, row.OrderNumber);
    StorePendingOrder(m_book, row, "ES");
  }

  TradeBook m_book;
};

TEST_F(OrderBookTest, PendingListListsTheFourTypesByteForByte) {
  store(order(1, 2, "Buy", "Lmt", 99.5, 0, "OCO"));
  store(order(2, 2, "Sell", "Stop", 0, 98.75));
  store(order(3, 1, "Buy", "StopLmt", 100, 100.75));
  store(order(4, 3, "Sell", "MIT", 101.25, 999999));
  store(order(5, 1, "Buy", "Xyz", 100, 0));  // live, but of no listed type
  store(order(6, 1, "Buy", "Lmt", 90, 0));
  // The cleared row loses its type and prices but keeps its number, and it drops out of the list
  // although the counter still covers it.
  ClearOrderRow(m_book, 6);
  RenderPendingList(m_book, "ES");

  // Each line starts with its line break and ends with type, blank and mark, so an order without a
  // mark ends in a blank. A stop-limit line gives the stop of 100.75 first and then the limit of
  // 100 between two language texts.
  const std::string expected =
      "\r\n1.    Buy 2 ES @ 99.5 Lmt OCO"
      "\r\n2.    Sell 2 ES @ 98.75 Stop "
      "\r\n3.    Buy 1 ES @ 100.75" +
      Lexo_RTString(1272) + "100" + Lexo_RTString(1274) +
      " "
      "\r\n4.    Sell 3 ES @ 101.25 MIT ";
  EXPECT_EQ(m_book.PendingListText, expected);
  EXPECT_TRUE(m_book.pendingOrders.row(5).isLive());
  const PendingOrder& cleared = m_book.pendingOrders.row(6);
  EXPECT_EQ(cleared.OrderNumber, 6);
  EXPECT_EQ(cleared.OrderType, "");
  EXPECT_EQ(cleared.LimitPrice, 0.0);
}

TEST_F(OrderBookTest, ExecutedListShowsLiveFillsNewestFirst) {
  // A fill stored at 9:31:00 is listed as 9:31:01.
  const double fillTime = platform::ToJulianDate(2012, 3, 9, 9, 31, 0);
  // With the counter at 4, numbers 2 and 4 have no fill and are skipped, and number 5 is out of
  // reach.
  m_book.OrderCounter = 4;
  StoreExecutedTrade(m_book, 1, fillTime, "Buy", 2, 99.5, -1);
  StoreExecutedTrade(m_book, 3, fillTime, "Sell", 1, 100.25, 1);
  StoreExecutedTrade(m_book, 5, fillTime, "Sell", 1, 101, 1);  // beyond OrderCounter
  RenderExecutedList(m_book, "ES");
  EXPECT_EQ(m_book.ExecutedListText,
            "\r\n3.    3/9/2012 9:31:01 AM Sell 1 ES @ 100.25"
            "\r\n1.    3/9/2012 9:31:01 AM Buy 2 ES @ 99.5");
  EXPECT_EQ(m_book.executedTrades.row(3).TradeNumber, 3);
  EXPECT_EQ(m_book.executedTrades.row(1).Direction, -1);
}

TEST_F(OrderBookTest, ListsAreEmptyBeforeTheFirstNumber) {
  RenderPendingList(m_book, "ES");
  RenderExecutedList(m_book, "ES");
  EXPECT_EQ(m_book.PendingListText, "");
  EXPECT_EQ(m_book.ExecutedListText, "");
}

TEST_F(OrderBookTest, OrdersAndRequestsUseNumbersUpTo200) {
  struct Case {
    std::int32_t orderCounter;
    std::int32_t count;
    bool room;
  };
  // There is room as long as counter plus count is at most 200: 199 + 1 just fits, 199 + 2 does
  // not.
  const Case cases[] = {{0, 1, true},   {199, 1, true},  {200, 1, false},
                        {198, 2, true}, {199, 2, false}, {201, 1, false}};
  for (const Case& c : cases) {
    m_book.OrderCounter = c.orderCounter;
    EXPECT_EQ(HasRoomForOrders(m_book, c.count), c.room) << c.orderCounter << " + " << c.count;
  }
}

TEST_F(OrderBookTest, AMarketRequestBeyond200IsRefusedWithAMessage) {
  m_book.OrderCounter = 199;
  EXPECT_EQ(QueueMarketRequest(m_book, "Buy", 1), 200);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_EQ(QueueMarketRequest(m_book, "Sell", 1), 0);
  EXPECT_EQ(m_book.OrderCounter, 200);
  // The refused sell left nothing in the queue; only the buy under number 200 waits there.
  EXPECT_EQ(m_book.PendingFills.size(), 1u);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextOrderBookFull));
}

TEST_F(OrderBookTest, StoringAnOrderBeyond200IsAnUnexpectedError) {
  // Unlike a market request, storing gives no polite refusal: number 201 ends the program, so
  // callers have to check for room first.
  m_book.OrderCounter = 201;
  EXPECT_THROW(StorePendingOrder(m_book, order(201, 1, "Buy", "Lmt", 100, 0), "ES"),
               platform::ProgramEnded);
  EXPECT_FALSE(m_book.pendingOrders.row(201).isLive());
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_NE(m_services.messages()[1].text.find("72"), std::string::npos);
}

// The engine tests a stored order by its side and type codes; the row and its
// journal keep the texts beside them.
TEST_F(OrderBookTest, AStoredOrderCarriesTheCodesOfItsSideAndType) {
  // The codes match the exact spelling. "buy" and "lmt" in lower case are stored with their texts
  // unchanged, but both codes become None.
  const struct {
    const char* side;
    const char* type;
    OrderSide sideCode;
    RestingOrderType typeCode;
  } cases[] = {
      {"Buy", "Lmt", OrderSide::Buy, RestingOrderType::Limit},
      {"Sell", "Stop", OrderSide::Sell, RestingOrderType::Stop},
      {"Buy", "StopLmt", OrderSide::Buy, RestingOrderType::StopLimit},
      {"Sell", "MIT", OrderSide::Sell, RestingOrderType::MarketIfTouched},
      {"buy", "lmt", OrderSide::None, RestingOrderType::None},
  };
  std::int32_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.side) + " " + c.type);
    store(order(++number, 1, c.side, c.type, 100, 100));
    const PendingOrder& row = m_book.pendingOrders.row(number);
    EXPECT_EQ(row.Side, c.side);
    EXPECT_EQ(row.OrderType, c.type);
    EXPECT_EQ(row.SideCode, c.sideCode);
    EXPECT_EQ(row.TypeCode, c.typeCode);
    // The journal keeps its own record of the order as placed, and that must carry the same codes
    // as the row.
    EXPECT_EQ(m_book.orderJournal.row(number).Placed.SideCode, c.sideCode);
    EXPECT_EQ(m_book.orderJournal.row(number).Placed.TypeCode, c.typeCode);
  }
}

}  // namespace
}  // namespace kesto
