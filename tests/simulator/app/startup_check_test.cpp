/*
 * Lays out a full program folder before each test, then runs the folder check alone and the whole
 * startup check against it. The tests hide, empty or shorten files and compare the fault list,
 * return code and report text. A complete folder must give no faults and a return code of 0.
 */
#include "simulator/app/startup_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/qt_application.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// Every file the program loads from its folder, as an installation lays it out.
const char* const kProgramFiles[] = {
    "libPlotvane.so",         "LANGUAGE.DAT",          "LogFile.bin",
    "Data/ES-Jun-2012.tv1",   "Data/CL-May-2012.tv1",  "Data/EURUSD-Jun-2012.tv1",
};

// A program folder laid out from what the build made, in a private registry.
class StartupCheckTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    testing::ensureQtApplication();
    // copy_file does not create parent folders, so Data must exist before the loop.
    fs::create_directory(folder() / "Data");
    const fs::path built(TARVENTO_PROGRAM_DIR);
    fs::create_symlink(testing::plotvaneLibraryPath(), folder() / "libPlotvane.so");
    for (const char* file : kProgramFiles) {
      // The library is already linked above, and copy_file fails on an existing target.
      if (fs::path(file) != "libPlotvane.so") fs::copy_file(built / file, folder() / file);
    }
  }

  int runCheck() { return RunStartupCheck(m_services, m_report); }

  // Built with the fixture, so it exists before SetUp runs and outlasts the test body.
  testing::RegistrySandbox m_sandbox;
  std::ostringstream m_report;
};

TEST_F(StartupCheckTest, ACompleteFolderRegistersAndCreatesTheChartControl) {
  EXPECT_TRUE(CheckProgramFolder(folder()).empty());
  EXPECT_EQ(runCheck(), 0) << m_report.str();
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_NE(m_report.str().find("Chart control created by its ProgID and answering"),
            std::string::npos)
      << m_report.str();
}

TEST_F(StartupCheckTest, EachFileTheProgramLoadsIsMissedWhenGone) {
  for (const char* file : kProgramFiles) {
    SCOPED_TRACE(file);
    const fs::path path = folder() / file;
    const fs::path aside = folder() / "aside";
    // Renaming moves the library's link itself, not the file it points to.
    fs::rename(path, aside);
    const std::vector<std::string> faults = CheckProgramFolder(folder());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], path.string() + " is missing.");
    // The stream gathers text across passes; clearing it ties the match below to this file.
    m_report.str("");
    EXPECT_EQ(runCheck(), 1);
    EXPECT_NE(m_report.str().find(path.string() + " is missing."), std::string::npos);
    fs::rename(aside, path);
  }
  EXPECT_TRUE(CheckProgramFolder(folder()).empty());
}

TEST_F(StartupCheckTest, EmptyOrDamagedFilesAreFaults) {
  std::ofstream(folder() / "LANGUAGE.DAT", std::ios::trunc).close();
  fs::resize_file(folder() / "Data/CL-May-2012.tv1", 20000);
  const std::vector<std::string> faults = CheckProgramFolder(folder());
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0], (folder() / "LANGUAGE.DAT").string() + " is empty.");
  // Searching back from position 0 can match only at the start, so the reason after the colon
  // stays free.
  EXPECT_EQ(faults[1].rfind((folder() / "Data/CL-May-2012.tv1").string() + " cannot be read: ", 0),
            0u)
      << faults[1];
}

}  // namespace
}  // namespace kesto
