#include "chartcontrol/files/object_template.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/objects/studies/trend_line.h"
#include "chartcontrol/objects/text_object.h"
#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "simulator/charts/chart_control.h"
#include "simulator/charts/chart_template_saving.h"
#include "simulator/charts/chart_templates.h"
#include "tests/chartcontrol/objects/drawing_fixture.h"
#include "tests/support/source_file.h"

namespace plotvane::charttest {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr automation::HResult templateErrorCode(std::int32_t number) {
  return static_cast<automation::HResult>(0x800A0000u | static_cast<std::uint32_t>(number));
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string le32(std::int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return b;
}

// Two visible panels, each holding a line series of 30 records.
class ObjectTemplateTest : public DrawingTest {
protected:
  void SetUp() override {
    DrawingTest::SetUp();
    m_folder = fs::temp_directory_path() /
               ("otp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_folder);
    buildChart();
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(m_folder, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_folder, ignored);
    DrawingTest::TearDown();
  }
  void buildChart() {
    addLinePanel("A");
    addLinePanel("B");
    ready();
  }
  void freshChart() {
    call(dispid::RemoveAllSeries);
    buildChart();
  }
  fs::path file(const std::string& name = "chart.otp") const { return m_folder / name; }
  std::int32_t save(const fs::path& path) {
    return call(dispid::SaveObjectTemplate, {Variant(path.string())}).longValue();
  }
  std::int32_t load(const fs::path& path) {
    return call(dispid::LoadObjectTemplate, {Variant(path.string())}).longValue();
  }
  automation::HResult tryLoad(const fs::path& path) {
    return invoke(dispid::LoadObjectTemplate, automation::kInvokeMethod, {Variant(path.string())});
  }
  int drawings() {
    int n = 0;
    for (int p = 0; p < kPanelCount; ++p) {
      n += panel(p).TextCount() + panel(p).SymbolCount() + panel(p).StudyCount();
    }
    return n;
  }
  // One drawing of each kind: a text, a marker, a trend line and a horizontal
  // line value.
  void addOneOfEach() {
    call(dispid::AddStaticText,
         {Variant(std::int32_t{0}), Variant("note"), Variant("t"), Variant(std::int32_t{0x0000AA}),
          Variant::boolean(true), Variant(std::int32_t{120}), Variant(std::int32_t{60})});
    call(dispid::AddSymbolObject,
         {Variant(std::int32_t{1}), Variant(20.0), Variant(std::int32_t{7}),
          Variant(std::int32_t{1}), Variant("buy"), Variant("bought")});
    drawTrendLine(1, 15.0, 3, 25.0, 20, "line");
    panel(0).AddHorizontalLine(22.5);
    update();
  }

  fs::path m_folder;
};

TEST_F(ObjectTemplateTest, TwoPanelsWithoutDrawingsMakeA44ByteFile) {
  control->Changed = 1;
  EXPECT_EQ(save(file()), 1);
  EXPECT_EQ(control->Changed, 0);
  std::string expected = le32(2) + le32(10) + le32(2);
  for (int i = 0; i < 8; ++i) expected += le32(0);
  EXPECT_EQ(fileBytes(file()), expected);
  control->Changed = 1;
  EXPECT_EQ(load(file()), 1);
  EXPECT_EQ(control->Changed, 0);
  EXPECT_EQ(drawings(), 0);
}

TEST_F(ObjectTemplateTest, WrittenLoadedAndWrittenAgainGivesTheSameBytes) {
  addOneOfEach();
  ASSERT_EQ(save(file("first.otp")), 1);
  freshChart();
  ASSERT_EQ(drawings(), 0);
  ASSERT_EQ(load(file("first.otp")), 1);
  EXPECT_EQ(panel(0).TextCount(), 1);
  EXPECT_EQ(panel(1).SymbolCount(), 1);
  ASSERT_EQ(panel(1).StudyCount(), 1);
  EXPECT_EQ(panel(0).m_horizontalLines, std::vector<double>{22.5});
  const LineStudy& line = study(1);
  EXPECT_EQ(line.m_key, "line");
  EXPECT_TRUE(line.m_attached);
  EXPECT_EQ(line.m_x1, static_cast<int>(panel(1).RecordToPixel(3, true)));
  EXPECT_FALSE(static_cast<const TrendLine&>(line).m_convertPending);
  EXPECT_TRUE(panel(0).TextAt(0)->m_placed);
  EXPECT_FALSE(panel(0).TextAt(0)->m_typing);
  ASSERT_EQ(save(file("second.otp")), 1);
  EXPECT_EQ(fileBytes(file("first.otp")), fileBytes(file("second.otp")));
  EXPECT_EQ(fileBytes(file("first.otp")).size(), 12u + 8u * 4u + 464u + 864u + 464u + 8u);

  // A second load adds every drawing again, with the same keys.
  ASSERT_EQ(load(file("first.otp")), 1);
  EXPECT_EQ(panel(0).TextCount(), 2);
  EXPECT_EQ(panel(1).SymbolCount(), 2);
  EXPECT_EQ(panel(1).StudyCount(), 2);
  EXPECT_EQ(study(1, 1).m_key, "line");
  EXPECT_EQ(panel(0).m_horizontalLines.size(), 2u);
}

// Drawings of every kind in both panels give the bytes kept beside the tests
// (written before drawings kept the times of their bars), with the times of
// their bars in the bytes the records had spare; the kept file read into a
// fresh chart is written back the same way.
TEST_F(ObjectTemplateTest, SavedFileKeepsTheBytesOfTheStoredSample) {
  const std::string stored =
      kesto::testing::SourceFileBytes("tests/fixtures/template_files/drawings.otp");
  // The bars are days from 2456000.5 (midnight), appended whole: record r closes
  // at day 2456000.5 + r - 1, (2456000.5 - 2415020.5 + r - 1) x 1440 minutes
  // after the start of 1900.
  const auto timeOf = [](int record) { return (40979 + record) * 1440; };
  std::string expected = stored;
  const auto put32 = [&expected](std::size_t at, std::int32_t value) {
    expected.replace(at, 4, le32(value));
  };
  const auto putHalves = [&expected](std::size_t low, std::size_t high, std::int32_t value) {
    expected.replace(low, 2, le32(value).substr(0, 2));
    expected.replace(high, 2, le32(value).substr(2, 2));
  };
  // Panel 0: the text "t" at record 14, no marker, the line "rise" from 2 to 25.
  constexpr std::size_t kText0 = 12 + 4;
  put32(kText0 + 420, timeOf(14));
  putHalves(kText0 + 402, kText0 + 458, timeOf(14));
  constexpr std::size_t kRise = kText0 + 464 + 4 + 4;
  put32(kRise + 460, timeOf(2));
  putHalves(kRise + 402, kRise + 450, timeOf(25));
  // Panel 1 (after panel 0's line value): the text "u" at 23, the marker "buy"
  // at 7, the line "line" from 3 to 20.
  constexpr std::size_t kText1 = kRise + 464 + 4 + 8 + 4;
  put32(kText1 + 420, timeOf(23));
  putHalves(kText1 + 402, kText1 + 458, timeOf(23));
  constexpr std::size_t kBuy = kText1 + 464 + 4;
  put32(kBuy + 820, timeOf(7));
  constexpr std::size_t kLine = kBuy + 864 + 4;
  put32(kLine + 460, timeOf(3));
  putHalves(kLine + 402, kLine + 450, timeOf(20));
  ASSERT_EQ(kLine + 464 + 4 + 2 * 8, stored.size());

  addOneOfEach();
  call(dispid::AddStaticText,
       {Variant(std::int32_t{1}), Variant("second"), Variant("u"), Variant(std::int32_t{0x00AA00}),
        Variant::boolean(false), Variant(std::int32_t{200}), Variant(std::int32_t{150})});
  drawTrendLine(0, 12.0, 2, 30.0, 25, "rise");
  panel(1).AddHorizontalLine(17.25);
  panel(1).AddHorizontalLine(-3.5);
  update();
  // The texts placed at whole records and quarter values, wherever the pixels
  // they were given fall.
  const auto place = [this](int p, double record, double value) {
    TextObject& text = *panel(p).TextAt(0);
    text.m_startRecord = text.m_endRecord = record;
    text.m_startValue = value;
    text.m_endValue = value + 0.5;
  };
  place(0, 14.0, 26.25);
  place(1, 23.0, 36.5);
  ASSERT_EQ(save(file("saved.otp")), 1);
  ASSERT_EQ(stored.size(), 12u + 8u * 4u + 2u * 464u + 864u + 2u * 464u + 3u * 8u);
  EXPECT_EQ(fileBytes(file("saved.otp")), expected);

  freshChart();
  writeBytes(file("stored.otp"), stored);
  ASSERT_EQ(load(file("stored.otp")), 1);
  ASSERT_EQ(save(file("again.otp")), 1);
  EXPECT_EQ(fileBytes(file("again.otp")), expected);
  // And the times read back are written back as they were read.
  freshChart();
  ASSERT_EQ(load(file("again.otp")), 1);
  ASSERT_EQ(save(file("third.otp")), 1);
  EXPECT_EQ(fileBytes(file("third.otp")), expected);
}

TEST_F(ObjectTemplateTest, SelectedDrawingsComeBackDeselectedAndLongTextsAreCut) {
  addOneOfEach();
  study(1).m_selected = true;
  panel(0).TextAt(0)->m_selected = true;
  panel(0).TextAt(0)->m_text = std::string(230, 'w');
  ASSERT_EQ(save(file()), 1);
  freshChart();
  ASSERT_EQ(load(file()), 1);
  EXPECT_EQ(control->CountSelected(), 0);
  EXPECT_EQ(panel(0).TextAt(0)->m_text, std::string(200, 'w'));
}

// A line-study record of a kind no study has (written by a newer chart, say)
// is kept between the studies read with it: it draws nothing and a press where
// it lies selects nothing, and the next save writes every byte of it back.
TEST_F(ObjectTemplateTest, AStudyOfAnUnknownKindIsKeptInertAndWrittenBackUnchanged) {
  LineStudyFileRecord unknown;
  unknown.typeName = "Pentagram";
  unknown.key = "x";
  unknown.penStyle = 2;
  unknown.penWidth = 1 << 30;  // a width no study of ours draws with, kept as it is
  unknown.color = 0x123456;
  unknown.record1 = 5.0;
  unknown.value1 = 35.0;
  unknown.record2 = 15.0;
  unknown.value2 = 12.0;
  unknown.zOrder = 1;
  unknown.fillStyle = 3;
  // Times of bars this chart does not hold, kept as they are too.
  unknown.barTime1 = 12345678;
  unknown.barTime2 = -23456789;
  LineStudyFileRecord known;
  known.typeName = "TrendLine";
  known.key = "y";
  known.color = 0x00AA00;
  known.record1 = 3.0;
  known.value1 = 15.0;
  known.record2 = 20.0;
  known.value2 = 25.0;
  known.zOrder = 1;
  const auto drawingsFile = [&](const std::vector<LineStudyFileRecord>& studies) {
    std::string bytes = le32(2) + le32(10) + le32(2) + le32(0) + le32(0) +
                        le32(static_cast<std::int32_t>(studies.size()));
    for (const LineStudyFileRecord& study : studies) bytes += study.Encode();
    return bytes + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
  };

  // The picture of the chart with the known study alone.
  writeBytes(file("known.otp"), drawingsFile({known}));
  ASSERT_EQ(load(file("known.otp")), 1);
  ready();
  const QImage alone = front().image().copy();
  freshChart();

  const std::string both = drawingsFile({unknown, known});
  writeBytes(file("both.otp"), both);
  ASSERT_EQ(load(file("both.otp")), 1);
  ASSERT_EQ(panel(0).StudyCount(), 2);
  EXPECT_EQ(study(0, 0).m_key, "x");
  EXPECT_EQ(study(0, 1).m_key, "y");
  ready();
  EXPECT_EQ(front().image(), alone);
  // A press on the unknown study's first point, away from the trend line.
  const int x = static_cast<int>(panel(0).RecordToPixel(5, false));
  const int y = static_cast<int>(panel(0).ValueToPixel(35.0));
  click(x, y);
  EXPECT_EQ(control->CountSelected(), 0);

  ASSERT_EQ(save(file("again.otp")), 1);
  // The known study, read without times, keeps those of its bars (days from
  // 2456000.5: record r at (2456000.5 - 2415020.5 + r - 1) x 1440 minutes).
  LineStudyFileRecord timed = known;
  timed.barTime1 = (40979 + 3) * 1440;
  timed.barTime2 = (40979 + 20) * 1440;
  EXPECT_EQ(fileBytes(file("again.otp")), drawingsFile({unknown, timed}));
}

TEST_F(ObjectTemplateTest, AWrongSignatureOrVersionIsRefusedBeforeAnythingIsAdded) {
  struct Case {
    std::int32_t signature;
    std::int32_t version;
    ControlErrorInfo error;
  };
  const Case cases[] = {{1, 10, control_error::kObjectTemplateSignature},
                        {3, 10, control_error::kObjectTemplateSignature},
                        {2, 6, control_error::kFileVersion},
                        {2, 11, control_error::kFileVersion}};
  TextFileRecord text;
  text.key = "t";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.signature << " " << c.version);
    writeBytes(file(), le32(c.signature) + le32(c.version) + le32(1) + le32(1) + text.Encode() +
                           le32(0) + le32(0) + le32(0));
    EXPECT_EQ(tryLoad(file()), automation::kException);
    EXPECT_EQ(exception.scode, templateErrorCode(c.error.number));
    EXPECT_EQ(exception.description, c.error.text);
    EXPECT_EQ(drawings(), 0);
  }
  // Versions 7 to 10 are read.
  for (std::int32_t version : {7, 8, 9, 10}) {
    writeBytes(file(), le32(2) + le32(version) + le32(1) + le32(1) + text.Encode() + le32(0) +
                           le32(0) + le32(0));
    EXPECT_EQ(tryLoad(file()), automation::kOk) << version;
  }
  EXPECT_EQ(panel(0).TextCount(), 4);
}

TEST_F(ObjectTemplateTest, AFailedSaveKeepsTheOldFileAndTheDrawings) {
  addOneOfEach();
  writeBytes(file(), "old bytes");
  platform::setReadOnly(file(), true);
  EXPECT_EQ(
      invoke(dispid::SaveObjectTemplate, automation::kInvokeMethod, {Variant(file().string())}),
      automation::kException);
  EXPECT_EQ(exception.scode, templateErrorCode(1010));
  EXPECT_EQ(fileBytes(file()), "old bytes");
  fs::create_directories(file("folder.otp"));
  EXPECT_EQ(invoke(dispid::SaveObjectTemplate, automation::kInvokeMethod,
                   {Variant(file("folder.otp").string())}),
            automation::kException);
  EXPECT_EQ(exception.scode, templateErrorCode(1010));
  EXPECT_TRUE(fs::is_directory(file("folder.otp")));
  EXPECT_EQ(drawings(), 3);
}

TEST_F(ObjectTemplateTest, DamagedFilesLoadWithoutHarmAddingAtMostWhatTheyHold) {
  addOneOfEach();
  ASSERT_EQ(save(file("good.otp")), 1);
  const std::string good = fileBytes(file("good.otp"));
  call(dispid::ClearDrawings);
  // The most records that can begin before the end of a file of that size: the
  // smallest record has 464 bytes, and a count precedes the first.
  const auto most = [](std::size_t size) {
    return size < 16 ? 0 : static_cast<int>((size - 16) / TextFileRecord::kSize) + 1;
  };

  // Every cut of the file.
  for (std::size_t size = 0; size <= good.size(); size += 37) {
    writeBytes(file("cut.otp"), good.substr(0, size));
    (void)tryLoad(file("cut.otp"));
    ASSERT_LE(drawings(), most(size)) << size;
    call(dispid::ClearDrawings);
  }
  // Flipped bits, with the signature and version kept.
  std::mt19937 random(7);
  for (int round = 0; round < 60; ++round) {
    std::string bytes = good;
    for (int flips = 0; flips < 8; ++flips) {
      const std::size_t at = 8 + random() % (bytes.size() - 8);
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
    }
    writeBytes(file("flipped.otp"), bytes);
    (void)tryLoad(file("flipped.otp"));
    ASSERT_LE(drawings(), most(bytes.size())) << round;
    paint();
    call(dispid::ClearDrawings);
  }
  // Counts of two billion: nothing beyond the end of the file is made.
  writeBytes(file("counts.otp"), le32(2) + le32(10) + le32(0x7FFFFFFF) + le32(0x7FFFFFFF) +
                                     TextFileRecord{}.Encode() + le32(0x7FFFFFFF) +
                                     le32(0x7FFFFFFF) + le32(0x7FFFFFFF));
  ASSERT_EQ(tryLoad(file("counts.otp")), automation::kException);
  EXPECT_EQ(exception.description, IoErrorLoadingText(file("counts.otp").string()));
  // The whole text record; the last 12 bytes (the next blocks' counts) make
  // nothing.
  EXPECT_EQ(drawings(), 1);
  call(dispid::ClearDrawings);

  // NaN and infinities in every double.
  panel(0).m_horizontalLines.clear();
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 1e308, -1e308}) {
    SCOPED_TRACE(bad);
    TextFileRecord t;
    t.startRecord = t.startValue = t.endRecord = t.endValue = bad;
    t.fontSize = -5;
    SymbolFileRecord m;
    m.typeName = "Buy Symbol";
    m.record1 = m.value1 = m.record2 = m.value2 = bad;
    LineStudyFileRecord l;
    l.typeName = "TrendLine";
    l.record1 = l.value1 = l.record2 = l.value2 = bad;
    std::string value(8, '\0');
    const auto bits = std::bit_cast<std::uint64_t>(bad);
    for (int i = 0; i < 8; ++i)
      value[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
    writeBytes(file("bad.otp"), le32(2) + le32(10) + le32(1) + le32(1) + t.Encode() + le32(1) +
                                    m.Encode() + le32(1) + l.Encode() + le32(1) + value);
    // Drawings at no number or at infinity are kept but the file is reported
    // damaged, and such a horizontal line is left out; far but finite places are
    // no damage.
    EXPECT_EQ(tryLoad(file("bad.otp")),
              std::isfinite(bad) ? automation::kOk : automation::kException);
    if (!std::isfinite(bad)) {
      EXPECT_EQ(exception.description, IoErrorLoadingText(file("bad.otp").string()));
    }
    EXPECT_EQ(drawings(), 3);
    EXPECT_EQ(panel(0).TextAt(0)->m_fontSize, kLeastTextFontSize);
    EXPECT_EQ(panel(0).m_horizontalLines.size(), std::isfinite(bad) ? 1u : 0u);
    paint();
    // The mouse over the damaged drawings.
    for (int x = 0; x < 400; x += 50) move(x, 100);
    click(200, 100);
    call(dispid::ClearDrawings);
    panel(0).m_horizontalLines.clear();
  }
}

