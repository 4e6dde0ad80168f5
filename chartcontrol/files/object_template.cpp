#include "chartcontrol/files/object_template.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "chartcontrol/files/chart_document.h"
#include "chartcontrol/files/kept_member.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/objects/chart_object.h"
#include "chartcontrol/objects/studies/inert_study.h"
#include "chartcontrol/objects/studies/study_kinds.h"
#include "chartcontrol/objects/symbol_object.h"
#include "chartcontrol/objects/text_object.h"

namespace plotvane {

namespace {

bool allFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

std::int32_t heldFontSize(std::int32_t size) {
  return size == 0 ? 0 : std::clamp(size, kLeastTextFontSize, kMostTextFontSize);
}

// The members each kind of drawing keeps in its record; the font size of a text
// and the pen width of a study are held in their ranges when read, and a study
// takes its key and colour when it is made.
// clang-format off
constexpr std::tuple kKeptTextMembers{
    KeptMember{&TextFileRecord::key, &TextObject::m_key},
    KeptMember{&TextFileRecord::text, &TextObject::m_text},
    KeptMember{&TextFileRecord::color, &TextObject::m_color},
    KeptMember{&TextFileRecord::dragStartX, &TextObject::m_dragStartX},
    KeptMember{&TextFileRecord::dragStartY, &TextObject::m_dragStartY},
    KeptMember{&TextFileRecord::startRecord, &TextObject::m_startRecord},
    KeptMember{&TextFileRecord::startValue, &TextObject::m_startValue},
    KeptMember{&TextFileRecord::endRecord, &TextObject::m_endRecord},
    KeptMember{&TextFileRecord::endValue, &TextObject::m_endValue},
    KeptMember{&TextFileRecord::selectable, &TextObject::m_selectable},
    KeptMember{&TextFileRecord::selected, &TextObject::m_selected},
    KeptMember{&TextFileRecord::zOrder, &TextObject::m_zOrder},
};

constexpr std::tuple kKeptSymbolMembers{
    KeptMember{&SymbolFileRecord::typeName, &ChartObject::m_typeName},
    KeptMember{&SymbolFileRecord::key, &ChartObject::m_key},
    KeptMember{&SymbolFileRecord::hoverText, &ChartObject::m_text},
    KeptMember{&SymbolFileRecord::fileName, &ChartObject::m_fileName},
    KeptMember{&SymbolFileRecord::color, &ChartObject::m_color},
    KeptMember{&SymbolFileRecord::attribute1, &ChartObject::m_attribute1},
    KeptMember{&SymbolFileRecord::attribute3, &ChartObject::m_attribute3},
    KeptMember{&SymbolFileRecord::attribute2, &ChartObject::m_attribute2},
    KeptMember{&SymbolFileRecord::record1, &ChartObject::m_record1},
    KeptMember{&SymbolFileRecord::value1, &ChartObject::m_value1},
    KeptMember{&SymbolFileRecord::record2, &ChartObject::m_record2},
    KeptMember{&SymbolFileRecord::value2, &ChartObject::m_value2},
    KeptMember{&SymbolFileRecord::selectable, &ChartObject::m_selectable},
    KeptMember{&SymbolFileRecord::selected, &ChartObject::m_selected},
    KeptMember{&SymbolFileRecord::shown, &ChartObject::m_shown},
    KeptMember{&SymbolFileRecord::zOrder, &ChartObject::m_zOrder},
};

constexpr std::tuple kKeptStudyMembers{
    KeptMember{&LineStudyFileRecord::typeName, &LineStudy::m_typeName},
    KeptMember{&LineStudyFileRecord::penStyle, &LineStudy::m_penStyle},
    KeptMember{&LineStudyFileRecord::record1, &LineStudy::m_record1},
    KeptMember{&LineStudyFileRecord::value1, &LineStudy::m_value1},
    KeptMember{&LineStudyFileRecord::record2, &LineStudy::m_record2},
    KeptMember{&LineStudyFileRecord::value2, &LineStudy::m_value2},
    KeptMember{&LineStudyFileRecord::selectable, &LineStudy::m_selectable},
    KeptMember{&LineStudyFileRecord::selected, &LineStudy::m_selected},
    KeptMember{&LineStudyFileRecord::zOrder, &LineStudy::m_zOrder},
    KeptMember{&LineStudyFileRecord::fillStyle, &LineStudy::m_fillStyle},
};
// clang-format on

}  // namespace

// ---------------------------------------------------------------------------
// Writing

int ObjectTemplateSerializer::Write() {
  m_bars = m_control.DrawingBars();
  WriteSignature();
  WriteVersion();
  const int count = m_control.VisiblePanelCount();
  WriteCount(static_cast<std::size_t>(count));
  for (int i = 0; i < count && i < static_cast<int>(m_control.State().m_panels.size()); ++i) {
    ChartPanel& panel = *m_control.State().m_panels[static_cast<std::size_t>(i)];
    WriteTexts(panel);
    WriteSymbols(panel);
    WriteLineStudies(panel);
    WriteHorizontalLines(panel);
  }
  return 1;
}

void ObjectTemplateSerializer::WriteSignature() { m_context.WriteInt32(kObjectTemplateSignature); }

void ObjectTemplateSerializer::WriteCount(std::size_t count) {
  m_context.WriteInt32(static_cast<std::int32_t>(count));
}

void ObjectTemplateSerializer::WriteTexts(ChartPanel& panel) {
  WriteCount(static_cast<std::size_t>(panel.TextCount()));
  for (int i = 0; i < panel.TextCount(); ++i) {
    TextObject& text = *panel.TextAt(i);
    TextFileRecord r;
    PutMembers(r, text, kKeptTextMembers);
    r.fontSize = text.m_fontSize;
    const PointTimes times = TimesToKeep(text, m_bars);
    r.startBarTime = times.first;
    r.endBarTime = times.second;
    m_context.Write(r.Encode());
  }
}

void ObjectTemplateSerializer::WriteSymbols(ChartPanel& panel) {
  WriteCount(static_cast<std::size_t>(panel.SymbolCount()));
  for (int i = 0; i < panel.SymbolCount(); ++i) {
    ChartObject& object = *panel.SymbolAt(i);
    SymbolFileRecord r;
    PutMembers(r, object, kKeptSymbolMembers);
    r.barTime1 = TimesToKeep(object, m_bars).first;
    m_context.Write(r.Encode());
  }
}

void ObjectTemplateSerializer::WriteLineStudies(ChartPanel& panel) {
  WriteCount(static_cast<std::size_t>(panel.StudyCount()));
  for (int i = 0; i < panel.StudyCount(); ++i) {
    LineStudy& study = *panel.StudyAt(i);
    LineStudyFileRecord r;
    PutMembers(r, study, kKeptStudyMembers);
    r.key = study.m_key;
    r.color = study.m_color;
    r.penWidth = study.m_penWidth;
    const PointTimes times = TimesToKeep(study, m_bars);
    r.barTime1 = times.first;
    r.barTime2 = times.second;
    m_context.Write(r.Encode());
  }
}

void ObjectTemplateSerializer::WriteHorizontalLines(ChartPanel& panel) {
  WriteCount(panel.m_horizontalLines.size());
  for (const double value : panel.m_horizontalLines) m_context.WriteDouble(value);
}

// ---------------------------------------------------------------------------
// Reading

int ObjectTemplateSerializer::Read() {
  m_savedFirstVisible = m_control.State().m_firstVisible;
  m_savedLastVisible = m_control.State().m_lastVisible;
  ReadSignature();
  ReadVersion();
  const int visible = m_control.VisiblePanelCount();
  const std::int32_t blocks = ReadCount();
  const int count = std::min(blocks, visible);
  std::int32_t read = 0;
  for (; read < count && !m_stopped; ++read) {
    // A panel removed by an update of an earlier block ends the adding.
    if (read >= static_cast<int>(m_control.State().m_panels.size())) break;
    ChartPanel& panel = *m_control.State().m_panels[static_cast<std::size_t>(read)];
    m_bars = m_control.DrawingBars();
    ReadTexts(panel);
    ReadSymbols(panel);
    ReadLineStudies(panel);
    ReadHorizontalLines(panel);
    FinishRead(false);
  }
  // The blocks of panels the chart does not show add nothing, but the file must
  // hold as many as it says, and nothing after the last.
  for (; read < blocks && !m_stopped; ++read) SkipPanelBlocks();
  if (!m_stopped && !m_context.AtEnd()) m_damaged = true;
  if (!m_tooLargePicture.empty()) {
    m_control.ThrowControlError(control_error::kFileIoNumber,
                                MarkerPictureTooLargeText(m_tooLargePicture));
  }
  if (m_damaged) m_context.ThrowLoadingError();
  return 1;
}

void ObjectTemplateSerializer::ReadSignature() {
  if (m_context.ReadInt32() != kObjectTemplateSignature) {
    m_control.ThrowControlError(control_error::kObjectTemplateSignature);
  }
}

std::int32_t ObjectTemplateSerializer::ReadCount() {
  if (m_stopped) return 0;
  // Every block has its count, even an empty one.
  if (m_context.AtEnd()) {
    StopReading();
    return 0;
  }
  const std::int32_t count = m_context.ReadInt32();
  // Nothing after a count below 0 can be placed.
  if (count < 0) {
    StopReading();
    return 0;
  }
  return count;
}

template <typename ReadOne>
void ObjectTemplateSerializer::ReadEntries(ReadOne readOne) {
  const std::int32_t count = ReadCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (m_context.AtEnd() || !readOne()) {
      StopReading();
      break;
    }
  }
}

