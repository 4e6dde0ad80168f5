#include "chartcontrol/files/object_template.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/control_errors.h"
#include "chartcontrol/objects/chart_object.h"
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

}  // namespace

// ---------------------------------------------------------------------------
// Writing

int ObjectTemplateSerializer::Write() {
  WriteSignature();
  WriteVersion();
  const int count = m_control.VisiblePanelCount();
  WriteCount(static_cast<std::size_t>(count));
  for (int i = 0; i < count && i < static_cast<int>(m_control.m_panels.size()); ++i) {
    ChartPanel& panel = *m_control.m_panels[static_cast<std::size_t>(i)];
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
    const TextObject& text = *panel.TextAt(i);
    TextFileRecord r;
    r.key = text.m_key;
    r.text = text.m_text;
    r.color = text.m_color;
    r.fontSize = text.m_fontSize;
    r.dragStartX = text.m_dragStartX;
    r.dragStartY = text.m_dragStartY;
    r.startRecord = text.m_startRecord;
    r.startValue = text.m_startValue;
    r.endRecord = text.m_endRecord;
    r.endValue = text.m_endValue;
    r.selectable = text.m_selectable;
    r.selected = text.m_selected;
    r.zOrder = text.m_zOrder;
    m_context.Write(r.Encode());
  }
}

void ObjectTemplateSerializer::WriteSymbols(ChartPanel& panel) {
  WriteCount(static_cast<std::size_t>(panel.SymbolCount()));
  for (int i = 0; i < panel.SymbolCount(); ++i) {
    const ChartObject& object = *panel.SymbolAt(i);
    SymbolFileRecord r;
    r.typeName = object.m_typeName;
    r.key = object.m_key;
    r.hoverText = object.m_text;
    r.fileName = object.m_fileName;
    r.color = object.m_color;
    r.attribute1 = object.m_attribute1;
    r.attribute3 = object.m_attribute3;
    r.attribute2 = object.m_attribute2;
    r.record1 = object.m_record1;
    r.value1 = object.m_value1;
    r.record2 = object.m_record2;
    r.value2 = object.m_value2;
    r.selectable = object.m_selectable;
    r.selected = object.m_selected;
    r.shown = object.m_shown;
    r.zOrder = object.m_zOrder;
    m_context.Write(r.Encode());
  }
}

void ObjectTemplateSerializer::WriteLineStudies(ChartPanel& panel) {
  WriteCount(static_cast<std::size_t>(panel.StudyCount()));
  for (int i = 0; i < panel.StudyCount(); ++i) {
    const LineStudy& study = *panel.StudyAt(i);
    LineStudyFileRecord r;
    r.typeName = study.m_typeName;
    r.key = study.m_key;
    r.penStyle = study.m_penStyle;
    r.penWidth = study.m_penWidth;
    r.color = study.m_color;
    r.record1 = study.m_record1;
    r.value1 = study.m_value1;
    r.record2 = study.m_record2;
    r.value2 = study.m_value2;
    r.selectable = study.m_selectable;
    r.selected = study.m_selected;
    r.zOrder = study.m_zOrder;
    r.fillStyle = study.m_fillStyle;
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
  m_savedFirstVisible = m_control.m_firstVisible;
  m_savedLastVisible = m_control.m_lastVisible;
  ReadSignature();
  ReadVersion();
  const int visible = m_control.VisiblePanelCount();
  int count = ReadCount();
  if (count >= visible) count = visible;
  for (int i = 0; i < count; ++i) {
    // A panel removed by an update of an earlier block ends the reading.
    if (i >= static_cast<int>(m_control.m_panels.size())) break;
    ChartPanel& panel = *m_control.m_panels[static_cast<std::size_t>(i)];
    ReadTexts(panel);
    ReadSymbols(panel);
    ReadLineStudies(panel);
    ReadHorizontalLines(panel);
    FinishRead(false);
  }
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
  // Every block has its count, even an empty one.
  if (m_context.AtEnd()) {
    m_damaged = true;
    return 0;
  }
  const std::int32_t count = m_context.ReadInt32();
  if (count < 0) m_damaged = true;
  return count;
}

template <typename Record, typename Add>
void ObjectTemplateSerializer::ReadBlock(Add add) {
  const std::int32_t count = ReadCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (m_context.AtEnd()) {
      m_damaged = true;
      break;
    }
    const std::string bytes = m_context.Read(Record::kSize);
    // A record cut by the end of the file is read at its defaults for the rest.
    if (bytes.size() < Record::kSize) m_damaged = true;
    add(Record::Decode(bytes));
  }
}