// A damaged file gives what it holds intact and then says it could not be read, so
// that the program tells the user which file it was.
TEST_F(ObjectTemplateTest, ADamagedFileLoadsWhatItCanAndReportsTheLoadingError) {
  TextFileRecord text;
  text.key = "t";
  LineStudyFileRecord study;
  study.typeName = "TrendLine";
  study.key = "s";
  study.record2 = 5;
  study.value2 = 20;
  const std::string header = le32(2) + le32(10);
  const std::string emptyPanel = le32(0) + le32(0) + le32(0) + le32(0);
  struct Case {
    const char* what;
    std::string bytes;
    int texts, studies;
  };
  const Case cases[] = {
      {"a panel count below 0", header + le32(-1), 0, 0},
      {"a text count below 0", header + le32(1) + le32(-3) + le32(0) + le32(0) + le32(0), 0, 0},
      {"a study count past the end of the file",
       header + le32(1) + le32(1) + text.Encode() + le32(0) + le32(40) + study.Encode(), 1, 1},
      {"a file that ends before the second panel's blocks",
       header + le32(2) + le32(1) + text.Encode() + le32(0) + le32(1) + study.Encode() + le32(0), 1,
       1},
      {"a study record cut short",
       header + le32(1) + le32(0) + le32(0) + le32(1) + study.Encode().substr(0, 300), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file("damaged.otp"), c.bytes);
    EXPECT_EQ(tryLoad(file("damaged.otp")), automation::kException);
    EXPECT_EQ(exception.scode, templateErrorCode(1010));
    EXPECT_EQ(exception.description, IoErrorLoadingText(file("damaged.otp").string()));
    EXPECT_EQ(panel(0).TextCount(), c.texts);
    EXPECT_EQ(panel(0).StudyCount(), c.studies);
    call(dispid::ClearDrawings);
  }
  // The same blocks whole and counted right load without a word.
  writeBytes(file("whole.otp"), header + le32(2) + le32(1) + text.Encode() + le32(0) + le32(1) +
                                    study.Encode() + le32(0) + emptyPanel);
  EXPECT_EQ(tryLoad(file("whole.otp")), automation::kOk);
  EXPECT_EQ(drawings(), 2);
}

