/*
 * Checks the tables that describe the chart control's type library: its members, its events and
 * its enumerations. The expected names, identifiers, types and parameter lists are written out
 * here and compared with what the table accessors and the lookups by name or identifier return.
 * Several tests compare the pointer from a lookup with the address of the table element, so a
 * lookup has to return the table's own entry and not a copy. The tests only read the tables and do
 * not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"

namespace plotvane::typelib {
namespace {

std::string toLower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, and plain char may be signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string toUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Every other letter flipped, so neither all-lower nor all-upper matching passes by luck.
std::string alternateCase(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // Even positions become upper case and odd ones lower case, whatever they were before:
    // "AboutBox" turns into "AbOuTbOx" and "hWnd" into "HwNd".
    out[i] = static_cast<char>(i % 2 ? std::tolower(c) : std::toupper(c));
  }
  return out;
}

// The name is a view of a string literal, so it stays valid for the whole run.
struct NamedId {
  std::string_view name;
  std::int32_t dispid;
};

// Spelled from the identifier constants hosts compile against, independently of the table.
#define NAMED(member) \
  NamedId { #member, dispid::member }
// The macro makes both the text and the constant from one word, so a row cannot pair a name with
// another member's identifier, and a constant that does not exist fails to compile. The order of
// rows does not matter to the test below, which looks each one up. A new member needs a row here
// and a higher count in that test.
const NamedId kAllMembers[] = {
    NAMED(AboutBox),
    NAMED(RealTimeXLabels),
    NAMED(ScalePrecision),
    NAMED(UseLineSeriesUpDownColors),
    NAMED(ID),
    NAMED(HorizontalSeparators),
    NAMED(HorizontalSeparatorColor),
    NAMED(ShowRecordsForXLabels),
    NAMED(DisplayTitles),
    NAMED(DisplayTitleBorder),
    NAMED(Version),
    NAMED(ThreeDStyle),
    NAMED(YGrid),
    NAMED(PriceStyle),
    NAMED(XGrid),
    NAMED(DisplayInfoText),
    NAMED(MaxDisplayRecords),
    NAMED(IgnoreSeriesLengthErrors),
    NAMED(ValueViewGradientTop),
    NAMED(ValueViewGradientBottom),
    NAMED(CrossHairs),
    NAMED(BackGradientTop),
    NAMED(BackGradientBottom),
    NAMED(MousePointer),
    NAMED(CandleDownOutlineColor),
    NAMED(CandleUpOutlineColor),
    NAMED(UseVolumeUpDownColors),
    NAMED(BarStartTime),
    NAMED(YScaleMinTick),
    NAMED(TextAreaFontSize),
    NAMED(TextAreaFontName),
    NAMED(VolumePostfixLetter),
    NAMED(ValuePanelColor),
    NAMED(ChartBackColor),
    NAMED(ChartForeColor),
    NAMED(Gridcolor),
    NAMED(ScaleType),
    NAMED(Symbol),
    NAMED(UpColor),
    NAMED(DownColor),
    NAMED(ScaleAlignment),
    NAMED(WorkspaceRight),
    NAMED(WorkspaceLeft),
    NAMED(Changed),
    NAMED(VisibleRecordCount),
    NAMED(RecordCount),
    NAMED(FirstVisibleRecord),
    NAMED(LastVisibleRecord),
    NAMED(SeriesCount),
    NAMED(LineColor),
    NAMED(hWnd),
    NAMED(RightDrawingSpacePixels),
    NAMED(DarvasBoxes),
    NAMED(DarvasStopPercent),
    NAMED(BarWidth),
    NAMED(PanelCount),
    NAMED(Alignment),
    NAMED(BarInterval),
    NAMED(UserEditing),
    NAMED(SelectedKey),
    NAMED(SelectedType),
    NAMED(CurrentPanel),
    NAMED(EditValue),
    NAMED(ClearValues),
    NAMED(Update),
    NAMED(ScrollLeft),
    NAMED(ScrollRight),
    NAMED(ZoomIn),
    NAMED(ZoomOut),
    NAMED(GetValue),
    NAMED(GetValueByJDate),
    NAMED(ToJulianDate),
    NAMED(FromJulianDate),
    NAMED(AddChartPanel),
    NAMED(ResetZoom),
    NAMED(RemoveAllSeries),
    NAMED(ZoomUserDefined),
    NAMED(SaveFile),
    NAMED(LoadFile),
    NAMED(ClearDrawings),
    NAMED(ShowLastTick),
    NAMED(ReDrawYScale),
    NAMED(GetPanelBySeriesName),
    NAMED(PrintChart),
    NAMED(RemoveSymbolObject),
    NAMED(AddSymbolObject),
    NAMED(AddUserSymbolObject),
    NAMED(AddStaticText),
    NAMED(AddUserDefinedText),
    NAMED(RemoveObject),
    NAMED(AddUserTrendLine),
    NAMED(SaveChartBitmap),
    NAMED(GetJDate),
    NAMED(ForcePaint),
    NAMED(GetXPixel),
    NAMED(GetYPixel),
    NAMED(DrawTrendLine),
    NAMED(AddIndicatorSeries),
    NAMED(AppendValue),
    NAMED(RemoveSeries),
    NAMED(AddSeries),
    NAMED(ShowHelp),
    NAMED(ShowIndicatorDialog),
    NAMED(AddHorizontalLine),
    NAMED(RemoveHorizontalLine),
    NAMED(EnumIndicators),
    NAMED(SetYScale),
    NAMED(ResetYScale),
    NAMED(EnumPriceStyles),
    NAMED(GetMaxValue),
    NAMED(AddSymbolObjectFromFile),
    NAMED(GetMinValue),
    NAMED(GetObjectStartRecord),
    NAMED(GetObjectEndRecord),
    NAMED(GetObjectStartValue),
    NAMED(GetObjectEndValue),
    NAMED(AppendValueAsTick),
    NAMED(GetRecordByJDate),
    NAMED(SetSeriesUpDownColors),
    NAMED(SetObjectPosition),
    NAMED(GetYValueByPixel),
    NAMED(GetIndicatorCountByType),
    NAMED(ResetBarColors),
    NAMED(GetPriceStyleValueByJDate2),
    NAMED(GetPriceStyleValue1),
    NAMED(GetPriceStyleValue2),
    NAMED(GetPriceStyleValueByJDate1),
    NAMED(GetPriceStyleValueByJDate3),
    NAMED(GetPriceStyleValue3),
    NAMED(EnumSeries),
    NAMED(MoveSeries),
    NAMED(EditValueByRecord),
    NAMED(RecalculateIndicators),
    NAMED(DrawLineStudy),
    NAMED(CrossOverRecord),
    NAMED(CrossOverValue),
    NAMED(IsSelected),
    NAMED(SaveGeneralTemplate),
    NAMED(LoadGeneralTemplate),
    NAMED(SaveObjectTemplate),
    NAMED(LoadObjectTemplate),
    NAMED(GetObjectCount),
    NAMED(ClearAllSeries),
    NAMED(AddCustomIndDlgIndPropStr),
    NAMED(AddCustomIndDlgIndPropInt),
    NAMED(AddCustomIndDlgIndPropDbl),
    NAMED(SetCustomIndicatorData),
    NAMED(GetVisibleMaxValue),
    NAMED(GetVisibleMinValue),
    NAMED(AddTrendLineWatch),
    NAMED(RemoveTrendLineWatch),
    NAMED(GetIndicatorType),
    NAMED(SeriesWeight),
    NAMED(PanelY1),
    NAMED(PanelY2),
    NAMED(ObjectColor),
    NAMED(ObjectSelectable),
    NAMED(SeriesType),
    NAMED(SeriesStyle),
    NAMED(ObjectText),
    NAMED(ObjectWeight),
    NAMED(ObjectStyle),
    NAMED(ShareScale),
    NAMED(SeriesColor),
    NAMED(BarColor),
    NAMED(IndPropStr),
    NAMED(IndPropDbl),
    NAMED(IndPropInt),
    NAMED(PriceStyleParam),
    NAMED(SeriesVisible),
    NAMED(SeriesName),
    NAMED(LineStudyParam),
    NAMED(ObjectZOrder),
    NAMED(ObjectFillStyle),
};
#undef NAMED

TEST(TypelibMembers, EveryNameResolvesToItsIdentifierInAnyCase) {
  // 174 is AboutBox plus the identifiers 1 to 173. With both counts equal and each listed name
  // found, the table has no room for an extra member that the list lacks.
  ASSERT_EQ(std::size(kAllMembers), 174u);
  ASSERT_EQ(Members().size(), 174u);
  for (const NamedId& m : kAllMembers) {
    SCOPED_TRACE(std::string(m.name));
    for (const std::string& spelling :
         {std::string(m.name), toLower(m.name), toUpper(m.name), alternateCase(m.name)}) {
      // Each spelling goes through the same lookup. The entry found must carry the name in its
      // declared casing, not in the casing the caller used.
      const MemberInfo* byName = FindMemberByName(spelling);
      // Asserted because the next lines dereference the pointer.
      ASSERT_NE(byName, nullptr) << spelling;
      EXPECT_EQ(byName->dispid, m.dispid) << spelling;
      EXPECT_EQ(byName->name, m.name);
    }
    // The way back from the identifier must lead to the same name, so no two listed members can
    // share an identifier.
    const MemberInfo* byId = FindMember(m.dispid);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->name, m.name);
  }
}

// From index 1 on, the identifier of a member equals its index. AboutBox fills slot 0 but has an
// identifier of its own that is not 0, so it has to stay in front: moving it or inserting a member
// in the middle would break that equality.
TEST(TypelibMembers, TableIsAboutBoxThenOneToLastInOrder) {
  const auto members = Members();
  EXPECT_EQ(members.front().dispid, dispid::AboutBox);
  EXPECT_EQ(members.front().name, "AboutBox");
  for (std::size_t i = 1; i < members.size(); ++i) {
    EXPECT_EQ(members[i].dispid, static_cast<std::int32_t>(i));
    // Compares addresses, so an equal copy would not pass.
    EXPECT_EQ(FindMember(members[i].dispid), &members[i]);
  }
  EXPECT_EQ(members.back().name, "ObjectFillStyle");
}

TEST(TypelibMembers, UnknownNamesAndIdentifiersFindNothing) {
  // Near misses show that a name has to match in full: one letter short, one too many, a space
  // before or after. In "Seriescount " only the space is at fault, since casing is ignored.
  // "Click" is an event and no member. "A" and "zzzz" sort before and after the member names, the
  // two ends where an ordered search could run out of the table.
  for (std::string_view name : {"", "AboutBo", "AboutBoxx", "Seriescount ", " SeriesCount",
                                "NoSuchMember", "Click", "zzzz", "A"}) {
    EXPECT_EQ(FindMemberByName(name), nullptr) << '"' << name << '"';
  }
  // 0 is the table index of AboutBox but not its identifier, 174 is the first number past the last
  // member, and -600 belongs to the Click event. The two extremes would expose an index
  // calculation that overflows or skips its range check.
  for (std::int32_t id : {0, -1, -551, -553, -600, 174, 175, 100000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(FindMember(id), nullptr) << id;
  }
}

TEST(TypelibMembers, ReadOnlyExactlyWhereMarked) {
  const std::set<std::string_view> readOnly = {"SeriesCount", "hWnd",         "PanelCount",
                                               "SelectedKey", "SelectedType", "CurrentPanel",
                                               "SeriesName"};
  for (const MemberInfo& m : Members()) {
    // Works in both directions: a listed member must be read-only, and an unlisted one, methods
    // included, must not be.
    EXPECT_EQ(IsReadOnly(m.kind), readOnly.count(m.name) == 1) << m.name;
  }
  // Read-only comes in two kinds, one for properties with parameters and one for those without;
  // these two lines check one member of each.
  EXPECT_EQ(FindMember(dispid::SeriesName)->kind, MemberKind::ReadOnlyIndexedProperty);
  EXPECT_EQ(FindMember(dispid::SeriesCount)->kind, MemberKind::ReadOnlyProperty);
}

TEST(TypelibMembers, KindsFollowTheInterfaceLayout) {
  // Members 1..31 are notify properties, 32..61 plain properties (bar the read-only ones),
  // 62..151 methods and 152..173 indexed properties.
  for (const MemberInfo& m : Members()) {
    SCOPED_TRACE(std::string(m.name));
    const std::int32_t id = m.dispid;
    // AboutBox has to be caught in this first branch. Its identifier lies outside 1 to 173, and
    // the branches below would take it for a property.
    if (id == dispid::AboutBox || (id >= 62 && id <= 151)) {
      EXPECT_EQ(m.kind, MemberKind::Method);
    } else if (id <= 31) {
      // The branches rely on their order: this one takes 1 to 31, the next what is left up to 61,
      // and the last 152 to 173.
      EXPECT_EQ(m.kind, MemberKind::NotifyProperty);
    } else if (id <= 61) {
      EXPECT_TRUE(m.kind == MemberKind::Property || m.kind == MemberKind::ReadOnlyProperty);
      // Parameters are what set an indexed property apart from a plain one, so here the list must
      // be empty and in the last branch it must not be.
      EXPECT_TRUE(m.params.empty());
    } else {
      EXPECT_TRUE(m.kind == MemberKind::IndexedProperty ||
                  m.kind == MemberKind::ReadOnlyIndexedProperty);
      EXPECT_FALSE(m.params.empty());
    }
  }
}

// Samples the result types. Empty stands for a method without a result, and the enumeration name
// is filled only where the type is Enum. Similar names do not imply equal types: ObjectColor is a
// Color while SeriesColor is a Long.
TEST(TypelibMembers, ResultTypes) {
  struct Case {
    std::int32_t id;
    VarType type;
    std::string_view enumName;
  };
  const Case cases[] = {
      {dispid::AboutBox, VarType::Empty, ""},
      {dispid::RealTimeXLabels, VarType::Bool, ""},
      {dispid::ID, VarType::String, ""},
      {dispid::PriceStyle, VarType::Enum, "PriceStyle"},
      {dispid::MousePointer, VarType::Enum, "MousePointer"},
      {dispid::BarStartTime, VarType::Double, ""},
      {dispid::ValuePanelColor, VarType::Color, ""},
      {dispid::ScaleType, VarType::Enum, "ScaleType"},
      {dispid::hWnd, VarType::Handle, ""},
      {dispid::SelectedType, VarType::Enum, "ObjectType"},
      {dispid::CurrentPanel, VarType::Short, ""},
      {dispid::AddChartPanel, VarType::Long, ""},
      {dispid::FromJulianDate, VarType::String, ""},
      {dispid::AddIndicatorSeries, VarType::Bool, ""},
      {dispid::AddCustomIndDlgIndPropStr, VarType::Short, ""},
      {dispid::SetCustomIndicatorData, VarType::Long, ""},
      {dispid::GetIndicatorType, VarType::Enum, "Indicator"},
      {dispid::ObjectColor, VarType::Color, ""},
      {dispid::SeriesType, VarType::Enum, "SeriesType"},
      {dispid::SeriesColor, VarType::Long, ""},
      {dispid::IndPropInt, VarType::Short, ""},
      {dispid::ObjectZOrder, VarType::Enum, "ZOrder"},
      {dispid::ObjectFillStyle, VarType::Enum, "FillStyle"},
  };
  for (const Case& c : cases) {
    const MemberInfo* m = FindMember(c.id);
    // Asserted so that a missing member ends the test here instead of dereferencing null below.
    ASSERT_NE(m, nullptr) << c.id;
    EXPECT_EQ(m->type, c.type) << m->name;
    EXPECT_EQ(m->enumName, c.enumName) << m->name;
  }
}

// The default lets a row leave out the enumeration name. It is still compared then: the table
// entry must have an empty name.
struct ExpectedParam {
  std::string_view name;
  VarType type;
  std::string_view enumName = {};
};

// Compares kind, number and order of parameters for one member. A failed ASSERT returns from this
// helper only, so the calling test goes on with its next member; such assertions also require the
// helper to return void.
void expectParams(std::int32_t id, MemberKind kind, const std::vector<ExpectedParam>& expected) {
  const MemberInfo* m = FindMember(id);
  ASSERT_NE(m, nullptr) << id;
  SCOPED_TRACE(std::string(m->name));
  EXPECT_EQ(m->kind, kind);
  // The loop indexes both lists with one counter, so unequal lengths must stop here.
  ASSERT_EQ(m->params.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(m->params[i].name, expected[i].name) << "parameter " << i;
    EXPECT_EQ(m->params[i].type, expected[i].type) << "parameter " << i;
    EXPECT_EQ(m->params[i].enumName, expected[i].enumName) << "parameter " << i;
  }
}

TEST(TypelibMembers, ParameterListsInCallOrder) {
  using enum VarType;
  // The position in each list counts as much as the name. Two parameters that swap places would
  // fail even if their types were the same, as with X and Y of AddStaticText.
  expectParams(dispid::AppendValueAsTick, MemberKind::Method,
               {{"Name", String}, {"JDate", Double}, {"Value", Double}});
  expectParams(dispid::AddSymbolObject, MemberKind::Method,
               {{"Panel", Long},
                {"Value", Double},
                {"Record", Long},
                {"Type", Enum, "SymbolType"},
                {"Key", String},
                {"Text", String}});
  expectParams(dispid::BarColor, MemberKind::IndexedProperty, {{"Record", Long}, {"Name", String}});
  expectParams(dispid::ToJulianDate, MemberKind::Method,
               {{"nYear", Long},
                {"nMonth", Long},
                {"nDay", Long},
                {"nUHour", Long},
                {"nUMinute", Long},
                {"nUSecond", Long}});
  expectParams(dispid::AddStaticText, MemberKind::Method,
               {{"Panel", Long},
                {"Text", String},
                {"Key", String},
                {"Color", Color},
                {"Selectable", Bool},
                {"X", Long},
                {"Y", Long}});
  expectParams(dispid::AddIndicatorSeries, MemberKind::Method,
               {{"IndicatorType", Enum, "Indicator"},
                {"Key", String},
                {"Panel", Long},
                {"UserParams", Bool}});
  expectParams(dispid::SetCustomIndicatorData, MemberKind::Method,
               {{"IndicatorName", String}, {"Data", Variant}, {"Append", Bool}});
  // The key comes before the type here, unlike the other object members.
  expectParams(dispid::ObjectZOrder, MemberKind::IndexedProperty,
               {{"Key", String}, {"ObjectType", Enum, "ObjectType"}});
  expectParams(dispid::ObjectColor, MemberKind::IndexedProperty,
               {{"ObjectType", Enum, "ObjectType"}, {"Key", String}});
  expectParams(dispid::IndPropDbl, MemberKind::IndexedProperty,
               {{"Key", String}, {"ParamNum", Short}});
  expectParams(dispid::SeriesName, MemberKind::ReadOnlyIndexedProperty, {{"Index", Long}});
  // An empty list is a real check: Update must have no parameters at all.
  expectParams(dispid::Update, MemberKind::Method, {});
}

TEST(TypelibMembers, EnumTypedValuesNameAnEnumeration) {
  // Ties type and enumeration name together in both directions. An Enum must name an enumeration
  // that FindEnumeration knows, and another type must leave the name empty, so a misspelt or
  // leftover name is caught for each member and parameter.
  auto check = [](VarType type, std::string_view enumName, std::string_view where) {
    if (type == VarType::Enum) {
      EXPECT_NE(FindEnumeration(enumName), nullptr) << where << ": " << enumName;
    } else {
      EXPECT_TRUE(enumName.empty()) << where;
    }
    EXPECT_NE(type, VarType::XPixels) << where;  // pixel types are for events only
    EXPECT_NE(type, VarType::YPixels) << where;
  };
  for (const MemberInfo& m : Members()) {
    check(m.type, m.enumName, m.name);
    for (const ParamInfo& p : m.params) {
      check(p.type, p.enumName, m.name);
      EXPECT_FALSE(p.name.empty()) << m.name;
      // Empty means "no result", which makes sense for a method's result but not for a parameter.
      EXPECT_NE(p.type, VarType::Empty) << m.name;
    }
    // A property has a value to read, so unlike a method it cannot have the type Empty.
    if (m.kind != MemberKind::Method) {
      EXPECT_NE(m.type, VarType::Empty) << m.name;
    }
  }
}

// Click sits at index 20 but has the identifier -600, so an index cannot be taken for an
// identifier throughout. After it the two agree again: index 21 has identifier 21, and the last
// entry, index 31, has 31. Identifier 0 finds nothing, so the numbering does not start at 0.
TEST(TypelibEvents, ThirtyTwoInLibraryOrderWithClickTwentyFirst) {
  const auto events = Events();
  ASSERT_EQ(events.size(), 32u);
  EXPECT_EQ(events[20].name, "Click");
  EXPECT_EQ(events[20].dispid, -600);
  EXPECT_EQ(events[20].dispid, eventid::Click);
  EXPECT_TRUE(events[20].params.empty());
  EXPECT_EQ(events[19].name, "EnumPriceStyle");
  EXPECT_EQ(events[21].name, "OnRButtonDown");
  EXPECT_EQ(events[21].dispid, 21);
  EXPECT_EQ(events.front().name, "SelectSeries");
  EXPECT_EQ(events.back().name, "TrendLinePenetration");
  EXPECT_EQ(events.back().dispid, 31);

  std::set<std::string_view> names;
  for (const EventInfo& e : events) {
    // insert() reports false in second when the name is already in the set, which exposes a
    // repeated event name.
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    // Comparing addresses also rules out shared identifiers: one lookup can return only one entry,
    // so the other would fail.
    EXPECT_EQ(FindEvent(e.dispid), &e) << e.name;
  }
  // 32 is the first number past the last event, and -601 is the neighbour of Click's -600.
  for (std::int32_t id : {0, -1, -552, -601, 32, 33, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(FindEvent(id), nullptr) << id;
  }
}

TEST(TypelibEvents, Parameters) {
  using enum VarType;
  struct Case {
    std::int32_t id;
    std::vector<ExpectedParam> params;
  };
  // The four item events share this list and the two key events the next one, so a change to
  // either applies to each event that uses it. Pointer positions have the pixel types here, which
  // members may not use.
  const std::vector<ExpectedParam> item = {
      {"ObjectType", Enum, "ObjectType"}, {"Name", String}, {"X", XPixels}, {"Y", YPixels}};
  const std::vector<ExpectedParam> key = {{"nChar", Short}, {"nRepCnt", Short}, {"nFlags", Short}};
  const Case cases[] = {
      {eventid::SelectSeries, {{"Name", String}}},
      {eventid::MouseMove, {{"X", XPixels}, {"Y", YPixels}, {"Record", Long}}},
      {eventid::Scroll, {}},
      {eventid::ItemRightClick, item},
      {eventid::ItemLeftClick, item},
      {eventid::ItemDoubleClick, item},
      {eventid::ItemMouseMove, item},
      {eventid::EnumIndicator, {{"IndicatorName", String}, {"IndicatorID", Long}}},
      {eventid::EnumPriceStyle, {{"PriceStyleName", String}, {"PriceStyleID", Long}}},
      {eventid::OnChar, key},
      {eventid::OnKeyUp, key},
      {eventid::EnumSeries,
       {{"Name", String}, {"Panel", Long}, {"TypeOfSeries", Enum, "SeriesType"}}},
      {eventid::SeriesMoved, {{"Name", String}, {"FromPanel", Long}, {"ToPanel", Long}}},
      {eventid::UserDrawingComplete, {{"StudyType", Enum, "StudyType"}, {"Name", String}}},
      {eventid::TrendLinePenetration,
       {{"TrendLineName", String}, {"SeriesName", String}, {"Direction", Short}}},
  };
  for (const Case& c : cases) {
    const EventInfo* e = FindEvent(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    SCOPED_TRACE(std::string(e->name));
    // Both lists are indexed by one counter below, so a difference in length ends the test first.
    ASSERT_EQ(e->params.size(), c.params.size());
    for (std::size_t i = 0; i < c.params.size(); ++i) {
      EXPECT_EQ(e->params[i].name, c.params[i].name);
      EXPECT_EQ(e->params[i].type, c.params[i].type);
      EXPECT_EQ(e->params[i].enumName, c.params[i].enumName);
    }
  }
}

TEST(TypelibEnumerations, TwelveInLibraryOrderWithAllConstants) {
  struct Case {
    std::string_view name;
    std::size_t count;
    std::string_view first;
    std::string_view last;
  };
  // The rows are in library order and are matched by position, so a new enumeration belongs at the
  // same place here as in the table. The Indicator count of 65 covers the values 0 to 64,
  // including the closing LastIndicator.
  const Case expected[] = {
      {"PriceStyle", 8, "psStandard", "psCandleVolume"},
      {"DataType", 3, "dtNullValue", "dtPercent"},
      {"ZOrder", 2, "zOrderFront", "zOrderBack"},
      {"FillStyle", 2, "fsTransparent", "fsOpaque"},
      {"MousePointer", 3, "mpNormal", "mpIndicator"},
      {"SeriesType", 5, "stLineChart", "stCandleChart"},
      {"ObjectType", 18, "otTextObject", "otIndicator"},
      {"SymbolType", 6, "soBuySymbolObject", "soSignalSymbolObject"},
      {"ScaleType", 4, "stLinearScale", "stAlignRight"},
      {"StudyType", 14, "lsEllipse", "lsErrorChannel"},
      {"Indicator", 65, "indSimpleMovingAverage", "LastIndicator"},
      {"ParamType", 35, "ptMAType", "ptLevels"},
  };
  const auto enums = Enumerations();
  ASSERT_EQ(enums.size(), std::size(expected));
  // Declared outside the loop on purpose: a constant name must be unique across all enumerations,
  // not just within its own.
  std::set<std::string_view> allNames;
  for (std::size_t i = 0; i < enums.size(); ++i) {
    const EnumInfo& e = enums[i];
    SCOPED_TRACE(std::string(e.name));
    EXPECT_EQ(e.name, expected[i].name);
    // Besides the count itself, this keeps front() and back() below from being called on an empty
    // list.
    ASSERT_EQ(e.constants.size(), expected[i].count);
    EXPECT_EQ(e.constants.front().name, expected[i].first);
    EXPECT_EQ(e.constants.back().name, expected[i].last);
    EXPECT_EQ(FindEnumeration(e.name), &e);
    // The name of an enumeration is found in another casing too, as with members, and has to lead
    // to the same entry.
    EXPECT_EQ(FindEnumeration(toLower(e.name)), &e);
    for (const EnumConstant& c : e.constants) {
      EXPECT_TRUE(allNames.insert(c.name).second) << "duplicate constant " << c.name;
    }
  }
  // One letter too many is a miss, so a known name at the start is not enough.
  EXPECT_EQ(FindEnumeration("Indicators"), nullptr);
  EXPECT_EQ(FindEnumeration(""), nullptr);
}

// The two numbered enumerations run 0, 1, 2, ... in library order.
TEST(TypelibEnumerations, IndicatorAndParamTypeAreNumberedInOrder) {
  // PriceStyle and StudyType go through the same check, so in these four enumerations the index of
  // a constant is also its value. Others, such as ZOrder with its -1, do not follow this rule.
  for (std::string_view name : {"Indicator", "ParamType", "PriceStyle", "StudyType"}) {
    const EnumInfo* e = FindEnumeration(name);
    ASSERT_NE(e, nullptr);
    for (std::size_t i = 0; i < e->constants.size(); ++i) {
      EXPECT_EQ(e->constants[i].value, static_cast<std::int32_t>(i)) << e->constants[i].name;
    }
  }
  // Needs no null check of its own, because the loop above has already asserted that Indicator and
  // ParamType exist.
  const EnumInfo* ind = FindEnumeration("Indicator");
  // Names at inner positions are checked because two swapped constants would still be numbered in
  // order and pass the loop.
  EXPECT_EQ(ind->constants[5].name, "indVIDYA");
  EXPECT_EQ(ind->constants[8].name, "indWilliamsPctR");
  EXPECT_EQ(ind->constants[40].name, "indMedian");
  EXPECT_EQ(ind->constants[62].name, "indMACDHistogram");
  EXPECT_EQ(ind->constants[63].name, "indCustomIndicator");
  const EnumInfo* pt = FindEnumeration("ParamType");
  EXPECT_EQ(pt->constants[9].name, "ptPeriods");
  EXPECT_EQ(pt->constants[25].name, "ptStandardDeviations");
}

// Looks up the value of a constant in the table. The enumeration is found in any casing, but the
// constant has to match exactly. INT32_MIN reports a missing enumeration or constant; it must not
// be an expected value in the test below, whose lowest is -987654321, so a miss shows up as a
// failed comparison.
std::int32_t valueOf(std::string_view enumName, std::string_view constant) {
  const EnumInfo* e = FindEnumeration(enumName);
  if (e == nullptr) return INT32_MIN;
  for (const EnumConstant& c : e->constants) {
    if (c.name == constant) return c.value;
  }
  return INT32_MIN;
}

TEST(TypelibEnumerations, HeaderConstantsMatchTheLibrary) {
  struct Case {
    std::string_view enumName;
    std::string_view constant;
    std::int32_t headerValue;
    std::int32_t value;
  };
  // Each row gives the value twice, once through the header constant and once as a number. Values
  // may repeat within an enumeration: otTrendLineObject and otLineStudyObject are both 604, and in
  // ScaleType stLinearScale and stAlignLeft are both 1. A value alone therefore does not always
  // identify a constant.
  const Case cases[] = {
      {"DataType", "dtNullValue", dtNullValue, -987654321},
      {"ZOrder", "zOrderBack", zOrderBack, -1},
      {"PriceStyle", "psCandleVolume", psCandleVolume, 7},
      {"ObjectType", "otTrendLineObject", otTrendLineObject, 604},
      {"ObjectType", "otLineStudyObject", otLineStudyObject, 604},
      {"ObjectType", "otLineObject", otLineObject, 601},
      {"ObjectType", "otStaticTextObject", otStaticTextObject, 510},
      {"ObjectType", "otExitLongSymbolObject", otExitLongSymbolObject, 5},
      {"ObjectType", "otIndicator", otIndicator, 497},
      {"SymbolType", "soSignalSymbolObject", soSignalSymbolObject, 7},
      {"ScaleType", "stLinearScale", stLinearScale, 1},
      {"ScaleType", "stAlignLeft", stAlignLeft, 1},
      {"ScaleType", "stSemiLogScale", stSemiLogScale, 2},
      {"ScaleType", "stAlignRight", stAlignRight, 2},
      {"StudyType", "lsFibonacciRetracements2pt", lsFibonacciRetracements2pt, 8},
      {"Indicator", "indCustomIndicator", indCustomIndicator, 63},
      {"Indicator", "LastIndicator", LastIndicator, 64},
      {"ParamType", "ptLevels", ptLevels, 34},
  };
  for (const Case& c : cases) {
    // The header and the table are each compared with the written number, not just with each
    // other, so changing both in the same way still fails.
    EXPECT_EQ(c.headerValue, c.value) << c.constant;
    EXPECT_EQ(valueOf(c.enumName, c.constant), c.value) << c.constant;
  }
}

TEST(TypelibEnumerations, ObjectTypesOfSeriesEqualSeriesTypes) {
  const std::pair<std::int32_t, std::int32_t> pairs[] = {
      {otStockBarChart, stStockBarChart},
      {otCandleChart, stCandleChart},
      {otLineChart, stLineChart},
      {otVolumeChart, stVolumeChart},
      {otStockBarChartHLC, stStockBarChartHLC},
  };
  // Row i belongs to pair i, so both lists must keep the same order and length. The numbers jump
  // from 503 to 506 and cannot be worked out from the index.
  const std::int32_t values[] = {500, 501, 502, 503, 506};
  for (std::size_t i = 0; i < std::size(pairs); ++i) {
    // Both sides must equal the number, so a kind of series has one value in either enumeration:
    // otCandleChart and stCandleChart are both 501.
    EXPECT_EQ(pairs[i].first, values[i]);
    EXPECT_EQ(pairs[i].second, values[i]);
  }
  // The symbol kinds of ObjectType and SymbolType share their values too.
  EXPECT_EQ(otBuySymbolObject, soBuySymbolObject);
  EXPECT_EQ(otExitShortSymbolObject, soExitShortSymbolObject);
}

}  // namespace
}  // namespace plotvane::typelib
