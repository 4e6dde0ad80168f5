/*
 * Builds the main window and turns its menu and toolbar clicks into program commands. Object names
 * tie the parts together: createMenus() and createToolbar() give them, and the later steps look
 * the actions up by them to set texts or enable items. Session and chart windows are created on
 * demand inside the client area and arranged through place objects built afresh for each layout
 * call. Closing goes through stopReplayBeforeExit(), which holds the window open while a session
 * is still under way.
 */
#include "simulator/app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <exception>
#include <functional>
#include <string>

#include "platform/services/services.h"
#include "simulator/app/shell_session.h"
#include "simulator/app/startup.h"
#include "simulator/app/trading_info_windows.h"
#include "simulator/chart_windows/chart_toolbar_icons.h"
#include "simulator/files/daily_trade_log.h"
#include "simulator/files/error_report.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_routines.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"

namespace kesto {

namespace {

constexpr const char* kMainCaption = "Tarvento";
constexpr const char* kBackgroundPicture = "FormBackground.jpg";

// In twips, 1440 to the inch: at 96 dots an inch a pixel is 15 twips, so 420 make 28 pixels.
constexpr int kToolbarHeightTwips = 420;
// The message line on the toolbar: left, top, width, height in twips.
constexpr int kMsgTextLeft = 8760;
constexpr int kMsgTextTop = 60;
constexpr int kMsgTextWidth = 5175;
constexpr int kMsgTextHeight = 250;
constexpr std::int32_t kMsgTextBackColor = 0x0000FF;
constexpr std::int32_t kMsgTextForeColor = 0xFFFFFF;

// Numbers of the language texts for the question and title of the log reset box.
constexpr int kTextResetLogQuestion = 616;
constexpr int kTextResetLogTitle = 618;

// Menu items with their design caption and their text number (0 keeps the
// design caption; -1 takes the data-download caption).
struct MenuText {
  const char* name;
  const char* caption;
  int text;
};

constexpr int kDownloadCaption = -1;

// The toolbar buttons that work, with their design tool tip and text number.
struct ToolbarButton {
  // Position on the toolbar from 1, and also the number Toolbar1_ButtonClick() switches on.
  int index;
  const char* toolTip;
  int text;
  QStyle::StandardPixmap icon;
};

// Positions 2, 6 and 10 are left out on purpose: createToolbar() puts a separator wherever a
// number has no row.
constexpr ToolbarButton kToolbarButtons[] = {
    {1, "File Open", 550, QStyle::SP_DialogOpenButton},
    {3, "View Today's Trading Activity", 552, QStyle::SP_FileDialogDetailedView},
    {4, "View Trading Setup", 554, QStyle::SP_FileDialogInfoView},
    {5, "View Daily Trade Log", 556, QStyle::SP_FileDialogContentsView},
    {7, "Price Style Settings", 558, QStyle::SP_ComputerIcon},
    {8, "Scale And Grid Settings", 560, QStyle::SP_FileDialogListView},
    {9, "Chart Color Settings", 562, QStyle::SP_DesktopIcon},
    {11, "Help", 368, QStyle::SP_DialogHelpButton},
};
// Counts the separators too, so it is the highest index and not the number of rows.
constexpr int kToolbarButtonCount = 11;
constexpr int kHelpButton = 11;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Runs a command under the program-wide error convention.
void guarded(const char* location, const std::function<void()>& command) {
  try {
    command();
  } catch (const platform::ProgramEnded&) {
    // Passed on, so that ending the program is not reported as an error.
    throw;
  } catch (const std::exception& error) {
    // The rest of the command is skipped and the caller goes on as after a normal return, so steps
    // that must not run after a failure belong in the same command.
    ReportUnexpectedError(error.what(), location);
  }
}

// A load step whose failure is passed over.
void ignoringErrors(const std::function<void()>& step) {
  // What the step did before it failed stays done; only its remainder is lost.
  try {
    step();
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (...) {
  }
}

// The five session windows as places for the layout routines.
struct SessionPlaces {
  SubWindowPlace panel, stats, quote, tradeLog, dailyLog;
  // The pointers lead into this object, so it has to outlive the set and stay where it is; callers
  // keep it in a local variable for the whole layout call.
  SessionWindowSet set() { return {&panel, &stats, &quote, &tradeLog, &dailyLog}; }
};

// Needs all five windows; the layout methods make sure of that with ChildWindowsLoaded() first.
SessionPlaces sessionPlacesOf(const frm_main& main) {
  return {SubWindowPlace(main.ControlPanel()), SubWindowPlace(main.Stats()),
          SubWindowPlace(main.Quote()), SubWindowPlace(main.TradeLog()),
          SubWindowPlace(main.DailyLog())};
}

// The chart windows that are loaded, as places for the layout routines; a chart
// window that is not loaded has no place.
struct ChartPlaces {
  // The set's entries point into this array, so a copy of the object would still refer to the
  // places of the first one.
  std::array<std::optional<SubWindowPlace>, 4> places;
  ChartWindowSet set{};

  explicit ChartPlaces(const std::array<QPointer<ChartWindow>, 4>& charts) {
    for (std::size_t i = 0; i < charts.size(); ++i) {
      if (!charts[i]) continue;
      places[i].emplace(charts[i]);
      set[i] = &*places[i];
    }
  }
};

}  // namespace

MainClientArea::MainClientArea(QWidget* parent) : QMdiArea(parent) {
  setObjectName("ClientArea");
  // Windows that lie beyond a shrunk main window stay within reach.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Minimised windows' icons go above the window just activated (once it has been
  // raised), so that none hides behind the windows along the bottom.
  connect(
      this, &QMdiArea::subWindowActivated, this,
      [this](QMdiSubWindow*) {
        // The signal also comes without a window when none is active any more; the icons are
        // raised then too, so its argument is not used.
        for (QMdiSubWindow* window : subWindowList()) {
          if (window->isMinimized()) window->raise();
        }
      },
      Qt::QueuedConnection);
}

void MainClientArea::SetBackColor(const QColor& color) {
  m_color = color;
  setBackground(color);
  // A QMdiArea draws on its viewport, so the repaint has to be asked of that and not of the area
  // itself.
  viewport()->update();
}

void MainClientArea::SetPicture(const QPixmap& picture) {
  m_picture = picture;
  viewport()->update();
}

// The base class fills the background colour first; the picture then goes over it at the top left
// corner, unscaled. Without a picture the colour is all there is.
void MainClientArea::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  if (m_picture.isNull()) return;
  QPainter painter(viewport());
  painter.drawPixmap(0, 0, m_picture);
}

// The order counts: loadForm() comes last because it sets the picture on the client area and looks
// up the actions that the two create methods have named. Session and chart windows are not made
// here but at a data open.
frm_main::frm_main() {
  setObjectName("frm_main");
  m_clientArea = new MainClientArea(this);
  setCentralWidget(m_clientArea);
  createMenus();
  createToolbar();
  loadForm();
}

void frm_main::createMenus() {
  QMenuBar* bar = menuBar();
  auto addMenu = [bar](const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    // MenuItem() finds actions and not menus, so the menu's own action carries the name as well.
    menu->menuAction()->setObjectName(name);
    return menu;
  };
  auto addItem = [this](QMenu* menu, const char* name, const char* caption,
                        void (frm_main::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // The lambda binds the handler to this window, so an item needs no connection code beyond its
    // addItem() call.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };

  QMenu* file = addMenu("mnuFile", "&File");
  addItem(file, "mnuFileOpen", "Open", &frm_main::mnuFileOpen_Click);
  addItem(file, "mnuExport", "Export Data", &frm_main::mnuExport_Click);
  addItem(file, "mnuDownLoadData", "Download historic tick data files",
          &frm_main::mnuDownLoadData_Click);
  addItem(file, "mnuFileExit", "Exit", &frm_main::mnuFileExit_Click);

  QMenu* view = addMenu("mnuView", "Vie&w");
  // This item and mnuViewLogFile start hidden; toolbar buttons 3 and 5 run the same handlers.
  addItem(view, "mnuViewTodaysTradingActivity", "Today's Trading Activity",
          &frm_main::mnuViewTodaysTradingActivity_Click)
      ->setVisible(false);
  addItem(view, "mnuViewSetupFile", "Trading Setup", &frm_main::mnuViewSetupFile_Click);
  addItem(view, "mnuViewLogFile", "Daily Trade Log", &frm_main::mnuViewLogFile_Click)
      ->setVisible(false);
  addItem(view, "mnuResetLogFile", "Reset Daily Trade Log", &frm_main::mnuResetLogFile_Click);

  QMenu* chartSettings = addMenu("mnuChartSettings", "Chart &Settings");
  addItem(chartSettings, "mnuPriceStyles", "Price Styles", &frm_main::mnuPriceStyles_Click);
  addItem(chartSettings, "mnuScaleAndGrid", "Scale And Grid", &frm_main::mnuScaleAndGrid_Click);
  addItem(chartSettings, "mnuChartColors", "Chart Colors", &frm_main::mnuChartColors_Click);

  m_windowMenu = addMenu("Window", "&Window");
  addItem(m_windowMenu, "mnuTile", "Tile", &frm_main::mnuTile_Click);
  // The window list is made anew each time the menu opens, so nothing has to update it when
  // windows come, go or change their captions.
  connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });

  QMenu* trading = addMenu("mnuTrading", "Trading");
  addItem(trading, "mnuTradingCurrencies", "Trading Currencies",
          &frm_main::mnuTradingCurrencies_Click);
  addItem(trading, "mnuTradingStocks", "Trading Stocks", &frm_main::mnuTradingStocks_Click);
  addItem(trading, "mnuTradingFutures", "Trading Futures", &frm_main::mnuTradingFutures_Click);

  QMenu* help = addMenu("mnuHelp", "&Help");
  addItem(help, "mnuContent", "Content", &frm_main::mnuContent_Click);
  // Has no row in loadForm()'s table, so its caption stays as given here in every language.
  addItem(help, "mnuFAQ", "FAQ", &frm_main::mnuFAQ_Click);
  addItem(help, "mnuAbout", "About Tarvento Trading Simulator", &frm_main::mnuAbout_Click);

  // Ten blanks that cannot be chosen, to set the hint apart from the menus.
  QAction* spacer = bar->addAction(QString(10, ' '));
  spacer->setObjectName("itema");
  spacer->setEnabled(false);
  // Text only: no handler is connected, so a click on it does nothing.
  QAction* hint = bar->addAction("Click on a chart window for Studies/Drawing menu for that chart");
  hint->setObjectName("itemb");
}

void frm_main::createToolbar() {
  m_toolbar1 = new QToolBar(this);
  m_toolbar1->setObjectName("Toolbar1");
  m_toolbar1->setMovable(false);
  m_toolbar1->setFloatable(false);
  m_toolbar1->setFixedHeight(TwipsToPixels(kToolbarHeightTwips));
  m_toolbar1->setIconSize(QSize(16, 16));
  addToolBar(Qt::TopToolBarArea, m_toolbar1);
  // Goes through positions and not table rows, so that the separators fall into the gaps: 1 is a
  // button, 2 a separator, 3 a button again.
  for (int index = 1; index <= kToolbarButtonCount; ++index) {
    const ToolbarButton* button = nullptr;
    for (const ToolbarButton& b : kToolbarButtons) {
      if (b.index == index) button = &b;
    }
    if (button == nullptr) {
      m_toolbar1->addSeparator()->setObjectName(QString("Toolbar1_Button%1").arg(index));
      continue;
    }
    // The platform's help picture reads as Close on some styles: Help has its own.
    const QIcon icon = button->index == kHelpButton ? ToolbarIcon(ToolbarPicture::Help)
                                                    : style()->standardIcon(button->icon);
    QAction* action = m_toolbar1->addAction(icon, QString());
    action->setObjectName(QString("Toolbar1_Button%1").arg(index));
    action->setToolTip(button->toolTip);
    connect(action, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
  }

  // A plain child of the toolbar, not added through addWidget(), so the toolbar's layout does not
  // move it. At 96 dots an inch it starts 584 pixels from the left and is 345 wide, whatever the
  // width of the window.
  m_msgText = new QLineEdit(m_toolbar1);
  m_msgText->setObjectName("MsgText");
  m_msgText->setGeometry(TwipsToPixels(kMsgTextLeft), TwipsToPixels(kMsgTextTop),
                         TwipsToPixels(kMsgTextWidth), TwipsToPixels(kMsgTextHeight));
  m_msgText->setFrame(false);
  m_msgText->setAlignment(Qt::AlignCenter);
  m_msgText->setReadOnly(true);
  m_msgText->setFont(FormFont("Arial", 9.75, true));
}

// Each part is a step of its own, so a failure in one does not keep the others from running. Where
// a text lookup fails, the captions and tool tips from the create methods remain for that item and
// the rest of its step.
void frm_main::loadForm() {
  const std::filesystem::path folder = appServices().programFolder();
  ignoringErrors([&] {
    // A missing or unreadable picture leaves the window without one.
    m_clientArea->SetPicture(QPixmap(qs(folder.string() + "/" + kBackgroundPicture)));
  });
  ignoringErrors([&] { setWindowTitle(kMainCaption); });
  ignoringErrors([&] {
    for (const ToolbarButton& b : kToolbarButtons) {
      const std::string tip = Lexo_RTString(b.text);
      if (QAction* action = findChild<QAction*>(QString("Toolbar1_Button%1").arg(b.index))) {
        action->setToolTip(qs(tip));
      }
    }
  });
  ignoringErrors([&] {
    static constexpr MenuText kMenuTexts[] = {
        {"mnuFile", "&File", 564},
        {"mnuFileOpen", "Open", 566},
        {"mnuExport", "Export Data", 458},
        {"mnuDownLoadData", "", kDownloadCaption},
        {"mnuFileExit", "Exit", 538},
        {"mnuView", "Vie&w", 570},
        {"mnuViewTodaysTradingActivity", "", 572},
        {"mnuViewSetupFile", "", 574},
        {"mnuViewLogFile", "", 576},
        {"mnuResetLogFile", "", 578},
        {"mnuChartSettings", "", 580},
        {"mnuPriceStyles", "", 582},
        {"mnuScaleAndGrid", "", 584},
        {"mnuChartColors", "", 586},
        {"Window", "", 588},
        {"mnuTile", "", 590},
        {"mnuTrading", "", 592},
        {"mnuTradingCurrencies", "", 594},
        {"mnuTradingStocks", "", 596},
        {"mnuTradingFutures", "", 598},
        {"mnuHelp", "", 600},
        {"mnuContent", "", 602},
        {"mnuAbout", "", 606},
        {"itemb", "", 608},
    };
    for (const MenuText& item : kMenuTexts) {
      QAction* action = MenuItem(item.name);
      if (action == nullptr) continue;
      // The download item is named by the start-up settings, not by the language table.
      const std::string caption = item.text == kDownloadCaption
                                      ? program().Startup.DataDownloadCaption
                                      : Lexo_RTString(item.text);
      action->setText(qs(caption));
      if (QMenu* menu = action->menu()) menu->setTitle(qs(caption));
    }
  });
}

// The first search covers the bar's descendants, which include the items inside the menus; the
// second covers actions the bar shows without being their parent. The result is null for an
// unknown name, and several callers use it without a test, so a name changed in createMenus() has
// to be changed there too.
QAction* frm_main::MenuItem(std::string_view name) const {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (QAction* action : menuBar()->findChildren<QAction*>()) {
    if (action->objectName() == wanted) return action;
  }
  for (QAction* action : menuBar()->actions()) {
    if (action->objectName() == wanted) return action;
  }
  return nullptr;
}

kesto::ClientArea frm_main::ClientSize() const {
  // Applies a pending layout first; otherwise the size could still be the one from before the last
  // change.
  if (QLayout* l = layout()) l->activate();
  QSize size = m_clientArea->viewport()->size();
  // Stands in while the viewport has no size of its own. The result is in twips, the unit the
  // layout routines are given.
  if (size.isEmpty()) size = m_clientArea->contentsRect().size();
  return {PixelsToTwips(size.width()), PixelsToTwips(size.height())};
}

ChartWindow* frm_main::Chart(int number) const {
  // Charts are numbered from 1, so Chart(1) is m_charts[0]. Null means either a number out of
  // range or a chart that is not loaded.
  if (number < 1 || number > 4) return nullptr;
  return m_charts[static_cast<std::size_t>(number - 1)];
}

// True only with all five session windows; the charts do not count. The layout methods that need
// the session windows return at once when it is false.
bool frm_main::ChildWindowsLoaded() const {
  return m_controlPanel && m_stats && m_quote && m_tradeLog && m_dailyLog;
}

void frm_main::fillWindowMenu() {
  // actions() returns a list of its own, so entries can be removed from the menu during the loop.
  // Everything but Tile goes, the old separator included.
  for (QAction* action : m_windowMenu->actions()) {
    if (action->objectName() != "mnuTile") {
      m_windowMenu->removeAction(action);
      action->deleteLater();
    }
  }
  const QList<QMdiSubWindow*> windows = m_clientArea->subWindowList();
  bool separated = false;
  for (QMdiSubWindow* window : windows) {
    if (!window->isVisible()) continue;
    // Added with the first visible window, so a menu without windows does not end in a separator.
    if (!separated) {
      m_windowMenu->addSeparator();
      separated = true;
    }
    // A caption's "&" (as in "S&P") is shown, not taken for a shortcut marker.
    QString entry = window->windowTitle();
    entry.replace('&', "&&");
    QAction* action = m_windowMenu->addAction(entry);
    action->setCheckable(true);
    action->setChecked(window == m_clientArea->activeSubWindow());
    // The window may be destroyed between the filling of the menu and the click; the pointer is
    // then null and the click does nothing.
    QPointer<QMdiSubWindow> target = window;
    connect(action, &QAction::triggered, this, [this, target] {
      if (!target) return;
      // A minimised window comes back as a window, not as an icon brought forward.
      if (target->isMinimized()) target->showNormal();
      m_clientArea->setActiveSubWindow(target);
      target->raise();
    });
  }
}

// Menus and toolbar.

void frm_main::SetMenusForStop() {
  // Enables Trading and Help, which CreateMainWindow() had disabled. The File menu is left alone,
  // so a new file can be opened from there while the toolbar is off.
  guarded("B334", [&] {
    MenuItem("mnuChartSettings")->setEnabled(false);
    MenuItem("Window")->setEnabled(false);
    MenuItem("mnuTrading")->setEnabled(true);
    MenuItem("mnuHelp")->setEnabled(true);
    m_toolbar1->setEnabled(false);
  });
}

void frm_main::SetMenusForPlay() {
  // Trading and Help are not touched here and keep the state they had before.
  guarded("B4564", [&] {
    MenuItem("mnuChartSettings")->setEnabled(true);
    MenuItem("Window")->setEnabled(true);
    m_toolbar1->setEnabled(true);
  });
}

// Child windows.

void frm_main::LoadChildWindows() {
  guarded("B1922", [&] {
    // Loaded once at the first data open; later opens reuse them as they are.
    if (!m_controlPanel) {
      m_controlPanel = new frm_control_panel(program(), appServices(), ShellSessionWindows(),
                                             ShellReplayHooks());
      m_controlPanel->Load(*m_clientArea);
    }
    if (!m_stats) {
      m_stats = new frm_stats;
      m_stats->Load(*m_clientArea);
    }
    if (!m_quote) {
      m_quote = new frm_quote;
      m_quote->Load(*m_clientArea);
    }
    if (!m_tradeLog) {
      m_tradeLog = new frm_Trade_Log;
      m_tradeLog->Load(*m_clientArea);
    }
    if (!m_dailyLog) {
      // Comes last because it is given the width of the trade log, which therefore has to be
      // loaded already.
      m_dailyLog = new frm_Trade_Log_Daily(ClientSize().width, SubWindowPlace(m_tradeLog).Width());
      m_dailyLog->Load(*m_clientArea);
    }
  });
}

void frm_main::ShowChildWindows() {
  guarded("B112", [&] {
    // Windows not yet created are passed over, so a call before the first data open does nothing.
    for (QMdiSubWindow* window : std::initializer_list<QMdiSubWindow*>{
             m_controlPanel, m_stats, m_tradeLog, m_dailyLog, m_quote}) {
      if (window != nullptr) window->show();
    }
  });
}

void frm_main::LoadChartWindows() {
  guarded("B664", [&] {
    for (int i = 0; i < 4; ++i) {
      if (m_charts[static_cast<std::size_t>(i)]) continue;
      auto* chart = new ChartWindow(i + 1);
      // Entered before Load(), so that Chart() already finds the window while it is loading.
      m_charts[static_cast<std::size_t>(i)] = chart;
      chart->Load(*m_clientArea);
    }
  });
}

void frm_main::UnloadChartWindows() {
  guarded("B6544", [&] {
    // Raised only for the closes in this loop and lowered again after them.
    program().ClosingAllowed = true;
    for (QPointer<ChartWindow>& chart : m_charts) {
      if (!chart) continue;
      ChartWindow* closing = chart;
      // Cleared before the close, so that code running during it no longer finds the chart through
      // Chart(), and a later LoadChartWindows() creates a new one even if the old object still
      // exists.
      chart = nullptr;
      closing->close();
    }
    program().ClosingAllowed = false;
  });
}

void frm_main::ShowChartsNormal() {
  guarded("B998", [&] {
    // Two passes: every chart leaves its minimised or maximised state before the first one is
    // shown, so the tiling that follows in mnuTile_Click() starts from ordinary windows.
    for (const QPointer<ChartWindow>& chart : m_charts) {
      if (chart) chart->setWindowState(Qt::WindowNoState);
    }
    for (const QPointer<ChartWindow>& chart : m_charts) {
      if (chart) chart->showNormal();
    }
  });
}

void frm_main::TileWindows() {
  if (!ChildWindowsLoaded()) return;
  // Declared outside the try block so that the handler can report it with the error; guarded() has
  // no place for such a count, which is why it is not used here.
  int steps = 0;
  try {
    SessionPlaces places = sessionPlacesOf(*this);
    TileSessionWindows(places.set(), ClientSize(), steps);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedErrorAtStep(error.what(), "B2231", steps);
  }
}

void frm_main::TileChartWindows() {
  if (!ChildWindowsLoaded()) return;
  guarded("B4512", [&] {
    SessionPlaces places = sessionPlacesOf(*this);
    ChartPlaces charts(m_charts);
    TileChartWindowSet(charts.set, places.set(), ClientSize());
  });
}

void frm_main::SaveWindowLayout() {
  // Before the first data open there is no layout to store, and the one held in the setup stays as
  // it is.
  if (!ChildWindowsLoaded()) return;
  guarded("C65", [&] {
    SessionPlaces places = sessionPlacesOf(*this);
    ChartPlaces charts(m_charts);
    SaveLayout(places.set(), charts.set, program().Setup);
  });
}

void frm_main::RestoreWindowLayout() {
  if (!ChildWindowsLoaded()) return;
  guarded("C567", [&] {
    SessionPlaces places = sessionPlacesOf(*this);
    RestoreSessionLayout(places.set(), program().Setup, ClientSize());
  });
}

void frm_main::RestoreChartLayout() {
  // Needs no session windows, and a failure is not reported: the charts then stay where they are
  // or as far as the routine had moved them.
  ignoringErrors([&] {
    ChartPlaces charts(m_charts);
    RestoreChartSet(charts.set, program().Setup, ClientSize());
  });
}

// Commands.

void frm_main::mnuFileOpen_Click() {
  guarded("909", [&] {
    SessionState& session = program().Session;
    // A stopped session's loop may still be running (waiting between ticks or
    // asking the end-of-day questions): its chart windows must stay until it ends;
    // so must those of a session being prepared. Nor may the market go from
    // under the Daily SMA calculator.
    if (session.IsPlaying || session.LoopActive || session.SessionPreparing ||
        session.DailySmaCalculating) {
      // The refusal is shown as a blinking text and not a message box, which would hold up the
      // running session. The text is set before the request that asks for it.
      session.BlinkText = globalMessages().PlayingRefusalText;
      session.BlinkRequest = true;
      return;
    }
    UnloadChartWindows();
    // Set before the write, so that the file and the setup in memory agree when PrepareSession()
    // starts.
    program().Setup.RestoreLayout = -1;
    WriteSetupFile(program().Setup);
    PrepareSession();
  });
}

void frm_main::mnuExport_Click() { shellHooks().ShowExport(); }

void frm_main::mnuDownLoadData_Click() { shellHooks().ShowDataDownload(); }

void frm_main::mnuFileExit_Click() {
  // When a session had to be stopped, the exit is not carried out by this click. ClosingAllowed is
  // raised only once nothing is under way.
  if (stopReplayBeforeExit()) return;
  program().ClosingAllowed = true;
  close();
}

// True means that the exit has to wait: both callers then leave the window open. False means that
// no replay is running, being prepared or left open, and closing may go ahead.
bool frm_main::stopReplayBeforeExit() {
  SessionState& session = program().Session;
  // A session paused, or stopped while paused, is open until its day is closed.
  const bool sessionOpen = m_controlPanel && m_controlPanel->Session().SessionOpen();
  if (!session.LoopActive && !session.SessionPreparing && !sessionOpen) return false;
  // The replay runs inside a click of the control panel, which owns it: the
  // panel may close only after the replay has returned.
  if (m_controlPanel) {
    m_controlPanel->Session().StopForExit();
  } else {
    // Without a control panel there is no session object to ask, so the flag alone carries the
    // request.
    session.ExitRequested = true;
  }
  return true;
}

void frm_main::mnuViewTodaysTradingActivity_Click() {
  guarded("13", [&] {
    // Comes first, so that the account displays are brought up to date before the window is shown.
    shellHooks().UpdateAccountDisplays();
    if (m_tradeLog) {
      m_tradeLog->show();
      m_clientArea->setActiveSubWindow(m_tradeLog);
    }
  });
}

void frm_main::mnuViewSetupFile_Click() {
  guarded("12", [&] {
    shellHooks().UpdateAccountDisplays();
    shellHooks().ShowTradingSetup();
  });
}

void frm_main::mnuViewLogFile_Click() {
  if (m_dailyLog) m_dailyLog->show();
}

void frm_main::mnuResetLogFile_Click() {
  guarded("9107", [&] {
    const std::string messageText = Lexo_RTString(kTextResetLogQuestion);
    const int answer =
        appServices().messageBox(messageText, platform::kMbYesNo | platform::kMbDefaultButton2,
                                 Lexo_RTString(kTextResetLogTitle));
    if (answer != platform::kAnswerYes) return;
    ResetDailyTradeLog();
    // The window would otherwise go on showing the entries from before the reset.
    if (m_dailyLog) m_dailyLog->ReloadView();
  });
}

void frm_main::mnuPriceStyles_Click() {
  guarded("902", [] { shellHooks().ShowChartSettings(ChartSettingsDialog::PriceStyles); });
}

void frm_main::mnuScaleAndGrid_Click() {
  guarded("903", [] { shellHooks().ShowChartSettings(ChartSettingsDialog::ScaleAndGrid); });
}

void frm_main::mnuChartColors_Click() {
  guarded("899", [] { shellHooks().ShowChartSettings(ChartSettingsDialog::ChartColors); });
}

// The session windows are shown and tiled before the charts, because the chart tiling is given
// their places. With nothing loaded the four calls change nothing.
void frm_main::mnuTile_Click() {
  ShowChildWindows();
  TileWindows();
  ShowChartsNormal();
  TileChartWindows();
}

void frm_main::mnuTradingCurrencies_Click() {
  // Slots 0, 1 and 2 belong to currencies, stocks and futures, so each kind has its own window
  // pointer.
  ShowTradingInfoWindow(*m_clientArea, TradingInfo::Currencies, m_tradingWindows[0]);
}

void frm_main::mnuTradingStocks_Click() {
  ShowTradingInfoWindow(*m_clientArea, TradingInfo::Stocks, m_tradingWindows[1]);
}

void frm_main::mnuTradingFutures_Click() {
  ShowTradingInfoWindow(*m_clientArea, TradingInfo::Futures, m_tradingWindows[2]);
}

void frm_main::mnuContent_Click() { ShowHelpTopic(kHelpTopicContent); }

void frm_main::mnuFAQ_Click() { shellHooks().ShowFaq(); }

void frm_main::mnuAbout_Click() { shellHooks().ShowAbout(); }

// Buttons run the menu handlers, so both ways to a command behave alike. A new button needs a row
// in kToolbarButtons and a case here.
void frm_main::Toolbar1_ButtonClick(int index) {
  switch (index) {
    case 1: mnuFileOpen_Click(); break;
    case 3: mnuViewTodaysTradingActivity_Click(); break;
    case 4: mnuViewSetupFile_Click(); break;
    case 5: mnuViewLogFile_Click(); break;
    case 7: mnuPriceStyles_Click(); break;
    case 8: mnuScaleAndGrid_Click(); break;
    case 9: mnuChartColors_Click(); break;
    case 11: mnuContent_Click(); break;
    default: break;  // the gaps between the groups
  }
}

void frm_main::closeEvent(QCloseEvent* event) {
  // Checked here as well as in mnuFileExit_Click(), since the title bar's close button leads
  // straight to this method.
  if (stopReplayBeforeExit()) {
    event->ignore();
    return;
  }
  // The child windows close first; one that refuses keeps the main window open.
  m_clientArea->closeAllSubWindows();
  for (QMdiSubWindow* window : m_clientArea->subWindowList()) {
    // A window still visible has refused to close. Trading information windows are excepted and do
    // not hold up the exit.
    if (window->isVisible() && dynamic_cast<TradingInfoWindow*>(window) == nullptr) {
      event->ignore();
      return;
    }
  }
  // Every other window of the program goes with it: a dialog left open (Delete
  // Order is modeless) would keep the program running without a main window.
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == this || !other->isVisible()) continue;
    // A window that refuses is hidden instead; at this point the exit is no longer called off.
    if (!other->close()) other->hide();
  }
  event->accept();
}

