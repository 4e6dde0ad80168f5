// A whole trading day through the program as a trader drives it: a bundled
// sample opened, Play, the speed raised to 5X, one contract bought at the market
// and sold later, the day replayed to its end and the end-of-day questions
// answered. The executed list, the results window, the daily trade log and the
// setup file must then tell the same story to the cent.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/dates/julian_date.h"
#include "platform/text/locale_text.h"
#include "simulator/app/main_window.h"
#include "simulator/app/startup.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/shell_state.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/shared/typed_number.h"
#include "simulator/trading/frm_order_delete.h"
#include "simulator/trading/frm_order_types.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/market_requests.h"
#include "tests/support/image_difference.h"
#include "tests/support/shell_app.h"
#include "tests/support/trade_log_lines.h"

namespace kesto {
namespace {

class SessionEndToEndTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    SetupRecord setup = setupWithoutStartTips();
    setup.CommissionPerTrade = 2.5;
    setup.CommissionPerContract = 1.25;
    writeSetup(setup);
    m_services.answerNextFileDialog(copySample("ES-Jun-2012.tv1", "Data"));
    Main();
    ASSERT_NE(MainWindow(), nullptr);
    m_services.clearMessages();
  }

  frm_main& window() { return *MainWindow(); }

  static constexpr std::int32_t kNeutralButton = BgrColor(224, 224, 224);
  static constexpr std::int32_t kActiveButton = BgrColor(192, 255, 192);

  QString quoteBox(const char* name) {
    auto* box = window().Quote()->findChild<QLineEdit*>(name);
    return box != nullptr ? box->text() : QStringLiteral("<no box>");
  }
  std::int32_t buttonColour(const char* name) {
    return BackColor(window().Quote()->findChild<QPushButton*>(name));
  }
  // The price the order ticket proposes for a limit order; the ticket is cancelled.
  std::string ticketProposal() {
    std::string proposed = "<no ticket>";
    m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
    m_services.onModalDialog([&](platform::ModalDialog& shown) {
      if (auto* ticket = dynamic_cast<frm_Order_Types*>(&shown)) {
        proposed = ticket->findChild<QLineEdit*>("LmtValue")->text().toStdString();
      }
    });
    window().Quote()->findChild<QPushButton*>("CommandLmt")->click();
    m_services.onModalDialog({});
    return proposed;
  }
  static std::string money(std::int64_t cents) {
    return platform::formatGeneralNumber(static_cast<double>(cents) / 100);
  }
  // The minute record dated `julianDate`, to the minute.
  MinuteRecord minuteAt(double julianDate) {
    for (const MinuteRecord& minute : program().Market.MinuteRecords) {
      if (std::llround(minute.Date * 1440) == std::llround(julianDate * 1440)) return minute;
    }
    ADD_FAILURE() << "no minute record at " << julianDate;
    return {};
  }

  std::string stat(const char* name) {
    auto* box = window().Stats()->findChild<QLineEdit*>(name);
    return box != nullptr ? box->text().toStdString() : std::string("<no box>");
  }

