// General templates as a chart window saves and loads them: the bytes written,
// the versions read, the binding of the symbol parameter to the chart that reads
// the file, where the indicators come back, the errors of damaged files, and a
// save-load-save cycle that gives the same bytes.
#include "chartcontrol/files/general_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/chartcontrol/files/template_fixture.h"
#include "tests/support/source_file.h"
#include "tests/support/studies_file.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kException;
using automation::kOk;

constexpr std::int32_t kSma = typelib::indSimpleMovingAverage;

class GeneralTemplateTest : public TemplateChartTest {
public:
  // A moving average of `source` over `periods` in a panel.
  void addAverage(const std::string& key, const std::string& source, std::int16_t periods,
                  std::int32_t panel = 0) {
    addReady(kSma, key, source, periods, panel);
  }
  void expectError(automation::HResult hr, std::int32_t code, const std::string& text) {
    EXPECT_EQ(hr, kException);
    EXPECT_EQ(exception.scode, controlError(code));
    EXPECT_EQ(exception.description, text);
  }
};

TEST_F(GeneralTemplateTest, ChartWithoutIndicatorsWritesSignatureVersionAndHeaderOnly) {
  put(dispid::SeriesColor, {Variant(std::string("ES.close")), Variant(std::int32_t{0x3399CC})});
  put(dispid::FirstVisibleRecord, {Variant(std::int32_t{6})});
  put(dispid::TextAreaFontName, {Variant(std::string("Tahoma"))});
  ASSERT_EQ(save(path("a.tpl")), kOk) << exception.description;
  EXPECT_EQ(result.longValue(), 1);

  const std::string bytes = readAll(path("a.tpl"));
  ASSERT_EQ(bytes.size(), 516u);
  EXPECT_EQ(int32At(bytes, 0), 1);
  EXPECT_EQ(int32At(bytes, 4), 10);
  EXPECT_EQ(bytes.substr(8, 3), std::string("ES\0", 3));
  // The record window is written as the chart keeps it: first record from 0,
  // then the end of the window.
  EXPECT_EQ(int32At(bytes, 264), control->m_firstVisible);
  EXPECT_EQ(int32At(bytes, 268), control->m_lastVisible);
  EXPECT_EQ(int32At(bytes, 296), 0);  // no panel block follows
  EXPECT_EQ(bytes.substr(304, 7), std::string("Tahoma\0", 7));
  EXPECT_EQ(int32At(bytes, 508), 0x3399CC);

  // Loading it takes the chart's indicators away and brings none.
  addAverage("S", "ES.close", 3);
  update();
  put(dispid::FirstVisibleRecord, {Variant(std::int32_t{12})});
  const std::pair<int, int> range = window();
  ASSERT_NE(range.first, int32At(bytes, 264));
  const int panels = control->VisiblePanelCount();
  ASSERT_EQ(load(path("a.tpl")), kOk) << exception.description;
  EXPECT_EQ(result.longValue(), 1);
  EXPECT_EQ(control->FindVisibleSeries("S"), nullptr);
  EXPECT_EQ(control->VisiblePanelCount(), panels);
  // The file's record window is never applied.
  EXPECT_EQ(window(), range);
  EXPECT_EQ(series("ES.close").m_color, 0x3399CC);
}

