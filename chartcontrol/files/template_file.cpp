/*
 * Turns a chart into the bytes of a template file and back, through fixed-size records laid out by
 * tables of field offsets. A save lets a serializer gather the whole file in memory before it goes
 * to disk; a load opens the file and lets the serializer draw bytes from it in the order they were
 * written. The base serializer runs signature, version, header and panel blocks, and derived
 * classes replace single steps. Its read steps share state: the version sets the header's size,
 * the header gives the panel count, and damage noted on the way becomes an error once the readable
 * part is on the chart.
 */
#include "chartcontrol/files/template_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "chartcontrol/files/chart_document.h"
#include "chartcontrol/files/file_saving.h"
#include "chartcontrol/files/kept_member.h"
#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/model/series_names.h"
#include "platform/files/file_util.h"

namespace plotvane {

namespace {

// Where the header fields that a version added begin: the header of a file of an
// older version ends there.
constexpr std::size_t kHeaderFieldsOfVersion8 = 292;
// The font name at 296 takes 201 bytes and ends at 497; the next number starts at 500, the
// following multiple of four. The value serves both as the offset of closeColor and as the header
// size of a version 8 file, so the two move together.
constexpr std::size_t kHeaderFieldsOfVersion9 = 500;

// A property kept in the header that drawing also reads through a working copy.
template <typename Field, typename Property, typename Copy>
struct KeptShownMember {
  // `field` and `member` carry the same names as in KeptMember, so PutMembers and TakeMembers
  // accept a tuple that mixes both kinds.
  Field ChartFileHeader::*field;
  Property PropertyMembers::*member;
  // The presence of this member is what takeProperties tests for, so renaming it would silently
  // leave the working copies unchanged.
  Copy WorkingCopies::*copy;
};
template <typename Field, typename Property, typename Copy>
KeptShownMember(Field ChartFileHeader::*, Property PropertyMembers::*, Copy WorkingCopies::*)
    -> KeptShownMember<Field, Property, Copy>;

// The properties of a header list into the properties and their working copies.
template <typename... Members>
void takeProperties(PropertyMembers& properties, WorkingCopies& working,
                    const ChartFileHeader& header, const std::tuple<Members...>& members) {
  // Fills the properties from each entry of either kind; the working copies follow in a second
  // pass.
  TakeMembers(properties, header, members);
  std::apply(
      [&](const auto&... m) {
        const auto takeCopy = [&](const auto& kept) {
          // For a plain KeptMember the requires test is false and the branch is dropped at compile
          // time, so such an entry changes no working copy.
          if constexpr (requires { kept.copy; }) KeepValue(working.*kept.copy, header.*kept.field);
        };
        (takeCopy(m), ...);
      },
      members);
}

// The properties the header keeps in files of every version. The colours are
// taken again once a load has made the panels' series; the record window, the
// right drawing space, the panel count and the fields later versions added are
// kept by hand, as they are held, counted or read by version.
// clang-format off
constexpr std::tuple kKeptHeaderColours{
    KeptShownMember{&ChartFileHeader::backGradientTop, &PropertyMembers::backGradientTop, &WorkingCopies::backGradientTop},
    KeptShownMember{&ChartFileHeader::backGradientBottom, &PropertyMembers::backGradientBottom, &WorkingCopies::backGradientBottom},
    KeptShownMember{&ChartFileHeader::valueViewGradientTop, &PropertyMembers::valueViewGradientTop, &WorkingCopies::valueViewGradientTop},
    KeptShownMember{&ChartFileHeader::valueViewGradientBottom, &PropertyMembers::valueViewGradientBottom, &WorkingCopies::valueViewGradientBottom},
    KeptMember{&ChartFileHeader::chartBackColor, &PropertyMembers::chartBackColor},
    KeptMember{&ChartFileHeader::chartForeColor, &PropertyMembers::chartForeColor},
    KeptMember{&ChartFileHeader::gridColor, &PropertyMembers::gridColor},
    KeptMember{&ChartFileHeader::upColor, &PropertyMembers::upColor},
    KeptMember{&ChartFileHeader::downColor, &PropertyMembers::downColor},
};

constexpr std::tuple kKeptHeaderSettings{
    KeptMember{&ChartFileHeader::valuePanelColor, &PropertyMembers::valuePanelColor},
    KeptShownMember{&ChartFileHeader::displayTitles, &PropertyMembers::displayTitles, &WorkingCopies::displayTitles},
    KeptShownMember{&ChartFileHeader::horizontalSeparators, &PropertyMembers::horizontalSeparators, &WorkingCopies::horizontalSeparators},
    KeptShownMember{&ChartFileHeader::horizontalSeparatorColor, &PropertyMembers::horizontalSeparatorColor, &WorkingCopies::horizontalSeparatorColor},
    KeptShownMember{&ChartFileHeader::threeDStyle, &PropertyMembers::threeDStyle, &WorkingCopies::threeDStyle},
    KeptMember{&ChartFileHeader::scaleType, &PropertyMembers::scaleType},
    KeptShownMember{&ChartFileHeader::priceStyle, &PropertyMembers::priceStyle, &WorkingCopies::priceStyle},
    KeptShownMember{&ChartFileHeader::xGrid, &PropertyMembers::xGrid, &WorkingCopies::xGrid},
    KeptShownMember{&ChartFileHeader::yGrid, &PropertyMembers::yGrid, &WorkingCopies::yGrid},
    KeptMember{&ChartFileHeader::scaleAlignment, &PropertyMembers::scaleAlignment},
    KeptShownMember{&ChartFileHeader::realTimeXLabels, &PropertyMembers::realTimeXLabels, &WorkingCopies::realTimeXLabels},
    KeptMember{&ChartFileHeader::darvasBoxes, &PropertyMembers::darvasBoxes},
};

// The members of a series its record keeps; the name goes through the series'
// rename, and the counts are the series' own.
constexpr std::tuple kKeptSeriesMembers{
    KeptMember{&SeriesFileRecord::title, &ChartSeries::m_title},
    KeptMember{&SeriesFileRecord::seriesType, &ChartSeries::m_type},
    KeptMember{&SeriesFileRecord::indicatorType, &ChartSeries::m_indicatorType},
    KeptMember{&SeriesFileRecord::ownerName, &ChartSeries::m_ownerKey},
    KeptMember{&SeriesFileRecord::userParams, &ChartSeries::m_userParams},
    KeptMember{&SeriesFileRecord::style, &ChartSeries::m_style},
    KeptMember{&SeriesFileRecord::weight, &ChartSeries::m_weight},
    KeptMember{&SeriesFileRecord::color, &ChartSeries::m_color},
    KeptMember{&SeriesFileRecord::upColor, &ChartSeries::m_upColor},
    KeptMember{&SeriesFileRecord::downColor, &ChartSeries::m_downColor},
    KeptMember{&SeriesFileRecord::selected, &ChartSeries::m_selected},
    KeptMember{&SeriesFileRecord::selectable, &ChartSeries::m_selectable},
    KeptMember{&SeriesFileRecord::shareScale, &ChartSeries::m_shareScale},
};
// clang-format on

}  // namespace

// Fills everything but paramCount and recordCount, which the caller has to set, as WriteSeries
// does.
void PutSeriesMembers(SeriesFileRecord& record, const ChartSeries& series) {
  record.name = series.m_name;
  PutMembers(record, series, kKeptSeriesMembers);
}

// The rename runs first, so the members taken after it end with the record's values whatever the
// rename itself changes.
void TakeSeriesMembers(ChartSeries& series, const SeriesFileRecord& record) {
  series.Rename(record.name);
  TakeMembers(series, record, kKeptSeriesMembers);
}

// ---------------------------------------------------------------------------
// The layouts of the records, a field a line

// clang-format off
template <>
struct RecordLayout<ChartFileHeader> {
  using R = ChartFileHeader;
  // Numbers lie at multiples of four, with unused bytes where a text or flag ends short of one:
  // the symbol fills bytes 0 to 200, so 201 to 203 stay zero and the first colour is at 204. Files
  // already written depend on these offsets, so a new field has to go into free space or after the
  // last one.
  static constexpr std::tuple kFields{
      TextField{0, &R::symbol},
      Int32Field{204, &R::backGradientTop},
      Int32Field{208, &R::backGradientBottom},
      Int32Field{212, &R::valueViewGradientTop},
      Int32Field{216, &R::valueViewGradientBottom},
      Int32Field{220, &R::chartBackColor},
      Int32Field{224, &R::chartForeColor},
      Int32Field{228, &R::gridColor},
      Int32Field{232, &R::upColor},
      Int32Field{236, &R::downColor},
      Int32Field{240, &R::valuePanelColor},
      FlagField{244, &R::displayTitles},
      FlagField{245, &R::horizontalSeparators},
      Int32Field{248, &R::horizontalSeparatorColor},
      FlagField{252, &R::threeDStyle},
      Int32Field{256, &R::firstVisibleRecord},
      Int32Field{260, &R::lastVisibleRecord},
      Int32Field{264, &R::rightDrawingSpacePixels},
      Int32Field{268, &R::scaleType},
      Int32Field{272, &R::priceStyle},
      FlagField{276, &R::xGrid},
      FlagField{277, &R::yGrid},
      Int32Field{280, &R::scaleAlignment},
      FlagField{284, &R::realTimeXLabels},
      FlagField{285, &R::darvasBoxes},
      Int32Field{288, &R::panelCount},
      Int32Field{kHeaderFieldsOfVersion8, &R::textAreaFontSize},
      TextField{296, &R::textAreaFontName},
      Int32Field{kHeaderFieldsOfVersion9, &R::closeColor},
      FlagField{504, &R::useVolumeUpDownColors},
  };
};

template <>
struct RecordLayout<PanelFileRecord> {
  using R = PanelFileRecord;
  // The top and bottom are shares of the plot height, not pixels. All three fields are numbers, so
  // Sound accepts whatever bytes stand here.
  static constexpr std::tuple kFields{
      DoubleField{0, &R::top},
      DoubleField{8, &R::bottom},
      Int32Field{16, &R::seriesCount},
  };
};

template <>
struct RecordLayout<SeriesFileRecord> {
  using R = SeriesFileRecord;
  // Texts need no alignment, so the title follows the name directly at 201 and ends at 402, two
  // bytes before the next number. paramCount says how many ParamFileRecords follow this record in
  // the file.
  static constexpr std::tuple kFields{
      TextField{0, &R::name},
      TextField{201, &R::title},
      Int32Field{404, &R::seriesType},
      Int32Field{408, &R::indicatorType},
      TextField{412, &R::ownerName},
      FlagField{613, &R::userParams},
      Int32Field{616, &R::style},
      Int32Field{620, &R::weight},
      Int32Field{624, &R::color},
      Int32Field{628, &R::upColor},
      Int32Field{632, &R::downColor},
      FlagField{636, &R::selected},
      FlagField{637, &R::selectable},
      FlagField{638, &R::shareScale},
      Int32Field{640, &R::paramCount},
      Int32Field{644, &R::recordCount},
  };
};

template <>
struct RecordLayout<ParamFileRecord> {
  using R = ParamFileRecord;
  // The text ends at 201 and the double starts at 208, a multiple of eight. The 16-bit integer
  // takes four bytes, 216 to 219.
  static constexpr std::tuple kFields{
      TextField{0, &R::text},
      DoubleField{208, &R::dbl},
      Int16In32Field{216, &R::integer},
  };
};

template <>
struct RecordLayout<TextFileRecord> {
  using R = TextFileRecord;
  // endBarTime is split between two gaps of two bytes, after the text at 402 and after the flags
  // at 458. A value of 0x12345678 puts 0x5678 at 402 and 0x1234 at 458. Each half leaves the other
  // alone when read, so both entries are needed to get the number back.
  static constexpr std::tuple kFields{
      TextField{0, &R::key},
      TextField{201, &R::text},
      Int32HalfField{402, &R::endBarTime, false},
      Int32Field{404, &R::color},
      Int32Field{408, &R::fontSize},
      Int32Field{412, &R::dragStartX},
      Int32Field{416, &R::dragStartY},
      Int32Field{420, &R::startBarTime},
      DoubleField{424, &R::startRecord},
      DoubleField{432, &R::startValue},
      DoubleField{440, &R::endRecord},
      DoubleField{448, &R::endValue},
      FlagField{456, &R::selectable},
      FlagField{457, &R::selected},
      Int32HalfField{458, &R::endBarTime, true},
      Int32Field{460, &R::zOrder},
  };
};

template <>
struct RecordLayout<SymbolFileRecord> {
  using R = SymbolFileRecord;
  // Four texts of 201 bytes end exactly at 804, so the colour follows without a gap. attribute3
  // lies before attribute2 in the file; swapping the offsets would exchange the two values in
  // files already saved. The record holds a time for the first point only.
  static constexpr std::tuple kFields{
      TextField{0, &R::typeName},
      TextField{201, &R::key},
      TextField{402, &R::hoverText},
      TextField{603, &R::fileName},
      Int32Field{804, &R::color},
      Int32Field{808, &R::attribute1},
      Int32Field{812, &R::attribute3},
      Int32Field{816, &R::attribute2},
      Int32Field{820, &R::barTime1},
      DoubleField{824, &R::record1},
      DoubleField{832, &R::value1},
      DoubleField{840, &R::record2},
      DoubleField{848, &R::value2},
      FlagField{856, &R::selectable},
      FlagField{857, &R::selected},
      FlagField{858, &R::shown},
      Int32Field{860, &R::zOrder},
  };
};

template <>
struct RecordLayout<LineStudyFileRecord> {
  using R = LineStudyFileRecord;
  // barTime2 is split into halves at 402 and 450, as the end time of a text is, while barTime1 is
  // a whole number at the end, at 460.
  static constexpr std::tuple kFields{
      TextField{0, &R::typeName},
      TextField{201, &R::key},
      Int32HalfField{402, &R::barTime2, false},
      Int32Field{404, &R::penStyle},
      Int32Field{408, &R::penWidth},
      Int32Field{412, &R::color},
      DoubleField{416, &R::record1},
      DoubleField{424, &R::value1},
      DoubleField{432, &R::record2},
      DoubleField{440, &R::value2},
      FlagField{448, &R::selectable},
      FlagField{449, &R::selected},
      Int32HalfField{450, &R::barTime2, true},
      Int32Field{452, &R::zOrder},
      Int32Field{456, &R::fillStyle},
      Int32Field{460, &R::barTime1},
  };
};

// clang-format on

template <typename Record>
std::string FileRecord<Record>::Encode() const {
  static constexpr auto& kFields = RecordLayout<Record>::kFields;
  // A table entry that overlaps the one before it, is out of order or runs past kSize fails to
  // compile. In the header, for example, the symbol ends at 201 and the next offset, 204, passes.
  static_assert(FieldsFitInOrder(Record::kSize, kFields));
  const auto& record = static_cast<const Record&>(*this);
  // The zeros matter beyond the gaps: a text field copies its text and one zero byte and leaves
  // its remaining bytes alone, and Sound later demands that they be zero.
  std::array<std::uint8_t, Record::kSize> bytes{};
  std::apply([&](const auto&... field) { (field.put(bytes.data(), record), ...); }, kFields);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

namespace {

// The bytes given over the bytes of a default record.
template <typename Record>
std::array<std::uint8_t, Record::kSize> imageOver(std::string_view bytes) {
  // Encoded once for each record type and kept, since every Decode and Sound starts from it.
  static const std::string defaults = Record{}.Encode();
  std::array<std::uint8_t, Record::kSize> image;
  // Encode returns exactly kSize bytes, so this fills the whole uninitialized array.
  std::memcpy(image.data(), defaults.data(), image.size());
  // Bytes beyond kSize are ignored, and a short input leaves the defaults behind it: a version 7
  // header gives 292 bytes, so the fields from 292 on keep their default values.
  std::memcpy(image.data(), bytes.data(), std::min(bytes.size(), image.size()));
  return image;
}

}  // namespace

// Tests the fields in table order and stops at the first bad one. Only flags and texts can fail,
// so a true result says nothing about the range of the numbers.
template <typename Record>
bool FileRecord<Record>::Sound(std::string_view bytes) {
  const std::array<std::uint8_t, Record::kSize> image = imageOver<Record>(bytes);
  return std::apply([&](const auto&... field) { return (field.sound(image.data()) && ...); },
                    RecordLayout<Record>::kFields);
}

// Checks nothing itself: a flag byte of 7 becomes true, and a text without a zero is cut at 200
// bytes. A caller that must refuse such bytes asks Sound first, as ReadHeader does.
template <typename Record>
Record FileRecord<Record>::Decode(std::string_view bytes) {
  const std::array<std::uint8_t, Record::kSize> image = imageOver<Record>(bytes);
  Record record;
  std::apply([&](const auto&... field) { (field.get(image.data(), record), ...); },
             RecordLayout<Record>::kFields);
  return record;
}

// The member templates are defined in this source file, so a new record type needs its own line
// here, after its layout, or other sources that use it will not link.
template struct FileRecord<ChartFileHeader>;
template struct FileRecord<PanelFileRecord>;
template struct FileRecord<SeriesFileRecord>;
template struct FileRecord<ParamFileRecord>;
template struct FileRecord<TextFileRecord>;
template struct FileRecord<SymbolFileRecord>;
template struct FileRecord<LineStudyFileRecord>;

void CopyNameField(std::span<std::uint8_t, kNameFieldSize> field, std::string_view text) {
  // A text of 250 bytes is cut to 200, which puts the closing zero at index 200, the last byte of
  // the field.
  const std::size_t length = std::min(text.size(), kNameFieldTextMax);
  std::memcpy(field.data(), text.data(), length);
  field[length] = 0;
}

// Clears all 201 bytes, including those behind the terminator that CopyNameField leaves as they
// were.
void ClearNameField(std::span<std::uint8_t, kNameFieldSize> field) {
  std::fill(field.begin(), field.end(), std::uint8_t{0});
}

// Versions 9 and later share the full size, although ReadHeader takes the flag at 504 only from
// version 10 on.
std::size_t ChartFileHeader::SizeOnDisk(std::int32_t version) {
  if (version <= 7) return kHeaderFieldsOfVersion8;
  if (version == 8) return kHeaderFieldsOfVersion9;
  return kSize;
}

// ---------------------------------------------------------------------------
// The file context

int ChartFileContext::Save(const std::string& path, ChartSerializer& serializer) {
  m_path = path;
  // A serializer that threw during an earlier save skips the clearing below, so its partial output
  // may still be here.
  m_output.clear();
  serializer.Write();
  // The disk is first touched here, after Write has returned, so an error thrown while the chart
  // is being written leaves the existing file alone.
  const std::optional<std::string> reason = SaveFileBytes(path, m_output);
  // Comes before the error is thrown, so a failed save does not hold on to the bytes.
  m_output.clear();
  if (reason)
    m_control.ThrowControlError(control_error::kFileIoNumber, IoErrorSavingText(path, *reason));
  return 1;
}

int ChartFileContext::Load(const std::string& path, ChartSerializer& serializer) {
  // Set before the first check, because ThrowLoadingError names this path in its text.
  m_path = path;
  // Only a regular file is read: a folder or a device could block or never end.
  if (path.empty() || !platform::fileExists(std::filesystem::path(path))) ThrowLoadingError();
  m_input.open(std::filesystem::path(path), std::ios::binary);
  if (!m_input) ThrowLoadingError();
  // Closes the file when Read throws as well as when it returns; a stream still open would make
  // the open of the next load fail.
  struct CloseOnExit {
    std::ifstream& file;
    ~CloseOnExit() { file.close(); }
  } close{m_input};
  serializer.Read();
  return 1;
}

// Returns up to `size` bytes and fewer at the end of the file: asked for 20 with 12 left, it gives
// 12, and after that an empty string. Callers compare the length to find a cut record.
std::string ChartFileContext::Read(std::size_t size) {
  std::string bytes(size, '\0');
  if (!m_input.is_open() || size == 0) return {};
  m_input.read(bytes.data(), static_cast<std::streamsize>(size));
  // Only a failure of the stream itself is an error here; running out of bytes is handled below.
  if (m_input.bad()) ThrowLoadingError();
  bytes.resize(static_cast<std::size_t>(m_input.gcount()));
  // The end of the file is no error: what is missing reads as its defaults.
  if (m_input.eof()) m_input.clear(std::ios::eofbit);
  return bytes;
}

// Goes through single bytes, so the file is the same whatever the byte order of the machine.
template <std::size_t Size>
void ChartFileContext::WriteLittleEndian(std::uint64_t bits) {
  std::array<std::uint8_t, Size> bytes;
  PutLittleEndian<Size>(bytes.data(), bits);
  Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), Size));
}