  // Charts 1 to 3 show the moment the replay stands at: each shows its newest
  // bar, that bar holds the replay's minute, and its close, the value of the
  // chart's title, is the quote's last price as the feed raised it (by 51 to 99
  // hundred-millionths); what each shows is that, for bringing it up to date
  // (an update and a fit of its value scale) changes no pixel. Every fill's
  // marker stands on chart 1 at the price of the fill, on the bar of the fill's
  // minute, between that bar's low and high.
  void expectChartsAtTheQuote(const std::string& when) {
    namespace tl = plotvane::typelib;
    const Program& p = program();
    const auto minuteOf = [](double julianDate) { return std::llround(julianDate * 1440); };
    const double last = LeadingNumber(quoteBox("CurrentValueLastDisplay").toStdString());
    const std::int64_t now = minuteOf(p.Session.CurrentTickTime);
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(when + ", chart " + std::to_string(n));
      ChartControl& chart = window().Chart(n)->Control();
      const std::int32_t shown = chart.get(tl::dispid::LastVisibleRecord).longValue();
      EXPECT_EQ(shown, chart.get(tl::dispid::RecordCount).longValue());
      const double close = chart.call(tl::dispid::GetValue, {"ES.close", shown}).doubleValue();
      EXPECT_GE(close, last * (1 + 51e-8)) << "last " << last;
      EXPECT_LE(close, last * (1 + 99e-8)) << "last " << last;
      const std::int64_t barStart =
          minuteOf(chart.call(tl::dispid::GetJDate, {"ES.close", shown}).doubleValue());
      const std::int32_t interval = p.Setup.ChartBarInterval[static_cast<std::size_t>(n - 1)];
      EXPECT_LE(barStart, now);
      EXPECT_LE(now, barStart + interval);
      QWidget* area = window().Chart(n)->ControlArea();
      const QImage picture = area->grab().toImage();
      chart.call(tl::dispid::Update);
      window().Chart(n)->FitPriceScale();
      EXPECT_EQ(testing::FirstPixelDifference(picture, "shown", area->grab().toImage(),
                                              "brought up to date"),
                "");
    }
    ChartControl& chart1 = window().Chart(1)->Control();
    const std::int32_t interval = p.Setup.ChartBarInterval[0];
    for (std::int32_t n = 1; n <= p.Trades.OrderCounter; ++n) {
      const ExecutedTrade& fill = p.Trades.executedTrades.row(n);
      if (!fill.isLive()) continue;
      SCOPED_TRACE(when + ", the marker of fill " + std::to_string(n));
      const std::int32_t type = fill.Side == "Buy" ? tl::otBuySymbolObject : tl::otSellSymbolObject;
      const std::int32_t record =
          chart1.call(tl::dispid::GetObjectStartRecord, {type, fill.MarkerKey}).longValue();
      EXPECT_EQ(chart1.call(tl::dispid::GetObjectStartValue, {type, fill.MarkerKey}).doubleValue(),
                fill.FillPrice);
      const std::int64_t barStart =
          minuteOf(chart1.call(tl::dispid::GetJDate, {"ES.close", record}).doubleValue());
      EXPECT_LE(barStart, minuteOf(fill.FillTime));
      EXPECT_LE(minuteOf(fill.FillTime), barStart + interval);
      EXPECT_LE(chart1.call(tl::dispid::GetValue, {"ES.low", record}).doubleValue(),
                fill.FillPrice);
      EXPECT_GE(chart1.call(tl::dispid::GetValue, {"ES.high", record}).doubleValue(),
                fill.FillPrice);
    }
  }

  // The end-of-day questions answered: no rewind, keep the charts, close what is
  // open, log the trades.
  void answerEndOfDayKeepingEverything() {
    m_services.scriptNextDialog({{{"CheckRewindYN", false},
                                  {"CheckSaveChartConfig", true},
                                  {"CheckCloseTrades", true},
                                  {"CheckSaveTrades", true}},
                                 {},
                                 platform::kAnswerOk});
  }

  // One step of a scripted day: its action runs once the session has played
  // `minute` minutes, while it plays unpaused.
  struct DayStep {
    std::int32_t minute;
    std::function<void()> action;
  };
  // Presses Play and runs the steps in order, one at a time; returns how many ran.
  std::size_t playDay(const std::vector<DayStep>& steps) {
    std::size_t next = 0;
    m_services.onProcessEvents([&](int) {
      const SessionState& session = program().Session;
      if (next >= steps.size() || !session.IsPlaying || session.SessionFirstIndex <= 0 ||
          session.IsPaused) {
        return;
      }
      if (session.CurrentMinuteIndex - session.SessionFirstIndex >= steps[next].minute) {
        steps[next++].action();
      }
    });
    window().ControlPanel()->CommandPlay_Click();
    m_services.onProcessEvents({});
    return next;
  }

  // The quote window's Delete, the number typed and OK pressed.
  void deleteNumber(const char* typed) {
    window().Quote()->findChild<QPushButton*>("CommandDel")->click();
    frm_Order_Delete* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* found = dynamic_cast<frm_Order_Delete*>(w);
      if (found != nullptr && found->isVisible()) dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("OrderNumberTextBox")->setText(typed);
    dialog->findChild<QPushButton*>("CommandOK")->click();
    EXPECT_FALSE(dialog->isVisible());
  }

  // RW/FF on the control panel, to `hour`:`minute` of the session's day.
  void rewindTo(const char* hour, const char* minute) {
    m_services.onModalDialog([&](platform::ModalDialog& shown) {
      if (auto* dialog = dynamic_cast<frm_ContinuousTrading_RewFF*>(&shown)) {
        dialog->HourList()->setEditText(hour);
        dialog->MinuteList()->setEditText(minute);
      }
    });
    m_services.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
    window().ControlPanel()->findChild<QPushButton*>("CommandRewFF")->click();
    m_services.onModalDialog({});
  }

  // A marker of chart 1 as the chart control answers for a key: the first with it.
  struct Marker {
    std::string text;
    std::int32_t record = 0;
    bool operator==(const Marker&) const = default;
  };
  Marker chartOneMarker(const std::string& key) {
    namespace tl = plotvane::typelib;
    ChartControl& control = window().Chart(1)->Control();
    return {
        control.call(tl::dispid::ObjectText, {tl::otBuySymbolObject, key}).stringValue(),
        control.call(tl::dispid::GetObjectStartRecord, {tl::otBuySymbolObject, key}).longValue()};
  }
  std::int32_t chartOneBuyMarkers() {
    namespace tl = plotvane::typelib;
    return window()
        .Chart(1)
        ->Control()
        .call(tl::dispid::GetObjectCount, {tl::otBuySymbolObject})
        .longValue();
  }

  // A first day: one contract bought at minute 10 (number 1), stopped at minute
  // 15 and ended keeping the chart configuration, the position closed (number
  // 2). Then the next day, on the charts kept: one contract bought at minute 20,
  // number 1 again, and the replay paused at minute 30. Returns yesterday's
  // marker " 1" as it stood when today's fill came.
  Marker aDayWithFillsThenTheNextDaysFirstFill(std::int32_t& buyMarkersBefore) {
    Program& p = program();
    frm_control_panel& panel = *window().ControlPanel();
    answerEndOfDayKeepingEverything();
    EXPECT_EQ(playDay({{10, [&] { window().Quote()->CommandBUY_Click(); }},
                       {15, [&] { panel.CommandStop_Click(); }}}),
              2u);
    EXPECT_FALSE(p.Session.IsPlaying);

    Marker yesterdays;
    EXPECT_EQ(playDay({{19,
                        [&] {
                          yesterdays = chartOneMarker(" 1");
                          buyMarkersBefore = chartOneBuyMarkers();
                        }},
                       {20, [&] { window().Quote()->CommandBUY_Click(); }},
                       {30, [&] { panel.CommandPause_Click(); }}}),
              3u);
    EXPECT_TRUE(p.Session.IsPaused);
    EXPECT_TRUE(p.Trades.executedTrades.row(1).isLive());
    EXPECT_EQ(chartOneBuyMarkers(), buyMarkersBefore + 1);
    return yesterdays;
  }

  // File > Exit, or the main window closed, while the day stands paused: the day
  // ends as it ends when the exit comes while it plays. The end-of-day questions
  // are asked, the position is closed and the day logged, the balance is carried
  // to the next session, and only then do the windows close.
  void expectExitWhilePausedClosesTheDay(const std::function<void()>& exit) {
    Program& p = program();
    QPointer<frm_control_panel> panel = window().ControlPanel();
    ASSERT_EQ(playDay({{10, [&] { window().Quote()->CommandBUY_Click(); }},
                       {15, [&] { panel->CommandPause_Click(); }}}),
              2u);
    ASSERT_TRUE(p.Session.IsPaused);
    const double pausedBid = p.Session.CurrentBid;
    const double pausedMinute = p.Session.CurrentTickTime;
    const std::size_t dialogs = m_services.shownDialogs().size();
    answerEndOfDayKeepingEverything();

    exit();

    ASSERT_EQ(m_services.shownDialogs().size(), dialogs + 1);
    EXPECT_EQ(m_services.shownDialogs().back(), "frm_EODQs");
    EXPECT_FALSE(p.Session.IsPlaying);
    const testing::TradeLogLines log = testing::ReadTradeLogLines(folder());
    ASSERT_EQ(log.trades.size(), 2u);
    EXPECT_EQ(log.trades[0][3], "Buy");
    EXPECT_EQ(log.trades[1][3], "Sell");
    // 50 a point on one contract, 3.75 commission on each side, in whole cents.
    const ExecutedTrade bought = p.Trades.executedTrades.row(1);
    const ExecutedTrade sold = p.Trades.executedTrades.row(2);
    ASSERT_TRUE(bought.isLive() && sold.isLive());
    // The day ended where it stood: the position sold at the bid of the pause.
    EXPECT_EQ(sold.FillPrice, pausedBid);
    EXPECT_EQ(sold.FillTime, pausedMinute);
    const std::int64_t plCents =
        (std::llround(sold.FillPrice * 100) - std::llround(bought.FillPrice * 100)) * 50 - 750;
    EXPECT_EQ(std::llround(setupOnDisk().StartingBalance * 100), 5000000 + plCents);
    // The windows stay until the exit goes on, after the day is closed.
    ASSERT_FALSE(panel.isNull());
    EXPECT_TRUE(window().isVisible());

    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(window().isVisible());
  }
};

