/*
 * Lets an automation host add, find, change and remove the markers, texts and line studies that
 * the chart's panels own. A call comes in through the table that BindObjectMembers fills; a small
 * binding function unpacks its positional arguments and calls the control's method. Objects are
 * named by a type code and a key, so one key can match in several panels, and the methods differ
 * in whether the first match, the last or one in each panel counts. Methods for drawing by the
 * user only arm m_interaction. Some setters redraw and mark the document themselves, while others
 * leave that to flags given at binding.
 */
#include "chartcontrol/control/plotvane_ctrl_objects.h"

#include <QWidget>
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/objects/studies/line_study.h"
#include "chartcontrol/objects/studies/trend_line.h"
#include "chartcontrol/objects/symbol_object.h"
#include "chartcontrol/objects/text_object.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

namespace automation = platform::automation;
namespace canvas = platform::canvas;
namespace dispid = typelib::dispid;
using automation::CallArgs;
using automation::Variant;

namespace {

constexpr int kStudyCursor = 212;

// The codes that name markers; 4 only where a member takes the whole range 1 to 7.
bool namesSymbols(std::int32_t objectType, bool withFour) {
  // The answer only picks the list to search. No caller compares the code with the type of the
  // marker it finds, so RemoveObject with code 1 can remove a marker that was added with type 3 if
  // the key matches.
  if (objectType == kSymbolObjectType) return true;
  // Has to stay ahead of the range test, which would accept 4 whatever withFour says.
  if (objectType == 4) return withFour;
  return objectType >= 1 && objectType <= 7;
}

// The range includes both ends; 504 and 505 are not accepted. Only the two selectable methods ask
// this, so the colour, pen, text, order and fill methods do not reach series through these codes.
bool namesSeries(std::int32_t objectType) {
  return (objectType >= 497 && objectType <= 503) || objectType == 506;
}

// The first marker of the panel with the key (with regard to case, or without).
int findSymbol(const ChartPanel& panel, const std::string& key, bool ignoreCase = false) {
  for (int i = 0; i < panel.SymbolCount(); ++i) {
    const std::string& candidate = panel.SymbolAt(i)->m_key;
    if (ignoreCase ? NameEquals(candidate, key) : candidate == key) return i;
  }
  return -1;
}

// The first line study of the panel with the key.
int findStudy(const ChartPanel& panel, const std::string& key, bool ignoreCase = false) {
  for (int i = 0; i < panel.StudyCount(); ++i) {
    const std::string& candidate = panel.StudyAt(i)->m_key;
    if (ignoreCase ? NameEquals(candidate, key) : candidate == key) return i;
  }
  return -1;
}

// Both kinds of text lie in the same list of a panel, and the search goes by key alone. Either
// code therefore finds a static text as well as one placed by the user.
bool namesTexts(std::int32_t objectType) {
  return objectType == kTextObjectType || objectType == kStaticTextObjectType;
}

// The first text of the panel with the key.
int findText(const ChartPanel& panel, const std::string& key, bool ignoreCase = false) {
  for (int i = 0; i < panel.TextCount(); ++i) {
    const std::string& candidate = panel.TextAt(i)->m_key;
    if (ignoreCase ? NameEquals(candidate, key) : candidate == key) return i;
  }
  return -1;
}

// Each visible panel's first text with the key (letter case counts).
template <typename Visit>
void eachVisibleText(const std::vector<std::unique_ptr<ChartPanel>>& panels, const std::string& key,
                     Visit visit) {
  // Though the vector is const, its unique_ptrs still lead to changeable panels, which is why
  // const getters and setters can share this helper. The visitor must not add or remove panels,
  // since that would break the running loop. Nothing is reported when no panel has the key; the
  // caller's variable simply keeps its starting value.
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    if (!panel->m_visible) continue;
    const int index = findText(*panel, key);
    if (index >= 0) visit(*panel->TextAt(index));
  }
}

// Each visible panel's first study with the key (letter case counts).
template <typename Visit>
void eachVisibleStudy(const std::vector<std::unique_ptr<ChartPanel>>& panels,
                      const std::string& key, Visit visit) {
  // Works like eachVisibleText: one visit at most for each visible panel, in panel order. A getter
  // that assigns in its visitor ends up with the value from the last matching panel.
  for (const std::unique_ptr<ChartPanel>& panel : panels) {
    if (!panel->m_visible) continue;
    const int index = findStudy(*panel, key);
    if (index >= 0) visit(*panel->StudyAt(index));
  }
}

