/*
 * Covers the way from a help file's name to a viewer: resolving the name against the program
 * folder, finding the real file whatever its letter case, wording the message when there is none,
 * and launching or replacing the viewer. File lookups run on a temporary folder, while the
 * installed viewer is shared state that its test has to put back.
 */
#include "platform/services/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scripted_app.h"

namespace platform {
namespace {

TEST(HelpViewerTest, RelativeNamesLieInTheProgramFolderAndAbsoluteOnesStand) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"ta.chm", "/opt/tarvento/ta.chm"},
      {"help/ta.chm", "/opt/tarvento/help/ta.chm"},
      {"/usr/share/doc/ta.chm", "/usr/share/doc/ta.chm"},
      {"C:\\Help\\ta.chm", "C:\\Help\\ta.chm"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveHelpPath(c.name, "/opt/tarvento"), c.path) << c.name;
}

// The help file is found by its name whatever the case of the letters, in the
// program folder or in the folder of a full path; a folder of that name is no
// help file.
TEST(HelpViewerTest, AHelpFileIsFoundWhateverTheCaseOfItsName) {
  const std::filesystem::path folder = kesto::testing::makeTemporaryFolder("help-file");
  std::filesystem::create_directory(folder / "docs");
  // TA.CHM and Ta.chm are two files only on a case-sensitive file system; elsewhere the second
  // would overwrite the first.
  for (const char* name : {"TA.CHM", "Ta.chm", "docs/Guide.CHM"}) {
    std::ofstream(folder / name) << "help";
  }
  std::filesystem::create_directory(folder / "other.chm");
  struct Case {
    std::string asked;
    std::optional<std::filesystem::path> found;
  };
  // For "ta.chm" both TA.CHM and Ta.chm match, and 'A' (65) sorts before 'a' (97), so TA.CHM wins.
  // "TA.chm" has no exact match and falls back the same way.
  const Case cases[] = {
      {"ta.chm", folder / "TA.CHM"},  // of two, the first in name order
      {"Ta.chm", folder / "Ta.chm"},  // the exact name first
      {"TA.chm", folder / "TA.CHM"},
      {"docs/guide.chm", folder / "docs" / "Guide.CHM"},
      {(folder / "docs" / "GUIDE.chm").string(), folder / "docs" / "Guide.CHM"},
      {"other.chm", std::nullopt},
      {"missing.chm", std::nullopt},
      {(folder / "nowhere" / "ta.chm").string(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(findHelpFile(c.asked, folder), c.found) << c.asked;
  std::filesystem::remove_all(folder);

  // A relative name is reported as missing from the program folder, a full path without that
  // phrase.
  EXPECT_EQ(helpFileMissingText("ta.chm"),
            "The help file ta.chm was not found in the program folder.");
  EXPECT_EQ(helpFileMissingText("/srv/ta.chm"), "The help file /srv/ta.chm was not found.");
}

TEST(HelpViewerTest, ProgramFolderHoldsTheRunningTestProgram) {
  const std::optional<std::filesystem::path> folder = runningProgramFolder();
  // Stops the test when there is no value, since the next line dereferences the optional.
  ASSERT_TRUE(folder.has_value());
  EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

TEST(HelpViewerTest, ProcessViewerWithoutAProgramReportsThatNothingStarted) {
  ProcessHelpViewer viewer({"no-such-help-viewer-program"});
  EXPECT_FALSE(viewer.show({"/tmp/ta.chm", 3}));
}

TEST(HelpViewerTest, InstalledViewerReplacesTheProcessViewerUntilRemoved) {
  RecordingHelpViewer recording;
  installHelpViewer(&recording);
  EXPECT_EQ(&helpViewer(), &recording);
  // Must run before the local viewer goes out of scope, because helpViewer() returns a reference
  // to that very object.
  installHelpViewer(nullptr);
  EXPECT_NE(&helpViewer(), &recording);
}

}  // namespace
}  // namespace platform
