// The fixed-size records of the template files: their sizes, the byte offsets of
// their fields, the text fields, and what a record read short keeps.
#include "chartcontrol/files/template_file.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

#include "tests/support/source_file.h"

namespace plotvane {
namespace {

// Builds the value from its lowest byte up, so the expected layout is little-endian whatever
// machine runs the test. The cast through uint8_t matters where char is signed: a byte such as
// 0xAA would otherwise widen to 0xFFFFFFAA and set all the higher bits. The bytes C4 FF FF FF give
// 0xFFFFFFC4, which is -60. An offset past the end throws from at().
std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.at(offset + i))) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

// Gathers eight bytes lowest first, then reinterprets the bits without converting the number.
// Callers compare the result exactly, which works because their expected values, such as 21.25,
// have exact binary forms.
double doubleAt(const std::string& bytes, std::size_t offset) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes.at(offset + i))) << (8 * i);
  }
  return std::bit_cast<double>(bits);
}

// One record of each kind with every field away from its default and from its
// neighbours, so that a field written at another's place shows.
struct SampleRecords {
  ChartFileHeader header;
  PanelFileRecord panel;
  SeriesFileRecord series;
  ParamFileRecord param;
  TextFileRecord text;
  SymbolFileRecord symbol;
  LineStudyFileRecord study;
};

// Gives the values that records.bin must hold, so a change to any of them needs the stored file
// changed as well. Neighbouring colours and numbers differ, so two swapped fields cannot cancel
// out in the byte comparison.
SampleRecords sampleRecords() {
  SampleRecords s;
  ChartFileHeader& h = s.header;
  h.symbol = "NQ";
  h.backGradientTop = 0x000101;
  h.backGradientBottom = 0x000202;
  h.valueViewGradientTop = 0x000303;
  h.valueViewGradientBottom = 0x000404;
  h.chartBackColor = 0x000505;
  h.chartForeColor = 0x000606;
  h.gridColor = 0x000707;
  h.upColor = 0x000808;
  h.downColor = 0x000909;
  h.valuePanelColor = 0x000A0A;
  h.displayTitles = false;
  h.horizontalSeparators = true;
  h.horizontalSeparatorColor = 0x000B0B;
  h.threeDStyle = false;
  h.firstVisibleRecord = 12;
  h.lastVisibleRecord = 345;
  h.rightDrawingSpacePixels = 17;
  h.scaleType = 1;
  h.priceStyle = 3;
  h.xGrid = false;
  h.yGrid = true;
  h.scaleAlignment = 2;
  h.realTimeXLabels = false;
  h.darvasBoxes = true;
  h.panelCount = 4;
  h.textAreaFontSize = 95;
  h.textAreaFontName = "Courier New";
  h.closeColor = 0x0C0C0C;
  h.useVolumeUpDownColors = true;

  s.panel.top = 0.125;
  s.panel.bottom = 0.625;
  s.panel.seriesCount = 3;

  SeriesFileRecord& r = s.series;
  r.name = "FAST";
  r.title = "Fast average";
  r.seriesType = 497;
  r.indicatorType = 19;
  r.ownerName = "OWNER";
  r.userParams = true;
  r.style = 2;
  r.weight = 3;
  r.color = 0x112233;
  r.upColor = 0x445566;
  r.downColor = 0x778899;
  r.selected = true;
  r.selectable = false;
  r.shareScale = false;
  r.paramCount = 5;
  r.recordCount = 678;

  s.param.text = "GROUP";
  s.param.dbl = -2.75;
  // Negative and too wide for one byte: its low 16 bits are 0xFED4, so both the second byte and
  // the sign extension above it show in the stored sample.
  s.param.integer = -300;

  TextFileRecord& t = s.text;
  t.key = "note";
  t.text = "Breakout above the range";
  t.color = 0x0000AA;
  t.fontSize = 14;
  t.dragStartX = 120;
  t.dragStartY = -60;
  t.startRecord = 4.5;
  t.startValue = 21.25;
  t.endRecord = 9.0;
  t.endValue = 19.5;
  t.selectable = false;
  t.selected = true;
  t.zOrder = 7;

  SymbolFileRecord& m = s.symbol;
  m.typeName = "Buy Symbol";
  m.key = "buy";
  m.hoverText = "bought";
  m.fileName = "/pictures/arrow.bmp";
  m.color = 0x00BB00;
  m.attribute1 = 11;
  // Set in file order: the third attribute is stored at 812, ahead of the second at 816.
  m.attribute3 = 33;
  m.attribute2 = 22;
  m.record1 = 15.0;
  m.value1 = 20.5;
  m.record2 = 16.0;
  m.value2 = 24.75;
  m.selectable = false;
  m.selected = true;
  m.shown = false;
  m.zOrder = 5;

  LineStudyFileRecord& l = s.study;
  l.typeName = "TrendLine";
  l.key = "line";
  l.penStyle = 2;
  l.penWidth = 3;
  l.color = 0xCC0000;
  l.record1 = 3.0;
  l.value1 = 15.0;
  l.record2 = 20.0;
  l.value2 = 25.5;
  l.selectable = false;
  l.selected = true;
  l.zOrder = 9;
  l.fillStyle = 4;
  return s;
}

