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
  Empty,    // no value (a method without a result)
  Short,    // 16-bit integer
  Long,     // 32-bit integer
  Double,
  String,
  Bool,     // the automation boolean: true is -1
  Variant,  // any value
  Color,    // 32-bit blue-green-red colour, -1 for "default" or "none"
  Handle,   // a window handle
  XPixels,  // a pixel x position in the control
  YPixels,  // a pixel y position in the control
  Enum,     // one of the enumerations below, as a 32-bit integer
};

enum class MemberKind : std::uint8_t {
  Method,
  Property,                 // plain get and put
  NotifyProperty,           // put runs the member's change handler
  ReadOnlyProperty,         // put is refused
  IndexedProperty,          // get and put take index parameters first
  ReadOnlyIndexedProperty,  // put is refused
};

struct ParamInfo {
  std::string_view name;
  VarType type;
  std::string_view enumName;  // for VarType::Enum, the enumeration's name
};

struct MemberInfo {
  std::int32_t dispid;
  std::string_view name;
  MemberKind kind;
  VarType type;               // property type or method result
  std::string_view enumName;  // for VarType::Enum
  std::span<const ParamInfo> params;
};

struct EventInfo {
  std::int32_t dispid;
  std::string_view name;
  std::span<const ParamInfo> params;
};

struct EnumConstant {
  std::string_view name;
  std::int32_t value;
};

struct EnumInfo {
  std::string_view name;
  std::span<const EnumConstant> constants;
};

// The library and its class.
inline constexpr std::string_view kLibraryName = "PLOTVANELib";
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
const EventInfo* FindEvent(std::int32_t dispid);

// The twelve enumerations in library order.
std::span<const EnumInfo> Enumerations();
const EnumInfo* FindEnumeration(std::string_view name);

// Member identifiers, for hosts that call by identifier.
namespace dispid {
inline constexpr std::int32_t AboutBox = -552;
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
inline constexpr std::int32_t GetPriceStyleValueByJDate2 = 123;
inline constexpr std::int32_t GetPriceStyleValue1 = 124;
inline constexpr std::int32_t GetPriceStyleValue2 = 125;
inline constexpr std::int32_t GetPriceStyleValueByJDate1 = 126;
inline constexpr std::int32_t GetPriceStyleValueByJDate3 = 127;
inline constexpr std::int32_t GetPriceStyleValue3 = 128;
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
inline constexpr std::int32_t Click = -600;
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

// The enumerations' constants, as hosts name them.
inline constexpr std::int32_t dtNullValue = -987654321;
// (The remaining enumeration constants are added here as their members are bound.)

}  // namespace plotvane::typelib