void ObjectTemplateSerializer::ReadTexts(ChartPanel& panel) {
  ReadBlock<TextFileRecord>([this, &panel](const TextFileRecord& r) {
    // A drawing at no number is kept (it draws nothing where it cannot be placed),
    // but the file is damaged.
    if (!allFinite({r.startRecord, r.startValue, r.endRecord, r.endValue})) m_damaged = true;
    TextObject& text = *panel.AppendText(std::make_unique<TextObject>(0, 0, &panel));
    text.m_placed = true;
    text.m_typing = false;
    text.m_key = r.key;
    text.m_text = r.text;
    text.m_color = r.color;
    text.m_fontSize = heldFontSize(r.fontSize);
    text.m_dragStartX = r.dragStartX;
    text.m_dragStartY = r.dragStartY;
    text.m_startRecord = r.startRecord;
    text.m_startValue = r.startValue;
    text.m_endRecord = r.endRecord;
    text.m_endValue = r.endValue;
    text.m_selectable = r.selectable;
    text.m_selected = r.selected;
    text.m_zOrder = r.zOrder;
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
    object.m_typeName = r.typeName;
    object.m_key = r.key;
    object.m_fileName = r.fileName;
    object.m_text = r.hoverText;
    object.m_color = r.color;
    object.m_attribute1 = r.attribute1;
    object.m_attribute2 = r.attribute2;
    object.m_attribute3 = r.attribute3;
    object.m_record1 = r.record1;
    object.m_value1 = r.value1;
    object.m_record2 = r.record2;
    object.m_value2 = r.value2;
    object.m_selectable = r.selectable;
    object.m_selected = r.selected;
    object.m_shown = r.shown;
    object.m_zOrder = r.zOrder;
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
    if (kind == nullptr) return;
    LineStudy& study = *panel.AppendStudy(kind->make(r.color, r.key, &panel));
    study.MarkFinished();
    study.m_typeName = r.typeName;
    study.m_penStyle = r.penStyle;
    study.m_penWidth = HeldPenWidth(r.penWidth);
    study.m_record1 = r.record1;
    study.m_value1 = r.value1;
    study.m_record2 = r.record2;
    study.m_value2 = r.value2;
    study.m_selectable = r.selectable;
    study.m_selected = r.selected;
    study.m_zOrder = r.zOrder;
    study.m_fillStyle = r.fillStyle;
    study.Attach(&m_control);
  });
}

void ObjectTemplateSerializer::ReadHorizontalLines(ChartPanel& panel) {
  const std::int32_t count = ReadCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (m_context.AtEnd()) {
      m_damaged = true;
      break;
    }
    const std::optional<double> value = m_context.ReadDouble();
    // A line at no number or at infinity has no place on the scale.
    if (!value || !std::isfinite(*value)) {
      m_damaged = true;
      continue;
    }
    panel.AddHorizontalLine(*value);
  }
}

void ObjectTemplateSerializer::FinishRead(bool) { ChartSerializer::FinishRead(false); }

ChartSeries& ObjectTemplateSerializer::CreateSeries(const SeriesFileRecord&, int) {
  // An object template holds no series.
  m_context.ThrowLoadingError();
}

}  // namespace plotvane