TEST_F(GeneralTemplateTest, VersionDecidesHowMuchHeaderIsReadAndOldOrUnknownOnesAreRefused) {
  const std::vector<StoredPanel> oneAverage = {{0, {{kSma, "A", {"ES.close"}}}}};
  // Versions the reader refuses, after the chart's indicators have gone.
  for (const std::int32_t version : {6, 0, 11}) {
    addAverage("old", "ES.close", 3);
    writeAll(path("v.tpl"), templateBytes(oneAverage, version));
    expectError(load(path("v.tpl")), 1009, "File version is incompatible");
    EXPECT_EQ(control->FindVisibleSeries("old"), nullptr) << version;
    EXPECT_EQ(control->FindVisibleSeries("A"), nullptr) << version;
    EXPECT_EQ(control->m_fileBusy, 0);
  }

  // The panel block follows the header at the version's header length.
  put(dispid::TextAreaFontName, {Variant(std::string("Before"))});
  control->m_priceColor = 0x0000FF;
  struct Case {
    std::int32_t version;
    bool fontRead;
    bool closeColorRead;
  };
  for (const Case c :
       {Case{7, false, false}, Case{8, true, false}, Case{9, true, true}, Case{10, true, true}}) {
    std::string bytes = templateBytes(oneAverage, c.version);
    // The header's font name and close colour, where the version has them.
    if (c.version >= 8) bytes.replace(8 + 296, 6, std::string("Fixed\0", 6));
    if (c.version >= 9) bytes.replace(8 + 500, 4, int32Bytes(0x00ABCD));
    writeAll(path("v.tpl"), bytes);
    ASSERT_EQ(load(path("v.tpl")), kOk) << c.version << ": " << exception.description;
    EXPECT_NE(control->FindVisibleSeries("A"), nullptr) << c.version;
    EXPECT_EQ(control->m_props.textAreaFontName, c.fontRead ? "Fixed" : "Before") << c.version;
    // The close colour is set whatever the version: the header's default where
    // the file has none.
    EXPECT_EQ(series("ES.close").m_color, c.closeColorRead ? 0x00ABCD : 0x00FF00) << c.version;
    put(dispid::TextAreaFontName, {Variant(std::string("Before"))});
  }
}

// A damaged header may hold any right drawing space: the chart still lays its
// records out from left to right, with room for them, after the load.
TEST_F(GeneralTemplateTest, DamagedRightDrawingSpaceLeavesTheRecordsLaidOut) {
  writeAll(path("r.tpl"), templateBytes({}));
  std::string bytes = readAll(path("r.tpl"));
  bytes.replace(8 + 264, 4, int32Bytes(-2147483647 - 1));
  writeAll(path("r.tpl"), bytes);
  ASSERT_EQ(load(path("r.tpl")), kOk) << exception.description;
  update();
  EXPECT_GT(control->m_pixelsPerRecord, 0);
  EXPECT_LT(panel(0).RecordToPixel(0, false), panel(0).RecordToPixel(1, false));
}

TEST_F(GeneralTemplateTest, DamagedFilesRaiseTheirErrorsAfterTheIndicatorsHaveGone) {
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t code;
    std::string text;
  };
  const std::string loading = "IO error loading file " + path("d.tpl");
  const std::vector<Case> cases = {
      {"object template", templateBytes({}, 10, 2), 1010, "Wrong signature for general template."},
      {"empty file", "", 1010, "Wrong signature for general template."},
      {"price series", templateBytes({{0, {{kSma, "P", {}, typelib::stLineChart}}}}), 1010,
       "Non-indicator series found while loading general template."},
      {"unknown indicator", templateBytes({{0, {{99, "U", {}}}}}), 1225,
       "Invalid technical indicator"},
      {"panel index 25", templateBytes({{25, {{kSma, "A", {}}}}}), 1010, loading},
      {"negative panel index", templateBytes({{-1, {{kSma, "A", {}}}}}), 1010, loading},
  };
  for (const Case& c : cases) {
    addAverage("old", "ES.close", 3);
    writeAll(path("d.tpl"), c.bytes);
    expectError(load(path("d.tpl")), c.code, c.text);
    EXPECT_EQ(control->FindVisibleSeries("old"), nullptr) << c.what;
    EXPECT_EQ(control->m_fileBusy, 0) << c.what;
  }
}

