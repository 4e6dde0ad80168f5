/*
 * Checks the commands that turn a trader's input into orders: market buy and sell, close, and the
 * order ticket. Each test prepares the book and session in m_program, calls a request function,
 * and then looks at the returned number, the executions due, the stored rows and the messages
 * recorded by the scripted services. Market requests wait in PendingFills, while ticket orders
 * become rows of pendingOrders; both draw their numbers from the same OrderCounter. A refusal
 * shows as 0 or false together with a message, and must leave the counter where it was.
 */
#include "simulator/trading/market_requests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/trading/order_book.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

// Sets up a session in which trading is open, at minute 100 of 1 to 500 with a bid of 100 and an
// ask of 100.25. Tests of refusals move away from this state by changing a single part of it, such
// as the minute or the counter.
class MarketRequestsTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    LoadGlobalMessages();
    InstrumentSpec& instrument = m_program.Instrument;
    instrument.Symbol = "ES";
    instrument.UnitName = "contracts";
    instrument.MaxContracts = 1000;
    SessionState& session = m_program.Session;
    session.SessionFirstIndex = 1;
    session.SessionLastIndex = 500;
    session.CurrentMinuteIndex = 100;
    session.CurrentBid = 100;
    session.CurrentAsk = 100.25;
    // Stored orders carry this count as PlacedAtTick, which is why the expected rows below contain
    // 37.
    session.TickCounter = 37;
  }

  // Writes an execution straight into the book, without a request, to give a test its open
  // position. It takes the next order number, so after one fill the first request gets number 2.
  void fill(const char* side, std::int32_t contracts) {
    TradeBook& book = m_program.Trades;
    const std::int32_t number = ++book.OrderCounter;
    // Direction is -1 for a buy and 1 for a sell, and the position is worked out from such rows.
    const std::int32_t direction = std::string(side) == "Buy" ? -1 : 1;
    book.executedTrades.row(number) =
        ExecutedTrade{2455995.0, side, 100, contracts, direction, number};
  }

  // The executions due, as "side contracts #number".
  std::vector<std::string> due() const {
    std::vector<std::string> fills;
    for (const PendingFill& f : m_program.Trades.PendingFills) {
      fills.push_back(f.Side + " " + std::to_string(f.Contracts) + " #" +
                      std::to_string(f.OrderNumber));
    }
    return fills;
  }

  // Gives an empty text when nothing was shown, since back() on an empty list is undefined.
  std::string lastMessage() const {
    return m_services.messages().empty() ? "" : m_services.messages().back().text;
  }

  Program m_program;
};

using Fills = std::vector<std::string>;

TEST_F(MarketRequestsTest, TheLastThreeMinutesOfTheSessionRefuseEveryCommand) {
  struct Case {
    std::int32_t minute;
    bool open;
  };
  // With the session's last index at 500, minute 497 is the last one open: 498, 499 and 500 are
  // the three that refuse.
  for (const Case c : {Case{497, true}, Case{498, false}, Case{499, false}, Case{500, false}}) {
    SCOPED_TRACE(c.minute);
    m_program.Trades = TradeBook{};
    // Close needs a position here, because while flat it returns 0 without a message even in open
    // hours. The buy and sell below cancel each other, so this one contract is what remains to be
    // closed.
    fill("Buy", 1);
    m_services.clearMessages();
    m_program.Session.CurrentMinuteIndex = c.minute;
    EXPECT_EQ(TradingOpen(m_program.Session), c.open);

    EXPECT_EQ(RequestMarketBuy(m_program, "1") != 0, c.open);
    EXPECT_EQ(RequestMarketSell(m_program, "1") != 0, c.open);
    EXPECT_EQ(RequestClosePosition(m_program) != 0, c.open);
    bool ticketShown = false;
    OpenOrderTicket(m_program, [&](const std::string&) { ticketShown = true; });
    EXPECT_EQ(ticketShown, c.open);

    // The refusals stand in the order of the four calls above, and each command has its own text.
    const std::vector<std::string> refusals = {
        globalMessages().MarketBuyRefusalText, globalMessages().MarketSellRefusalText,
        Lexo_RTString(kTextCloseRefused), globalMessages().OrderTicketRefusalText};
    // An assertion rather than an expectation, because the loop below indexes the messages by
    // position.
    ASSERT_EQ(m_services.messages().size(), c.open ? 0u : refusals.size());
    for (std::size_t i = 0; !c.open && i < refusals.size(); ++i) {
      EXPECT_EQ(m_services.messages()[i].text, refusals[i]);
    }
  }
}

