/*
 * Lets the host find drawings by object type and key, read or move their anchor points, and ask
 * about parameters, selection and counts. A call comes in through the dispatch table, where a
 * small binding function unpacks the arguments, calls the control's member and wraps the answer in
 * a `Variant`. The members keep no index: each question is answered by walking `m_panels` afresh.
 * Reading and moving anchors skip hidden panels, while parameters, selection and counts include
 * them. Moving a drawing runs chart updates that may change the panels, so the targets are
 * collected before the first one.
 */
#include "chartcontrol/control/plotvane_ctrl_geometry.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/objects/chart_object.h"
#include "chartcontrol/objects/studies/line_study.h"
#include "chartcontrol/objects/symbol_object.h"
#include "chartcontrol/objects/text_object.h"
#include "chartcontrol/paint/paint_util.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

namespace automation = platform::automation;
namespace dispid = typelib::dispid;
using automation::CallArgs;
using automation::Variant;

namespace {

// The object types that name markers in the geometry members.
bool namesMarkers(std::int32_t objectType) {
  // The number only opens the search among markers; a marker's own type is not compared with it.
  // Asking with 2 or with 5 therefore finds the same marker for the same key.
  return (objectType >= 1 && objectType <= 7) || objectType == kSymbolObjectType;
}

// Drops the fraction towards zero, so 12.9 gives 12 and -3.7 gives -3. NaN, infinities and
// magnitudes from 2^31 up are turned into the null value first, because converting them to a
// 32-bit integer would be undefined.
std::int32_t truncatedRecord(double record) {
  if (!std::isfinite(record) || std::abs(record) >= 2147483648.0) {
    return static_cast<std::int32_t>(kNullValue);
  }
  return static_cast<std::int32_t>(record);
}

// Each visible panel's markers with the key (letter case counts), in order.
template <typename Visit>
void forEachKeyedMarker(const std::vector<std::unique_ptr<ChartPanel>>& panels,
                        const std::string& key, Visit visit) {
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SymbolCount(); ++i) {
      ChartObject& marker = *panel->SymbolAt(i);
      // `visit` runs only for a marker whose key matches, and its false ends the walk of this
      // panel alone; the next panel is still searched.
      if (marker.m_key == key && !visit(*panel, marker)) break;
    }
  }
}

}  // namespace

CPlotvaneCtrl::ObjectGeometry CPlotvaneCtrl::GetObjectGeometry(std::int32_t objectType,
                                                               const std::string& key) const {
  // This value is returned untouched when the type is unknown or no visible panel holds the key.
  ObjectGeometry geometry;
  if (objectType == kLineStudyObjectType) {
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      if (!panel->m_visible) continue;
      for (int i = 0; i < panel->StudyCount(); ++i) {
        const LineStudy& study = *panel->StudyAt(i);
        if (study.m_key != key) continue;
        geometry = {study.m_value1, study.m_value2, truncatedRecord(study.m_record1),
                    truncatedRecord(study.m_record2)};
        // The break leaves only this panel, so the last visible panel with a match decides. With
        // the key in panels 0 and 2, the anchors of the one in panel 2 are returned.
        break;
      }
    }
    return geometry;
  }
  // Both text types search the same list, and the answer does not tell which of the two a text is.
  if (objectType == kTextObjectType || objectType == kStaticTextObjectType) {
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      if (!panel->m_visible) continue;
      for (int i = 0; i < panel->TextCount(); ++i) {
        const TextObject& text = *panel->TextAt(i);
        if (text.m_key != key) continue;
        geometry = {text.m_startValue, text.m_endValue, truncatedRecord(text.m_startRecord),
                    truncatedRecord(text.m_endRecord)};
        break;
      }
    }
    return geometry;
  }
  if (!namesMarkers(objectType)) return geometry;
  forEachKeyedMarker(m_panels, key, [&geometry](const ChartPanel&, const ChartObject& marker) {
    geometry = {marker.m_value1, marker.m_value2, truncatedRecord(marker.m_record1),
                truncatedRecord(marker.m_record2)};
    return false;  // the first in each panel; a later panel's replaces it
  });
  return geometry;
}