// Chart 2 of a session with twelve Bottom Studies, each in a panel of its own
// below the prices, saved by the chart; then the file damaged in the ways a
// file is met at a start. The chart shows the studies the file holds whole
// before the damage, and the load fails, so the host can keep the file aside.
class DamagedGeneralTemplateTest : public GeneralTemplateTest {
public:
  void SetUp() override {
    GeneralTemplateTest::SetUp();
    // Williams %R, Williams Accumulation Distribution, Vertical Horizontal
    // Filter, Ultimate Oscillator, True Range, TRIX, Rainbow Oscillator, Price
    // Oscillator, Momentum Oscillator, Directional Movement System, Detrended
    // Price Oscillator, Chande Momentum Oscillator.
    const std::int32_t kinds[] = {8, 9, 11, 12, 13, 14, 15, 16, 18, 21, 22, 23};
    for (const std::int32_t kind : kinds) {
      const std::string key = "Study " + std::to_string(kind);
      ASSERT_EQ(addIndicator(kind, key, addPanel()), kOk) << exception.description;
      m_keys.push_back(key);
    }
    ASSERT_EQ(save(path("ES_chart2_Info.tpl")), kOk) << exception.description;
    m_good = readAll(path("ES_chart2_Info.tpl"));
    walkBlocks();
  }

  // Where each study's panel block begins, and where its parameter count lies.
  void walkBlocks() {
    const std::vector<kesto::testing::StudiesFileBlock> blocks =
        kesto::testing::StudiesFileBlocks(m_good);
    ASSERT_EQ(blocks.size(), 12u);
    for (const kesto::testing::StudiesFileBlock& block : blocks) {
      ASSERT_EQ(block.series.size(), 1u);
      m_blockStarts.push_back(block.start);
      m_paramCountAt.push_back(block.paramCountAt[0]);
    }
    ASSERT_EQ(blocks.back().end, m_good.size());
  }

  // The studies the chart shows, panel by panel below the prices.
  std::vector<std::string> shownStudies() const {
    std::vector<std::string> shown;
    for (const std::vector<std::string>& panel : indicatorLayout()) {
      shown.insert(shown.end(), panel.begin(), panel.end());
    }
    return shown;
  }
  std::vector<std::string> firstStudies(std::size_t n) const {
    return std::vector<std::string>(m_keys.begin(), m_keys.begin() + static_cast<long>(n));
  }

  std::vector<std::string> m_keys;
  std::string m_good;
  std::vector<std::size_t> m_blockStarts;
  std::vector<std::size_t> m_paramCountAt;
};

TEST_F(DamagedGeneralTemplateTest, GivesTheStudiesHeldWholeBeforeTheDamageAndFails) {
  const auto withCount = [this](std::size_t at, std::int32_t count) {
    std::string bytes = m_good;
    bytes.replace(at, 4, int32Bytes(count));
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t studiesShown;
  };
  const std::vector<Case> cases = {
      // 100 bytes into the fourth study's series record: three studies are whole.
      {"cut inside a series record", m_good.substr(0, m_blockStarts[3] + 28 + 100), 3},
      // The last parameter record of the twelfth study lacks its last 7 bytes.
      {"cut 7 bytes short", m_good.substr(0, m_good.size() - 7), 11},
      {"12 bytes after the last block", m_good + std::string(12, '\x5A'), 12},
      {"12 zero bytes after the last block", m_good + std::string(12, '\0'), 12},
      // The fifth block says it holds two series: the sixth block is read as its
      // second one, which is no series record.
      {"series count past its block", withCount(m_blockStarts[4] + 16, 2), 5},
      // The sixth study says it has one parameter more than it has: the seventh
      // block's first bytes are read as that parameter.
      {"parameter count past its block",
       withCount(m_paramCountAt[5], int32At(m_good, m_paramCountAt[5]) + 1), 5},
      {"parameter count below 0", withCount(m_paramCountAt[5], -1), 5},
      {"series count below 0", withCount(m_blockStarts[4] + 16, -1), 4},
      // The header counts one block more than the file holds.
      {"panel count past the blocks", withCount(8 + 288, 13), 12},
      {"panel count below 0", withCount(8 + 288, -1), 0},
      {"cut inside a panel index", m_good.substr(0, m_blockStarts[2] + 24 + 2), 2},
  };
  const std::string file = path("ES_chart2_Info.tpl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(file, c.bytes);
    expectError(load(file), 1010, "IO error loading file " + file);
    EXPECT_EQ(shownStudies(), firstStudies(c.studiesShown));
    // No panel is left empty by a block the file does not hold.
    EXPECT_EQ(control->VisiblePanelCount(), 1 + static_cast<int>(c.studiesShown));
    EXPECT_EQ(control->m_fileBusy, 0);
    EXPECT_EQ(tryUpdate(), kOk) << exception.description;
  }

  // The file as the chart wrote it gives all twelve.
  writeAll(file, m_good);
  ASSERT_EQ(load(file), kOk) << exception.description;
  EXPECT_EQ(shownStudies(), m_keys);
}

