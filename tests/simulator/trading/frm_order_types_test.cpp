#include "simulator/trading/frm_order_types.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/window_layout.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/market_requests.h"
#include "tests/simulator/trading/futures_account.h"
#include "tests/support/find_control.h"

namespace kesto {
namespace {

using testing::box;
using testing::control;

std::string text(QWidget& window, const char* name) {
  return box(window, name)->text().toStdString();
}

// Leaves a box as Tab does.
void leave(QWidget& window, const char* name) {
  QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(box(window, name), &event);
}

// Types over a box's text key by key, as the user does.
void typeInto(QWidget& window, const char* name, const char* typed) {
  QLineEdit* b = box(window, name);
  b->selectAll();
  for (const char* c = typed; *c != '\0'; ++c) {
    QKeyEvent press(QEvent::KeyPress, static_cast<int>(*c), Qt::NoModifier, QString(QChar(*c)));
    QCoreApplication::sendEvent(b, &press);
  }
}

// Types into a box and leaves it, as tabbing on does.
void typeAndLeave(QWidget& window, const char* name, const char* typed) {
  typeInto(window, name, typed);
  leave(window, name);
}

// The ticket over an E-mini-like contract: bid 100, ask 100.25, a tick of 0.25,
// at most 1000 contracts; opened by the quote window's Place button.
class OrderTicketTest : public testing::FuturesAccountWindowTest {
protected:
  void SetUp() override {
    FuturesAccountWindowTest::SetUp();
    if (HasFatalFailure()) return;
    testing::setEsQuote(program());
    program().Session.TickCounter = 37;
    m_quote = new frm_quote;
    m_quote->Load(*m_area);
  }

  // Presses Place and runs `action` on the open ticket; a ticket that the action
  // leaves open is then cancelled.
  void place(const std::function<void(frm_Order_Types&)>& action) {
    m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
    bool opened = false;
    m_services.onModalDialog([&](platform::ModalDialog& dialog) {
      auto* ticket = dynamic_cast<frm_Order_Types*>(&dialog);
      ASSERT_NE(ticket, nullptr);
      opened = true;
      action(*ticket);
    });
    control<QPushButton>(*m_quote, "CommandLmt")->click();
    m_services.onModalDialog({});
    EXPECT_TRUE(opened);
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& m : m_services.messages()) texts.push_back(m.text);
    return texts;
  }

  std::string quantityMessage(int ticketOrder) const {
    return Lexo_RTString(kTextQuantityLead) + "contracts" +
           Lexo_RTString(ticketOrder == 1 ? kTextTicketQuantityMax1 : kTextTicketQuantityMax2) +
           "1000";
  }