// Types 1 to 3 have a number of their own; anything else, zero and negative values included, falls
// to the default. Type 2 gives 225, type 7 gives 235.
int placementCursor(std::int32_t symbolType) {
  switch (symbolType) {
    case 1: return 224;
    case 2: return 225;
    case 3: return 226;
    default: return 235;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing on the window outside painting

std::unique_ptr<canvas::ImageCanvas> CPlotvaneCtrl::GetChartDC() {
  // The caller must test for null and give up drawing in that case. After drawing on the canvas it
  // passes the touched area to ReleaseChartDC, which hands it to the window.
  if (!FrontAtWindowSize()) return nullptr;
  return m_buffers->frontCanvas();
}

// The right and bottom edges of the given rectangle are exclusive, while a QRect built from two
// points includes both, hence the subtraction of 1. With left 10 and right 20 the columns are 10
// to 19, ten pixels wide. normalized() puts corners given in reverse into order. When there is no
// ControlWindow, the cast gives null and nothing is presented.
void CPlotvaneCtrl::ReleaseChartDC(const PixelRect& changed) {
  if (auto* window = dynamic_cast<ControlWindow*>(m_window.data())) {
    window->present(
        QRect(QPoint(changed.left, changed.top), QPoint(changed.right - 1, changed.bottom - 1))
            .normalized());
  }
}

// ---------------------------------------------------------------------------
// Markers

void CPlotvaneCtrl::AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                                    std::int32_t symbolType, const std::string& key,
                                    const std::string& text) {
  // The order of the tests matters: PanelAt is asked only once the panels exist and the index is
  // within 0 to kPanelCount - 1. A bad or hidden panel is ignored without an error, and Changed
  // stays as it was.
  if (!HasPanels() || panel < 0 || panel >= kPanelCount || !PanelAt(panel).m_visible) return;
  // An unknown symbolType does not stop the call: the marker is still added, with resource 0 and
  // an empty type name.
  const SymbolKind* kind = FindSymbolKind(symbolType);
  ChartPanel& target = PanelAt(panel);
  ChartObject* marker = target.AppendSymbol(std::make_unique<SymbolObject>(
      static_cast<double>(record), value, kind != nullptr ? kind->resourceId : 0, key, text,
      kind != nullptr ? kind->typeName : "", &target));
  KeepTimeOfNewMarker(*marker, record);
  marker->Attach(this);
  marker->Layout();
  marker->UpdatePixels();
  marker->Show();
  Changed = 1;
}

void CPlotvaneCtrl::AddSymbolObjectFromFile(std::int32_t panel, double value, std::int32_t record,
                                            const std::string& fileName, const std::string& key,
                                            const std::string& text) {
  if (!HasPanels() || panel < 0 || panel >= kPanelCount || !PanelAt(panel).m_visible) return;
  // Held here, the picture is the one the new marker shares.
  MarkerPictureFiles::Outcome outcome = MarkerPictureFiles::Outcome::Read;
  const std::shared_ptr<const MarkerPicture> picture = m_markerPictures.Picture(fileName, &outcome);
  // Raised before AppendSymbol, so a picture that is too large leaves the panel without a
  // half-made marker. No other outcome is treated as an error here, and the marker is then added
  // under its file name.
  if (outcome == MarkerPictureFiles::Outcome::TooLarge) {
    ThrowControlError(control_error::kFileIoNumber, MarkerPictureTooLargeText(fileName));
  }
  ChartPanel& target = PanelAt(panel);
  ChartObject* marker = target.AppendSymbol(std::make_unique<SymbolObject>(
      static_cast<double>(record), value, fileName, key, text, kCustomSymbolName, &target));
  KeepTimeOfNewMarker(*marker, record);
  marker->Attach(this);
  marker->Layout();
  marker->UpdatePixels();
  marker->Show();
  Changed = 1;
}

// Pins a marker to the time of the newest tick, but only when it is put on the last bar and that
// bar holds the tick. With 100 bars, record 100 qualifies, while 99 and 101 leave m_barTimes
// untouched. The record stored beside the time is the marker's own m_record1, so the marker must
// be constructed before this runs.
void CPlotvaneCtrl::KeepTimeOfNewMarker(ChartObject& marker, std::int32_t record) const {
  const ChartBars bars = DrawingBars();
  const BarTime tick = BarTimeOf(m_newestTickDate);
  if (record != bars.Count() || !bars.NewestHolds(tick)) return;
  marker.m_barTimes.first = tick;
  marker.m_barTimes.firstRecord = marker.m_record1;
}

void CPlotvaneCtrl::AddUserSymbolObject(std::int32_t symbolType, const std::string& key,
                                        const std::string& text) {
  // No marker exists yet after this call. The type, key and text wait in the interaction together
  // with the cursor number that goes with the type.
  m_interaction.ArmMarker({symbolType, key, text}, placementCursor(symbolType));
}

// Removes one marker at most: the first match in the first visible panel that has the key. If
// panels 0 and 2 both hold it, the one in panel 2 survives and takes a second call. RemoveObject,
// in contrast, goes through all visible panels. The redraw and the Changed flag follow even when
// nothing matched.
void CPlotvaneCtrl::RemoveSymbolObject(const std::string& key) {
  bool removed = false;
  for (int p = 0; p < kPanelCount && HasPanels() && !removed; ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    const int index = findSymbol(panel, key);
    if (index >= 0) {
      panel.RemoveSymbolAt(index);
      removed = true;
    }
  }
  UpdateChart(true);
  Changed = 1;
}

// Takes out up to one object in each visible panel, so duplicates of a key within one panel need
// repeated calls. Case counts in the key. The index found is handed on as it is, including -1 for
// a panel without the key.
void CPlotvaneCtrl::RemoveObject(std::int32_t objectType, const std::string& key) {
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    if (namesSymbols(objectType, true)) panel.RemoveSymbolAt(findSymbol(panel, key));
    if (objectType == kLineStudyObjectType) panel.RemoveStudyAt(findStudy(panel, key));
    if (namesTexts(objectType)) panel.RemoveTextAt(findText(panel, key));
  }
  UpdateChart(true);
}