// The sample's bytes as the writer of these files gives them, kept beside the
// tests: written again and read back, each record is what it was.
TEST(TemplateFileTest, RecordsKeepTheBytesOfTheStoredSample) {
  const std::string stored =
      kesto::testing::SourceFileBytes("tests/fixtures/template_files/records.bin");
  // The seven record sizes in file order, 3196 bytes in total. A wrong length ends the test here,
  // because the substr and index calls below rely on these bytes being present.
  ASSERT_EQ(stored.size(), 508u + 24u + 648u + 224u + 464u + 864u + 464u);
  const SampleRecords sample = sampleRecords();
  std::size_t at = 0;
  // Takes the next kSize bytes and moves the shared position on, so the calls must follow the
  // order of the records in the file. Encode is compared with the stored bytes as well as Decode
  // with the record, since a round trip alone would still pass if both used the same wrong offset.
  const auto check = [&stored, &at](const auto& record) {
    using Record = std::decay_t<decltype(record)>;
    const std::string bytes = stored.substr(at, Record::kSize);
    EXPECT_EQ(record.Encode(), bytes) << "record at byte " << at;
    EXPECT_EQ(Record::Decode(bytes), record) << "record at byte " << at;
    at += Record::kSize;
  };
  check(sample.header);
  check(sample.panel);
  check(sample.series);
  check(sample.param);
  check(sample.text);
  check(sample.symbol);
  check(sample.study);

  // A few fields of the drawing records, found at their places by hand.
  const std::size_t text = 508 + 24 + 648 + 224;
  // The text record starts at byte 1404. Its key takes 201 bytes, so the second string begins at
  // 201; the two end at 402, and the colour follows at 404, the next multiple of four.
  EXPECT_EQ(stored.substr(text + 201, 9), "Breakout ");
  EXPECT_EQ(int32At(stored, text + 404), 0x0000AA);
  EXPECT_EQ(int32At(stored, text + 416), -60);
  EXPECT_EQ(doubleAt(stored, text + 432), 21.25);
  EXPECT_EQ(stored[text + 456], 0);
  EXPECT_EQ(stored[text + 457], 1);
  EXPECT_EQ(int32At(stored, text + 460), 7);
  const std::size_t symbol = text + 464;
  // Three 201-byte strings come first, hence 603. The explicit count of 20 takes in the closing
  // zero, which a string built from the literal alone would drop.
  EXPECT_EQ(stored.substr(symbol + 603, 20), std::string("/pictures/arrow.bmp\0", 20));
  EXPECT_EQ(int32At(stored, symbol + 812), 33);
  EXPECT_EQ(int32At(stored, symbol + 816), 22);
  EXPECT_EQ(doubleAt(stored, symbol + 848), 24.75);
  // Selectable, selected and shown, one byte each. Without the count of 3 the expected string
  // would end at its leading zero and be empty.
  EXPECT_EQ(stored.substr(symbol + 856, 3), std::string("\0\1\0", 3));
  const std::size_t study = symbol + 864;
  EXPECT_EQ(int32At(stored, study + 408), 3);
  EXPECT_EQ(doubleAt(stored, study + 416), 3.0);
  EXPECT_EQ(stored.substr(study + 448, 2), std::string("\0\1", 2));
  EXPECT_EQ(int32At(stored, study + 456), 4);
  // The parameter's integer, sign-extended from 16 bits.
  EXPECT_EQ(int32At(stored, 508 + 24 + 648 + 216), -300);
}