// A header cut short is not taken: the chart keeps its colours and settings,
// and no block is read.
TEST_F(DamagedGeneralTemplateTest, AHeaderCutShortLeavesTheChartItsSettings) {
  put(dispid::ChartBackColor, {Variant(std::int32_t{0x102030})});
  put(dispid::SeriesColor, {Variant(std::string("ES.close")), Variant(std::int32_t{0x3399CC})});
  const std::string file = path("ES_chart2_Info.tpl");
  writeAll(file, m_good.substr(0, 8 + 300));
  expectError(load(file), 1010, "IO error loading file " + file);
  EXPECT_EQ(get(dispid::ChartBackColor).longValue(), 0x102030);
  EXPECT_EQ(series("ES.close").m_color, 0x3399CC);
  EXPECT_TRUE(shownStudies().empty());
}

TEST_F(GeneralTemplateTest, BlocksForPanelsTheChartLacksGetNewPanelsUntilNoneIsLeft) {
  // A block for the next panel and one far beyond the visible ones: both get a
  // newly shown panel of their own.
  writeAll(path("p.tpl"),
           templateBytes({{1, {{kSma, "A", {"ES.close"}}}}, {7, {{kSma, "B", {"ES.close"}}}}}));
  ASSERT_EQ(load(path("p.tpl")), kOk) << exception.description;
  EXPECT_EQ(indicatorLayout(), (std::vector<std::vector<std::string>>{{}, {"A"}, {"B"}}));

  std::vector<StoredPanel> many;
  for (int i = 0; i < 25; ++i) many.push_back({1 + i, {{kSma, "I" + std::to_string(i), {}}}});
  writeAll(path("many.tpl"), templateBytes(many));
  expectError(load(path("many.tpl")), 1010, "Too many panels");
  EXPECT_EQ(control->VisiblePanelCount(), 25);
  EXPECT_EQ(control->m_fileBusy, 0);
}

TEST(GeneralTemplateRebindTest, ParameterTextsBindToTheSymbolOfTheReadingChart) {
  struct Case {
    const char* text;
    const char* symbol;
    const char* bound;
  };
  for (const Case c : {
           Case{"GROUP", "xyz", "XYZ"},
           Case{"group", "xyz", "XYZ"},
           Case{"GROUP", "", ""},
           Case{"abc.close", "xyz", "XYZ.CLOSE"},
           Case{"abc.close", "", "ABC.CLOSE"},
           Case{"abc.volume", "xyz", "XYZ.VOLUME"},
           Case{"abc.open", "xyz", "XYZ.OPEN"},
           Case{"abc.high", "xyz", "XYZ.HIGH"},
           Case{"abc.low", "xyz", "XYZ.LOW"},
           // The first field of the list that occurs wins, wherever it stands.
           Case{"a.close.open", "xyz", "XYZ.OPEN"},
           Case{"Simple", "xyz", "SIMPLE"},
           Case{"", "xyz", ""},
           Case{"GROUPS", "xyz", "GROUPS"},
       }) {
    EXPECT_EQ(RebindParamText(c.text, c.symbol), c.bound) << c.text << " on " << c.symbol;
  }
}