// Damage the counts alone would not show, made from a sound file of two panels
// (a text and a line on the first, a marker and a study on the second): each is
// reported, and the load makes no drawing of bytes that belong to another record.
TEST_F(ObjectTemplateTest, DamageInsideTheBlocksIsReportedAndMakesNothingOfOtherRecords) {
  addOneOfEach();
  ASSERT_EQ(save(file("sound.otp")), 1);
  const std::string sound = fileBytes(file("sound.otp"));
  call(dispid::ClearDrawings);
  panel(0).m_horizontalLines.clear();
  // Where each count lies in the sound file.
  constexpr std::size_t kPanels = 8;
  constexpr std::size_t kTexts0 = 12;
  constexpr std::size_t kLines0 = kTexts0 + 4 + TextFileRecord::kSize + 8;
  constexpr std::size_t kSymbols1 = kLines0 + 4 + 8 + 4;
  constexpr std::size_t kStudies1 = kSymbols1 + 4 + SymbolFileRecord::kSize;
  ASSERT_EQ(sound.size(), kStudies1 + 4 + LineStudyFileRecord::kSize + 4);
  const auto counted = [&sound](std::size_t at, std::int32_t count) {
    std::string bytes = sound;
    bytes.replace(at, 4, le32(count));
    return bytes;
  };
  const std::string emptyBlock = le32(0) + le32(0) + le32(0) + le32(0);
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    int texts, lines, markers, studies;
  };
  const Case cases[] = {
      {"the sound file", sound, false, 1, 1, 1, 1},
      {"a third panel's block, whole, for a chart of two", counted(kPanels, 3) + emptyBlock, false,
       1, 1, 1, 1},
      {"a panel count of 99 where the file holds 2", counted(kPanels, 99), true, 1, 1, 1, 1},
      {"bytes after the last block", sound + le32(0), true, 1, 1, 1, 1},
      {"a text count past its block", counted(kTexts0, 2), true, 1, 0, 0, 0},
      {"a marker count past its block", counted(kSymbols1, 2), true, 1, 1, 1, 0},
      {"a study count past the end of the file", counted(kStudies1, 2), true, 1, 1, 1, 1},
      {"a text record cut by the end of the file", sound.substr(0, kTexts0 + 4 + 300), true, 0, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file("case.otp"), c.bytes);
    EXPECT_EQ(tryLoad(file("case.otp")), c.damaged ? automation::kException : automation::kOk);
    if (c.damaged) {
      EXPECT_EQ(exception.scode, templateErrorCode(1010));
      EXPECT_EQ(exception.description, IoErrorLoadingText(file("case.otp").string()));
    }
    EXPECT_EQ(panel(0).TextCount(), c.texts);
    if (panel(0).TextCount() > 0) {
      EXPECT_EQ(panel(0).TextAt(0)->m_key, "t");
    }
    EXPECT_EQ(panel(0).m_horizontalLines, std::vector<double>(c.lines, 22.5));
    EXPECT_EQ(panel(1).SymbolCount(), c.markers);
    EXPECT_EQ(panel(1).StudyCount(), c.studies);
    EXPECT_EQ(panel(0).SymbolCount() + panel(0).StudyCount() + panel(1).TextCount(), 0);
    call(dispid::ClearDrawings);
    panel(0).m_horizontalLines.clear();
  }
}

