#include "chartcontrol/files/template_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/files/file_saving.h"
#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/model/series_names.h"
#include "platform/files/file_util.h"

namespace plotvane {

namespace {

// A record's bytes, filled field by field at the offsets of the file layout.
template <std::size_t Size>
class RecordBytes {
public:
  RecordBytes() { m_bytes.fill(0); }
  // The default image overwritten by the bytes given (at most the record's size).
  explicit RecordBytes(const RecordBytes& defaults, std::string_view bytes)
      : m_bytes(defaults.m_bytes) {
    std::memcpy(m_bytes.data(), bytes.data(), std::min(bytes.size(), Size));
  }

  void putInt32(std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
      m_bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
  }
  std::int32_t int32At(std::size_t offset) const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      bits |= static_cast<std::uint32_t>(m_bytes[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
  }
  void putDouble(std::size_t offset, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < 8; ++i) {
      m_bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
  }
  double doubleAt(std::size_t offset) const {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      bits |= static_cast<std::uint64_t>(m_bytes[offset + i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
  }
  void putBool(std::size_t offset, bool value) { m_bytes[offset] = value ? 1 : 0; }
  bool boolAt(std::size_t offset) const { return m_bytes[offset] != 0; }
  void putText(std::size_t offset, std::string_view text) { CopyNameField(field(offset), text); }
  // The text up to its zero byte, and never more than 200 bytes.
  std::string textAt(std::size_t offset) const {
    const auto* begin = reinterpret_cast<const char*>(m_bytes.data() + offset);
    std::size_t length = 0;
    while (length < kNameFieldTextMax && begin[length] != '\0') ++length;
    return std::string(begin, length);
  }

  std::string str() const {
    return std::string(reinterpret_cast<const char*>(m_bytes.data()), Size);
  }

private:
  std::span<std::uint8_t, kNameFieldSize> field(std::size_t offset) {
    return std::span<std::uint8_t, kNameFieldSize>(m_bytes.data() + offset, kNameFieldSize);
  }

  std::array<std::uint8_t, Size> m_bytes;
};

// Decodes over the encoded defaults of the record type, so that a short read
// leaves the unread part at its defaults.
template <typename Record, typename Fill>
Record decodeOverDefaults(std::string_view bytes, Fill fill) {
  static const std::string defaults = Record{}.Encode();
  RecordBytes<Record::kSize> image(RecordBytes<Record::kSize>(), defaults);
  return fill(RecordBytes<Record::kSize>(image, bytes));
}

}  // namespace

void CopyNameField(std::span<std::uint8_t, kNameFieldSize> field, std::string_view text) {
  const std::size_t length = std::min(text.size(), kNameFieldTextMax);
  std::memcpy(field.data(), text.data(), length);
  field[length] = 0;
}

void ClearNameField(std::span<std::uint8_t, kNameFieldSize> field) {
  std::fill(field.begin(), field.end(), std::uint8_t{0});
}

// ---------------------------------------------------------------------------
// Records

std::size_t ChartFileHeader::SizeOnDisk(std::int32_t version) {
  if (version <= 7) return 292;
  if (version == 8) return 500;
  return kSize;
}

std::string ChartFileHeader::Encode() const {
  RecordBytes<kSize> r;
  r.putText(0, symbol);
  r.putInt32(204, backGradientTop);
  r.putInt32(208, backGradientBottom);
  r.putInt32(212, valueViewGradientTop);
  r.putInt32(216, valueViewGradientBottom);
  r.putInt32(220, chartBackColor);
  r.putInt32(224, chartForeColor);
  r.putInt32(228, gridColor);
  r.putInt32(232, upColor);
  r.putInt32(236, downColor);
  r.putInt32(240, valuePanelColor);
  r.putBool(244, displayTitles);
  r.putBool(245, horizontalSeparators);
  r.putInt32(248, horizontalSeparatorColor);
  r.putBool(252, threeDStyle);
  r.putInt32(256, firstVisibleRecord);
  r.putInt32(260, lastVisibleRecord);
  r.putInt32(264, rightDrawingSpacePixels);
  r.putInt32(268, scaleType);
  r.putInt32(272, priceStyle);
  r.putBool(276, xGrid);
  r.putBool(277, yGrid);
  r.putInt32(280, scaleAlignment);
  r.putBool(284, realTimeXLabels);
  r.putBool(285, darvasBoxes);
  r.putInt32(288, panelCount);
  r.putInt32(292, textAreaFontSize);
  r.putText(296, textAreaFontName);
  r.putInt32(500, closeColor);
  r.putBool(504, useVolumeUpDownColors);
  return r.str();
}

ChartFileHeader ChartFileHeader::Decode(std::string_view bytes) {
  return decodeOverDefaults<ChartFileHeader>(bytes, [](const RecordBytes<kSize>& r) {
    ChartFileHeader h;
    h.symbol = r.textAt(0);
    h.backGradientTop = r.int32At(204);
    h.backGradientBottom = r.int32At(208);
    h.valueViewGradientTop = r.int32At(212);
    h.valueViewGradientBottom = r.int32At(216);
    h.chartBackColor = r.int32At(220);
    h.chartForeColor = r.int32At(224);
    h.gridColor = r.int32At(228);
    h.upColor = r.int32At(232);
    h.downColor = r.int32At(236);
    h.valuePanelColor = r.int32At(240);
    h.displayTitles = r.boolAt(244);
    h.horizontalSeparators = r.boolAt(245);
    h.horizontalSeparatorColor = r.int32At(248);
    h.threeDStyle = r.boolAt(252);
    h.firstVisibleRecord = r.int32At(256);
    h.lastVisibleRecord = r.int32At(260);
    h.rightDrawingSpacePixels = r.int32At(264);
    h.scaleType = r.int32At(268);
    h.priceStyle = r.int32At(272);
    h.xGrid = r.boolAt(276);
    h.yGrid = r.boolAt(277);
    h.scaleAlignment = r.int32At(280);
    h.realTimeXLabels = r.boolAt(284);
    h.darvasBoxes = r.boolAt(285);
    h.panelCount = r.int32At(288);
    h.textAreaFontSize = r.int32At(292);
    h.textAreaFontName = r.textAt(296);
    h.closeColor = r.int32At(500);
    h.useVolumeUpDownColors = r.boolAt(504);
    return h;
  });
}

std::string PanelFileRecord::Encode() const {
  RecordBytes<kSize> r;
  r.putDouble(0, top);
  r.putDouble(8, bottom);
  r.putInt32(16, seriesCount);
  return r.str();
}

PanelFileRecord PanelFileRecord::Decode(std::string_view bytes) {
  return decodeOverDefaults<PanelFileRecord>(bytes, [](const RecordBytes<kSize>& r) {
    PanelFileRecord p;
    p.top = r.doubleAt(0);
    p.bottom = r.doubleAt(8);
    p.seriesCount = r.int32At(16);
    return p;
  });
}

std::string SeriesFileRecord::Encode() const {
  RecordBytes<kSize> r;
  r.putText(0, name);
  r.putText(201, title);
  r.putInt32(404, seriesType);
  r.putInt32(408, indicatorType);
  r.putText(412, ownerName);
  r.putBool(613, userParams);
  r.putInt32(616, style);
  r.putInt32(620, weight);
  r.putInt32(624, color);
  r.putInt32(628, upColor);
  r.putInt32(632, downColor);
  r.putBool(636, selected);
  r.putBool(637, selectable);
  r.putBool(638, shareScale);
  r.putInt32(640, paramCount);
  r.putInt32(644, recordCount);
  return r.str();
}

SeriesFileRecord SeriesFileRecord::Decode(std::string_view bytes) {
  return decodeOverDefaults<SeriesFileRecord>(bytes, [](const RecordBytes<kSize>& r) {
    SeriesFileRecord s;
    s.name = r.textAt(0);
    s.title = r.textAt(201);
    s.seriesType = r.int32At(404);
    s.indicatorType = r.int32At(408);
    s.ownerName = r.textAt(412);
    s.userParams = r.boolAt(613);
    s.style = r.int32At(616);
    s.weight = r.int32At(620);
    s.color = r.int32At(624);
    s.upColor = r.int32At(628);
    s.downColor = r.int32At(632);
    s.selected = r.boolAt(636);
    s.selectable = r.boolAt(637);
    s.shareScale = r.boolAt(638);
    s.paramCount = r.int32At(640);
    s.recordCount = r.int32At(644);
    return s;
  });
}

std::string ParamFileRecord::Encode() const {
  RecordBytes<kSize> r;
  r.putText(0, text);
  r.putDouble(208, dbl);
  r.putInt32(216, integer);
  return r.str();
}

ParamFileRecord ParamFileRecord::Decode(std::string_view bytes) {
  return decodeOverDefaults<ParamFileRecord>(bytes, [](const RecordBytes<kSize>& r) {
    ParamFileRecord p;
    p.text = r.textAt(0);
    p.dbl = r.doubleAt(208);
    p.integer = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.int32At(216) & 0xFFFF));
    return p;
  });
}

// ---------------------------------------------------------------------------
// The drawing records of object templates

std::string TextFileRecord::Encode() const {
  RecordBytes<kSize> r;
  r.putText(0, key);
  r.putText(201, text);
  r.putInt32(404, color);
  r.putInt32(408, fontSize);
  r.putInt32(412, dragStartX);
  r.putInt32(416, dragStartY);
  r.putDouble(424, startRecord);
  r.putDouble(432, startValue);
  r.putDouble(440, endRecord);
  r.putDouble(448, endValue);
  r.putBool(456, selectable);
  r.putBool(457, selected);
  r.putInt32(460, zOrder);
  return r.str();
}

TextFileRecord TextFileRecord::Decode(std::string_view bytes) {
  return decodeOverDefaults<TextFileRecord>(bytes, [](const RecordBytes<kSize>& r) {
    TextFileRecord t;
    t.key = r.textAt(0);
    t.text = r.textAt(201);
    t.color = r.int32At(404);
    t.fontSize = r.int32At(408);
    t.dragStartX = r.int32At(412);
    t.dragStartY = r.int32At(416);
    t.startRecord = r.doubleAt(424);
    t.startValue = r.doubleAt(432);
    t.endRecord = r.doubleAt(440);
    t.endValue = r.doubleAt(448);
    t.selectable = r.boolAt(456);
    t.selected = r.boolAt(457);
    t.zOrder = r.int32At(460);
    return t;
  });
}

std::string SymbolFileRecord::Encode() const {
  RecordBytes<kSize> r;
  r.putText(0, typeName);
  r.putText(201, key);
  r.putText(402, hoverText);
  r.putText(603, fileName);
  r.putInt32(804, color);
  r.putInt32(808, attribute1);
  r.putInt32(812, attribute3);
  r.putInt32(816, attribute2);
  r.putDouble(824, record1);
  r.putDouble(832, value1);
  r.putDouble(840, record2);
  r.putDouble(848, value2);
  r.putBool(856, selectable);
  r.putBool(857, selected);
  r.putBool(858, shown);
  r.putInt32(860, zOrder);
  return r.str();
}

SymbolFileRecord SymbolFileRecord::Decode(std::string_view bytes) {
  return decodeOverDefaults<SymbolFileRecord>(bytes, [](const RecordBytes<kSize>& r) {
    SymbolFileRecord m;
    m.typeName = r.textAt(0);
    m.key = r.textAt(201);
    m.hoverText = r.textAt(402);
    m.fileName = r.textAt(603);
    m.color = r.int32At(804);
    m.attribute1 = r.int32At(808);
    m.attribute3 = r.int32At(812);
    m.attribute2 = r.int32At(816);
    m.record1 = r.doubleAt(824);
    m.value1 = r.doubleAt(832);
    m.record2 = r.doubleAt(840);
    m.value2 = r.doubleAt(848);
    m.selectable = r.boolAt(856);
    m.selected = r.boolAt(857);
    m.shown = r.boolAt(858);
    m.zOrder = r.int32At(860);
    return m;
  });
}

std::string LineStudyFileRecord::Encode() const {
  RecordBytes<kSize> r;
  r.putText(0, typeName);
  r.putText(201, key);
  r.putInt32(404, penStyle);
  r.putInt32(408, penWidth);
  r.putInt32(412, color);
  r.putDouble(416, record1);
  r.putDouble(424, value1);
  r.putDouble(432, record2);
  r.putDouble(440, value2);
  r.putBool(448, selectable);
  r.putBool(449, selected);
  r.putInt32(452, zOrder);
  r.putInt32(456, fillStyle);
  return r.str();
}

LineStudyFileRecord LineStudyFileRecord::Decode(std::string_view bytes) {
  return decodeOverDefaults<LineStudyFileRecord>(bytes, [](const RecordBytes<kSize>& r) {
    LineStudyFileRecord l;
    l.typeName = r.textAt(0);
    l.key = r.textAt(201);
    l.penStyle = r.int32At(404);
    l.penWidth = r.int32At(408);
    l.color = r.int32At(412);
    l.record1 = r.doubleAt(416);
    l.value1 = r.doubleAt(424);
    l.record2 = r.doubleAt(432);
    l.value2 = r.doubleAt(440);
    l.selectable = r.boolAt(448);
    l.selected = r.boolAt(449);
    l.zOrder = r.int32At(452);
    l.fillStyle = r.int32At(456);
    return l;
  });
}

// ---------------------------------------------------------------------------
// The file context

int ChartFileContext::Save(const std::string& path, ChartSerializer& serializer) {
  m_path = path;
  m_output.clear();
  serializer.Write();
  const std::optional<std::string> reason = SaveFileBytes(path, m_output);
  m_output.clear();
  if (reason)
    m_control.ThrowControlError(control_error::kFileIoNumber, IoErrorSavingText(path, *reason));
  return 1;
}

int ChartFileContext::Load(const std::string& path, ChartSerializer& serializer) {
  m_path = path;
  // Only a regular file is read: a folder or a device could block or never end.
  if (path.empty() || !platform::fileExists(std::filesystem::path(path))) ThrowLoadingError();
  m_input.open(std::filesystem::path(path), std::ios::binary);
  if (!m_input) ThrowLoadingError();
  struct CloseOnExit {
    std::ifstream& file;
    ~CloseOnExit() { file.close(); }
  } close{m_input};
  serializer.Read();
  return 1;
}

std::string ChartFileContext::Read(std::size_t size) {
  std::string bytes(size, '\0');
  if (!m_input.is_open() || size == 0) return {};
  m_input.read(bytes.data(), static_cast<std::streamsize>(size));
  if (m_input.bad()) ThrowLoadingError();
  bytes.resize(static_cast<std::size_t>(m_input.gcount()));
  // The end of the file is no error: what is missing reads as its defaults.
  if (m_input.eof()) m_input.clear(std::ios::eofbit);
  return bytes;
}

std::int32_t ChartFileContext::ReadInt32() {
  const std::string bytes = Read(4);
  if (bytes.size() < 4) return 0;
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
  }
  return static_cast<std::int32_t>(bits);
}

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
  WriteSignature();
  WriteVersion();
  WriteHeader();
  WritePanels();
  return 1;
}

