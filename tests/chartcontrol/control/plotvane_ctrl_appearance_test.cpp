/*
 * Puts appearance properties into a chart control through its automation dispatch, reads them
 * back, and checks what each put leaves behind. Control state shows up in three places: the stored
 * members in m_props or on panels and series, the working copies drawing uses, and two marks,
 * Changed and the modified flag. Tests clear both marks before a put whose side effects they
 * judge, since a mark left from an earlier put would hide the answer. Later fixtures add series
 * lookup by name and panel edges, where a put may touch several objects or none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/chartcontrol/control/chart_paint_fixture.h"

namespace plotvane::charttest {
namespace {

class AppearanceTest : public ChartPaintTest {
protected:
  // Clears the marks a put may set, so that the put's own tail can be read.
  void clearMarks() {
    // Changed and the modified flag are separate marks, and the tests expect them to differ: many
    // puts leave the chart dirty while Changed stays 0. Clearing one without the other would let
    // an earlier put answer for a later one.
    control->Changed = 0;
    control->SetModifiedFlag(false);
  }
};

// Walks mixed value types through one loop: booleans, strings, colours and a pixel count must all
// read back as put. Dirty is expected for the whole table, while Changed is expected just for rows
// whose last column is true.
TEST_F(AppearanceTest, SettingsReadBackAndMarkTheChartAsTheirTailsSay) {
  struct Case {
    automation::DispId id;
    Variant value;
    // Whether the put must leave Changed nonzero. False is checked as strictly as true, so a put
    // that starts or stops raising Changed fails its row.
    bool changed;
  };
  const Case cases[] = {
      {dispid::UseLineSeriesUpDownColors, Variant::boolean(true), false},
      {dispid::ID, Variant("chart 7"), false},
      {dispid::HorizontalSeparators, Variant::boolean(true), true},
      {dispid::HorizontalSeparatorColor, Variant(std::int32_t{0x123456}), true},
      {dispid::DisplayTitleBorder, Variant::boolean(true), false},
      {dispid::Version, Variant("v2"), false},
      {dispid::DisplayInfoText, Variant::boolean(true), false},
      {dispid::VolumePostfixLetter, Variant("K"), false},
      {dispid::ValuePanelColor, Variant(std::int32_t{0xABCDEF}), true},
      {dispid::Gridcolor, Variant(std::int32_t{0x00FF00}), true},
      {dispid::Symbol, Variant("ES"), true},
      {dispid::LineColor, Variant(std::int32_t{0x0000FF}), true},
      {dispid::RightDrawingSpacePixels, Variant(std::int32_t{40}), false},
  };
  for (const Case& c : cases) {
    clearMarks();
    put(c.id, {c.value});
    EXPECT_EQ(get(c.id), c.value) << "member " << c.id;
    EXPECT_EQ(control->Changed != 0, c.changed) << "member " << c.id;
    EXPECT_TRUE(control->isDirty()) << "member " << c.id;
  }
}

// The boolean notify members, the working flag drawing reads (none where drawing
// reads the member itself) and whether a change marks the chart changed.
struct NotifyFlagCase {
  automation::DispId id;
  // Pointers to members let one loop reach a different field per row. The stored member is a
  // 32-bit integer while the working copy is a bool, which is why a stored 2 has to be interpreted
  // somewhere.
  std::int32_t PropertyMembers::*member;
  // Null for DisplayTitleBorder, IgnoreSeriesLengthErrors and CrossHairs; loops over the table
  // must test it before dereferencing.
  bool WorkingCopies::*working;
  bool changed;
};
const NotifyFlagCase kNotifyFlags[] = {
    {dispid::RealTimeXLabels, &PropertyMembers::realTimeXLabels, &WorkingCopies::realTimeXLabels,
     true},
    {dispid::UseLineSeriesUpDownColors, &PropertyMembers::useLineSeriesUpDownColors,
     &WorkingCopies::useLineSeriesUpDownColors, false},
    {dispid::HorizontalSeparators, &PropertyMembers::horizontalSeparators,
     &WorkingCopies::horizontalSeparators, true},
    {dispid::ShowRecordsForXLabels, &PropertyMembers::showRecordsForXLabels,
     &WorkingCopies::showRecordsForXLabels, false},
    {dispid::DisplayTitles, &PropertyMembers::displayTitles, &WorkingCopies::displayTitles, false},
    {dispid::DisplayTitleBorder, &PropertyMembers::displayTitleBorder, nullptr, false},
    {dispid::ThreeDStyle, &PropertyMembers::threeDStyle, &WorkingCopies::threeDStyle, true},
    {dispid::YGrid, &PropertyMembers::yGrid, &WorkingCopies::yGrid, true},
    {dispid::XGrid, &PropertyMembers::xGrid, &WorkingCopies::xGrid, true},
    {dispid::DisplayInfoText, &PropertyMembers::displayInfoText, &WorkingCopies::displayInfoText,
     false},
    {dispid::IgnoreSeriesLengthErrors, &PropertyMembers::ignoreSeriesLengthErrors, nullptr, false},
    {dispid::CrossHairs, &PropertyMembers::crossHairs, nullptr, false},
    {dispid::UseVolumeUpDownColors, &PropertyMembers::useVolumeUpDownColors,
     &WorkingCopies::useVolumeUpDownColors, false},
};

TEST_F(AppearanceTest, TrueAndFalseThroughDispatchSwitchEveryFlag) {
  for (const NotifyFlagCase& f : kNotifyFlags) {
    // Going true, false, true makes the flag really switch in both directions whatever value it
    // started with.
    for (const bool on : {true, false, true}) {
      clearMarks();
      put(f.id, {Variant::boolean(on)});
      EXPECT_EQ(get(f.id), Variant::boolean(on)) << "member " << f.id;
      // The integer member must hold exactly 1 for true, because the notify handler treats other
      // nonzero values as off.
      EXPECT_EQ(control->m_props.*f.member, on ? 1 : 0) << "member " << f.id;
      if (f.working != nullptr) {
        EXPECT_EQ(control->m_working.*f.working, on) << "member " << f.id;
      }
      EXPECT_EQ(control->Changed != 0, f.changed) << "member " << f.id;
      EXPECT_TRUE(control->isDirty()) << "member " << f.id;
    }
  }
  // The title border has no bool working copy; drawing gets a style number instead, 0 for off and
  // 15 for on. The loop above left the flag true, so putting false first makes both changes real.
  put(dispid::DisplayTitleBorder, {Variant::boolean(false)});
  EXPECT_EQ(control->m_working.titleBorderStyle, 0);
  put(dispid::DisplayTitleBorder, {Variant::boolean(true)});
  EXPECT_EQ(control->m_working.titleBorderStyle, 15);
  // DarvasBoxes is kept out of the table because it follows another rule for nonzero values,
  // tested below.
  for (const bool on : {true, false}) {
    put(dispid::DarvasBoxes, {Variant::boolean(on)});
    EXPECT_EQ(get(dispid::DarvasBoxes), Variant::boolean(on));
  }

  // Members that are not flags also have working copies, which must be current right after the
  // put, without a paint in between.
  put(dispid::HorizontalSeparatorColor, {Variant(std::int32_t{0x445566})});
  EXPECT_EQ(control->m_working.horizontalSeparatorColor, 0x445566);
  put(dispid::Version, {Variant("banner")});
  EXPECT_EQ(control->m_working.version, "banner");
}

// A notify flag is on only for the value 1 in its member; DarvasBoxes takes any
// value other than 0.
TEST_F(AppearanceTest, NotifyFlagsTakeOnlyOneWhileDarvasBoxesTakesAnyNonZero) {
  for (const NotifyFlagCase& f : kNotifyFlags) {
    if (f.working == nullptr) continue;
    // Writes the member directly and calls the handler by hand, because a boolean put stores 1 or
    // 0 and would not bring a 2 this far.
    control->m_props.*f.member = 1;
    control->OnNotifyFlagChanged(f.id);
    EXPECT_TRUE(control->m_working.*f.working) << "member " << f.id;
    // The working flag is on from the step before, so finding it false proves that the handler
    // turned it off for 2 and did not merely leave it alone.
    control->m_props.*f.member = 2;
    control->OnNotifyFlagChanged(f.id);
    EXPECT_FALSE(control->m_working.*f.working) << "member " << f.id;
  }
  // Skipped by the loop for lack of a working flag, yet the same rule holds: 2 gives style 0, not
  // 15.
  control->m_props.displayTitleBorder = 2;
  control->OnNotifyFlagChanged(dispid::DisplayTitleBorder);
  EXPECT_EQ(control->m_working.titleBorderStyle, 0);

  // Here the 2 can go through dispatch. It counts as true and reads back as a boolean, so the
  // original number is lost.
  put(dispid::DarvasBoxes, {Variant(std::int32_t{2})});
  EXPECT_TRUE(control->m_props.darvasBoxes);
  EXPECT_EQ(get(dispid::DarvasBoxes), Variant::boolean(true));
}

// Persisted flags come back from the container's bag as 1 or 0.
TEST_F(AppearanceTest, PersistedFlagsLoadAsOneOrZero) {
  put(dispid::XGrid, {Variant::boolean(true)});
  put(dispid::YGrid, {Variant::boolean(false)});
  control->m_props.horizontalSeparators = 2;  // written by hand: persisted as True
  automation::PropertyBag bag;
  ASSERT_EQ(control->save(bag, true), automation::kOk);
  // A second control makes sure the values come from the bag and not from state the first one
  // still holds.
  CPlotvaneCtrl other;
  ASSERT_EQ(other.load(bag), automation::kOk);
  EXPECT_EQ(other.m_props.xGrid, 1);
  // No put follows the load, so load itself has to refresh the working copies from the members it
  // read.
  EXPECT_TRUE(other.m_working.xGrid);
  EXPECT_EQ(other.m_props.yGrid, 0);
  EXPECT_FALSE(other.m_working.yGrid);
  // The 2 went out as True and returns as 1. The separators are therefore on in the loaded
  // control, although a notify with the 2 itself would have switched them off.
  EXPECT_EQ(other.m_props.horizontalSeparators, 1);
  EXPECT_TRUE(other.m_working.horizontalSeparators);
}

TEST_F(AppearanceTest, ScalePrecisionIsClampedToZeroToSix) {
  struct Case {
    std::int32_t written, stored;
  };
  // 9 is cut to 6 and -2 is raised to 0, while both limits and a value between them stay as
  // written. The working copy must get the clamped number, not the one put.
  for (const Case c : {Case{9, 6}, Case{-2, 0}, Case{6, 6}, Case{0, 0}, Case{3, 3}}) {
    put(dispid::ScalePrecision, {Variant(c.written)});
    EXPECT_EQ(intProperty(dispid::ScalePrecision), c.stored) << c.written;
    EXPECT_EQ(control->m_working.scalePrecision, c.stored) << c.written;
  }
}

TEST_F(AppearanceTest, WorkspaceFollowsTheScaleSideAndStoresNothing) {
  // With alignment 1 the scale takes the left side: the workspace starts at the scale width plus 5
  // and runs to 400. With alignment 2 it starts at 0 and ends at 400 less the scale width, here
  // 352.
  put(dispid::ScaleAlignment, {Variant(std::int32_t{1})});
  EXPECT_EQ(intProperty(dispid::WorkspaceLeft), 35);  // the scale's first width, 30
  EXPECT_EQ(intProperty(dispid::WorkspaceRight), 400);
  control->m_scaleWidth = 48;  // as a paint widens it
  // The left edge moves from 35 to 53 with no put in between, so it is worked out from
  // m_scaleWidth when read.
  EXPECT_EQ(intProperty(dispid::WorkspaceLeft), 53);
  put(dispid::ScaleAlignment, {Variant(std::int32_t{2})});
  EXPECT_EQ(intProperty(dispid::WorkspaceLeft), 0);
  EXPECT_EQ(intProperty(dispid::WorkspaceRight), 400 - 48);

  control->SetModifiedFlag(false);
  // Puts to the two workspace edges are accepted and mark the control dirty, but the 99 is dropped
  // and the computed edges still come back.
  put(dispid::WorkspaceLeft, {Variant(std::int32_t{99})});
  put(dispid::WorkspaceRight, {Variant(std::int32_t{99})});
  EXPECT_EQ(intProperty(dispid::WorkspaceLeft), 0);
  EXPECT_EQ(intProperty(dispid::WorkspaceRight), 400 - 48);
  EXPECT_TRUE(control->isDirty());
}

TEST_F(AppearanceTest, WorkspaceLeftFollowsTheScaleThatThePaintWidens) {
  put(dispid::ScaleAlignment, {Variant(std::int32_t{1})});
  EXPECT_EQ(intProperty(dispid::WorkspaceLeft), 35);  // before the first paint
  addSeries("Wide", typelib::stLineChart, addPanel());
  // Six-digit values with decimals need wider labels than the starting width of 30 allows, which
  // forces the paint to widen the scale.
  appendValues("Wide", {123456.25, 234567.5, 345678.75});
  update();
  paint();
  // Guards the last check: if the paint had not widened the scale, that check would merely repeat
  // the 35 read at the start.
  ASSERT_GT(control->m_scaleWidth, 30);
  EXPECT_EQ(intProperty(dispid::WorkspaceLeft), control->m_scaleWidth + 5);
}

}  // namespace
}  // namespace plotvane::charttest

namespace plotvane::charttest {
namespace {

// Offers the same clearing of marks on the plain control fixture, for tests that look at series
// and panels without painting.
class SeriesAppearanceTest : public ChartControlTest {
protected:
  void clearMarks() {
    control->Changed = 0;
    control->SetModifiedFlag(false);
  }
  Variant getIndexed(automation::DispId id, std::vector<Variant> index) {
    return get(id, std::move(index));
  }
};

// Names match without regard to case, so "Line" in the first panel and "line" in the third are
// both reached, while "Other" in the middle panel is not addressed.
TEST_F(SeriesAppearanceTest, SeriesColorReadsTheLastMatchAndWritesEvery) {
  const int first = addPanel();
  addPanel();
  const int third = addPanel();
  addSeries("Line", typelib::stLineChart, first);
  addSeries("Other", typelib::stLineChart, first + 1);
  addSeries("line", typelib::stLineChart, third);
  put(dispid::SeriesColor, {Variant("LINE"), Variant(std::int32_t{255})});
  // Sets one of the two matches apart by hand. The first still holds 255, so a read of 65280 can
  // only come from the last match.
  control->m_panels[static_cast<std::size_t>(third)]->FindSeries("line")->m_color = 65280;
  EXPECT_EQ(get(dispid::SeriesColor, {Variant("Line")}).longValue(), 65280);

  clearMarks();
  put(dispid::SeriesColor, {Variant("Line"), Variant(std::int32_t{0x123456})});
  EXPECT_EQ(control->m_panels[static_cast<std::size_t>(first)]->FindSeries("Line")->m_color,
            0x123456);
  EXPECT_EQ(control->m_panels[static_cast<std::size_t>(third)]->FindSeries("Line")->m_color,
            0x123456);
  EXPECT_EQ(control->Changed, 1);
  EXPECT_TRUE(control->isDirty());
  // An unknown name is no error on reading; the colour is 0, which a caller cannot tell from a
  // black series.
  EXPECT_EQ(get(dispid::SeriesColor, {Variant("missing")}).longValue(), 0);

  clearMarks();  // no series of the name: the tail still runs
  put(dispid::SeriesColor, {Variant("missing"), Variant(std::int32_t{1})});
  EXPECT_EQ(control->Changed, 1);
  EXPECT_TRUE(control->isDirty());
}

TEST_F(SeriesAppearanceTest, CloseSeriesColourIsRememberedAsThePriceColour) {
  EXPECT_EQ(control->m_priceColor, 0xFF00);
  struct Case {
    const char* name;
    std::int32_t colour, priceColour;
  };
  // This test adds no series, so the name alone decides. The suffix match ignores case and needs
  // text before the dot. Rows run in order: 0x99 and 0x98 are passed over and the price colour
  // stays 0x11 from the first row.
  const Case cases[] = {{"ABC.CLOSE", 0x11, 0x11},
                        {".close", 0x99, 0x11},  // ".close" must follow a symbol
                        {"abc.open", 0x98, 0x11},
                        {"x.close", 0x22, 0x22}};
  for (const Case c : cases) {
    put(dispid::SeriesColor, {Variant(c.name), Variant(c.colour)});
    EXPECT_EQ(control->m_priceColor, c.priceColour) << c.name;
  }
}

TEST_F(SeriesAppearanceTest, TypeStyleAndWeightChangeTheFirstMatchOnly) {
  const int panel = addPanel();
  addSeries("A", typelib::stLineChart, panel);
  struct Case {
    automation::DispId id;
    // What a read gives for an unknown name: -1 for the type, 0 for style and weight.
    std::int32_t missing;
  };
  for (const Case c : {Case{dispid::SeriesType, -1}, Case{dispid::SeriesStyle, 0},
                       Case{dispid::SeriesWeight, 0}}) {
    EXPECT_EQ(get(c.id, {Variant("none")}).longValue(), c.missing) << c.id;
    // Cleared once for two puts. The miss must leave both marks alone, unlike a SeriesColor miss,
    // and only then do the same checks after the hit show that the hit set them.
    clearMarks();
    put(c.id, {Variant("none"), Variant(std::int32_t{3})});
    EXPECT_EQ(control->Changed, 0) << c.id;
    EXPECT_FALSE(control->isDirty()) << c.id;
    put(c.id, {Variant("a"), Variant(std::int32_t{3})});
    EXPECT_EQ(get(c.id, {Variant("A")}).longValue(), 3) << c.id;
    EXPECT_EQ(control->Changed, 1) << c.id;
    EXPECT_TRUE(control->isDirty()) << c.id;
  }
}

TEST_F(SeriesAppearanceTest, ShareScaleIsTrueForAMissingSeriesAndFollowsPuts) {
  const int panel = addPanel();
  addSeries("A", typelib::stLineChart, panel);
  EXPECT_EQ(get(dispid::ShareScale, {Variant("none")}), Variant::boolean(true));
  clearMarks();
  // A put to an unknown name still marks the control dirty but leaves Changed at 0, so the two
  // marks part ways even when nothing was found.
  put(dispid::ShareScale, {Variant("none"), Variant::boolean(false)});
  EXPECT_TRUE(control->isDirty());
  EXPECT_EQ(control->Changed, 0);
  put(dispid::ShareScale, {Variant("A"), Variant::boolean(false)});
  EXPECT_EQ(get(dispid::ShareScale, {Variant("a")}), Variant::boolean(false));
  put(dispid::ShareScale, {Variant("A"), Variant::boolean(true)});
  EXPECT_EQ(get(dispid::ShareScale, {Variant("a")}), Variant::boolean(true));
}

// Only an update refreshes the drawing copies that GetMaxValue reads, so a value
// appended before a put shows there exactly when the put updates the chart.
TEST_F(SeriesAppearanceTest, RefusedBarWidthsStillUpdateAndEachFlagUpdatesAsItsTailSays) {
  addSeries("A", typelib::stLineChart, addPanel());
  append("A", 2456000.5, 1.0);
  update();
  struct Case {
    automation::DispId id;
    Variant value;
    bool updates;
  };
  // The rows share one control and run in order. The fifth appends 6 and updates, so 6 shows; the
  // next two append 7 and 8 without an update and 6 remains; turning CrossHairs off then updates
  // and 9 shows. The same member can thus update for one value and not for another.
  const Case cases[] = {
      {dispid::BarWidth, Variant(std::int32_t{50}), true},
      {dispid::BarWidth, Variant(std::int32_t{0}), true},
      {dispid::BarWidth, Variant(std::int32_t{7}), true},
      {dispid::ShowRecordsForXLabels, Variant::boolean(true), true},
      {dispid::XGrid, Variant::boolean(true), true},
      {dispid::IgnoreSeriesLengthErrors, Variant::boolean(true), false},
      {dispid::CrossHairs, Variant::boolean(true), false},
      {dispid::CrossHairs, Variant::boolean(false), true},
      {dispid::MousePointer, Variant(std::int32_t{2}), false},
  };
  double shown = 1.0;
  double appended = 1.0;
  for (const Case& c : cases) {
    // The number serves as both date offset and value. Each record is later and larger than the
    // last, so the maximum tells exactly how far the drawing copies have caught up.
    appended += 1.0;
    append("A", 2456000.5 + appended, appended);
    put(c.id, {c.value});
    if (c.updates) shown = appended;
    EXPECT_EQ(call(dispid::GetMaxValue, {Variant("A")}).doubleValue(), shown) << "member " << c.id;
  }
  EXPECT_EQ(intProperty(dispid::BarWidth), 7);
}

// Panel 0 holds "A" twice, panel 1 holds "a": a put reaches the first match of
// every panel, shown or not, and a get reads the first match of all.
TEST_F(SeriesAppearanceTest, ShareScaleReachesTheFirstMatchOfEveryPanel) {
  const int first = addPanel();
  const int second = addPanel();
  addSeries("A", typelib::stLineChart, first);
  addSeries("A", typelib::stLineChart, first);
  addSeries("a", typelib::stLineChart, second);
  // Takes the series by position, because the two in panel 0 share a name and a lookup by name
  // could not tell them apart.
  ChartSeries& firstOfPanel0 = *panel(first).SeriesAt(0);
  ChartSeries& secondOfPanel0 = *panel(first).SeriesAt(1);
  ChartSeries& onlyOfPanel1 = *panel(second).SeriesAt(0);

  clearMarks();
  put(dispid::ShareScale, {Variant("a"), Variant::boolean(false)});
  EXPECT_EQ(firstOfPanel0.m_shareScale, 0);
  // The second "A" in panel 0 keeps its 1: the search stops at the first match within a panel,
  // then goes on to the next panel.
  EXPECT_EQ(secondOfPanel0.m_shareScale, 1);
  EXPECT_EQ(onlyOfPanel1.m_shareScale, 0);
  EXPECT_EQ(control->Changed, 0);
  EXPECT_TRUE(control->isDirty());

  firstOfPanel0.m_shareScale = 1;  // the get reads panel 0's first match
  EXPECT_EQ(get(dispid::ShareScale, {Variant("A")}), Variant::boolean(true));

  panel(first).SetVisible(false);  // hidden panels count too
  put(dispid::ShareScale, {Variant("A"), Variant::boolean(false)});
  EXPECT_EQ(firstOfPanel0.m_shareScale, 0);
  EXPECT_EQ(get(dispid::ShareScale, {Variant("A")}), Variant::boolean(false));
  put(dispid::ShareScale, {Variant("A"), Variant::boolean(true)});
  EXPECT_EQ(firstOfPanel0.m_shareScale, 1);
  EXPECT_EQ(onlyOfPanel1.m_shareScale, 1);
  panel(first).SetVisible(true);
}

TEST_F(SeriesAppearanceTest, BarColorAddressesRecordsFromOneButNotTheLast) {
  // Three records, addressed from 1: record 1 lands in slot 0. Record 3 has a slot but is refused
  // as the last one, just like 0, 4 and -1, which lie outside.
  control->m_barColors = {-1, -1, -1};
  put(dispid::BarColor, {Variant(std::int32_t{1}), Variant("ES.close"), Variant(std::int32_t{7})});
  EXPECT_EQ(control->m_barColors[0], 7);
  // Reads with a different series name and still gets 7, so the name does not select the colour.
  EXPECT_EQ(get(dispid::BarColor, {Variant(std::int32_t{1}), Variant("x")}).longValue(), 7);
  for (const std::int32_t outside : {0, 3, 4, -1}) {
    put(dispid::BarColor, {Variant(outside), Variant("B"), Variant(std::int32_t{9})});
    EXPECT_EQ(get(dispid::BarColor, {Variant(outside), Variant("B")}).longValue(), 0) << outside;
  }
  EXPECT_EQ(control->m_barColors, (std::vector<int>{7, -1, -1}));
  // The refused puts changed no colour, yet the series name they carried was stored.
  EXPECT_EQ(control->m_barColorSeries, "B");
}

// Gives three stacked panels with known edges. Tests change edges through the properties and
// compare the panels' own m_top and m_bottom, so both the rule and the relayout that follows are
// covered.
class PanelEdgeTest : public SeriesAppearanceTest {
protected:
  void SetUp() override {
    SeriesAppearanceTest::SetUp();
    // Three panels with data, so that updates keep them.
    for (const char* name : {"A", "B", "C"}) {
      addSeries(name, typelib::stLineChart, addPanel());
      for (int i = 0; i < 3; ++i) append(name, 2456000.5 + i, 1.0 + i);
    }
    // Fixed edges 0-100, 100-200, 200-280 that relayout keeps.
    setEdges(0, 0, 100);
    setEdges(1, 100, 200);
    setEdges(2, 200, 280);
  }
  ChartPanel& at(int index) { return *control->m_panels[static_cast<std::size_t>(index)]; }
  // Writes both edges straight into the panel, bypassing the put that would move a neighbour's
  // edge and set the marks.
  void setEdges(int index, double top, double bottom) {
    at(index).m_top = top;
    at(index).m_bottom = bottom;
  }
  int y1(int index) { return get(dispid::PanelY1, {Variant(std::int32_t{index})}).longValue(); }
  int y2(int index) { return get(dispid::PanelY2, {Variant(std::int32_t{index})}).longValue(); }
};

// An edge is stored as given, whatever the panel's other edge; the neighbour's
// edge follows, and the relayout chains every top to the bottom above it. An
// arrangement that moves the tops from the top down passes through such states.
TEST_F(PanelEdgeTest, EdgesAreStoredAsGivenAndTheNeighboursEdgeFollows) {
  ASSERT_EQ(y1(1), 100);
  ASSERT_EQ(y2(1), 200);
  struct Case {
    const char* what;
    automation::DispId id;
    int panel, value;
    // Expected edges after the put: panel 1's own two, and the facing edges of its neighbours, the
    // bottom of panel 0 and the top of panel 2.
    int top1, bottom0, bottom1, top2;
  };
  // Putting 250 as the top of panel 1 gives top 250 and bottom 200; the edge is not clamped or
  // swapped, and panel 0's bottom goes to 250 too. The bottom of 200 stays, so panel 2 does not
  // move.
  const Case cases[] = {
      {"top moves, bottom above follows", dispid::PanelY1, 1, 120, 120, 120, 200, 200},
      {"top at own bottom", dispid::PanelY1, 1, 200, 200, 200, 200, 200},
      {"top past own bottom", dispid::PanelY1, 1, 250, 250, 250, 200, 200},
      {"top at the panel above's top", dispid::PanelY1, 1, 0, 0, 0, 200, 200},
      {"bottom moves, top below follows", dispid::PanelY2, 1, 150, 100, 100, 150, 150},
      {"bottom at own top", dispid::PanelY2, 1, 100, 100, 100, 100, 100},
      {"bottom above own top", dispid::PanelY2, 1, 50, 100, 100, 50, 50},
      {"bottom at the panel below's bottom", dispid::PanelY2, 1, 280, 100, 100, 280, 280},
  };
  for (const Case& c : cases) {
    // Restores the starting edges for each row, since the row before may have left a panel upside
    // down.
    setEdges(0, 0, 100);
    setEdges(1, 100, 200);
    setEdges(2, 200, 280);
    clearMarks();
    put(c.id, {Variant(std::int32_t{c.panel}), Variant(std::int32_t{c.value})});
    EXPECT_EQ(at(1).m_top, c.top1) << c.what;
    EXPECT_EQ(at(0).m_bottom, c.bottom0) << c.what;
    EXPECT_EQ(at(1).m_bottom, c.bottom1) << c.what;
    EXPECT_EQ(at(2).m_top, c.top2) << c.what;
    EXPECT_EQ(control->Changed, 1) << c.what;
    EXPECT_TRUE(control->isDirty()) << c.what;
  }
}

// An edge of a panel beyond the chart's three is refused with the bad panel
// index error and moves nothing; a hidden panel between shown ones reads -1 and
// takes no edge.
TEST_F(PanelEdgeTest, PanelsBeyondTheChartsAreRefusedAndHiddenOnesChangeNothing) {
  for (const automation::DispId id : {dispid::PanelY1, dispid::PanelY2}) {
    for (const int index : {3, 7, -1, 25}) {
      SCOPED_TRACE(testing::Message() << "member " << id << " panel " << index);
      // Reading a panel that does not exist gives -1 without an error; it is the put that raises
      // one.
      EXPECT_EQ(y1(index), -1);
      EXPECT_EQ(y2(index), -1);
      clearMarks();
      // Goes through invoke to get the result code, so the exception's number and text can be
      // compared.
      EXPECT_EQ(invoke(id, automation::kInvokePropertyPut,
                       {Variant(std::int32_t{index}), Variant(std::int32_t{10})}),
                automation::kException);
      EXPECT_EQ(exception.scode, automation::controlError(1226));
      EXPECT_EQ(exception.description, "Invalid panel");
      EXPECT_EQ(control->Changed, 0);
    }
  }
  // After all the refused puts the edges are still 0-100, 100-200 and 200-280; the last bottom
  // breaks the pattern of hundreds.
  for (const int index : {0, 1, 2}) {
    EXPECT_EQ(y1(index), index * 100) << index;
    EXPECT_EQ(y2(index), index == 2 ? 280 : (index + 1) * 100) << index;
  }
  at(1).SetVisible(false);
  EXPECT_EQ(y1(1), -1);
  clearMarks();
  // A hidden panel is within the chart, so the put raises no error and still sets Changed, but the
  // bottom of panel 0 stays at 100 instead of moving to 50.
  put(dispid::PanelY1, {Variant(std::int32_t{1}), Variant(std::int32_t{50})});
  EXPECT_EQ(control->Changed, 1);
  EXPECT_EQ(at(0).m_bottom, 100);
  at(1).SetVisible(true);
  put(dispid::PanelY1, {Variant(std::int32_t{0}), Variant(std::int32_t{50})});
  EXPECT_EQ(at(0).m_top, 50);  // no panel above to follow
}

TEST_F(PanelEdgeTest, ResetYScaleFreesAVisiblePanelsRange) {
  at(1).m_fixedScale = 1;
  // Indexes without a panel are ignored and panel 1 keeps its fixed scale, yet both marks are set.
  // This differs from the edge properties, which refuse such an index with an error.
  for (const std::int32_t unusable : {5, -1, 25}) {
    clearMarks();
    call(dispid::ResetYScale, {Variant(unusable)});
    EXPECT_EQ(at(1).m_fixedScale, 1) << unusable;
    EXPECT_EQ(control->Changed, 1) << unusable;
    EXPECT_TRUE(control->isDirty()) << unusable;
  }
  call(dispid::ResetYScale, {Variant(std::int32_t{1})});
  EXPECT_EQ(at(1).m_fixedScale, 0);
}

}  // namespace
}  // namespace plotvane::charttest