// Moves every match in the visible panels, where `GetObjectGeometry` reports just one. Line
// studies and texts are placed by pixel and then converted to chart coordinates; markers take the
// given records and values directly.
void CPlotvaneCtrl::SetObjectPosition(std::int32_t objectType, const std::string& key,
                                      std::int32_t startRecord, double startValue,
                                      std::int32_t endRecord, double endValue) {
  if (!HasPanels()) return;
  if (objectType == kLineStudyObjectType) {
    // Each update may change the panels: the studies are found first.
    std::vector<LineStudy*> found;
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      if (!panel->m_visible) continue;
      for (int i = 0; i < panel->StudyCount(); ++i) {
        if (panel->StudyAt(i)->m_key == key) found.push_back(panel->StudyAt(i));
      }
    }
    // Holds back deletions until the method returns, because the loop still reads pointers
    // collected before the updates. Without it, an update that removes a study could leave a later
    // entry of `found` dangling.
    const DeferDeletions keep(*this);
    for (LineStudy* study : found) {
      const ChartPanel* panel = study->m_panel;
      // An update for an earlier study may have taken this one out of its panel, so its place is
      // checked again before it is moved.
      if (panel == nullptr || !panel->Holds(study)) continue;
      study->m_y1 = PixelOf(panel->ValueToPixel(startValue));
      study->m_y2 = PixelOf(panel->ValueToPixel(endValue));
      // The record is counted from the first visible one: with `m_firstVisible` at 100, record 120
      // is passed as 20. Widening to 64 bits before subtracting keeps extreme record numbers from
      // overflowing.
      study->m_x1 =
          PixelOf(panel->RecordToPixel(std::int64_t{startRecord} - m_firstVisible, false));
      study->m_x2 = PixelOf(panel->RecordToPixel(std::int64_t{endRecord} - m_firstVisible, false));
      // Where the host puts a drawing, it stands: its bars are those of its records.
      study->m_barTimes = {};
      // Only the pixel fields were set above, so the conversion must come after them and before
      // the update.
      study->ConvertPixels();
      // Updating inside the loop means the next study's pixels are worked out from the panel as
      // this update leaves it.
      UpdateChart(true);
    }
    return;
  }
  if (objectType == kTextObjectType || objectType == kStaticTextObjectType) {
    std::vector<TextObject*> found;
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      if (!panel->m_visible) continue;
      for (int i = 0; i < panel->TextCount(); ++i) {
        if (panel->TextAt(i)->m_key == key) found.push_back(panel->TextAt(i));
      }
    }
    // The same care as for line studies: texts already collected must outlive the updates, and
    // each is checked against its panel before use.
    const DeferDeletions keep(*this);
    for (TextObject* text : found) {
      const ChartPanel* panel = text->m_panel;
      if (panel == nullptr || !panel->Holds(text)) continue;
      text->m_y1 = PixelOf(panel->ValueToPixel(startValue));
      text->m_y2 = PixelOf(panel->ValueToPixel(endValue));
      text->m_x1 = PixelOf(panel->RecordToPixel(std::int64_t{startRecord} - m_firstVisible, false));
      text->m_x2 = PixelOf(panel->RecordToPixel(std::int64_t{endRecord} - m_firstVisible, false));
      text->m_barTimes = {};
      // Carries the new pixels over into the text's chart coordinates, so all four must be set by
      // now.
      text->PixelsToChart();
      UpdateChart(true);
    }
    return;
  }
  if (!namesMarkers(objectType)) return;
  // Each update may change the panels: the markers are found first.
  std::vector<ChartObject*> found;
  forEachKeyedMarker(m_panels, key, [&found](const ChartPanel&, ChartObject& marker) {
    found.push_back(&marker);
    // Returning true keeps the walk going, so several markers with the same key in one panel are
    // all collected.
    return true;
  });
  const DeferDeletions keep(*this);
  for (ChartObject* marker : found) {
    const ChartPanel* panel = marker->m_panel;
    // A marker without a panel has no scale to convert with. It skips the pixel step but still
    // takes the new records and values below.
    if (panel != nullptr) {
      // Unlike the two branches above, this passes the record as given, without subtracting
      // `m_firstVisible`, and with true as the second argument.
      marker->m_x1 = PixelOf(panel->RecordToPixel(startRecord, true));
      marker->m_x2 = PixelOf(panel->RecordToPixel(endRecord, true));
      marker->m_y1 = PixelOf(panel->ValueToPixel(startValue));
      marker->m_y2 = PixelOf(panel->ValueToPixel(endValue));
    }
    marker->m_barTimes = {};
    // The arguments are stored as they came, not converted back from pixels, so the marker keeps
    // the exact records and values the host gave. `UpdatePixels` follows once all four are in
    // place.
    marker->m_record1 = startRecord;
    marker->m_value1 = startValue;
    marker->m_record2 = endRecord;
    marker->m_value2 = endValue;
    marker->UpdatePixels();
    UpdateChart(true);
  }
}

// Creates no drawing itself: it clears the selection and leaves the type and key with
// `m_interaction` for the drawing to come.
void CPlotvaneCtrl::DrawLineStudy(std::int32_t studyType, const std::string& key) {
  DeselectAll();
  m_interaction.ArmStudy(studyType, key);
}