// ---------------------------------------------------------------------------
// Texts and line studies

void CPlotvaneCtrl::AddStaticText(std::int32_t panel, const std::string& text,
                                  const std::string& key, std::int32_t color, bool selectable,
                                  std::int32_t x, std::int32_t y) {
  // A bad or hidden panel makes the call do nothing, with no error to the host. Keys are not
  // checked for duplicates: a second text with the same key in this panel is hidden from the
  // lookups behind the first one.
  if (!HasPanels() || panel < 0 || panel >= kPanelCount || !PanelAt(panel).m_visible) return;
  ChartPanel& target = PanelAt(panel);
  TextObject* made = target.AppendText(std::make_unique<TextObject>(x, y, &target));
  made->m_key = key;
  made->m_color = color;
  made->m_text = text;
  made->PixelsToChart();
  made->m_placed = true;
  // A static text never saves what lies under it.
  made->m_backgroundSaved = true;
  made->m_selectable = selectable;
  UpdateChart(true);
}

void CPlotvaneCtrl::AddUserDefinedText(const std::string& key) {
  // Painting is held only if the interaction accepted the request, whereas Changed is set either
  // way.
  if (m_interaction.ArmText(key)) m_holdPaint = 1;
  Changed = 1;
}

void CPlotvaneCtrl::AddUserTrendLine(const std::string& key) {
  m_interaction.ArmStudy(kTrendLineStudyType, key);
}

void CPlotvaneCtrl::DrawTrendLine(std::int32_t panel, double leftValue, std::int32_t leftRecord,
                                  double rightValue, std::int32_t rightRecord,
                                  const std::string& key) {
  // Unlike the methods that add markers and static texts, this one reports a bad panel index to
  // the host as an error. It does not ask whether the panel is visible.
  if (!HasPanels() || panel < 0 || panel >= kPanelCount) {
    ThrowControlError(control_error::kFailedToAddTrendline);
  }
  ChartPanel& target = PanelAt(panel);
  LineStudy* line = nullptr;
  try {
    // Any standard exception while the line is made or appended becomes the same control error, so
    // the host has a single error number to handle for this member.
    line = target.AppendStudy(std::make_unique<TrendLine>(m_props.lineColor, key, &target));
  } catch (const std::exception&) {
    ThrowControlError(control_error::kFailedToAddTrendline);
  }
  // The panel owns the line; the interaction gets only a plain pointer to it, which must not
  // outlive the panel's object. RemoveAllSeries therefore notifies the interaction before it
  // destroys the panels.
  m_interaction.TakeStudy(line);
  line->Attach(this);
  // A finished line: the first release in its panel leaves its points alone.
  line->MarkFinished();
  line->m_record1 = leftRecord;
  line->m_value1 = leftValue;
  line->m_record2 = rightRecord;
  line->m_value2 = rightValue;
  // Called once, after both ends are complete. An earlier call would work from a line with one new
  // end and one old.
  line->PointsChanged();
  UpdateChart(true);
}

