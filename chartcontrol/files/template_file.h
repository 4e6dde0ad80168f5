// The binary template files of the chart control: their fixed-size records
// (little-endian, 201-byte text fields of 8-bit text; each laid out once, beside
// the encoder and decoder that walk the layouts), the file context that owns the
// file during one save or load, and the serializer base whose write and read
// skeletons the general and object templates fill in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "chartcontrol/files/record_layout.h"

namespace plotvane {

class ChartDocument;
class ChartPanel;
class ChartSeries;

// Every writer writes the newest version; readers accept the oldest one on.
inline constexpr std::int32_t kTemplateVersion = 10;
inline constexpr std::int32_t kOldestTemplateVersion = 7;

// The chart's display settings. Defaults are what a record holds before it is
// read, so what a short file leaves unread.
struct ChartFileHeader : FileRecord<ChartFileHeader> {
  static constexpr std::size_t kSize = 508;
  // How much of the header a file of that version holds.
  static std::size_t SizeOnDisk(std::int32_t version);

  std::string symbol;
  std::int32_t backGradientTop = 0;
  std::int32_t backGradientBottom = 0;
  std::int32_t valueViewGradientTop = 0;
  std::int32_t valueViewGradientBottom = 0;
  std::int32_t chartBackColor = 0;
  std::int32_t chartForeColor = 0;
  std::int32_t gridColor = 0;
  std::int32_t upColor = 0;
  std::int32_t downColor = 0;
  std::int32_t valuePanelColor = 0;
  bool displayTitles = true;
  bool horizontalSeparators = true;
  std::int32_t horizontalSeparatorColor = 0;
  bool threeDStyle = true;
  std::int32_t firstVisibleRecord = 0;
  std::int32_t lastVisibleRecord = 0;
  std::int32_t rightDrawingSpacePixels = 0;
  std::int32_t scaleType = 0;
  std::int32_t priceStyle = 0;
  bool xGrid = true;
  bool yGrid = true;
  std::int32_t scaleAlignment = 0;
  bool realTimeXLabels = true;
  bool darvasBoxes = false;
  std::int32_t panelCount = 0;
  std::int32_t textAreaFontSize = 88;
  std::string textAreaFontName;
  std::int32_t closeColor = 0x00FF00;
  bool useVolumeUpDownColors = false;

  friend bool operator==(const ChartFileHeader&, const ChartFileHeader&) = default;
};

struct PanelFileRecord : FileRecord<PanelFileRecord> {
  static constexpr std::size_t kSize = 24;
  double top = 0.0;     // top pixel / plot height
  double bottom = 0.0;  // bottom pixel / plot height
  std::int32_t seriesCount = 0;

  friend bool operator==(const PanelFileRecord&, const PanelFileRecord&) = default;
};

struct SeriesFileRecord : FileRecord<SeriesFileRecord> {
  static constexpr std::size_t kSize = 648;
  std::string name;
  std::string title;
  std::int32_t seriesType = 0;
  std::int32_t indicatorType = 0;
  std::string ownerName;
  bool userParams = false;
  std::int32_t style = 0;
  std::int32_t weight = 1;
  std::int32_t color = 0;
  std::int32_t upColor = 0;
  std::int32_t downColor = 0;
  bool selected = false;
  bool selectable = true;
  bool shareScale = true;
  std::int32_t paramCount = 0;
  std::int32_t recordCount = 0;

  friend bool operator==(const SeriesFileRecord&, const SeriesFileRecord&) = default;
};

struct ParamFileRecord : FileRecord<ParamFileRecord> {
  static constexpr std::size_t kSize = 224;
  std::string text;
  double dbl = 0.0;
  // Written sign-extended from 16 bits; read back as its low 16 bits.
  std::int16_t integer = 0;

