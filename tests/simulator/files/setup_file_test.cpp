/*
 * Pins the byte layout of the setup file and the behaviour of reading and writing it when the file
 * is missing, damaged, oversized, read-only, a link or a pipe. One table gives each fixed-size
 * field an offset, a kind, a default and a setter, and small helpers turn a value into the bytes
 * expected at that place. The layout tests walk the table and compare those bytes with what
 * WriteSetupFile or ReadSetupFile left on disk. The other tests plant a file, call the code and
 * check the record, the bytes and the messages recorded in m_services. Offsets assume empty texts,
 * so they are shifted by the length of the folder text before use.
 */
#include "simulator/files/setup_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// The storage forms a field can take in the file. The two colour kinds differ in width, so a
// colour that changes from Color16 to Color32 moves everything behind it by two bytes.
enum class Kind { I16, I32, F64, Color16, Color32 };

// Bytes a field takes in the file, not in memory. A colour is a two-byte tag followed by its
// value, hence 2 + 2 = 4 for Color16 and 2 + 4 = 6 for Color32.
std::size_t sizeOf(Kind kind) {
  switch (kind) {
    case Kind::I16: return 2;
    case Kind::I32: return 4;
    case Kind::F64: return 8;
    case Kind::Color16: return 4;
    case Kind::Color32: return 6;
  }
  return 0;
}

