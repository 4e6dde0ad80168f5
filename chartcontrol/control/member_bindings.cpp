/*
 * Joins the control's automation interface to its C++ code: the type library says which members
 * exist and with which types, and a dispatch table says which function runs for each member
 * number. A call reaches a small function here with its arguments already converted; it passes
 * them to the control or moves a value between the call and the stored settings. Gets and methods
 * answer through `result`, while puts receive the index arguments first and the new value last.
 * What follows a put (the `Changed` mark, an update, the modified mark) is either done by the
 * function or the control member it calls, or given to the table as a tail, and doing both would
 * run it twice. The interface description and the table are each built once, on first use, the
 * table from the description.
 */
#include "chartcontrol/control/member_bindings.h"

#include <algorithm>
#include <cmath>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/control/plotvane_ctrl_geometry.h"
#include "chartcontrol/control/plotvane_ctrl_objects.h"
#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/chart_series.h"
#include "chartcontrol/model/series_names.h"
#include "chartcontrol/typelib/plotvane_identity.h"
#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane {

namespace automation = platform::automation;
namespace dispid = typelib::dispid;
using automation::CallArgs;
using automation::Variant;

namespace {

// Reduces the library's types to those the dispatcher converts to. Colours, handles, pixel
// positions and enumerations all travel as Long, which is why the functions below read a colour or
// a style with longAt.
automation::ValueType valueType(typelib::VarType type) {
  switch (type) {
    case typelib::VarType::Empty: return automation::ValueType::Empty;
    case typelib::VarType::Short: return automation::ValueType::Short;
    case typelib::VarType::Double: return automation::ValueType::Double;
    case typelib::VarType::String: return automation::ValueType::String;
    case typelib::VarType::Bool: return automation::ValueType::Bool;
    case typelib::VarType::Variant: return automation::ValueType::Variant;
    case typelib::VarType::Long:
    case typelib::VarType::Color:
    case typelib::VarType::Handle:
    case typelib::VarType::XPixels:
    case typelib::VarType::YPixels:
    case typelib::VarType::Enum: return automation::ValueType::Long;
  }
  // Reached only by a value that is none of the cases above. The switch has no default, so a
  // compiler that checks enumeration switches can point at a newly added type that has no mapping
  // yet.
  return automation::ValueType::Variant;
}

// Keeps only whether a member is called, read, or read and written. That a property is indexed or
// notifies is dropped here: the index arguments appear in the signature's parameters, and the
// notifying is done by the put functions.
automation::MemberAccess memberAccess(typelib::MemberKind kind) {
  switch (kind) {
    case typelib::MemberKind::Method: return automation::MemberAccess::Method;
    case typelib::MemberKind::ReadOnlyProperty:
    case typelib::MemberKind::ReadOnlyIndexedProperty:
      return automation::MemberAccess::ReadOnlyProperty;
    case typelib::MemberKind::Property:
    case typelib::MemberKind::NotifyProperty:
    case typelib::MemberKind::IndexedProperty: return automation::MemberAccess::Property;
  }
  // As in valueType, only a kind outside the cases gets here, and it is then treated as a method.
  return automation::MemberAccess::Method;
}

// Makes one signature for each library member, in the library's order. The declared types recorded
// here are what lets the functions below read an argument by position without checking it: a
// parameter declared as Color, for example, is recorded as Long and read with longAt.
std::vector<automation::MemberSignature> signaturesFromTypeLibrary() {
  std::vector<automation::MemberSignature> signatures;
  for (const typelib::MemberInfo& member : typelib::Members()) {
    // The parameter list starts empty and is filled by the loop below in declared order, which is
    // the order the argument positions follow.
    automation::MemberSignature signature{
        member.dispid, member.name, memberAccess(member.kind), valueType(member.type), {}};
    for (const typelib::ParamInfo& param : member.params) {
      signature.params.push_back(valueType(param.type));
    }
    // The signature is moved, not copied, because the local one is not used again after this.
    signatures.push_back(std::move(signature));
  }
  return signatures;
}

// Each bound member unpacks its arguments, already of their declared types.

void aboutBox(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.AboutBox(); }

// Raises an error, so that a host learns that the member has no effect instead of taking silence
// for success. It ignores its arguments, which lets one function stand for members with quite
// different parameter lists.
void notSupported(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  control.ThrowControlError(control_error::kNotSupported);
}

void toJulianDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.ToJulianDate(args.longAt(0), args.longAt(1), args.longAt(2),
                                        args.longAt(3), args.longAt(4), args.longAt(5)));
}

void fromJulianDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.FromJulianDate(args.doubleAt(0)));
}

void enumIndicators(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.EnumIndicators(); }

void enumPriceStyles(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  control.EnumPriceStyles();
}

// --- The update engine and the panel and series members ---

void update(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.UpdateChart(false); }

// The braces give the Variant a 32-bit integer and would refuse to compile if the control's member
// came to return a wider type. The other counts and positions below are wrapped in the same way.
void addChartPanel(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.AddChartPanel()});
}

void addSeries(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result =
      Variant(std::int32_t{control.AddSeries(args.stringAt(0), args.longAt(1), args.longAt(2))});
}

void appendValue(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AppendValue(args.stringAt(0), args.doubleAt(1), args.doubleAt(2));
}

void appendValueAsTick(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.AppendValueAsTick(args.stringAt(0), args.doubleAt(1), args.doubleAt(2));
}

void editValue(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.EditValue(args.stringAt(0), args.doubleAt(1), args.doubleAt(2));
}

void editValueByRecord(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.EditValueByRecord(args.stringAt(0), args.longAt(1), args.doubleAt(2));
}

void clearValues(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ClearValues(args.stringAt(0));
}

void removeSeries(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.RemoveSeries(args.stringAt(0));
}

void scrollLeft(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ScrollLeft(args.longAt(0));
}

void scrollRight(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ScrollRight(args.longAt(0));
}

void getBarInterval(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.barInterval);
}

// The value goes through the control's setter and not straight into m_props, although the get
// reads m_props directly. The put is bound without a tail, so any follow-up has to come from the
// setter.
void putBarInterval(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetBarInterval(args.longAt(0));
}

void getBarStartTime(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.barStartTime);
}

// The handler is given no value, so the new time has to be stored before it is called; in the
// other order it would run while the old time still stands.
void putBarStartTime(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.barStartTime = args.doubleAt(0);
  control.OnBarStartTimeChanged();
}

// --- The record window, zoom and record lookups ---

void zoomIn(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ZoomIn(args.longAt(0));
}

void zoomOut(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ZoomOut(args.longAt(0));
}

void resetZoom(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.ResetZoom(); }

void zoomUserDefined(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  control.ZoomUserDefined();
}

void getPanelCount(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.VisiblePanelCount()});
}

void getValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetValue(args.stringAt(0), args.longAt(1)));
}

void getJDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetJDate(args.stringAt(0), args.longAt(1)));
}

void getValueByJDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetValueByJDate(args.stringAt(0), args.doubleAt(1)));
}

void getRecordCount(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.CountRecords()});
}

void getVisibleRecordCount(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.VisibleRecords()});
}

// RecordCount and VisibleRecordCount store nothing; the put only marks the
// control modified (its tail).
void storeNothing(CPlotvaneCtrl&, const CallArgs&) {}