TEST(TemplateFileTest, NameFieldsHoldAtMost200BytesAndAZero) {
  struct Case {
    std::size_t length;
    std::size_t stored;
  };
  // Covers empty, short, exactly full, one byte over and far over; the last two must both be cut
  // to 200.
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{200, 200}, Case{201, 200}, Case{250, 200}}) {
    std::array<std::uint8_t, kNameFieldSize> field;
    // Filled with a nonzero byte so that a zero found later must have been written by the call
    // under test.
    field.fill(0xEE);
    CopyNameField(field, std::string(c.length, 'n'));
    for (std::size_t i = 0; i < c.stored; ++i) ASSERT_EQ(field[i], 'n') << c.length;
    EXPECT_EQ(field[c.stored], 0) << c.length;

    SeriesFileRecord record;
    record.name = std::string(c.length, 'n');
    // The same limit seen through a whole record: a name of 250 bytes comes back as 200.
    EXPECT_EQ(SeriesFileRecord::Decode(record.Encode()).name, std::string(c.stored, 'n'));
  }
  std::array<std::uint8_t, kNameFieldSize> field;
  field.fill(0xEE);
  ClearNameField(field);
  for (const std::uint8_t byte : field) EXPECT_EQ(byte, 0);
}

TEST(TemplateFileTest, TextWithoutItsZeroByteReadsAsAtMost200Bytes) {
  // A damaged file whose text runs on into the reserved bytes and the next field.
  std::string bytes = SeriesFileRecord().Encode();
  // Overwrites both 201-byte strings, the two bytes after them, the series type at 404 and half of
  // the indicator type at 408. Even the byte where each string's closing zero belongs is now an x,
  // so only the field's limit can stop the read.
  for (std::size_t i = 0; i < 410; ++i) bytes[i] = 'x';
  const SeriesFileRecord read = SeriesFileRecord::Decode(bytes);
  EXPECT_EQ(read.name, std::string(200, 'x'));
  EXPECT_EQ(read.title, std::string(200, 'x'));
}

TEST(TemplateFileTest, RecordsHaveTheirSizesAndFieldsTheirOffsets) {
  ChartFileHeader header;
  header.symbol = "ES";
  header.backGradientTop = 0x010203;
  header.firstVisibleRecord = 7;
  header.lastVisibleRecord = 42;
  header.panelCount = 3;
  header.textAreaFontSize = 95;
  header.textAreaFontName = "Arial";
  header.closeColor = 0x00AB12;
  header.useVolumeUpDownColors = true;
  header.displayTitles = false;
  const std::string h = header.Encode();
  ASSERT_EQ(h.size(), 508u);
  EXPECT_EQ(h.substr(0, 3), std::string("ES\0", 3));
  // The symbol fills bytes 0 to 200, and three reserved bytes bring the first colour to a multiple
  // of four.
  EXPECT_EQ(int32At(h, 204), 0x010203);
  EXPECT_EQ(h[244], 0);
  EXPECT_EQ(h[245], 1);  // horizontal separators by default
  EXPECT_EQ(int32At(h, 256), 7);
  EXPECT_EQ(int32At(h, 260), 42);
  EXPECT_EQ(int32At(h, 288), 3);
  EXPECT_EQ(int32At(h, 292), 95);
  EXPECT_EQ(h.substr(296, 6), std::string("Arial\0", 6));
  // The font name starts at 296 and takes 201 bytes, ending at 497; three reserved bytes put the
  // close colour at 500.
  EXPECT_EQ(int32At(h, 500), 0x00AB12);
  EXPECT_EQ(h[504], 1);
  for (const std::size_t reserved : {201u, 202u, 203u, 246u, 247u, 253u, 254u, 255u, 286u, 287u,
                                     497u, 498u, 499u, 505u, 506u, 507u}) {
    EXPECT_EQ(h[reserved], 0) << reserved;
  }

  PanelFileRecord panel;
  panel.top = 0.25;
  panel.bottom = 0.5;
  panel.seriesCount = 2;
  const std::string p = panel.Encode();
  ASSERT_EQ(p.size(), 24u);
  // Two doubles fill bytes 0 to 15. The count ends at 20, and the record is still 24 bytes long, a
  // multiple of eight.
  EXPECT_EQ(int32At(p, 16), 2);
  const PanelFileRecord back = PanelFileRecord::Decode(p);
  EXPECT_EQ(back.top, 0.25);
  EXPECT_EQ(back.bottom, 0.5);

  SeriesFileRecord series;
  series.seriesType = 497;
  series.indicatorType = 19;
  series.ownerName = "owner";
  series.weight = 3;
  series.paramCount = 4;
  series.recordCount = 100;
  const std::string s = series.Encode();
  ASSERT_EQ(s.size(), 648u);
  EXPECT_EQ(int32At(s, 404), 497);
  EXPECT_EQ(int32At(s, 408), 19);
  EXPECT_EQ(s.substr(412, 6), std::string("owner\0", 6));
  EXPECT_EQ(int32At(s, 620), 3);
  EXPECT_EQ(s[637], 1);  // selectable
  EXPECT_EQ(s[638], 1);  // shares the scale
  EXPECT_EQ(int32At(s, 640), 4);
  EXPECT_EQ(int32At(s, 644), 100);

  ParamFileRecord param;
  param.text = "ES.CLOSE";
  param.dbl = 2.5;
  param.integer = -5;
  const std::string r = param.Encode();
  ASSERT_EQ(r.size(), 224u);
  EXPECT_EQ(int32At(r, 216), -5);  // sign-extended from 16 bits
  const ParamFileRecord readParam = ParamFileRecord::Decode(r);
  EXPECT_EQ(readParam.text, "ES.CLOSE");
  EXPECT_EQ(readParam.dbl, 2.5);
  EXPECT_EQ(readParam.integer, -5);
}

