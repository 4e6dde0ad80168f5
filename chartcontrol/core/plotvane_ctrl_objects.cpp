/*
 * Carries out the host's calls on chart markers: placing, removing, and reading or changing their
 * settings, along with clearing the chart and counting its series. The panels own the markers,
 * which are found by their text key; the object type number decides whether markers or series are
 * searched. BindObjectMembers ties each dispid to a small function that unpacks the arguments and
 * calls the control. Updating and dirty marking come either from the control's method or from the
 * tail flags bound with the member, so a change to one must be weighed against the other. Texts
 * and line studies cannot be created.
 */
#include "chartcontrol/core/plotvane_ctrl_objects.h"

#include <QWidget>
#include <memory>
#include <string>

#include "chartcontrol/core/chart_panel.h"
#include "chartcontrol/core/chart_series.h"
#include "chartcontrol/core/control_window.h"
#include "chartcontrol/core/plotvane_ctrl.h"
#include "chartcontrol/core/series_names.h"
#include "chartcontrol/objects/symbol_object.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

namespace automation = platform::automation;
namespace canvas = platform::canvas;
namespace dispid = typelib::dispid;
using automation::CallArgs;
using automation::Variant;

namespace {

// The two text codes matter only to GetObjectFillStyle, which refuses them.
constexpr std::int32_t kTextObjectType = 504;
constexpr std::int32_t kStaticTextObjectType = 510;
constexpr std::int32_t kLineStudyObjectType = 604;

// The codes that name markers; 4 only where a member takes the whole range 1 to 7.
bool namesSymbols(std::int32_t objectType, bool withFour) {
  if (objectType == kSymbolObjectType) return true;
  // Tested before the range below, which would otherwise let 4 through: with withFour false, 3 and
  // 5 name markers but 4 does not.
  if (objectType == 4) return withFour;
  return objectType >= 1 && objectType <= 7;
}

// Series codes leave a gap: 503 and 506 count, 504 and 505 do not.
bool namesSeries(std::int32_t objectType) {
  return (objectType >= 497 && objectType <= 503) || objectType == 506;
}

// The first marker of the panel with the key (with regard to case, or without).
int findSymbol(const ChartPanel& panel, const std::string& key, bool ignoreCase = false) {
  for (int i = 0; i < panel.SymbolCount(); ++i) {
    const std::string& candidate = panel.SymbolAt(i)->m_key;
    if (ignoreCase ? NameEquals(candidate, key) : candidate == key) return i;
  }
  // Also the answer for an empty panel; callers that go on to SymbolAt test for it first.
  return -1;
}

// Types 1 to 3 have a cursor id of their own and the rest share 235. ControlWindow::showCursor has
// no case for any of the four ids, so it shows each of them as the cross.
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
  // Callers must be ready for null, which means that the front surface cannot be drawn on at the
  // window's present size.
  if (!FrontAtWindowSize()) return nullptr;
  return m_buffers->frontCanvas();
}