// ---------------------------------------------------------------------------
// Object settings

std::int32_t CPlotvaneCtrl::GetObjectColor(std::int32_t objectType, const std::string& key) const {
  // Markers keep a colour that nothing draws with: only texts and line studies
  // answer.
  std::int32_t color = 0;
  // If several visible panels have the key, the last one decides: with matches in panels 0 and 2
  // the colour comes from panel 2. The result 0 can mean a colour of 0, a key that was not found
  // or a type that does not answer.
  if (objectType == kLineStudyObjectType) {
    eachVisibleStudy(m_panels, key, [&color](const LineStudy& study) { color = study.m_color; });
  } else if (namesTexts(objectType)) {
    eachVisibleText(m_panels, key, [&color](const TextObject& text) { color = text.m_color; });
  }
  return color;
}

void CPlotvaneCtrl::SetObjectColor(std::int32_t objectType, const std::string& key,
                                   std::int32_t color) {
  // Recolours the first match in each visible panel and silently ignores other types. Nothing is
  // redrawn here; for the host the flags in BindObjectMembers see to that, so a direct caller has
  // to do it.
  if (objectType == kLineStudyObjectType) {
    eachVisibleStudy(m_panels, key, [color](LineStudy& study) { study.m_color = color; });
  } else if (namesTexts(objectType)) {
    eachVisibleText(m_panels, key, [color](TextObject& text) { text.m_color = color; });
  }
}

// Serves two properties: width selects the pen width, otherwise the pen style is read. Types other
// than line studies, and unknown keys, give 0.
std::int32_t CPlotvaneCtrl::GetObjectPen(std::int32_t objectType, const std::string& key,
                                         bool width) const {
  std::int32_t value = 0;
  if (objectType == kLineStudyObjectType) {
    eachVisibleStudy(m_panels, key, [&value, width](const LineStudy& study) {
      value = width ? study.m_penWidth : study.m_penStyle;
    });
  }
  return value;
}

void CPlotvaneCtrl::SetObjectPen(std::int32_t objectType, const std::string& key, bool width,
                                 std::int32_t value) {
  if (objectType != kLineStudyObjectType) return;
  eachVisibleStudy(m_panels, key, [value, width](LineStudy& study) {
    if (width) {
      // The width goes through HeldPenWidth, so reading it back can give a different number from
      // the one the host set. The style below is stored exactly as given.
      study.m_penWidth = HeldPenWidth(value);
    } else {
      study.m_penStyle = value;
    }
  });
}

// One selectable match is enough. If the key's object in panel 0 is not selectable but the one in
// panel 1 is, the answer is true. False also covers an unknown key, an unknown type and objects in
// hidden panels.
bool CPlotvaneCtrl::GetObjectSelectable(std::int32_t objectType, const std::string& key) const {
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    if (namesSymbols(objectType, true)) {
      const int index = findSymbol(panel, key);
      if (index >= 0 && panel.SymbolAt(index)->m_selectable) return true;
    } else if (objectType == kLineStudyObjectType) {
      const int index = findStudy(panel, key);
      if (index >= 0 && panel.StudyAt(index)->m_selectable) return true;
    } else if (namesTexts(objectType)) {
      const int index = findText(panel, key);
      if (index >= 0 && panel.TextAt(index)->m_selectable) return true;
    } else if (namesSeries(objectType)) {
      const ChartSeries* series = panel.FindSeries(key);
      if (series != nullptr && series->m_selectable) return true;
    }
  }
  return false;
}

