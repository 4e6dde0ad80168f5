// The procedures of the program's top (the main window and what it holds) that the
// windows below it call at a data open and from their menus, reached through one
// table of hooks, so that tests can put fakes in their place. The table starts with
// the program's own procedures (`ProgramShellHooks`, simulator/app/session_hooks.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "simulator/seams/replay_hooks.h"

namespace kesto {

enum class ChartSettingsDialog { PriceStyles, ScaleAndGrid, ChartColors };

struct ShellHooks {
  // Session state back to its start; `ClosingAllowed` false.
  std::function<void()> ResetSession;
  // The control panel prepared for newly opened data.
  std::function<void()> InitControlPanelDates;
  // The Trading Setup dialog, modal; returns when it is closed.
  std::function<void()> ShowTradingSetup;
  // The account figures recomputed and shown in the results and quote windows.
  std::function<void()> UpdateAccountDisplays;
  // The quote window's Place and Delete: the order ticket, modal, opened with
  // order 1's quantity, and the Delete Order dialog, modeless.
  std::function<void(const std::string& quantity)> ShowOrderTicket;
  std::function<void()> ShowOrderDelete;
  // File > Export Data, File > Download historic tick data files, Help > FAQ,
  // Help > About, and the three Chart Settings dialogs.
  std::function<void()> ShowExport;
  std::function<void()> ShowDataDownload;
  std::function<void()> ShowFaq;
  std::function<void()> ShowAbout;
  std::function<void(ChartSettingsDialog)> ShowChartSettings;
  // Opens the help file (known to exist) at a topic.
  std::function<void(const std::filesystem::path& helpFile, int topic)> ShowHelp;
  // A chart window's Daily SMA command: the calculator, beside chart 4. Empty: nothing.
  std::function<void()> ShowDailySMA;
  // The replay's hooks as the control panel serves them; null without a control panel.
  std::function<const ReplayHooks*()> SessionReplayHooks;
};

// The hooks in use.
ShellHooks& shellHooks();

}  // namespace kesto
