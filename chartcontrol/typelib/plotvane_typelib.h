// The chart control's type library as data: every member of its dispatch
// interface, every event and every enumeration, in one place that both the
// control and its hosts read. Hosts include this header and nothing else of the
// control.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace plotvane::typelib {

// The automation types that cross the interface. Colours, handles, pixel
// positions and enumerations travel as 32-bit integers.
enum class VarType : std::uint8_t {
  Empty,  // no value (a method without a result)
  Short,  // 16-bit integer
  Long,   // 32-bit integer
  Double,
  String,
  // The -1 is a 16-bit value with all bits set, so code that compares a put value with 1 would
  // miss a true one. Testing for nonzero accepts both forms.
  Bool,     // the automation boolean: true is -1
  Variant,  // any value
  // Red sits in the lowest byte: pure red is 0x0000FF (255) and pure blue is 0xFF0000 (16711680),
  // the reverse of the usual web notation. Real colours use 24 bits, so -1, with all 32 bits set,
  // can't collide with one, while 0 remains plain black and can't serve as "none".
  Color,    // 32-bit blue-green-red colour, -1 for "default" or "none"
  // A handle fits in the 32 bits it travels in even in a 64-bit process, because Windows keeps
  // only the low 32 bits of a window handle significant.
  Handle,   // a window handle
  // Travels just like Long. The separate tags for x and y keep the meaning of the number, so a
  // reader of the table can tell a horizontal position from a vertical one or from a plain count.
  XPixels,  // a pixel x position in the control
  YPixels,  // a pixel y position in the control
  // The tag alone doesn't say which enumeration is meant. The `enumName` beside it does, and
  // FindEnumeration turns that name into the list of constants.
  Enum,     // one of the enumerations below, as a 32-bit integer
};

// The kind tells a caller how a member may be invoked, which its type can't: a method returning
// Long and a property of type Long both carry VarType::Long. The two indexed kinds need arguments
// even for a get.
enum class MemberKind : std::uint8_t {
  Method,
  Property,                 // plain get and put
  NotifyProperty,           // put runs the member's change handler
  ReadOnlyProperty,         // put is refused
  IndexedProperty,          // get and put take index parameters first
  ReadOnlyIndexedProperty,  // put is refused
};

// False means only "not a read-only property". Method also gives false although there is nothing
// to put, so code that decides whether a put is allowed has to rule out Method as well. A new kind
// that refuses puts must be added to this test, or it will count as writable.
constexpr bool IsReadOnly(MemberKind kind) {
  return kind == MemberKind::ReadOnlyProperty || kind == MemberKind::ReadOnlyIndexedProperty;
}

// The names are views and own no text. Whatever they point to, normally string literals, must
// outlive the entry, and the same holds for the other records below.
struct ParamInfo {
  std::string_view name;
  VarType type;
  std::string_view enumName;  // for VarType::Enum, the enumeration's name
};

// One row of the member table. Copying it is cheap but shallow: the strings and the parameter list
// stay where they were, and the copy only refers to them.
struct MemberInfo {
  // Signed because the standard automation identifiers are negative, such as -552 for `AboutBox`.
  // Since they lie outside 1..173, an identifier can't be used directly as an index into the
  // table.
  std::int32_t dispid;
  std::string_view name;
  MemberKind kind;
  VarType type;               // property type or method result
  std::string_view enumName;  // for VarType::Enum
  // Empty for a member that takes no arguments. For an indexed property the index parameters
  // belong here, while the type of the property's value is in `type`.
  std::span<const ParamInfo> params;
};

// Events have no kind and no result type, since they only carry arguments from the control to its
// host. Their identifiers are numbered separately from the members': 1 is `RealTimeXLabels` as a
// member but `SelectSeries` as an event, so an event identifier belongs with FindEvent and not
// with FindMember.
struct EventInfo {
  std::int32_t dispid;
  std::string_view name;
  std::span<const ParamInfo> params;
};

struct EnumConstant {
  std::string_view name;
  std::int32_t value;
};

// The constants keep the order in which they are listed, which isn't always the order of their
// values, so a search by value has to walk the span rather than bisect it. Where two constants
// share a value, such a walk stops at the first one listed.
struct EnumInfo {
  std::string_view name;
  std::span<const EnumConstant> constants;
};

