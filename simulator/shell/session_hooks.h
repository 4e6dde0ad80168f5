// The procedures of other parts of the program that the shell calls at a data
// open and from its menus, reached through one table of hooks. Until those parts
// exist the table holds the stand-ins below: they keep the program usable and
// show where the real procedures plug in.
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

// The program's hooks: the session reset, Trading Setup, the account displays, the control
// panel's dates, the order ticket, the Delete Order dialog and Help (through the hidden helper
// window's chart control) are the real ones.
ShellHooks& shellHooks();
ShellHooks StandInShellHooks();

}  // namespace kesto