// The host counts records from 1 while m_firstVisible counts from 0, so a stored 0 is read as 1.
void getFirstVisibleRecord(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.m_firstVisible + 1});
}

// The host's number is handed over as it came, without taking off the 1 that the get adds. Any
// conversion belongs to the control's setter, and subtracting here as well could shift the window
// by one record.
void putFirstVisibleRecord(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetFirstVisibleRecord(args.longAt(0));
}

// Unlike the first record, this one is given out unshifted. With 0 stored as the first and 10 as
// the last, the host reads records 1 to 10.
void getLastVisibleRecord(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.m_lastVisible});
}

void putLastVisibleRecord(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetLastVisibleRecord(args.longAt(0));
}

void getChanged(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant::boolean(control.Changed != 0);
}

// The host's value has to be the last word on the flag, so this put is bound with the modified
// tail alone, without the tail for `Changed`.
void putChanged(CPlotvaneCtrl& control, const CallArgs& args) {
  control.Changed = args.boolAt(0) ? 1 : 0;
}

void getXPixel(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetXPixel(args.longAt(0)));
}

void getYPixel(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetYPixel(args.doubleAt(0)));
}

void getPanelBySeriesName(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(std::int32_t{control.FindPanelOfSeries(args.stringAt(0))});
}

// --- Value queries ---

void getMaxValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  // The last argument chooses between the whole series and the visible records: false here and in
  // getMinValue, true in the two visible variants. The middle flag is false in all four.
  result = Variant(control.GetSeriesMax(args.stringAt(0), false, false));
}

void getMinValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetSeriesMin(args.stringAt(0), false, false));
}

void getVisibleMaxValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetSeriesMax(args.stringAt(0), false, true));
}

void getVisibleMinValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetSeriesMin(args.stringAt(0), false, true));
}

void getRecordByJDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetRecordByJDate(args.doubleAt(0)));
}

void getYValueByPixel(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetYValueByPixel(args.longAt(0)));
}

void getSeriesName(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.SeriesName(args.longAt(0)));
}

void getSeriesVisible(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant::boolean(control.SeriesVisible(args.stringAt(0)));
}

// Shows the argument order of an indexed put: the series name, which is the index, is at position
// 0 and the new value is at position 1.
void putSeriesVisible(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetSeriesVisible(args.stringAt(0), args.boolAt(1));
}

void setSeriesUpDownColors(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.SetSeriesUpDownColors(args.stringAt(0), args.longAt(1), args.longAt(2));
}

void enumSeries(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.EnumSeries(); }

void crossOverRecord(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.CrossOverRecord(args.longAt(0), args.stringAt(1), args.stringAt(2)));
}

void crossOverValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.CrossOverValue(args.longAt(0), args.stringAt(1), args.stringAt(2)));
}

// The table number is a template argument because a bound function has a fixed signature with no
// room for an extra value. Each of the numbers 1, 2 and 3 thus makes a function of its own, bound
// to its own member.
template <int Table>
void getPriceStyleValue(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetPriceStyleValue(Table, args.longAt(0)));
}

// The same three tables as getPriceStyleValue, looked up by a date instead of a record number. The
// table numbers at the bindings of the two templates have to stay in step.
template <int Table>
void getPriceStyleValueByJDate(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetPriceStyleValueByJDate(Table, args.doubleAt(0)));
}

// --- Plain stores of display settings the model reads ---

void getPriceStyle(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.priceStyle);
}

// The style is kept twice: the host reads it back from m_props, and the working copy is set along
// with it. Both are stored before the update in the put's tail runs, so that update already sees
// the new style.
void putPriceStyle(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.priceStyle = args.longAt(0);
  control.m_working.priceStyle = control.m_props.priceStyle;
  // Only the change to the standard style empties this list. Changing to another style leaves its
  // content in place at this point.
  if (control.m_working.priceStyle == typelib::psStandard) control.m_priceStyleX.clear();
}

void getScaleType(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.scaleType);
}

// Does its own follow-up, with UpdateChart(true), and is therefore bound without a tail; adding
// one would update the chart a second time. The store comes first so that the update works with
// the new scale type.
void putScaleType(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.scaleType = args.longAt(0);
  control.UpdateChart(true);
  control.Changed = 1;
  control.SetModifiedFlag();
}

void getScaleAlignment(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.scaleAlignment);
}

// Serves two members, ScaleAlignment and Alignment, which share this one field: a put through
// either is read back through both. The number is stored unchecked, and the workspace members
// below take 1 as a scale on the left and anything else as one on the right.
void putScaleAlignment(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.scaleAlignment = args.longAt(0);
}

void getMaxDisplayRecords(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.maxDisplayRecords);
}

// The number is stored without a range check. The tail given at the binding then updates the chart
// and marks the control modified, but does not touch `Changed`.
void putMaxDisplayRecords(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.maxDisplayRecords = args.longAt(0);
}

// --- Painting and the plain stores of appearance ---

void forcePaint(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.ForcePaint(); }

void reDrawYScale(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ReDrawYScale(args.longAt(0));
}

void showLastTick(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ShowLastTick(args.stringAt(0), args.doubleAt(1));
}

void saveChartBitmap(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.SaveChartBitmap(args.stringAt(0));
}

void printChart(CPlotvaneCtrl& control, const CallArgs&, Variant&) { control.PrintChart(); }

// One template serves the plain 32-bit settings, colours included. The field is a template
// argument, so each setting gets its own function, whose address the table can take at compile
// time.
template <std::int32_t PropertyMembers::*Member>
void getLongMember(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.*Member);
}

// Writes m_props and nothing else. A setting that also has a working copy needs a put that writes
// both, such as putWorkingColor or putScalePrecision; with this one the working copy would keep
// the old value.
template <std::int32_t PropertyMembers::*Member>
void putLongMember(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.*Member = args.longAt(0);
}

// For settings held as a real bool. Settings held as a 32-bit 0 or 1 go through getNotifyFlag,
// because the member pointer types differ. The answer is made with Variant::boolean so that the
// host receives a Bool and not a number.
template <bool PropertyMembers::*Member>
void getFlagMember(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant::boolean(control.m_props.*Member);
}

// A boolean notify member: the container stores True as 1, then the member's
// change handler runs (with the member's own update and marks).
template <std::int32_t PropertyMembers::*Member, automation::DispId Id>
void putNotifyFlag(CPlotvaneCtrl& control, const CallArgs& args) {
  // The handler learns only the member number, so the value has to be in place before the call.
  // Member and Id must name the same setting at the binding: a mixed pair compiles, but stores one
  // flag and announces another.
  control.m_props.*Member = args.boolAt(0) ? 1 : 0;
  control.OnNotifyFlagChanged(Id);
}

// Any value other than 0 reads as True, though the put above stores only 0 or 1.
template <std::int32_t PropertyMembers::*Member>
void getNotifyFlag(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant::boolean(control.m_props.*Member != 0);
}

// This flag is a real bool and has no change handler call, so it cannot use putNotifyFlag; its
// update and marks come from the tail at the binding.
void putDarvasBoxes(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.darvasBoxes = args.boolAt(0);
}

void getDarvasStopPercent(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.darvasStopPercent);
}

void putDarvasStopPercent(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.darvasStopPercent = args.doubleAt(0);
}

