#include "simulator/app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/app/startup.h"
#include "simulator/chart_windows/chart_toolbar_icons.h"
#include "simulator/chart_windows/daily_sma.h"
#include "simulator/charts/chart_templates.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/shell_state.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_quote.h"
#include "tests/support/shell_app.h"
#include "tests/support/trade_log_lines.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

class MainWindowTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    writeSetup(setupWithoutStartTips());
  }

  frm_main& window() { return *MainWindow(); }

  void openSession() {
    m_services.answerNextFileDialog(copySample("ES-Jun-2012.tv1", "Data"));
    Main();
    ASSERT_NE(MainWindow(), nullptr);
    m_services.clearMessages();
  }

  // Play on the control panel; the replay is paused at its first chance, so the
  // session is left playing and paused when Play returns.
  void play() {
    m_services.onProcessEvents([this](int) {
      if (program().Session.IsPlaying && !program().Session.IsPaused) {
        window().ControlPanel()->CommandPause_Click();
      }
    });
    window().ControlPanel()->CommandPlay_Click();
    m_services.onProcessEvents({});
  }

  // Stop on the control panel, confirmed.
  void stop() {
    m_services.answerNext(platform::kAnswerYes);
    window().ControlPanel()->CommandStop_Click();
  }

  // The control panel, results and quote windows in their tiled column at the
  // right edge.
  void expectSessionColumnTiled() {
    const std::int32_t width = window().ClientSize().width;
    SubWindowPlace panel(window().ControlPanel());
    SubWindowPlace stats(window().Stats());
    SubWindowPlace quote(window().Quote());
    EXPECT_EQ(panel.Top(), 0);
    EXPECT_EQ(panel.Left(), width - panel.Width());
    EXPECT_EQ(stats.Top(), panel.Height());
    EXPECT_EQ(stats.Left(), panel.Left());
    EXPECT_EQ(quote.Top(), panel.Height() + stats.Height());
    EXPECT_EQ(quote.Left(), panel.Left());
  }

  // The sample day played from Play: a contract bought at the market three
  // minutes in, and `exit` chosen in the replay's wait ten minutes in, with the
  // windows it closes deleted there as the program's event pump deletes them.
  // The end-of-day questions, if asked, close the trade and log the day. Returns
  // the minute record replayed when the exit was chosen.
  std::int32_t playUntilExit(const std::function<void()>& exit) {
    QPointer<frm_control_panel> panel = window().ControlPanel();
    m_services.scriptNextDialog({{{"CheckRewindYN", false},
                                  {"CheckSaveChartConfig", true},
                                  {"CheckCloseTrades", true},
                                  {"CheckSaveTrades", true}},
                                 {},
                                 platform::kAnswerOk});
    bool bought = false;
    std::int32_t exitMinute = -1;
    m_services.onProcessEvents([&](int) {
      const SessionState& session = program().Session;
      if (!session.LoopActive || exitMinute >= 0) return;
      const std::int32_t minute = session.CurrentMinuteIndex - session.SessionFirstIndex;
      if (!bought && minute >= 3) {
        window().Quote()->CommandBUY_Click();
        bought = true;
      } else if (minute >= 10) {
        exitMinute = session.CurrentMinuteIndex;
        exit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    });
    panel->CommandPlay_Click();
    m_services.onProcessEvents({});
    return exitMinute;
  }

  // File > Exit or the main window's close chosen while the day plays: the replay
  // stops where it was, asks the end-of-day questions and the day is logged while
  // every window is still open; only after Play has returned do the windows close.
  void expectExitStopsTheReplayFirst(const std::function<void()>& exit) {
    openSession();
    QPointer<frm_control_panel> panel = window().ControlPanel();
    const std::int32_t exitMinute = playUntilExit(exit);
    ASSERT_GT(exitMinute, 0);
    const SessionState& session = program().Session;
    EXPECT_EQ(session.CurrentMinuteIndex, exitMinute);
    EXPECT_FALSE(session.IsPlaying);
    EXPECT_FALSE(session.LoopActive);
    EXPECT_EQ(m_services.shownDialogs().back(), "frm_EODQs");
    const testing::TradeLogLines log = testing::ReadTradeLogLines(folder());
    ASSERT_EQ(log.trades.size(), 2u);
    EXPECT_EQ(log.trades[0][3], "Buy");
    EXPECT_EQ(log.trades[1][3], "Sell");
    // The only box: the notice of the position closed at the day's end.
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_NE(m_services.messages()[0].text.find("1 contracts sold"), std::string::npos);
    ASSERT_FALSE(panel.isNull());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(window().isVisible());

    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(window().isVisible());
  }

  // Enabled state of the items the session switches, and of the toolbar.
  std::map<std::string, bool> menuState() {
    std::map<std::string, bool> state;
    for (const char* name : {"mnuExport", "mnuChartSettings", "Window", "mnuTrading", "mnuHelp"}) {
      state[name] = window().MenuItem(name)->isEnabled();
    }
    state["Toolbar1"] = window().Toolbar1()->isEnabled();
    state["mnuFile"] = window().MenuItem("mnuFile")->isEnabled();
    state["mnuView"] = window().MenuItem("mnuView")->isEnabled();
    return state;
  }
};