  friend bool operator==(const ParamFileRecord&, const ParamFileRecord&) = default;
};

// The drawings of an object template. A text field longer than 200 bytes is cut
// when it is written.
//
// Each drawing also keeps the times of the bars its points stand on (BarTime: a
// minute the bar holds, 0 for none), so that it comes back on those bars when a
// later session's chart numbers them otherwise. They lie in bytes that the
// records had spare: files written without them hold zeros there, and a reader
// that knows nothing of them passes over them, so the files of either kind load
// in both, by record number where no time is kept.
struct TextFileRecord : FileRecord<TextFileRecord> {
  static constexpr std::size_t kSize = 464;
  std::string key;
  std::string text;
  std::int32_t color = 0;
  std::int32_t fontSize = 12;
  std::int32_t dragStartX = 0;
  std::int32_t dragStartY = 0;
  double startRecord = 0.0;
  double startValue = 0.0;
  double endRecord = 0.0;
  double endValue = 0.0;
  bool selectable = true;
  bool selected = false;
  std::int32_t zOrder = 1;
  std::int32_t startBarTime = 0;
  std::int32_t endBarTime = 0;  // in two halves

  friend bool operator==(const TextFileRecord&, const TextFileRecord&) = default;
};

struct SymbolFileRecord : FileRecord<SymbolFileRecord> {
  static constexpr std::size_t kSize = 864;
  std::string typeName;
  std::string key;
  std::string hoverText;
  std::string fileName;
  std::int32_t color = 0;
  std::int32_t attribute1 = 0;
  std::int32_t attribute3 = 0;
  std::int32_t attribute2 = 1;
  double record1 = 0.0;
  double value1 = 0.0;
  double record2 = 0.0;
  double value2 = 0.0;
  bool selectable = true;
  bool selected = false;
  bool shown = true;
  std::int32_t zOrder = 0;
  std::int32_t barTime1 = 0;  // the marker's bar; its second record has none

  friend bool operator==(const SymbolFileRecord&, const SymbolFileRecord&) = default;
};

struct LineStudyFileRecord : FileRecord<LineStudyFileRecord> {
  static constexpr std::size_t kSize = 464;
  std::string typeName;
  std::string key;
  std::int32_t penStyle = 0;
  std::int32_t penWidth = 1;
  std::int32_t color = 0;
  double record1 = 0.0;
  double value1 = 0.0;
  double record2 = 0.0;
  double value2 = 0.0;
  bool selectable = true;
  bool selected = false;
  std::int32_t zOrder = 0;
  std::int32_t fillStyle = 0;
  std::int32_t barTime1 = 0;
  std::int32_t barTime2 = 0;  // in two halves

  friend bool operator==(const LineStudyFileRecord&, const LineStudyFileRecord&) = default;
};

// A series' members as its record keeps them, and back: the name, title, kind,
// owner, style, colours and flags.
void PutSeriesMembers(SeriesFileRecord& record, const ChartSeries& series);
void TakeSeriesMembers(ChartSeries& series, const SeriesFileRecord& record);

class ChartSerializer;

// Owns the file of one save or one load. A save collects the bytes and puts them
// in place of the old file only when all of them are written, so a failed save
// never destroys the previous file.
class ChartFileContext {
public:
  explicit ChartFileContext(ChartDocument& control) : m_control(control) {}
  ChartFileContext(const ChartFileContext&) = delete;
  ChartFileContext& operator=(const ChartFileContext&) = delete;

  // Runs the serializer's write and replaces the file; 1010 "IO error saving
  // file " + path when the file cannot be written. Returns 1.
  int Save(const std::string& path, ChartSerializer& serializer);
  // Runs the serializer's read over the file; 1010 "IO error loading file " +
  // path when it cannot be opened or read. Returns 1.
  int Load(const std::string& path, ChartSerializer& serializer);

  void Write(std::string_view bytes) { m_output.append(bytes); }
  void WriteInt32(std::int32_t value);
  void WriteDouble(double value);
  // Up to `size` bytes; fewer at the end of the file.
  std::string Read(std::size_t size);
  // An int32; 0 when the file ends before it.
  std::int32_t ReadInt32();
  // An int32; none when the file ends before it.
  std::optional<std::int32_t> ReadWholeInt32();
  // A double; none when the file ends before it.
  std::optional<double> ReadDouble();
  bool AtEnd();