// Widths outside 1 to 49 keep the old width.
void putBarWidth(CPlotvaneCtrl& control, const CallArgs& args) {
  // The put returns normally for a refused width too, so its tail runs either way: a put of 50
  // keeps the old width and still updates the chart and marks the control modified.
  const std::int32_t width = args.longAt(0);
  if (width > 0 && width < 50) control.m_props.barWidth = width;
}

// The value scale's decimals: 0 to 6, anything else is brought into that range.
void putScalePrecision(CPlotvaneCtrl& control, const CallArgs& args) {
  // std::clamp needs three arguments of one type, hence the typed bounds. A put of 9 is kept as 6
  // and a put of -1 as 0, and the host reads back the number kept, not the one it gave.
  const std::int32_t decimals = std::clamp(args.longAt(0), std::int32_t{0}, std::int32_t{6});
  control.m_props.scalePrecision = decimals;
  control.m_working.scalePrecision = decimals;
}

void getScalePrecision(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.scalePrecision);
}

// The colour of the separator lines between panels, which drawing reads from its copy.
void putHorizontalSeparatorColor(CPlotvaneCtrl& control, const CallArgs& args) {
  // Both copies are written from the same argument. The get reads the first one, so if only that
  // were written the host would see its colour accepted while the lines kept the old one.
  control.m_props.horizontalSeparatorColor = args.longAt(0);
  control.m_working.horizontalSeparatorColor = args.longAt(0);
}

template <std::string PropertyMembers::*Member>
void getTextMember(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.*Member);
}

// Stores the text in m_props only, so it suits texts without a working copy. Version and the text
// area's font name have one and use puts of their own.
template <std::string PropertyMembers::*Member>
void putTextMember(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.*Member = args.stringAt(0);
}

// The working copy is taken from the value just stored, so the two texts agree after each put.
void putVersion(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.version = args.stringAt(0);
  control.m_working.version = control.m_props.version;
}

// The drawing area beside the value scale; these members store nothing.
void getWorkspaceRight(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  // The right edge moves in only when the scale stands on the right. With a plot width of 800 and
  // a scale width of 60, the answer is 740 for a scale on the right and 800 for one on the left.
  const bool scaleLeft = control.m_props.scaleAlignment == 1;
  result = Variant(
      std::int32_t{scaleLeft ? control.m_plotWidth : control.m_plotWidth - control.m_scaleWidth});
}

void getWorkspaceLeft(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  // The mirror of getWorkspaceRight: a scale on the left pushes the edge in by its width and a gap
  // of 5 pixels. A scale width of 60 gives 65, and a scale on the right gives 0.
  const bool scaleLeft = control.m_props.scaleAlignment == 1;
  result = Variant(std::int32_t{scaleLeft ? control.m_scaleWidth + 5 : 0});
}

// Both workspace edges are worked out from the layout at each read, so a put has nothing to store.
// The value is accepted and dropped, and the tail still marks the control modified.
void putNothing(CPlotvaneCtrl&, const CallArgs&) {}

void getRightDrawingSpace(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(std::int32_t{control.RightDrawingSpacePixels});
}

// The number passes through HeldRightDrawingSpace first, so what the host reads back is the number
// that function returned and may differ from the one put. The tail then updates the chart with it.
void putRightDrawingSpace(CPlotvaneCtrl& control, const CallArgs& args) {
  control.RightDrawingSpacePixels = CPlotvaneCtrl::HeldRightDrawingSpace(args.longAt(0));
}

// --- Series and panel appearance ---

// The first series of the name in the visible panels, in panel and list order.
ChartSeries* firstVisibleMatch(CPlotvaneCtrl& control, const std::string& name) {
  // The answer is null when no visible panel holds the name, and the two templates below test for
  // that before they touch a field.
  return control.FindVisibleSeries(name);
}

// Missing is the answer when no series matches: -1 for the type, 0 for the style and the weight.
// For the latter two a host cannot tell a missing series from a stored 0.
template <std::int32_t ChartSeries::*Field, std::int32_t Missing>
void getSeriesField(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  const ChartSeries* series = firstVisibleMatch(control, args.stringAt(0));
  result = Variant(series != nullptr ? series->*Field : Missing);
}

// Changes the first match; without one nothing changes and no tail runs.
template <std::int32_t ChartSeries::*Field, std::uint32_t Tail>
void putSeriesField(CPlotvaneCtrl& control, const CallArgs& args) {
  // The tail is a template argument and is run here, not handed to bindPut, because a tail given
  // to the table would also run after a put that found no series.
  ChartSeries* series = firstVisibleMatch(control, args.stringAt(0));
  if (series == nullptr) return;
  series->*Field = args.longAt(1);
  control.ApplyMemberTail(Tail);
}

// The colour of the last series of the name in the visible panels; 0 when none.
void getSeriesColor(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  // The loops do not stop at a match, so a later one replaces an earlier one. If two visible
  // panels hold the name with colours 5 and 7, in that order, the answer is 7, while the type,
  // style and weight members would read from the first.
  const std::string name = args.stringAt(0);
  std::int32_t color = 0;
  if (control.HasPanels()) {
    for (int p = 0; p < kPanelCount; ++p) {
      const ChartPanel& panel = control.PanelAt(p);
      if (!panel.m_visible) continue;
      for (int i = 0; i < panel.SeriesCount(); ++i) {
        if (NameEquals(panel.SeriesAt(i)->m_name, name)) color = panel.SeriesAt(i)->m_color;
      }
    }
  }
  result = Variant(color);
}

void putSeriesColor(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetSeriesColor(args.stringAt(0), args.longAt(1));
}

// Whether the series takes its panel's value range: the first match in all 25
// panels, visible or not; true when none.
void getShareScale(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  // The search ends at the first panel that has the series. Unlike the colour search above it does
  // not look at m_visible, so a series in a hidden panel answers too.
  const std::string name = args.stringAt(0);
  if (control.HasPanels()) {
    for (int p = 0; p < kPanelCount; ++p) {
      if (const ChartSeries* series = control.PanelAt(p).FindSeries(name)) {
        result = Variant::boolean(series->m_shareScale != 0);
        return;
      }
    }
  }
  // Also the answer before the panels exist: a series that cannot be found counts as sharing its
  // panel's scale.
  result = Variant::boolean(true);
}

// Goes on through all the panels, so series of the same name in several panels are all set,
// whereas the get reports only the first. The tail at the binding only marks the control modified,
// so the put itself asks for no update.
void putShareScale(CPlotvaneCtrl& control, const CallArgs& args) {
  const std::string name = args.stringAt(0);
  if (!control.HasPanels()) return;
  for (int p = 0; p < kPanelCount; ++p) {
    if (ChartSeries* series = control.PanelAt(p).FindSeries(name))
      series->m_shareScale = args.boolAt(1) ? 1 : 0;
  }
}

// Record 1 is the first entry; the last entry of the list is not addressable.
bool barColorIndex(const CPlotvaneCtrl& control, std::int32_t record) {
  // With 10 entries, records 1 to 9 pass and record 10 does not. The test for more than 0 matters
  // for record 0: it would pass the size test, and the callers would then use 0 - 1 as an index,
  // which becomes a huge unsigned number.
  return record > 0 && static_cast<std::size_t>(record) < control.m_barColors.size();
}