void ChartSerializer::WriteVersion() {
  RecordBytes<4> r;
  r.putInt32(0, kTemplateVersion);
  m_context.Write(r.str());
}

void ChartSerializer::WriteHeader() {
  const PropertyMembers& p = m_control.m_props;
  ChartFileHeader h;
  h.symbol = p.symbol;
  h.backGradientTop = p.backGradientTop;
  h.backGradientBottom = p.backGradientBottom;
  h.valueViewGradientTop = p.valueViewGradientTop;
  h.valueViewGradientBottom = p.valueViewGradientBottom;
  h.chartBackColor = p.chartBackColor;
  h.chartForeColor = p.chartForeColor;
  h.gridColor = p.gridColor;
  h.upColor = p.upColor;
  h.downColor = p.downColor;
  h.valuePanelColor = p.valuePanelColor;
  h.displayTitles = p.displayTitles;
  h.horizontalSeparators = p.horizontalSeparators;
  h.horizontalSeparatorColor = p.horizontalSeparatorColor;
  h.threeDStyle = p.threeDStyle;
  // The record window as the chart keeps it: the first visible record from 0 and
  // the end of the window, exclusive.
  h.firstVisibleRecord = m_control.m_firstVisible;
  h.lastVisibleRecord = m_control.m_lastVisible;
  h.rightDrawingSpacePixels = m_control.RightDrawingSpacePixels;
  h.scaleType = p.scaleType;
  h.priceStyle = p.priceStyle;
  h.xGrid = p.xGrid;
  h.yGrid = p.yGrid;
  h.scaleAlignment = p.scaleAlignment;
  h.realTimeXLabels = p.realTimeXLabels;
  h.darvasBoxes = p.darvasBoxes;
  h.panelCount = HeaderPanelCount();
  h.textAreaFontSize = p.textAreaFontSize;
  h.textAreaFontName = p.textAreaFontName;
  h.closeColor = m_control.m_priceColor;
  h.useVolumeUpDownColors = p.useVolumeUpDownColors;
  m_context.Write(h.Encode());
}