TEST_F(MainWindowTest, MenuAndToolbarStatesFollowTheSession) {
  program().Startup.BannerColor = 0x630000;
  CreateMainWindow();
  EXPECT_EQ(window().windowTitle(), "Tarvento");
  EXPECT_TRUE(window().isMaximized());
  EXPECT_FALSE(window().MsgText()->isVisible());
  EXPECT_EQ(window().ClientArea()->BackColor(), QColor(0, 0, 99));

  using State = std::map<std::string, bool>;
  const State afterCreate = {{"mnuExport", false},  {"mnuChartSettings", true}, {"Window", false},
                             {"mnuTrading", false}, {"mnuHelp", false},         {"Toolbar1", true},
                             {"mnuFile", true},     {"mnuView", true}};
  EXPECT_EQ(menuState(), afterCreate);

  window().SetMenusForStop();
  const State stopped = {
      {"mnuExport", false}, {"mnuChartSettings", false}, {"Window", false}, {"mnuTrading", true},
      {"mnuHelp", true},    {"Toolbar1", false},         {"mnuFile", true}, {"mnuView", true}};
  EXPECT_EQ(menuState(), stopped);

  window().SetMenusForPlay();
  const State playing = {{"mnuExport", false}, {"mnuChartSettings", true}, {"Window", true},
                         {"mnuTrading", true}, {"mnuHelp", true},          {"Toolbar1", true},
                         {"mnuFile", true},    {"mnuView", true}};
  EXPECT_EQ(menuState(), playing);

  // Export leaves both switches alone.
  window().MenuItem("mnuExport")->setEnabled(true);
  window().SetMenusForStop();
  EXPECT_TRUE(window().MenuItem("mnuExport")->isEnabled());
}

TEST_F(MainWindowTest, MenuCaptionsAndToolTipsComeFromTheLanguageTable) {
  CreateMainWindow();
  for (const auto& [name, text] : std::map<std::string, int>{{"mnuFile", 564},
                                                             {"mnuExport", 458},
                                                             {"Window", 588},
                                                             {"mnuAbout", 606},
                                                             {"itemb", 608}}) {
    EXPECT_EQ(window().MenuItem(name)->text().toStdString(), Lexo_RTString(text)) << name;
  }
  EXPECT_EQ(window().MenuItem("mnuFAQ")->text(), "FAQ");
  EXPECT_FALSE(window().MenuItem("itema")->isEnabled());
  EXPECT_FALSE(window().MenuItem("mnuViewLogFile")->isVisible());
  const auto* open = window().findChild<QAction*>("Toolbar1_Button1");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolTip().toStdString(), Lexo_RTString(550));
}

