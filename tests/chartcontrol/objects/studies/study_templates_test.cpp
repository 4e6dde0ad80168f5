// The thirteen box-style studies in object templates: drawn with the mouse, saved
// and restored; and templates and parameters holding damaged values, which must
// load, paint and hit-test without harm.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "chartcontrol/files/template_file.h"
#include "chartcontrol/objects/studies/fibonacci_retracements.h"
#include "chartcontrol/objects/studies/gann_fan.h"
#include "chartcontrol/objects/studies/line_study_box.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "tests/chartcontrol/objects/drawing_fixture.h"

namespace plotvane::charttest {
namespace {

namespace fs = std::filesystem;

// The type names in the order object templates compare them.
const char* const kStudyTypeNames[] = {"TrendLine",
                                       "Ellipse",
                                       "Rectangle",
                                       "SpeedLines",
                                       "GannFan",
                                       "FibonacciArcs",
                                       "FibonacciFan",
                                       "FibonacciRetracements",
                                       "FibonacciRetracements2pt",
                                       "FibonacciTimeZones",
                                       "TironeLevels",
                                       "QuadrantLines",
                                       "RaffRegression",
                                       "ErrorChannel"};

std::string studyLe32(std::int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return b;
}

class StudyTemplatesTest : public DrawingTest {
protected:
  void SetUp() override {
    DrawingTest::SetUp();
    m_folder = fs::temp_directory_path() /
               ("studies_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
    DrawingTest::TearDown();
  }
  // A price group "S" of 40 bars in panel 0 and a line series in panel 1.
  void buildChart() {
    const int p = addPanel();
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      addSeries(std::string("S") + field, typelib::stCandleChart, p);
    }
    std::vector<Bar> bars;
    for (int i = 0; i < 40; ++i) {
      const double c = 100.0 + 5.0 * std::sin(i * 0.4) + i * 0.2;
      bars.push_back({c - 0.5, c + 1.5, c - 1.5, c});
    }
    appendGroupBars("S", bars);
    addLinePanel("L", 40);
    ready();
  }
  int columnOf(int index) {
    return static_cast<int>(panel(0).RecordToPixel(index + 1 - control->m_firstVisible, false));
  }
  fs::path file(const std::string& name) const { return m_folder / name; }