// The library and its class.
inline constexpr std::string_view kLibraryName = "PLOTVANELib";
// Hosts pass this text to COM to create the control, so it is part of the contract as much as the
// identifiers are. By COM convention the last part, `.1`, is the version of the class.
inline constexpr std::string_view kProgId = "PLOTVANE.PlotvaneCtrl.1";
inline constexpr std::string_view kClassName = "Plotvane Control";
inline constexpr std::string_view kDispatchInterfaceName = "_DPlotvane";
inline constexpr std::string_view kEventInterfaceName = "_DPlotvaneEvents";

// Every member of the dispatch interface, `AboutBox` (-552) first, then 1..173.
std::span<const MemberInfo> Members();
// The member with that identifier, or nullptr.
const MemberInfo* FindMember(std::int32_t dispid);
// The member with that name, compared without regard to case, or nullptr.
const MemberInfo* FindMemberByName(std::string_view name);

// The 32 events in the order the library declares them (`Click`, -600, 21st).
std::span<const EventInfo> Events();
// The event with that identifier, or nullptr.
const EventInfo* FindEvent(std::int32_t dispid);

// The twelve enumerations in library order.
std::span<const EnumInfo> Enumerations();
// The enumeration with that name, compared without regard to case, or nullptr.
const EnumInfo* FindEnumeration(std::string_view name);