// Asks the window to show what was drawn on the front surface. present() only schedules a repaint
// and leaves the chart marked as valid, so this request does not make the window run OnPaint,
// which could draw over the result.
void CPlotvaneCtrl::ReleaseChartDC(const PixelRect& changed) {
  if (auto* window = dynamic_cast<ControlWindow*>(m_window.data())) {
    // PixelRect's right and bottom lie just outside the area, while a QRect built from two points
    // includes both. Left 10 and right 20 become the points 10 and 19, a width of 10. normalized()
    // turns round a rectangle given with its edges reversed.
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
  // The order of the tests matters: PanelAt is reached only when panels exist and the number is in
  // range. A bad or invisible panel is ignored without an error.
  if (!HasPanels() || panel < 0 || panel >= kPanelCount || !PanelAt(panel).m_visible) return;
  // An unknown symbol type still makes a marker, with resource id 0 and an empty type name, so
  // kind must be tested at each use.
  const SymbolKind* kind = FindSymbolKind(symbolType);
  ChartPanel& target = PanelAt(panel);
  // The panel takes ownership of the marker; the pointer that it returns is used for the remaining
  // steps, since the unique_ptr has been given away.
  ChartObject* marker = target.AppendSymbol(std::make_unique<SymbolObject>(
      static_cast<double>(record), value, kind != nullptr ? kind->resourceId : 0, key, text,
      kind != nullptr ? kind->typeName : "", &target));
  marker->Attach(this);
  marker->Layout();
  marker->UpdatePixels();
  marker->Show();
  // Sets the flag alone: neither UpdateChart nor SetModifiedFlag is called here, and the binding
  // adds no tail flags.
  Changed = 1;
}

void CPlotvaneCtrl::AddSymbolObjectFromFile(std::int32_t panel, double value, std::int32_t record,
                                            const std::string& fileName, const std::string& key,
                                            const std::string& text) {
  if (!HasPanels() || panel < 0 || panel >= kPanelCount || !PanelAt(panel).m_visible) return;
  ChartPanel& target = PanelAt(panel);
  // Differs from AddSymbolObject in taking the picture from a file name instead of a resource id,
  // and in giving every such marker the same type name.
  ChartObject* marker = target.AppendSymbol(std::make_unique<SymbolObject>(
      static_cast<double>(record), value, fileName, key, text, kCustomSymbolName, &target));
  marker->Attach(this);
  marker->Layout();
  marker->UpdatePixels();
  marker->Show();
  Changed = 1;
}

// Adds no marker yet. It arms the drawing mode and stores the type, key and text for the
// placement; a second call before that replaces the stored values. Neither the key nor the type is
// checked here.
void CPlotvaneCtrl::AddUserSymbolObject(std::int32_t symbolType, const std::string& key,
                                        const std::string& text) {
  m_drawingArmed = 1;
  m_mouseMode = 7;
  m_cursorId = placementCursor(symbolType);
  m_userSymbol = {symbolType, key, text};
}

// Removes one marker at most: the loop stops at the first visible panel that has the key, so
// duplicates in the same or a later panel stay. The chart is updated even when nothing matched.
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

// Unlike RemoveSymbolObject, goes through all visible panels and takes the first match from each:
// a key present in panels 0 and 3 loses both markers. A type that does not name markers removes
// nothing, yet the chart is still updated.
void CPlotvaneCtrl::RemoveObject(std::int32_t objectType, const std::string& key) {
  if (namesSymbols(objectType, true)) {
    for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
      ChartPanel& panel = PanelAt(p);
      if (!panel.m_visible) continue;
      panel.RemoveSymbolAt(findSymbol(panel, key));
    }
  }
  UpdateChart(true);
}

// ---------------------------------------------------------------------------
// Texts and line studies: none can be made here

void CPlotvaneCtrl::AddStaticText(std::int32_t panel, const std::string&, const std::string&,
                                  std::int32_t, bool, std::int32_t, std::int32_t) {
  // The panel is checked before the error is raised, so a bad or invisible panel gives a silent
  // return and only a usable one reports that the object type is not available.
  if (!HasPanels() || panel < 0 || panel >= kPanelCount || !PanelAt(panel).m_visible) return;
  ThrowControlError(control_error::kObjectTypeNotAvailable);
}

void CPlotvaneCtrl::AddUserDefinedText(const std::string&) {
  ThrowControlError(control_error::kObjectTypeNotAvailable);
}

void CPlotvaneCtrl::AddUserTrendLine(const std::string&) {
  ThrowControlError(control_error::kObjectTypeNotAvailable);
}

// Reports its own error, not the one raised by the two user-drawn members above. ThrowControlError
// does not return, so no tail of the binding can follow.
void CPlotvaneCtrl::DrawTrendLine(std::int32_t, double, std::int32_t, double, std::int32_t,
                                  const std::string&) {
  ThrowControlError(control_error::kFailedToAddTrendline);
}

// ---------------------------------------------------------------------------
// Object settings

std::int32_t CPlotvaneCtrl::GetObjectColor(std::int32_t, const std::string&) const {
  // Markers keep a colour that nothing draws with; only texts and line studies
  // answer, and there are none.
  return 0;
}

