// The fixed-size records of the template files: their sizes, the byte offsets of
// their fields, the text fields, and what a record read short keeps.
#include "chartcontrol/files/template_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace plotvane {
namespace {

// Builds the value from four bytes, lowest first, so the result does not depend on the byte order
// of the host: 12 AB 00 00 gives 0x0000AB12. Each char passes through uint8_t before it is
// widened, because a negative char would otherwise spread one bits over the higher bytes. An
// offset whose four bytes run past the end makes at() throw.
std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.at(offset + i))) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

TEST(TemplateFileTest, NameFieldsHoldAtMost200BytesAndAZero) {
  struct Case {
    std::size_t length;
    std::size_t stored;
  };
  // The cases stand on both sides of the limit: 200 characters fit whole, while 201 and 250 are
  // both cut to 200.
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{200, 200}, Case{201, 200}, Case{250, 200}}) {
    std::array<std::uint8_t, kNameFieldSize> field;
    // The filler is neither 'n' nor zero, so a zero found after the text must have been written by
    // the copy.
    field.fill(0xEE);
    CopyNameField(field, std::string(c.length, 'n'));
    for (std::size_t i = 0; i < c.stored; ++i) ASSERT_EQ(field[i], 'n') << c.length;
    // For a full name this reads index 200, so the field needs at least 201 elements.
    EXPECT_EQ(field[c.stored], 0) << c.length;

    SeriesFileRecord record;
    record.name = std::string(c.length, 'n');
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
  // 410 bytes overwrite both texts and go on past offset 404, where the series type starts, so
  // neither text has a zero left to stop at.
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
  // An assertion rather than an expectation, since the checks below index into these 508 bytes.
  ASSERT_EQ(h.size(), 508u);
  // The length is given explicitly because a string built from the bare literal would stop before
  // the zero.
  EXPECT_EQ(h.substr(0, 3), std::string("ES\0", 3));
  EXPECT_EQ(int32At(h, 204), 0x010203);
  EXPECT_EQ(h[244], 0);
  EXPECT_EQ(h[245], 1);  // horizontal separators by default
  EXPECT_EQ(int32At(h, 256), 7);
  EXPECT_EQ(int32At(h, 260), 42);
  EXPECT_EQ(int32At(h, 288), 3);
  EXPECT_EQ(int32At(h, 292), 95);
  EXPECT_EQ(h.substr(296, 6), std::string("Arial\0", 6));
  EXPECT_EQ(int32At(h, 500), 0x00AB12);
  EXPECT_EQ(h[504], 1);
  // The gaps follow from the layout. A text takes 201 bytes, so the one at 296 ends before 497 and
  // three bytes fill up to the colour at 500; three more follow the flag at 504 and end the record
  // at 508.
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
  EXPECT_EQ(int32At(p, 16), 2);
  const PanelFileRecord back = PanelFileRecord::Decode(p);
  // 0.25 and 0.5 are exact in binary, so plain equality is right here.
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

// The stored integer takes four bytes, but only the lower two count. The bytes 34 12 07 00 form
// 0x00071234, and the 7 is dropped.
TEST(TemplateFileTest, ParameterIntegerReadsBackAsItsLow16Bits) {
  std::string bytes = ParamFileRecord().Encode();
  bytes[216] = '\x34';
  bytes[217] = '\x12';
  bytes[218] = '\x07';  // high bits a writer never sets
  bytes[219] = '\x00';
  EXPECT_EQ(ParamFileRecord::Decode(bytes).integer, 0x1234);
  // The 07 from above is still in place, so the four bytes form 0x0007FFFF. Its low half, 0xFFFF,
  // reads as a signed 16-bit -1 although the whole number is positive.
  bytes[216] = '\xFF';
  bytes[217] = '\xFF';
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
  // The panel count lies at 288 to 291, just inside the cut. The font size starts at 292, so the
  // 120 written is lost and the default 88 stays.
  EXPECT_EQ(read.symbol, "NQ");
  EXPECT_FALSE(read.displayTitles);
  EXPECT_EQ(read.panelCount, 4);
  EXPECT_EQ(read.textAreaFontSize, 88);
  EXPECT_EQ(read.closeColor, 0x00FF00);

  // Empty input is no error; it yields a record made of defaults.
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
  // The cut at 630 falls after the weight at 620 to 623 and before the selectable flag at 637 and
  // the parameter count at 640.
  const SeriesFileRecord cut = SeriesFileRecord::Decode(series.Encode().substr(0, 630));
  EXPECT_EQ(cut.name, "S");
  EXPECT_EQ(cut.weight, 4);
  EXPECT_TRUE(cut.selectable);  // its byte lies past the cut
  EXPECT_EQ(cut.paramCount, 0);

  // Version 8 adds the text area font, 292 to 500, and version 9 the close colour and volume flag,
  // 500 to 508. Version 10 keeps the size of 9.
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(7), 292u);
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(8), 500u);
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(9), 508u);
  EXPECT_EQ(ChartFileHeader::SizeOnDisk(10), 508u);
}

}  // namespace
}  // namespace plotvane