// Member identifiers, for hosts that call by identifier.
namespace dispid {
// This is the identifier that the ActiveX standard reserves for a control's about box, so generic
// containers can call it without knowing this control. That is why it stands outside the run that
// starts at 1.
inline constexpr std::int32_t AboutBox = -552;
// From here the numbers run to 173 without a gap. They are compiled into hosts that call by
// identifier, so changing one would make an already built host reach a different member. A new
// member takes the next free number, 174, rather than a place in the middle.
inline constexpr std::int32_t RealTimeXLabels = 1;
inline constexpr std::int32_t ScalePrecision = 2;
inline constexpr std::int32_t UseLineSeriesUpDownColors = 3;
inline constexpr std::int32_t ID = 4;
inline constexpr std::int32_t HorizontalSeparators = 5;
inline constexpr std::int32_t HorizontalSeparatorColor = 6;
inline constexpr std::int32_t ShowRecordsForXLabels = 7;
inline constexpr std::int32_t DisplayTitles = 8;
inline constexpr std::int32_t DisplayTitleBorder = 9;
inline constexpr std::int32_t Version = 10;
inline constexpr std::int32_t ThreeDStyle = 11;
inline constexpr std::int32_t YGrid = 12;
inline constexpr std::int32_t PriceStyle = 13;
inline constexpr std::int32_t XGrid = 14;
inline constexpr std::int32_t DisplayInfoText = 15;
inline constexpr std::int32_t MaxDisplayRecords = 16;
inline constexpr std::int32_t IgnoreSeriesLengthErrors = 17;
inline constexpr std::int32_t ValueViewGradientTop = 18;
inline constexpr std::int32_t ValueViewGradientBottom = 19;
inline constexpr std::int32_t CrossHairs = 20;
inline constexpr std::int32_t BackGradientTop = 21;
inline constexpr std::int32_t BackGradientBottom = 22;
inline constexpr std::int32_t MousePointer = 23;
inline constexpr std::int32_t CandleDownOutlineColor = 24;
inline constexpr std::int32_t CandleUpOutlineColor = 25;
inline constexpr std::int32_t UseVolumeUpDownColors = 26;
inline constexpr std::int32_t BarStartTime = 27;
inline constexpr std::int32_t YScaleMinTick = 28;
inline constexpr std::int32_t TextAreaFontSize = 29;
inline constexpr std::int32_t TextAreaFontName = 30;
inline constexpr std::int32_t VolumePostfixLetter = 31;
inline constexpr std::int32_t ValuePanelColor = 32;
inline constexpr std::int32_t ChartBackColor = 33;
inline constexpr std::int32_t ChartForeColor = 34;
// The lower-case `c` is part of the name. A lookup through FindMemberByName ignores case, but C++
// code using this constant must spell it exactly this way.
inline constexpr std::int32_t Gridcolor = 35;
inline constexpr std::int32_t ScaleType = 36;
inline constexpr std::int32_t Symbol = 37;
inline constexpr std::int32_t UpColor = 38;
inline constexpr std::int32_t DownColor = 39;
inline constexpr std::int32_t ScaleAlignment = 40;
inline constexpr std::int32_t WorkspaceRight = 41;
inline constexpr std::int32_t WorkspaceLeft = 42;
inline constexpr std::int32_t Changed = 43;
inline constexpr std::int32_t VisibleRecordCount = 44;
inline constexpr std::int32_t RecordCount = 45;
inline constexpr std::int32_t FirstVisibleRecord = 46;
inline constexpr std::int32_t LastVisibleRecord = 47;
inline constexpr std::int32_t SeriesCount = 48;
inline constexpr std::int32_t LineColor = 49;
inline constexpr std::int32_t hWnd = 50;
inline constexpr std::int32_t RightDrawingSpacePixels = 51;
inline constexpr std::int32_t DarvasBoxes = 52;
inline constexpr std::int32_t DarvasStopPercent = 53;
inline constexpr std::int32_t BarWidth = 54;
inline constexpr std::int32_t PanelCount = 55;
inline constexpr std::int32_t Alignment = 56;
inline constexpr std::int32_t BarInterval = 57;
inline constexpr std::int32_t UserEditing = 58;
inline constexpr std::int32_t SelectedKey = 59;
inline constexpr std::int32_t SelectedType = 60;
inline constexpr std::int32_t CurrentPanel = 61;
inline constexpr std::int32_t EditValue = 62;
inline constexpr std::int32_t ClearValues = 63;
inline constexpr std::int32_t Update = 64;
inline constexpr std::int32_t ScrollLeft = 65;
inline constexpr std::int32_t ScrollRight = 66;
inline constexpr std::int32_t ZoomIn = 67;
inline constexpr std::int32_t ZoomOut = 68;
inline constexpr std::int32_t GetValue = 69;
inline constexpr std::int32_t GetValueByJDate = 70;
inline constexpr std::int32_t ToJulianDate = 71;
inline constexpr std::int32_t FromJulianDate = 72;
inline constexpr std::int32_t AddChartPanel = 73;
inline constexpr std::int32_t ResetZoom = 74;
inline constexpr std::int32_t RemoveAllSeries = 75;
inline constexpr std::int32_t ZoomUserDefined = 76;
inline constexpr std::int32_t SaveFile = 77;
inline constexpr std::int32_t LoadFile = 78;
inline constexpr std::int32_t ClearDrawings = 79;
inline constexpr std::int32_t ShowLastTick = 80;
inline constexpr std::int32_t ReDrawYScale = 81;
inline constexpr std::int32_t GetPanelBySeriesName = 82;
inline constexpr std::int32_t PrintChart = 83;
inline constexpr std::int32_t RemoveSymbolObject = 84;
inline constexpr std::int32_t AddSymbolObject = 85;
inline constexpr std::int32_t AddUserSymbolObject = 86;
inline constexpr std::int32_t AddStaticText = 87;
inline constexpr std::int32_t AddUserDefinedText = 88;
inline constexpr std::int32_t RemoveObject = 89;
inline constexpr std::int32_t AddUserTrendLine = 90;
inline constexpr std::int32_t SaveChartBitmap = 91;
inline constexpr std::int32_t GetJDate = 92;
inline constexpr std::int32_t ForcePaint = 93;
inline constexpr std::int32_t GetXPixel = 94;
inline constexpr std::int32_t GetYPixel = 95;
inline constexpr std::int32_t DrawTrendLine = 96;
inline constexpr std::int32_t AddIndicatorSeries = 97;
inline constexpr std::int32_t AppendValue = 98;
inline constexpr std::int32_t RemoveSeries = 99;
inline constexpr std::int32_t AddSeries = 100;
inline constexpr std::int32_t ShowHelp = 101;
inline constexpr std::int32_t ShowIndicatorDialog = 102;
inline constexpr std::int32_t AddHorizontalLine = 103;
inline constexpr std::int32_t RemoveHorizontalLine = 104;
inline constexpr std::int32_t EnumIndicators = 105;
inline constexpr std::int32_t SetYScale = 106;
inline constexpr std::int32_t ResetYScale = 107;
inline constexpr std::int32_t EnumPriceStyles = 108;
inline constexpr std::int32_t GetMaxValue = 109;
inline constexpr std::int32_t AddSymbolObjectFromFile = 110;
inline constexpr std::int32_t GetMinValue = 111;
inline constexpr std::int32_t GetObjectStartRecord = 112;
inline constexpr std::int32_t GetObjectEndRecord = 113;
inline constexpr std::int32_t GetObjectStartValue = 114;
inline constexpr std::int32_t GetObjectEndValue = 115;
inline constexpr std::int32_t AppendValueAsTick = 116;
inline constexpr std::int32_t GetRecordByJDate = 117;
inline constexpr std::int32_t SetSeriesUpDownColors = 118;
inline constexpr std::int32_t SetObjectPosition = 119;
inline constexpr std::int32_t GetYValueByPixel = 120;
inline constexpr std::int32_t GetIndicatorCountByType = 121;
inline constexpr std::int32_t ResetBarColors = 122;
// The six price style queries aren't numbered in the order of their suffixes: `ByJDate2` is 123,
// while `ByJDate1` is 126 and `ByJDate3` is 127. Adding an offset to one of them therefore doesn't
// lead to its sibling, so use the named constant for each.
inline constexpr std::int32_t GetPriceStyleValueByJDate2 = 123;
inline constexpr std::int32_t GetPriceStyleValue1 = 124;
inline constexpr std::int32_t GetPriceStyleValue2 = 125;
inline constexpr std::int32_t GetPriceStyleValueByJDate1 = 126;
inline constexpr std::int32_t GetPriceStyleValueByJDate3 = 127;
inline constexpr std::int32_t GetPriceStyleValue3 = 128;
// An event has this name too, with identifier 25. The separate `dispid` and `eventid` namespaces
// let both exist, so a host that imports both with using-directives must still qualify this name.
inline constexpr std::int32_t EnumSeries = 129;
inline constexpr std::int32_t MoveSeries = 130;
inline constexpr std::int32_t EditValueByRecord = 131;
inline constexpr std::int32_t RecalculateIndicators = 132;
inline constexpr std::int32_t DrawLineStudy = 133;
inline constexpr std::int32_t CrossOverRecord = 134;
inline constexpr std::int32_t CrossOverValue = 135;
inline constexpr std::int32_t IsSelected = 136;
inline constexpr std::int32_t SaveGeneralTemplate = 137;
inline constexpr std::int32_t LoadGeneralTemplate = 138;
inline constexpr std::int32_t SaveObjectTemplate = 139;
inline constexpr std::int32_t LoadObjectTemplate = 140;
inline constexpr std::int32_t GetObjectCount = 141;
inline constexpr std::int32_t ClearAllSeries = 142;
inline constexpr std::int32_t AddCustomIndDlgIndPropStr = 143;
inline constexpr std::int32_t AddCustomIndDlgIndPropInt = 144;
inline constexpr std::int32_t AddCustomIndDlgIndPropDbl = 145;
inline constexpr std::int32_t SetCustomIndicatorData = 146;
inline constexpr std::int32_t GetVisibleMaxValue = 147;
inline constexpr std::int32_t GetVisibleMinValue = 148;
inline constexpr std::int32_t AddTrendLineWatch = 149;
inline constexpr std::int32_t RemoveTrendLineWatch = 150;
inline constexpr std::int32_t GetIndicatorType = 151;
inline constexpr std::int32_t SeriesWeight = 152;
inline constexpr std::int32_t PanelY1 = 153;
inline constexpr std::int32_t PanelY2 = 154;
inline constexpr std::int32_t ObjectColor = 155;
inline constexpr std::int32_t ObjectSelectable = 156;
inline constexpr std::int32_t SeriesType = 157;
inline constexpr std::int32_t SeriesStyle = 158;
inline constexpr std::int32_t ObjectText = 159;
inline constexpr std::int32_t ObjectWeight = 160;
inline constexpr std::int32_t ObjectStyle = 161;
inline constexpr std::int32_t ShareScale = 162;
inline constexpr std::int32_t SeriesColor = 163;
inline constexpr std::int32_t BarColor = 164;
inline constexpr std::int32_t IndPropStr = 165;
inline constexpr std::int32_t IndPropDbl = 166;
inline constexpr std::int32_t IndPropInt = 167;
inline constexpr std::int32_t PriceStyleParam = 168;
inline constexpr std::int32_t SeriesVisible = 169;
inline constexpr std::int32_t SeriesName = 170;
inline constexpr std::int32_t LineStudyParam = 171;
inline constexpr std::int32_t ObjectZOrder = 172;
inline constexpr std::int32_t ObjectFillStyle = 173;
}  // namespace dispid