// The cast is unchecked, so only a frm_main may be stored in shellState().MainWindow. Null until
// CreateMainWindow() has finished.
frm_main* MainWindow() { return static_cast<frm_main*>(shellState().MainWindow.get()); }

void CreateMainWindow() {
  guarded("184", [] {
    // Owned here until the last step hands it over, so a failure on the way destroys the window
    // and MainWindow() stays as it was.
    auto window = std::make_unique<frm_main>();
    window->ClientArea()->SetBackColor(ColorFromBgr(program().Startup.BannerColor));
    QLineEdit* msgText = window->MsgText();
    QPalette palette = msgText->palette();
    palette.setColor(QPalette::Base, ColorFromBgr(kMsgTextBackColor));
    palette.setColor(QPalette::Text, ColorFromBgr(kMsgTextForeColor));
    msgText->setPalette(palette);
    msgText->hide();
    // Maximized; the screen's working area also where no window manager maximizes.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      window->setGeometry(screen->availableGeometry());
    }
    window->setWindowState(Qt::WindowMaximized);
    // SetMenusForPlay() enables Window, and SetMenusForStop() enables Trading and Help; neither of
    // them touches mnuExport.
    for (const char* name : {"mnuExport", "Window", "mnuTrading", "mnuHelp"}) {
      window->MenuItem(name)->setEnabled(false);
    }
    window->show();
    shellState().MainWindow = std::move(window);
  });
}

}  // namespace kesto