TEST_F(SessionEndToEndTest, ADayTradedFromPlayToTheEndAgreesEverywhereToTheCent) {
  Program& p = program();
  frm_control_panel& panel = *window().ControlPanel();
  bool bought = false;
  bool sold = false;
  std::int32_t chartOneBarsAtStart = -1;
  m_services.onProcessEvents([&](int) {
    const SessionState& session = p.Session;
    if (!session.IsPlaying || session.SessionFirstIndex <= 0) return;
    const std::int32_t minute = session.CurrentMinuteIndex - session.SessionFirstIndex;
    if (!bought && minute >= 20) {
      chartOneBarsAtStart = window().Chart(1)->Calls().RecordCount();
      panel.SpeedOption_Click(ReplaySpeed::X5);
      window().Quote()->CommandBUY_Click();
      bought = true;
    } else if (bought && !sold && minute >= 200) {
      window().Quote()->CommandSell_Click();
      sold = true;
    }
  });
  answerEndOfDayKeepingEverything();

  panel.CommandPlay_Click();

  ASSERT_TRUE(bought);
  ASSERT_TRUE(sold);
  EXPECT_FALSE(p.Session.IsPlaying);
  EXPECT_EQ(p.Trades.OrderCounter, 2);
  // The whole session was replayed, to its last minute.
  EXPECT_GT(p.Session.SessionLastIndex - p.Session.SessionFirstIndex, 300);
  EXPECT_EQ(p.Session.CurrentMinuteIndex, p.Session.SessionLastIndex);
  // The replay drew the day on chart 1 beyond its history bars.
  EXPECT_GT(window().Chart(1)->Calls().RecordCount(), chartOneBarsAtStart);

  const testing::TradeLogLines log = testing::ReadTradeLogLines(folder());
  const std::vector<QStringList>& trades = log.trades;
  const QStringList& summary = log.summary;
  ASSERT_EQ(trades.size(), 2u);
  ASSERT_EQ(summary.size(), 9);
  EXPECT_EQ(trades[0][3], "Buy");
  EXPECT_EQ(trades[1][3], "Sell");
  EXPECT_EQ(trades[0][4], "1");
  EXPECT_EQ(trades[1][4], "1");
  EXPECT_LT(trades[0][5].toDouble(), 0.0);  // buys are logged negative

  // The log's own arithmetic: both prices at 50 a point, 3.75 commission a trade.
  const double buy = -trades[0][5].toDouble();
  const double sellPrice = trades[1][5].toDouble();
  const double net = summary[8].toDouble();
  EXPECT_EQ(AmountToCents(net), AmountToCents((sellPrice - buy) * 50 - 7.5));
  EXPECT_EQ(summary[7].toDouble(), -7.5);

  // Every logged fill is in the executed list at the same time and price.
  const QString executed = window().TradeLog()->ExecutedText();
  for (const QStringList& f : trades) {
    const QString entry =
        QString("%1.    %2 %3 %4 ES @ %5")
            .arg(f[0], f[1], f[3], f[4],
                 QString::fromStdString(platform::formatGeneralNumber(std::abs(f[5].toDouble()))));
    EXPECT_TRUE(executed.contains(entry)) << entry.toStdString() << "\n" << executed.toStdString();
  }

  // The results window shows the day as the log sums it.
  EXPECT_EQ(stat("LongDisplay"), "0");
  EXPECT_EQ(stat("CommissionDisplay"), "7.5");
  EXPECT_EQ(QString::fromStdString(stat("CurrentValueDisplay")), summary[8]);
  const double balance = AmountToCents(50000 + net);
  EXPECT_EQ(stat("AccountBalanceDisplay"), platform::formatGeneralNumber(balance));

  // The balance is carried into the setup file as the next day's start.
  EXPECT_EQ(setupOnDisk().StartingBalance, balance);
  EXPECT_EQ(p.Setup.StartingBalance, balance);
}