TEST_F(MainWindowTest, FileOpenWhilePlayingOnlyBlinksTheRefusal) {
  openSession();
  play();
  ASSERT_NE(window().Chart(1), nullptr);
  const auto setupBefore = platform::readFileBytes(folder() / kSetupFileName);
  const std::size_t dialogsBefore = m_services.fileDialogs().size();

  for (int viaToolbar = 0; viaToolbar < 2; ++viaToolbar) {
    program().Session.BlinkRequest = false;
    if (viaToolbar) {
      window().Toolbar1_ButtonClick(1);
    } else {
      window().mnuFileOpen_Click();
    }
    EXPECT_EQ(program().Session.BlinkText, Lexo_RTString(1294));
    EXPECT_EQ(program().Session.BlinkText, globalMessages().PlayingRefusalText);
    EXPECT_TRUE(program().Session.BlinkRequest);
  }
  EXPECT_EQ(m_services.fileDialogs().size(), dialogsBefore);
  EXPECT_NE(window().Chart(1), nullptr);
  EXPECT_EQ(platform::readFileBytes(folder() / kSetupFileName), setupBefore);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(MainWindowTest, FileOpenWhileAStoppedReplayStillRunsOnlyBlinksTheRefusal) {
  openSession();
  play();
  // Stop answered Yes while the loop waits between ticks: no longer playing, but
  // the loop still works on the chart windows.
  program().Session.IsPlaying = false;
  program().Session.LoopActive = true;
  const std::size_t dialogsBefore = m_services.fileDialogs().size();
  window().mnuFileOpen_Click();
  EXPECT_TRUE(program().Session.BlinkRequest);
  EXPECT_EQ(m_services.fileDialogs().size(), dialogsBefore);
  EXPECT_NE(window().Chart(1), nullptr);
  program().Session.LoopActive = false;
}

TEST_F(MainWindowTest, FileOpenAfterStopUnloadsTheChartsBeforeTheDialog) {
  openSession();
  play();
  stop();
  bool chartsGoneAtDialog = false;
  m_services.answerNextFileDialog(std::nullopt);
  window().mnuFileOpen_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  chartsGoneAtDialog = window().Chart(1) == nullptr && window().Chart(4) == nullptr;
  EXPECT_TRUE(chartsGoneAtDialog);
  EXPECT_EQ(window().ClientArea()->subWindowList().size(), 5);
  EXPECT_EQ(setupOnDisk().RestoreLayout, -1);
  EXPECT_EQ(program().Instrument.Symbol, "ES");
}

TEST_F(MainWindowTest, ResetLogAnsweredNoLeavesTheLogAndYesStartsItAgain) {
  openSession();
  platform::writeFileAtomically(folder() / "LogFile.txt", "a saved day\r\n");
  m_services.answerNext(platform::kAnswerNo);
  window().mnuResetLogFile_Click();
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(616));
  EXPECT_EQ(m_services.messages()[0].title, Lexo_RTString(618));
  EXPECT_EQ(m_services.messages()[0].style, 260);
  EXPECT_EQ(platform::readFileBytes(folder() / "LogFile.txt"), "a saved day\r\n");

  m_services.answerNext(platform::kAnswerYes);
  window().mnuResetLogFile_Click();
  const auto log = platform::readFileBytes(folder() / "LogFile.txt");
  EXPECT_EQ(log, platform::readFileBytes(folder() / "LogFile.bin"));
  QString expectedView = QString::fromStdString(*log);
  expectedView.replace("\r\n", "\n");
  EXPECT_EQ(window().DailyLog()->Text1(), expectedView);
}

TEST_F(MainWindowTest, ToolbarGapsDoNothingAndButtonsRunTheirCommands) {
  openSession();
  const std::size_t dialogs = m_services.shownDialogs().size();
  for (int gap : {2, 6, 10, 0, 12}) window().Toolbar1_ButtonClick(gap);
  EXPECT_EQ(m_services.shownDialogs().size(), dialogs);
  EXPECT_TRUE(m_services.messages().empty());

  window().Toolbar1_ButtonClick(4);
  window().Toolbar1_ButtonClick(9);
  window().Toolbar1_ButtonClick(11);
  EXPECT_EQ(std::vector<std::string>(m_services.shownDialogs().begin() + dialogs,
                                     m_services.shownDialogs().end()),
            (std::vector<std::string>{"frm_Setup", "frm_SetChartColors"}));
  ASSERT_EQ(m_services.messages().size(), 1u);  // no help file beside the program
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1254));
}

TEST_F(MainWindowTest, ClosingTheControlPanelWhilePlayingShowsThePressStopNotice) {
  openSession();
  play();
  EXPECT_FALSE(window().ControlPanel()->close());
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_Msg_General1");
  EXPECT_TRUE(window().ControlPanel()->isVisible());
}