// A record that cannot be addressed answers 0. An entry cleared by resetBarColors answers -1, so a
// host can tell the two apart.
void getBarColor(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  const std::int32_t record = args.longAt(0);
  result = Variant(barColorIndex(control, record)
                       ? std::int32_t{control.m_barColors[static_cast<std::size_t>(record - 1)]}
                       : std::int32_t{0});
}

// The arguments are the record, the series name and the colour, in that order, since both indexes
// come before the value.
void putBarColor(CPlotvaneCtrl& control, const CallArgs& args) {
  const std::int32_t record = args.longAt(0);
  if (barColorIndex(control, record))
    control.m_barColors[static_cast<std::size_t>(record - 1)] = args.longAt(2);
  // There is one name for the whole list, so the last put decides which series is named. It is
  // stored even when the record was out of range and no colour was written.
  control.m_barColorSeries = args.stringAt(1);
}

// The shared gate for members that take a panel number. A negative or too large number, a control
// without panels and a hidden panel all give null. The range and HasPanels are tested first
// because PanelAt is called only with a number known to be good.
ChartPanel* visiblePanel(CPlotvaneCtrl& control, std::int32_t index) {
  if (index < 0 || index >= kPanelCount || !control.HasPanels()) return nullptr;
  ChartPanel& panel = control.PanelAt(index);
  return panel.m_visible ? &panel : nullptr;
}

// An edge of a panel past the last one shown is refused, as adding to such a
// panel is; a hidden panel between shown ones takes no edge.
void requirePanelInUse(CPlotvaneCtrl& control, std::int32_t index) {
  // Looks for a shown panel at the index or after it. With panels 0, 1 and 3 shown, index 2 is
  // accepted because 3 follows it, and index 4 is refused.
  bool inUse = false;
  if (index >= 0 && index < kPanelCount && control.HasPanels()) {
    for (int p = index; p < kPanelCount && !inUse; ++p) inUse = control.PanelAt(p).m_visible;
  }
  // A number out of range and a control without panels end here as well, because neither lets the
  // loop run.
  if (!inUse) control.ThrowControlError(control_error::kInvalidPanel);
}

// The edge is held as a double and the cast drops its fraction, so a top of 120.7 is reported as
// 120. A panel that is hidden or does not exist answers -1.
void getPanelY1(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  const ChartPanel* panel = visiblePanel(control, args.longAt(0));
  result = Variant(panel != nullptr ? static_cast<std::int32_t>(panel->m_top) : std::int32_t{-1});
}

void getPanelY2(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  const ChartPanel* panel = visiblePanel(control, args.longAt(0));
  result =
      Variant(panel != nullptr ? static_cast<std::int32_t>(panel->m_bottom) : std::int32_t{-1});
}

// A new top is stored as given and the bottom of the panel above moves with it.
// An arrangement that moves the tops from the top down passes through panels
// whose top lies below their bottom; the layout is worked out again in every
// case, and such a panel draws nothing until its bottom follows.
void putPanelY1(CPlotvaneCtrl& control, const CallArgs& args) {
  const std::int32_t index = args.longAt(0);
  // The refusal comes before the first store, so a refused put leaves both edges as they were and
  // does not run the layout.
  requirePanelInUse(control, index);
  if (ChartPanel* panel = visiblePanel(control, index)) {
    const double top = args.longAt(1);
    panel->m_top = top;
    // Neighbouring panels share an edge: a put of 200 for panel 1 also makes 200 the bottom of
    // panel 0. This happens whether or not the panel above is visible. Panel 0 has no panel above
    // it, hence the test.
    if (index > 0) control.PanelAt(index - 1).m_bottom = top;
  }
  // Also runs when the panel is a hidden one between shown ones and no edge was stored. The
  // bindings for both edges carry no update in their tail; the new layout is worked out here.
  control.Relayout();
}

// A new bottom is stored as given and the top of the panel below moves with it.
void putPanelY2(CPlotvaneCtrl& control, const CallArgs& args) {
  const std::int32_t index = args.longAt(0);
  requirePanelInUse(control, index);
  if (ChartPanel* panel = visiblePanel(control, index)) {
    const double bottom = args.longAt(1);
    panel->m_bottom = bottom;
    // The test keeps the last panel from reaching past the end of the list. For the others the
    // edge is shared downwards: a put of 200 for panel 0 also makes 200 the top of panel 1.
    if (index + 1 < kPanelCount) control.PanelAt(index + 1).m_top = bottom;
  }
  control.Relayout();
}

// Undoes setYScale by clearing the flag alone; m_max and m_min keep their numbers at this point.
// The update comes from the tail at the binding, which runs even when no visible panel has the
// number.
void resetYScale(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  if (ChartPanel* panel = visiblePanel(control, args.longAt(0))) panel->m_fixedScale = 0;
}

// --- Scale, style and display members ---

// Notify colours whose drawing reads a working copy.
template <std::int32_t PropertyMembers::*Member, std::int32_t WorkingCopies::*Working>
void putWorkingColor(CPlotvaneCtrl& control, const CallArgs& args) {
  // Member and Working are chosen separately at the binding and have to name the same setting; a
  // wrong pair of colours would still compile, as the field types are the same. The four gradient
  // colours use this put with the modified tail only, so it does not ask for an update itself.
  control.m_props.*Member = args.longAt(0);
  control.m_working.*Working = control.m_props.*Member;
}

// Outline colours of the candles: the full update follows.
template <std::int32_t PropertyMembers::*Member, std::int32_t WorkingCopies::*Working>
void putOutlineColor(CPlotvaneCtrl& control, const CallArgs& args) {
  // Both copies have to be written before the update. As the update is run here, the binding
  // carries only the modified tail.
  putWorkingColor<Member, Working>(control, args);
  control.UpdateChart(false);
}

void getYScaleMinTick(CPlotvaneCtrl& control, const CallArgs&, Variant& result) {
  result = Variant(control.m_props.yScaleMinTick);
}

void putYScaleMinTick(CPlotvaneCtrl& control, const CallArgs& args) {
  // Both copies are stored before UpdateChart, so the update never runs with a new setting beside
  // an old working copy. The update stands here, so the tail has only the modified mark.
  control.m_props.yScaleMinTick = args.doubleAt(0);
  control.m_working.yScaleMinTick = control.m_props.yScaleMinTick;
  control.UpdateChart(false);
}

// Sizes below 7.2 points are taken as 10 points more.
void putTextAreaFontSize(CPlotvaneCtrl& control, const CallArgs& args) {
  // Sizes are held in tenths of a point, so 72 is 7.2 points and adding 100 adds 10 points. A put
  // of 12 is kept as 112, or 11.2 points, while 72 stays as it is. The host reads back the raised
  // number.
  std::int32_t size = args.longAt(0);
  if (size < 72) size += 100;
  control.m_props.textAreaFontSize = size;
  control.m_working.textAreaFontSize = size;
}

void putTextAreaFontName(CPlotvaneCtrl& control, const CallArgs& args) {
  control.m_props.textAreaFontName = args.stringAt(0);
  control.m_working.textAreaFontName = control.m_props.textAreaFontName;
}