// Event identifiers.
namespace eventid {
// Numbering starts again at 1, independently of the members. These values are as fixed as theirs,
// because a host's event sink chooses its handler by this number.
inline constexpr std::int32_t SelectSeries = 1;
inline constexpr std::int32_t DeleteSeries = 2;
inline constexpr std::int32_t MouseMove = 3;
inline constexpr std::int32_t Paint = 4;
inline constexpr std::int32_t Scroll = 5;
inline constexpr std::int32_t ItemRightClick = 6;
inline constexpr std::int32_t ItemLeftClick = 7;
inline constexpr std::int32_t ItemDoubleClick = 8;
inline constexpr std::int32_t ItemMouseMove = 9;
inline constexpr std::int32_t OnError = 10;
inline constexpr std::int32_t MouseEnter = 11;
inline constexpr std::int32_t MouseExit = 12;
inline constexpr std::int32_t ShowInfoPanel = 13;
inline constexpr std::int32_t Zoom = 14;
inline constexpr std::int32_t OnLButtonDown = 15;
inline constexpr std::int32_t OnLButtonUp = 16;
inline constexpr std::int32_t ShowDialog = 17;
inline constexpr std::int32_t HideDialog = 18;
inline constexpr std::int32_t EnumIndicator = 19;
inline constexpr std::int32_t EnumPriceStyle = 20;
// The standard identifier for a click event, which containers recognise in controls of many kinds.
// It keeps its place in the library's order although its value is out of sequence, so this list
// isn't sorted by identifier.
inline constexpr std::int32_t Click = -600;
// The count goes on from 20 as though `Click` weren't there, so from here position and identifier
// differ by one. This is the 22nd event with identifier 21, and the last, `TrendLinePenetration`,
// is the 32nd with identifier 31.
inline constexpr std::int32_t OnRButtonDown = 21;
inline constexpr std::int32_t OnRButtonUp = 22;
inline constexpr std::int32_t OnChar = 23;
inline constexpr std::int32_t OnKeyUp = 24;
inline constexpr std::int32_t EnumSeries = 25;
inline constexpr std::int32_t DialogCancel = 26;
inline constexpr std::int32_t SeriesMoved = 27;
inline constexpr std::int32_t DoubleClick = 28;
inline constexpr std::int32_t UserDrawingComplete = 29;
inline constexpr std::int32_t CustomIndicatorNeedData = 30;
inline constexpr std::int32_t TrendLinePenetration = 31;
}  // namespace eventid