TEST_F(MarketRequestsTest, BeforeTheFirstSessionEveryCommandIsRefused) {
  m_program.Session = SessionState{};
  EXPECT_FALSE(TradingOpen(m_program.Session));
  EXPECT_EQ(RequestMarketBuy(m_program, "1"), 0);
  EXPECT_EQ(lastMessage(), globalMessages().MarketBuyRefusalText);
}

TEST_F(MarketRequestsTest, MarketRequestsQueueUnderConsecutiveNumbers) {
  m_program.Trades.OrderCounter = 4;
  EXPECT_EQ(RequestMarketBuy(m_program, "2"), 5);
  EXPECT_EQ(RequestMarketBuy(m_program, "2,5"), 6);  // no decimal comma here: 2
  // Blanks around the quantity are ignored.
  EXPECT_EQ(RequestMarketSell(m_program, " 3 "), 7);
  EXPECT_EQ(due(), (Fills{"Buy 2 #5", "Buy 2 #6", "Sell 3 #7"}));
  EXPECT_EQ(m_program.Trades.OrderCounter, 7);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(MarketRequestsTest, AQuantityOutsideTheLimitsIsRefusedAtTheRequest) {
  const std::string message =
      Lexo_RTString(kTextQuantityLead) + "contracts" + Lexo_RTString(kTextQuantityMax) + "1000";
  // The values lie below 1, above the maximum of 1000, are no number at all, or are too large for
  // a 32-bit count; all of them get the same message.
  for (const char* quantity : {"0", "-1", "1001", "abc", "1e12"}) {
    SCOPED_TRACE(quantity);
    m_services.clearMessages();
    EXPECT_EQ(RequestMarketBuy(m_program, quantity), 0);
    EXPECT_EQ(lastMessage(), message);
  }
  // The maximum itself is accepted, and it gets number 1 because the refused requests took none.
  EXPECT_EQ(RequestMarketSell(m_program, "1000"), 1);
  EXPECT_EQ(m_program.Trades.OrderCounter, 1);
}

TEST_F(MarketRequestsTest, RequestsBeyondTheSessionsNumbersAreRefused) {
  // Number 200 is the last one a session has, so from 199 exactly one request still fits.
  m_program.Trades.OrderCounter = 199;
  EXPECT_EQ(RequestMarketBuy(m_program, "1"), 200);
  EXPECT_EQ(RequestMarketBuy(m_program, "1"), 0);
  EXPECT_EQ(lastMessage(), Lexo_RTString(kTextOrderBookFull));
  EXPECT_EQ(m_program.Trades.OrderCounter, 200);
}

TEST_F(MarketRequestsTest, CloseFlattensThePosition) {
  fill("Buy", 3);
  // The fill holds number 1, so the closing order is number 2, for the whole position and on the
  // opposite side.
  EXPECT_EQ(RequestClosePosition(m_program), 2);
  EXPECT_EQ(due(), (Fills{"Sell 3 #2"}));

  m_program.Trades = TradeBook{};
  fill("Sell", 2);
  EXPECT_EQ(RequestClosePosition(m_program), 2);
  EXPECT_EQ(due(), (Fills{"Buy 2 #2"}));
}

TEST_F(MarketRequestsTest, CloseWhileFlatDoesNothingEvenAfterTheSessionsEnd) {
  EXPECT_EQ(RequestClosePosition(m_program), 0);
  // Minute 500 is past the cut-off, yet no refusal appears: being flat is decided before the
  // trading hours matter.
  m_program.Session.CurrentMinuteIndex = 500;
  EXPECT_EQ(RequestClosePosition(m_program), 0);
  EXPECT_TRUE(due().empty());
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(MarketRequestsTest, CloseCountsTheExecutionsAlreadyDue) {
  fill("Buy", 1);
  RequestMarketSell(m_program, "1");
  EXPECT_EQ(RequestClosePosition(m_program), 0);  // the sell already flattens
  EXPECT_EQ(due(), (Fills{"Sell 1 #2"}));

  // The position is now 1 bought - 1 due to be sold + 4 due to be bought = 4, so the close sells 4
  // under number 4, after the buy's number 3.
  RequestMarketBuy(m_program, "4");
  EXPECT_EQ(RequestClosePosition(m_program), 4);
  EXPECT_EQ(due().back(), "Sell 4 #4");
}

TEST_F(MarketRequestsTest, PlaceOpensTheTicketWithTheInstrumentsFirstQuantity) {
  std::vector<std::string> shown;
  const auto show = [&](const std::string& quantity) { shown.push_back(quantity); };
  OpenOrderTicket(m_program, show);
  // The same instrument marked as a stock opens the ticket with 1000 instead of 1.
  m_program.Instrument.IsStock = true;
  OpenOrderTicket(m_program, show);
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "1000"}));
}