// A custom marker whose picture is too large for a marker stays in the chart without
// its picture (so that the next save keeps it), and the load names the picture.
TEST_F(ObjectTemplateTest, AMarkerPictureTooLargeIsRefusedByName) {
  QImage large(300, 300, QImage::Format_RGB32);
  large.fill(qRgb(10, 20, 30));
  const std::string picture = file("large.bmp").string();
  ASSERT_TRUE(large.save(QString::fromStdString(picture), "BMP"));
  SymbolFileRecord marker;
  marker.typeName = "Custom Symbol";
  marker.key = "big";
  marker.fileName = picture;
  marker.record1 = 3;
  marker.value1 = 20;
  writeBytes(file("markers.otp"), le32(2) + le32(10) + le32(1) + le32(0) + le32(1) +
                                      marker.Encode() + le32(0) + le32(0));
  EXPECT_EQ(tryLoad(file("markers.otp")), automation::kException);
  EXPECT_EQ(exception.scode, templateErrorCode(1010));
  EXPECT_EQ(exception.description, "Marker picture larger than 256 x 256 pixels: " + picture);
  ASSERT_EQ(panel(0).SymbolCount(), 1);
  EXPECT_EQ(panel(0).SymbolAt(0)->m_fileName, picture);
  paint();
}

// Every save refuses a target that is not a regular file (a pipe, a folder), and
// leaves it as it was; the error gives the reason after the file's name.
TEST_F(ObjectTemplateTest, ASaveRefusesATargetThatIsNoRegularFileAndSaysWhy) {
  addOneOfEach();
  const fs::path pipe = file("pipe.otp");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path folder = file("folder.otp");
  fs::create_directories(folder);
  for (const fs::path& target : {pipe, folder}) {
    EXPECT_EQ(
        invoke(dispid::SaveObjectTemplate, automation::kInvokeMethod, {Variant(target.string())}),
        automation::kException);
    EXPECT_EQ(exception.scode, templateErrorCode(1010));
    EXPECT_EQ(exception.description, IoErrorSavingText(target.string(), "not a regular file"));
    EXPECT_EQ(
        invoke(dispid::SaveGeneralTemplate, automation::kInvokeMethod, {Variant(target.string())}),
        automation::kException);
    EXPECT_EQ(exception.description, IoErrorSavingText(target.string(), "not a regular file"));
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder));
  // A link to a regular file is saved through.
  writeBytes(file("real.otp"), "old");
  fs::create_symlink(file("real.otp"), file("link.otp"));
  EXPECT_EQ(save(file("link.otp")), 1);
  EXPECT_NE(fileBytes(file("link.otp")), "old");
  // A folder that is not there: the system's words.
  const fs::path missing = file("missing") / "chart.otp";
  EXPECT_EQ(
      invoke(dispid::SaveObjectTemplate, automation::kInvokeMethod, {Variant(missing.string())}),
      automation::kException);
  EXPECT_EQ(
      exception.description,
      IoErrorSavingText(missing.string(),
                        std::make_error_code(std::errc::no_such_file_or_directory).message()));
}