// The enumerations' constants, as hosts name them. Each list below is the one
// place an enumeration's constants are written: it declares them here and
// builds the library's constant tables, so the two cannot drift apart. Names
// are unique across all enumerations; values are not (`otTrendLineObject` and
// `otLineStudyObject` are both 604, `stAlignLeft` equals `stLinearScale`), so
// they are plain integers rather than C++ enumerations. `dtNullValue` is what
// value queries answer when they find nothing.
#define PLOTVANE_PRICE_STYLE_CONSTANTS(X) \
  X(psStandard, 0)                        \
  X(psPointAndFigure, 1)                  \
  X(psRenko, 2)                           \
  X(psKagi, 3)                            \
  X(psThreeLineBreak, 4)                  \
  X(psEquiVolume, 5)                      \
  X(psEquiVolumeShadow, 6)                \
  X(psCandleVolume, 7)

// The null value survives conversion to double exactly, so a Double result can be compared with it
// using `==`. A float can't hold it: -987654321 would become -987654336 and the comparison would
// fail. In these lists a trailing `//` comment would swallow the lines joined on by the backslash,
// so notes belong above the macro.
#define PLOTVANE_DATA_TYPE_CONSTANTS(X) \
  X(dtNullValue, -987654321)            \
  X(dtPoints, 1)                        \
  X(dtPercent, 2)

