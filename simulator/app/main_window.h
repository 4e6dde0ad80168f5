// The main window frm_main: a multiple-document window whose client area holds
// every window of a session, with the program's menus, its toolbar and the
// blinking message line. It loads, shows, places and unloads the child windows
// and switches its menus between an idle and a playing session.
#pragma once

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QToolBar>
#include <array>
#include <string_view>

#include "simulator/chart_windows/chart_window.h"
#include "simulator/forms/child_window.h"
#include "simulator/forms/window_layout.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_stats.h"
#include "simulator/trading/frm_trade_log.h"
#include "simulator/trading/frm_trade_log_daily.h"

namespace kesto {

// The client area: the main window's back colour with its background picture at
// the top-left corner.
class MainClientArea final : public QMdiArea {
public:
  explicit MainClientArea(QWidget* parent);
  void SetBackColor(const QColor& color);
  void SetPicture(const QPixmap& picture);
  QColor BackColor() const { return m_color; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor m_color;
  QPixmap m_picture;
};

class frm_main final : public QMainWindow {
public:
  frm_main();

  // Menus and toolbar while no session plays, and while one plays.
  void SetMenusForStop();
  void SetMenusForPlay();

  // The five session windows: loaded once (a second call keeps them), shown.
  void LoadChildWindows();
  void ShowChildWindows();
  // The four chart windows.
  void LoadChartWindows();
  void UnloadChartWindows();
  void ShowChartsNormal();
  // The fixed tiled layout, and the user's layout saved in the setup record.
  void TileWindows();
  void TileChartWindows();
  void SaveWindowLayout();
  void RestoreWindowLayout();
  void RestoreChartLayout();

  // The menu commands and the toolbar (buttons 1 to 11; 2, 6 and 10 are gaps).
  void mnuFileOpen_Click();
  void mnuExport_Click();
  void mnuDownLoadData_Click();
  void mnuFileExit_Click();
  void mnuViewTodaysTradingActivity_Click();
  void mnuViewSetupFile_Click();
  void mnuViewLogFile_Click();
  void mnuResetLogFile_Click();
  void mnuPriceStyles_Click();
  void mnuScaleAndGrid_Click();
  void mnuChartColors_Click();
  void mnuTile_Click();
  void mnuTradingCurrencies_Click();
  void mnuTradingStocks_Click();
  void mnuTradingFutures_Click();
  void mnuContent_Click();
  void mnuFAQ_Click();
  void mnuAbout_Click();
  void Toolbar1_ButtonClick(int index);

  // A menu item or a whole menu (its title) by control name ("mnuExport",
  // "Window"); null for an unknown name.
  QAction* MenuItem(std::string_view name) const;
  QToolBar* Toolbar1() const { return m_toolbar1; }
  QLineEdit* MsgText() const { return m_msgText; }
  MainClientArea* ClientArea() const { return m_clientArea; }
  // W and H: the client area below the toolbar, in twips.
  kesto::ClientArea ClientSize() const;

  frm_control_panel* ControlPanel() const { return m_controlPanel; }
  frm_stats* Stats() const { return m_stats; }
  frm_quote* Quote() const { return m_quote; }
  frm_Trade_Log* TradeLog() const { return m_tradeLog; }
  frm_Trade_Log_Daily* DailyLog() const { return m_dailyLog; }
  // Chart 1 to 4; null when not loaded.
  ChartWindow* Chart(int number) const;
  bool ChildWindowsLoaded() const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // File > Exit, or closing this window, while a session is open (playing or
  // paused), a replay runs or a session is prepared: the session is stopped
  // first, its day closed, and the exit waits for the replay to return (true);
  // false when no session is open and the windows may close now.
  bool stopReplayBeforeExit();
  void createMenus();
  void createToolbar();
  void loadForm();
  void fillWindowMenu();

  MainClientArea* m_clientArea = nullptr;
  QToolBar* m_toolbar1 = nullptr;
  QLineEdit* m_msgText = nullptr;
  QMenu* m_windowMenu = nullptr;

  QPointer<frm_control_panel> m_controlPanel;
  QPointer<frm_stats> m_stats;
  QPointer<frm_quote> m_quote;
  QPointer<frm_Trade_Log> m_tradeLog;
  QPointer<frm_Trade_Log_Daily> m_dailyLog;
  std::array<QPointer<ChartWindow>, 4> m_charts;
  std::array<QPointer<QMdiSubWindow>, 3> m_tradingWindows;
};

// Creates frm_main, colours it, shows it maximized and disables the menus that
// need a session; it becomes the program's main window.
void CreateMainWindow();
// The main window; null before CreateMainWindow.
frm_main* MainWindow();

}  // namespace kesto