// The value is dropped, but the put is bound with tail flags for redraw, Changed and modified,
// which do not depend on what happens here.
void CPlotvaneCtrl::SetObjectColor(std::int32_t, const std::string&, std::int32_t) {}

// One selectable match is enough: with the key unselectable in panel 0 and selectable in panel 2,
// the answer is true. Within a panel only the first marker with the key is looked at. False also
// stands for an unknown key or type.
bool CPlotvaneCtrl::GetObjectSelectable(std::int32_t objectType, const std::string& key) const {
  // HasPanels is part of the loop condition so that PanelAt is not called on a control that has no
  // panels yet; the other loops over the panels do the same.
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    if (namesSymbols(objectType, true)) {
      const int index = findSymbol(panel, key);
      if (index >= 0 && panel.SymbolAt(index)->m_selectable) return true;
    } else if (namesSeries(objectType)) {
      const ChartSeries* series = panel.FindSeries(key);
      if (series != nullptr && series->m_selectable) return true;
    }
  }
  return false;
}

// Writes to the match in each visible panel, not just the first one found. An unknown key or type
// changes nothing and raises no error.
void CPlotvaneCtrl::SetObjectSelectable(std::int32_t objectType, const std::string& key,
                                        bool selectable) {
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    if (namesSymbols(objectType, true)) {
      const int index = findSymbol(panel, key);
      if (index >= 0) panel.SymbolAt(index)->m_selectable = selectable;
    } else if (namesSeries(objectType)) {
      if (ChartSeries* series = panel.FindSeries(key)) series->m_selectable = selectable ? 1 : 0;
    }
  }
}

std::string CPlotvaneCtrl::GetObjectText(std::int32_t objectType, const std::string& key) const {
  std::string text;
  if (!namesSymbols(objectType, true)) return text;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    const int index = findSymbol(panel, key);
    // There is no early exit, so the last visible panel with the key wins: with matches in panels
    // 0 and 3, the text of panel 3 is returned.
    if (index >= 0) text = panel.SymbolAt(index)->m_text;
  }
  return text;
}

void CPlotvaneCtrl::SetObjectText(std::int32_t objectType, const std::string& key,
                                  const std::string& text) {
  if (!namesSymbols(objectType, true)) return;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    ChartPanel& panel = PanelAt(p);
    if (!panel.m_visible) continue;
    const int index = findSymbol(panel, key);
    // Every visible panel with the key gets the text, which keeps markers that share a key across
    // panels alike.
    if (index >= 0) panel.SymbolAt(index)->m_text = text;
  }
}

// Looks the key up without regard to case and includes invisible panels, unlike the text and
// selectable members. The first match wins, and 0 can mean either a stored order of 0 or no such
// marker. Type 4 is not accepted here.
std::int32_t CPlotvaneCtrl::GetObjectZOrder(const std::string& key, std::int32_t objectType) const {
  if (!namesSymbols(objectType, false)) return 0;
  for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
    const ChartPanel& panel = PanelAt(p);
    const int index = findSymbol(panel, key, true);
    if (index >= 0) return panel.SymbolAt(index)->m_zOrder;
  }
  return 0;
}

void CPlotvaneCtrl::SetObjectZOrder(const std::string& key, std::int32_t objectType,
                                    std::int32_t zOrder) {
  if (namesSymbols(objectType, false)) {
    for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
      ChartPanel& panel = PanelAt(p);
      const int index = findSymbol(panel, key, true);
      if (index >= 0) panel.SymbolAt(index)->m_zOrder = zOrder;
    }
  }
  // Runs even when no marker matched. Since the flags and the update are handled here, the put is
  // bound without tail flags; adding them there would do the work twice.
  Changed = 1;
  SetModifiedFlag();
  // Passing false keeps the series length check in this update, where the removing members skip it
  // with true.
  UpdateChart(false);
}

std::int32_t CPlotvaneCtrl::GetObjectFillStyle(const std::string&, std::int32_t objectType) const {
  // Markers and texts raise an error instead of answering 0. Type 4 is not counted as a marker
  // here and so gets 0, like any other remaining type.
  if (namesSymbols(objectType, false) || objectType == kTextObjectType ||
      objectType == kStaticTextObjectType) {
    ThrowControlError(control_error::kInvalidType);
  }
  // Only line studies have a fill, and there are none.
  return 0;
}