TEST_F(GeneralTemplateTest, SymbolParameterIsStoredAsGroupAndReadAsTheNewSymbol) {
  put(dispid::Symbol, {Variant(std::string("abc"))});
  addSource("abc.close", std::vector<double>(30, 5.0));
  addAverage("S", "abc.close", 3);
  // A parameter equal to the symbol in any letter case is the symbol.
  setStr("S", 2, "ABC");
  ASSERT_EQ(save(path("g.tpl")), kOk) << exception.description;
  EXPECT_EQ(control->GetIndPropStr("S", 2), "ABC");  // the saved indicator keeps it

  const std::string bytes = readAll(path("g.tpl"));
  // signature, version, header, panel record, panel index, series record, params
  const std::size_t params = 8 + 508 + 24 + 4 + 648;
  EXPECT_EQ(bytes.substr(params, 9), std::string("abc.close"));
  EXPECT_EQ(bytes.substr(params + 224, 6), std::string("GROUP\0", 6));

  put(dispid::Symbol, {Variant(std::string("xyz"))});
  ASSERT_EQ(load(path("g.tpl")), kOk) << exception.description;
  EXPECT_EQ(control->GetIndPropStr("S", 1), "XYZ.CLOSE");
  EXPECT_EQ(control->GetIndPropStr("S", 2), "XYZ");
}

TEST_F(GeneralTemplateTest, IndicatorOfTheVolumePanelComesBackInAPanelOfItsOwn) {
  freshControl();
  put(dispid::Symbol, {Variant(std::string("ES"))});
  addGroup("ES", typelib::stCandleChart, true);
  appendBars("ES", 30);
  addAverage("V", "ES.volume", 3, 1);
  update();
  ASSERT_EQ(control->FindPanelOfSeries("V"), control->FindPanelOfSeries("ES.volume"));
  ASSERT_EQ(save(path("vol.tpl")), kOk) << exception.description;

  ASSERT_EQ(load(path("vol.tpl")), kOk) << exception.description;
  update();
  const int volumePanel = control->FindPanelOfSeries("ES.volume");
  const int indicatorPanel = control->FindPanelOfSeries("V");
  EXPECT_NE(indicatorPanel, volumePanel);
  EXPECT_GE(indicatorPanel, 1);
  EXPECT_EQ(control->VisiblePanelCount(), 3);
  EXPECT_EQ(series("V").RecordCount(), 30);
}

TEST_F(GeneralTemplateTest, SourceInALaterBlockCalculatesAtTheNextUpdate) {
  const int own = addPanel();
  addAverage("base", "ES.close", 3, own);
  addAverage("over", "base", 2, 0);  // in panel 0, written before its source
  update();
  const std::vector<double> base = values("base");
  const std::vector<double> over = values("over");
  ASSERT_EQ(over.size(), 30u);
  const std::pair<int, int> range = window();
  ASSERT_EQ(save(path("later.tpl")), kOk) << exception.description;

  ASSERT_EQ(load(path("later.tpl")), kOk) << exception.description;
  EXPECT_EQ(indicatorLayout(), (std::vector<std::vector<std::string>>{{"over"}, {"base"}}));
  // Nothing is calculated while the file is read.
  EXPECT_EQ(series("over").RecordCount(), 0);
  EXPECT_EQ(series("base").RecordCount(), 0);
  EXPECT_EQ(window(), range);
  EXPECT_FALSE(get(dispid::Changed).boolValue());

  update();
  EXPECT_EQ(values("base"), base);
  EXPECT_EQ(values("over"), over);
}