void CPlotvaneCtrl::SetObjectSelectable(std::int32_t objectType, const std::string& key,
                                        bool selectable) {
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    if (namesSymbols(objectType, true)) {
      const int index = findSymbol(panel, key);
      if (index >= 0) panel.SymbolAt(index)->m_selectable = selectable;
    } else if (objectType == kLineStudyObjectType) {
      const int index = findStudy(panel, key);
      if (index >= 0) panel.StudyAt(index)->m_selectable = selectable;
    } else if (namesTexts(objectType)) {
      const int index = findText(panel, key);
      if (index >= 0) panel.TextAt(index)->m_selectable = selectable;
    } else if (namesSeries(objectType)) {
      // Series keep this setting as a number, not a bool, hence the conversion to 1 or 0.
      if (ChartSeries* series = panel.FindSeries(key)) series->m_selectable = selectable ? 1 : 0;
    }
  }
}

std::string CPlotvaneCtrl::GetObjectText(std::int32_t objectType, const std::string& key) const {
  std::string text;
  if (namesTexts(objectType)) {
    eachVisibleText(m_panels, key, [&text](const TextObject& found) { text = found.m_text; });
    return text;
  }
  if (!namesSymbols(objectType, true)) return text;
  // The loop does not stop at a match, so for markers, as for texts, the last visible panel with
  // the key supplies the text. An unknown key gives an empty string, the same as an object whose
  // text is empty.
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    const int index = findSymbol(panel, key);
    if (index >= 0) text = panel.SymbolAt(index)->m_text;
  }
  return text;
}

// Writes to the first match in each visible panel. The redraw and the modified mark come from the
// flags at binding, not from this method.
void CPlotvaneCtrl::SetObjectText(std::int32_t objectType, const std::string& key,
                                  const std::string& text) {
  if (namesTexts(objectType)) {
    eachVisibleText(m_panels, key, [&text](TextObject& found) { found.m_text = text; });
    return;
  }
  if (!namesSymbols(objectType, true)) return;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    const int index = findSymbol(panel, key);
    if (index >= 0) panel.SymbolAt(index)->m_text = text;
  }
}

// Follows other lookup rules than the colour, text and selectable methods: hidden panels are
// searched too, letter case in the key is ignored, code 4 does not count as a marker code, and the
// first panel with a match decides. An unknown key gives 0, which an object may also have as its
// real order.
std::int32_t CPlotvaneCtrl::GetObjectZOrder(const std::string& key, std::int32_t objectType) const {
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    if (namesSymbols(objectType, false)) {
      const int index = findSymbol(panel, key, true);
      if (index >= 0) return panel.SymbolAt(index)->m_zOrder;
    } else if (objectType == kLineStudyObjectType) {
      const int index = findStudy(panel, key, true);
      if (index >= 0) return panel.StudyAt(index)->m_zOrder;
    } else if (namesTexts(objectType)) {
      const int index = findText(panel, key, true);
      if (index >= 0) return panel.TextAt(index)->m_zOrder;
    }
  }
  return 0;
}

void CPlotvaneCtrl::SetObjectZOrder(const std::string& key, std::int32_t objectType,
                                    std::int32_t zOrder) {
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (namesSymbols(objectType, false)) {
      const int index = findSymbol(panel, key, true);
      if (index >= 0) panel.SymbolAt(index)->m_zOrder = zOrder;
    } else if (objectType == kLineStudyObjectType) {
      const int index = findStudy(panel, key, true);
      if (index >= 0) panel.StudyAt(index)->m_zOrder = zOrder;
    } else if (namesTexts(objectType)) {
      const int index = findText(panel, key, true);
      if (index >= 0) panel.TextAt(index)->m_zOrder = zOrder;
    }
  }
  // These steps run even when no object matched. The member is bound without tail flags because
  // the method does this work itself; adding flags there would repeat it.
  Changed = 1;
  SetModifiedFlag();
  UpdateChart(false);
}

// Only line studies have a fill style to report. Marker and text codes raise an error, and any
// remaining code quietly gives 0. As with the order, hidden panels are included and case is
// ignored.
std::int32_t CPlotvaneCtrl::GetObjectFillStyle(const std::string& key,
                                               std::int32_t objectType) const {
  if (namesSymbols(objectType, false) || objectType == kTextObjectType ||
      objectType == kStaticTextObjectType) {
    ThrowControlError(control_error::kInvalidType);
  }
  if (objectType != kLineStudyObjectType) return 0;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    const int index = findStudy(panel, key, true);
    if (index >= 0) return panel.StudyAt(index)->m_fillStyle;
  }
  return 0;
}

