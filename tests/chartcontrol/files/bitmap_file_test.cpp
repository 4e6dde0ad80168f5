/*
 * Tests the making of a 24-bit bitmap and its writing to disk as two separate steps.
 * EncodeBitmap24 turns a surface into the bytes of the file in memory; WriteBitmapFile puts given
 * bytes under a name and returns no value on success and some value on failure. The writing tests
 * pass plain text, since the writer takes the bytes as they are. Each of them works in its own
 * temporary folder, whose list of names shows whether a temporary file was left behind.
 */
#include "chartcontrol/files/bitmap_file.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/files/file_util.h"
#include "tests/support/little_endian.h"
#include "tests/support/scripted_app.h"

namespace plotvane {
namespace {

namespace fs = std::filesystem;

std::uint32_t field(const std::string& bytes, std::size_t offset, int size) {
  return kesto::testing::LittleEndianAt(bytes, offset, size);
}

TEST(BitmapFileTest, RowStrideRoundsThreeBytesPerPixelUpToFour) {
  struct Case {
    int width, stride;
  };
  // A row is filled up to a multiple of four bytes: 5 pixels need 15 bytes and take 16, while 4
  // pixels need 12 and get no filling.
  for (const Case c :
       {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}, Case{101, 304}})
    EXPECT_EQ(BitmapRowStride(c.width), c.stride) << c.width;
}

TEST(BitmapFileTest, EncodesBottomRowFirstAsBlueGreenRedWithPadding) {
  platform::canvas::Surface surface(1, 2);
  surface.image().setPixel(0, 0, qRgb(0x11, 0x22, 0x33));  // top
  surface.image().setPixel(0, 1, qRgb(0xAA, 0xBB, 0xCC));  // bottom
  const std::string bytes = EncodeBitmap24(surface);
  ASSERT_EQ(bytes.size(), 54u + 2 * 4);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(field(bytes, 2, 4), 62u);   // file size
  EXPECT_EQ(field(bytes, 10, 4), 54u);  // offset of the pixels
  EXPECT_EQ(field(bytes, 18, 4), 1u);   // width
  EXPECT_EQ(field(bytes, 22, 4), 2u);   // height, positive
  EXPECT_EQ(field(bytes, 28, 2), 24u);
  EXPECT_EQ(field(bytes, 34, 4), 8u);  // image bytes
  // The length 8 is given because the text holds zero bytes, which pad each three-byte row to
  // four; without it the string would end at the first.
  EXPECT_EQ(bytes.substr(54), std::string("\xCC\xBB\xAA\0\x33\x22\x11\0", 8));
}

TEST(BitmapFileTest, EmptySurfaceGivesNoBytes) {
  EXPECT_TRUE(EncodeBitmap24(platform::canvas::Surface()).empty());
}

class BitmapWriteTest : public ::testing::Test {
protected:
  void SetUp() override { m_folder = kesto::testing::makeTemporaryFolder("bitmap-file"); }
  void TearDown() override {
    std::error_code ignored;
    // A read-only file can keep the folder from being removed on Windows. Where a test made no
    // such file, the error is ignored.
    fs::permissions(m_folder / "locked.bmp", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_folder, ignored);
  }
  std::set<std::string> names() const {
    std::set<std::string> result;
    for (const auto& entry : fs::directory_iterator(m_folder))
      result.insert(entry.path().filename().string());
    return result;
  }
  void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path m_folder;
};

TEST_F(BitmapWriteTest, WritesNewFileAndReplacesAnOldOne) {
  const fs::path target = m_folder / "chart.bmp";
  ASSERT_EQ(WriteBitmapFile(target.string(), "first"), std::nullopt);
  EXPECT_EQ(platform::readFileBytes(target), "first");
  // Longer than the new content, so a tail left from the old file would show.
  writeText(target, "an older and longer file");
  ASSERT_EQ(WriteBitmapFile(target.string(), "second"), std::nullopt);
  EXPECT_EQ(platform::readFileBytes(target), "second");
  EXPECT_EQ(names(), std::set<std::string>{"chart.bmp"});
}

TEST_F(BitmapWriteTest, RefusesBeforeTouchingAnythingAndLeavesNoTemporaryFile) {
  writeText(m_folder / "locked.bmp", "old picture");
  platform::setReadOnly(m_folder / "locked.bmp", true);
  fs::create_directory(m_folder / "folder.bmp");
  const std::set<std::string> before = names();
  for (const std::string& name : {std::string(), (m_folder / "missing" / "chart.bmp").string(),
                                  (m_folder / "locked.bmp").string(),
                                  (m_folder / "folder.bmp").string(), m_folder.string() + "/"}) {
    EXPECT_TRUE(WriteBitmapFile(name, "new picture").has_value()) << name;
    EXPECT_EQ(names(), before) << name;
  }
  EXPECT_EQ(platform::readFileBytes(m_folder / "locked.bmp"), "old picture");
  // The list of names covers just the top folder, so the folder inside it and the missing one are
  // checked apart.
  EXPECT_FALSE(fs::exists(m_folder / "missing"));
  EXPECT_TRUE(fs::is_empty(m_folder / "folder.bmp"));
}

}  // namespace
}  // namespace plotvane
