/*
 * Checks how an account's fills and the current quote become money figures, display texts and
 * colours. Each test starts from a fresh futures account quoted at 101 to 102, books its fills and
 * then asks for the figures. Valuation reads the book, quote and setup at the moment of the call,
 * so these must be in place first. One test compares raw amounts instead of texts, and the clock
 * text is checked without an account.
 */
#include "simulator/trading/account_valuation.h"

#include <gtest/gtest.h>

#include "platform/dates/julian_date.h"
#include "simulator/files/language_table.h"
#include "tests/simulator/trading/futures_account.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using testing::kGain;
using testing::kLoss;

class AccountValuationTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    testing::setFuturesAccount(m_program);
    quote(101, 102);
  }

  void quote(double bid, double ask) {
    m_program.Session.CurrentBid = bid;
    m_program.Session.CurrentAsk = ask;
    m_program.Session.CurrentLast = bid;
  }

  // Books a fill under the next order number, which is also its row. Buys have direction -1 and
  // sales 1, so buying 2 moves the net position to -2.
  void fill(const char* side, std::int32_t contracts, double price) {
    TradeBook& book = m_program.Trades;
    const std::int32_t number = ++book.OrderCounter;
    const std::int32_t direction = std::string(side) == "Buy" ? -1 : 1;
    book.executedTrades.row(number) =
        ExecutedTrade{2455995.0, side, price, contracts, direction, number};
  }

  AccountDisplays value(std::string_view quantity = "2") {
    return ValueAndDescribeAccount(m_program, quantity);
  }

  Program m_program;
};

// The gain is 1 point * 2 contracts * 50 = 100. The purchase cost 10000, so the trade value is
// 10000 - 100 = 9900 and the margin 0.05 * 10000 - 100 = 400.
TEST_F(AccountValuationTest, OpenLongPositionIsValuedAtTheBid) {
  fill("Buy", 2, 100);
  const AccountDisplays d = value();
  EXPECT_EQ(d.CurrentValueDisplay, "100");
  EXPECT_EQ(d.AccountBalanceDisplay, "50100");
  EXPECT_EQ(d.PercentageReturnDisplay, "0.2");
  EXPECT_EQ(d.currentMarginDisplay, "400");
  EXPECT_EQ(d.TotalValueDisplay, "9900");
  EXPECT_EQ(d.LongDisplay, "2");
  EXPECT_EQ(d.CommissionDisplay, "0");
  EXPECT_EQ(d.CurrentTicksDisplay, "8");
  EXPECT_EQ(d.currentMarginBackColor, kGain);
  EXPECT_EQ(d.CurrentValueBackColor, kGain);
  // The book keeps a long position negative; only the display shows it as 2.
  EXPECT_EQ(m_program.Trades.Account.NetPosition, -2);
}

// With no position left the 5 % part is gone, and the margin is 0 - 300.
TEST_F(AccountValuationTest, FlatAfterARoundTripTheMarginIsTheNegativeProfit) {
  fill("Buy", 2, 100);
  fill("Sell", 2, 103);
  const AccountDisplays d = value();
  EXPECT_EQ(d.CurrentValueDisplay, "300");
  EXPECT_EQ(d.currentMarginDisplay, "-300");
  EXPECT_EQ(d.TotalValueDisplay, "0");
  EXPECT_EQ(d.LongDisplay, "0");
  EXPECT_EQ(m_program.Trades.Account.NetPosition, 0);
}

TEST_F(AccountValuationTest, TradeValueAndMarginKeepTheCashFlowsOfClosedRoundTrips) {
  // S = -100 + 110 - 105 = -95 with a point value of 1.
  m_program.Instrument.PointValue = Decimal8::whole(1);
  m_program.Instrument.TickValue = 0.01;
  quote(104, 105);
  fill("Buy", 1, 100);
  fill("Sell", 1, 110);
  fill("Buy", 1, 105);
  const AccountFigures f =
      ValueAccount(m_program.Trades, m_program.Session, m_program.Instrument, m_program.Setup);
  EXPECT_EQ(f.NetPosition, -1);
  EXPECT_DOUBLE_EQ(f.ProfitLoss.amount(), 9);  // -95 + 104
  // The base is 95, not the last purchase's 105, because the 10 earned earlier stays in the sum:
  // 95 - 9 = 86, and the margin is 4.75 - 9 = -4.25.
  EXPECT_DOUBLE_EQ(f.TradeValue.amount(), 95 - 9);
  EXPECT_DOUBLE_EQ(f.MarginRequired.amount(), 0.05 * 95 - 9);
}

// Closing at the ask of 102 costs 1 point * 50 more than the sale brought in, and -50 is -0.1 % of
// 50000.
TEST_F(AccountValuationTest, ShortPositionIsValuedAtTheAskAndShowsTheSpreadAsALoss) {
  fill("Sell", 1, 101);  // sold at the bid
  const AccountDisplays d = value();
  EXPECT_EQ(d.CurrentValueDisplay, "-50");
  EXPECT_EQ(d.LongDisplay, "-1");
  EXPECT_EQ(d.CurrentValueBackColor, kLoss);
  EXPECT_EQ(d.PercentageReturnDisplay, "-0.1");
}

