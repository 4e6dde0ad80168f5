/*
 * Describes the chart control's automation interface in constant tables of members, events and
 * enumerations, and answers lookups in them by id or by name. Static assertions tie the position
 * of each member and event to its id, so a lookup by id is plain indexing. Member names are found
 * by binary search in a sorted list of table positions; the sort and the search share one
 * comparison that ignores case. Where a value is an enumeration, its row carries the enumeration's
 * name as text, which FindEnumeration resolves. Returned pointers and spans refer to static data
 * and stay valid.
 */
#include "chartcontrol/typelib/plotvane_typelib.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace plotvane::typelib {
namespace {

using enum VarType;
using enum MemberKind;

// For values of a plain type: the enumeration name stays empty, which is why an enumeration has to
// go through enumParam instead.
constexpr ParamInfo param(std::string_view name, VarType type) { return {name, type, {}}; }
// Fixes the type to Enum and keeps the enumeration's name beside it. The name is ordinary text, so
// apart from case it must be spelt as in the enumeration table, or FindEnumeration returns nullptr
// for it.
constexpr ParamInfo enumParam(std::string_view name, std::string_view enumName) {
  return {name, Enum, enumName};
}

// ---- Members of the dispatch interface ----

// Parameters in call order; for indexed properties these are the index
// parameters, and a put passes the new value after them.
constexpr ParamInfo kEditValueParams[] = {param("Name", String), param("JDate", Double),
                                          param("Value", Double)};
// From here on the parameter tables follow the order of the methods in kMembers, then that of the
// indexed properties, which makes a missing table easy to spot.
constexpr ParamInfo kClearValuesParams[] = {param("Name", String)};
constexpr ParamInfo kScrollLeftParams[] = {param("Records", Long)};
constexpr ParamInfo kScrollRightParams[] = {param("Records", Long)};
constexpr ParamInfo kZoomInParams[] = {param("Records", Long)};
constexpr ParamInfo kZoomOutParams[] = {param("Records", Long)};
// Here the second argument is a record number, while GetValueByJDate takes a Julian date as a
// Double in the same place. GetJDate uses this same pair to go from a record to its date.
constexpr ParamInfo kGetValueParams[] = {param("Name", String), param("Record", Long)};
constexpr ParamInfo kGetValueByJDateParams[] = {param("Name", String), param("JDate", Double)};
// Six arguments of one type, from the largest unit to the smallest. A type check can't catch two
// of them swapped, so the order here is what a caller depends on.
constexpr ParamInfo kToJulianDateParams[] = {param("nYear", Long),    param("nMonth", Long),
                                             param("nDay", Long),     param("nUHour", Long),
                                             param("nUMinute", Long), param("nUSecond", Long)};
constexpr ParamInfo kFromJulianDateParams[] = {param("JulianDate", Double)};
constexpr ParamInfo kSaveFileParams[] = {param("FileName", String)};
constexpr ParamInfo kLoadFileParams[] = {param("FileName", String)};
constexpr ParamInfo kShowLastTickParams[] = {param("Series", String), param("Value", Double)};
constexpr ParamInfo kReDrawYScaleParams[] = {param("Panel", Long)};
constexpr ParamInfo kGetPanelBySeriesNameParams[] = {param("Series", String)};
constexpr ParamInfo kRemoveSymbolObjectParams[] = {param("Key", String)};
// Value comes before Record, and Key before Text. AddSymbolObjectFromFile repeats this order with
// a file name in the fourth place, where this one takes the symbol type.
constexpr ParamInfo kAddSymbolObjectParams[] = {
    param("Panel", Long),  param("Value", Double),
    param("Record", Long), enumParam("Type", "SymbolType"),
    param("Key", String),  param("Text", String)};
// The user variant has no panel, value or record: it keeps just the last three parameters of
// AddSymbolObject, in the same order.
constexpr ParamInfo kAddUserSymbolObjectParams[] = {enumParam("Type", "SymbolType"),
                                                    param("Key", String), param("Text", String)};
// Text stands before Key here, the reverse of AddSymbolObject. Both are strings, so a call with
// the two exchanged still matches the declared types. The position is given in X and Y as Long,
// not as a value and a record.
constexpr ParamInfo kAddStaticTextParams[] = {
    param("Panel", Long),      param("Text", String), param("Key", String), param("Color", Color),
    param("Selectable", Bool), param("X", Long),      param("Y", Long)};
constexpr ParamInfo kAddUserDefinedTextParams[] = {param("Key", String)};
// The first string is the parameter's own name and the second names the enumeration; they happen
// to be equal here. In other tables they differ, as with IndicatorType, whose enumeration is
// Indicator.
constexpr ParamInfo kRemoveObjectParams[] = {enumParam("ObjectType", "ObjectType"),
                                             param("Key", String)};
constexpr ParamInfo kAddUserTrendLineParams[] = {param("Key", String)};
constexpr ParamInfo kSaveChartBitmapParams[] = {param("FileName", String)};
constexpr ParamInfo kGetJDateParams[] = {param("Name", String), param("Record", Long)};
constexpr ParamInfo kGetXPixelParams[] = {param("Record", Long)};
constexpr ParamInfo kGetYPixelParams[] = {param("Value", Double)};
// Each end of the line is given as value, then record, left end first. SetObjectPosition takes
// record, then value, so arguments can't be carried over from one call to the other unchanged.
constexpr ParamInfo kDrawTrendLineParams[] = {
    param("Panel", Long),        param("LeftValue", Double), param("LeftRecord", Long),
    param("RightValue", Double), param("RightRecord", Long), param("Key", String)};
// The enumeration is called Indicator, without the suffix that the parameter name has.
// GetIndicatorCountByType uses the same pair of names, and GetIndicatorType returns a value of the
// same enumeration.
constexpr ParamInfo kAddIndicatorSeriesParams[] = {enumParam("IndicatorType", "Indicator"),
                                                   param("Key", String), param("Panel", Long),
                                                   param("UserParams", Bool)};
// Same names, types and order as EditValue and AppendValueAsTick. The three tables are separate,
// so a change to one signature leaves the other two as they are.
constexpr ParamInfo kAppendValueParams[] = {param("Name", String), param("JDate", Double),
                                            param("Value", Double)};
constexpr ParamInfo kRemoveSeriesParams[] = {param("Name", String)};
// The parameter name Type does not settle the enumeration: here it is SeriesType, in
// AddSymbolObject SymbolType, in DrawLineStudy StudyType and in GetObjectCount ObjectType.
constexpr ParamInfo kAddSeriesParams[] = {param("Name", String), enumParam("Type", "SeriesType"),
                                          param("Panel", Long)};
constexpr ParamInfo kShowHelpParams[] = {param("chmFileName", String), param("helpTopic", Long)};
constexpr ParamInfo kShowIndicatorDialogParams[] = {param("Key", String)};
constexpr ParamInfo kAddHorizontalLineParams[] = {param("Panel", Long), param("Value", Double)};
constexpr ParamInfo kRemoveHorizontalLineParams[] = {param("Panel", Long), param("Value", Double)};
// The upper bound comes before the lower one. Both are Double, so a call in the usual minimum,
// maximum order would still match the declared types.
constexpr ParamInfo kSetYScaleParams[] = {param("Panel", Long), param("Max", Double),
                                          param("Min", Double)};
constexpr ParamInfo kResetYScaleParams[] = {param("Panel", Long)};
constexpr ParamInfo kGetMaxValueParams[] = {param("Series", String)};
// The file name takes the place of the Type parameter of AddSymbolObject; the other five
// parameters keep their positions.
constexpr ParamInfo kAddSymbolObjectFromFileParams[] = {
    param("Panel", Long),      param("Value", Double), param("Record", Long),
    param("FileName", String), param("Key", String),   param("Text", String)};
constexpr ParamInfo kGetMinValueParams[] = {param("Series", String)};
// The four getters for the start and end of an object share this pair of type and key. What
// differs is the result in kMembers: Long for the two record getters, Double for the two value
// getters.
constexpr ParamInfo kGetObjectStartRecordParams[] = {enumParam("ObjectType", "ObjectType"),
                                                     param("Key", String)};
constexpr ParamInfo kGetObjectEndRecordParams[] = {enumParam("ObjectType", "ObjectType"),
                                                   param("Key", String)};
constexpr ParamInfo kGetObjectStartValueParams[] = {enumParam("ObjectType", "ObjectType"),
                                                    param("Key", String)};
constexpr ParamInfo kGetObjectEndValueParams[] = {enumParam("ObjectType", "ObjectType"),
                                                  param("Key", String)};
constexpr ParamInfo kAppendValueAsTickParams[] = {param("Name", String), param("JDate", Double),
                                                  param("Value", Double)};
constexpr ParamInfo kGetRecordByJDateParams[] = {param("JDate", Double)};
constexpr ParamInfo kSetSeriesUpDownColorsParams[] = {
    param("Name", String), param("UpColor", Color), param("DownColor", Color)};
// Start before end, and record before value within each. This is the opposite of the value, record
// order in DrawTrendLine.
constexpr ParamInfo kSetObjectPositionParams[] = {
    enumParam("ObjectType", "ObjectType"), param("Key", String),     param("StartRecord", Long),
    param("StartValue", Double),           param("EndRecord", Long), param("EndValue", Double)};
constexpr ParamInfo kGetYValueByPixelParams[] = {param("Pixel", Long)};
constexpr ParamInfo kGetIndicatorCountByTypeParams[] = {enumParam("IndicatorType", "Indicator")};
// The six price style getters are not listed by number: the order is date 2, record 1, record 2,
// date 1, date 3, record 3. It follows their ids, and since the position of a row in kMembers must
// equal its id, sorting the rows there would fail to compile.
constexpr ParamInfo kGetPriceStyleValueByJDate2Params[] = {param("JDate", Double)};
constexpr ParamInfo kGetPriceStyleValue1Params[] = {param("Record", Long)};
constexpr ParamInfo kGetPriceStyleValue2Params[] = {param("Record", Long)};
constexpr ParamInfo kGetPriceStyleValueByJDate1Params[] = {param("JDate", Double)};
constexpr ParamInfo kGetPriceStyleValueByJDate3Params[] = {param("JDate", Double)};
constexpr ParamInfo kGetPriceStyleValue3Params[] = {param("Record", Long)};
// The SeriesMoved event reports the same three values in the same order, so a handler can read it
// like the arguments of this call.
constexpr ParamInfo kMoveSeriesParams[] = {param("Name", String), param("FromPanel", Long),
                                           param("ToPanel", Long)};
constexpr ParamInfo kEditValueByRecordParams[] = {param("Name", String), param("Record", Long),
                                                  param("Value", Double)};
constexpr ParamInfo kDrawLineStudyParams[] = {enumParam("Type", "StudyType"), param("Key", String)};
// CrossOverRecord and CrossOverValue take identical arguments; the first returns a Long and the
// second a Double.
constexpr ParamInfo kCrossOverRecordParams[] = {param("Record", Long), param("Series1", String),
                                                param("Series2", String)};
constexpr ParamInfo kCrossOverValueParams[] = {param("Record", Long), param("Series1", String),
                                               param("Series2", String)};
constexpr ParamInfo kIsSelectedParams[] = {param("Key", String)};
constexpr ParamInfo kSaveGeneralTemplateParams[] = {param("FileName", String)};
constexpr ParamInfo kLoadGeneralTemplateParams[] = {param("FileName", String)};
constexpr ParamInfo kSaveObjectTemplateParams[] = {param("FileName", String)};
constexpr ParamInfo kLoadObjectTemplateParams[] = {param("FileName", String)};
constexpr ParamInfo kGetObjectCountParams[] = {enumParam("Type", "ObjectType")};
// This table and the next two differ just in the type of DefValue: String, Long and Double. Member
// names must be unique even without regard to case, so the three types need three names rather
// than one overloaded method.
constexpr ParamInfo kAddCustomIndDlgIndPropStrParams[] = {
    param("IndicatorName", String), enumParam("ParamType", "ParamType"), param("DefValue", String)};
constexpr ParamInfo kAddCustomIndDlgIndPropIntParams[] = {
    param("IndicatorName", String), enumParam("ParamType", "ParamType"), param("DefValue", Long)};
constexpr ParamInfo kAddCustomIndDlgIndPropDblParams[] = {
    param("IndicatorName", String), enumParam("ParamType", "ParamType"), param("DefValue", Double)};
// Data is passed as a Variant, so this table does not pin down what it holds; the other parameters
// here have fixed types.
constexpr ParamInfo kSetCustomIndicatorDataParams[] = {
    param("IndicatorName", String), param("Data", Variant), param("Append", Bool)};
constexpr ParamInfo kGetVisibleMaxValueParams[] = {param("Series", String)};
constexpr ParamInfo kGetVisibleMinValueParams[] = {param("Series", String)};
// Adding and removing a watch take the same pair, trend line first and then series.
// TrendLinePenetration names the two in the same order.
constexpr ParamInfo kAddTrendLineWatchParams[] = {param("TrendLineName", String),
                                                  param("SeriesName", String)};
constexpr ParamInfo kRemoveTrendLineWatchParams[] = {param("TrendLineName", String),
                                                     param("SeriesName", String)};
constexpr ParamInfo kGetIndicatorTypeParams[] = {param("SeriesName", String)};
// The index parameters of the indexed properties start here. A read of SeriesWeight passes Name
// alone; a put passes Name and then the new weight, whose type, Long, stands in the property's row
// of kMembers and not in this table.
constexpr ParamInfo kSeriesWeightParams[] = {param("Name", String)};
constexpr ParamInfo kPanelY1Params[] = {param("Panel", Long)};
constexpr ParamInfo kPanelY2Params[] = {param("Panel", Long)};
// Object properties up to ObjectStyle take the object type first. ObjectZOrder and
// ObjectFillStyle, further down, take the key first.
constexpr ParamInfo kObjectColorParams[] = {enumParam("ObjectType", "ObjectType"),
                                            param("Key", String)};
constexpr ParamInfo kObjectSelectableParams[] = {enumParam("ObjectType", "ObjectType"),
                                                 param("Key", String)};
constexpr ParamInfo kSeriesTypeParams[] = {param("Name", String)};
constexpr ParamInfo kSeriesStyleParams[] = {param("Name", String)};
// The second parameter is called Name here and in the two tables below, while ObjectColor and
// ObjectSelectable call it Key. These strings are part of the published signature, so making them
// alike could break a caller that passes arguments by name.
constexpr ParamInfo kObjectTextParams[] = {enumParam("ObjectType", "ObjectType"),
                                           param("Name", String)};
constexpr ParamInfo kObjectWeightParams[] = {enumParam("ObjectType", "ObjectType"),
                                             param("Name", String)};
constexpr ParamInfo kObjectStyleParams[] = {enumParam("ObjectType", "ObjectType"),
                                            param("Name", String)};
constexpr ParamInfo kShareScaleParams[] = {param("Series", String)};
constexpr ParamInfo kSeriesColorParams[] = {param("Name", String)};
// The record comes before the series name, unlike GetValue and EditValueByRecord, where the name
// leads.
constexpr ParamInfo kBarColorParams[] = {param("Record", Long), param("Name", String)};
// A value is addressed by key and parameter number, and the property chosen fixes its type:
// IndPropStr is a String, IndPropDbl a Double and IndPropInt a Short. The parameter number itself
// is a Short in each.
constexpr ParamInfo kIndPropStrParams[] = {param("Key", String), param("ParamNum", Short)};
constexpr ParamInfo kIndPropDblParams[] = {param("Key", String), param("ParamNum", Short)};
constexpr ParamInfo kIndPropIntParams[] = {param("Key", String), param("ParamNum", Short)};
constexpr ParamInfo kPriceStyleParamParams[] = {param("Index", Long)};
constexpr ParamInfo kSeriesVisibleParams[] = {param("Name", String)};
// Index parameter of SeriesName, the one indexed property marked read-only, so no value is ever
// passed after it.
constexpr ParamInfo kSeriesNameParams[] = {param("Index", Long)};
constexpr ParamInfo kLineStudyParamParams[] = {param("Key", String), param("ParamNum", Short)};
// Key comes first and the object type second, the reverse of ObjectColor and the other object
// properties above.
constexpr ParamInfo kObjectZOrderParams[] = {param("Key", String),
                                             enumParam("ObjectType", "ObjectType")};
constexpr ParamInfo kObjectFillStyleParams[] = {param("Key", String),
                                                enumParam("ObjectType", "ObjectType")};

// Each row holds id, name, kind, type, enumeration name and parameters. The type is the result of
// a method, with Empty for none, or the value of a property; the enumeration name is filled just
// where that type is Enum. Position must equal id, so a new member goes at the end with the next
// id, and kLastDispid must then name it. A row put in the middle would shift the ones after it and
// fail the assertion below the table.
constexpr MemberInfo kMembers[] = {
    {dispid::AboutBox, "AboutBox", Method, Empty, {}, {}},
    {dispid::RealTimeXLabels, "RealTimeXLabels", NotifyProperty, Bool, {}, {}},
    {dispid::ScalePrecision, "ScalePrecision", NotifyProperty, Long, {}, {}},
    {dispid::UseLineSeriesUpDownColors, "UseLineSeriesUpDownColors", NotifyProperty, Bool, {}, {}},
    {dispid::ID, "ID", NotifyProperty, String, {}, {}},
    {dispid::HorizontalSeparators, "HorizontalSeparators", NotifyProperty, Bool, {}, {}},
    {dispid::HorizontalSeparatorColor, "HorizontalSeparatorColor", NotifyProperty, Color, {}, {}},
    {dispid::ShowRecordsForXLabels, "ShowRecordsForXLabels", NotifyProperty, Bool, {}, {}},
    {dispid::DisplayTitles, "DisplayTitles", NotifyProperty, Bool, {}, {}},
    {dispid::DisplayTitleBorder, "DisplayTitleBorder", NotifyProperty, Bool, {}, {}},
    {dispid::Version, "Version", NotifyProperty, String, {}, {}},
    {dispid::ThreeDStyle, "ThreeDStyle", NotifyProperty, Bool, {}, {}},
    {dispid::YGrid, "YGrid", NotifyProperty, Bool, {}, {}},
    {dispid::PriceStyle, "PriceStyle", NotifyProperty, Enum, "PriceStyle", {}},
    {dispid::XGrid, "XGrid", NotifyProperty, Bool, {}, {}},
    {dispid::DisplayInfoText, "DisplayInfoText", NotifyProperty, Bool, {}, {}},
    {dispid::MaxDisplayRecords, "MaxDisplayRecords", NotifyProperty, Long, {}, {}},
    {dispid::IgnoreSeriesLengthErrors, "IgnoreSeriesLengthErrors", NotifyProperty, Bool, {}, {}},
    {dispid::ValueViewGradientTop, "ValueViewGradientTop", NotifyProperty, Color, {}, {}},
    {dispid::ValueViewGradientBottom, "ValueViewGradientBottom", NotifyProperty, Color, {}, {}},
    {dispid::CrossHairs, "CrossHairs", NotifyProperty, Bool, {}, {}},
    {dispid::BackGradientTop, "BackGradientTop", NotifyProperty, Color, {}, {}},
    {dispid::BackGradientBottom, "BackGradientBottom", NotifyProperty, Color, {}, {}},
    {dispid::MousePointer, "MousePointer", NotifyProperty, Enum, "MousePointer", {}},
    {dispid::CandleDownOutlineColor, "CandleDownOutlineColor", NotifyProperty, Color, {}, {}},
    {dispid::CandleUpOutlineColor, "CandleUpOutlineColor", NotifyProperty, Color, {}, {}},
    {dispid::UseVolumeUpDownColors, "UseVolumeUpDownColors", NotifyProperty, Bool, {}, {}},
    {dispid::BarStartTime, "BarStartTime", NotifyProperty, Double, {}, {}},
    {dispid::YScaleMinTick, "YScaleMinTick", NotifyProperty, Double, {}, {}},
    {dispid::TextAreaFontSize, "TextAreaFontSize", NotifyProperty, Long, {}, {}},
    {dispid::TextAreaFontName, "TextAreaFontName", NotifyProperty, String, {}, {}},
    {dispid::VolumePostfixLetter, "VolumePostfixLetter", NotifyProperty, String, {}, {}},
    {dispid::ValuePanelColor, "ValuePanelColor", Property, Color, {}, {}},
    {dispid::ChartBackColor, "ChartBackColor", Property, Color, {}, {}},
    {dispid::ChartForeColor, "ChartForeColor", Property, Color, {}, {}},
    {dispid::Gridcolor, "Gridcolor", Property, Color, {}, {}},
    {dispid::ScaleType, "ScaleType", Property, Enum, "ScaleType", {}},
    {dispid::Symbol, "Symbol", Property, String, {}, {}},
    {dispid::UpColor, "UpColor", Property, Color, {}, {}},
    {dispid::DownColor, "DownColor", Property, Color, {}, {}},
    {dispid::ScaleAlignment, "ScaleAlignment", Property, Long, {}, {}},
    {dispid::WorkspaceRight, "WorkspaceRight", Property, Long, {}, {}},
    {dispid::WorkspaceLeft, "WorkspaceLeft", Property, Long, {}, {}},
    {dispid::Changed, "Changed", Property, Bool, {}, {}},
    {dispid::VisibleRecordCount, "VisibleRecordCount", Property, Long, {}, {}},
    {dispid::RecordCount, "RecordCount", Property, Long, {}, {}},
    {dispid::FirstVisibleRecord, "FirstVisibleRecord", Property, Long, {}, {}},
    {dispid::LastVisibleRecord, "LastVisibleRecord", Property, Long, {}, {}},
    {dispid::SeriesCount, "SeriesCount", ReadOnlyProperty, Long, {}, {}},
    {dispid::LineColor, "LineColor", Property, Color, {}, {}},
    {dispid::hWnd, "hWnd", ReadOnlyProperty, Handle, {}, {}},
    {dispid::RightDrawingSpacePixels, "RightDrawingSpacePixels", Property, Long, {}, {}},
    {dispid::DarvasBoxes, "DarvasBoxes", Property, Bool, {}, {}},
    {dispid::DarvasStopPercent, "DarvasStopPercent", Property, Double, {}, {}},
    {dispid::BarWidth, "BarWidth", Property, Long, {}, {}},
    {dispid::PanelCount, "PanelCount", ReadOnlyProperty, Long, {}, {}},
    {dispid::Alignment, "Alignment", Property, Long, {}, {}},
    {dispid::BarInterval, "BarInterval", Property, Long, {}, {}},
    {dispid::UserEditing, "UserEditing", Property, Bool, {}, {}},
    {dispid::SelectedKey, "SelectedKey", ReadOnlyProperty, String, {}, {}},
    {dispid::SelectedType, "SelectedType", ReadOnlyProperty, Enum, "ObjectType", {}},
    {dispid::CurrentPanel, "CurrentPanel", ReadOnlyProperty, Short, {}, {}},
    {dispid::EditValue, "EditValue", Method, Empty, {}, kEditValueParams},
    {dispid::ClearValues, "ClearValues", Method, Empty, {}, kClearValuesParams},
    {dispid::Update, "Update", Method, Empty, {}, {}},
    {dispid::ScrollLeft, "ScrollLeft", Method, Empty, {}, kScrollLeftParams},
    {dispid::ScrollRight, "ScrollRight", Method, Empty, {}, kScrollRightParams},
    {dispid::ZoomIn, "ZoomIn", Method, Empty, {}, kZoomInParams},
    {dispid::ZoomOut, "ZoomOut", Method, Empty, {}, kZoomOutParams},
    {dispid::GetValue, "GetValue", Method, Double, {}, kGetValueParams},
    {dispid::GetValueByJDate, "GetValueByJDate", Method, Double, {}, kGetValueByJDateParams},
    {dispid::ToJulianDate, "ToJulianDate", Method, Double, {}, kToJulianDateParams},
    {dispid::FromJulianDate, "FromJulianDate", Method, String, {}, kFromJulianDateParams},
    {dispid::AddChartPanel, "AddChartPanel", Method, Long, {}, {}},
    {dispid::ResetZoom, "ResetZoom", Method, Empty, {}, {}},
    {dispid::RemoveAllSeries, "RemoveAllSeries", Method, Empty, {}, {}},
    {dispid::ZoomUserDefined, "ZoomUserDefined", Method, Empty, {}, {}},
    {dispid::SaveFile, "SaveFile", Method, Long, {}, kSaveFileParams},
    {dispid::LoadFile, "LoadFile", Method, Long, {}, kLoadFileParams},
    {dispid::ClearDrawings, "ClearDrawings", Method, Empty, {}, {}},
    {dispid::ShowLastTick, "ShowLastTick", Method, Empty, {}, kShowLastTickParams},
    {dispid::ReDrawYScale, "ReDrawYScale", Method, Empty, {}, kReDrawYScaleParams},
    {dispid::GetPanelBySeriesName,
     "GetPanelBySeriesName",
     Method,
     Long,
     {},
     kGetPanelBySeriesNameParams},
    {dispid::PrintChart, "PrintChart", Method, Empty, {}, {}},
    {dispid::RemoveSymbolObject,
     "RemoveSymbolObject",
     Method,
     Empty,
     {},
     kRemoveSymbolObjectParams},
    {dispid::AddSymbolObject, "AddSymbolObject", Method, Empty, {}, kAddSymbolObjectParams},
    {dispid::AddUserSymbolObject,
     "AddUserSymbolObject",
     Method,
     Empty,
     {},
     kAddUserSymbolObjectParams},
    {dispid::AddStaticText, "AddStaticText", Method, Empty, {}, kAddStaticTextParams},
    {dispid::AddUserDefinedText,
     "AddUserDefinedText",
     Method,
     Empty,
     {},
     kAddUserDefinedTextParams},
    {dispid::RemoveObject, "RemoveObject", Method, Empty, {}, kRemoveObjectParams},
    {dispid::AddUserTrendLine, "AddUserTrendLine", Method, Empty, {}, kAddUserTrendLineParams},
    {dispid::SaveChartBitmap, "SaveChartBitmap", Method, Empty, {}, kSaveChartBitmapParams},
    {dispid::GetJDate, "GetJDate", Method, Double, {}, kGetJDateParams},
    {dispid::ForcePaint, "ForcePaint", Method, Empty, {}, {}},
    {dispid::GetXPixel, "GetXPixel", Method, Long, {}, kGetXPixelParams},
    {dispid::GetYPixel, "GetYPixel", Method, Long, {}, kGetYPixelParams},
    {dispid::DrawTrendLine, "DrawTrendLine", Method, Empty, {}, kDrawTrendLineParams},
    {dispid::AddIndicatorSeries, "AddIndicatorSeries", Method, Bool, {}, kAddIndicatorSeriesParams},
    {dispid::AppendValue, "AppendValue", Method, Empty, {}, kAppendValueParams},
    {dispid::RemoveSeries, "RemoveSeries", Method, Empty, {}, kRemoveSeriesParams},
    {dispid::AddSeries, "AddSeries", Method, Long, {}, kAddSeriesParams},
    {dispid::ShowHelp, "ShowHelp", Method, Empty, {}, kShowHelpParams},
    {dispid::ShowIndicatorDialog,
     "ShowIndicatorDialog",
     Method,
     Empty,
     {},
     kShowIndicatorDialogParams},
    {dispid::AddHorizontalLine, "AddHorizontalLine", Method, Empty, {}, kAddHorizontalLineParams},
    {dispid::RemoveHorizontalLine,
     "RemoveHorizontalLine",
     Method,
     Empty,
     {},
     kRemoveHorizontalLineParams},
    {dispid::EnumIndicators, "EnumIndicators", Method, Empty, {}, {}},
    {dispid::SetYScale, "SetYScale", Method, Empty, {}, kSetYScaleParams},
    {dispid::ResetYScale, "ResetYScale", Method, Empty, {}, kResetYScaleParams},
    {dispid::EnumPriceStyles, "EnumPriceStyles", Method, Empty, {}, {}},
    {dispid::GetMaxValue, "GetMaxValue", Method, Double, {}, kGetMaxValueParams},
    {dispid::AddSymbolObjectFromFile,
     "AddSymbolObjectFromFile",
     Method,
     Empty,
     {},
     kAddSymbolObjectFromFileParams},
    {dispid::GetMinValue, "GetMinValue", Method, Double, {}, kGetMinValueParams},
    {dispid::GetObjectStartRecord,
     "GetObjectStartRecord",
     Method,
     Long,
     {},
     kGetObjectStartRecordParams},
    {dispid::GetObjectEndRecord, "GetObjectEndRecord", Method, Long, {}, kGetObjectEndRecordParams},
    {dispid::GetObjectStartValue,
     "GetObjectStartValue",
     Method,
     Double,
     {},
     kGetObjectStartValueParams},
    {dispid::GetObjectEndValue, "GetObjectEndValue", Method, Double, {}, kGetObjectEndValueParams},
    {dispid::AppendValueAsTick, "AppendValueAsTick", Method, Empty, {}, kAppendValueAsTickParams},
    {dispid::GetRecordByJDate, "GetRecordByJDate", Method, Long, {}, kGetRecordByJDateParams},
    {dispid::SetSeriesUpDownColors,
     "SetSeriesUpDownColors",
     Method,
     Empty,
     {},
     kSetSeriesUpDownColorsParams},
    {dispid::SetObjectPosition, "SetObjectPosition", Method, Empty, {}, kSetObjectPositionParams},
    {dispid::GetYValueByPixel, "GetYValueByPixel", Method, Double, {}, kGetYValueByPixelParams},
    {dispid::GetIndicatorCountByType,
     "GetIndicatorCountByType",
     Method,
     Long,
     {},
     kGetIndicatorCountByTypeParams},
    {dispid::ResetBarColors, "ResetBarColors", Method, Empty, {}, {}},
    {dispid::GetPriceStyleValueByJDate2,
     "GetPriceStyleValueByJDate2",
     Method,
     Double,
     {},
     kGetPriceStyleValueByJDate2Params},
    {dispid::GetPriceStyleValue1,
     "GetPriceStyleValue1",
     Method,
     Double,
     {},
     kGetPriceStyleValue1Params},
    {dispid::GetPriceStyleValue2,
     "GetPriceStyleValue2",
     Method,
     Double,
     {},
     kGetPriceStyleValue2Params},
    {dispid::GetPriceStyleValueByJDate1,
     "GetPriceStyleValueByJDate1",
     Method,
     Double,
     {},
     kGetPriceStyleValueByJDate1Params},
    {dispid::GetPriceStyleValueByJDate3,
     "GetPriceStyleValueByJDate3",
     Method,
     Double,
     {},
     kGetPriceStyleValueByJDate3Params},
    {dispid::GetPriceStyleValue3,
     "GetPriceStyleValue3",
     Method,
     Double,
     {},
     kGetPriceStyleValue3Params},
    {dispid::EnumSeries, "EnumSeries", Method, Empty, {}, {}},
    {dispid::MoveSeries, "MoveSeries", Method, Empty, {}, kMoveSeriesParams},
    {dispid::EditValueByRecord, "EditValueByRecord", Method, Empty, {}, kEditValueByRecordParams},
    {dispid::RecalculateIndicators, "RecalculateIndicators", Method, Empty, {}, {}},
    {dispid::DrawLineStudy, "DrawLineStudy", Method, Empty, {}, kDrawLineStudyParams},
    {dispid::CrossOverRecord, "CrossOverRecord", Method, Long, {}, kCrossOverRecordParams},
    {dispid::CrossOverValue, "CrossOverValue", Method, Double, {}, kCrossOverValueParams},
    {dispid::IsSelected, "IsSelected", Method, Bool, {}, kIsSelectedParams},
    {dispid::SaveGeneralTemplate,
     "SaveGeneralTemplate",
     Method,
     Long,
     {},
     kSaveGeneralTemplateParams},
    {dispid::LoadGeneralTemplate,
     "LoadGeneralTemplate",
     Method,
     Long,
     {},
     kLoadGeneralTemplateParams},
    {dispid::SaveObjectTemplate, "SaveObjectTemplate", Method, Long, {}, kSaveObjectTemplateParams},
    {dispid::LoadObjectTemplate, "LoadObjectTemplate", Method, Long, {}, kLoadObjectTemplateParams},
    {dispid::GetObjectCount, "GetObjectCount", Method, Long, {}, kGetObjectCountParams},
    {dispid::ClearAllSeries, "ClearAllSeries", Method, Empty, {}, {}},
    {dispid::AddCustomIndDlgIndPropStr,
     "AddCustomIndDlgIndPropStr",
     Method,
     Short,
     {},
     kAddCustomIndDlgIndPropStrParams},
    {dispid::AddCustomIndDlgIndPropInt,
     "AddCustomIndDlgIndPropInt",
     Method,
     Short,
     {},
     kAddCustomIndDlgIndPropIntParams},
    {dispid::AddCustomIndDlgIndPropDbl,
     "AddCustomIndDlgIndPropDbl",
     Method,
     Short,
     {},
     kAddCustomIndDlgIndPropDblParams},
    {dispid::SetCustomIndicatorData,
     "SetCustomIndicatorData",
     Method,
     Long,
     {},
     kSetCustomIndicatorDataParams},
    {dispid::GetVisibleMaxValue,
     "GetVisibleMaxValue",
     Method,
     Double,
     {},
     kGetVisibleMaxValueParams},
    {dispid::GetVisibleMinValue,
     "GetVisibleMinValue",
     Method,
     Double,
     {},
     kGetVisibleMinValueParams},
    {dispid::AddTrendLineWatch, "AddTrendLineWatch", Method, Empty, {}, kAddTrendLineWatchParams},
    {dispid::RemoveTrendLineWatch,
     "RemoveTrendLineWatch",
     Method,
     Empty,
     {},
     kRemoveTrendLineWatchParams},
    {dispid::GetIndicatorType, "GetIndicatorType", Method, Enum, "Indicator",
     kGetIndicatorTypeParams},
    {dispid::SeriesWeight, "SeriesWeight", IndexedProperty, Long, {}, kSeriesWeightParams},
    {dispid::PanelY1, "PanelY1", IndexedProperty, Long, {}, kPanelY1Params},
    {dispid::PanelY2, "PanelY2", IndexedProperty, Long, {}, kPanelY2Params},
    {dispid::ObjectColor, "ObjectColor", IndexedProperty, Color, {}, kObjectColorParams},
    {dispid::ObjectSelectable,
     "ObjectSelectable",
     IndexedProperty,
     Bool,
     {},
     kObjectSelectableParams},
    {dispid::SeriesType, "SeriesType", IndexedProperty, Enum, "SeriesType", kSeriesTypeParams},
    {dispid::SeriesStyle, "SeriesStyle", IndexedProperty, Long, {}, kSeriesStyleParams},
    {dispid::ObjectText, "ObjectText", IndexedProperty, String, {}, kObjectTextParams},
    {dispid::ObjectWeight, "ObjectWeight", IndexedProperty, Long, {}, kObjectWeightParams},
    {dispid::ObjectStyle, "ObjectStyle", IndexedProperty, Long, {}, kObjectStyleParams},
    {dispid::ShareScale, "ShareScale", IndexedProperty, Bool, {}, kShareScaleParams},
    {dispid::SeriesColor, "SeriesColor", IndexedProperty, Long, {}, kSeriesColorParams},
    {dispid::BarColor, "BarColor", IndexedProperty, Long, {}, kBarColorParams},
    {dispid::IndPropStr, "IndPropStr", IndexedProperty, String, {}, kIndPropStrParams},
    {dispid::IndPropDbl, "IndPropDbl", IndexedProperty, Double, {}, kIndPropDblParams},
    {dispid::IndPropInt, "IndPropInt", IndexedProperty, Short, {}, kIndPropIntParams},
    {dispid::PriceStyleParam,
     "PriceStyleParam",
     IndexedProperty,
     Double,
     {},
     kPriceStyleParamParams},
    {dispid::SeriesVisible, "SeriesVisible", IndexedProperty, Bool, {}, kSeriesVisibleParams},
    {dispid::SeriesName, "SeriesName", ReadOnlyIndexedProperty, String, {}, kSeriesNameParams},
    {dispid::LineStudyParam, "LineStudyParam", IndexedProperty, Double, {}, kLineStudyParamParams},
    {dispid::ObjectZOrder, "ObjectZOrder", IndexedProperty, Enum, "ZOrder", kObjectZOrderParams},
    {dispid::ObjectFillStyle, "ObjectFillStyle", IndexedProperty, Enum, "FillStyle",
     kObjectFillStyleParams},
};

// Taken from the table itself, so the name index and the checks below follow a change in its
// length.
constexpr std::size_t kMemberCount = std::size(kMembers);
// Upper bound for FindMember, taken from the last row's id. It has to move on when a member is
// appended; otherwise the count check fails at compile time.
constexpr std::int32_t kLastDispid = dispid::ObjectFillStyle;

// AboutBox stands first; member n (1..173) stands at index n.
constexpr bool membersIndexedByDispid() {
  // Row 0 is compared with AboutBox's own constant, because its id does not come from the running
  // numbers that the loop checks.
  if (kMembers[0].dispid != dispid::AboutBox) return false;
  // Starts at 1 because row 0 has just been checked; from here the expected id is simply the
  // index.
  for (std::size_t i = 1; i < kMemberCount; ++i) {
    // The index is cast to the signed type of the ids so that both sides compare as the same type.
    // A gap, a duplicate or two swapped rows makes at least one row differ from its index.
    if (kMembers[i].dispid != static_cast<std::int32_t>(i)) return false;
  }
  // The loop alone would accept a table longer or shorter than kLastDispid says. With ids 1 to 173
  // plus AboutBox the count must be 173 + 1 = 174.
  return kMemberCount == static_cast<std::size_t>(kLastDispid) + 1;
}
// FindMember relies on this: it indexes by id and does not compare the id of the row it returns.
static_assert(membersIndexedByDispid());

// Folds the letters A to Z and leaves other characters as they are, independent of the locale.
// Being constexpr, it can also serve the compile-time sort. The subtraction and addition are done
// in int, hence the cast back: 'G' is 71, and 71 - 65 + 97 gives 103, 'g'.
constexpr char foldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Negative, zero or positive as a sorts before, with or after b, ignoring case.
constexpr int compareNoCase(std::string_view a, std::string_view b) {
  // The loop may read just the characters that both names have; the difference in length is
  // settled after it.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = foldCase(a[i]);
    const char y = foldCase(b[i]);
    // The first differing character decides, whatever the lengths. The signs of the result are
    // what callers use, with the sort and the search testing for a negative value and the equality
    // checks for zero.
    if (x != y) return x < y ? -1 : 1;
  }
  // Reached when one name is the beginning of the other or both are equal. The shorter one sorts
  // first: GetValue, with 8 characters, comes before GetValueByJDate, with 15. Two empty names
  // count as equal.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Member indices ordered by name without regard to case, built by the compiler.
static_assert(kMemberCount <= 256, "indices are kept in bytes");
// A lambda called on the spot, so that the array can be filled and sorted in steps and still be a
// constant. The table keeps its order by id; this array holds positions into it, in name order.
// Its first element is 0, because AboutBox sorts before the names that start with Add.
constexpr auto kMembersByName = [] {
  std::array<std::uint8_t, kMemberCount> order{};
  // Starts as 0, 1, 2 and so on, so each row is present exactly once; sorting then just reorders
  // the positions.
  for (std::size_t i = 0; i < kMemberCount; ++i) order[i] = static_cast<std::uint8_t>(i);
  // The elements are positions, so the comparison looks up the names behind them. It must be a
  // strict less-than, as std::sort requires: with <= an element would count as less than itself.
  std::sort(order.begin(), order.end(), [](std::uint8_t a, std::uint8_t b) {
    return compareNoCase(kMembers[a].name, kMembers[b].name) < 0;
  });
  return order;
}();

// In a sorted list equal names stand next to each other, so comparing each entry with the one
// before it finds any duplicate without trying every pair.
constexpr bool memberNamesUniqueIgnoringCase() {
  for (std::size_t i = 1; i < kMemberCount; ++i) {
    // Compares through the sorted positions, not through neighbouring rows of kMembers, which are
    // in id order and may hold equal names far apart.
    if (compareNoCase(kMembers[kMembersByName[i - 1]].name, kMembers[kMembersByName[i]].name) ==
        0) {
      return false;
    }
  }
  return true;
}
// Two names differing just in case would be one name to FindMemberByName, which would return one
// member and never the other. A new member with such a name therefore stops the build.
static_assert(memberNamesUniqueIgnoringCase());

// ---- Events ----

constexpr ParamInfo kSelectSeriesEventParams[] = {param("Name", String)};
constexpr ParamInfo kDeleteSeriesEventParams[] = {param("Name", String)};
// The coordinates use the types XPixels and YPixels, unlike the X and Y of AddStaticText, which
// are Long; the record follows as a third argument.
constexpr ParamInfo kMouseMoveEventParams[] = {param("X", XPixels), param("Y", YPixels),
                                               param("Record", Long)};
constexpr ParamInfo kPaintEventParams[] = {param("Panel", Long)};
// ItemRightClick, ItemLeftClick, ItemDoubleClick and ItemMouseMove.
constexpr ParamInfo kItemEventParams[] = {enumParam("ObjectType", "ObjectType"),
                                          param("Name", String), param("X", XPixels),
                                          param("Y", YPixels)};
constexpr ParamInfo kOnErrorEventParams[] = {param("Description", String)};
// Name first, then number. EnumPriceStyle has the same layout, so a host can handle both
// announcements in the same way.
constexpr ParamInfo kEnumIndicatorEventParams[] = {param("IndicatorName", String),
                                                   param("IndicatorID", Long)};
constexpr ParamInfo kEnumPriceStyleEventParams[] = {param("PriceStyleName", String),
                                                    param("PriceStyleID", Long)};
// OnChar and OnKeyUp.
constexpr ParamInfo kKeyEventParams[] = {param("nChar", Short), param("nRepCnt", Short),
                                         param("nFlags", Short)};
// The series type is called TypeOfSeries here, though its enumeration is SeriesType, the same one
// that AddSeries takes and the SeriesType property holds.
constexpr ParamInfo kEnumSeriesEventParams[] = {param("Name", String), param("Panel", Long),
                                                enumParam("TypeOfSeries", "SeriesType")};
// Matches the parameters of MoveSeries, with the old panel before the new one.
constexpr ParamInfo kSeriesMovedEventParams[] = {param("Name", String), param("FromPanel", Long),
                                                 param("ToPanel", Long)};
// The study type uses the same enumeration as the Type argument of DrawLineStudy, and comes before
// the name.
constexpr ParamInfo kUserDrawingCompleteEventParams[] = {enumParam("StudyType", "StudyType"),
                                                         param("Name", String)};
constexpr ParamInfo kCustomIndicatorNeedDataEventParams[] = {param("IndicatorName", String)};
// The first two arguments are the pair given to AddTrendLineWatch. Direction is a Short, not an
// enumeration, so the library offers no named constants for it here.
constexpr ParamInfo kTrendLinePenetrationEventParams[] = {
    param("TrendLineName", String), param("SeriesName", String), param("Direction", Short)};

// In library order: the custom events 1..20, the stock Click, then 21..31.
constexpr EventInfo kEvents[] = {
    {eventid::SelectSeries, "SelectSeries", kSelectSeriesEventParams},
    {eventid::DeleteSeries, "DeleteSeries", kDeleteSeriesEventParams},
    {eventid::MouseMove, "MouseMove", kMouseMoveEventParams},
    {eventid::Paint, "Paint", kPaintEventParams},
    {eventid::Scroll, "Scroll", {}},
    {eventid::ItemRightClick, "ItemRightClick", kItemEventParams},
    {eventid::ItemLeftClick, "ItemLeftClick", kItemEventParams},
    {eventid::ItemDoubleClick, "ItemDoubleClick", kItemEventParams},
    {eventid::ItemMouseMove, "ItemMouseMove", kItemEventParams},
    {eventid::OnError, "OnError", kOnErrorEventParams},
    {eventid::MouseEnter, "MouseEnter", {}},
    {eventid::MouseExit, "MouseExit", {}},
    {eventid::ShowInfoPanel, "ShowInfoPanel", {}},
    {eventid::Zoom, "Zoom", {}},
    {eventid::OnLButtonDown, "OnLButtonDown", {}},
    {eventid::OnLButtonUp, "OnLButtonUp", {}},
    {eventid::ShowDialog, "ShowDialog", {}},
    {eventid::HideDialog, "HideDialog", {}},
    {eventid::EnumIndicator, "EnumIndicator", kEnumIndicatorEventParams},
    {eventid::EnumPriceStyle, "EnumPriceStyle", kEnumPriceStyleEventParams},
    {eventid::Click, "Click", {}},
    {eventid::OnRButtonDown, "OnRButtonDown", {}},
    {eventid::OnRButtonUp, "OnRButtonUp", {}},
    {eventid::OnChar, "OnChar", kKeyEventParams},
    {eventid::OnKeyUp, "OnKeyUp", kKeyEventParams},
    {eventid::EnumSeries, "EnumSeries", kEnumSeriesEventParams},
    {eventid::DialogCancel, "DialogCancel", {}},
    {eventid::SeriesMoved, "SeriesMoved", kSeriesMovedEventParams},
    {eventid::DoubleClick, "DoubleClick", {}},
    {eventid::UserDrawingComplete, "UserDrawingComplete", kUserDrawingCompleteEventParams},
    {eventid::CustomIndicatorNeedData, "CustomIndicatorNeedData",
     kCustomIndicatorNeedDataEventParams},
    {eventid::TrendLinePenetration, "TrendLinePenetration", kTrendLinePenetrationEventParams},
};

constexpr std::size_t kEventCount = std::size(kEvents);
// Events 1 to 20 fill the indices 0 to 19, which puts Click at 20. Because Click takes up one
// place, the events after it stand at an index equal to their id, while those before it stand one
// below theirs.
constexpr std::size_t kClickIndex = 20;

// Works out the id that each position should hold and compares it with the table, so that
// FindEvent can turn an id into an index by arithmetic.
constexpr bool eventsIndexedByDispid() {
  for (std::size_t i = 0; i < kEventCount; ++i) {
    // Index 5 must hold id 6, ItemRightClick; index 20 must hold Click; index 25 must hold id 25,
    // EnumSeries.
    const std::int32_t expected = i < kClickIndex    ? static_cast<std::int32_t>(i) + 1
                                  : i == kClickIndex ? eventid::Click
                                                     : static_cast<std::int32_t>(i);
    if (kEvents[i].dispid != expected) return false;
  }
  // Click plus the events 1 to 31 make 32. The number is written out, so adding an event means
  // changing it here too; an event appended without that fails the assertion below.
  return kEventCount == 32;
}
// An event inserted before Click would also have to move kClickIndex, since both this check and
// FindEvent split the table at that position.
static_assert(eventsIndexedByDispid());

// ---- Enumerations ----

#define PLOTVANE_CONSTANT_ENTRY(name, value) EnumConstant{#name, value},
// Defines one array of constants for one enumeration, naming it from the enumeration: PriceStyle
// would give kPriceStyleConstants. The second argument is itself a macro, which applies the entry
// macro to each constant; the comma that ends each entry separates the initialisers.
#define PLOTVANE_CONSTANT_TABLE(enumName, constants) \
  constexpr EnumConstant k##enumName##Constants[] = {constants(PLOTVANE_CONSTANT_ENTRY)};
// Expands the list a first time to define the arrays. They must exist before kEnumerations, whose
// rows name them; that table expands the same list again, so the arrays and the rows can't get out
// of step.
PLOTVANE_ENUMERATIONS(PLOTVANE_CONSTANT_TABLE)
#undef PLOTVANE_CONSTANT_TABLE
#undef PLOTVANE_CONSTANT_ENTRY

#define PLOTVANE_ENUM_INFO(enumName, constants) EnumInfo{#enumName, k##enumName##Constants},
constexpr EnumInfo kEnumerations[] = {PLOTVANE_ENUMERATIONS(PLOTVANE_ENUM_INFO)};
#undef PLOTVANE_ENUM_INFO

}  // namespace