// The order ticket and the Delete Order dialog opened by the quote window's own
// Place and Delete buttons while the replay plays: the dialog's OK works on the
// running session, so the trade's marker leaves the chart the replay draws.
TEST_F(SessionEndToEndTest, PlaceAndDeleteWorkOnTheRunningSession) {
  Program& p = program();
  frm_control_panel& panel = *window().ControlPanel();
  frm_quote& quote = *window().Quote();
  const auto press = [&](const char* name) { quote.findChild<QPushButton*>(name)->click(); };
  const auto marker = [&](const char* key) {
    return window()
        .Chart(1)
        ->Control()
        .call(plotvane::typelib::dispid::ObjectText, {std::int32_t{505}, key})
        .stringValue();
  };

  int step = 0;
  bool pairLive = false;
  std::string markerBefore;
  std::string markerAfter;
  m_services.onProcessEvents([&](int) {
    const SessionState& session = p.Session;
    if (!session.IsPlaying || session.SessionFirstIndex <= 0) return;
    const std::int32_t minute = session.CurrentMinuteIndex - session.SessionFirstIndex;
    if (step == 0 && minute >= 10) {
      step = 1;
      // A pair far below the market, so that neither order fills.
      const std::string far = platform::formatGeneralNumber(session.CurrentBid - 200);
      m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
      m_services.onModalDialog([&](platform::ModalDialog& shown) {
        auto* ticket = dynamic_cast<frm_Order_Types*>(&shown);
        ASSERT_NE(ticket, nullptr);
        ticket->OptionOCO_Click();
        ticket->findChild<QLineEdit*>("LmtValue")->setText(QString::fromStdString(far));
        ticket->findChild<QRadioButton*>("OptLmtSell2")->click();
        ticket->OrderType_Click(2, TicketOrderType::Stop);
        ticket->findChild<QLineEdit*>("StopValue2")->setText(QString::fromStdString(far));
        ticket->findChild<QPushButton*>("OK")->click();
        EXPECT_TRUE(ticket->isClosed());
      });
      press("CommandLmt");
      m_services.onModalDialog({});
      press("CommandBUY");  // number 3, filled at the next tick
    } else if (step == 1 && minute >= 20) {
      step = 2;
      pairLive = p.Trades.pendingOrders.row(1).isLive() && p.Trades.pendingOrders.row(2).isLive();
      markerBefore = marker(" 3");
      deleteNumber("2");
      deleteNumber("3");
      markerAfter = marker(" 3");
      panel.CommandPause_Click();
    }
  });

  panel.CommandPlay_Click();
  m_services.onProcessEvents({});

  ASSERT_EQ(step, 2);
  EXPECT_EQ(p.Trades.OrderCounter, 3);
  EXPECT_TRUE(pairLive);
  EXPECT_FALSE(p.Trades.pendingOrders.row(1).isLive());
  EXPECT_FALSE(p.Trades.pendingOrders.row(2).isLive());
  EXPECT_FALSE(p.Trades.executedTrades.row(3).isLive());
  EXPECT_FALSE(markerBefore.empty());
  EXPECT_EQ(markerAfter, "");
  EXPECT_EQ(window().TradeLog()->ExecutedText().indexOf("3.    "), -1);
  EXPECT_EQ(stat("LongDisplay"), "0");
  EXPECT_EQ(stat("CommissionDisplay"), "0");
  EXPECT_TRUE(m_services.messages().empty());
}

// A trader's second day after File > Open: a Stop while the day stands paused
// ends it where it stands, with the end-of-day questions, whose boxes start from
// the first day's answers: the position is closed at the paused bid, both fills
// are logged and the balance is carried.
TEST_F(SessionEndToEndTest, AfterFileOpenAStopWhilePausedEndsTheDayLogsItAndCarriesTheBalance) {
  Program& p = program();
  // The first day: played a little, stopped, the trades kept in the log.
  m_services.onProcessEvents([&](int) {
    const SessionState& session = p.Session;
    if (!session.IsPlaying || session.SessionFirstIndex <= 0) return;
    if (session.CurrentMinuteIndex - session.SessionFirstIndex >= 10) {
      window().ControlPanel()->CommandStop_Click();  // Yes
    }
  });
  answerEndOfDayKeepingEverything();
  window().ControlPanel()->CommandPlay_Click();
  ASSERT_FALSE(p.Session.IsPlaying);
  ASSERT_TRUE(p.Session.EodSaveTrades);

  // File > Open of the same market, Trading Setup left with Continue Without Saving.
  m_services.onProcessEvents({});
  m_services.answerNextFileDialog(copySample("ES-Jun-2012.tv1", "Data"));
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  window().mnuFileOpen_Click();
  const std::size_t dialogsAfterOpen = m_services.shownDialogs().size();

  // The second day: one contract bought, the replay paused and stopped.
  frm_control_panel& panel = *window().ControlPanel();
  ASSERT_EQ(playDay({{20, [&] { window().Quote()->CommandBUY_Click(); }},
                     {25, [&] { panel.CommandPause_Click(); }}}),
            2u);
  ASSERT_TRUE(p.Session.IsPaused);
  ASSERT_TRUE(p.Trades.executedTrades.row(1).isLive());
  const double pausedBid = p.Session.CurrentBid;
  panel.CommandStop_Click();  // Yes; the questions answered as their boxes start

  ASSERT_EQ(m_services.shownDialogs().size(), dialogsAfterOpen + 1);
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_EODQs");
  EXPECT_FALSE(p.Session.IsPlaying);
  EXPECT_FALSE(p.Session.IsPaused);
  const testing::TradeLogLines log = testing::ReadTradeLogLines(folder());
  ASSERT_EQ(log.trades.size(), 2u);
  EXPECT_EQ(log.trades[0][3], "Buy");
  EXPECT_EQ(log.trades[1][3], "Sell");
  EXPECT_EQ(p.Trades.executedTrades.row(2).FillPrice, pausedBid);
  const double balance = LeadingNumber(stat("AccountBalanceDisplay"));
  EXPECT_NE(balance, 50000.0);  // the commission at least
  EXPECT_EQ(setupOnDisk().StartingBalance, balance);

  // Continue has nothing left to do.
  panel.CommandCont_Click();
  EXPECT_EQ(m_services.shownDialogs().size(), dialogsAfterOpen + 1);
  EXPECT_EQ(testing::ReadTradeLogLines(folder()).trades.size(), 2u);
}