  frm_quote* m_quote = nullptr;
};

TEST_F(OrderTicketTest, OpensAsASingleLimitBuyAtTheBidInTheShortLayout) {
  place([&](frm_Order_Types& t) {
    EXPECT_EQ(t.windowTitle().toStdString(), Lexo_RTString(684));
    EXPECT_EQ(t.windowTitle(), "Order Ticket");
    EXPECT_TRUE(t.isModal());
    EXPECT_TRUE(control<QRadioButton>(t, "OptionSingle")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(t, "OptLmtBuy")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(t, "OptionLimit")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(t, "OptionLimit2")->isChecked());
    EXPECT_EQ(text(t, "NoOfContracts"), "1");
    EXPECT_EQ(text(t, "NoOfContracts2"), "1");
    for (const char* price : {"StopValue", "LmtValue", "StopValue2", "LmtValue2"}) {
      EXPECT_EQ(text(t, price), "100") << price;
    }
    for (const char* percent :
         {"StopValuePercent", "LmtValuePercent", "StopValue2Percent", "LmtValue2Percent"}) {
      EXPECT_EQ(text(t, percent), "0.00") << percent;
    }
    EXPECT_TRUE(control<QWidget>(t, "FrameStop")->isHidden());
    EXPECT_FALSE(control<QWidget>(t, "FrameLimit")->isHidden());
    EXPECT_EQ(control<QLabel>(t, "Label6_0")->text().toStdString(), Lexo_RTString(702));
    EXPECT_EQ(control<QGroupBox>(t, "Frame2")->title(), "Order 1");
    EXPECT_EQ(control<QRadioButton>(t, "OptionMIT")->text(), "Market If Touched");

    // Single: 4900 twips high, the buttons at 250 pixels, order 2 out of sight.
    EXPECT_EQ(t.height(), TwipsToPixels(kSingleTicketHeightTwips));
    EXPECT_EQ(control<QWidget>(t, "FrameOCH")->y(), 250);
    EXPECT_TRUE(control<QWidget>(t, "FrameOrder2Top")->isHidden());
    // OCO: 8130 twips, the buttons at 460 pixels, order 2 shown.
    t.OptionOCO_Click();
    EXPECT_EQ(t.height(), TwipsToPixels(kOcoTicketHeightTwips));
    EXPECT_EQ(control<QWidget>(t, "FrameOCH")->y(), 460);
    EXPECT_FALSE(control<QWidget>(t, "FrameOrder2Top")->isHidden());
    EXPECT_FALSE(control<QWidget>(t, "Frame5")->isHidden());
    t.OptionSingle_Click();
    EXPECT_EQ(t.height(), TwipsToPixels(kSingleTicketHeightTwips));
  });
  // A stock opens with 1000 shares.
  program().Instrument.IsStock = true;
  place([&](frm_Order_Types& t) { EXPECT_EQ(text(t, "NoOfContracts"), "1000"); });
  EXPECT_EQ(program().Trades.OrderCounter, 0);
}

TEST_F(OrderTicketTest, PricesAndPercentagesOfTheBidConvertAsABoxIsLeft) {
  struct Case {
    double bid;
    const char* left;  // the box typed into and left
    const char* typed;
    const char* other;  // the box of the pair that changes
    const char* shown;  // what it then shows
  };
  const Case cases[] = {
      {100, "StopValuePercent", "1", "StopValue", " 101"},
      {100, "LmtValuePercent", "-0.3", "LmtValue", " 99.5"},  // 99.7 down to the grid
      {100, "StopValue", "101.10", "StopValuePercent", "1.10"},
      {100, "LmtValue2", "99.5", "LmtValue2Percent", "-0.50"},
      {100, "StopValue2Percent", "0,5", "StopValue2", " 100"},  // a comma ends the number
      {100, "LmtValue", "101,5", "LmtValuePercent", "1.00"},
      {100, "StopValue", "100.123456", "StopValuePercent", "0.1235"},
      // Without a bid a price shows 0 % and a percentage leaves the price as typed.
      {0, "StopValue", "101", "StopValuePercent", "0.00"},
      {0, "LmtValuePercent", "5", "LmtValue", "123"},
      {-1, "LmtValuePercent", "5", "LmtValue", "123"},
      // A price beyond the tick grid is left as it is, and nothing ends the program.
      {100, "LmtValuePercent", "1e300", "LmtValue", "123"},
  };
  place([&](frm_Order_Types& t) {
    t.OptionOCO_Click();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.left) + " " + c.typed);
      program().Session.CurrentBid = c.bid;
      box(t, c.other)->setText("123");
      typeAndLeave(t, c.left, c.typed);
      EXPECT_EQ(text(t, c.other), c.shown);
      EXPECT_EQ(text(t, c.left), c.typed);
    }
  });
  EXPECT_TRUE(m_services.messages().empty());
}

// Passing through the boxes with Tab after typing is no new wish: the order is
// stored at the price typed, or at the one the typed percentage gave.
TEST_F(OrderTicketTest, ATypedPriceIsStoredAsTypedAfterTabbingThroughTheBoxes) {
  struct Case {
    double bid;
    const char* typedBox;
    const char* typed;
    const char* price;    // the price box at OK
    const char* percent;  // the percent box at OK
    double stored;        // the limit stored
  };
  const Case cases[] = {
      // -1 / 1376 is -0.0727 %, which would give back 1374.99965, floored to 1374.75.
      {1376, "LmtValue", "1375", "1375", "-0.0727", 1375},
      // A price off the tick grid is taken as typed.
      {100, "LmtValue", "101.1", "101.1", "1.10", 101.1},
      // 1 % of 1376 is 13.76: 1389.76 down to the grid; 0.9993 % back would give 1389.50.
      {1376, "LmtValuePercent", "1", " 1389.75", "1", 1389.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typedBox) + " " + c.typed);
    program().Trades = TradeBook{};
    program().Session.CurrentBid = c.bid;
    program().Session.CurrentAsk = c.bid + 0.25;
    place([&](frm_Order_Types& t) {
      typeAndLeave(t, c.typedBox, c.typed);
      // Tab on through the pair twice, then OK.
      for (int round = 0; round < 2; ++round) {
        leave(t, "LmtValue");
        leave(t, "LmtValuePercent");
      }
      EXPECT_EQ(text(t, "LmtValue"), c.price);
      EXPECT_EQ(text(t, "LmtValuePercent"), c.percent);
      control<QPushButton>(t, "OK")->click();
      EXPECT_TRUE(t.isClosed());
    });
    EXPECT_EQ(program().Trades.pendingOrders.row(1).LimitPrice, c.stored);
  }
}

