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