void ChartSerializer::WritePanels() {
  const int visible = m_control.VisiblePanelCount();
  const int plotHeight = m_control.m_plotHeight;
  for (int i = 0; i < visible && i < static_cast<int>(m_control.m_panels.size()); ++i) {
    ChartPanel& panel = *m_control.m_panels[static_cast<std::size_t>(i)];
    if (SkipPanel(panel)) continue;
    PanelFileRecord record;
    if (plotHeight > 0) {
      record.top = panel.m_top / plotHeight;
      record.bottom = panel.m_bottom / plotHeight;
    }
    record.seriesCount = SeriesCount(panel);
    m_context.Write(record.Encode());
    WriteSeries(panel, i);
    WriteTexts(panel);
    WriteSymbols(panel);
    WriteLineStudies(panel);
    WriteHorizontalLines(panel);
  }
}

void ChartSerializer::WriteSeries(ChartPanel& panel, int panelIndex) {
  WritePanelIndex(panelIndex);
  const std::string& symbol = m_control.m_props.symbol;
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    const ChartSeries& series = *panel.SeriesAt(i);
    if (SkipSeries(series)) continue;
    SeriesFileRecord record;
    record.name = series.m_name;
    record.title = series.m_title;
    record.seriesType = series.m_type;
    record.indicatorType = series.m_indicatorType;
    record.ownerName = series.m_ownerKey;
    record.userParams = series.m_userParams != 0;
    record.style = series.m_style;
    record.weight = series.m_weight;
    record.color = series.m_color;
    record.upColor = series.m_upColor;
    record.downColor = series.m_downColor;
    record.selected = series.m_selected != 0;
    record.selectable = series.m_selectable != 0;
    record.shareScale = series.m_shareScale != 0;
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
      if (slot < series.m_paramDoubles.size()) param.dbl = series.m_paramDoubles[slot];
      if (slot < series.m_paramInts.size()) param.integer = series.m_paramInts[slot];
      m_context.Write(param.Encode());
    }
  }
}