TEST_F(MainWindowTest, ClosingTheIdleControlPanelEndsTheProgram) {
  openSession();
  EXPECT_THROW(window().ControlPanel()->close(), platform::ProgramEnded);
  // Nothing is saved on the way out.
  EXPECT_EQ(setupOnDisk().RestoreLayout, 0);
}

// Every window and dialog closes with the program, the Delete Order dialog left
// open too (it is modeless): nothing keeps the program running without its main
// window. The paused day is closed first, then the windows go.
TEST_F(MainWindowTest, ExitClosesEveryWindow) {
  openSession();
  play();
  window().Quote()->findChild<QPushButton*>("CommandDel")->click();
  QPointer<QWidget> deleteOrder;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "frm_Order_Delete" && w->isVisible()) deleteOrder = w;
  }
  ASSERT_NE(deleteOrder, nullptr);

  window().mnuFileExit_Click();
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(window().isVisible());
  for (QMdiSubWindow* child : window().ClientArea()->subWindowList()) {
    EXPECT_FALSE(child->isVisible()) << child->objectName().toStdString();
  }
  EXPECT_TRUE(deleteOrder == nullptr || !deleteOrder->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }
}

// File > Open while the Daily SMA calculator works is refused as it is while
// Start prepares: the market stays, and the average shown is the one of the
// market it was asked for, as the same calculation left alone gives it.
TEST_F(MainWindowTest, FileOpenWhileTheDailySmaCalculatesOnlyBlinksTheRefusal) {
  openSession();
  play();
  stop();
  frm_Studies_DailySMA& sma = *ShowDailySMA(*window().ClientArea(), window().Chart(4));
  ASSERT_EQ(sma.SourceListBox()->currentText(), "ES.close");
  sma.CommandCalc_Click();
  const QString alone = sma.SMABox()->text();
  ASSERT_NE(alone, "0");
  sma.SMABox()->setText("-");
  const std::size_t fileDialogs = m_services.fileDialogs().size();
  program().Session.BlinkRequest = false;

  bool tried = false;
  m_services.answerNextFileDialog(copySample("CL-May-2012.tv1", "Data"));
  m_services.onProcessEvents([&](int) {
    if (tried || !sma.IsCalculating()) return;
    tried = true;
    window().mnuFileOpen_Click();
  });
  sma.CommandCalc_Click();
  m_services.onProcessEvents({});

  ASSERT_TRUE(tried);
  EXPECT_EQ(program().Instrument.Symbol, "ES");
  EXPECT_EQ(m_services.fileDialogs().size(), fileDialogs);
  EXPECT_EQ(program().Session.BlinkText, globalMessages().PlayingRefusalText);
  EXPECT_TRUE(program().Session.BlinkRequest);
  EXPECT_EQ(sma.SMABox()->text(), alone);
  EXPECT_NE(window().Chart(4), nullptr);
}

TEST_F(MainWindowTest, StopSavesTheLayoutThatTheNextPlayRestores) {
  openSession();
  play();
  SubWindowPlace chart3(window().Chart(3));
  chart3.SetTop(600);
  chart3.SetLeft(900);
  window().Chart(4)->showMinimized();
  stop();
  EXPECT_EQ(setupOnDisk().Chart3Top, 600);
  EXPECT_EQ(setupOnDisk().Chart4Minimized, -1);

  play();
  EXPECT_EQ(SubWindowPlace(window().Chart(3)).Top(), 600);
  EXPECT_EQ(SubWindowPlace(window().Chart(3)).Left(), 900);
  EXPECT_TRUE(window().Chart(4)->isMinimized());
  EXPECT_EQ(setupOnDisk().RestoreLayout, 0);
}

