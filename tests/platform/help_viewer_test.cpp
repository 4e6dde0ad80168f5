/*
 * Checks how help file names resolve against a program folder, what a viewer reports when its
 * program cannot be started, and how the shared viewer is swapped and restored.
 */
#include "platform/services/help_viewer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HelpViewerTest, RelativeNamesLieInTheProgramFolderAndAbsoluteOnesStand) {
  struct Case {
    const char* name;
    const char* path;
  };
  // The drive path comes back unchanged, although std::filesystem on Linux would class it as
  // relative.
  const Case cases[] = {
      {"ta.chm", "/opt/tarvento/ta.chm"},
      {"help/ta.chm", "/opt/tarvento/help/ta.chm"},
      {"/usr/share/doc/ta.chm", "/usr/share/doc/ta.chm"},
      {"C:\\Help\\ta.chm", "C:\\Help\\ta.chm"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveHelpPath(c.name, "/opt/tarvento"), c.path) << c.name;
}

TEST(HelpViewerTest, ProgramFolderHoldsTheRunningTestProgram) {
  const std::optional<std::filesystem::path> folder = runningProgramFolder();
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
  // Null ends the installation; it must come before the local viewer is destroyed, or the shared
  // pointer would dangle.
  installHelpViewer(nullptr);
  EXPECT_NE(&helpViewer(), &recording);
}

}  // namespace
}  // namespace platform