// A Stop while the day stands paused with a position open, in a program run
// whose first day it is (no end of day answered yet): the day ends where it
// stands as an Exit while paused ends it. The end-of-day questions are asked
// without the rewind, the position is sold at the paused bid at the paused
// minute, the day is logged, and the next start begins from the balance it left.
TEST_F(SessionEndToEndTest, AStopWhilePausedWithAPositionOpenClosesTheDayWhereItStands) {
  Program& p = program();
  ASSERT_FALSE(p.Session.EodSaveTrades);
  frm_control_panel& panel = *window().ControlPanel();
  ASSERT_EQ(playDay({{10, [&] { window().Quote()->CommandBUY_Click(); }},
                     {15, [&] { panel.CommandPause_Click(); }}}),
            2u);
  ASSERT_TRUE(p.Session.IsPaused);
  const double pausedBid = p.Session.CurrentBid;
  const double pausedMinute = p.Session.CurrentTickTime;
  const std::size_t dialogs = m_services.shownDialogs().size();
  bool rewindOffered = true;
  m_services.onModalDialog([&](platform::ModalDialog& shown) {
    if (auto* questions = dynamic_cast<QWidget*>(&shown)) {
      if (auto* rewind = questions->findChild<QWidget*>("CheckRewindYN")) {
        rewindOffered = rewind->isEnabled();
      }
    }
  });
  answerEndOfDayKeepingEverything();

  panel.CommandStop_Click();  // Yes
  m_services.onModalDialog({});

  ASSERT_EQ(m_services.shownDialogs().size(), dialogs + 1);
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_EODQs");
  EXPECT_FALSE(rewindOffered);
  EXPECT_FALSE(p.Session.IsPlaying);
  EXPECT_FALSE(p.Session.IsPaused);
  const ExecutedTrade bought = p.Trades.executedTrades.row(1);
  const ExecutedTrade sold = p.Trades.executedTrades.row(2);
  ASSERT_TRUE(bought.isLive() && sold.isLive());
  EXPECT_EQ(sold.Side, "Sell");
  EXPECT_EQ(sold.FillPrice, pausedBid);
  EXPECT_EQ(sold.FillTime, pausedMinute);
  EXPECT_EQ(stat("LongDisplay"), "0");
  const testing::TradeLogLines log = testing::ReadTradeLogLines(folder());
  ASSERT_EQ(log.trades.size(), 2u);
  EXPECT_EQ(log.trades[0][3], "Buy");
  EXPECT_EQ(log.trades[1][3], "Sell");
  // 50 a point on one contract, 3.75 commission on each side, in whole cents.
  const std::int64_t plCents =
      (std::llround(sold.FillPrice * 100) - std::llround(bought.FillPrice * 100)) * 50 - 750;
  EXPECT_EQ(std::llround(setupOnDisk().StartingBalance * 100), 5000000 + plCents);
  EXPECT_EQ(stat("AccountBalanceDisplay"), money(5000000 + plCents));

  // The next start begins from that balance.
  ASSERT_EQ(playDay({{1, [&] { panel.CommandPause_Click(); }}}), 1u);
  EXPECT_EQ(stat("AccountBalanceDisplay"), money(5000000 + plCents));
  EXPECT_EQ(stat("LongDisplay"), "0");
}

// A rewind while paused takes the session to its target at once and pauses
// there: bought at minute 10, sold at minute 30, paused at minute 40 and rewound
// to 9:50, the book holds the purchase alone and every window shows 9:50 as one
// moment: a quote of the 9:50 minute, the account valued at that bid, SELL and
// CLOSE in a long position's colour, and the ticket proposing the same bid.
TEST_F(SessionEndToEndTest, ARewindWhilePausedShowsTheAccountAtTheTargetAtOnce) {
  Program& p = program();
  frm_control_panel& panel = *window().ControlPanel();
  ASSERT_EQ(playDay({{10, [&] { window().Quote()->CommandBUY_Click(); }},
                     {30, [&] { window().Quote()->CommandSell_Click(); }},
                     {40, [&] { panel.CommandPause_Click(); }}}),
            3u);
  ASSERT_TRUE(p.Session.IsPaused);
  ASSERT_EQ(stat("CommissionDisplay"), "7.5");
  ASSERT_EQ(buttonColour("CommandSell"), kNeutralButton);  // flat
  const ExecutedTrade bought = p.Trades.executedTrades.row(1);
  ASSERT_TRUE(bought.isLive());
  ASSERT_LT(bought.FillTime, platform::ToJulianDate(2012, 3, 9, 9, 50, 0));

  rewindTo("9", "50");
  ASSERT_TRUE(p.Session.IsPaused);
  ASSERT_FALSE(p.Session.RewindRequested);
  ASSERT_TRUE(p.Trades.executedTrades.row(1).isLive());
  ASSERT_FALSE(p.Trades.executedTrades.row(2).isLive());

  // The quote window's clock and bid are those of the 9:50 minute (a bid lies
  // at most two ticks under the minute's low).
  EXPECT_EQ(quoteBox("TimeBox").trimmed().toStdString(), "9:50");
  const MinuteRecord target = minuteAt(platform::ToJulianDate(2012, 3, 9, 9, 50, 0));
  const QString bidText = quoteBox("CurrentValueBidDisplay");
  const std::int64_t bidCents = std::llround(LeadingNumber(bidText.toStdString()) * 100);
  EXPECT_GE(bidCents, std::llround(target.Low * 100) - 50) << bidText.toStdString();
  EXPECT_LE(bidCents, std::llround(target.High * 100)) << bidText.toStdString();
  EXPECT_EQ(ticketProposal(), bidText.toStdString());

  // Long 1 at the purchase price, valued at that bid: 50 a point, less the
  // purchase's 3.75 commission, in whole cents.
  const std::int64_t paidCents = std::llround(bought.FillPrice * 100);
  const std::int64_t plCents = (bidCents - paidCents) * 50 - 375;
  EXPECT_EQ(stat("LongDisplay"), "1");
  EXPECT_EQ(stat("CommissionDisplay"), "3.75");
  EXPECT_EQ(stat("CurrentValueDisplay"), money(plCents));
  EXPECT_EQ(stat("AccountBalanceDisplay"), money(5000000 + plCents));
  // The return in hundredths of a per cent, rounded down: P/L x 100 / 50,000.
  const std::int64_t returnHundredths = plCents >= 0 ? plCents / 500 : -((-plCents + 499) / 500);
  EXPECT_EQ(stat("PercentageReturnDisplay"), money(returnHundredths));
  EXPECT_EQ(buttonColour("CommandSell"), kActiveButton);
  EXPECT_EQ(buttonColour("CommandClose"), kActiveButton);
  EXPECT_EQ(buttonColour("CommandBUY"), kNeutralButton);
  // The charts too, with the purchase's marker.
  expectChartsAtTheQuote("rewound to 9:50");

  // The session stands at the target: CLOSE sells the 1 at the next tick.
  m_services.clearMessages();
  window().Quote()->findChild<QPushButton*>("CommandClose")->click();
  EXPECT_TRUE(m_services.messages().empty());
  ASSERT_EQ(p.Trades.PendingFills.size(), 1u);
  EXPECT_EQ(p.Trades.PendingFills[0].Side, "Sell");
  EXPECT_EQ(p.Trades.PendingFills[0].Contracts, 1);
}