template <typename Record, typename Add>
void ObjectTemplateSerializer::ReadBlock(Add add) {
  ReadEntries([this, &add] {
    const std::string bytes = m_context.Read(Record::kSize);
    // A count larger than the block reads the records, or the counts, that
    // follow as this block's: such bytes are no record of this kind, and nothing
    // after them is where the file says. A record cut by the end of the file may
    // be such bytes too, and is at best a part of a drawing: neither is made.
    if (bytes.size() < Record::kSize || !Record::Sound(bytes)) return false;
    add(Record::Decode(bytes));
    return true;
  });
}

template <typename Add>
void ObjectTemplateSerializer::ReadLineValues(Add add) {
  ReadEntries([this, &add] {
    const std::optional<double> value = m_context.ReadDouble();
    if (!value) return false;
    add(*value);
    return true;
  });
}

void ObjectTemplateSerializer::SkipPanelBlocks() {
  ReadBlock<TextFileRecord>([](const TextFileRecord&) {});
  ReadBlock<SymbolFileRecord>([](const SymbolFileRecord&) {});
  ReadBlock<LineStudyFileRecord>([](const LineStudyFileRecord&) {});
  ReadLineValues([](double) {});
}

void ObjectTemplateSerializer::ReadTexts(ChartPanel& panel) {
  ReadBlock<TextFileRecord>([this, &panel](const TextFileRecord& r) {
    // A drawing at no number is kept (it draws nothing where it cannot be placed),
    // but the file is damaged.
    if (!allFinite({r.startRecord, r.startValue, r.endRecord, r.endValue})) m_damaged = true;
    TextObject& text = *panel.AppendText(std::make_unique<TextObject>(0, 0, &panel));
    text.m_placed = true;
    text.m_typing = false;
    TakeMembers(text, r, kKeptTextMembers);
    text.m_fontSize = heldFontSize(r.fontSize);
    placeOnItsBars(text, {r.startBarTime, r.endBarTime});
  });
}

