/*
 * Connects the replay engine and the session control to the real windows through two sets of
 * callbacks, ShellReplayHooks for the running replay and ShellSessionWindows for opening, saving
 * and closing a session. Callbacks that need a window look it up when they run, not when the set
 * is built, so a set stays usable while windows come and go, and an absent window makes the call
 * do nothing. Rewinding and loading a session share loadShellHistory and differ in how each
 * chart's template is reloaded.
 */
#include "simulator/app/shell_session.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "simulator/app/main_window.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/charts/chart_template_saving.h"
#include "simulator/forms/progress_window.h"
#include "simulator/forms/shell_state.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_chart_loading.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"

namespace kesto {

namespace {

// The main window's chart windows 1 to 4; null where one is not there.
ChartWindows shellChartWindows() {
  ChartWindows charts{};
  if (frm_main* window = MainWindow()) {
    for (int number = 1; number <= kChartCount; ++number)
      charts[number - 1] = window->Chart(number);
  }
  return charts;
}

// Chart window `number` when it is there and its control has loaded.
ChartWindow* loadedChart(int number) {
  // The range is tested before the number becomes an index: 0 and kChartCount + 1 both give null
  // instead of reading outside the array.
  if (number < 1 || number > kChartCount) return nullptr;
  ChartWindow* chart = shellChartWindows()[static_cast<std::size_t>(number - 1)];
  return chart != nullptr && chart->IsLoaded() ? chart : nullptr;
}

// A chart window routine run on chart `number` when that chart is loaded.
std::function<void(int)> onLoadedChart(void (ChartWindow::*routine)()) {
  // Only the member pointer is captured. The chart is looked up at each call, so the callback
  // never holds on to a chart window that has since been closed.
  return [routine](int number) {
    if (ChartWindow* chart = loadedChart(number)) (chart->*routine)();
  };
}

// Deletes the saved general template of every chart window that is there.
void deleteShellChartTemplate(int number) {
  // The number goes straight to the index, so it must lie between 1 and kChartCount. The chart
  // need not have loaded, unlike in loadedChart.
  if (ChartWindow* chart = shellChartWindows()[static_cast<std::size_t>(number - 1)]) {
    chart->DeleteChartTemplate();
  }
}

// The history of the main window's charts, each chart's general template
// reloaded through `loadChartTemplate`.
void loadShellHistory(const std::string& caption, std::function<void(int)> loadChartTemplate) {
  HistoryCharts charts;
  charts.charts = ChartSetOf(shellChartWindows());
  // Read from the shared chart state, not from a window, so the count is there even when the chart
  // window is not.
  charts.recordsShown = [](int chart) { return chartWindows().chart(chart).RecordsShown; };
  charts.loadChartTemplate = std::move(loadChartTemplate);
  charts.deleteChartTemplate = deleteShellChartTemplate;
  LoadHistory(program(), appServices(), charts, caption);
}

}  // namespace

ReplayHooks ShellReplayHooks() {
  ReplayHooks hooks;
  hooks.FitPriceScale = onLoadedChart(&ChartWindow::FitPriceScale);
  hooks.recordsShown = [](int chart) { return chartWindows().chart(chart).RecordsShown; };
  hooks.showRecordsShown = onLoadedChart(&ChartWindow::ShowRecordsShown);
  hooks.ApplyEodChartConfigChoice = [] {
    // Studies and drawings are both taken from one lookup of the windows, so the choice is applied
    // to the same charts for both.
    const Program& p = program();
    const ChartWindows charts = shellChartWindows();
    ApplyEodChartConfigChoice(p.Session.EodSaveChartConfig, StudyChartsOf(charts),
                              DrawingChartsOf(charts), appServices().programFolder(), p.Instrument);
  };
  hooks.deleteChartTemplates = [] {
    for (int number = 1; number <= kChartCount; ++number) deleteShellChartTemplate(number);
  };
  // Passes a way to open the progress window instead of an open one; the startup data is read when
  // the opener runs.
  ServeFastForwardProgress(hooks, [] { return LoadProgressWindow(program().Startup); });
  hooks.ApplyRewFF = [] {
    RewindCharts charts;
    UseChartWindows(charts, shellChartWindows());
    charts.programFolder = appServices().programFolder();
    // The rewind brings its own template loader, which is handed through unchanged, while charts
    // and records shown come from the same source as in a session load.
    charts.loadHistory = [](const std::string& caption,
                            const std::function<void(int)>& loadChartTemplate) {
      loadShellHistory(caption, loadChartTemplate);
    };
    ApplyRewFF(program(), appServices(), charts);
  };
  hooks.UpdateAccountDisplays = [] {
    // The hook is tested first because calling an empty std::function throws.
    if (shellHooks().UpdateAccountDisplays) shellHooks().UpdateAccountDisplays();
  };
  hooks.colorQuoteButtons = [](std::int32_t netPosition) {
    frm_main* window = MainWindow();
    if (window != nullptr && window->Quote() != nullptr) {
      window->Quote()->ColorQuoteButtons(netPosition);
    }
  };
  hooks.IntradayMode = [] { return program().Hours.IntradayMode != 0; };
  hooks.setMessageLine = [](const std::string& text, bool visible) {
    frm_main* window = MainWindow();
    if (window == nullptr || window->MsgText() == nullptr) return;
    window->MsgText()->setText(QString::fromStdString(text));
    window->MsgText()->setVisible(visible);
  };
  return hooks;
}

SessionWindows ShellSessionWindows() {
  SessionWindows windows;
  // Turns a main window routine without arguments into a callback that finds the window at call
  // time. The routine is captured by value, as the parameter is gone once the callback runs.
  const auto withWindow = [](void (frm_main::*routine)()) {
    return [routine] {
      if (frm_main* window = MainWindow()) (window->*routine)();
    };
  };
  windows.UnloadChartWindows = withWindow(&frm_main::UnloadChartWindows);
  windows.LoadChartWindows = withWindow(&frm_main::LoadChartWindows);
  windows.ShowChildWindows = withWindow(&frm_main::ShowChildWindows);
  windows.RestoreWindowLayout = withWindow(&frm_main::RestoreWindowLayout);
  windows.ShowChartsNormal = withWindow(&frm_main::ShowChartsNormal);
  windows.RestoreChartLayout = withWindow(&frm_main::RestoreChartLayout);
  windows.TileWindows = withWindow(&frm_main::TileWindows);
  windows.TileChartWindows = withWindow(&frm_main::TileChartWindows);
  windows.SaveWindowLayout = withWindow(&frm_main::SaveWindowLayout);
  windows.SetMenusForPlay = withWindow(&frm_main::SetMenusForPlay);
  windows.SetMenusForStop = withWindow(&frm_main::SetMenusForStop);
  windows.FirstRun = [] { return shellState().FirstRun; };
  windows.SetChartCaption = [](int chart, const std::string& caption) {
    frm_main* window = MainWindow();
    if (window != nullptr && window->Chart(chart) != nullptr) {
      window->Chart(chart)->setWindowTitle(QString::fromStdString(caption));
    }
  };
  windows.ClearAllSeries = onLoadedChart(&ChartWindow::ClearAllSeries);
  windows.ClearDrawings = onLoadedChart(&ChartWindow::ClearDrawings);
  // Written out because onLoadedChart takes only routines without arguments, and this one needs
  // the value true.
  windows.SetRealTimeXLabels = [](int number) {
    if (ChartWindow* chart = loadedChart(number)) chart->SetRealTimeXLabels(true);
  };
  windows.Charts = [] { return ChartSetOf(shellChartWindows()); };
  windows.SaveChartTemplates = [] {
    // One set of charts serves both saves, so studies and drawings are written for the same
    // windows.
    const ChartWindows charts = shellChartWindows();
    SaveChartTemplates(StudyChartsOf(charts), appServices().programFolder(), program().Instrument);
    SaveChartObjectTemplates(DrawingChartsOf(charts), appServices().programFolder(),
                             program().Instrument);
  };
  windows.ContinueExit = [] {
    // Queued, so that the windows close once the click that ran the replay is
    // over.
    if (frm_main* window = MainWindow()) {
      // The window is also the context object of the queued call: if it is destroyed before the
      // event loop gets there, Qt drops the call and the captured pointer is not used.
      QMetaObject::invokeMethod(
          window, [window] { window->mnuFileExit_Click(); }, Qt::QueuedConnection);
    }
  };
  // The studies, then the drawings, of each chart come back at the end of its
  // history.
  windows.LoadHistory = [](const std::string& caption) {
    // Gathers the damaged files of all charts during the load, so that they are reported together
    // after it, not one chart at a time in the middle of it.
    std::vector<DamagedChartFile> damaged;
    loadShellHistory(caption, [&damaged](int number) {
      // A chart that is not loaded is passed over and adds nothing to the list.
      if (ChartWindow* chart = loadedChart(number)) chart->LoadChartTemplates(&damaged);
    });
    TellDamagedChartFiles(appServices(), damaged);
  };
  windows.ResetChartWindowState = [] {
    ResetChartWindowsForSession(chartWindows(), appServices().monotonicMs());
  };
  windows.ClearZoomActive = [] { chartWindows().ZoomActive = false; };
  windows.ClearTradingDisplays = [] {
    frm_main* window = MainWindow();
    if (window == nullptr) return;
    for (QWidget* owner : {static_cast<QWidget*>(window->TradeLog())}) {
      if (owner == nullptr) continue;
      // The boxes are found by their Qt object names, so these strings must match the names given
      // in the trade log window. A box that is not found is skipped.
      for (const char* name : {"PendingTextBox", "ExecutedTextBox"}) {
        if (auto* box = owner->findChild<QPlainTextEdit*>(name)) box->clear();
      }
    }
    if (window->Stats() != nullptr) {
      if (auto* box = window->Stats()->findChild<QLineEdit*>("LongDisplay")) box->clear();
    }
  };
  windows.FocusQuote = [] {
    frm_main* window = MainWindow();
    if (window != nullptr && window->Quote() != nullptr) {
      // Activation goes through the client area, which holds the quote as one of its subwindows.
      window->ClientArea()->setActiveSubWindow(window->Quote());
    }
  };
  windows.LoadDailyTradeLogView = [] {
    frm_main* window = MainWindow();
    if (window != nullptr && window->DailyLog() != nullptr) window->DailyLog()->ReloadView();
  };
  windows.SetQuoteButtonsEnabled = [](bool enabled) {
    frm_main* window = MainWindow();
    if (window != nullptr && window->Quote() != nullptr)
      window->Quote()->EnableQuoteButtons(enabled);
  };
  return windows;
}

}  // namespace kesto