TEST_F(OrderTicketTest, TypeOptionsShowTheirPriceRowsAndOcoStartsOrderOneAgainAtLimit) {
  place([&](frm_Order_Types& t) {
    auto* frameStop = control<QWidget>(t, "FrameStop");
    auto* frameLimit = control<QWidget>(t, "FrameLimit");
    auto* limitLabel = control<QLabel>(t, "Label6_0");
    struct Case {
      TicketOrderType type;
      bool stopShown, limitShown;
      int labelText;
    };
    const Case cases[] = {{TicketOrderType::Stop, true, false, 702},
                          {TicketOrderType::StopLimit, true, true, 704},
                          {TicketOrderType::MarketIfTouched, false, true, 702},
                          {TicketOrderType::Limit, false, true, 702}};
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.type));
      t.OrderType_Click(1, c.type);
      EXPECT_EQ(!frameStop->isHidden(), c.stopShown);
      EXPECT_EQ(!frameLimit->isHidden(), c.limitShown);
      EXPECT_EQ(limitLabel->text().toStdString(), Lexo_RTString(c.labelText));
      EXPECT_EQ(t.Entry().Order1.Type, c.type);
    }
    // Order 2's rows and label follow its own options.
    t.OrderType_Click(2, TicketOrderType::StopLimit);
    EXPECT_EQ(control<QLabel>(t, "Label6_3")->text().toStdString(), Lexo_RTString(704));
    EXPECT_FALSE(control<QWidget>(t, "FrameStop2")->isHidden());

    control<QRadioButton>(t, "OptionStop")->click();
    EXPECT_EQ(t.Entry().Order1.Type, TicketOrderType::Stop);
    control<QRadioButton>(t, "OptionOCO")->click();
    EXPECT_TRUE(t.Entry().Oco);
    EXPECT_EQ(t.Entry().Order1.Type, TicketOrderType::Limit);
    EXPECT_TRUE(frameStop->isHidden());
    EXPECT_TRUE(control<QRadioButton>(t, "OptionLimit")->isChecked());

    control<QRadioButton>(t, "OptionStop")->click();
    control<QRadioButton>(t, "OptionSingle")->click();
    EXPECT_FALSE(t.Entry().Oco);
    EXPECT_EQ(t.Entry().Order1.Type, TicketOrderType::Stop);
    EXPECT_FALSE(frameStop->isHidden());
  });
}

TEST_F(OrderTicketTest, QuantityBoxesAreCheckedAsTheyAreLeft) {
  struct Case {
    const char* typed;
    bool passes;
  };
  const Case cases[] = {{"0.4", false},  {"0", false},    {"-5", false},
                        {"1001", false}, {"1e99", false}, {"1000", true}};
  place([&](frm_Order_Types& t) {
    for (int ticketOrder : {1, 2}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " order " + std::to_string(ticketOrder));
        m_services.clearMessages();
        QLineEdit* quantity = box(t, ticketOrder == 1 ? "NoOfContracts" : "NoOfContracts2");
        quantity->setText(c.typed);
        EXPECT_EQ(t.NoOfContracts_Validate(ticketOrder), c.passes);
        EXPECT_EQ(quantity->text().toStdString(), c.typed);
        if (c.passes) {
          EXPECT_TRUE(m_services.messages().empty());
        } else {
          EXPECT_EQ(messages(), std::vector<std::string>{quantityMessage(ticketOrder)});
        }
      }
    }
  });
}

TEST_F(OrderTicketTest, OkStoresASingleOrderAndClosesTheTicket) {
  place([&](frm_Order_Types& t) {
    control<QRadioButton>(t, "OptLmtSell")->click();
    control<QRadioButton>(t, "OptionStop")->click();
    box(t, "NoOfContracts")->setText("3");
    box(t, "StopValue")->setText("98,75");
    control<QPushButton>(t, "OK")->click();
    EXPECT_TRUE(t.isClosed());
    EXPECT_EQ(t.answer(), platform::kAnswerOk);
  });
  const PendingOrder& row = program().Trades.pendingOrders.row(1);
  EXPECT_EQ(row.Contracts, 3);
  EXPECT_EQ(row.Side, "Sell");
  EXPECT_EQ(row.OrderType, "Stop");
  EXPECT_EQ(row.StopPrice, 98.75);
  EXPECT_EQ(row.LimitPrice, 0);
  EXPECT_EQ(row.PlacedAtTick, 37);
  EXPECT_EQ(program().Trades.OrderCounter, 1);
  EXPECT_TRUE(m_services.messages().empty());
}