TEST_F(ObjectTemplateTest, TheSimulatorSavesAndLoadsTheDrawingsOfRealCharts) {
  addOneOfEach();
  kesto::ChartControl chart(*control);
  kesto::InstrumentSpec instrument;
  instrument.Symbol = "ES";
  kesto::SaveChartObjectTemplates({&chart, nullptr, nullptr, nullptr}, m_folder, instrument);
  freshChart();
  ASSERT_EQ(drawings(), 0);
  kesto::LoadChartObjectTemplate(chart, kesto::ObjectTemplatePath(m_folder, "ES", 1));
  EXPECT_EQ(panel(0).TextCount(), 1);
  EXPECT_EQ(panel(1).SymbolCount(), 1);
  EXPECT_EQ(panel(1).StudyCount(), 1);
}

// Charts of three-minute bars from 9:30 to 9:44, five a day, each dated at its
// last minute as a session's history dates them: a chart of 6 and 7 March 2012
// replaying 8 March tick by tick, and charts whose histories start a day later
// or end a day earlier, as the next and the previous day's sessions have them.
class DrawingTimesTest : public ObjectTemplateTest {
protected:
  static constexpr std::int32_t kMagenta = 0xFF00FF;

  static double at(int day, int minute) {
    return platform::ToJulianDate(2012, 3, day, 9, minute, 0);
  }
  // A fresh chart holding the bars of `days`.
  void historyOf(const std::vector<int>& days) {
    call(dispid::RemoveAllSeries);
    addGroup("ES", typelib::stCandleChart, false);
    put(dispid::BarInterval, {Variant(std::int32_t{3})});
    for (const int day : days) {
      for (int k = 0; k < 5; ++k) {
        for (const char* field : {".open", ".high", ".low", ".close"}) {
          append(std::string("ES") + field, at(day, 32 + 3 * k), 1370.0 + k);
        }
      }
    }
    ready();
  }
  void tickAt(int day, int minute) { tick("ES.close", at(day, minute), 1372.0); }
  std::int32_t records() { return call(dispid::RecordCount).longValue(); }
  std::int32_t startOf(std::int32_t type, const std::string& key) {
    return call(dispid::GetObjectStartRecord, {Variant(type), Variant(key)}).longValue();
  }
  std::int32_t endOf(std::int32_t type, const std::string& key) {
    return call(dispid::GetObjectEndRecord, {Variant(type), Variant(key)}).longValue();
  }
  double dateOf(std::int32_t record) { return date("ES.close", record); }
  // The magenta pixels of the chart as it is painted now.
  int magentaPixels() {
    ready();
    const QImage& image = front().image();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    }
    return n;
  }

  // The 8 March chart: the buy marker placed while the 9:34 tick is the newest, a
  // magenta trend line from 6 March 9:35 (record 2) to 7 March 9:35 (record 7), a
  // magenta text on 7 March 9:41 (record 9) and a horizontal line from record 1 to
  // 2000, as the chart windows draw one; saved as "eighth.otp".
  void drawOnTheEighth() {
    historyOf({6, 7});
    for (int minute = 30; minute <= 34; ++minute) tickAt(8, minute);
    m_markerRecord = records();
    call(dispid::AddSymbolObject,
         {Variant(std::int32_t{0}), Variant(1372.0), Variant(m_markerRecord),
          Variant(std::int32_t{1}), Variant("buy"), Variant("bought")});
    for (int minute = 35; minute <= 37; ++minute) tickAt(8, minute);
    drawTrendLine(0, 1371.0, 2, 1373.0, 7, "line");
    put(dispid::ObjectColor, {Variant(kLineStudyObjectType), Variant("line"), Variant(kMagenta)});
    drawTrendLine(0, 1372.5, 1, 1372.5, 2000, "level");
    call(dispid::AddStaticText,
         {Variant(std::int32_t{0}), Variant("note"), Variant("note"), Variant(kMagenta),
          Variant::boolean(true), Variant(std::int32_t{100}), Variant(std::int32_t{60})});
    TextObject& text = *panel(0).TextAt(0);
    text.m_startRecord = text.m_endRecord = 9.0;
    update();
    ASSERT_EQ(dateOf(2), at(6, 35));
    ASSERT_EQ(dateOf(7), at(7, 35));
    ASSERT_EQ(dateOf(9), at(7, 41));
    ASSERT_EQ(save(file("eighth.otp")), 1);
  }
  // Where the drawings of "eighth.otp" stand on the 9 March chart (7 and 8 March).
  void expectOnTheNinth() {
    // The 8 March bar holding 9:34 is the one of 9:33 to 9:35.
    EXPECT_EQ(dateOf(startOf(typelib::otBuySymbolObject, "buy")), at(8, 35));
    // 7 March 9:35 is record 2; 6 March lies before the chart, five records earlier.
    EXPECT_EQ(startOf(kLineStudyObjectType, "line"), -3);
    EXPECT_EQ(endOf(kLineStudyObjectType, "line"), 2);
    EXPECT_EQ(dateOf(startOf(typelib::otStaticTextObject, "note")), at(7, 41));
    EXPECT_EQ(startOf(kLineStudyObjectType, "level"), 1);
    EXPECT_EQ(endOf(kLineStudyObjectType, "level"), 2000);
  }

  // The record of the bar the ticks were building when the marker was placed.
  std::int32_t m_markerRecord = 0;
};

