// The start-up check: `kesto --startup-check` starts the program far enough to show
// that the program folder is complete and that the chart control registers and is
// created by its ProgID, says what it found and ends, without asking anything.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services.h"
#include "platform/widgets/qt_services.h"

namespace kesto {

inline constexpr std::string_view kStartupCheckSwitch = "--startup-check";

// The files the program loads from its folder, relative to it: the chart control's
// library, the language file, the trade-log template and the bundled market data.
std::vector<std::filesystem::path> ProgramFolderFiles();

// What is wrong with the program folder, one line a fault; nothing when every file
// the program loads is there and reads (the market data files pass their check).
std::vector<std::string> CheckProgramFolder(const std::filesystem::path& folder);

// The program's services for the check: a message box is written to the report and
// answered with the choice that goes no further (Cancel, No, Abort), and the end of
// the program is thrown as platform::ProgramEnded, so nothing waits for a user.
class StartupCheckServices final : public platform::QtServices {
public:
  explicit StartupCheckServices(std::ostream& report) : m_report(report) {}

  int messageBox(const std::string& text, int style, const std::string& title) override;
  [[noreturn]] void endProgram(int exitCode) override;
  int messagesShown() const { return m_messagesShown; }

private:
  std::ostream& m_report;
  int m_messagesShown = 0;
};

// Runs the check with `services` (whose message boxes count as faults), writing a
// line a step to `report`. Returns the exit code: 0 when everything passed.
int RunStartupCheck(platform::Services& services, std::ostream& report);

// The check as `kesto --startup-check` runs it, inside the program's application.
int RunStartupCheck(std::ostream& report);

}  // namespace kesto