TEST(TemplateFileTest, ParameterIntegerReadsBackAsItsLow16Bits) {
  std::string bytes = ParamFileRecord().Encode();
  bytes[216] = '\x34';
  bytes[217] = '\x12';
  bytes[218] = '\x07';  // high bits a writer never sets
  bytes[219] = '\x00';
  // The four bytes make 0x00071234. Keeping the low half gives 0x1234, where a full 32-bit read
  // would give 463412.
  EXPECT_EQ(ParamFileRecord::Decode(bytes).integer, 0x1234);
  bytes[216] = '\xFF';
  bytes[217] = '\xFF';
  // Byte 218 still holds 7, so the whole word is 0x0007FFFF; its low half, 0xFFFF, is -1 as a
  // signed 16-bit number.
  EXPECT_EQ(ParamFileRecord::Decode(bytes).integer, -1);
}

TEST(TemplateFileTest, ShortReadLeavesTheRestAtTheDefaults) {
  ChartFileHeader written;
  written.symbol = "NQ";
  written.displayTitles = false;
  written.panelCount = 4;
  written.textAreaFontSize = 120;
  written.closeColor = 0x123456;
  // A version-7 header ends after the panel count.
  const ChartFileHeader read = ChartFileHeader::Decode(written.Encode().substr(0, 292));
  EXPECT_EQ(read.symbol, "NQ");
  EXPECT_FALSE(read.displayTitles);
  EXPECT_EQ(read.panelCount, 4);
  // The font size begins at 292, exactly where the cut falls, so the written 120 is lost and the
  // default stays. The panel count, in bytes 288 to 291, is the last field to survive.
  EXPECT_EQ(read.textAreaFontSize, 88);
  EXPECT_EQ(read.closeColor, 0x00FF00);

  const ChartFileHeader empty = ChartFileHeader::Decode("");
  EXPECT_TRUE(empty.displayTitles);
  EXPECT_TRUE(empty.threeDStyle);
  EXPECT_TRUE(empty.realTimeXLabels);
  EXPECT_FALSE(empty.darvasBoxes);
  EXPECT_EQ(empty.panelCount, 0);

  SeriesFileRecord series;
  series.name = "S";
  series.weight = 4;
  series.selectable = false;
  series.paramCount = 3;
  // The cut at 630 keeps the weight at 620 but drops the selectable flag at 637 and the parameter
  // count at 640.
  const SeriesFileRecord cut = SeriesFileRecord::Decode(series.Encode().substr(0, 630));
  EXPECT_EQ(cut.name, "S");
  EXPECT_EQ(cut.weight, 4);
  EXPECT_TRUE(cut.selectable);  // its byte lies past the cut
  EXPECT_EQ(cut.paramCount, 0);

  // Each size ends on a field boundary: 292 stops before the font size, 500 takes in the font name
  // and its reserved bytes, and 508 adds the close colour and the volume colour flag. Version 10
  // has the same size as 9.
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(7), 292u);
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(8), 500u);
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(9), 508u);
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(10), 508u);
}

}  // namespace
}  // namespace plotvane