TEST_F(DrawingTimesTest, DrawingsComeBackOnTheirBarsInAChartWhoseHistoryStartsLater) {
  drawOnTheEighth();
  historyOf({7, 8});
  ASSERT_EQ(load(file("eighth.otp")), 1);
  expectOnTheNinth();
  EXPECT_GT(magentaPixels(), 0);
  // Saved again and read again, nothing moves.
  ASSERT_EQ(save(file("ninth.otp")), 1);
  historyOf({7, 8});
  ASSERT_EQ(load(file("ninth.otp")), 1);
  expectOnTheNinth();
}

// The chart of 7 March (a history of 6 March) holds the line's first bar but
// neither the text's nor the marker's: they are kept, unseen, until the replay
// brings their bars, and saved as they were read.
TEST_F(DrawingTimesTest, DrawingsWaitForTheirBarsInAChartThatEndsBeforeThem) {
  drawOnTheEighth();
  historyOf({6});
  ASSERT_EQ(load(file("eighth.otp")), 1);
  EXPECT_EQ(startOf(kLineStudyObjectType, "line"), 2);
  EXPECT_EQ(endOf(kLineStudyObjectType, "line"), 7);
  EXPECT_TRUE(panel(0).SymbolAt(0)->Waiting());
  EXPECT_TRUE(panel(0).TextAt(0)->Waiting());
  EXPECT_EQ(call(dispid::GetObjectCount, {Variant(typelib::otStaticTextObject)}).longValue(), 1);
  // Only the line's own pixels: none of the waiting text.
  call(dispid::RemoveObject, {Variant(kLineStudyObjectType), Variant("line")});
  EXPECT_EQ(magentaPixels(), 0);
  ASSERT_EQ(save(file("seventh.otp")), 1);

  // 7 March comes (whole, as a fast forward gives it): the text shows on its bar.
  for (int k = 0; k < 5; ++k) {
    for (const char* field : {".open", ".high", ".low", ".close"}) {
      append(std::string("ES") + field, at(7, 32 + 3 * k), 1370.0 + k);
    }
  }
  update();
  EXPECT_FALSE(panel(0).TextAt(0)->Waiting());
  EXPECT_EQ(dateOf(startOf(typelib::otStaticTextObject, "note")), at(7, 41));
  EXPECT_GT(magentaPixels(), 0);
  EXPECT_TRUE(panel(0).SymbolAt(0)->Waiting());

  // The file the 7 March chart wrote, read on 9 March: everything where it was.
  historyOf({7, 8});
  ASSERT_EQ(load(file("seventh.otp")), 1);
  EXPECT_EQ(dateOf(startOf(typelib::otBuySymbolObject, "buy")), at(8, 35));
  EXPECT_EQ(dateOf(startOf(typelib::otStaticTextObject, "note")), at(7, 41));
}