int ChartSerializer::Read() {
  m_savedFirstVisible = m_control.m_firstVisible;
  m_savedLastVisible = m_control.m_lastVisible;
  PrepareRead();
  ReadSignature();
  ReadVersion();
  ReadHeader();
  m_control.m_firstVisible = m_savedFirstVisible;
  m_control.m_lastVisible = m_savedLastVisible;
  ReadPanels();
  FinishRead(true);

  PropertyMembers& p = m_control.m_props;
  WorkingCopies& w = m_control.m_working;
  p.backGradientTop = w.backGradientTop = m_header.backGradientTop;
  p.backGradientBottom = w.backGradientBottom = m_header.backGradientBottom;
  p.valueViewGradientTop = w.valueViewGradientTop = m_header.valueViewGradientTop;
  p.valueViewGradientBottom = w.valueViewGradientBottom = m_header.valueViewGradientBottom;
  p.chartBackColor = m_header.chartBackColor;
  p.chartForeColor = m_header.chartForeColor;
  p.upColor = m_header.upColor;
  p.downColor = m_header.downColor;
  p.gridColor = m_header.gridColor;
  m_control.SetSeriesColor(p.symbol + ".close", m_header.closeColor);
  return 1;
}

void ChartSerializer::ReadVersion() {
  m_version = m_context.ReadInt32();
  // Nothing says how a newer file is laid out, so it is refused like an older one.
  if (m_version < kOldestTemplateVersion || m_version > kTemplateVersion) {
    m_control.ThrowControlError(control_error::kFileVersion);
  }
}