// Rows come in table order, AboutBox first and then by rising id, so the index of a row in the
// span from 1 on is its id.
std::span<const MemberInfo> Members() { return kMembers; }

// Finds a member in constant time, without a search. For example, id 13 gives row 13, PriceStyle.
// The result points into the constant table, so the caller does not own it.
const MemberInfo* FindMember(std::int32_t id) {
  // Tested first because AboutBox has its own id and row 0 is outside the range that the next line
  // accepts.
  if (id == dispid::AboutBox) return &kMembers[0];
  // Both bounds are checked before the cast: a negative id turned into an unsigned index would
  // become a huge number and read far outside the table.
  if (id >= 1 && id <= kLastDispid) return &kMembers[static_cast<std::size_t>(id)];
  // An unknown id is reported as nullptr, which callers must test for before using the result.
  return nullptr;
}

// Binary search over the name order, which takes at most eight steps for 174 members. Case is
// ignored, so "gridcolor" and "GridColor" both find Gridcolor, and the row returned has the
// spelling of the table.
const MemberInfo* FindMemberByName(std::string_view name) {
  const auto* it = std::lower_bound(kMembersByName.begin(), kMembersByName.end(), name,
                                    [](std::uint8_t index, std::string_view key) {
                                      // The search must use the same comparison as the sort that
                                      // built the list. With a case-sensitive one the list would
                                      // not count as sorted and names that exist could be missed.
                                      return compareNoCase(kMembers[index].name, key) < 0;
                                    });
  // lower_bound gives the first name not less than the one sought, which need not be equal: "Zoom"
  // lands on ZoomIn and is turned down here. A name after the last one gives end, which must be
  // tested first because it can't be dereferenced.
  if (it == kMembersByName.end() || compareNoCase(kMembers[*it].name, name) != 0) return nullptr;
  return &kMembers[*it];
}