  ChartDocument& Control() const { return m_control; }
  const std::string& Path() const { return m_path; }
  // Raises the loading error of the open file (a corrupt file is treated as an
  // unreadable one).
  [[noreturn]] void ThrowLoadingError() const;

private:
  template <std::size_t Size>
  void WriteLittleEndian(std::uint64_t bits);
  // The number of the next `Size` bytes; none when the file ends before them.
  template <std::size_t Size>
  std::optional<std::uint64_t> ReadLittleEndian();

  ChartDocument& m_control;
  std::string m_path;
  std::string m_output;
  std::ifstream m_input;
};

// The base of the template readers and writers: the write and read skeletons and
// the steps each kind of file may replace.
class ChartSerializer {
public:
  ChartSerializer(ChartDocument& control, ChartFileContext& context)
      : m_control(control), m_context(context) {}
  virtual ~ChartSerializer() = default;
  ChartSerializer(const ChartSerializer&) = delete;
  ChartSerializer& operator=(const ChartSerializer&) = delete;

  // Signature, version, header, panels. Returns 1.
  virtual int Write();
  // The read skeleton: the visible record range is the same afterwards as before.
  // A damaged file (a header or record cut short or holding what no writer
  // writes, a count below 0 or past its block, fewer panel blocks than the header
  // says, bytes after the last) gives what it holds whole before the damage,
  // and then the loading error.
  virtual int Read();

  std::int32_t Version() const { return m_version; }

protected:
  virtual void WriteSignature() {}
  virtual void WriteVersion();
  virtual void WriteHeader();
  virtual void WritePanels();
  virtual void WriteSeries(ChartPanel& panel, int panelIndex);
  // Drawings of a panel; the kinds of file that hold them write them here.
  virtual void WriteTexts(ChartPanel&) {}
  virtual void WriteSymbols(ChartPanel&) {}
  virtual void WriteLineStudies(ChartPanel&) {}
  virtual void WriteHorizontalLines(ChartPanel&) {}
  virtual void WritePanelIndex(int) {}

  virtual void ReadSignature() {}
  virtual void PrepareRead() {}
  virtual void ReadVersion();
  virtual void ReadHeader();
  virtual void ReadPanels();
  // The panel a block's series went into; null when the block ends before its
  // panel is known (the reading has stopped).
  virtual ChartPanel* ReadPanelSeries(const PanelFileRecord& record);
  virtual void ReadTexts(ChartPanel&) {}
  virtual void ReadSymbols(ChartPanel&) {}
  virtual void ReadLineStudies(ChartPanel&) {}
  virtual void ReadHorizontalLines(ChartPanel&) {}
  virtual void FinishRead(bool useHeaderRange);
  virtual ChartPanel& PanelForRead();
  virtual int HeaderPanelCount();
  virtual bool SkipPanel(const ChartPanel&) { return false; }
  virtual bool SkipSeries(const ChartSeries&) { return false; }
  // The series a series record stands for, made in the panel of that index.
  virtual ChartSeries& CreateSeries(const SeriesFileRecord& record, int panelIndex) = 0;
  virtual int SeriesCount(const ChartPanel& panel);

  // The file is damaged where nothing after can be trusted: no more is read.
  void StopReading() {
    m_damaged = true;
    m_stopped = true;
  }

  ChartDocument& m_control;
  ChartFileContext& m_context;
  ChartFileHeader m_header;
  std::int32_t m_version = 0;
  int m_panelCount = 0;
  int m_savedFirstVisible = 0;
  int m_savedLastVisible = 0;
  // The file does not hold whole what it says: the load fails once what came
  // before the damage is in the chart.
  bool m_damaged = false;
  bool m_stopped = false;
  // The header was read whole and taken into the chart.
  bool m_headerTaken = false;
};

}  // namespace plotvane
