#include "platform/files/file_util.h"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace platform