// A fast forward while paused goes to its target at once: paused at 10:00 and
// fast-forwarded to 11:00 with a buy limit two ticks over the lowest low of the
// hour between, the limit fills inside the catch-up, and every window shows
// 11:00: the quote, the account and charts 1 to 3, the fill's marker on its bar.
TEST_F(SessionEndToEndTest, AFastForwardWhilePausedShowsTheChartsAtTheTarget) {
  Program& p = program();
  frm_control_panel& panel = *window().ControlPanel();
  ASSERT_EQ(playDay({{30, [&] { panel.CommandPause_Click(); }}}), 1u);
  ASSERT_TRUE(p.Session.IsPaused);
  double lowest = 1e9;
  for (const MinuteRecord& minute : p.Market.MinuteRecords) {
    if (minute.Date > p.Session.CurrentTickTime + 1.5 / 1440 &&
        minute.Date < platform::ToJulianDate(2012, 3, 9, 10, 59, 0)) {
      lowest = std::min(lowest, static_cast<double>(minute.Low));
    }
  }
  const double limit = lowest + 0.5;
  ASSERT_LT(limit, p.Session.CurrentBid);
  OrderTicketEntry ticket;
  ticket.Order1.Buy = true;
  ticket.Order1.Type = TicketOrderType::Limit;
  ticket.Order1.LmtValue = platform::formatGeneralNumber(limit);
  ASSERT_TRUE(SubmitOrderTicket(p, ticket));

  rewindTo("11", "0");
  ASSERT_TRUE(p.Session.IsPaused);
  ASSERT_FALSE(p.Session.RewindRequested);
  const ExecutedTrade& fill = p.Trades.executedTrades.row(1);
  ASSERT_TRUE(fill.isLive());
  EXPECT_LE(fill.FillPrice, limit);
  EXPECT_LT(fill.FillTime, platform::ToJulianDate(2012, 3, 9, 11, 0, 0));
  EXPECT_EQ(quoteBox("TimeBox").trimmed().toStdString(), "11:00");
  EXPECT_EQ(stat("LongDisplay"), "1");
  expectChartsAtTheQuote("fast-forwarded to 11:00");
}

// Paused at 5X between two display ticks, the windows show the quote that orders
// are now tested against: the quote window's bid is the one the order ticket
// proposes, the account is valued at it and the clock is the replay's.
TEST_F(SessionEndToEndTest, APauseAtFiveTimesShowsTheQuoteOrdersAreTestedAgainst) {
  Program& p = program();
  // Without the time grid: a chart draws its time grid's lines one paint late
  // when its value scale changes width, which the pause's fit of the scale may
  // do here.
  p.Setup.TimeGrid = 0;
  frm_control_panel& panel = *window().ControlPanel();
  bool bought = false;
  m_services.onProcessEvents([&](int) {
    const SessionState& session = p.Session;
    if (!session.IsPlaying || session.SessionFirstIndex <= 0 || session.IsPaused) return;
    const std::int32_t minute = session.CurrentMinuteIndex - session.SessionFirstIndex;
    if (!bought && minute >= 5) {
      panel.SpeedOption_Click(ReplaySpeed::X5);
      window().Quote()->CommandBUY_Click();
      bought = true;
    } else if (bought && minute >= 135 && session.TickCounter % 10 == 5) {
      panel.CommandPause_Click();
    }
  });
  panel.CommandPlay_Click();
  m_services.onProcessEvents({});
  ASSERT_TRUE(p.Session.IsPaused);
  const ExecutedTrade fill = p.Trades.executedTrades.row(1);
  ASSERT_TRUE(fill.isLive());
  // The pause came between the minute's display ticks.
  ASSERT_NE(p.Session.TickCounter % 10, 1);

  const QString bidText = quoteBox("CurrentValueBidDisplay");
  EXPECT_EQ(ticketProposal(), bidText.toStdString());
  const std::int64_t bidCents = std::llround(LeadingNumber(bidText.toStdString()) * 100);
  const std::int64_t plCents = (bidCents - std::llround(fill.FillPrice * 100)) * 50 - 375;
  EXPECT_EQ(stat("CurrentValueDisplay"), money(plCents));
  EXPECT_EQ(stat("AccountBalanceDisplay"), money(5000000 + plCents));
  const platform::DateParts now = platform::JulianToDateParts(p.Session.CurrentTickTime);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d:%02d", now.m_hour, now.m_minute);
  EXPECT_EQ(quoteBox("TimeBox").trimmed().toStdString(), clock);
  // Charts 1 to 3 show that tick too, though at 5X they are updated on the
  // minutes' first ticks only.
  expectChartsAtTheQuote("paused at 5X");

  // The end of a bar step (the bar's last tick played, the display ticks at 5X
  // being the minutes' first) shows the quote the next orders meet as well.
  panel.findChild<QPushButton*>("CommandBarGreen")->click();
  ASSERT_TRUE(p.Session.IsPaused);
  ASSERT_EQ(p.Session.TickCounter % 10, 0);
  const QString stepBid = quoteBox("CurrentValueBidDisplay");
  EXPECT_EQ(ticketProposal(), stepBid.toStdString());
  const std::int64_t stepBidCents = std::llround(LeadingNumber(stepBid.toStdString()) * 100);
  EXPECT_EQ(stat("CurrentValueDisplay"),
            money((stepBidCents - std::llround(fill.FillPrice * 100)) * 50 - 375));
  expectChartsAtTheQuote("at the end of a bar step at 5X");
}