void ChartFileContext::WriteInt32(std::int32_t value) {
  WriteLittleEndian<4>(static_cast<std::uint32_t>(value));
}

void ChartFileContext::WriteDouble(double value) {
  WriteLittleEndian<8>(std::bit_cast<std::uint64_t>(value));
}

// A number cut by the end of the file gives nothing, and its leftover bytes are consumed all the
// same.
template <std::size_t Size>
std::optional<std::uint64_t> ChartFileContext::ReadLittleEndian() {
  const std::string bytes = Read(Size);
  if (bytes.size() < Size) return std::nullopt;
  return LittleEndianAt<Size>(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// A number that is missing or cut reads as 0; a caller that has to tell this from a stored 0 needs
// ReadWholeInt32.
std::int32_t ChartFileContext::ReadInt32() { return ReadWholeInt32().value_or(0); }

std::optional<std::int32_t> ChartFileContext::ReadWholeInt32() {
  const std::optional<std::uint64_t> bits = ReadLittleEndian<4>();
  if (!bits) return std::nullopt;
  // The narrowing brings the sign back: 0xFFFFFFFF becomes -1.
  return static_cast<std::int32_t>(*bits);
}

// Any bit pattern is accepted, including infinities and values that are no number, so the caller
// has to test for those.
std::optional<double> ChartFileContext::ReadDouble() {
  const std::optional<std::uint64_t> bits = ReadLittleEndian<8>();
  if (!bits) return std::nullopt;
  return std::bit_cast<double>(*bits);
}

// Looks at the next byte without taking it. Without an open file the answer is true, so loops that
// wait for the end stop.
bool ChartFileContext::AtEnd() {
  if (!m_input.is_open()) return true;
  return m_input.peek() == std::ifstream::traits_type::eof();
}

void ChartFileContext::ThrowLoadingError() const {
  m_control.ThrowControlError(control_error::kFileIoNumber, IoErrorLoadingText(m_path));
}

// ---------------------------------------------------------------------------
// The serializer skeletons

int ChartSerializer::Write() {
  // Read takes the parts back in this same order, so a change here needs its counterpart there.
  WriteSignature();
  WriteVersion();
  WriteHeader();
  WritePanels();
  return 1;
}

void ChartSerializer::WriteVersion() { m_context.WriteInt32(kTemplateVersion); }

void ChartSerializer::WriteHeader() {
  const PropertyMembers& p = m_control.State().m_props;
  ChartFileHeader h;
  // Stored for the record, but ReadHeader does not take it back: the chart keeps its own symbol.
  h.symbol = p.symbol;
  PutMembers(h, p, kKeptHeaderColours);
  PutMembers(h, p, kKeptHeaderSettings);
  // The record window as the chart keeps it: the first visible record from 0 and
  // the end of the window, exclusive.
  h.firstVisibleRecord = m_control.State().m_firstVisible;
  h.lastVisibleRecord = m_control.State().m_lastVisible;
  h.rightDrawingSpacePixels = m_control.State().RightDrawingSpacePixels;
  // Has to equal the number of blocks WritePanels lets through, since ReadPanels trusts it: too
  // high a count runs into the end of the file, too low a one leaves bytes over, and both mark the
  // file as damaged.
  h.panelCount = HeaderPanelCount();
  h.textAreaFontSize = p.textAreaFontSize;
  h.textAreaFontName = p.textAreaFontName;
  h.closeColor = m_control.PriceColor();
  h.useVolumeUpDownColors = p.useVolumeUpDownColors;
  m_context.Write(h.Encode());
}

void ChartSerializer::WritePanels() {
  const int visible = m_control.VisiblePanelCount();
  const int plotHeight = m_control.State().m_plotHeight;
  // Both limits are needed, as the visible count is not taken to be within the panels held.
  for (int i = 0; i < visible && i < static_cast<int>(m_control.State().m_panels.size()); ++i) {
    ChartPanel& panel = *m_control.State().m_panels[static_cast<std::size_t>(i)];
    if (SkipPanel(panel)) continue;
    PanelFileRecord record;
    // Without a laid-out plot the record keeps its default edges, which avoids dividing by zero.
    // Otherwise the edges are shares: with a plot height of 600, a bottom at 600 is stored as 1.
    if (plotHeight > 0) {
      record.top = panel.m_top / plotHeight;
      record.bottom = panel.m_bottom / plotHeight;
    }
    // Written ahead of the series, so it must agree with what SkipSeries lets through in
    // WriteSeries.
    record.seriesCount = SeriesCount(panel);
    m_context.Write(record.Encode());
    // Passes the panel's index on the chart, not the block's number: if panel 1 is skipped, the
    // blocks of panels 0 and 2 pass 0 and 2.
    WriteSeries(panel, i);
    WriteTexts(panel);
    WriteSymbols(panel);
    WriteLineStudies(panel);
    WriteHorizontalLines(panel);
  }
}

void ChartSerializer::WriteSeries(ChartPanel& panel, int panelIndex) {
  WritePanelIndex(panelIndex);
  const std::string& symbol = m_control.State().m_props.symbol;
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    const ChartSeries& series = *panel.SeriesAt(i);
    if (SkipSeries(series)) continue;
    SeriesFileRecord record;
    PutSeriesMembers(record, series);
    // A series that is no indicator writes no parameters, and an indicator at most
    // kIndicatorParamSlots of them. The same number goes into the record and bounds the loop
    // below, so the count and the records that follow agree.
    const int params = series.IsIndicator() ? std::min(static_cast<int>(series.m_paramTexts.size()),
                                                       kIndicatorParamSlots)
                                            : 0;
    record.paramCount = params;
    record.recordCount = series.RecordCount();
    m_context.Write(record.Encode());
    for (int k = 0; k < params; ++k) {
      const auto slot = static_cast<std::size_t>(k);
      ParamFileRecord param;
      param.text = series.m_paramTexts[slot];
      // The chart's own symbol is stored as a word that binds to whatever symbol
      // the chart has when the file is read.
      if (!symbol.empty() && NameEquals(param.text, symbol)) param.text = "GROUP";
      // The lists of numbers may be shorter than the list of texts; a slot they lack keeps the
      // record's default, so each parameter still fills one whole record.
      if (slot < series.m_paramDoubles.size()) param.dbl = series.m_paramDoubles[slot];
      if (slot < series.m_paramInts.size()) param.integer = series.m_paramInts[slot];
      m_context.Write(param.Encode());
    }
  }
}

int ChartSerializer::Read() {
  // Taken before ReadHeader replaces the window, for the step below that puts it back and for a
  // FinishRead that does not use the header's range.
  m_savedFirstVisible = m_control.State().m_firstVisible;
  m_savedLastVisible = m_control.State().m_lastVisible;
  PrepareRead();
  ReadSignature();
  ReadVersion();
  ReadHeader();
  // ReadHeader has just set the window of the file. The chart's own stands while the panels are
  // read, and FinishRead(true) then sets the file's window again.
  m_control.RestoreRecordWindow(m_savedFirstVisible, m_savedLastVisible);
  ReadPanels();
  FinishRead(true);

  // A header the file does not hold whole gives the chart none of its colours.
  if (m_headerTaken) {
    PropertyMembers p = m_control.State().m_props;
    WorkingCopies w = m_control.State().m_working;
    takeProperties(p, w, m_header, kKeptHeaderColours);
    m_control.RestoreProperties(std::move(p), std::move(w));
    // The name is built from the chart's own symbol, not the one in the file: a chart of "ABC" has
    // the series "ABC.close" coloured.
    m_control.SetSeriesColor(m_control.State().m_props.symbol + ".close", m_header.closeColor);
  }
  // Thrown last, so the chart is already laid out with everything read before the damage.
  if (m_damaged) m_context.ThrowLoadingError();
  return 1;
}

void ChartSerializer::ReadVersion() {
  // Kept for ReadHeader, which uses it to choose the header's size and the fields it takes.
  m_version = m_context.ReadInt32();
  // Nothing says how a newer file is laid out, so it is refused like an older one.
  if (m_version < kOldestTemplateVersion || m_version > kTemplateVersion) {
    m_control.ThrowControlError(control_error::kFileVersion);
  }
}

void ChartSerializer::ReadHeader() {
  const std::size_t size = ChartFileHeader::SizeOnDisk(m_version);
  const std::string bytes = m_context.Read(size);
  // A header cut short, or one whose flags and texts are not such as a writer
  // writes, is not taken: the chart keeps its own settings.
  if (bytes.size() < size || !ChartFileHeader::Sound(bytes)) {
    // Also keeps ReadPanels from reading any block, as its loop runs only while the reading has
    // not stopped.
    StopReading();
    return;
  }
  m_header = ChartFileHeader::Decode(bytes);
  m_headerTaken = true;
  const ChartFileHeader& h = m_header;
  // The changes are made on copies and handed over together through RestoreProperties; fields the
  // file does not keep carry the chart's present values.
  PropertyMembers p = m_control.State().m_props;
  WorkingCopies w = m_control.State().m_working;
  takeProperties(p, w, h, kKeptHeaderColours);
  takeProperties(p, w, h, kKeptHeaderSettings);
  // An older header ends before these fields, and taking them would replace the chart's font with
  // defaults. For the size, a stored 60 becomes 160, while 72 stays 72.
  if (m_version >= 8) {
    // As the property does: sizes below 7.2 points are taken as 10 points more.
    const std::int32_t size =
        h.textAreaFontSize < 72 ? h.textAreaFontSize + 100 : h.textAreaFontSize;
    p.textAreaFontSize = w.textAreaFontSize = size;
    p.textAreaFontName = w.textAreaFontName = h.textAreaFontName;
  }
  // A version 9 header is read to the same length, but its byte for this flag is not taken, and
  // the chart's setting stays.
  if (m_version >= 10) {
    p.useVolumeUpDownColors = w.useVolumeUpDownColors = h.useVolumeUpDownColors;
  }
  // Has to be read before the next statement moves `w` away.
  const bool standardStyle = w.priceStyle == typelib::psStandard;
  m_control.RestoreProperties(std::move(p), std::move(w));
  if (standardStyle) m_control.ClearPriceStyleX();
  m_control.RestoreRecordWindow(h.firstVisibleRecord, h.lastVisibleRecord);
  m_control.RestoreRightDrawingSpace(h.rightDrawingSpacePixels);
  if (m_version >= 9) m_control.RestorePriceColor(h.closeColor);
  // At most one block per panel of the chart; no writer writes more, or fewer
  // than none.
  if (h.panelCount < 0 || h.panelCount > kPanelCount) m_damaged = true;
  // A count of -3 gives no blocks and one above the limit gives kPanelCount of them; the mark set
  // above still brings the error at the end of Read.
  m_panelCount = std::clamp(h.panelCount, 0, kPanelCount);
}

void ChartSerializer::ReadPanels() {
  for (int i = 0; i < m_panelCount && !m_stopped; ++i) {
    const std::string bytes = m_context.Read(PanelFileRecord::kSize);
    // The file ends before a block the header counts, or inside its record.
    if (bytes.size() < PanelFileRecord::kSize) {
      StopReading();
      break;
    }
    // Decoded without asking Sound, because a panel record has only numbers and no bytes could
    // fail the test.
    ChartPanel* panel = ReadPanelSeries(PanelFileRecord::Decode(bytes));
    // A null panel ends the loop without marking damage itself; if the reading was not stopped,
    // the test after the loop still finds leftover bytes.
    if (panel == nullptr) break;
    panel->Attach(&m_control);
    // The four blocks come in the order WritePanels writes them. Nothing in the file names a
    // block's kind, so its place alone tells what its records are.
    ReadTexts(*panel);
    ReadSymbols(*panel);
    ReadLineStudies(*panel);
    ReadHorizontalLines(*panel);
  }
  // Nothing follows the last block.
  if (!m_stopped && !m_context.AtEnd()) m_damaged = true;
}

// Ignores the record and gives a new panel without reading any series; a serializer whose blocks
// hold series has to replace this step.
ChartPanel* ChartSerializer::ReadPanelSeries(const PanelFileRecord&) { return &PanelForRead(); }

void ChartSerializer::FinishRead(bool useHeaderRange) {
  m_control.Relayout();
  if (useHeaderRange) {
    m_control.RestoreRecordWindow(m_header.firstVisibleRecord, m_header.lastVisibleRecord);
  } else {
    // Returns to the window saved when Read began, for files that bring no record range of their
    // own.
    m_control.RestoreRecordWindow(m_savedFirstVisible, m_savedLastVisible);
  }
  // Follows both ways of setting the window, so this step and the drawing after it work with the
  // window that was chosen.
  m_control.KeepWindowInOrder();
  m_control.FitValueScaleWidth();
  m_control.UpdateChart(false);
  // Comes last, so that it also covers whatever the steps above have marked as changed.
  m_control.ClearChanged();
}

ChartPanel& ChartSerializer::PanelForRead() {
  // Gives the index of the new panel, or a negative number when none could be added; that case
  // must throw before the index is used below.
  const int added = m_control.AddChartPanel();
  if (added < 0) m_control.ThrowControlError(control_error::kTooManyPanels);
  return *m_control.State().m_panels[static_cast<std::size_t>(added)];
}

// Counts every visible panel, so a serializer whose SkipPanel leaves some out has to replace this
// too.
int ChartSerializer::HeaderPanelCount() { return m_control.VisiblePanelCount(); }

// Counts every series of the panel; it has to be replaced together with SkipSeries, or the panel
// record promises series that are not written.
int ChartSerializer::SeriesCount(const ChartPanel& panel) { return panel.SeriesCount(); }

}  // namespace plotvane