// Emits the lowest byte first and drops whatever lies above `size` bytes. 2000 is 0x07D0, so with
// size 4 it gives D0 07 00 00.
std::string littleEndian(std::uint64_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

// Takes ints so that bytes above 0x7F can be listed without a narrowing error in the braces; each
// is cut to one char. Zero bytes are kept because they are pushed one at a time, where a C string
// would end at the first.
std::string hexBytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// How a value of the given kind is stored in the file.
std::string stored(Kind kind, double value) {
  switch (kind) {
    case Kind::I16:
      // The double goes through the signed type first: converting a negative double straight to an
      // unsigned type is undefined. -1 becomes 0xFFFF and is stored as FF FF.
      return littleEndian(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    case Kind::I32:
      return littleEndian(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), 4);
    case Kind::F64: return littleEndian(std::bit_cast<std::uint64_t>(value), 8);
    case Kind::Color16:
      // Tag 2 announces a 16-bit value and tag 3 a 32-bit one, so 0xCA is stored as 02 00 CA 00
      // here and as 03 00 CA 00 00 00 in the wide form.
      return hexBytes({2, 0}) +
             littleEndian(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    case Kind::Color32:
      return hexBytes({3, 0}) +
             littleEndian(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), 4);
  }
  return {};
}

// A value for the field in row `row` that no other row holds and that shows
// a field stored too narrow or with a lost sign.
double distinctValue(Kind kind, int row) {
  switch (kind) {
    // Negative, so a field read back without its sign shows up. 70000 in the next case exceeds
    // 65535 and loses its upper half if stored in 16 bits, and the quarter below is exact in
    // binary, so it survives the round trip unchanged.
    case Kind::I16: return -(100 + row);
    case Kind::I32: return 70000 + row;
    case Kind::F64: return row + 0.25;
    case Kind::Color16: return 0x100 + row;
    // Puts a different value in each byte, 01 02 03 and the row number, so a swapped or dropped
    // byte is noticed.
    case Kind::Color32: return 0x01020300 + row;
  }
  return 0;
}

// The overloads let the one lambda in FIELD serve all field types: the type of the record's member
// picks the conversion.
void assign(std::int16_t& field, double v) { field = static_cast<std::int16_t>(v); }
void assign(std::int32_t& field, double v) { field = static_cast<std::int32_t>(v); }
void assign(double& field, double v) { field = v; }
// Changes only the colour value and leaves the tag as it was. DowntickColor therefore keeps its
// 16-bit tag from the defaults, which the offsets behind it in the table rely on.
void assign(SetupColor& field, double v) { field.bgr = static_cast<std::int32_t>(v); }

// One row of the table. The setter is a plain function pointer, which works because the lambda in
// FIELD captures nothing; it reaches array elements such as ExchangeRates[kAud] as easily as
// simple members.
struct FieldCase {
  // The member's source text, printed when a comparison fails, since the loops over the table
  // would otherwise not tell which field was wrong.
  const char* name;
  std::size_t offset;  // with empty texts and a 16-bit DowntickColor
  Kind kind;
  double defaultValue;  // fields without a default hold 0 in a fresh record
  void (*set)(SetupRecord&, double);
};

// clang-format off
#define FIELD(kind, field, offset, def) \
  FieldCase { #field, offset, Kind::kind, def, [](SetupRecord& r, double v) { assign(r.field, v); } }
// clang-format on

// Every field of the record but the three texts, at the offsets of the file layout.
const std::vector<FieldCase>& fieldTable() {
  // clang-format off
  static const std::vector<FieldCase> table = {
      FIELD(I32, ChartTicksPerDiv[0], 0, 100),
      FIELD(I32, ChartTicksPerDiv[1], 4, 100),
      FIELD(I32, ChartTicksPerDiv[2], 8, 100),
      FIELD(I32, ChartTicksPerDiv[3], 12, 2000),
      FIELD(I32, ShowLastSymbolOnly, 16, 0),
      FIELD(I32, DisableVolumePanel, 20, 0),
      FIELD(I32, HideInactivePeriods, 24, 1),
      FIELD(I16, RestoreLayout, 28, 0),
      FIELD(I32, SmoothLastPrice, 30, 0),
      FIELD(I32, AddInstrumentToChart3, 36, 0),
      FIELD(I16, Chart2Minimized, 44, 0),
      FIELD(I16, Chart3Minimized, 46, 0),
      FIELD(I16, Chart4Minimized, 48, 0),
      FIELD(I16, TradeLogMinimized, 50, 0),
      FIELD(I16, DailyLogMinimized, 52, 0),
      FIELD(I16, IntradayOnly, 54, -1),
      FIELD(I32, EodSaveChartConfigDefault, 56, 1),
      FIELD(I32, EodSaveTradesDefault, 60, 1),
      FIELD(I32, Chart1Top, 64, 0),
      FIELD(I32, Chart1Left, 68, 0),
      FIELD(I32, Chart1Height, 72, 3000),
      FIELD(I32, Chart1Width, 76, 3000),
      FIELD(I32, Chart2Top, 80, 0),
      FIELD(I32, Chart2Left, 84, 0),
      FIELD(I32, Chart2Height, 88, 3000),
      FIELD(I32, Chart2Width, 92, 3000),
      FIELD(I32, Chart3Top, 96, 0),
      FIELD(I32, Chart3Left, 100, 0),
      FIELD(I32, Chart3Height, 104, 3000),
      FIELD(I32, Chart3Width, 108, 3000),
      FIELD(I32, Chart4Top, 112, 0),
      FIELD(I32, Chart4Left, 116, 0),
      FIELD(I32, Chart4Height, 120, 3000),
      FIELD(I32, Chart4Width, 124, 3000),
      FIELD(I32, ControlPanelTop, 128, 0),
      FIELD(I32, ControlPanelLeft, 132, 99),
      FIELD(I32, QuoteTop, 136, 0),
      FIELD(I32, QuoteLeft, 140, 0),
      FIELD(I32, StatsTop, 144, 0),
      FIELD(I32, StatsLeft, 148, 0),
      FIELD(I32, TradeLogTop, 152, 0),
      FIELD(I32, TradeLogLeft, 156, 0),
      FIELD(I32, TradeLogHeight, 160, 3000),
      FIELD(I32, TradeLogWidth, 164, 3000),
      FIELD(I32, DailyLogTop, 168, 0),
      FIELD(I32, DailyLogLeft, 172, 0),
      FIELD(I32, DailyLogHeight, 176, 3000),
      FIELD(I32, DailyLogWidth, 180, 3000),
      FIELD(I16, ReservedFlag, 184, 0),
      FIELD(I32, HideIntroMessage, 186, 0),
      FIELD(I32, HideGettingStarted, 190, 0),
      FIELD(I32, HideNextStep, 194, 0),
      FIELD(I32, Reserved1, 198, 0),
      FIELD(I32, Reserved2, 202, 0),
      FIELD(I32, Reserved3, 206, 0),
      FIELD(I16, BrFeeByPercent, 210, -1),
      FIELD(I16, BrFeeFixed, 212, 0),
      FIELD(I16, BrFeeByTable, 214, 0),
      FIELD(F64, BrFeePercent, 216, 0.05),
      FIELD(F64, BrFeeAmount, 224, 10),
      FIELD(F64, BrBrokerDiscount, 232, 20),
      FIELD(F64, BrCashFeePercent, 240, 0.025),
      FIELD(F64, BrFuturesFeePercent, 248, 0.009),
      FIELD(F64, CommissionPerTrade, 256, 0),
      FIELD(F64, CommissionPerContract, 264, 0),
      FIELD(F64, StartingBalance, 272, 50000),
      FIELD(I32, YScalePrecision, 280, 1),
      FIELD(I32, ChartBarInterval[0], 284, 3),
      FIELD(I32, ChartBarInterval[1], 288, 5),
      FIELD(I32, ChartBarInterval[2], 292, 15),
      FIELD(I32, ChartBarInterval[3], 296, 200),
      FIELD(I16, BackSolid, 300, 0),
      FIELD(Color32, BackSolidColor, 302, 0x623100),
      FIELD(Color32, BackGradientTopColor, 308, 0xA00000),
      FIELD(Color32, BackGradientBottomColor, 314, 0x400000),
      FIELD(I16, InfoPanelSolid, 320, -1),
      FIELD(Color32, InfoPanelSolidColor, 322, 0xFF8080),
      FIELD(Color32, InfoPanelTopColor, 328, 0xFF8080),
      FIELD(Color32, InfoPanelBottomColor, 334, 0xFF8080),
      FIELD(Color32, ScaleForeColor, 340, 0xFF8080),
      FIELD(Color32, ScaleBackColor, 346, 0x804000),
      FIELD(Color32, ChartGridColor, 352, 0x462300),
      FIELD(Color32, UptickColor, 358, 0xB900),
      FIELD(Color16, DowntickColor, 364, 0xCA),
      FIELD(Color32, PriceSeriesColor, 368, 0xFF8080),
      FIELD(Color32, Series2Color, 374, 0xC08000),
      FIELD(Color32, LineStudiesColor, 380, 0xFF8080),
      FIELD(Color32, PanelSeparatorColor, 386, 0xFF8080),
      FIELD(I32, VolumeUpDownColors, 392, 1),
      FIELD(I16, ScaleLinear, 396, -1),
      FIELD(I32, ValueGrid, 398, 1),
      FIELD(I32, TimeGrid, 402, 1),
      FIELD(I32, ScaleAlignLeft, 406, 0),
      FIELD(I32, ShowCrossHair, 410, 0),
      FIELD(I16, OhlcNarrow, 414, 0),
      FIELD(I32, OhlcWidth, 416, 1),
      FIELD(I16, KagiPercent, 420, -1),
      FIELD(F64, KagiReversalSize, 422, 0.001),
      FIELD(F64, PfBoxSize, 430, 0),
      FIELD(F64, PfReversalSize, 438, 3),
      FIELD(I32, TlbNumberOfLines, 446, 3),
      FIELD(F64, RenkoBoxSize, 450, 0.1),
      FIELD(I16, CandleNarrow, 458, -1),
      FIELD(I32, CandleWidth, 460, 1),
      FIELD(I16, CandleFlat, 464, -1),
      FIELD(I32, SessionStartHour, 466, 9),
      FIELD(I32, SessionStartMinute, 470, 30),
      FIELD(I32, SessionEndHour, 474, 16),
      FIELD(I32, SessionEndMinute, 478, 1),
      FIELD(I32, SlideHours, 482, 0),
      FIELD(I32, SlideMinutes, 486, 0),
      FIELD(I16, SlideAdd, 490, -1),
      FIELD(F64, ExchangeRates[kAud], 492, 1.0733),
      FIELD(F64, ExchangeRates[kBrl], 500, 0.5777),
      FIELD(F64, ExchangeRates[kCad], 508, 1.012),
      FIELD(F64, ExchangeRates[kChf], 516, 1.0944),
      FIELD(F64, ExchangeRates[kCzk], 524, 0.5335),
      FIELD(F64, ExchangeRates[kDkk], 532, 0.17829),
      FIELD(F64, ExchangeRates[kEur], 540, 1.3206),
      FIELD(F64, ExchangeRates[kGbp], 548, 1.583),
      FIELD(F64, ExchangeRates[kHkd], 556, 0.1289),
      FIELD(F64, ExchangeRates[kJpy], 564, 0.0122),
      FIELD(F64, ExchangeRates[kNzd], 572, 0.8293),
      FIELD(F64, ExchangeRates[kSek], 580, 0.1497),
      FIELD(F64, ExchangeRates[kSgd], 588, 0.7992),
      FIELD(F64, ExchangeRates[kTwd], 596, 0.034),
      FIELD(F64, ExchangeRates[kUsd], 604, 1.0),
      FIELD(F64, ExchangeRates[kZar], 612, 0.1333),
  };
  // clang-format on
  return table;
}

#undef FIELD

// Offsets from the text of LastDataFolder on move by its byte count L.
std::size_t placed(std::size_t offset, std::size_t lastFolderBytes) {
  // The folder's byte count sits at 34 and its text starts at 36, so only what follows moves. With
  // L = 10, SmoothLastPrice stays at 30 while StartingBalance goes from 272 to 282. Callers keep
  // the two reserved texts empty, as their lengths are not added here.
  return offset >= 36 ? offset + lastFolderBytes : offset;
}

// Shared ground for the tests: a program folder from the base class, the startup values, and raw
// access to the file that bypasses the code under test.
class SetupFileTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    SetStartupDefaults(m_startup);
  }

  // A file that cannot be read gives an empty string, the same as an empty file, so tests that
  // depend on existence check the size or the path as well.
  std::string fileBytes() const {
    const auto bytes = platform::readFileBytes(SetupFilePath());
    return bytes ? *bytes : std::string();
  }

  void putFileBytes(const std::string& bytes) const {
    // Binary mode keeps the bytes as given and truncation leaves no tail of a longer earlier file.
    // The stream closes when the function returns, so the bytes are on disk before the next read.
    std::ofstream out(SetupFilePath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Starts from a fresh record and uses the same folder text the tests pass to ReadSetupFile, so
  // the result can be compared directly with what a read of a missing file yields.
  SetupRecord defaults() const {
    SetupRecord setup;
    SetDefaultSetup(setup, m_startup.DataFolder);
    return setup;
  }

  StartupValues m_startup;
};

// A setup file that is a link to a read-only file outside the program folder:
// reading and writing replace the link, and the file it names keeps its bytes and
// its attribute.
TEST_F(SetupFileTest, ALinkInThePlaceOfTheFileIsNeverFollowed) {
  const fs::path outside = folder() / "outside";
  fs::create_directory(outside);
  const fs::path target = outside / "theirs.bin";
  platform::writeFileAtomically(target, encodeSetupRecord(defaults()));
  // A normal read or write clears the read-only attribute of the setup file, so this attribute on
  // the target betrays any access that went through the link.
  platform::setReadOnly(target, true);
  fs::create_symlink(target, SetupFilePath());

  SetupRecord setup;
  ReadSetupFile(setup, m_startup.DataFolder);
  EXPECT_TRUE(platform::isReadOnly(target));
  // Makes the new record differ from the target's content; without a change, a write through the
  // link would leave the same bytes and go unnoticed.
  setup.StartingBalance = 1234;
  WriteSetupFile(setup);

  EXPECT_TRUE(platform::isReadOnly(target));
  EXPECT_EQ(platform::readFileBytes(target), encodeSetupRecord(defaults()));
  EXPECT_FALSE(fs::is_symlink(SetupFilePath()));
  EXPECT_EQ(fileBytes(), encodeSetupRecord(setup));
  EXPECT_TRUE(m_services.messages().empty());
}

// Guards the table itself: a field left out, listed twice or given the wrong width changes the
// sum. The rows add up to 614 bytes and the three counts bring it to 620, the size of a record
// with empty texts and a 16-bit DowntickColor.
TEST_F(SetupFileTest, TheTableCoversTheWholeRecord) {
  std::size_t bytes = 2 + 2 + 2;  // byte counts of the three texts
  for (const FieldCase& field : fieldTable()) bytes += sizeOf(field.kind);
  EXPECT_EQ(bytes, 620u);
}

TEST_F(SetupFileTest, AMissingFileIsCreatedFromTheDefaultsByteForByte) {
  SetupRecord setup;
  ReadSetupFile(setup, m_startup.DataFolder);

  const std::string& folderText = m_startup.DataFolder;
  const std::size_t L = folderText.size();
  const std::string file = fileBytes();
  ASSERT_EQ(file.size(), 620 + L);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_EQ(setup.LastDataFolder, folderText);

  // These bytes are spelled out by hand so that a mistake in the helpers cannot cancel itself out
  // in the table loop below. 0x64 is 100, D0 07 is 2000, and the lone 01 at offset 24 is
  // HideInactivePeriods.
  EXPECT_EQ(file.substr(0, 34),
            hexBytes({0x64, 0, 0, 0, 0x64, 0, 0, 0,    0x64, 0, 0, 0, 0xD0, 0x07, 0, 0, 0,
                      0,    0, 0, 0, 0,    0, 0, 0x01, 0,    0, 0, 0, 0,    0,    0, 0, 0}));
  EXPECT_EQ(file.substr(34, 2), littleEndian(L, 2));
  EXPECT_EQ(file.substr(36, L), folderText);
  EXPECT_EQ(file.substr(40 + L, 4), hexBytes({0, 0, 0, 0}));  // two empty reserved texts
  EXPECT_EQ(file.substr(302 + L, 6), hexBytes({0x03, 0x00, 0x00, 0x31, 0x62, 0x00}));
  EXPECT_EQ(file.substr(364 + L, 4), hexBytes({0x02, 0x00, 0xCA, 0x00}));
  // The last field, the USD rate of 1.0: as a double its bits are 3FF0000000000000, stored lowest
  // byte first.
  EXPECT_EQ(file.substr(604 + L, 8), hexBytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

  for (const FieldCase& field : fieldTable()) {
    EXPECT_EQ(file.substr(placed(field.offset, L), sizeOf(field.kind)),
              stored(field.kind, field.defaultValue))
        << field.name;
  }
}

TEST_F(SetupFileTest, AnEmptyLastDataFolderIsTwoZeroBytes) {
  SetupRecord setup = defaults();
  setup.LastDataFolder.clear();
  const std::string bytes = encodeSetupRecord(setup);
  ASSERT_EQ(bytes.size(), 620u);
  EXPECT_EQ(bytes.substr(34, 2), hexBytes({0, 0}));
}

TEST_F(SetupFileTest, EveryFieldIsWrittenAtItsOffsetAndReadBack) {
  SetupRecord written = defaults();
  // L is 21 here although the text has 20 characters, because the umlaut takes two bytes in UTF-8.
  // A count of characters would put every later field one byte off.
  written.LastDataFolder = "/home/trader/M\xC3\xA4rkte/";  // bytes, not characters
  const std::size_t L = written.LastDataFolder.size();
  int row = 0;
  for (const FieldCase& field : fieldTable()) field.set(written, distinctValue(field.kind, row++));
  WriteSetupFile(written);

  const std::string file = fileBytes();
  ASSERT_EQ(file.size(), 620 + L);
  EXPECT_EQ(file.substr(34, 2), littleEndian(L, 2));
  // The row counter must restart and advance in the same order as in the loop that set the fields,
  // since each expected value is derived from the row number.
  row = 0;
  for (const FieldCase& field : fieldTable()) {
    EXPECT_EQ(file.substr(placed(field.offset, L), sizeOf(field.kind)),
              stored(field.kind, distinctValue(field.kind, row++)))
        << field.name;
  }

  SetupRecord read;
  ReadSetupFile(read, m_startup.DataFolder);
  // The comparison covers the colour tags too, so a colour that came back with the right value but
  // another width would fail.
  EXPECT_EQ(read, written);

  // The two reserved texts are carried as well, each with its byte count.
  written.ReservedText1 = "first";
  written.ReservedText2 = "second text";
  WriteSetupFile(written);
  // Only the text bytes are added, 5 for "first" and 11 for "second text"; their two counts are
  // already part of the 620.
  EXPECT_EQ(fileBytes().size(), 620 + L + 5 + 11);
  ReadSetupFile(read, m_startup.DataFolder);
  EXPECT_EQ(read, written);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(SetupFileTest, AStoredDowntickColourMakesTheFileTwoBytesLonger) {
  SetupRecord setup;
  // There is no file yet, so this first read creates it; the next read is the one that decodes it.
  ReadSetupFile(setup, m_startup.DataFolder);
  const std::size_t L = setup.LastDataFolder.size();
  const std::string defaultFile = fileBytes();

  // Read with tag 2, written back with tag 2.
  ReadSetupFile(setup, m_startup.DataFolder);
  EXPECT_EQ(setup.DowntickColor, SetupColor::narrow(0xCA));
  WriteSetupFile(setup);
  EXPECT_EQ(fileBytes(), defaultFile);

  // store() switches the colour to the 32-bit form even though 0xCA would fit in 16 bits. The tag,
  // not the size of the value, decides the stored width, so the record grows from 620 + L to 622 +
  // L.
  setup.DowntickColor.store(0xCA);
  WriteSetupFile(setup);
  const std::string file = fileBytes();
  ASSERT_EQ(file.size(), 622 + L);
  EXPECT_EQ(file.substr(364 + L, 6), hexBytes({0x03, 0x00, 0xCA, 0x00, 0x00, 0x00}));
  // PanelSeparatorColor lies behind DowntickColor and so starts at 388 + L instead of 386 + L.
  EXPECT_EQ(file.substr(386 + L + 2, 6), stored(Kind::Color32, 0xFF8080));
  EXPECT_EQ(file.substr(604 + L + 2, 8), hexBytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

  SetupRecord read;
  ReadSetupFile(read, m_startup.DataFolder);
  EXPECT_EQ(read.DowntickColor, SetupColor::wide(0xCA));
  EXPECT_EQ(read, setup);
}

TEST_F(SetupFileTest, ValuesTooWideForTheirFieldAreStoredSafely) {
  SetupRecord setup = defaults();
  // A 16-bit colour given a value beyond 16 bits keeps it whole as a 32-bit colour.
  setup.DowntickColor = SetupColor{0x123456, ColorTag::Int16};
  // A text longer than its 16-bit byte count can say is cut to 65535 bytes.
  setup.LastDataFolder.assign(70000, 'a');

  // Goes through memory only, so the result depends on the encoder and decoder alone.
  const SetupRecord read = decodeSetupRecord(encodeSetupRecord(setup));
  EXPECT_EQ(read.DowntickColor, SetupColor::wide(0x123456));
  EXPECT_EQ(read.LastDataFolder, std::string(65535, 'a'));
  // ExchangeRates ends the record and AddInstrumentToChart3 follows directly on the folder text.
  // Both come back right only if the stored count matches the bytes really written; 70000 cut to
  // 16 bits would be 4464 and shift everything behind it.
  EXPECT_EQ(read.ExchangeRates, setup.ExchangeRates);
  EXPECT_EQ(read.AddInstrumentToChart3, setup.AddInstrumentToChart3);
}

// A way to spoil an encoded record. The function gets the folder length L because nearly all
// offsets depend on it.
struct DamageCase {
  const char* name;
  void (*damage)(std::string& file, std::size_t L);
};

TEST_F(SetupFileTest, ADamagedFileIsRebuiltFromTheDefaultsWithAMessage) {
  // The tag and count cases hit exact places. Offset 387 + L is the upper byte of
  // PanelSeparatorColor's tag, turning 03 00 into 03 01. F0 02 claims a reserved text of 752 bytes
  // where only 586 remain, counting the eight padding bytes added below.
  const DamageCase cases[] = {
      {"empty file", [](std::string& f, std::size_t) { f.clear(); }},
      {"cut inside the folder text", [](std::string& f, std::size_t) { f.resize(40); }},
      {"cut inside the exchange rates", [](std::string& f, std::size_t L) { f.resize(600 + L); }},
      {"one byte short", [](std::string& f, std::size_t L) { f.resize(619 + L); }},
      {"colour tag 0", [](std::string& f, std::size_t L) { f[302 + L] = 0; }},
      {"colour tag 4", [](std::string& f, std::size_t L) { f[364 + L] = 4; }},
      {"colour tag 0x0103", [](std::string& f, std::size_t L) { f[387 + L] = 1; }},
      {"folder text past the end",
       [](std::string& f, std::size_t) { f[34] = '\xFF', f[35] = '\xFF'; }},
      {"reserved text past the end",
       [](std::string& f, std::size_t L) { f[40 + L] = '\xF0', f[41 + L] = '\x02'; }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetupRecord saved = defaults();
    // Neither 1234 nor 555 may reach the result: a decoder that filled the record step by step
    // before it met the damage would leave one of them behind.
    saved.StartingBalance = 1234;
    saved.Chart1Top = 555;
    const std::size_t L = saved.LastDataFolder.size();
    std::string file = encodeSetupRecord(saved) + std::string(8, 'x');
    c.damage(file, L);
    putFileBytes(file);
    m_services.clearMessages();

    // Fields without a default keep what they held before the read.
    SetupRecord setup;
    setup.Chart2Left = 777;
    setup.ReservedText1 = "kept";
    // Copied before the read, then given the defaults, so Chart2Left = 777 and the reserved text
    // stay in the expected record while fields with a default are replaced.
    SetupRecord expected = setup;
    SetDefaultSetup(expected, m_startup.DataFolder);

    ASSERT_NO_THROW(ReadSetupFile(setup, m_startup.DataFolder));
    EXPECT_EQ(setup, expected);
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextSetupFileRebuilt));
    // Only the icon bits are compared; the mask removes the other bits of the style.
    EXPECT_EQ(m_services.messages()[0].style & platform::kMbIconMask, platform::kMbInformation);
    // A rebuild writes exactly the record. The padding bytes are gone, whereas an ordinary write
    // keeps old bytes beyond the record.
    EXPECT_EQ(fileBytes(), encodeSetupRecord(expected));

    // The rebuilt file reads cleanly.
    m_services.clearMessages();
    SetupRecord again;
    ReadSetupFile(again, m_startup.DataFolder);
    EXPECT_EQ(again, expected);
    EXPECT_TRUE(m_services.messages().empty());
  }
}

// A setup file larger than 1 MiB is damaged: rebuilt like a short one, and a
// write does not carry its old bytes along.
TEST_F(SetupFileTest, AnOversizedFileIsRebuiltFromTheDefaults) {
  SetupRecord saved = defaults();
  saved.StartingBalance = 1234;
  const std::string record = encodeSetupRecord(saved);
  // Pads the file to 1048577 bytes, one over the limit. The record in front is valid, so the size
  // alone has to cause the rebuild.
  putFileBytes(record + std::string(1024 * 1024 + 1 - record.size(), 'x'));
  SetupRecord setup;
  ReadSetupFile(setup, m_startup.DataFolder);
  EXPECT_EQ(setup, defaults());
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextSetupFileRebuilt));
  EXPECT_EQ(fileBytes(), encodeSetupRecord(defaults()));

  // Exactly 1 MiB is still a setup file with bytes after its record.
  m_services.clearMessages();
  putFileBytes(record + std::string(1024 * 1024 - record.size(), 'x'));
  ReadSetupFile(setup, m_startup.DataFolder);
  EXPECT_EQ(setup, saved);
  EXPECT_TRUE(m_services.messages().empty());

  // The file is over the limit again, so this write drops the old tail, unlike a write over a file
  // of accepted size.
  putFileBytes(record + std::string(2 * 1024 * 1024, 'x'));
  WriteSetupFile(saved);
  EXPECT_EQ(fileBytes(), record);
}

// Money amounts, rates and the balance that are not numbers read as their
// defaults, with one message, and the file is mended; the other fields stay.
TEST_F(SetupFileTest, MoneyFieldsThatAreNotNumbersReadAsTheirDefaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  SetupRecord saved = defaults();
  saved.Chart1Top = 555;
  saved.StartingBalance = inf;
  saved.CommissionPerContract = nan;
  saved.BrFeeAmount = -inf;
  saved.ExchangeRates[3] = nan;
  saved.CommissionPerTrade = 2.5;  // a usable amount is kept
  putFileBytes(encodeSetupRecord(saved));

  SetupRecord setup;
  ReadSetupFile(setup, m_startup.DataFolder);
  // All four unusable values must be replaced before the comparison, as NaN never equals itself
  // and one left over would make the records differ.
  SetupRecord expected = saved;
  expected.StartingBalance = 50000;
  expected.CommissionPerContract = 0;
  expected.BrFeeAmount = 10;
  expected.ExchangeRates[3] = defaults().ExchangeRates[3];
  EXPECT_EQ(setup, expected);
  ASSERT_EQ(m_services.messages().size(), 1u);
  // The box names the settings that were reset, not a rebuilt file.
  EXPECT_EQ(m_services.messages()[0].text,
            "The setup file held settings that were not numbers; these have been reset to "
            "their defaults:\nBroker fee (amount)\nCommission per contract/share\n"
            "Beginning Account Balance\nExchange rate of CHF");

  m_services.clearMessages();
  SetupRecord again;
  ReadSetupFile(again, m_startup.DataFolder);
  EXPECT_EQ(again, expected);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(SetupFileTest, AWriteReplacesTheFileAndKeepsItsOldBytesBeyondTheRecord) {
  SetupRecord setup = defaults();
  // This folder has 43 bytes and the later one 6. The second record is thus 37 bytes shorter, and
  // the file keeps that many old bytes at its end.
  setup.LastDataFolder = "/a/rather/long/folder/of/market/data/files/";
  WriteSetupFile(setup);
  const std::string before = fileBytes();
  ASSERT_EQ(before.size(), 620 + setup.LastDataFolder.size());
  // A second name for the same file content. Writing in place would change it under both names;
  // putting a new file in the old one's place leaves this one as it was.
  fs::create_hard_link(SetupFilePath(), folder() / "old-setup.bin");

  setup.LastDataFolder = "/data/";
  WriteSetupFile(setup);
  const std::string after = fileBytes();
  const std::string record = encodeSetupRecord(setup);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, record.size()), record);
  EXPECT_EQ(after.substr(record.size()), before.substr(record.size()));

  // The new content arrived as a new file: the old one is untouched.
  EXPECT_EQ(platform::readFileBytes(folder() / "old-setup.bin"), before);
  fs::remove(folder() / "old-setup.bin");
  std::vector<std::string> setupFiles;  // no temporary file is left behind
  for (const auto& entry : fs::directory_iterator(folder())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("setupfile")) setupFiles.push_back(name);
  }
  EXPECT_EQ(setupFiles, std::vector<std::string>{kSetupFileName});

  // The stale bytes after the record are never read.
  SetupRecord read;
  ReadSetupFile(read, m_startup.DataFolder);
  EXPECT_EQ(read, setup);
}