// The two values are opposites around 0, and 0 is neither of them. A variable left at zero
// therefore names no position.
#define PLOTVANE_Z_ORDER_CONSTANTS(X) \
  X(zOrderFront, 1)                   \
  X(zOrderBack, -1)

#define PLOTVANE_FILL_STYLE_CONSTANTS(X) \
  X(fsTransparent, 0)                    \
  X(fsOpaque, 1)

#define PLOTVANE_MOUSE_POINTER_CONSTANTS(X) \
  X(mpNormal, 0)                            \
  X(mpHourGlass, 1)                         \
  X(mpIndicator, 2)

// The list isn't in order of value. The numbers missing between 500 and 506 are in use in the
// object types: 504 is `otTextObject` and 505 is `otSymbolObject`. Series and drawn objects thus
// share one numbering, and a new series type must avoid the values of both lists.
#define PLOTVANE_SERIES_TYPE_CONSTANTS(X) \
  X(stLineChart, 502)                     \
  X(stVolumeChart, 503)                   \
  X(stStockBarChart, 500)                 \
  X(stStockBarChartHLC, 506)              \
  X(stCandleChart, 501)

// Several numbering schemes meet here. The chart entries repeat the series types (`otCandleChart`
// and `stCandleChart` are both 501), and 1 to 7 repeat the symbol types. Because
// `otTrendLineObject` and `otLineStudyObject` are equal, a switch with a case for each won't
// compile, and the value 604 can't tell which of them was meant.
#define PLOTVANE_OBJECT_TYPE_CONSTANTS(X) \
  X(otTextObject, 504)                    \
  X(otStaticTextObject, 510)              \
  X(otSymbolObject, 505)                  \
  X(otTrendLineObject, 604)               \
  X(otLineStudyObject, 604)               \
  X(otLineObject, 601)                    \
  X(otBuySymbolObject, 1)                 \
  X(otSellSymbolObject, 2)                \
  X(otExitSymbolObject, 3)                \
  X(otExitLongSymbolObject, 5)            \
  X(otExitShortSymbolObject, 6)           \
  X(otSignalSymbolObject, 7)              \
  X(otLineChart, 502)                     \
  X(otVolumeChart, 503)                   \
  X(otStockBarChart, 500)                 \
  X(otStockBarChartHLC, 506)              \
  X(otCandleChart, 501)                   \
  X(otIndicator, 497)

// There is no 4, so a check for the range 1 to 7 would let through a number that names no symbol.
// The values must stay equal to those of the matching `ot` constants in the object types.
#define PLOTVANE_SYMBOL_TYPE_CONSTANTS(X) \
  X(soBuySymbolObject, 1)                 \
  X(soSellSymbolObject, 2)                \
  X(soExitSymbolObject, 3)                \
  X(soExitLongSymbolObject, 5)            \
  X(soExitShortSymbolObject, 6)           \
  X(soSignalSymbolObject, 7)

// Two unrelated choices share this enumeration: linear or semi-logarithmic, and left or right. The
// value 2 means `stSemiLogScale` or `stAlignRight` depending on the member it is used with, so a
// bare value can't be turned back into a name without knowing that member. The `st` prefix is also
// used by the series types, so a new name here has to differ from those.
#define PLOTVANE_SCALE_TYPE_CONSTANTS(X) \
  X(stLinearScale, 1)                    \
  X(stSemiLogScale, 2)                   \
  X(stAlignLeft, 1)                      \
  X(stAlignRight, 2)

#define PLOTVANE_STUDY_TYPE_CONSTANTS(X) \
  X(lsEllipse, 0)                        \
  X(lsRectangle, 1)                      \
  X(lsTrendLine, 2)                      \
  X(lsSpeedLines, 3)                     \
  X(lsGannFan, 4)                        \
  X(lsFibonacciArcs, 5)                  \
  X(lsFibonacciFan, 6)                   \
  X(lsFibonacciRetracements, 7)          \
  X(lsFibonacciRetracements2pt, 8)       \
  X(lsFibonacciTimeZones, 9)             \
  X(lsTironeLevels, 10)                  \
  X(lsQuadrantLines, 11)                 \
  X(lsRaffRegression, 12)                \
  X(lsErrorChannel, 13)