// In table order, so Click appears between the ids 20 and 21 and an index in the span is not in
// general the event's id.
std::span<const EventInfo> Events() { return kEvents; }

// Undoes the layout that eventsIndexedByDispid checks: one case for Click, one for the events
// before it and one for those after it.
const EventInfo* FindEvent(std::int32_t id) {
  // Click has its own id outside the numbers 1 to 31, so it is recognised before the range tests.
  if (id == eventid::Click) return &kEvents[kClickIndex];
  // Ids 1 to 20 stand one place below their number: 1 is at index 0 and 20, EnumPriceStyle, at
  // index 19.
  if (id >= 1 && id <= static_cast<std::int32_t>(kClickIndex)) {
    return &kEvents[static_cast<std::size_t>(id) - 1];
  }
  // Ids 21 to 31 are their own index, since Click has taken the place that the subtraction above
  // makes up for: 21, OnRButtonDown, is at index 21. The count, 32, is excluded because the last
  // index is 31.
  if (id > static_cast<std::int32_t>(kClickIndex) && id < static_cast<std::int32_t>(kEventCount)) {
    return &kEvents[static_cast<std::size_t>(id)];
  }
  // Zero, negative ids other than Click's and ids from 32 on end here.
  return nullptr;
}

// The order is that of the list macro in the header and carries no number of its own; look an
// entry up by name rather than by position.
std::span<const EnumInfo> Enumerations() { return kEnumerations; }

// Resolves the enumeration name that a member or parameter of type Enum carries. Enumerations have
// no ids in this table, so the name is the one key.
const EnumInfo* FindEnumeration(std::string_view name) {
  // Goes through the entries in turn, since this table is neither sorted nor checked for order.
  // The loop variable must be a reference: the address returned has to be that of the table's row,
  // not of a copy that ends with the loop.
  for (const EnumInfo& info : kEnumerations) {
    // Uses the same case-blind comparison as the member names, so "pricestyle" and "PriceStyle"
    // are one name; the first match is returned.
    if (compareNoCase(info.name, name) == 0) return &info;
  }
  return nullptr;
}

}  // namespace plotvane::typelib
