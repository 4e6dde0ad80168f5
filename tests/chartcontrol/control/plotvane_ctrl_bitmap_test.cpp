/*
 * Saves the chart to a bitmap file through the automation method and examines the result on disk.
 * One test compares the header fields and pixels with the control's back buffer, another checks
 * that the save paints a current frame first, and the rest cover replacing a file and failing on a
 * missing folder. The fixture gives each test its own temporary folder, so the folder's contents
 * can be checked too.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "chartcontrol/model/control_errors.h"
#include "platform/files/file_util.h"
#include "tests/chartcontrol/control/chart_paint_fixture.h"
#include "tests/support/little_endian.h"
#include "tests/support/scripted_app.h"

namespace plotvane::charttest {
namespace {

namespace fs = std::filesystem;

// Reads an unsigned little-endian number of the given byte count; the pixel loop uses it with size
// 3 to take a whole pixel at once.
std::uint32_t field(const std::string& bytes, std::size_t offset, int size) {
  return kesto::testing::LittleEndianAt(bytes, offset, size);
}

class SaveChartBitmapTest : public ChartPaintTest {
protected:
  void SetUp() override {
    ChartPaintTest::SetUp();
    m_folder = kesto::testing::makeTemporaryFolder("chart-bitmap");
  }
  void TearDown() override {
    ChartPaintTest::TearDown();
    // With an error code argument remove_all reports failure instead of throwing, so a leftover
    // file cannot fail the test during cleanup.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  // Returns the result code unchecked, because one test expects the save to fail.
  automation::HResult save(const fs::path& path) {
    return invoke(dispid::SaveChartBitmap, automation::kInvokeMethod, {Variant(path.string())});
  }
  fs::path m_folder;
};

TEST_F(SaveChartBitmapTest, WritesTheBackBufferAsA24BitBottomUpBitmap) {
  // A width of 101 needs 303 bytes a row, which the format pads to 304, so padding gets tested.
  // The file is 54 + 304 * 70 = 21334 bytes.
  resizeControl(101, 70);
  addGroup("ES", typelib::stCandleChart, false);
  appendBars("ES", 12);
  update();
  const fs::path target = m_folder / "chart.bmp";
  ASSERT_EQ(save(target), automation::kOk) << exception.description;

  const std::string bytes = platform::readFileBytes(target).value_or("");
  ASSERT_EQ(bytes.size(), 21334u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  struct Field {
    std::size_t offset;
    int size;
    std::uint32_t value;
  };
  for (const Field f :
       {Field{2, 4, 21334}, Field{6, 2, 0}, Field{8, 2, 0}, Field{10, 4, 54}, Field{14, 4, 40},
        Field{18, 4, 101}, Field{22, 4, 70}, Field{26, 2, 1}, Field{28, 2, 24}, Field{30, 4, 0},
        Field{34, 4, 304 * 70}, Field{38, 4, 0}, Field{42, 4, 0}, Field{46, 4, 0}, Field{50, 4, 0}})
    EXPECT_EQ(field(bytes, f.offset, f.size), f.value) << "offset " << f.offset;

  const canvas::Surface& buffer = back();
  ASSERT_EQ(buffer.width(), 101);
  ASSERT_EQ(buffer.height(), 70);
  int mismatches = 0;
  for (int y = 0; y < 70; ++y) {
    // Rows are stored from the bottom up: y 69 starts at byte 54 and y 0 at 54 + 69 * 304 = 21030.
    const std::size_t row = 54 + static_cast<std::size_t>(69 - y) * 304;
    for (int x = 0; x < 101; ++x) {
      const std::uint32_t bgr = field(bytes, row + static_cast<std::size_t>(x) * 3, 3);
      const canvas::Color expected = buffer.pixel(x, y);  // 0x00BBGGRR
      // Swaps the red and blue bytes, since the file's blue, green, red order reads as 0x00RRGGBB:
      // a buffer colour of 0x112233 is expected as 0x332211.
      const std::uint32_t want =
          ((expected & 0xFF) << 16) | (expected & 0xFF00) | ((expected >> 16) & 0xFF);
      // Names the first four wrong pixels and just counts the rest, so a shifted picture does not
      // flood the log.
      if (bgr != want && ++mismatches < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
    EXPECT_EQ(field(bytes, row + 303, 1), 0u);  // padding
  }
  EXPECT_EQ(mismatches, 0);
}

// The bitmap is the frame of a paint that widens the value scale (a volume
// spike since the window last painted the chart): its vertical grid stands at
// its date labels.
TEST_F(SaveChartBitmapTest, AfterTheScaleWidensTheGridStandsAtTheDateLabels) {
  buildTwoDigitChart();
  paint();
  ASSERT_EQ(control->m_scaleWidth, 57);
  appendVolumeSpike();
  const fs::path target = m_folder / "widened.bmp";
  ASSERT_EQ(save(target), automation::kOk) << exception.description;

  // Nothing here paints after the spike except the save, so the growth from 57 to 72 shows that
  // saving painted a new frame.
  EXPECT_EQ(control->m_scaleWidth, 72);
  const QImage saved =
      QImage(QString::fromStdString(target.string()), "BMP").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(saved.size(), QSize(600, 300));
  const GridAndTicks found = gridAndTicksOf(saved, kDefaultForeColor);
  // Without a minimum, two empty lists would compare equal and the next check would prove nothing.
  EXPECT_GE(found.ticks.size(), 5u);
  EXPECT_EQ(found.grid, found.ticks);
}

TEST_F(SaveChartBitmapTest, SavingOverAnExistingFileReplacesIt) {
  resizeControl(101, 70);
  const fs::path target = m_folder / "chart.bmp";
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the save begins.
  std::ofstream(target, std::ios::binary) << "not a picture";
  ASSERT_EQ(save(target), automation::kOk) << exception.description;
  const std::string bytes = platform::readFileBytes(target).value_or("");
  EXPECT_EQ(bytes.size(), 21334u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // A single entry means the save left no helper file beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(SaveChartBitmapTest, UnwritablePathRaisesTheFileErrorAndLeavesNoFile) {
  resizeControl(101, 70);
  const fs::path target = m_folder / "missing" / "chart.bmp";
  EXPECT_EQ(save(target), automation::kException);
  // The code is held as a signed number, and the cast lets it be compared with a constant that has
  // the top bit set.
  EXPECT_EQ(static_cast<std::uint32_t>(exception.scode), 0x800A03F2u);
  EXPECT_EQ(
      exception.description,
      IoErrorSavingText(target.string(),
                        std::make_error_code(std::errc::no_such_file_or_directory).message()));
  // The save must not create the missing parent folder either.
  EXPECT_FALSE(fs::exists(m_folder / "missing"));
  EXPECT_TRUE(fs::is_empty(m_folder));
}

}  // namespace
}  // namespace plotvane::charttest