TEST_F(GeneralTemplateTest, SaveLoadSaveOnAFreshChartGivesTheSameBytes) {
  auto buildIndicators = [this] {
    const int own = addPanel();
    addAverage("FAST", "ES.CLOSE", 3, 0);
    addAverage("SLOW", "ES.CLOSE", 8, own);
    setDbl("SLOW", 2, 1.5);
    addAverage("OF", "FAST", 4, own);
    setStr("OF", 2, "ES");  // written as GROUP
    series("SLOW").m_color = 0x112233;
    series("SLOW").m_weight = 2;
    series("OF").m_style = 2;
    series("FAST").m_title = "FAST TITLE";
  };
  buildIndicators();
  update();
  ASSERT_EQ(save(path("first.tpl")), kOk) << exception.description;
  const std::pair<int, int> range = window();

  freshControl();
  buildChart();
  addPanel();  // the same panel layout as the chart that saved
  ASSERT_EQ(window(), range);
  ASSERT_EQ(load(path("first.tpl")), kOk) << exception.description;
  update();
  ASSERT_EQ(save(path("second.tpl")), kOk) << exception.description;

  const std::string first = readAll(path("first.tpl"));
  EXPECT_GT(first.size(), 516u);
  EXPECT_EQ(int32At(first, 296), 2);
  EXPECT_EQ(readAll(path("second.tpl")), first);
}

// A chart with indicators in two panels and its display settings away from the
// defaults, saved as a general template and as a chart file: both give the bytes
// kept beside the tests, and the kept file read into a fresh chart of the same
// layout is written back the same.
TEST_F(GeneralTemplateTest, SavedFilesKeepTheBytesOfTheStoredSample) {
  const std::string stored =
      kesto::testing::SourceFileBytes("tests/fixtures/template_files/indicators.tpl");
  const auto settings = [this] {
    put(dispid::BackGradientTop, {Variant(std::int32_t{0x010101})});
    put(dispid::BackGradientBottom, {Variant(std::int32_t{0x020202})});
    put(dispid::ValueViewGradientTop, {Variant(std::int32_t{0x030303})});
    put(dispid::ValueViewGradientBottom, {Variant(std::int32_t{0x040404})});
    put(dispid::ChartBackColor, {Variant(std::int32_t{0x101010})});
    put(dispid::ChartForeColor, {Variant(std::int32_t{0xE0E0E0})});
    put(dispid::Gridcolor, {Variant(std::int32_t{0x303030})});
    put(dispid::UpColor, {Variant(std::int32_t{0x00C000})});
    put(dispid::DownColor, {Variant(std::int32_t{0x0000C0})});
    put(dispid::ValuePanelColor, {Variant(std::int32_t{0x404040})});
    put(dispid::DisplayTitles, {Variant::boolean(false)});
    put(dispid::HorizontalSeparatorColor, {Variant(std::int32_t{0x505050})});
    put(dispid::ThreeDStyle, {Variant::boolean(false)});
    put(dispid::XGrid, {Variant::boolean(false)});
    put(dispid::DarvasBoxes, {Variant::boolean(true)});
    put(dispid::TextAreaFontSize, {Variant(std::int32_t{95})});
    put(dispid::TextAreaFontName, {Variant(std::string("Courier New"))});
    put(dispid::UseVolumeUpDownColors, {Variant::boolean(true)});
    put(dispid::SeriesColor, {Variant(std::string("ES.close")), Variant(std::int32_t{0x3399CC})});
  };
  settings();
  const int own = addPanel();
  addAverage("FAST", "ES.CLOSE", 3, 0);
  addAverage("SLOW", "ES.CLOSE", 8, own);
  setDbl("SLOW", 2, 1.5);
  addAverage("OF", "FAST", 4, own);
  setStr("OF", 2, "ES");  // written as GROUP
  series("SLOW").m_color = 0x112233;
  series("SLOW").m_weight = 2;
  series("OF").m_style = 2;
  series("FAST").m_title = "FAST TITLE";
  update();
  put(dispid::FirstVisibleRecord, {Variant(std::int32_t{4})});
  ASSERT_EQ(save(path("saved.tpl")), kOk) << exception.description;
  ASSERT_EQ(save(path("saved.dat"), dispid::SaveFile), kOk) << exception.description;
  ASSERT_EQ(stored.size(), 8u + 508u + 2u * (24u + 4u) + 3u * 648u + 6u * 224u);
  EXPECT_EQ(readAll(path("saved.tpl")), stored);
  EXPECT_EQ(readAll(path("saved.dat")), stored);
  // A few fields found at their places by hand: the panel count, the second
  // panel's block and the parameter that names the chart's symbol.
  EXPECT_EQ(int32At(stored, 8 + 288), 2);
  const std::size_t second = 8 + 508 + 24 + 4 + 648 + 2 * 224;
  EXPECT_EQ(int32At(stored, second + 16), 2);
  EXPECT_EQ(int32At(stored, second + 24), own);
  EXPECT_EQ(stored.substr(second + 28, 5), std::string("SLOW\0", 5));
  EXPECT_EQ(int32At(stored, second + 28 + 624), 0x112233);
  const std::size_t groupParam = second + 28 + 2 * 648 + 2 * 224 + 224;
  EXPECT_EQ(stored.substr(groupParam, 6), std::string("GROUP\0", 6));

  freshControl();
  buildChart();
  settings();
  addPanel();
  update();
  put(dispid::FirstVisibleRecord, {Variant(std::int32_t{4})});
  writeAll(path("stored.tpl"), stored);
  ASSERT_EQ(load(path("stored.tpl")), kOk) << exception.description;
  update();
  ASSERT_EQ(save(path("again.tpl")), kOk) << exception.description;
  EXPECT_EQ(readAll(path("again.tpl")), stored);
}