void CPlotvaneCtrl::SetObjectFillStyle(const std::string& key, std::int32_t objectType,
                                       std::int32_t) {
  // Called only for its type check: an invalid type throws here, before the chart is flagged or
  // updated. The value read is not needed.
  GetObjectFillStyle(key, objectType);
  Changed = 1;
  SetModifiedFlag();
  UpdateChart(false);
}

// ---------------------------------------------------------------------------
// Clearing

void CPlotvaneCtrl::ClearDrawings() {
  // Passing false spares the series, the panels and the info panel.
  ReleaseAll(false);
  UpdateChart(true);
}

// Empties the chart and brings it back to a usable state. ReleaseAll(true) takes the info panel
// and the panels with it, so both are built anew before UpdateChart runs at the end. View state
// that described the old content, such as the first visible record and the bar colours, is reset
// in between.
void CPlotvaneCtrl::RemoveAllSeries() {
  ReleaseAll(true);
  m_priceStyleExtent = 0;
  m_infoBox = std::make_unique<InfoBox>();
  m_infoBox->Attach(this);
  m_firstVisible = 0;
  m_barColors.clear();
  m_hoverBoxShown = 0;
  m_objectEditing = 0;
  m_panels.clear();
  m_panels.reserve(kPanelCount);
  // The list must be filled to kPanelCount, since the loops in the other members run to that
  // number once panels exist. Each index equals the panel's place in the list.
  for (int i = 0; i < kPanelCount; ++i) {
    m_panels.push_back(std::make_unique<ChartPanel>());
    m_panels.back()->Attach(this);
    m_panels.back()->m_index = i;
  }
  // The old panels are gone by now, so a pointer kept from before would dangle; the first new
  // panel takes its place.
  m_dragPanel = m_panels.front().get();
  UpdateChart(true);
}

std::int32_t CPlotvaneCtrl::SeriesCount() const {
  std::int32_t count = 0;
  for (const std::unique_ptr<ChartPanel>& panel : m_panels) {
    // Series on invisible panels are left out, and a control without panels gives 0.
    if (panel->m_visible) count += panel->SeriesCount();
  }
  return count;
}

// ---------------------------------------------------------------------------
// Bindings

namespace {

// The positions and types read here must agree with the parameters declared in the type library;
// the value at 1 is the only Double, and the two strings come last.
void addSymbolObject(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AddSymbolObject(args.longAt(0), args.doubleAt(1), args.longAt(2), args.longAt(3),
                          args.stringAt(4), args.stringAt(5));
}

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

// Colour, selectable and text members take the type first and the key second.
void getObjectColor(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetObjectColor(args.longAt(0), args.stringAt(1)));
}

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

// Pen style and width belong to line studies only; there are none to read or set.
void getNoLineStudyValue(CPlotvaneCtrl&, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{0});
}

void putNoLineStudyValue(CPlotvaneCtrl&, const CallArgs&) {}

// Here, as with the fill style, the key comes first and the type second, the reverse of the other
// object properties.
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
  // effectiveWinId gives the handle of the nearest native parent when the widget has no native
  // window of its own; 0 is returned before the window is created or after it is gone.
  result = Variant(static_cast<std::int32_t>(window != nullptr ? window->effectiveWinId() : 0));
}

}  // namespace

// Adds the object members to a table owned by the caller. Tail flags are given only to puts whose
// methods do not flag or redraw by themselves; setting a text asks for a redraw and the modified
// flag but leaves Changed alone, and setting selectable asks for no redraw.
void BindObjectMembers(automation::DispatchTable<CPlotvaneCtrl>& table) {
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
      .bindGet<&getNoLineStudyValue>(dispid::ObjectStyle)
      .bindPut<&putNoLineStudyValue>(dispid::ObjectStyle, redrawChangedModified)
      .bindGet<&getNoLineStudyValue>(dispid::ObjectWeight)
      .bindPut<&putNoLineStudyValue>(dispid::ObjectWeight, redrawChangedModified)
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