TEST_F(SetupFileTest, AReadOnlyFileIsReadAndWrittenAndLosesTheAttribute) {
  SetupRecord setup = defaults();
  setup.StartingBalance = 75000;
  WriteSetupFile(setup);

  platform::setReadOnly(SetupFilePath(), true);
  SetupRecord read;
  ReadSetupFile(read, m_startup.DataFolder);
  EXPECT_EQ(read.StartingBalance, 75000);
  // The read itself has already cleared the attribute, so it is set again below to test the write
  // on its own.
  EXPECT_FALSE(platform::isReadOnly(SetupFilePath()));

  platform::setReadOnly(SetupFilePath(), true);
  read.StartingBalance = 80000;
  WriteSetupFile(read);
  EXPECT_FALSE(platform::isReadOnly(SetupFilePath()));
  ReadSetupFile(setup, m_startup.DataFolder);
  EXPECT_EQ(setup.StartingBalance, 80000);
}

TEST_F(SetupFileTest, AFileThatCannotBeWrittenReportsTheErrorAndEnds) {
  const std::string readFailure = ErrorLocationText("101");
  const std::string writeFailure = ErrorLocationText("102");
  // The folder does not exist, so the setup file can be neither opened nor created there.
  m_services.setProgramFolder(folder() / "no-such-folder");

  SetupRecord setup = defaults();
  EXPECT_THROW(WriteSetupFile(setup), platform::ProgramEnded);
  // A failure gives two messages in a fixed order, first the cause and then the location text,
  // before ProgramEnded is thrown.
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_FALSE(m_services.messages()[0].text.empty());
  EXPECT_EQ(m_services.messages()[1].text, writeFailure);

  m_services.clearMessages();
  // With no file to read, the read has to create one and fails at that. The location reported is
  // 101, that of the read, not the 102 of a direct write.
  EXPECT_THROW(ReadSetupFile(setup, m_startup.DataFolder), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_EQ(m_services.messages()[1].text, readFailure);
}

TEST_F(SetupFileTest, APipeInTheFilesPlaceIsKeptAndTheWriteSaysWhy) {
  ASSERT_EQ(::mkfifo(SetupFilePath().c_str(), 0600), 0);
  SetupRecord setup = defaults();
  EXPECT_THROW(WriteSetupFile(setup), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_NE(m_services.messages()[0].text.find("not a regular file"), std::string::npos)
      << m_services.messages()[0].text;
  EXPECT_EQ(m_services.messages()[1].text, ErrorLocationText("102"));
  // symlink_status looks at the entry itself without following it, so this confirms that the pipe
  // was neither replaced nor removed.
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(SetupFilePath())));
}

