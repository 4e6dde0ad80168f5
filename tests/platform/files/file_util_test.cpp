#include "platform/files/file_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scripted_app.h"

namespace platform {
namespace {

using kesto::testing::makeTemporaryFolder;

class FileUtilTest : public ::testing::Test {
protected:
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  std::filesystem::path m_folder = makeTemporaryFolder("file-util");
};

TEST_F(FileUtilTest, ReadsWholeFilesAndNothingElse) {
  const auto file = m_folder / "a.bin";
  writeFileAtomically(file, std::string("x\0y", 3));
  EXPECT_EQ(readFileBytes(file), std::string("x\0y", 3));
  EXPECT_FALSE(readFileBytes(m_folder / "missing"));
  EXPECT_FALSE(readFileBytes(m_folder));  // a folder is no file
  // A file whose reading fails (here with an input/output error) is nothing too,
  // never an exception nor the part read before the failure.
  EXPECT_FALSE(readFileBytes("/proc/self/mem"));
}

TEST_F(FileUtilTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  const auto file = m_folder / "setup.bin";
  writeFileAtomically(file, "old content");
  writeFileAtomically(file, "new");
  EXPECT_EQ(readFileBytes(file), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_THROW(writeFileAtomically(m_folder / "no-such-folder" / "x", "y"), std::runtime_error);
}

// A link left under a temporary name the writer might use (the old fixed name
// among them) is never written through; the target ends a plain file.
TEST_F(FileUtilTest, AtomicWriteNeverFollowsALinkLeftBesideTheTarget) {
  namespace fs = std::filesystem;
  const auto victim = m_folder / "victim.txt";
  writeFileAtomically(victim, "keep me");
  const auto file = m_folder / "setupfile.bin";
  fs::create_symlink(victim, m_folder / "setupfile.bin.tmp-write");
  writeFileAtomically(file, "first");
  writeFileAtomically(file, "second");
  EXPECT_EQ(readFileBytes(victim), "keep me");
  EXPECT_EQ(readFileBytes(file), "second");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_TRUE(fs::is_symlink(m_folder / "setupfile.bin.tmp-write"));
  // Only the victim, the link and the file: no temporary is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 3);
}

// A pipe, a folder or a link to a pipe under the name is refused and left as it
// was; a link to a file is replaced by the new file.
TEST_F(FileUtilTest, AtomicWriteReplacesOnlyFilesAndLinksToThem) {
  namespace fs = std::filesystem;
  const auto pipe = m_folder / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(m_folder / "folder");
  fs::create_symlink(pipe, m_folder / "link-to-pipe");
  for (const char* name : {"pipe", "folder", "link-to-pipe"}) {
    try {
      writeFileAtomically(m_folder / name, "new");
      ADD_FAILURE() << name << " was replaced";
    } catch (const std::runtime_error& error) {
      const std::string reason = name == std::string("folder") ? "Is a directory" : "not a regular file";
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  EXPECT_TRUE(fs::is_directory(m_folder / "folder"));
  EXPECT_TRUE(fs::is_symlink(m_folder / "link-to-pipe"));

  writeFileAtomically(m_folder / "file", "old");
  fs::create_symlink(m_folder / "file", m_folder / "link-to-file");
  writeFileAtomically(m_folder / "link-to-file", "new");
  EXPECT_EQ(readFileBytes(m_folder / "link-to-file"), "new");
  EXPECT_EQ(readFileBytes(m_folder / "file"), "old");
  // No temporary is left behind by the refusals.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 5);
}

TEST_F(FileUtilTest, ReadOnlyIsTheOwnerWriteBit) {
  const auto file = m_folder / "log.txt";
  writeFileAtomically(file, "");
  EXPECT_FALSE(isReadOnly(file));
  setReadOnly(file, true);
  EXPECT_TRUE(isReadOnly(file));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  setReadOnly(file, false);
  EXPECT_FALSE(isReadOnly(file));
}

// A link's own entry has no read-only attribute: setting or clearing it never
// changes the file the link points to.
TEST_F(FileUtilTest, ReadOnlyNeverFollowsALink) {
  namespace fs = std::filesystem;
  const auto outside = m_folder / "outside.txt";
  writeFileAtomically(outside, "theirs");
  setReadOnly(outside, true);
  const auto link = m_folder / "setupfile.bin";
  fs::create_symlink(outside, link);
  EXPECT_FALSE(isReadOnly(link));
  setReadOnly(link, false);
  setReadOnly(link, true);
  EXPECT_TRUE(isReadOnly(outside));
  setReadOnly(outside, false);
  setReadOnly(link, true);
  EXPECT_FALSE(isReadOnly(outside));
  EXPECT_TRUE(fs::is_symlink(link));
  // A dangling link is no error either.
  fs::remove(outside);
  EXPECT_NO_THROW(setReadOnly(link, false));
  EXPECT_FALSE(fs::exists(outside));
}

// The temporaries a killed writer left of the same file go at its next write;
// those of a running process, of another file and what merely looks alike stay.
TEST_F(FileUtilTest, AWriteRemovesTheTemporariesOfWritersThatAreGone) {
  namespace fs = std::filesystem;
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::string alive = std::to_string(getppid());
  const std::vector<std::string> left = {"setupfile.bin.tmp-" + dead + "-0",
                                         "setupfile.bin.tmp-" + dead + "-17",
                                         "setupfile.bin." + dead + ".00112233445566ff.tmp"};
  const std::vector<std::string> kept = {"setupfile.bin.tmp-" + alive + "-0",
                                         "setupfile.bin." + alive + ".00112233445566ff.tmp",
                                         "other.bin.tmp-" + dead + "-0",
                                         "setupfile.bin.tmp-" + dead + "-x",
                                         "setupfile.bin.tmp-" + dead,
                                         "setupfile.bin.tmp-write"};
  for (const auto& name : left) writeFileAtomically(m_folder / name, "half");
  for (const auto& name : kept) writeFileAtomically(m_folder / name, "other");

  writeFileAtomically(m_folder / "setupfile.bin", "whole");

  for (const auto& name : left) EXPECT_FALSE(fs::exists(m_folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(m_folder / name)) << name;
  EXPECT_EQ(readFileBytes(m_folder / "setupfile.bin"), "whole");
}

}  // namespace
}  // namespace platform