// A limit typed as "0." and 330 zeros before a 1 lies below any double: it is 0,
// never the largest double (a buy limit far above the market).
TEST_F(OrderTicketTest, ADecimalTooSmallForADoubleIsStoredAsZero) {
  place([&](frm_Order_Types& t) {
    box(t, "LmtValue")->setText(QString::fromStdString("0." + std::string(330, '0') + "1"));
    control<QPushButton>(t, "OK")->click();
    EXPECT_TRUE(t.isClosed());
  });
  const PendingOrder& row = program().Trades.pendingOrders.row(1);
  EXPECT_EQ(row.Side, "Buy");
  EXPECT_EQ(row.OrderType, "Lmt");
  EXPECT_EQ(row.LimitPrice, 0.0);
}

TEST_F(OrderTicketTest, ARefusedTicketStaysOpenAsTypedAndStoresNothing) {
  const std::string belowAsk =
      Lexo_RTString(kTextStopBelowAsk1) + "\r\n" + Lexo_RTString(kTextTheAskIs) + "100.25";
  const std::string belowAsk2 =
      Lexo_RTString(kTextStopBelowAsk2) + "\r\n" + Lexo_RTString(kTextTheAskIs) + "100.25";
  place([&](frm_Order_Types& t) {
    QPushButton* ok = control<QPushButton>(t, "OK");
    const auto refused = [&](const std::string& message) {
      m_services.clearMessages();
      ok->click();
      EXPECT_FALSE(t.isClosed());
      EXPECT_EQ(messages(), std::vector<std::string>{message});
      EXPECT_EQ(program().Trades.OrderCounter, 0);
      EXPECT_FALSE(program().Trades.pendingOrders.row(1).isLive());
    };
    // A stop-limit buy whose stop lies below the ask.
    t.OrderType_Click(1, TicketOrderType::StopLimit);
    box(t, "StopValue")->setText("100");
    refused(belowAsk);
    EXPECT_EQ(text(t, "StopValue"), "100");
    // A quantity that rounds to nothing is refused at OK too.
    box(t, "StopValue")->setText("100.25");
    box(t, "NoOfContracts")->setText("0.4");
    refused(quantityMessage(1));

    // An OCO pair whose order 2 fails stores neither order.
    box(t, "NoOfContracts")->setText("2");
    control<QRadioButton>(t, "OptionOCO")->click();  // order 1 back to Limit at 100
    box(t, "LmtValue")->setText("99.5");
    t.OrderType_Click(2, TicketOrderType::StopLimit);
    control<QRadioButton>(t, "OptLmtBuy2")->click();
    box(t, "StopValue2")->setText("99");
    refused(belowAsk2);
    box(t, "StopValue2")->setText("101");
    box(t, "NoOfContracts2")->setText("1e99");
    refused(quantityMessage(2));

    // Corrected, the pair is stored under two consecutive numbers.
    box(t, "NoOfContracts2")->setText("2");
    m_services.clearMessages();
    ok->click();
    EXPECT_TRUE(t.isClosed());
    EXPECT_TRUE(m_services.messages().empty());
  });
  const TradeBook& book = program().Trades;
  EXPECT_EQ(book.OrderCounter, 2);
  EXPECT_EQ(book.pendingOrders.row(1).OcoMark, "OCO");
  EXPECT_EQ(book.pendingOrders.row(1).LimitPrice, 99.5);
  EXPECT_EQ(book.pendingOrders.row(2).OcoMark, "");
  EXPECT_EQ(book.pendingOrders.row(2).OrderType, "StopLmt");
  EXPECT_EQ(book.pendingOrders.row(2).StopPrice, 101);
}

TEST_F(OrderTicketTest, CancelStoresNothingAndHelpOpensItsTopic) {
  platform::writeFileAtomically(folder() / "ta.chm", {'x'});
  std::vector<int> topics;
  shellHooks().ShowHelp = [&](const std::filesystem::path&, int topic) { topics.push_back(topic); };
  place([&](frm_Order_Types& t) {
    control<QPushButton>(t, "CommandHelp")->click();
    EXPECT_FALSE(t.isClosed());
    box(t, "LmtValue")->setText("99");
    control<QPushButton>(t, "Cancel")->click();
    EXPECT_TRUE(t.isClosed());
    EXPECT_EQ(t.answer(), platform::kAnswerCancel);
  });
  EXPECT_EQ(topics, std::vector<int>{kHelpTopicOrderTicket});
  EXPECT_EQ(topics[0], 5120);
  EXPECT_EQ(program().Trades.OrderCounter, 0);
}

}  // namespace
}  // namespace kesto