// A range is fixed only when it is not empty and the panel is shown.
void setYScale(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  // The maximum comes before the minimum in the argument list; swapping them would make valid
  // ranges look empty and be refused.
  const double max = args.doubleAt(1);
  const double min = args.doubleAt(2);
  ChartPanel* panel = visiblePanel(control, args.longAt(0));
  // Written as a negated comparison so that a NaN in either place is refused too, since a
  // comparison with NaN is false; testing for max <= min would let it through. Equal values, such
  // as 10 and 10, are refused as well. A refusal is silent and causes no update.
  if (panel == nullptr || !(max > min)) return;
  panel->m_max = max;
  panel->m_min = min;
  // Marks the range as set by the host until resetYScale clears the flag. The range and the flag
  // are both in place before the update below starts.
  panel->m_fixedScale = 1;
  control.UpdateChart(true);
}

// The value is tested before the panel is looked up, so a bad value raises an error even for a
// hidden panel. A good value for a panel that is hidden or does not exist is dropped without an
// error. No update is asked for here or at the binding.
void addHorizontalLine(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  // A line at no value (NaN) or at infinity has no place on the scale.
  if (!std::isfinite(args.doubleAt(1))) control.ThrowControlError(control_error::kInvalidLineValue);
  if (ChartPanel* panel = visiblePanel(control, args.longAt(0)))
    panel->AddHorizontalLine(args.doubleAt(1));
}

// Needs no test of its own for NaN or infinity, because addHorizontalLine does not let such a line
// in. A panel that is not visible is passed over silently, so its lines stay.
void removeHorizontalLine(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  if (ChartPanel* panel = visiblePanel(control, args.longAt(0)))
    panel->RemoveHorizontalLine(args.doubleAt(1));
}

// Parameters 1 to 10 of the non-standard price styles.
bool priceStyleIndex(const CPlotvaneCtrl& control, std::int32_t index) {
  // Holds the index to the list's real size as well as to 10, so a shorter list is not read past
  // its end and a longer one shows only its first ten entries. Index 1 is entry 0, and the lower
  // test comes first so that a negative number is not cast to a huge unsigned one.
  return index >= 1 && static_cast<std::size_t>(index) <= control.m_priceStyleParams.size() &&
         index <= 10;
}

// An index out of range answers 0.0, which a host cannot tell from a parameter that holds 0.
void getPriceStyleParam(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  const std::int32_t index = args.longAt(0);
  result = Variant(priceStyleIndex(control, index)
                       ? control.m_priceStyleParams[static_cast<std::size_t>(index - 1)]
                       : 0.0);
}

// An index out of range stores nothing and raises no error, yet the tail still marks `Changed` and
// updates the chart. This tail leaves out the modified mark.
void putPriceStyleParam(CPlotvaneCtrl& control, const CallArgs& args) {
  const std::int32_t index = args.longAt(0);
  if (priceStyleIndex(control, index))
    control.m_priceStyleParams[static_cast<std::size_t>(index - 1)] = args.doubleAt(1);
}

// Empties the series of the visible panels and keeps them; nothing is repainted.
void clearAllSeries(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  for (const std::unique_ptr<ChartPanel>& panel : control.m_panels) {
    // Series in hidden panels keep their records.
    if (!panel->m_visible) continue;
    for (int i = 0; i < panel->SeriesCount(); ++i) panel->SeriesAt(i)->ClearRecords();
  }
  // Sets the calculation state to match the emptied series: nothing is being calculated, a
  // recalculation is due, and the last visible record is 0, because the records it counted in the
  // visible panels are gone.
  control.m_calculating = 0;
  control.m_needsRecalc = 1;
  control.m_lastVisible = 0;
}

void showHelp(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.OpenHelpTopic(args.stringAt(0), args.longAt(1));
}

void resetBarColors(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  // Overwrites the entries but keeps the list's length, so the records that could be addressed
  // before still can be. The stored series name is left alone.
  std::fill(control.m_barColors.begin(), control.m_barColors.end(), -1);
  control.UpdateChart(false);
}

// --- Indicators ---

void addIndicatorSeries(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant::boolean(
      control.AddIndicatorSeries(args.longAt(0), args.stringAt(1), args.longAt(2), args.boolAt(3)));
}

void getIndPropStr(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetIndPropStr(args.stringAt(0), args.shortAt(1)));
}

// The arguments are the series name, the property's number as a 16-bit value, and the new text.
// The Dbl and Int variants differ only in the type of the last one.
void putIndPropStr(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetIndPropStr(args.stringAt(0), args.shortAt(1), args.stringAt(2));
}

void getIndPropDbl(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetIndPropDbl(args.stringAt(0), args.shortAt(1)));
}

void putIndPropDbl(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetIndPropDbl(args.stringAt(0), args.shortAt(1), args.doubleAt(2));
}

void getIndPropInt(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetIndPropInt(args.stringAt(0), args.shortAt(1)));
}

// The value is read as 16 bits like the property's number, so this member carries whole numbers
// from -32768 to 32767; larger ones do not fit its argument.
void putIndPropInt(CPlotvaneCtrl& control, const CallArgs& args) {
  control.SetIndPropInt(args.stringAt(0), args.shortAt(1), args.shortAt(2));
}

void showIndicatorDialog(CPlotvaneCtrl& control, const CallArgs& args, Variant&) {
  control.ShowIndicatorDialog(args.stringAt(0));
}

void getIndicatorCountByType(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetIndicatorCountByType(args.longAt(0)));
}

void recalculateIndicators(CPlotvaneCtrl& control, const CallArgs&, Variant&) {
  control.RecalculateIndicators();
}

void getIndicatorType(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.GetIndicatorType(args.stringAt(0)));
}

// --- Chart files and templates ---

template <std::int32_t Kind>
void saveChartData(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  // Kind tells the control which content to write and is fixed at the binding: 0 for a chart file,
  // 2 for a general template, 4 for an object template. The matching load uses the next number up,
  // so 2 is saved and 3 loads it.
  result = Variant(control.SaveChartData(args.stringAt(0), Kind));
}

template <std::int32_t Kind>
void loadChartData(CPlotvaneCtrl& control, const CallArgs& args, Variant& result) {
  result = Variant(control.LoadChartData(args.stringAt(0), Kind));
}