TEST_F(SetupFileTest, DefaultsLeaveFieldsWithoutADefaultAlone) {
  SetupRecord setup;
  setup.Chart1Top = 1;
  setup.Chart4Left = 2;
  setup.ControlPanelTop = 3;
  // The counterexample: this field has a default, so 4 must become 99, while the values around it
  // stay. They are non-zero so that a reset to 0 would be seen.
  setup.ControlPanelLeft = 4;
  setup.StatsLeft = 5;
  setup.DailyLogTop = 6;
  setup.ReservedText2 = "note";
  SetDefaultSetup(setup, "/somewhere/Data/");
  EXPECT_EQ(setup.Chart1Top, 1);
  EXPECT_EQ(setup.Chart4Left, 2);
  EXPECT_EQ(setup.ControlPanelTop, 3);
  EXPECT_EQ(setup.ControlPanelLeft, 99);
  EXPECT_EQ(setup.StatsLeft, 5);
  EXPECT_EQ(setup.DailyLogTop, 6);
  EXPECT_EQ(setup.ReservedText2, "note");
  EXPECT_EQ(setup.LastDataFolder, "/somewhere/Data/");
}

TEST_F(SetupFileTest, StartupDefaults) {
  StartupValues values;
  SetStartupDefaults(values, 19200, 10800);
  EXPECT_EQ(values.DataFolder, (folder() / "Data").string() + "/");
  EXPECT_EQ(values.SessionStartDate, (platform::CalendarDate{1900, 1, 1}));
  EXPECT_EQ(values.BannerColor, 0x630000);
  EXPECT_EQ(values.DataDownloadCaption, "Download tick data files");
  EXPECT_FALSE(values.DataDownloadUrl.empty());
  EXPECT_EQ(values.ScreenWidth, 19200);
  EXPECT_EQ(values.ScreenHeight, 10800);
}

TEST_F(SetupFileTest, FirstRunDeletionsRemoveReadOnlyFilesAndPassOverMissingOnes) {
  for (const fs::path& path : {SetupFilePath(), FirstRunMarkerPath()}) {
    std::ofstream(path) << "x";
    platform::setReadOnly(path, true);
  }
  DeleteSetupFile();
  EXPECT_FALSE(platform::fileExists(SetupFilePath()));
  // Checked between the two deletions to show that each one removes its own file only.
  EXPECT_TRUE(platform::fileExists(FirstRunMarkerPath()));
  DeleteFirstRunMarker();
  EXPECT_FALSE(platform::fileExists(FirstRunMarkerPath()));

  EXPECT_NO_THROW(DeleteSetupFile());
  EXPECT_NO_THROW(DeleteFirstRunMarker());
  EXPECT_TRUE(m_services.messages().empty());
}

}  // namespace
}  // namespace kesto