// Truncated and bit-flipped files: every one loads or fails with a control error,
// and the chart updates afterwards without harm.
TEST_F(GeneralTemplateTest, DamagedFilesNeverCrashOrHang) {
  const int own = addPanel();
  addAverage("A", "ES.close", 3, own);
  addAverage("B", "A", 2, 0);
  setStr("B", 2, "ES");
  update();
  ASSERT_EQ(save(path("good.tpl")), kOk) << exception.description;
  const std::string good = readAll(path("good.tpl"));

  std::vector<std::string> variants;
  for (std::size_t length = 0; length < good.size(); length += 11) {
    variants.push_back(good.substr(0, length));
  }
  std::mt19937 random(20261217);
  std::uniform_int_distribution<std::size_t> position(0, good.size() * 8 - 1);
  for (int i = 0; i < 300; ++i) {
    std::string flipped = good;
    for (int flips = 1 + i % 4; flips > 0; --flips) {
      const std::size_t bit = position(random);
      flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    }
    variants.push_back(flipped);
  }
  // Counts set to their extremes.
  for (const std::size_t count : {8u + 288u, 8u + 508u + 16u, 8u + 508u + 24u + 4u + 640u}) {
    for (const std::int32_t value : {0x7FFFFFFF, -1, 26}) {
      std::string extreme = good;
      extreme.replace(count, 4, int32Bytes(value));
      variants.push_back(extreme);
    }
  }

  for (std::size_t v = 0; v < variants.size(); ++v) {
    writeAll(path("bad.tpl"), variants[v]);
    const automation::HResult loaded = load(path("bad.tpl"));
    ASSERT_TRUE(loaded == kOk || loaded == kException) << v;
    ASSERT_EQ(control->m_fileBusy, 0) << v;
    ASSERT_LE(control->VisiblePanelCount(), kPanelCount) << v;
    const automation::HResult updated = tryUpdate();
    ASSERT_TRUE(updated == kOk || updated == kException) << v;
  }
  // The chart still takes a good file afterwards.
  ASSERT_EQ(load(path("good.tpl")), kOk) << exception.description;
  update();
  EXPECT_EQ(series("B").RecordCount(), 30);
}

}  // namespace
}  // namespace plotvane::charttest