// The indicators run from 0 to 63 without a gap, so `LastIndicator` is no indicator but the number
// of them, and a loop over them runs while the index is less than it. Adding one after
// `indCustomIndicator` gives it 64 and moves `LastIndicator` to 65. Inserting one earlier would
// shift values that hosts already use.
#define PLOTVANE_INDICATOR_CONSTANTS(X)     \
  X(indSimpleMovingAverage, 0)              \
  X(indExponentialMovingAverage, 1)         \
  X(indTimeSeriesMovingAverage, 2)          \
  X(indTriangularMovingAverage, 3)          \
  X(indVariableMovingAverage, 4)            \
  X(indVIDYA, 5)                            \
  X(indWellesWilderSmoothing, 6)            \
  X(indWeightedMovingAverage, 7)            \
  X(indWilliamsPctR, 8)                     \
  X(indWilliamsAccumulationDistribution, 9) \
  X(indVolumeOscillator, 10)                \
  X(indVerticalHorizontalFilter, 11)        \
  X(indUltimateOscillator, 12)              \
  X(indTrueRange, 13)                       \
  X(indTRIX, 14)                            \
  X(indRainbowOscillator, 15)               \
  X(indPriceOscillator, 16)                 \
  X(indParabolicSAR, 17)                    \
  X(indMomentumOscillator, 18)              \
  X(indMACD, 19)                            \
  X(indEaseOfMovement, 20)                  \
  X(indDirectionalMovementSystem, 21)       \
  X(indDetrendedPriceOscillator, 22)        \
  X(indChandeMomentumOscillator, 23)        \
  X(indChaikinVolatility, 24)               \
  X(indAroon, 25)                           \
  X(indAroonOscillator, 26)                 \
  X(indLinearRegressionRSquared, 27)        \
  X(indLinearRegressionForecast, 28)        \
  X(indLinearRegressionSlope, 29)           \
  X(indLinearRegressionIntercept, 30)       \
  X(indPriceVolumeTrend, 31)                \
  X(indPerformanceIndex, 32)                \
  X(indCommodityChannelIndex, 33)           \
  X(indChaikinMoneyFlow, 34)                \
  X(indWeightedClose, 35)                   \
  X(indVolumeROC, 36)                       \
  X(indTypicalPrice, 37)                    \
  X(indStandardDeviation, 38)               \
  X(indPriceROC, 39)                        \
  X(indMedian, 40)                          \
  X(indHighMinusLow, 41)                    \
  X(indBollingerBands, 42)                  \
  X(indFractalChaosBands, 43)               \
  X(indHighLowBands, 44)                    \
  X(indMovingAverageEnvelope, 45)           \
  X(indSwingIndex, 46)                      \
  X(indAccumulativeSwingIndex, 47)          \
  X(indComparativeRelativeStrength, 48)     \
  X(indMassIndex, 49)                       \
  X(indMoneyFlowIndex, 50)                  \
  X(indNegativeVolumeIndex, 51)             \
  X(indOnBalanceVolume, 52)                 \
  X(indPositiveVolumeIndex, 53)             \
  X(indRelativeStrengthIndex, 54)           \
  X(indTradeVolumeIndex, 55)                \
  X(indStochasticOscillator, 56)            \
  X(indStochasticMomentumIndex, 57)         \
  X(indFractalChaosOscillator, 58)          \
  X(indPrimeNumberOscillator, 59)           \
  X(indPrimeNumberBands, 60)                \
  X(indHistoricalVolatility, 61)            \
  X(indMACDHistogram, 62)                   \
  X(indCustomIndicator, 63)                 \
  X(LastIndicator, 64)

