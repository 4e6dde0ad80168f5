/*
 * Runs AtomicFileStream in a real temporary folder and checks that output shows under the target
 * name after commit() and not before. The fixture makes a fresh folder for each test and removes
 * it afterwards. Tests let a stream commit, be abandoned or be refused at construction, then look
 * at the target's bytes and type and at the number of folder entries, which would betray a
 * leftover temporary file.
 */
#include "platform/files/atomic_file_stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files/file_util.h"
#include "tests/support/scripted_app.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileStreamTest : public ::testing::Test {
protected:
  void SetUp() override { m_folder = kesto::testing::makeTemporaryFolder("atomic-stream"); }
  void TearDown() override { fs::remove_all(m_folder); }

  // Counts the names directly in the folder, links and pipes included, so a temporary beside the
  // target raises the result.
  std::size_t entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_folder)) ++n;
    return n;
  }

  fs::path m_folder;
};

TEST_F(AtomicFileStreamTest, TheTargetChangesOnlyAtTheCommit) {
  const fs::path target = m_folder / "out.csv";
  writeFileAtomically(target, "earlier");
  std::string expected;
  {
    // The inner scope destroys the stream before the entries are counted, so its cleanup is
    // covered too.
    AtomicFileStream out(target);
    // Pieces small and larger than the buffer.
    for (int i = 0; i < 5000; ++i) {
      const std::string piece = "line " + std::to_string(i) + "\r\n";
      out.write(piece);
      expected += piece;
    }
    const std::string big(200000, 'x');
    out.write(big);
    expected += big;
    EXPECT_EQ(readFileBytes(target), "earlier");
    out.commit();
  }
  EXPECT_EQ(readFileBytes(target), expected);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileStreamTest, AStreamLeftWithoutCommitLeavesNothingBehind) {
  const fs::path target = m_folder / "out.csv";
  {
    // Leaving this scope without commit() makes the destructor discard the 100000 bytes.
    AtomicFileStream out(target);
    out.write(std::string(100000, 'y'));
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileStreamTest, ALinkAtTheTargetIsReplacedNotFollowed) {
  const fs::path elsewhere = m_folder / "elsewhere";
  writeFileAtomically(elsewhere, "keep");
  const fs::path target = m_folder / "out.csv";
  fs::create_symlink(elsewhere, target);
  AtomicFileStream out(target);
  out.write("new");
  // The stream is still alive during the checks below, so commit() itself must put the content in
  // place.
  out.commit();
  EXPECT_EQ(readFileBytes(elsewhere), "keep");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(readFileBytes(target), "new");
}

TEST_F(AtomicFileStreamTest, AFolderThatIsNotThereIsReportedWithThePath) {
  const fs::path target = m_folder / "missing" / "out.csv";
  try {
    AtomicFileStream out(target);
    FAIL() << "created";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos);
  }
}

TEST_F(AtomicFileStreamTest, APipeAtTheTargetIsRefusedAndKept) {
  const fs::path target = m_folder / "out.csv";
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  // The constructor has to refuse: a plain blocking open of a pipe for writing would wait for a
  // reader, and there is none.
  EXPECT_THROW(AtomicFileStream out(target), std::runtime_error);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
  EXPECT_EQ(entries(), 1u);
}

// On POSIX a rename needs write permission on the folder, not on the file it replaces, so the
// refusal must come from a check of the target itself.
TEST_F(AtomicFileStreamTest, AReadOnlyFileAtTheTargetIsRefusedAndKept) {
  const fs::path target = m_folder / "out.csv";
  writeFileAtomically(target, "earlier");
  setReadOnly(target, true);
  try {
    AtomicFileStream out(target);
    FAIL() << "created";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos);
  }
  EXPECT_EQ(readFileBytes(target), "earlier");
  EXPECT_EQ(entries(), 1u);
  setReadOnly(target, false);
}

}  // namespace
}  // namespace platform