void ObjectTemplateSerializer::ReadSymbols(ChartPanel& panel) {
  ReadBlock<SymbolFileRecord>([this, &panel](const SymbolFileRecord& r) {
    if (!allFinite({r.record1, r.value1, r.record2, r.value2})) m_damaged = true;
    std::unique_ptr<ChartObject> made;
    const SymbolKind* kind = FindSymbolKind(ObjectTypeOfName(r.typeName));
    if (kind != nullptr) {
      made = std::make_unique<SymbolObject>(0.0, 0.0, kind->resourceId, "", "", r.typeName, &panel);
    } else if (r.typeName == kCustomSymbolName) {
      made = std::make_unique<SymbolObject>(0.0, 0.0, std::string(), "", "", r.typeName, &panel);
    } else {
      // An unknown kind is kept, inert, so that the next save writes it back.
      made = std::make_unique<ChartObject>();
    }
    ChartObject& object = *panel.AppendSymbol(std::move(made));
    TakeMembers(object, r, kKeptSymbolMembers);
    placeOnItsBars(object, {r.barTime1, kNoBarTime});
    object.Attach(&m_control);
    object.Layout();
    object.UpdatePixels();
    // The marker stays, without a picture, so that the next save keeps it.
    const auto* marker = dynamic_cast<const SymbolObject*>(&object);
    if (marker != nullptr && marker->PictureTooLarge() && m_tooLargePicture.empty()) {
      m_tooLargePicture = marker->m_fileName;
    }
  });
}

void ObjectTemplateSerializer::ReadLineStudies(ChartPanel& panel) {
  ReadBlock<LineStudyFileRecord>([this, &panel](const LineStudyFileRecord& r) {
    if (!allFinite({r.record1, r.value1, r.record2, r.value2})) m_damaged = true;
    const StudyKind* kind = FindStudyKindByName(r.typeName);
    // A kind no study has is kept, inert, with its record's values as they are,
    // so that the next save writes it back.
    LineStudy& study =
        *panel.AppendStudy(kind != nullptr ? kind->make(r.color, r.key, &panel)
                                           : std::make_unique<InertStudy>(r.color, r.key, &panel));
    study.MarkFinished();
    TakeMembers(study, r, kKeptStudyMembers);
    study.m_penWidth = kind != nullptr ? HeldPenWidth(r.penWidth) : r.penWidth;
    placeOnItsBars(study, {r.barTime1, r.barTime2});
    study.Attach(&m_control);
  });
}

void ObjectTemplateSerializer::placeOnItsBars(PanelDrawing& drawing, PointTimes times) {
  drawing.m_barTimes = {times.first, times.second};
  PlaceOnBars(drawing, m_bars);
  if (drawing.Waiting()) m_control.NoteDrawingsWaiting();
}

void ObjectTemplateSerializer::ReadHorizontalLines(ChartPanel& panel) {
  ReadLineValues([this, &panel](double value) {
    // A line at no number or at infinity has no place on the scale.
    if (!std::isfinite(value)) {
      m_damaged = true;
      return;
    }
    panel.AddHorizontalLine(value);
  });
}

void ObjectTemplateSerializer::FinishRead(bool) { ChartSerializer::FinishRead(false); }

ChartSeries& ObjectTemplateSerializer::CreateSeries(const SeriesFileRecord&, int) {
  // An object template holds no series.
  m_context.ThrowLoadingError();
}

}  // namespace plotvane