// The layout saved by a Stop in English and restored when the program starts
// again in a language with longer texts: the control panel, results and quote
// windows, wider now, stand inside the main window, the panel still at its
// right edge.
TEST_F(MainWindowTest, ALayoutSavedInEnglishKeepsTheWiderWindowsOfALongerLanguageInside) {
  openSession();
  play();
  stop();
  ASSERT_NE(setupOnDisk().RestoreLayout, 0);
  const std::int32_t englishWidth = SubWindowPlace(window().ControlPanel()).Width();

  ResetShellState();
  program() = Program{};
  lengthenLanguageTexts(" Langere Worte");
  openSession();
  const ClientArea area = window().ClientSize();
  ASSERT_GT(area.width, 0);
  ASSERT_GT(SubWindowPlace(window().ControlPanel()).Width(), englishWidth);
  const std::pair<const char*, QMdiSubWindow*> windows[] = {
      {"control panel", window().ControlPanel()},
      {"results", window().Stats()},
      {"quote", window().Quote()},
  };
  for (const auto& [what, shown] : windows) {
    const SubWindowPlace place(shown);
    EXPECT_GE(place.Left(), 0) << what;
    EXPECT_LE(place.Left() + place.Width(), area.width) << what;
    EXPECT_LE(place.Top() + place.Height(), area.height) << what;
  }
  const SubWindowPlace panel(window().ControlPanel());
  EXPECT_EQ(panel.Left() + panel.Width(), area.width);
}

TEST_F(MainWindowTest, TradingWindowsLoadOnceWithTheirTexts) {
  openSession();
  window().mnuTradingStocks_Click();
  window().mnuTradingStocks_Click();
  int stocks = 0;
  for (QMdiSubWindow* child : window().ClientArea()->subWindowList()) {
    if (child->objectName() == "frm_StocksTrading") {
      ++stocks;
      EXPECT_EQ(child->windowTitle().toStdString(), Lexo_RTString(984));
      EXPECT_TRUE(child->isVisible());
    }
  }
  EXPECT_EQ(stocks, 1);
}

// The Window menu lists the captions as they read ("S&P", not "SP" with a
// shortcut), and choosing a minimised chart brings it back as a window, active.
TEST_F(MainWindowTest, WindowMenuShowsAmpersandsAndRestoresAndActivatesItsChoice) {
  openSession();
  play();
  ChartWindow* chart = window().Chart(2);
  ASSERT_NE(chart, nullptr);
  const QString caption = chart->windowTitle();
  ASSERT_TRUE(caption.contains('&')) << caption.toStdString();
  chart->showMinimized();
  window().ClientArea()->setActiveSubWindow(window().Chart(1));

  QMenu* menu = window().MenuItem("Window")->menu();
  emit menu->aboutToShow();
  QAction* entry = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == QString(caption).replace('&', "&&")) entry = action;
  }
  ASSERT_NE(entry, nullptr) << caption.toStdString();
  entry->trigger();
  EXPECT_FALSE(chart->isMinimized());
  EXPECT_EQ(window().ClientArea()->activeSubWindow(), chart);
}

// No window lying above `icon` covers any part of it.
bool uncovered(const MainClientArea& area, const QMdiSubWindow* icon) {
  const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
  bool above = false;
  for (const QMdiSubWindow* window : stacked) {
    if (window == icon) {
      above = true;
    } else if (above && window->isVisible() && window->geometry().intersects(icon->geometry())) {
      return false;
    }
  }
  return above;
}

// A minimised chart's icon is never hidden by the other windows (today's trading
// activity lies along the bottom where the icons go), also when the layout
// minimises it at Play.
TEST_F(MainWindowTest, AMinimisedChartsIconIsNeverHiddenByTheOtherWindows) {
  openSession();
  play();
  MainClientArea& area = *window().ClientArea();
  for (const int number : {3, 4}) {
    window().TradeLog()->raise();
    window().Chart(number)->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(uncovered(area, window().Chart(number))) << "chart " << number;
  }
  // Another window activated later leaves the icons above it.
  area.setActiveSubWindow(window().TradeLog());
  QCoreApplication::processEvents();
  EXPECT_TRUE(uncovered(area, window().Chart(3)));
  // Stopped with charts 3 and 4 minimised, the next Play restores the layout and
  // they come back minimised, their icons in sight.
  stop();
  program().Session.IsPaused = false;
  play();
  QCoreApplication::processEvents();
  for (const int number : {3, 4}) {
    ASSERT_TRUE(window().Chart(number)->isMinimized()) << "chart " << number;
    EXPECT_TRUE(uncovered(area, window().Chart(number))) << "chart " << number;
  }
}

