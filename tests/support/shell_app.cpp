/*
 * Adds the shell's global state to the chart control fixture and resets it before and after each
 * test, so that no test inherits values or hooks. To start the program, a setup is written, a
 * copied sample is queued as the next file dialog's answer, and then Main runs.
 */
#include "tests/support/shell_app.h"

#include "platform/files/file_util.h"
#include "simulator/app/session_hooks.h"
#include "simulator/app/startup.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/shell_state.h"
#include "simulator/shared/program.h"

namespace kesto::testing {

namespace fs = std::filesystem;

void ShellAppTest::SetUp() {
  ChartControlAppTest::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it is checked here
  // before its folder is used.
  if (HasFatalFailure()) return;
  fs::copy_file(fs::path(TARVENTO_PROGRAM_DIR) / "LogFile.bin", folder() / "LogFile.bin");
  ResetShellState();
  program() = Program{};
  shellHooks() = ProgramShellHooks();
  LoadGlobalMessages();
}

void ShellAppTest::TearDown() {
  ResetShellState();
  shellHooks() = ProgramShellHooks();
  program() = Program{};
  ChartControlAppTest::TearDown();
}

fs::path ShellAppTest::copySample(const std::string& sample, const std::string& folderName,
                                  const std::string& name) {
  const fs::path target = folder() / folderName;
  fs::create_directories(target);
  const fs::path path = target / (name.empty() ? sample : name);
  fs::copy_file(fs::path(TARVENTO_PROGRAM_DIR) / "Data" / sample, path,
                fs::copy_options::overwrite_existing);
  return path;
}

void ShellAppTest::startOnSample(const std::string& sample) {
  writeSetup(setupWithoutStartTips());
  // Queued before Main, because the dialog is answered while Main runs.
  m_services.answerNextFileDialog(copySample(sample, "Data"));
  Main();
}

SetupRecord ShellAppTest::setupWithoutStartTips() const {
  SetupRecord setup;
  // Joining an empty name ends the path with a separator: "Data" becomes "Data/".
  SetDefaultSetup(setup, (folder() / "Data" / "").string());
  setup.HideIntroMessage = setup.HideGettingStarted = setup.HideNextStep = 1;
  return setup;
}

SetupRecord ShellAppTest::setupOnDisk() const {
  // value() throws when the file could not be read, so a missing setup fails the test.
  return decodeSetupRecord(platform::readFileBytes(folder() / kSetupFileName).value());
}

void ShellAppTest::writeSetup(const SetupRecord& setup) const {
  platform::writeFileAtomically(folder() / kSetupFileName, encodeSetupRecord(setup));
}

}  // namespace kesto::testing