// All three values are the raw texts of the ticket. The stop comes before the limit, and as both
// have the same type, swapped arguments would still compile.
TicketOrderEntry order(bool buy, TicketOrderType type, const char* contracts, const char* stop,
                       const char* limit) {
  return TicketOrderEntry{buy, type, contracts, stop, limit};
}

// Compares field by field so that a failure names the field that differs. The side and type codes
// are not compared, so a wrong code would pass unnoticed here.
void expectRow(const PendingOrder& row, const PendingOrder& expected) {
  EXPECT_EQ(row.Contracts, expected.Contracts);
  EXPECT_EQ(row.Side, expected.Side);
  EXPECT_EQ(row.OrderNumber, expected.OrderNumber);
  EXPECT_EQ(row.LimitPrice, expected.LimitPrice);
  EXPECT_EQ(row.StopPrice, expected.StopPrice);
  EXPECT_EQ(row.OcoMark, expected.OcoMark);
  EXPECT_EQ(row.Triggered, expected.Triggered);
  EXPECT_EQ(row.OrderType, expected.OrderType);
  EXPECT_EQ(row.PlacedAtTick, expected.PlacedAtTick);
}

TEST_F(MarketRequestsTest, AnOcoTicketStoresItsPairUnderConsecutiveNumbers) {
  m_program.Trades.OrderCounter = 4;
  OrderTicketEntry ticket;
  ticket.Oco = true;
  ticket.Order1 = order(true, TicketOrderType::Limit, "2", "0", "99.5");
  // Ticket prices accept a decimal comma: "98,75" is stored as 98.75.
  ticket.Order2 = order(false, TicketOrderType::Stop, "2", "98,75", "0");
  EXPECT_TRUE(SubmitOrderTicket(m_program, ticket));

  const PendingOrderTable& rows = m_program.Trades.pendingOrders;
  // Only the first row of the pair carries the mark; its partner is the row with the next number,
  // 6.
  expectRow(rows.row(5), {2, "Buy", 5, 99.5, 0, "OCO", false, "Lmt", 37, 0});
  expectRow(rows.row(6), {2, "Sell", 6, 0, 98.75, "", false, "Stop", 37, 0});
  EXPECT_EQ(m_program.Trades.OrderCounter, 6);
  EXPECT_NE(m_program.Trades.PendingListText.find("OCO"), std::string::npos);
}