// Windows beyond a shrunk main window are reached with its scroll bars.
TEST_F(MainWindowTest, TheClientAreaScrollsToWindowsBeyondItsEdges) {
  openSession();
  window().setWindowState(Qt::WindowNoState);
  window().resize(1600, 1000);
  QCoreApplication::processEvents();
  window().mnuTile_Click();
  QCoreApplication::processEvents();
  window().resize(1200, 800);
  QCoreApplication::processEvents();
  MainClientArea& area = *window().ClientArea();
  ASSERT_GT(window().ControlPanel()->geometry().right(), area.viewport()->width());
  EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
  EXPECT_TRUE(area.verticalScrollBar()->isVisible());
  area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
  QCoreApplication::processEvents();
  EXPECT_LE(window().ControlPanel()->geometry().right(), area.viewport()->width());
}

// The toolbar's Help button shows a question mark, not the style's picture that
// reads as Close.
TEST_F(MainWindowTest, TheHelpButtonShowsAQuestionMark) {
  CreateMainWindow();
  QAction* help = window().findChild<QAction*>("Toolbar1_Button11");
  ASSERT_NE(help, nullptr);
  const QImage shown = help->icon()
                           .pixmap(kToolbarPictureSize)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(shown, DrawToolbarPicture(ToolbarPicture::Help));
  // White on a blue disc: no red anywhere.
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QColor c = shown.pixelColor(x, y);
      EXPECT_FALSE(c.alpha() > 0 && c.red() > 128 && c.green() < 64) << x << "," << y;
    }
  }
}

// The start-date picker offers only the playable days of the data now open, also
// after File > Open of a market whose data end earlier: no day after the last
// data day can be picked, by typing, stepping or the calendar.
TEST_F(MainWindowTest, TheDatePickerOffersOnlyThePlayableDaysOfTheOpenData) {
  openSession();  // data to June 2012
  m_services.answerNextFileDialog(copySample("EURUSD-Jun-2012.tv1", "Data"));
  window().mnuFileOpen_Click();
  const PlayableDates& dates = window().ControlPanel()->Dates();
  const QDate last(dates.LastPlayableDate.year, dates.LastPlayableDate.month,
                   dates.LastPlayableDate.day);
  const QDate first(dates.FirstPlayableDate.year, dates.FirstPlayableDate.month,
                    dates.FirstPlayableDate.day);
  EXPECT_EQ(last, QDate(2012, 3, 9));
  auto* picker = window().ControlPanel()->findChild<QDateEdit*>("DTPicker1");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->maximumDate(), last);
  EXPECT_EQ(picker->minimumDate(), first);
  ASSERT_NE(picker->calendarWidget(), nullptr);
  EXPECT_EQ(picker->calendarWidget()->maximumDate(), last);
  picker->setDate(last.addDays(3));
  EXPECT_LE(picker->date(), last);
  picker->setDate(last);
  picker->stepBy(5);
  EXPECT_EQ(picker->date(), last);
  picker->setDate(first.addDays(-10));
  EXPECT_GE(picker->date(), first);

  // The calendar draws the days that cannot be picked greyed: the weekdays after
  // the last day and the day before the first show their number in grey ink, none
  // of it dark.
  auto* calendar = dynamic_cast<PlayableDaysCalendar*>(picker->calendarWidget());
  ASSERT_NE(calendar, nullptr);
  for (const QDate day : {QDate(2012, 3, 12), QDate(2012, 3, 14), first.addDays(-1)}) {
    QImage cell(40, 24, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
      QPainter painter(&cell);
      calendar->PaintDay(painter, cell.rect(), day);
    }
    int dark = 0;
    int grey = 0;
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x) {
        const int lightness = cell.pixelColor(x, y).lightness();
        dark += lightness < 100;
        grey += lightness >= 100 && lightness < 200;
      }
    }
    EXPECT_EQ(dark, 0) << day.toString().toStdString();
    EXPECT_GT(grey, 0) << day.toString().toStdString();
  }
}