void CPlotvaneCtrl::SetObjectFillStyle(const std::string& key, std::int32_t objectType,
                                       std::int32_t style) {
  // Called only for its type check; the value is dropped. Marker and text codes throw here, before
  // anything is written or the document is marked as modified.
  GetObjectFillStyle(key, objectType);
  if (objectType == kLineStudyObjectType) {
    for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
      ChartPanel& panel = PanelAt(p);
      const int index = findStudy(panel, key, true);
      if (index >= 0) panel.StudyAt(index)->m_fillStyle = style;
    }
  }
  Changed = 1;
  SetModifiedFlag();
  UpdateChart(false);
}

// ---------------------------------------------------------------------------
// Clearing

void CPlotvaneCtrl::ClearDrawings() {
  ReleaseAll(false);
  UpdateChart(true);
}

void CPlotvaneCtrl::RemoveAllSeries() {
  // The argument is what separates this from ClearDrawings, which passes false and keeps its
  // panels. Here every panel object is replaced as well, so pointers to the old ones are invalid
  // afterwards.
  ReleaseAll(true);
  m_priceStyleExtent = 0;
  m_infoBox = std::make_unique<InfoBox>();
  m_infoBox->Attach(this);
  m_firstVisible = 0;
  m_barColors.clear();
  // Must come before the panels are destroyed, because the interaction may hold a plain pointer to
  // a study that one of them owns.
  m_interaction.DrawingsReleased();
  // From here until the loop ends there are fewer than kPanelCount panels, so nothing in between
  // may reach them by index. The loop restores the rule that the vector has exactly kPanelCount
  // entries and that each m_index equals its position.
  m_panels.clear();
  m_panels.reserve(kPanelCount);
  for (int i = 0; i < kPanelCount; ++i) {
    m_panels.push_back(std::make_unique<ChartPanel>());
    m_panels.back()->Attach(this);
    m_panels.back()->m_index = i;
  }
  NoteSeriesLayoutChange();
  // Points the interaction at a panel that exists again, in place of one just destroyed. front()
  // relies on kPanelCount being at least 1.
  m_interaction.SetDragPanel(m_panels.front().get());
  UpdateChart(true);
}

std::int32_t CPlotvaneCtrl::SeriesCount() const {
  std::int32_t count = 0;
  // Series in hidden panels are left out: three in a visible panel and two in a hidden one count
  // as 3.
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    if (panel->m_visible) count += panel->SeriesCount();
  }
  return count;
}

// ---------------------------------------------------------------------------
// Bindings

namespace {

void addSymbolObject(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddSymbolObject(args.longAt(0), args.doubleAt(1), args.longAt(2), args.longAt(3),
                          args.stringAt(4), args.stringAt(5));
}

// Same positions as addSymbolObject except for argument 3, which is a file name here and a type
// number there.
void addSymbolObjectFromFile(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddSymbolObjectFromFile(args.longAt(0), args.doubleAt(1), args.longAt(2),
                                  args.stringAt(3), args.stringAt(4), args.stringAt(5));
}

void addUserSymbolObject(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddUserSymbolObject(args.longAt(0), args.stringAt(1), args.stringAt(2));
}

void removeSymbolObject(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.RemoveSymbolObject(args.stringAt(0));
}

void removeObject(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.RemoveObject(args.longAt(0), args.stringAt(1));
}

// The text comes before the key here, the reverse of the marker members, where the key is argument
// 4 and the text argument 5.
void addStaticText(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddStaticText(args.longAt(0), args.stringAt(1), args.stringAt(2), args.longAt(3),
                        args.boolAt(4), args.longAt(5), args.longAt(6));
}

void addUserDefinedText(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddUserDefinedText(args.stringAt(0));
}

void addUserTrendLine(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddUserTrendLine(args.stringAt(0));
}

void drawTrendLine(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.DrawTrendLine(args.longAt(0), args.doubleAt(1), args.longAt(2), args.doubleAt(3),
                        args.longAt(4), args.stringAt(5));
}

void getObjectColor(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectColor(args.longAt(0), args.stringAt(1)));
}

// In the put functions the new value is the last argument, after those that name the object.
void putObjectColor(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetObjectColor(args.longAt(0), args.stringAt(1), args.longAt(2));
}

void getObjectSelectable(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant::boolean(control.GetObjectSelectable(args.longAt(0), args.stringAt(1)));
}

void putObjectSelectable(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetObjectSelectable(args.longAt(0), args.stringAt(1), args.boolAt(2));
}

void getObjectText(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectText(args.longAt(0), args.stringAt(1)));
}