// The values run from 0 to 34 without a gap, and 0 is a real entry, `ptMAType`, so zero can't
// stand for "no parameter". `ptSource` and `ptSource1` are separate entries, 3 and 4.
#define PLOTVANE_PARAM_TYPE_CONSTANTS(X) \
  X(ptMAType, 0)                         \
  X(ptPctDMAType, 1)                     \
  X(ptSymbol, 2)                         \
  X(ptSource, 3)                         \
  X(ptSource1, 4)                        \
  X(ptSource2, 5)                        \
  X(ptSource3, 6)                        \
  X(ptVolume, 7)                         \
  X(ptPointsOrPercent, 8)                \
  X(ptPeriods, 9)                        \
  X(ptCycle1, 10)                        \
  X(ptCycle2, 11)                        \
  X(ptCycle3, 12)                        \
  X(ptShortTerm, 13)                     \
  X(ptLongTerm, 14)                      \
  X(ptRateOfChange, 15)                  \
  X(ptPctKPeriods, 16)                   \
  X(ptPctKSlowing, 17)                   \
  X(ptPctDSmooth, 18)                    \
  X(ptPctKSmooth, 19)                    \
  X(ptPctDDblSmooth, 20)                 \
  X(ptPctDPeriods, 21)                   \
  X(ptPctKDblSmooth, 22)                 \
  X(ptShortCycle, 23)                    \
  X(ptLongCycle, 24)                     \
  X(ptStandardDeviations, 25)            \
  X(ptR2Scale, 26)                       \
  X(ptMinAF, 27)                         \
  X(ptMaxAF, 28)                         \
  X(ptShift, 29)                         \
  X(ptFactor, 30)                        \
  X(ptSignalPeriods, 31)                 \
  X(ptLimitMoveValue, 32)                \
  X(ptMinTickVal, 33)                    \
  X(ptLevels, 34)

// A list of lists: X gets an enumeration's name and the name of its constants macro, which isn't
// expanded yet because no parenthesis follows it. The order of the rows is the library order. A
// new enumeration needs a row here, or its constants won't be declared. Unlike the two helpers
// below, this macro and the lists stay defined after the header, and macros ignore namespaces,
// hence the long prefix.
#define PLOTVANE_ENUMERATIONS(X)                    \
  X(PriceStyle, PLOTVANE_PRICE_STYLE_CONSTANTS)     \
  X(DataType, PLOTVANE_DATA_TYPE_CONSTANTS)         \
  X(ZOrder, PLOTVANE_Z_ORDER_CONSTANTS)             \
  X(FillStyle, PLOTVANE_FILL_STYLE_CONSTANTS)       \
  X(MousePointer, PLOTVANE_MOUSE_POINTER_CONSTANTS) \
  X(SeriesType, PLOTVANE_SERIES_TYPE_CONSTANTS)     \
  X(ObjectType, PLOTVANE_OBJECT_TYPE_CONSTANTS)     \
  X(SymbolType, PLOTVANE_SYMBOL_TYPE_CONSTANTS)     \
  X(ScaleType, PLOTVANE_SCALE_TYPE_CONSTANTS)       \
  X(StudyType, PLOTVANE_STUDY_TYPE_CONSTANTS)       \
  X(Indicator, PLOTVANE_INDICATOR_CONSTANTS)        \
  X(ParamType, PLOTVANE_PARAM_TYPE_CONSTANTS)

// Turns `X(psRenko, 2)` into `inline constexpr std::int32_t psRenko = 2;`. The semicolon is
// included here because the lists put no separator between their entries. `inline` lets many
// source files include the header and still share one definition of each constant.
#define PLOTVANE_DECLARE_CONSTANT(name, value) inline constexpr std::int32_t name = value;
// Applies a list macro to the declaring macro: the ZOrder row becomes
// `PLOTVANE_Z_ORDER_CONSTANTS(PLOTVANE_DECLARE_CONSTANT)`, which then expands to two declarations.
// `enumName` is ignored, so no C++ type or scope called ZOrder arises.
#define PLOTVANE_DECLARE_CONSTANTS(enumName, constants) constants(PLOTVANE_DECLARE_CONSTANT)
// Declares the constants of all twelve lists directly in `plotvane::typelib`. This is what
// enforces unique names: the same name in two lists would be a redefinition and stop the build,
// whereas equal values pass unnoticed. No semicolon follows, since each declaration brings its
// own.
PLOTVANE_ENUMERATIONS(PLOTVANE_DECLARE_CONSTANTS)
#undef PLOTVANE_DECLARE_CONSTANTS
#undef PLOTVANE_DECLARE_CONSTANT

}  // namespace plotvane::typelib
