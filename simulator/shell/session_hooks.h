// The procedures of other parts of the program that the shell calls at a data
// open and from its menus, reached through one table of hooks, so that tests can
// put fakes in their place. The table starts with the program's own procedures
// (`ProgramShellHooks`).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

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
};

// The hooks in use.
ShellHooks& shellHooks();
// The program's own procedures: the session reset, the control panel's dates, Trading Setup,
// the account displays, the order ticket, the Delete Order dialog, the export, the download
// box, the FAQ, About, the chart settings dialogs and Help (through the hidden helper window's
// chart control).
ShellHooks ProgramShellHooks();

}  // namespace kesto