void ChartSerializer::ReadHeader() {
  m_header = ChartFileHeader::Decode(m_context.Read(ChartFileHeader::SizeOnDisk(m_version)));
  const ChartFileHeader& h = m_header;
  PropertyMembers& p = m_control.m_props;
  WorkingCopies& w = m_control.m_working;
  p.backGradientTop = w.backGradientTop = h.backGradientTop;
  p.backGradientBottom = w.backGradientBottom = h.backGradientBottom;
  p.valueViewGradientTop = w.valueViewGradientTop = h.valueViewGradientTop;
  p.valueViewGradientBottom = w.valueViewGradientBottom = h.valueViewGradientBottom;
  p.chartBackColor = h.chartBackColor;
  p.chartForeColor = h.chartForeColor;
  p.gridColor = h.gridColor;
  p.upColor = h.upColor;
  p.downColor = h.downColor;
  p.valuePanelColor = h.valuePanelColor;
  p.displayTitles = w.displayTitles = h.displayTitles;
  p.horizontalSeparators = w.horizontalSeparators = h.horizontalSeparators;
  p.horizontalSeparatorColor = w.horizontalSeparatorColor = h.horizontalSeparatorColor;
  p.threeDStyle = w.threeDStyle = h.threeDStyle;
  m_control.m_firstVisible = h.firstVisibleRecord;
  m_control.m_lastVisible = h.lastVisibleRecord;
  m_control.RightDrawingSpacePixels =
      CPlotvaneCtrl::HeldRightDrawingSpace(h.rightDrawingSpacePixels);
  p.scaleType = h.scaleType;
  p.priceStyle = w.priceStyle = h.priceStyle;
  if (w.priceStyle == typelib::psStandard) m_control.m_priceStyleX.clear();
  p.xGrid = w.xGrid = h.xGrid;
  p.yGrid = w.yGrid = h.yGrid;
  p.scaleAlignment = h.scaleAlignment;
  p.realTimeXLabels = w.realTimeXLabels = h.realTimeXLabels;
  p.darvasBoxes = h.darvasBoxes;
  if (m_version >= 8) {
    // As the property does: sizes below 7.2 points are taken as 10 points more.
    const std::int32_t size =
        h.textAreaFontSize < 72 ? h.textAreaFontSize + 100 : h.textAreaFontSize;
    p.textAreaFontSize = w.textAreaFontSize = size;
    p.textAreaFontName = w.textAreaFontName = h.textAreaFontName;
  }
  if (m_version >= 9) m_control.m_priceColor = h.closeColor;
  if (m_version >= 10) p.useVolumeUpDownColors = w.useVolumeUpDownColors = h.useVolumeUpDownColors;
  // At most one block per panel of the chart.
  m_panelCount = std::clamp(h.panelCount, 0, kPanelCount);
}