// The replay of 8 March itself: the marker waits while the ticks build the bars
// before 9:34, and stands on the bar that the tick of 9:34 goes into, the bar
// it was placed on.
TEST_F(DrawingTimesTest, AWaitingMarkerStandsOnItsBarWhenTheReplayBringsIt) {
  drawOnTheEighth();
  historyOf({6, 7});
  ASSERT_EQ(load(file("eighth.otp")), 1);
  EXPECT_TRUE(panel(0).SymbolAt(0)->Waiting());
  for (int minute = 30; minute <= 31; ++minute) tickAt(8, minute);
  update();
  EXPECT_TRUE(panel(0).SymbolAt(0)->Waiting());
  for (int minute = 32; minute <= 34; ++minute) tickAt(8, minute);
  update();
  ASSERT_FALSE(panel(0).SymbolAt(0)->Waiting());
  EXPECT_EQ(startOf(typelib::otBuySymbolObject, "buy"), m_markerRecord);
  EXPECT_EQ(records(), m_markerRecord);
  // The host moves a waiting drawing where it wants it: there it stands.
  historyOf({6});
  ASSERT_EQ(load(file("eighth.otp")), 1);
  ASSERT_TRUE(panel(0).TextAt(0)->Waiting());
  call(dispid::SetObjectPosition,
       {Variant(typelib::otStaticTextObject), Variant("note"), Variant(std::int32_t{3}),
        Variant(1372.0), Variant(std::int32_t{3}), Variant(1371.0)});
  EXPECT_FALSE(panel(0).TextAt(0)->Waiting());
}