  fs::path m_folder;
};

TEST_F(StudyTemplatesTest, EveryKindDrawnSavedAndRestored) {
  buildChart();
  const int top = static_cast<int>(panel(0).m_top);
  const int height = static_cast<int>(panel(0).m_bottom - panel(0).m_top);
  for (std::int32_t type = 0; type <= 13; ++type) {
    call(dispid::DrawLineStudy, {Variant(type), Variant("s" + std::to_string(type))});
    // The Gann fan goes near the top of the panel, where it falls.
    const int row = type == 4 ? top + 12 : top + height / 4 + (type % 3) * 10;
    click(columnOf(2 + type), row);
    move(columnOf(10 + type), row + height / 3);
    if (type == 7) click(columnOf(10 + type), row + height / 3);
    click(columnOf(14 + type), type == 4 ? top + 20 : row + height / 2);
  }
  ASSERT_EQ(panel(0).StudyCount(), 14);
  study(0, 0).m_fillStyle = 1;
  update();
  paint();
  paint();
  auto& gann = static_cast<GannFan&>(study(0, 4));
  EXPECT_FALSE(gann.m_rising);

  struct Saved {
    std::string type, key;
    double r1, v1, r2, v2;
    int fill;
  };
  std::vector<Saved> saved;
  for (int i = 0; i < panel(0).StudyCount(); ++i) {
    const LineStudy& s = study(0, i);
    saved.push_back(
        {s.m_typeName, s.m_key, s.m_record1, s.m_value1, s.m_record2, s.m_value2, s.m_fillStyle});
  }
  ASSERT_EQ(call(dispid::SaveObjectTemplate, {Variant(file("all.otp").string())}).longValue(), 1);
  call(dispid::ClearDrawings);
  ASSERT_EQ(panel(0).StudyCount(), 0);
  ASSERT_EQ(call(dispid::LoadObjectTemplate, {Variant(file("all.otp").string())}).longValue(), 1);
  ASSERT_EQ(panel(0).StudyCount(), 14);
  for (int i = 0; i < 14; ++i) {
    const LineStudy& s = study(0, i);
    SCOPED_TRACE(saved[i].type);
    EXPECT_EQ(s.m_typeName, saved[i].type);
    EXPECT_EQ(s.m_key, saved[i].key);
    EXPECT_EQ(s.m_record1, saved[i].r1);
    EXPECT_EQ(s.m_value1, saved[i].v1);
    EXPECT_EQ(s.m_record2, saved[i].r2);
    EXPECT_EQ(s.m_value2, saved[i].v2);
    EXPECT_EQ(s.m_fillStyle, saved[i].fill);
  }
  // A restored Gann fan starts rising; a restored three-point retracement has no
  // third point and shows only its two swing marks.
  EXPECT_TRUE(static_cast<GannFan&>(study(0, 4)).m_rising);
  auto& fib = static_cast<FibonacciRetracements&>(study(0, 7));
  EXPECT_EQ(fib.m_thirdY, -1);
  canvas::RecordingCanvas dc(400, 300);
  fib.Paint(dc);
  EXPECT_EQ(dc.callsNamed("LineTo").size(), 2u);
  EXPECT_EQ(fib.m_lineCount, 0);
  paint();
}

// Damaged points in every kind, in a panel with prices and in one without: the
// template loads, and the chart paints and hit-tests every study.
TEST_F(StudyTemplatesTest, DamagedPointsLoadPaintAndHitTest) {
  buildChart();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Points {
    double r1, v1, r2, v2;
  };
  const Points damaged[] = {
      {nan, nan, nan, nan},           {inf, inf, -inf, -inf}, {-inf, 100, inf, 100},
      {1e300, -1e300, -1e300, 1e300}, {5, 100, 5, 110},       {5, nan, 20, inf},
      {-1e300, 1e300, 1e300, -1e300}};
  std::string studies;
  int count = 0;
  for (const char* name : kStudyTypeNames) {
    for (const Points& pts : damaged) {
      LineStudyFileRecord record;
      record.typeName = name;
      record.key = std::string(name) + std::to_string(count);
      record.color = 0x0000FF;
      record.record1 = pts.r1;
      record.value1 = pts.v1;
      record.record2 = pts.r2;
      record.value2 = pts.v2;
      record.fillStyle = count % 2;
      record.penWidth = count % 3 == 0 ? 1 << 30 : 1;
      record.zOrder = 1;
      studies += record.Encode();
      ++count;
    }
  }
  std::string bytes = studyLe32(2) + studyLe32(10) + studyLe32(2);
  for (int p = 0; p < 2; ++p) {
    bytes += studyLe32(0) + studyLe32(0) + studyLe32(count) + studies + studyLe32(0);
  }
  std::ofstream(file("damaged.otp"), std::ios::binary) << bytes;
  // Every study is loaded; the file is reported damaged for its points.
  ASSERT_EQ(invoke(dispid::LoadObjectTemplate, automation::kInvokeMethod,
                   {Variant(file("damaged.otp").string())}),
            automation::kException);
  ASSERT_EQ(panel(0).StudyCount(), count);
  ASSERT_EQ(panel(1).StudyCount(), count);
  // Levels and channel widths set far off or to no number.
  for (const std::string key :
       {"FibonacciRetracements49", "FibonacciRetracements2pt56", "ErrorChannel91"}) {
    for (const double v : {1e300, -1e300, nan, inf}) {
      put(dispid::LineStudyParam, {Variant(key), Variant(std::int16_t{1}), Variant(v)});
      put(dispid::LineStudyParam, {Variant(key), Variant(std::int16_t{2}), Variant(-v)});
      paint();
    }
  }
  update();
  paint();
  for (int y = 0; y < 300; y += 23) {
    for (int x = 0; x < 400; x += 31) {
      move(x, y);
      click(x, y);
    }
  }
  paint();
  // Every study took its pixels from held positions.
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < panel(p).StudyCount(); ++i) {
      const LineStudy& s = study(p, i);
      for (int v : {s.m_x1, s.m_y1, s.m_x2, s.m_y2}) {
        EXPECT_LE(std::abs(static_cast<long long>(v)), 1'000'000'100LL) << s.m_key;
      }
    }
  }
}

}  // namespace
}  // namespace plotvane::charttest