// The day-end close leaves the account flat, and the quote buttons say so at
// once; the next file opened keeps them so.
TEST_F(SessionEndToEndTest, TheDayEndCloseAndTheNextOpenLeaveTheQuoteButtonsFlat) {
  Program& p = program();
  answerEndOfDayKeepingEverything();
  ASSERT_EQ(playDay({{20, [&] { window().Quote()->CommandBUY_Click(); }},
                     {25, [&] { ASSERT_EQ(buttonColour("CommandSell"), kActiveButton); }}}),
            2u);
  ASSERT_FALSE(p.Session.IsPlaying);
  ASSERT_EQ(stat("LongDisplay"), "0");
  for (const char* name : {"CommandSell", "CommandBUY", "CommandClose"}) {
    EXPECT_EQ(buttonColour(name), kNeutralButton) << name << " after the day-end close";
  }
  m_services.answerNextFileDialog(copySample("CL-May-2012.tv1", "Data"));
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  window().mnuFileOpen_Click();
  ASSERT_EQ(p.Instrument.Symbol, "CL");
  for (const char* name : {"CommandSell", "CommandBUY", "CommandClose"}) {
    EXPECT_EQ(buttonColour(name), kNeutralButton) << name << " after File > Open";
  }
}

// One account throughout, whatever Trading Setup does in between: a day's round
// trip, paused, Trading Setup saved, stopped and closed. The balance is always
// the day's start plus its result, the return from the same figures, and the
// next day starts from that balance.
TEST_F(SessionEndToEndTest, TradingSetupLeavesOneAccountAndTheNextDayStartsFromItsResult) {
  Program& p = program();
  frm_control_panel& panel = *window().ControlPanel();
  // A first day stopped at once, its trades to be saved: the answers stay in force.
  m_services.onProcessEvents([&](int) {
    const SessionState& session = p.Session;
    if (session.IsPlaying && session.SessionFirstIndex > 0 &&
        session.CurrentMinuteIndex - session.SessionFirstIndex >= 5) {
      panel.CommandStop_Click();  // Yes
    }
  });
  answerEndOfDayKeepingEverything();
  panel.CommandPlay_Click();
  ASSERT_EQ(setupOnDisk().StartingBalance, 50000);

  // The second day: bought at minute 10, sold at minute 30, paused at minute 35.
  ASSERT_EQ(playDay({{10, [&] { window().Quote()->CommandBUY_Click(); }},
                     {30, [&] { window().Quote()->CommandSell_Click(); }},
                     {35, [&] { panel.CommandPause_Click(); }}}),
            3u);
  const ExecutedTrade bought = p.Trades.executedTrades.row(1);
  const ExecutedTrade sold = p.Trades.executedTrades.row(2);
  ASSERT_TRUE(bought.isLive() && sold.isLive());
  // 50 a point on one contract, 3.75 commission on each side, in whole cents.
  const std::int64_t plCents =
      (std::llround(sold.FillPrice * 100) - std::llround(bought.FillPrice * 100)) * 50 - 750;
  const auto money = [](std::int64_t cents) {
    return platform::formatGeneralNumber(static_cast<double>(cents) / 100);
  };
  const auto returnOn = [&](std::int64_t startCents) {
    // Hundredths of a per cent, rounded down.
    const std::int64_t scaled = plCents * 10000;
    const std::int64_t q = scaled / startCents;
    return money(q * startCents > scaled ? q - 1 : q);
  };
  const auto expectOneAccount = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(stat("CurrentValueDisplay"), money(plCents));
    EXPECT_EQ(stat("AccountBalanceDisplay"), money(5000000 + plCents));
    EXPECT_EQ(stat("PercentageReturnDisplay"), returnOn(5000000));
  };
  expectOneAccount("paused");

  m_services.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
  window().mnuViewSetupFile_Click();
  expectOneAccount("after Save & Continue");

  panel.CommandStop_Click();  // Yes
  panel.CommandCont_Click();
  ASSERT_FALSE(p.Session.IsPlaying);
  EXPECT_EQ(std::llround(setupOnDisk().StartingBalance * 100), 5000000 + plCents);
  EXPECT_EQ(std::llround(p.Setup.StartingBalance * 100), 5000000 + plCents);
  expectOneAccount("after the day's end");

  // Between sessions, the day's trades still shown: counted once.
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  window().mnuViewSetupFile_Click();
  expectOneAccount("after Trading Setup between sessions");
  EXPECT_EQ(std::llround(setupOnDisk().StartingBalance * 100), 5000000 + plCents);
}

// Deleting today's fill number 1 the day after a day with fills, its charts kept:
// today's marker goes with it, yesterday's marker " 1" stays as it was.
TEST_F(SessionEndToEndTest, DeleteOrderRemovesTheFillsOwnMarkerNotAnEarlierDaysOfTheSameNumber) {
  std::int32_t buyMarkersBefore = 0;
  const Marker yesterdays = aDayWithFillsThenTheNextDaysFirstFill(buyMarkersBefore);
  ASSERT_FALSE(yesterdays.text.empty());

  deleteNumber("1");

  EXPECT_FALSE(program().Trades.executedTrades.row(1).isLive());
  EXPECT_EQ(window().TradeLog()->ExecutedText().toStdString(), "");
  EXPECT_EQ(chartOneBuyMarkers(), buyMarkersBefore);
  EXPECT_EQ(chartOneMarker(" 1"), yesterdays);
}