double CPlotvaneCtrl::GetLineStudyParam(const std::string& key, std::int16_t paramNum) const {
  double value = kNullValue;
  // Parameters are numbered from 1, so number 1 reads `m_params[0]`. Zero and negative numbers
  // give the null value, as does a key that is not found.
  if (paramNum < 1) return value;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->StudyCount(); ++i) {
      const LineStudy& study = *panel->StudyAt(i);
      // The length check is part of the match. For parameter 3, a study of that key with two
      // parameters is passed over, and a later one in the same panel with five can still answer.
      if (NameEquals(study.m_key, key) &&
          static_cast<std::size_t>(paramNum) <= study.m_params.size()) {
        value = study.m_params[static_cast<std::size_t>(paramNum - 1)];
        break;
      }
    }
  }
  return value;
}

void CPlotvaneCtrl::SetLineStudyParam(const std::string& key, std::int16_t paramNum, double value) {
  // Only negative numbers stop here. Zero matches no study, yet it goes on to the marks and the
  // update at the end.
  if (paramNum < 0) return;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->StudyCount(); ++i) {
      LineStudy& study = *panel->StudyAt(i);
      if (paramNum >= 1 && NameEquals(study.m_key, key) &&
          static_cast<std::size_t>(paramNum) <= study.m_params.size()) {
        // With no break, each study of that key that has the parameter takes the value, also in
        // hidden panels.
        study.m_params[static_cast<std::size_t>(paramNum - 1)] = value;
      }
    }
  }
  // These steps do not depend on a match, so an unknown key also marks the control and runs a full
  // update.
  Changed = 1;
  SetModifiedFlag();
  UpdateChart(false);
}

// Keys need not be unique across kinds: a selected study, text, marker or series of that name is
// enough, and the first one found ends the search. Series are compared by `m_name`, as they have
// no separate key here.
bool CPlotvaneCtrl::IsSelected(const std::string& key) const {
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->StudyCount(); ++i) {
      const LineStudy& study = *panel->StudyAt(i);
      if (study.m_selected && NameEquals(study.m_key, key)) return true;
    }
    for (int i = 0; i < panel->TextCount(); ++i) {
      const TextObject& text = *panel->TextAt(i);
      if (text.m_selected && NameEquals(text.m_key, key)) return true;
    }
    for (int i = 0; i < panel->SymbolCount(); ++i) {
      const ChartObject& marker = *panel->SymbolAt(i);
      if (marker.m_selected && NameEquals(marker.m_key, key)) return true;
    }
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      const ChartSeries& series = *panel->SeriesAt(i);
      if (series.m_selected && NameEquals(series.m_name, key)) return true;
    }
  }
  return false;
}

namespace {

// The selected item that the selection members report: a series before a text,
// a text before a marker, a marker before a line study, a later panel before
// an earlier one, the first of a kind in a panel.
struct Selection {
  std::string key;
  // Zero, together with an empty key, is the answer when nothing is selected.
  std::int32_t type = 0;
};

// Each pass overwrites what the earlier ones found, so the order of the four loops is the order of
// precedence, weakest first. With a line study selected in panel 3 and a text in panel 0, the text
// is reported. Moving a loop changes which item the host sees.
Selection findSelection(const std::vector<std::unique_ptr<ChartPanel>>& panels) {
  Selection selection;
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    for (int i = 0; i < panel->StudyCount(); ++i) {
      if (panel->StudyAt(i)->m_selected) {
        selection = {panel->StudyAt(i)->m_key, kLineStudyObjectType};
        break;
      }
    }
  }
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    for (int i = 0; i < panel->SymbolCount(); ++i) {
      if (panel->SymbolAt(i)->m_selected) {
        // A selected marker is reported with this one type, whatever its own `m_objectType` is.
        selection = {panel->SymbolAt(i)->m_key, kSymbolObjectType};
        break;
      }
    }
  }
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    for (int i = 0; i < panel->TextCount(); ++i) {
      if (panel->TextAt(i)->m_selected) {
        // Static texts are reported with this type as well.
        selection = {panel->TextAt(i)->m_key, kTextObjectType};
        break;
      }
    }
  }
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      if (panel->SeriesAt(i)->m_selected) {
        // A series reports its own type, unlike the other kinds, which report a fixed one.
        selection = {panel->SeriesAt(i)->m_name, panel->SeriesAt(i)->m_type};
        break;
      }
    }
  }
  return selection;
}

}  // namespace

// The key and the type come from two separate searches, so they describe the same item only while
// the selection stays unchanged between the calls.
std::string CPlotvaneCtrl::SelectedKey() const { return findSelection(m_panels).key; }

std::int32_t CPlotvaneCtrl::SelectedType() const { return findSelection(m_panels).type; }