void putObjectText(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetObjectText(args.longAt(0), args.stringAt(1), args.stringAt(2));
}

// The template argument fixes at compile time which pen property is meant, so one function can be
// bound to both ObjectStyle (false) and ObjectWeight (true).
template <bool Width>
void getObjectPen(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectPen(args.longAt(0), args.stringAt(1), Width));
}

template <bool Width>
void putObjectPen(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetObjectPen(args.longAt(0), args.stringAt(1), Width, args.longAt(2));
}

// The order and fill members take the key first and the type second, the other way round from
// colour, text, pen and selectable.
void getObjectZOrder(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectZOrder(args.stringAt(0), args.longAt(1)));
}

void putObjectZOrder(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetObjectZOrder(args.stringAt(0), args.longAt(1), args.longAt(2));
}

void getObjectFillStyle(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectFillStyle(args.stringAt(0), args.longAt(1)));
}

void putObjectFillStyle(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetObjectFillStyle(args.stringAt(0), args.longAt(1), args.longAt(2));
}

void clearDrawings(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.ClearDrawings(); }

void removeAllSeries(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  control.RemoveAllSeries();
}

void getSeriesCount(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.SeriesCount());
}

void getWindowHandle(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  const QWidget* window = control.window();
  // effectiveWinId is used because winId would force the widget to become a native window. For a
  // widget without a native window of its own it gives the handle of the native parent. With no
  // widget the result is 0.
  result = Variant(static_cast<std::int32_t>(window != nullptr ? window->effectiveWinId() : 0));
}

}  // namespace

void BindObjectMembers(automation::DispatchTable<CPlotvaneCtrl>& table) {
  // The flags name the work that follows a put. Colour, style and weight ask for all three;
  // selectable needs no redraw; text asks for a redraw and the modified mark. ObjectZOrder and
  // ObjectFillStyle are bound without flags, as their setters do all of it themselves. When a
  // setter changes, its flags here must be kept in step.
  const std::uint32_t redrawChangedModified = kTailRedraw | kTailChanged | kTailModified;
  table.bindMethod<&addSymbolObject>(dispid::AddSymbolObject)
      .bindMethod<&addSymbolObjectFromFile>(dispid::AddSymbolObjectFromFile)
      .bindMethod<&addUserSymbolObject>(dispid::AddUserSymbolObject)
      .bindMethod<&removeSymbolObject>(dispid::RemoveSymbolObject)
      .bindMethod<&removeObject>(dispid::RemoveObject)
      .bindMethod<&addStaticText>(dispid::AddStaticText)
      .bindMethod<&addUserDefinedText>(dispid::AddUserDefinedText)
      .bindMethod<&addUserTrendLine>(dispid::AddUserTrendLine)
      .bindMethod<&drawTrendLine>(dispid::DrawTrendLine)
      .bindGet<&getObjectColor>(dispid::ObjectColor)
      .bindPut<&putObjectColor>(dispid::ObjectColor, redrawChangedModified)
      .bindGet<&getObjectSelectable>(dispid::ObjectSelectable)
      .bindPut<&putObjectSelectable>(dispid::ObjectSelectable, kTailChanged | kTailModified)
      .bindGet<&getObjectText>(dispid::ObjectText)
      .bindPut<&putObjectText>(dispid::ObjectText, kTailRedraw | kTailModified)
      .bindGet<&getObjectPen<false>>(dispid::ObjectStyle)
      .bindPut<&putObjectPen<false>>(dispid::ObjectStyle, redrawChangedModified)
      .bindGet<&getObjectPen<true>>(dispid::ObjectWeight)
      .bindPut<&putObjectPen<true>>(dispid::ObjectWeight, redrawChangedModified)
      .bindGet<&getObjectZOrder>(dispid::ObjectZOrder)
      .bindPut<&putObjectZOrder>(dispid::ObjectZOrder)
      .bindGet<&getObjectFillStyle>(dispid::ObjectFillStyle)
      .bindPut<&putObjectFillStyle>(dispid::ObjectFillStyle)
      .bindMethod<&clearDrawings>(dispid::ClearDrawings)
      .bindMethod<&removeAllSeries>(dispid::RemoveAllSeries)
      .bindGet<&getSeriesCount>(dispid::SeriesCount)
      .bindGet<&getWindowHandle>(dispid::hWnd);
}

}  // namespace plotvane