// The same day rewound to before today's fill: the fill goes, and with it its
// marker, also from the chart templates that the rewind saves and loads again.
TEST_F(SessionEndToEndTest, ARewindRemovesTheFillsOwnMarkerNotAnEarlierDaysOfTheSameNumber) {
  std::int32_t buyMarkersBefore = 0;
  const Marker yesterdays = aDayWithFillsThenTheNextDaysFirstFill(buyMarkersBefore);
  ASSERT_FALSE(yesterdays.text.empty());
  ASSERT_GT(program().Trades.executedTrades.row(1).FillTime,
            platform::ToJulianDate(2012, 3, 9, 9, 45, 0));

  rewindTo("9", "45");
  // Paused, the session stands at the target at once.
  ASSERT_TRUE(program().Session.IsPaused);
  ASSERT_FALSE(program().Session.RewindRequested);

  EXPECT_FALSE(program().Trades.executedTrades.row(1).isLive());
  EXPECT_EQ(chartOneBuyMarkers(), buyMarkersBefore);
  EXPECT_EQ(chartOneMarker(" 1"), yesterdays);
}

TEST_F(SessionEndToEndTest, FileExitWhilePausedClosesTheDayAsExitWhilePlayingDoes) {
  expectExitWhilePausedClosesTheDay([this] { window().mnuFileExit_Click(); });
}

TEST_F(SessionEndToEndTest, ClosingTheMainWindowWhilePausedClosesTheDayAsExitWhilePlayingDoes) {
  expectExitWhilePausedClosesTheDay([this] { window().close(); });
}

// A fill of the previous instrument's session never comes back: after an ES day
// with a buy, stopped while paused, File > Open of CL and Play, placing a pair
// rebuilds the lists from the new session's tables only.
TEST_F(SessionEndToEndTest, AfterFileOpenTheListsHoldNothingOfThePreviousInstrument) {
  Program& p = program();
  frm_control_panel& panel = *window().ControlPanel();
  ASSERT_EQ(playDay({{20, [&] { window().Quote()->CommandBUY_Click(); }},
                     {25, [&] { panel.CommandPause_Click(); }}}),
            2u);
  ASSERT_TRUE(p.Trades.executedTrades.row(1).isLive());
  ASSERT_TRUE(window().TradeLog()->ExecutedText().contains(" ES @ "));
  panel.CommandStop_Click();  // Yes

  m_services.answerNextFileDialog(copySample("CL-May-2012.tv1", "Data"));
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  window().mnuFileOpen_Click();
  ASSERT_EQ(p.Instrument.Symbol, "CL");
  // Nothing of the ES session is left in the trading activity window or in the
  // quote buttons' colours before Play.
  EXPECT_EQ(window().TradeLog()->ExecutedText().toStdString(), "");
  EXPECT_EQ(window().TradeLog()->PendingText().toStdString(), "");
  for (const char* name : {"CommandSell", "CommandBUY", "CommandClose"}) {
    EXPECT_EQ(buttonColour(name), kNeutralButton) << name;
  }
  // The new session is paused as soon as it plays.
  ASSERT_EQ(playDay({{0, [&] { window().ControlPanel()->CommandPause_Click(); }}}), 1u);
  ASSERT_TRUE(p.Session.IsPlaying);

  m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
  m_services.onModalDialog([&](platform::ModalDialog& shown) {
    auto* ticket = dynamic_cast<frm_Order_Types*>(&shown);
    ASSERT_NE(ticket, nullptr);
    ticket->OptionOCO_Click();
    ticket->findChild<QRadioButton*>("OptLmtSell2")->click();
    ticket->findChild<QPushButton*>("OK")->click();
  });
  window().Quote()->findChild<QPushButton*>("CommandLmt")->click();
  m_services.onModalDialog({});

  EXPECT_EQ(p.Trades.OrderCounter, 2);
  EXPECT_TRUE(p.Trades.pendingOrders.row(2).isLive());
  EXPECT_TRUE(window().TradeLog()->PendingText().contains(" CL @ "));
  EXPECT_EQ(window().TradeLog()->ExecutedText().toStdString(), "");
  // The new session's position, not the ES purchase.
  EXPECT_EQ(stat("LongDisplay"), "0");
}

// The quote window stays loaded across File > Open: after an ES day played,
// paused and stopped, opening CL shows the quote window as a first open does,
// with no ES price in its quote, amount or time until Play. A quantity checked
// before Play has no ES bid to price its amount with.
TEST_F(SessionEndToEndTest, AfterFileOpenTheQuoteWindowShowsNoPriceOfThePreviousInstrument) {
  Program& p = program();
  frm_quote& quote = *window().Quote();
  auto box = [&](const char* name) {
    auto* b = quote.findChild<QLineEdit*>(name);
    return b != nullptr ? b->text().toStdString() : std::string("<no box>");
  };
  struct Fresh {
    const char* box;
    const char* text;
  };
  const Fresh fresh[] = {{"CurrentValueLastDisplay", "Last"},
                         {"CurrentValueBidDisplay", "Bid"},
                         {"CurrentValueAskDisplay", "Ask"},
                         {"Value", "0"},
                         {"TimeBox", "0:00"}};
  for (const Fresh& f : fresh) EXPECT_EQ(box(f.box), f.text) << "first open: " << f.box;

  frm_control_panel& panel = *window().ControlPanel();
  ASSERT_EQ(playDay({{20, [&] { panel.CommandPause_Click(); }}}), 1u);
  ASSERT_NE(box("CurrentValueBidDisplay"), "Bid");
  ASSERT_NE(box("Value"), "0");
  panel.CommandStop_Click();  // Yes

  m_services.answerNextFileDialog(copySample("CL-May-2012.tv1", "Data"));
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  window().mnuFileOpen_Click();
  ASSERT_EQ(p.Instrument.Symbol, "CL");
  for (const Fresh& f : fresh) EXPECT_EQ(box(f.box), f.text) << "after File > Open: " << f.box;
  // CL's default quantity with its commission: 1.25 a contract plus 2.50 a trade.
  const std::int32_t quantity = p.Instrument.DefaultQuantity;
  EXPECT_EQ(box("NoOfContracts"), std::to_string(quantity));
  EXPECT_EQ(LeadingNumber(box("BoxCommission")), 1.25 * quantity + 2.5);

  ASSERT_TRUE(quote.NoOfContracts_Validate());
  EXPECT_EQ(box("Value"), "0");
}

}  // namespace
}  // namespace kesto