void ChartSerializer::ReadPanels() {
  for (int i = 0; i < m_panelCount; ++i) {
    if (m_context.AtEnd()) break;
    const PanelFileRecord record = PanelFileRecord::Decode(m_context.Read(PanelFileRecord::kSize));
    ChartPanel& panel = ReadPanelSeries(record);
    panel.Attach(&m_control);
    ReadTexts(panel);
    ReadSymbols(panel);
    ReadLineStudies(panel);
    ReadHorizontalLines(panel);
  }
}

ChartPanel& ChartSerializer::ReadPanelSeries(const PanelFileRecord&) { return PanelForRead(); }

void ChartSerializer::FinishRead(bool useHeaderRange) {
  m_control.Relayout();
  if (useHeaderRange) {
    m_control.m_firstVisible = m_header.firstVisibleRecord;
    m_control.m_lastVisible = m_header.lastVisibleRecord;
  } else {
    m_control.m_firstVisible = m_savedFirstVisible;
    m_control.m_lastVisible = m_savedLastVisible;
  }
  m_control.KeepWindowInOrder();
  m_control.FitValueScaleWidth();
  m_control.UpdateChart(false);
  m_control.Changed = 0;
}

ChartPanel& ChartSerializer::PanelForRead() {
  const int added = m_control.AddChartPanel();
  if (added < 0) m_control.ThrowControlError(control_error::kTooManyPanels);
  return *m_control.m_panels[static_cast<std::size_t>(added)];
}

int ChartSerializer::HeaderPanelCount() { return m_control.VisiblePanelCount(); }

int ChartSerializer::SeriesCount(const ChartPanel& panel) { return panel.SeriesCount(); }

}  // namespace plotvane
