/*
 * Supplies the procedures that the shell calls through its hook table, so that the caller needs no
 * knowledge of the windows behind them. ProgramShellHooks fills a table, and shellHooks keeps the
 * one instance shared by the whole program. The procedures that work on the main window or its
 * control panel, quote and statistics windows look them up at each call, since any of these may be
 * absent.
 */
#include "simulator/app/session_hooks.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/services/services.h"
#include "simulator/app/frm_chart.h"
#include "simulator/app/main_window.h"
#include "simulator/app/market_data_export.h"
#include "simulator/chart_windows/chart_settings_dialogs.h"
#include "simulator/chart_windows/daily_sma.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_routines.h"
#include "simulator/messages/message_windows.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/replay/session_control.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_order_delete.h"
#include "simulator/trading/frm_order_types.h"
#include "simulator/trading/frm_quote.h"
#include "simulator/trading/frm_setup.h"
#include "simulator/trading/frm_stats.h"

namespace kesto {

namespace {

// The control panel's session reset: the end-of-day answers and the speed stay in
// force across a data open. The previous instrument's quote goes with it, from
// the session and from the quote window alike.
void resetSession() {
  frm_main* window = MainWindow();
  frm_control_panel* panel = window ? window->ControlPanel() : nullptr;
  Program& p = program();
  // Without a control panel the session is still reset, with an empty set of hooks in place of the
  // engine's.
  ResetSession(p, panel ? panel->Engine().hooks() : ReplayHooks{});
  p.Session.CurrentBid = 0.0;
  p.Session.CurrentAsk = 0.0;
  p.Session.CurrentLast = 0.0;
  // The session's prices are already zero when the quote window is told to show the fresh session.
  if (frm_quote* quote = window ? window->Quote() : nullptr) quote->ShowFreshSession();
}

void initControlPanelDates() {
  // Set even when there is no panel whose dates could be initialised.
  program().Session.TradingReserve = 2;
  if (frm_main* window = MainWindow()) {
    if (frm_control_panel* panel = window->ControlPanel()) panel->InitControlPanelDates();
  }
}

void showTradingSetup() {
  try {
    frm_main* window = MainWindow();
    ShowTradingSetupDialog(MainWindowWidget(), window ? window->Quote() : nullptr,
                           window ? window->Stats() : nullptr);
  } catch (const platform::ProgramEnded&) {
    // The program's end must travel on to the caller; the handler below is for errors, which it
    // reports with the mark 1033 instead of letting them escape.
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), "1033");
  }
}

void updateAccountDisplays() {
  frm_main* window = MainWindow();
  UpdateAccountDisplays(program(), window ? window->Stats() : nullptr,
                        window ? window->Quote() : nullptr);
}

void showOrderTicket(const std::string& quantity) {
  ShowOrderTicketDialog(MainWindowWidget(), quantity);
}

void showOrderDelete() {
  // Its OK runs between two ticks: it works on the running session's engine.
  ShowOrderDeleteDialog(
      []() -> OrderEngine* {
        // The dialog receives this lookup, not an engine pointer, so the engine is found when the
        // dialog asks for it; null means that there is no panel.
        frm_main* window = MainWindow();
        frm_control_panel* panel = window ? window->ControlPanel() : nullptr;
        return panel ? &panel->Engine().orders() : nullptr;
      },
      [] { shellHooks().UpdateAccountDisplays(); }, MainWindowWidget());
}

void showChartSettings(ChartSettingsDialog which) {
  ChartWindows charts{};
  if (frm_main* window = MainWindow()) {
    // Charts count from 1 and the array from 0, so chart 4 goes to index 3. Without a main window
    // all entries stay null.
    for (int n = 1; n <= kChartCount; ++n)
      charts[static_cast<std::size_t>(n - 1)] = window->Chart(n);
  }
  ShowChartSettingsDialog(which, MainWindowWidget(), charts);
}

// Help through the chart control of the hidden helper window.
void showHelp(const std::filesystem::path& helpFile, int topic) {
  frm_Chart* helper = ChartHelperWindow();
  // A missing helper is an error for the caller to handle, unlike the Daily SMA calculator, which
  // does nothing without its main window.
  if (helper == nullptr) throw std::runtime_error("The help viewer is not available.");
  helper->ShowHelp(helpFile, topic);
}

// The Daily SMA calculator in the main window's client area, beside chart 4.
void showDailySMA() {
  frm_main* main = MainWindow();
  if (main == nullptr) return;
  ShowDailySMA(*main->ClientArea(), main->Chart(4));
}

// Gives the address of the engine's hooks, not a copy, and null without a panel. Ask again for
// each use instead of keeping the pointer, as the panel may close.
const ReplayHooks* sessionReplayHooks() {
  frm_main* main = MainWindow();
  frm_control_panel* panel = main != nullptr ? main->ControlPanel() : nullptr;
  return panel != nullptr ? &panel->Engine().hooks() : nullptr;
}

}  // namespace

ShellHooks ProgramShellHooks() {
  ShellHooks hooks;
  hooks.ResetSession = resetSession;
  hooks.InitControlPanelDates = initControlPanelDates;
  hooks.ShowTradingSetup = showTradingSetup;
  hooks.UpdateAccountDisplays = updateAccountDisplays;
  hooks.ShowOrderTicket = showOrderTicket;
  hooks.ShowOrderDelete = showOrderDelete;
  hooks.ShowExport = RunExportCommand;
  hooks.ShowDataDownload = ShowDataDownloadBox;
  hooks.ShowFaq = ShowFaqBox;
  hooks.ShowAbout = ShowAboutBox;
  hooks.ShowChartSettings = showChartSettings;
  hooks.ShowHelp = showHelp;
  hooks.ShowDailySMA = showDailySMA;
  hooks.SessionReplayHooks = sessionReplayHooks;
  return hooks;
}

ShellHooks& shellHooks() {
  // Built at the first call and then kept. The reference is mutable, so a hook assigned through it
  // is replaced for every later caller.
  static ShellHooks hooks = ProgramShellHooks();
  return hooks;
}

}  // namespace kesto