// Only row 1 counts: 2.5 + 2 * 1.25 = 5 of commission, which leaves 95 of the gain of 100.
TEST_F(AccountValuationTest, CommissionsCountAndDeletedOrUnfilledRowsDoNot) {
  m_program.Setup.CommissionPerTrade = 2.5;
  m_program.Setup.CommissionPerContract = 1.25;
  fill("Buy", 2, 100);
  fill("Buy", 3, 100);
  m_program.Trades.executedTrades.row(2) = ExecutedTrade{};  // deleted: its number only
  m_program.Trades.executedTrades.row(2).TradeNumber = 2;
  m_program.Trades.OrderCounter = 3;  // order 3 never filled
  const AccountDisplays d = value();
  EXPECT_EQ(d.CommissionDisplay, "5");
  EXPECT_EQ(d.CurrentValueDisplay, "95");
  EXPECT_EQ(d.LongDisplay, "2");
}

TEST_F(AccountValuationTest, WithNoFillEveryFigureIsZeroAndBothColoursGain) {
  const AccountDisplays d = value();
  for (const std::string* text :
       {&d.CurrentValueDisplay, &d.currentMarginDisplay, &d.TotalValueDisplay, &d.LongDisplay,
        &d.CommissionDisplay, &d.PercentageReturnDisplay, &d.CurrentTicksDisplay}) {
    EXPECT_EQ(*text, "0");
  }
  EXPECT_EQ(d.AccountBalanceDisplay, "50000");
  EXPECT_EQ(d.currentMarginBackColor, kGain);
  EXPECT_EQ(d.CurrentValueBackColor, kGain);
}

// The balance includes the open gain of 100. A margin equal to it still shows gain; 400 against
// 399.99 is a loss.
TEST_F(AccountValuationTest, MarginAboveTheBalanceShowsTheLossColour) {
  m_program.Setup.StartingBalance = 300;
  fill("Buy", 2, 100);  // margin 400 against a balance of 400
  EXPECT_EQ(value().currentMarginBackColor, kGain);
  m_program.Setup.StartingBalance = 299.99;
  EXPECT_EQ(value().currentMarginBackColor, kLoss);
}

// A percentage of 0 has no meaning, so the return shows 0 without a message while the balance
// still takes in the gain.
TEST_F(AccountValuationTest, NoStartingBalanceShowsAReturnOfZeroAndGoesOn) {
  m_program.Setup.StartingBalance = 0;
  fill("Buy", 2, 100);
  const AccountDisplays d = value();
  EXPECT_EQ(d.PercentageReturnDisplay, "0");
  EXPECT_EQ(d.AccountBalanceDisplay, "100");
  EXPECT_TRUE(m_services.messages().empty());
}

// The return lies halfway between 0 and -0.01, where rounding halves to even would show 0.
TEST_F(AccountValuationTest, NegativeReturnRoundsAwayFromZero) {
  m_program.Instrument.PointValue = Decimal8::whole(1);
  quote(99.9975, 100.0025);
  fill("Buy", 1, 100);  // a loss of 0.0025: -0.005 %
  m_program.Setup.StartingBalance = 50;
  EXPECT_EQ(value().PercentageReturnDisplay, "-0.01");
}

TEST_F(AccountValuationTest, QuoteAmountAndClockOfTheQuoteWindow) {
  quote(100.1234564, 100.25);
  // Set after quote(), which makes the last price equal to the bid.
  m_program.Session.CurrentLast = 100.1234566;
  m_program.Session.CurrentTickTime = platform::ToJulianDate(2012, 3, 5, 9, 5, 0);
  const AccountDisplays d = value("3 contracts");
  EXPECT_EQ(d.CurrentValueBidDisplay, "100.123456");
  EXPECT_EQ(d.CurrentValueLastDisplay, "100.123457");
  EXPECT_EQ(d.CurrentValueAskDisplay, "100.25");
  // The mid, times 3 contracts and 50: 15028.009...; up to whole cents.
  EXPECT_EQ(d.Value, "15028.01");
  EXPECT_EQ(d.TimeBox, " 9:05");
  // A quantity box that does not start with a number counts as none.
  EXPECT_EQ(value("x3").Value, "0");
}

TEST(ClockTextTest, BlankBeforeTheHourAndTwoDigitMinutes) {
  EXPECT_EQ(ClockText(platform::ToJulianDate(2012, 3, 5, 9, 5, 0)), " 9:05");
  EXPECT_EQ(ClockText(platform::ToJulianDate(2012, 3, 5, 16, 0, 0)), " 16:00");
  EXPECT_EQ(ClockText(platform::ToJulianDate(2012, 3, 5, 0, 59, 0)), " 0:59");
}

}  // namespace
}  // namespace kesto