std::int32_t CPlotvaneCtrl::GetObjectCount(std::int32_t type) const {
  // Taken first as a line study type, then as a marker type; texts (504 selected,
  // 510 all) after them.
  std::int32_t studies = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->StudyCount(); ++i) {
      studies += panel->StudyAt(i)->m_studyType == type ? 1 : 0;
    }
  }
  // The first kind with a count above zero answers alone; counts are not added up. If two studies
  // and three markers share the number, the result is 2.
  if (studies > 0) return studies;
  std::int32_t markers = 0;
  std::int32_t series = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    for (int i = 0; i < panel->SymbolCount(); ++i) {
      markers += panel->SymbolAt(i)->m_objectType == type ? 1 : 0;
    }
    for (int i = 0; i < panel->SeriesCount(); ++i) {
      // Series are counted in the same pass as markers but returned last, when neither studies,
      // markers nor the text types have answered.
      series += panel->SeriesAt(i)->m_type == type ? 1 : 0;
    }
  }
  if (markers > 0) return markers;
  if (type == typelib::otTextObject || type == typelib::otStaticTextObject) {
    std::int32_t texts = 0;
    for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
      for (int i = 0; i < panel->TextCount(); ++i) {
        // The comparison and the `||` are evaluated before the `?:`. With four texts, one of them
        // selected, the static text type gives 4 and the text type gives 1.
        texts += type == typelib::otStaticTextObject || panel->TextAt(i)->m_selected ? 1 : 0;
      }
    }
    // Returned even when it is 0, so a text type never falls through to the series count.
    return texts;
  }
  return series;
}

bool CPlotvaneCtrl::UserEditing() const { return m_interaction.UserEditing(); }

// ---------------------------------------------------------------------------
// Bindings

namespace {

void moveSeries(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.MoveSeries(args.stringAt(0), args.longAt(1), args.longAt(2));
}

// One instance is made for each field of `ObjectGeometry`. Each call repeats the whole search, so
// a host that reads all four fields searches four times.
template <auto Field>
void getObjectField(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectGeometry(args.longAt(0), args.stringAt(1)).*Field);
}

void setObjectPosition(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.SetObjectPosition(args.longAt(0), args.stringAt(1), args.longAt(2), args.doubleAt(3),
                            args.longAt(4), args.doubleAt(5));
}

void drawLineStudy(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.DrawLineStudy(args.longAt(0), args.stringAt(1));
}

void getLineStudyParam(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetLineStudyParam(args.stringAt(0), args.shortAt(1)));
}

// In a property put the new value follows the index arguments: key at 0, parameter number at 1,
// value at 2.
void putLineStudyParam(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetLineStudyParam(args.stringAt(0), args.shortAt(1), args.doubleAt(2));
}

void isSelected(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant::boolean(control.IsSelected(args.stringAt(0)));
}

void getSelectedKey(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.SelectedKey());
}

void getSelectedType(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.SelectedType());
}

void getObjectCount(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectCount(args.longAt(0)));
}

void getCurrentPanel(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  // Narrowed so that the host receives a 16-bit integer.
  result = Variant(static_cast<std::int16_t>(control.m_interaction.m_currentPanel));
}

void getUserEditing(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant::boolean(control.UserEditing());
}

// The value is ignored: the put only marks the control modified (its tail).
void putUserEditing(CPlotvaneCtrl&, const CallArgs&) {}

}  // namespace

void BindGeometryMembers(automation::DispatchTable<CPlotvaneCtrl>& table) {
  using G = CPlotvaneCtrl::ObjectGeometry;
  // LineStudyParam and UserEditing are each bound twice under one id, once for reading and once
  // for writing. The UserEditing put names its tail here because its function does nothing,
  // whereas `SetLineStudyParam` marks and updates the control itself.
  table.bindMethod<&moveSeries>(dispid::MoveSeries)
      .bindMethod<&getObjectField<&G::startRecord>>(dispid::GetObjectStartRecord)
      .bindMethod<&getObjectField<&G::endRecord>>(dispid::GetObjectEndRecord)
      .bindMethod<&getObjectField<&G::startValue>>(dispid::GetObjectStartValue)
      .bindMethod<&getObjectField<&G::endValue>>(dispid::GetObjectEndValue)
      .bindMethod<&setObjectPosition>(dispid::SetObjectPosition)
      .bindMethod<&drawLineStudy>(dispid::DrawLineStudy)
      .bindGet<&getLineStudyParam>(dispid::LineStudyParam)
      .bindPut<&putLineStudyParam>(dispid::LineStudyParam)
      .bindMethod<&isSelected>(dispid::IsSelected)
      .bindGet<&getSelectedKey>(dispid::SelectedKey)
      .bindGet<&getSelectedType>(dispid::SelectedType)
      .bindMethod<&getObjectCount>(dispid::GetObjectCount)
      .bindGet<&getCurrentPanel>(dispid::CurrentPanel)
      .bindGet<&getUserEditing>(dispid::UserEditing)
      .bindPut<&putUserEditing>(dispid::UserEditing, kTailModified);
}

}  // namespace plotvane