TEST_F(MarketRequestsTest, ASingleOrderCarriesNoMarkAndAWholeQuantity) {
  OrderTicketEntry ticket;
  // In a ticket the comma also counts in the quantity: 2.5 becomes 2 contracts, while the price
  // keeps its fraction as 1234.5.
  ticket.Order1 = order(false, TicketOrderType::MarketIfTouched, "2,5", "0", "1234,5");
  ticket.Order2 = order(true, TicketOrderType::StopLimit, "1", "1", "1");  // not submitted
  EXPECT_TRUE(SubmitOrderTicket(m_program, ticket));
  expectRow(m_program.Trades.pendingOrders.row(1),
            {2, "Sell", 1, 1234.5, 999999, "", false, "MIT", 37, 0});
  EXPECT_EQ(m_program.Trades.OrderCounter, 1);
}

TEST_F(MarketRequestsTest, TicketPricesFollowTheTypeAndSide) {
  struct Case {
    bool buy;
    TicketOrderType type;
    double limit;
    double stop;
  };
  // Every case enters the same stop and limit, yet a price that the type does not use is replaced
  // by 0 or 999999 depending on the side. A buy limit gets a stop of 0 and a sell limit 999999;
  // for stop orders the unused limit is the other way round. Only a stop-limit order keeps both
  // entries.
  const Case cases[] = {
      {true, TicketOrderType::Limit, 99.5, 0},
      {false, TicketOrderType::Limit, 99.5, 999999},
      {true, TicketOrderType::MarketIfTouched, 99.5, 0},
      {false, TicketOrderType::MarketIfTouched, 99.5, 999999},
      {true, TicketOrderType::Stop, 999999, 98.75},
      {false, TicketOrderType::Stop, 0, 98.75},
      {true, TicketOrderType::StopLimit, 99.5, 98.75},
      {false, TicketOrderType::StopLimit, 99.5, 98.75},
  };
  for (const Case& c : cases) {
    const TicketPrices prices = ReadTicketPrices(order(c.buy, c.type, "1", "98,75", "99.5"));
    EXPECT_EQ(prices.LimitPrice, c.limit) << c.buy << static_cast<int>(c.type);
    EXPECT_EQ(prices.StopPrice, c.stop) << c.buy << static_cast<int>(c.type);
  }
}

TEST_F(MarketRequestsTest, StopLimitStopsMustNotHaveBeenPassedAlready) {
  struct Case {
    bool buy;
    const char* stop;
    int ticketOrder;
    std::optional<std::string> refusal;
  };
  const std::string ask = "\r\n" + Lexo_RTString(kTextTheAskIs) + "100.25";
  const std::string bid = "\r\n" + Lexo_RTString(kTextTheBidIs) + "100";
  // A buy stop may equal the ask of 100.25 but not lie below it, and a sell stop may equal the bid
  // of 100 but not lie above it. The refusal quotes the price it was compared with, and its text
  // depends on which order of the ticket failed.
  const Case cases[] = {
      {true, "100.25", 1, std::nullopt},
      {true, "100,24", 1, Lexo_RTString(kTextStopBelowAsk1) + ask},
      {false, "100", 1, std::nullopt},
      {false, "100.01", 1, Lexo_RTString(kTextStopAboveBid1) + bid},
      {true, "100.24", 2, Lexo_RTString(kTextStopBelowAsk2) + ask},
      {false, "100.01", 2, Lexo_RTString(kTextStopAboveBid2) + bid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stop) + " order " + std::to_string(c.ticketOrder));
    m_program.Trades = TradeBook{};
    m_services.clearMessages();
    OrderTicketEntry ticket;
    // To check the second order the ticket must be a pair; its first order keeps its default
    // values, which pass.
    ticket.Oco = c.ticketOrder == 2;
    const TicketOrderEntry checked = order(c.buy, TicketOrderType::StopLimit, "1", c.stop, "100");
    (c.ticketOrder == 1 ? ticket.Order1 : ticket.Order2) = checked;
    EXPECT_EQ(SubmitOrderTicket(m_program, ticket), !c.refusal.has_value());
    if (c.refusal) {
      EXPECT_EQ(lastMessage(), *c.refusal);
      // A pair is refused whole: neither of its orders is stored.
      EXPECT_EQ(m_program.Trades.OrderCounter, 0);
      EXPECT_FALSE(m_program.Trades.pendingOrders.row(1).isLive());
    } else {
      EXPECT_TRUE(m_services.messages().empty());
      EXPECT_EQ(m_program.Trades.OrderCounter, ticket.Oco ? 2 : 1);
    }
  }
}