// A file written before drawings kept their bars' times (the same file with those
// bytes zero) loads where it always did: at its record numbers.
TEST_F(DrawingTimesTest, AFileWithoutTimesLoadsAtItsRecordNumbers) {
  drawOnTheEighth();
  std::string bytes = fileBytes(file("eighth.otp"));
  // One panel: its text (464 bytes), its marker (864) and its two lines (464 each).
  constexpr std::size_t kText = 12 + 4;
  constexpr std::size_t kMarker = kText + 464 + 4;
  constexpr std::size_t kLine = kMarker + 864 + 4;
  ASSERT_EQ(bytes.size(), kLine + 2 * 464 + 4);
  const auto zero = [&bytes](std::size_t at, std::size_t n) { bytes.replace(at, n, n, '\0'); };
  zero(kText + 402, 2);
  zero(kText + 420, 4);
  zero(kText + 458, 2);
  zero(kMarker + 820, 4);
  for (const std::size_t line : {kLine, kLine + 464}) {
    zero(line + 402, 2);
    zero(line + 450, 2);
    zero(line + 460, 4);
  }
  ASSERT_NE(bytes, fileBytes(file("eighth.otp")));
  writeBytes(file("older.otp"), bytes);
  historyOf({7, 8});
  ASSERT_EQ(load(file("older.otp")), 1);
  EXPECT_EQ(startOf(typelib::otBuySymbolObject, "buy"), m_markerRecord);
  EXPECT_EQ(startOf(kLineStudyObjectType, "line"), 2);
  EXPECT_EQ(endOf(kLineStudyObjectType, "line"), 7);
  EXPECT_EQ(startOf(typelib::otStaticTextObject, "note"), 9);
}

}  // namespace
}  // namespace plotvane::charttest