// No state of a window ends the program: Window > Tile and a restored layout
// bring a minimised or maximised window back before they move it. A log window
// minimised stays so, keeping its place.
TEST_F(MainWindowTest, TileAndTheRestoredLayoutTakeWindowsMinimisedOrMaximised) {
  openSession();
  play();
  frm_main& w = window();
  const std::vector<QMdiSubWindow*> children = {w.ControlPanel(), w.Stats(), w.Quote(),
                                                w.TradeLog(),     w.DailyLog(), w.Chart(1),
                                                w.Chart(2),       w.Chart(3), w.Chart(4)};
  for (QMdiSubWindow* child : children) {
    for (const bool minimise : {true, false}) {
      SCOPED_TRACE(child->objectName().toStdString() + (minimise ? " minimised" : " maximised"));
      if (minimise) {
        child->showMinimized();
      } else {
        child->showMaximized();
      }
      ASSERT_NO_THROW(w.mnuTile_Click());
      EXPECT_TRUE(m_services.messages().empty());
      const bool logWindow = child == w.TradeLog() || child == w.DailyLog();
      EXPECT_EQ(child->isMinimized(), minimise && logWindow);
      EXPECT_FALSE(child->isMaximized());
      expectSessionColumnTiled();
      child->showNormal();
    }
  }

  // The layout saved at Stop is placed again on windows left maximised and
  // minimised.
  stop();
  m_services.clearMessages();
  const SetupRecord saved = setupOnDisk();
  w.ControlPanel()->showMaximized();
  w.Quote()->showMinimized();
  program().Session.IsPaused = false;
  ASSERT_NO_THROW(play());
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_FALSE(w.ControlPanel()->isMaximized());
  EXPECT_FALSE(w.Quote()->isMinimized());
  EXPECT_EQ(SubWindowPlace(w.ControlPanel()).Top(), saved.ControlPanelTop);
  EXPECT_EQ(SubWindowPlace(w.ControlPanel()).Left(), saved.ControlPanelLeft);
  EXPECT_EQ(SubWindowPlace(w.Quote()).Top(), saved.QuoteTop);
}

// The client area passes a maximised chart's state on to the window activated
// next: the control panel, the results and the quote window, which have no
// maximise button, keep their own size.
TEST_F(MainWindowTest, WindowsWithoutAMaximiseButtonAreNotMaximisedByAMaximisedChart) {
  openSession();
  play();
  frm_main& w = window();
  for (QMdiSubWindow* fixed : std::vector<QMdiSubWindow*>{w.ControlPanel(), w.Stats(), w.Quote()}) {
    SCOPED_TRACE(fixed->objectName().toStdString());
    const QRect place = fixed->geometry();
    w.ClientArea()->setActiveSubWindow(w.Chart(2));
    w.Chart(2)->showMaximized();
    QCoreApplication::processEvents();
    w.ClientArea()->setActiveSubWindow(fixed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fixed->isMaximized());
    EXPECT_EQ(fixed->geometry(), place);
    w.Chart(2)->showNormal();
  }
}

TEST_F(MainWindowTest, FileExitWhileTheDayPlaysStopsTheReplayBeforeTheWindowsClose) {
  expectExitStopsTheReplayFirst([this] { window().mnuFileExit_Click(); });
}

TEST_F(MainWindowTest, ClosingTheMainWindowWhileTheDayPlaysStopsTheReplayFirst) {
  expectExitStopsTheReplayFirst([this] { window().close(); });
}

// Start clears the charts and lets input run while it prepares them: Stop (also
// answered No), RW/FF, File > Open and closing the control panel are refused
// meanwhile, so no chart template is saved from an emptied chart and no chart
// window goes from under the history being loaded.
TEST_F(MainWindowTest, StartPreparingRefusesStopRewindFileOpenAndClosingThePanel) {
  openSession();
  play();
  stop();  // the templates now hold the day's charts
  const auto templateBytes = [this] {
    std::vector<std::optional<std::string>> bytes;
    for (int chart = 1; chart <= 4; ++chart) {
      bytes.push_back(
          platform::readFileBytes(GeneralTemplatePath(folder(), program().Instrument, chart)));
    }
    return bytes;
  };
  const auto templatesBefore = templateBytes();
  ASSERT_TRUE(templatesBefore[0].has_value());
  frm_control_panel& panel = *window().ControlPanel();
  program().Session.IsPaused = false;
  m_services.clearMessages();
  const std::size_t fileDialogs = m_services.fileDialogs().size();
  const std::size_t dialogs = m_services.shownDialogs().size();

  bool tried = false;
  m_services.onProcessEvents([&](int) {
    const SessionState& session = program().Session;
    if (session.IsPlaying && !session.LoopActive && !tried) {
      tried = true;  // Start is preparing the session
      m_services.answerNext(platform::kAnswerNo);
      panel.CommandStop_Click();
      panel.CommandRewFF_Click();
      window().mnuFileOpen_Click();
      EXPECT_FALSE(panel.close());
    } else if (session.LoopActive && !session.IsPaused) {
      panel.CommandPause_Click();
    }
  });
  panel.CommandPlay_Click();
  m_services.onProcessEvents({});

  ASSERT_TRUE(tried);
  EXPECT_EQ(templateBytes(), templatesBefore);
  EXPECT_TRUE(m_services.messages().empty());  // not even the Stop question
  EXPECT_EQ(m_services.fileDialogs().size(), fileDialogs);
  EXPECT_EQ(std::vector<std::string>(m_services.shownDialogs().begin() + dialogs,
                                     m_services.shownDialogs().end()),
            std::vector<std::string>{"frm_Msg_General1"});  // the press-Stop notice
  EXPECT_TRUE(program().Session.IsPlaying);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_NE(window().Chart(1), nullptr);
}