TEST_F(MarketRequestsTest, TicketQuantitiesAreCheckedAfterRoundingBeforeAnythingIsStored) {
  struct Case {
    const char* quantity;
    bool accepted;
  };
  // "0.4" would store a row of no contracts; "1e99" fits no whole number.
  const Case cases[] = {{"0.4", false},  {"0", false},  {"-5", false},   {"1001", false},
                        {"1e99", false}, {"x", false},  {"1000", true},  {"0.5", false},
                        {"1.5", true},   {"2,5", true}, {"1000.4", true}};
  // Both places in the ticket are tried, because each has its own message text.
  for (const int ticketOrder : {1, 2}) {
    const std::string message =
        Lexo_RTString(kTextQuantityLead) + "contracts" +
        Lexo_RTString(ticketOrder == 1 ? kTextTicketQuantityMax1 : kTextTicketQuantityMax2) +
        "1000";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.quantity) + " in order " + std::to_string(ticketOrder));
      m_program.Trades = TradeBook{};
      m_services.clearMessages();
      OrderTicketEntry ticket;
      ticket.Oco = ticketOrder == 2;
      (ticketOrder == 1 ? ticket.Order1 : ticket.Order2).NoOfContracts = c.quantity;
      // The limits apply to the rounded count: 0.5 becomes 0 and is refused, while 1000.4 becomes
      // 1000 and still fits.
      EXPECT_EQ(SubmitOrderTicket(m_program, ticket), c.accepted);
      if (c.accepted) {
        EXPECT_TRUE(m_services.messages().empty());
        EXPECT_EQ(m_program.Trades.OrderCounter, ticket.Oco ? 2 : 1);
      } else {
        ASSERT_EQ(m_services.messages().size(), 1u);
        EXPECT_EQ(lastMessage(), message);
        // A pair with one bad quantity stores neither order and takes no number.
        EXPECT_EQ(m_program.Trades.OrderCounter, 0);
        EXPECT_FALSE(m_program.Trades.pendingOrders.row(1).isLive());
      }
    }
  }
}

TEST_F(MarketRequestsTest, APairNeedsTwoNumbersBeforeItsFirstOrderIsStored) {
  m_program.Trades.OrderCounter = 199;
  OrderTicketEntry ticket;
  ticket.Oco = true;
  // Only number 200 is left and the pair would need 201 as well, so it is refused as a whole and
  // the counter stays at 199.
  EXPECT_FALSE(SubmitOrderTicket(m_program, ticket));
  EXPECT_EQ(lastMessage(), Lexo_RTString(kTextOrderBookFull));
  EXPECT_EQ(m_program.Trades.OrderCounter, 199);
  EXPECT_FALSE(m_program.Trades.pendingOrders.row(200).isLive());

  ticket.Oco = false;
  // The same ticket as a single order needs just one number and takes the last.
  EXPECT_TRUE(SubmitOrderTicket(m_program, ticket));
  EXPECT_EQ(m_program.Trades.OrderCounter, 200);
}

}  // namespace
}  // namespace kesto