// Builds the whole table. A function is bound by its address as a template argument and by its
// member number, and the optional last argument of bindPut is the tail to run after it. When
// adding a put, first see whether the function already updates or marks the control; if it does,
// leave the tail out.
automation::DispatchTable<CPlotvaneCtrl> makeDispatchTable() {
  automation::DispatchTable<CPlotvaneCtrl> table(PlotvaneInterface(), std::string(kErrorSource));
  table.bindMethod<&aboutBox>(dispid::AboutBox)
      .bindMethod<&toJulianDate>(dispid::ToJulianDate)
      .bindMethod<&fromJulianDate>(dispid::FromJulianDate)
      .bindMethod<&enumIndicators>(dispid::EnumIndicators)
      .bindMethod<&enumPriceStyles>(dispid::EnumPriceStyles);

  // The full follow-up for settings that alter the picture. Bindings further down drop parts of it
  // where a put does that part itself or the setting does not need it.
  constexpr std::uint32_t kChangedUpdateModified = kTailChanged | kTailUpdate | kTailModified;

  // The update engine, panels and series.
  table.bindMethod<&update>(dispid::Update)
      .bindMethod<&addChartPanel>(dispid::AddChartPanel)
      .bindMethod<&addSeries>(dispid::AddSeries)
      .bindMethod<&appendValue>(dispid::AppendValue)
      .bindMethod<&appendValueAsTick>(dispid::AppendValueAsTick)
      .bindMethod<&editValue>(dispid::EditValue)
      .bindMethod<&editValueByRecord>(dispid::EditValueByRecord)
      .bindMethod<&clearValues>(dispid::ClearValues)
      .bindMethod<&removeSeries>(dispid::RemoveSeries)
      .bindMethod<&scrollLeft>(dispid::ScrollLeft)
      .bindMethod<&scrollRight>(dispid::ScrollRight)
      .bindGet<&getBarInterval>(dispid::BarInterval)
      .bindPut<&putBarInterval>(dispid::BarInterval)
      .bindGet<&getBarStartTime>(dispid::BarStartTime)
      .bindPut<&putBarStartTime>(dispid::BarStartTime);

  // The record window, zoom and record lookups.
  table.bindMethod<&zoomIn>(dispid::ZoomIn)
      .bindMethod<&zoomOut>(dispid::ZoomOut)
      .bindMethod<&resetZoom>(dispid::ResetZoom)
      .bindMethod<&zoomUserDefined>(dispid::ZoomUserDefined)
      .bindGet<&getPanelCount>(dispid::PanelCount)
      .bindMethod<&getValue>(dispid::GetValue)
      .bindMethod<&getJDate>(dispid::GetJDate)
      .bindMethod<&getValueByJDate>(dispid::GetValueByJDate)
      .bindGet<&getRecordCount>(dispid::RecordCount)
      .bindPut<&storeNothing>(dispid::RecordCount, kTailModified)
      .bindGet<&getVisibleRecordCount>(dispid::VisibleRecordCount)
      .bindPut<&storeNothing>(dispid::VisibleRecordCount, kTailModified)
      .bindGet<&getFirstVisibleRecord>(dispid::FirstVisibleRecord)
      .bindPut<&putFirstVisibleRecord>(dispid::FirstVisibleRecord)
      .bindGet<&getLastVisibleRecord>(dispid::LastVisibleRecord)
      .bindPut<&putLastVisibleRecord>(dispid::LastVisibleRecord)
      .bindGet<&getChanged>(dispid::Changed)
      .bindPut<&putChanged>(dispid::Changed, kTailModified)
      .bindMethod<&getXPixel>(dispid::GetXPixel)
      .bindMethod<&getYPixel>(dispid::GetYPixel)
      .bindMethod<&getPanelBySeriesName>(dispid::GetPanelBySeriesName);

  // Value queries.
  table.bindMethod<&getMaxValue>(dispid::GetMaxValue)
      .bindMethod<&getMinValue>(dispid::GetMinValue)
      .bindMethod<&getVisibleMaxValue>(dispid::GetVisibleMaxValue)
      .bindMethod<&getVisibleMinValue>(dispid::GetVisibleMinValue)
      .bindMethod<&getRecordByJDate>(dispid::GetRecordByJDate)
      .bindMethod<&getYValueByPixel>(dispid::GetYValueByPixel)
      .bindGet<&getSeriesName>(dispid::SeriesName)
      .bindGet<&getSeriesVisible>(dispid::SeriesVisible)
      .bindPut<&putSeriesVisible>(dispid::SeriesVisible)
      .bindMethod<&setSeriesUpDownColors>(dispid::SetSeriesUpDownColors)
      .bindMethod<&enumSeries>(dispid::EnumSeries)
      .bindMethod<&crossOverRecord>(dispid::CrossOverRecord)
      .bindMethod<&crossOverValue>(dispid::CrossOverValue)
      .bindMethod<&getPriceStyleValue<1>>(dispid::GetPriceStyleValue1)
      .bindMethod<&getPriceStyleValue<2>>(dispid::GetPriceStyleValue2)
      .bindMethod<&getPriceStyleValue<3>>(dispid::GetPriceStyleValue3)
      .bindMethod<&getPriceStyleValueByJDate<1>>(dispid::GetPriceStyleValueByJDate1)
      .bindMethod<&getPriceStyleValueByJDate<2>>(dispid::GetPriceStyleValueByJDate2)
      .bindMethod<&getPriceStyleValueByJDate<3>>(dispid::GetPriceStyleValueByJDate3);

  // Display settings the model reads; the rest of each member's Part comes with
  // the painting and appearance members.
  table.bindGet<&getPriceStyle>(dispid::PriceStyle)
      .bindPut<&putPriceStyle>(dispid::PriceStyle, kChangedUpdateModified)
      .bindGet<&getScaleType>(dispid::ScaleType)
      .bindPut<&putScaleType>(dispid::ScaleType)
      .bindGet<&getScaleAlignment>(dispid::ScaleAlignment)
      .bindPut<&putScaleAlignment>(dispid::ScaleAlignment, kChangedUpdateModified)
      .bindGet<&getScaleAlignment>(dispid::Alignment)
      .bindPut<&putScaleAlignment>(dispid::Alignment, kChangedUpdateModified)
      .bindGet<&getMaxDisplayRecords>(dispid::MaxDisplayRecords)
      .bindPut<&putMaxDisplayRecords>(dispid::MaxDisplayRecords, kTailUpdate | kTailModified)
      .bindGet<&getNotifyFlag<&PropertyMembers::ignoreSeriesLengthErrors>>(
          dispid::IgnoreSeriesLengthErrors)
      .bindPut<&putNotifyFlag<&PropertyMembers::ignoreSeriesLengthErrors,
                              dispid::IgnoreSeriesLengthErrors>>(dispid::IgnoreSeriesLengthErrors);

  // Painting, and the appearance settings that it reads.
  constexpr std::uint32_t kUpdateModified = kTailUpdate | kTailModified;
  using P = PropertyMembers;
  using W = WorkingCopies;
  // Two patterns cover most of this group. Plain numbers pair getLongMember and putLongMember and
  // carry a tail; flags pair getNotifyFlag and putNotifyFlag and carry none, since their change
  // handler does the follow-up. A flag's field and its member number are repeated in the put and
  // must match.
  table.bindMethod<&forcePaint>(dispid::ForcePaint)
      .bindMethod<&reDrawYScale>(dispid::ReDrawYScale)
      .bindMethod<&showLastTick>(dispid::ShowLastTick)
      .bindMethod<&saveChartBitmap>(dispid::SaveChartBitmap)
      .bindMethod<&printChart>(dispid::PrintChart)
      .bindGet<&getLongMember<&P::chartBackColor>>(dispid::ChartBackColor)
      .bindPut<&putLongMember<&P::chartBackColor>>(dispid::ChartBackColor, kChangedUpdateModified)
      .bindGet<&getLongMember<&P::chartForeColor>>(dispid::ChartForeColor)
      .bindPut<&putLongMember<&P::chartForeColor>>(dispid::ChartForeColor, kChangedUpdateModified)
      .bindGet<&getLongMember<&P::upColor>>(dispid::UpColor)
      .bindPut<&putLongMember<&P::upColor>>(dispid::UpColor, kChangedUpdateModified)
      .bindGet<&getLongMember<&P::downColor>>(dispid::DownColor)
      .bindPut<&putLongMember<&P::downColor>>(dispid::DownColor, kChangedUpdateModified)
      .bindGet<&getLongMember<&P::barWidth>>(dispid::BarWidth)
      .bindPut<&putBarWidth>(dispid::BarWidth, kUpdateModified)
      .bindGet<&getFlagMember<&P::darvasBoxes>>(dispid::DarvasBoxes)
      .bindPut<&putDarvasBoxes>(dispid::DarvasBoxes, kChangedUpdateModified)
      .bindGet<&getDarvasStopPercent>(dispid::DarvasStopPercent)
      .bindPut<&putDarvasStopPercent>(dispid::DarvasStopPercent, kChangedUpdateModified)
      .bindGet<&getNotifyFlag<&P::xGrid>>(dispid::XGrid)
      .bindPut<&putNotifyFlag<&P::xGrid, dispid::XGrid>>(dispid::XGrid)
      .bindGet<&getNotifyFlag<&P::yGrid>>(dispid::YGrid)
      .bindPut<&putNotifyFlag<&P::yGrid, dispid::YGrid>>(dispid::YGrid)
      .bindGet<&getNotifyFlag<&P::realTimeXLabels>>(dispid::RealTimeXLabels)
      .bindPut<&putNotifyFlag<&P::realTimeXLabels, dispid::RealTimeXLabels>>(
          dispid::RealTimeXLabels)
      .bindGet<&getNotifyFlag<&P::showRecordsForXLabels>>(dispid::ShowRecordsForXLabels)
      .bindPut<&putNotifyFlag<&P::showRecordsForXLabels, dispid::ShowRecordsForXLabels>>(
          dispid::ShowRecordsForXLabels)
      .bindGet<&getNotifyFlag<&P::useVolumeUpDownColors>>(dispid::UseVolumeUpDownColors)
      .bindPut<&putNotifyFlag<&P::useVolumeUpDownColors, dispid::UseVolumeUpDownColors>>(
          dispid::UseVolumeUpDownColors)
      .bindGet<&getNotifyFlag<&P::displayTitles>>(dispid::DisplayTitles)
      .bindPut<&putNotifyFlag<&P::displayTitles, dispid::DisplayTitles>>(dispid::DisplayTitles);

  // The remaining appearance settings.
  constexpr std::uint32_t kChangedModified = kTailChanged | kTailModified;
  // The tails differ here by what a setting affects. The value panel's colour, the symbol and the
  // line colour set `Changed` and the modified mark without an update, while the ID, the version
  // and the volume letter only mark the control modified.
  table.bindGet<&getScalePrecision>(dispid::ScalePrecision)
      .bindPut<&putScalePrecision>(dispid::ScalePrecision, kUpdateModified)
      .bindGet<&getNotifyFlag<&P::useLineSeriesUpDownColors>>(dispid::UseLineSeriesUpDownColors)
      .bindPut<&putNotifyFlag<&P::useLineSeriesUpDownColors, dispid::UseLineSeriesUpDownColors>>(
          dispid::UseLineSeriesUpDownColors)
      .bindGet<&getTextMember<&P::id>>(dispid::ID)
      .bindPut<&putTextMember<&P::id>>(dispid::ID, kTailModified)
      .bindGet<&getNotifyFlag<&P::horizontalSeparators>>(dispid::HorizontalSeparators)
      .bindPut<&putNotifyFlag<&P::horizontalSeparators, dispid::HorizontalSeparators>>(
          dispid::HorizontalSeparators)
      .bindGet<&getLongMember<&P::horizontalSeparatorColor>>(dispid::HorizontalSeparatorColor)
      .bindPut<&putHorizontalSeparatorColor>(dispid::HorizontalSeparatorColor,
                                             kChangedUpdateModified)
      .bindGet<&getNotifyFlag<&P::displayTitleBorder>>(dispid::DisplayTitleBorder)
      .bindPut<&putNotifyFlag<&P::displayTitleBorder, dispid::DisplayTitleBorder>>(
          dispid::DisplayTitleBorder)
      .bindGet<&getTextMember<&P::version>>(dispid::Version)
      .bindPut<&putVersion>(dispid::Version, kTailModified)
      .bindGet<&getNotifyFlag<&P::displayInfoText>>(dispid::DisplayInfoText)
      .bindPut<&putNotifyFlag<&P::displayInfoText, dispid::DisplayInfoText>>(
          dispid::DisplayInfoText)
      .bindGet<&getTextMember<&P::volumePostfixLetter>>(dispid::VolumePostfixLetter)
      .bindPut<&putTextMember<&P::volumePostfixLetter>>(dispid::VolumePostfixLetter, kTailModified)
      .bindGet<&getLongMember<&P::valuePanelColor>>(dispid::ValuePanelColor)
      .bindPut<&putLongMember<&P::valuePanelColor>>(dispid::ValuePanelColor, kChangedModified)
      .bindGet<&getLongMember<&P::gridColor>>(dispid::Gridcolor)
      .bindPut<&putLongMember<&P::gridColor>>(dispid::Gridcolor, kChangedUpdateModified)
      .bindGet<&getTextMember<&P::symbol>>(dispid::Symbol)
      .bindPut<&putTextMember<&P::symbol>>(dispid::Symbol, kChangedModified)
      .bindGet<&getLongMember<&P::lineColor>>(dispid::LineColor)
      .bindPut<&putLongMember<&P::lineColor>>(dispid::LineColor, kChangedModified)
      .bindGet<&getWorkspaceRight>(dispid::WorkspaceRight)
      .bindPut<&putNothing>(dispid::WorkspaceRight, kTailModified)
      .bindGet<&getWorkspaceLeft>(dispid::WorkspaceLeft)
      .bindPut<&putNothing>(dispid::WorkspaceLeft, kTailModified)
      .bindGet<&getRightDrawingSpace>(dispid::RightDrawingSpacePixels)
      .bindPut<&putRightDrawingSpace>(dispid::RightDrawingSpacePixels, kUpdateModified);

  // Series and panels by name or number.
  constexpr std::uint32_t kAll = kChangedUpdateModified;
  // The type, style and weight puts take their tail as a template argument so that it runs only
  // after a match, while BarColor and ResetYScale give it to the table and run it each time. The
  // panel edges leave the update out because their puts lay the panels out again themselves.
  table.bindGet<&getSeriesField<&ChartSeries::m_type, -1>>(dispid::SeriesType)
      .bindPut<&putSeriesField<&ChartSeries::m_type, kAll>>(dispid::SeriesType)
      .bindGet<&getSeriesField<&ChartSeries::m_style, 0>>(dispid::SeriesStyle)
      .bindPut<&putSeriesField<&ChartSeries::m_style, kAll>>(dispid::SeriesStyle)
      .bindGet<&getSeriesField<&ChartSeries::m_weight, 0>>(dispid::SeriesWeight)
      .bindPut<&putSeriesField<&ChartSeries::m_weight, kAll>>(dispid::SeriesWeight)
      .bindGet<&getSeriesColor>(dispid::SeriesColor)
      .bindPut<&putSeriesColor>(dispid::SeriesColor)
      .bindGet<&getShareScale>(dispid::ShareScale)
      .bindPut<&putShareScale>(dispid::ShareScale, kTailModified)
      .bindGet<&getBarColor>(dispid::BarColor)
      .bindPut<&putBarColor>(dispid::BarColor, kAll)
      .bindGet<&getPanelY1>(dispid::PanelY1)
      .bindPut<&putPanelY1>(dispid::PanelY1, kChangedModified)
      .bindGet<&getPanelY2>(dispid::PanelY2)
      .bindPut<&putPanelY2>(dispid::PanelY2, kChangedModified)
      .bindMethod<&resetYScale>(dispid::ResetYScale, kAll);

  // Scale, style and display members.
  table.bindGet<&getNotifyFlag<&P::threeDStyle>>(dispid::ThreeDStyle)
      .bindPut<&putNotifyFlag<&P::threeDStyle, dispid::ThreeDStyle>>(dispid::ThreeDStyle)
      .bindGet<&getLongMember<&P::valueViewGradientTop>>(dispid::ValueViewGradientTop)
      .bindPut<&putWorkingColor<&P::valueViewGradientTop, &W::valueViewGradientTop>>(
          dispid::ValueViewGradientTop, kTailModified)
      .bindGet<&getLongMember<&P::valueViewGradientBottom>>(dispid::ValueViewGradientBottom)
      .bindPut<&putWorkingColor<&P::valueViewGradientBottom, &W::valueViewGradientBottom>>(
          dispid::ValueViewGradientBottom, kTailModified)
      .bindGet<&getLongMember<&P::backGradientTop>>(dispid::BackGradientTop)
      .bindPut<&putWorkingColor<&P::backGradientTop, &W::backGradientTop>>(dispid::BackGradientTop,
                                                                           kTailModified)
      .bindGet<&getLongMember<&P::backGradientBottom>>(dispid::BackGradientBottom)
      .bindPut<&putWorkingColor<&P::backGradientBottom, &W::backGradientBottom>>(
          dispid::BackGradientBottom, kTailModified)
      .bindGet<&getNotifyFlag<&P::crossHairs>>(dispid::CrossHairs)
      .bindPut<&putNotifyFlag<&P::crossHairs, dispid::CrossHairs>>(dispid::CrossHairs)
      .bindGet<&getLongMember<&P::mousePointer>>(dispid::MousePointer)
      .bindPut<&putLongMember<&P::mousePointer>>(dispid::MousePointer, kTailModified)
      .bindGet<&getLongMember<&P::candleUpOutlineColor>>(dispid::CandleUpOutlineColor)
      .bindPut<&putOutlineColor<&P::candleUpOutlineColor, &W::candleUpOutlineColor>>(
          dispid::CandleUpOutlineColor, kTailModified)
      .bindGet<&getLongMember<&P::candleDownOutlineColor>>(dispid::CandleDownOutlineColor)
      .bindPut<&putOutlineColor<&P::candleDownOutlineColor, &W::candleDownOutlineColor>>(
          dispid::CandleDownOutlineColor, kTailModified)
      .bindGet<&getYScaleMinTick>(dispid::YScaleMinTick)
      .bindPut<&putYScaleMinTick>(dispid::YScaleMinTick, kTailModified)
      .bindGet<&getLongMember<&P::textAreaFontSize>>(dispid::TextAreaFontSize)
      .bindPut<&putTextAreaFontSize>(dispid::TextAreaFontSize, kUpdateModified)
      .bindGet<&getTextMember<&P::textAreaFontName>>(dispid::TextAreaFontName)
      .bindPut<&putTextAreaFontName>(dispid::TextAreaFontName, kUpdateModified)
      .bindMethod<&setYScale>(dispid::SetYScale)
      .bindMethod<&addHorizontalLine>(dispid::AddHorizontalLine)
      .bindMethod<&removeHorizontalLine>(dispid::RemoveHorizontalLine)
      .bindGet<&getPriceStyleParam>(dispid::PriceStyleParam)
      .bindPut<&putPriceStyleParam>(dispid::PriceStyleParam, kTailChanged | kTailUpdate)
      .bindMethod<&clearAllSeries>(dispid::ClearAllSeries)
      .bindMethod<&resetBarColors>(dispid::ResetBarColors)
      .bindMethod<&showHelp>(dispid::ShowHelp);

  // Indicators: each member sets its own marks (recalculation, `Changed`,
  // modified) as it goes.
  table.bindMethod<&addIndicatorSeries>(dispid::AddIndicatorSeries)
      .bindGet<&getIndPropStr>(dispid::IndPropStr)
      .bindPut<&putIndPropStr>(dispid::IndPropStr)
      .bindGet<&getIndPropDbl>(dispid::IndPropDbl)
      .bindPut<&putIndPropDbl>(dispid::IndPropDbl)
      .bindGet<&getIndPropInt>(dispid::IndPropInt)
      .bindPut<&putIndPropInt>(dispid::IndPropInt)
      .bindMethod<&showIndicatorDialog>(dispid::ShowIndicatorDialog)
      .bindMethod<&getIndicatorCountByType>(dispid::GetIndicatorCountByType)
      .bindMethod<&recalculateIndicators>(dispid::RecalculateIndicators)
      .bindMethod<&getIndicatorType>(dispid::GetIndicatorType);

  // Custom indicators fed by the host and watched trend lines are not carried out.
  table.bindMethod<&notSupported>(dispid::AddCustomIndDlgIndPropStr)
      .bindMethod<&notSupported>(dispid::AddCustomIndDlgIndPropInt)
      .bindMethod<&notSupported>(dispid::AddCustomIndDlgIndPropDbl)
      .bindMethod<&notSupported>(dispid::SetCustomIndicatorData)
      .bindMethod<&notSupported>(dispid::AddTrendLineWatch)
      .bindMethod<&notSupported>(dispid::RemoveTrendLineWatch);

  // Chart files, general and object templates: each member keeps `Changed` itself.
  table.bindMethod<&saveChartData<0>>(dispid::SaveFile)
      .bindMethod<&loadChartData<1>>(dispid::LoadFile)
      .bindMethod<&saveChartData<2>>(dispid::SaveGeneralTemplate)
      .bindMethod<&loadChartData<3>>(dispid::LoadGeneralTemplate)
      .bindMethod<&saveChartData<4>>(dispid::SaveObjectTemplate)
      .bindMethod<&loadChartData<5>>(dispid::LoadObjectTemplate);

  // Markers, texts, line studies and the object members.
  BindObjectMembers(table);
  // Line-study and object geometry, selection, the mouse state, MoveSeries.
  BindGeometryMembers(table);
  // The table is handed out only after the object and geometry members have been added to it; the
  // static in PlotvaneDispatchTable is const, so nothing can be bound later.
  return table;
}

}  // namespace

// The description is built at the first call, which C++ makes happen once even when several
// threads arrive together. The reference stays good until the program ends, so callers may keep
// it.
const automation::InterfaceDescription& PlotvaneInterface() {
  static const automation::InterfaceDescription description(signaturesFromTypeLibrary());
  return description;
}

// One table serves every control, because each bound function receives its control as an argument
// and the table holds no state of any single one. Building it calls PlotvaneInterface first, so
// the description is complete before the table and, as statics are destroyed in reverse order,
// outlives it.
const automation::DispatchTable<CPlotvaneCtrl>& PlotvaneDispatchTable() {
  static const automation::DispatchTable<CPlotvaneCtrl> table = makeDispatchTable();
  return table;
}

}  // namespace plotvane