// File > Open before any Stop: no layout was ever saved, so the windows are
// tiled, at the data open and at the next Play, rather than placed where a new
// setup file puts them.
TEST_F(MainWindowTest, FileOpenBeforeAnyStopTilesTheWindows) {
  openSession();
  m_services.answerNextFileDialog(copySample("ES-Jun-2012.tv1", "Data"));
  window().mnuFileOpen_Click();
  EXPECT_EQ(setupOnDisk().RestoreLayout, -1);
  expectSessionColumnTiled();

  play();
  SubWindowPlace chart1(window().Chart(1));
  EXPECT_EQ(chart1.Top(), 0);
  EXPECT_EQ(chart1.Left(), 0);
  EXPECT_EQ(chart1.Width(),
            window().ClientSize().width - SubWindowPlace(window().ControlPanel()).Width());
  expectSessionColumnTiled();
}

// A session stopped while paused, then File > Open: the control panel shows a new
// session, with Pause, the gray bar button and no paused banner.
TEST_F(MainWindowTest, FileOpenAfterAStopWhilePausedShowsANewSession) {
  openSession();
  play();
  stop();
  m_services.answerNextFileDialog(copySample("CL-May-2012.tv1", "Data"));
  window().mnuFileOpen_Click();
  ASSERT_EQ(program().Instrument.Symbol, "CL");

  frm_control_panel& panel = *window().ControlPanel();
  const auto at = [&](const char* name) { return panel.findChild<QPushButton*>(name)->pos(); };
  EXPECT_FALSE(program().Session.IsPaused);
  EXPECT_EQ(at("CommandPlay"), panel.PlayHome());
  EXPECT_EQ(at("CommandPause"), panel.PauseHome());
  EXPECT_EQ(at("CommandBarGray"), panel.BarHome());
  EXPECT_GT(at("CommandCont").y(), panel.PauseHome().y());
  EXPECT_GT(at("CommandBarGreen").y(), panel.BarHome().y());
  EXPECT_EQ(panel.findChild<QLabel*>("PauseCont")->text().toStdString(), Lexo_RTString(404));
  EXPECT_FALSE(window().MsgText()->isVisibleTo(&window()));
}

// Today's Trading Activity window saved minimised comes back minimised, and
// restored it stands where it stood before it was minimised, not at the top left
// over chart 1.
TEST_F(MainWindowTest, ARestoredMinimisedTradeLogComesBackAtItsPlace) {
  SetupRecord setup = setupWithoutStartTips();
  setup.RestoreLayout = -1;
  setup.TradeLogMinimized = -1;
  setup.TradeLogTop = 4500;
  setup.TradeLogLeft = 3000;
  setup.TradeLogHeight = 2400;
  setup.TradeLogWidth = 6000;
  writeSetup(setup);
  openSession();
  frm_Trade_Log* log = window().TradeLog();
  ASSERT_NE(log, nullptr);
  ASSERT_TRUE(log->isMinimized());
  log->showNormal();
  const SubWindowPlace place(log);
  EXPECT_EQ(place.Top(), 4500);
  EXPECT_EQ(place.Left(), 3000);
  EXPECT_EQ(place.Height(), 2400);
  EXPECT_EQ(place.Width(), 6000);
}

}  // namespace
}  // namespace kesto
