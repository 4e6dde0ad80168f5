#include "tests/support/shell_app.h"

#include "platform/automation/library_loader.h"
#include "platform/files/file_util.h"
#include "simulator/shared/program.h"
#include "simulator/shell/global_messages.h"
#include "simulator/shell/session_hooks.h"
#include "simulator/shell/setup_file.h"
#include "simulator/shell/shell_state.h"
#include "tests/support/qt_application.h"

namespace kesto::testing {

namespace fs = std::filesystem;

void ShellAppTest::SetUp() {
  ScriptedAppTest::SetUp();
  ensureQtApplication();
  std::string detail;
  ASSERT_EQ(platform::automation::registerLibrary(plotvaneLibraryPath(), true, &detail),
            platform::automation::kOk)
      << detail;
  useBundledLanguageFile();
  fs::copy_file(fs::path(TARVENTO_PROGRAM_DIR) / "LogFile.bin", folder() / "LogFile.bin");
  ResetShellState();
  program() = Program{};
  shellHooks() = StandInShellHooks();
  LoadGlobalMessages();
}

void ShellAppTest::TearDown() {
  ResetShellState();
  shellHooks() = StandInShellHooks();
  program() = Program{};
  ScriptedAppTest::TearDown();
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

SetupRecord ShellAppTest::setupOnDisk() const {
  return decodeSetupRecord(platform::readFileBytes(folder() / kSetupFileName).value());
}

void ShellAppTest::writeSetup(const SetupRecord& setup) const {
  platform::writeFileAtomically(folder() / kSetupFileName, encodeSetupRecord(setup));
}

}  // namespace kesto::testing
