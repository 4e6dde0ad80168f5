/*
 * Drives a chart control through its dispatch ids and checks the returned values together with the
 * control's own fields, so a wrong result can be told apart from wrong stored state. Members that
 * should succeed go through call, put and get, while invoke is used where the result code itself
 * is under test. The display tests start from two updated series of equal length, and the help
 * tests from a temporary program folder with a recording viewer and scripted message services in
 * place of real windows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {
namespace {

// A control with two shown panels holding a line each and panel 3 hidden.
class DisplayMembersTest : public ChartControlTest {
protected:
  // Both series get four records with the values 10 to 13. The equal length matters, because the
  // closing update reports an error when series differ in length.
  void SetUp() override {
    ChartControlTest::SetUp();
    for (const char* name : {"A", "B"}) {
      addSeries(name, typelib::stLineChart, addPanel());
      for (int i = 0; i < 4; ++i) append(name, 2456000.5 + i, 10.0 + i);
    }
    update();
  }
  // There is no range check, and the cast turns a negative index into a huge one, so pass only the
  // index of an existing panel. Hidden panel 3 can be reached this way too.
  ChartPanel& at(int index) { return *control->m_panels[static_cast<std::size_t>(index)]; }
  // Resets both marks, so that whatever a test sees afterwards comes from the one put that
  // follows.
  void clearMarks() {
    control->Changed = 0;
    control->SetModifiedFlag(false);
  }
};

TEST_F(DisplayMembersTest, SetYScaleFixesOnlyANonEmptyRangeOfAShownPanel) {
  struct Case {
    std::int32_t panel;
    double max, min;
  };
  // The first two cases aim at panel 0 with an empty and a reversed range. The others name a
  // hidden panel or an index outside the panels, and looking at panel 0 shows that such a call
  // does not fall back to it.
  for (const Case c :
       {Case{0, 10, 10}, Case{0, 5, 10}, Case{3, 10, 5}, Case{-1, 10, 5}, Case{25, 10, 5}}) {
    call(dispid::SetYScale, {Variant(c.panel), Variant(c.max), Variant(c.min)});
    EXPECT_EQ(at(0).m_fixedScale, 0) << c.panel << " " << c.max << " " << c.min;
  }
  // The maximum is passed before the minimum.
  call(dispid::SetYScale, {Variant(std::int32_t{1}), Variant(100.0), Variant(50.0)});
  EXPECT_EQ(at(1).m_fixedScale, 1);
  EXPECT_EQ(at(1).m_max, 100.0);  // kept through the update
  EXPECT_EQ(at(1).m_min, 50.0);

  call(dispid::ResetYScale, {Variant(std::int32_t{1})});
  EXPECT_EQ(at(1).m_fixedScale, 0);
  EXPECT_EQ(at(1).m_max, 13.0);  // the series' own range again
}

TEST_F(DisplayMembersTest, HorizontalLinesGoIntoFreeSlotsOfShownPanels) {
  call(dispid::AddHorizontalLine, {Variant(std::int32_t{0}), Variant(11.0)});
  call(dispid::AddHorizontalLine, {Variant(std::int32_t{0}), Variant(12.0)});
  call(dispid::AddHorizontalLine, {Variant(std::int32_t{3}), Variant(11.0)});
  call(dispid::AddHorizontalLine, {Variant(std::int32_t{25}), Variant(11.0)});
  EXPECT_EQ(at(0).m_horizontalLines, (std::vector<double>{11.0, 12.0}));
  EXPECT_TRUE(at(3).m_horizontalLines.empty());
  // Removal writes -1.0 into the slot instead of erasing it, so 12.0 keeps its index. The next
  // added line takes that free slot: {11, 12} becomes {-1, 12} and then {14, 12}.
  call(dispid::RemoveHorizontalLine, {Variant(std::int32_t{0}), Variant(11.0)});
  EXPECT_EQ(at(0).m_horizontalLines, (std::vector<double>{-1.0, 12.0}));
  call(dispid::AddHorizontalLine, {Variant(std::int32_t{0}), Variant(14.0)});
  EXPECT_EQ(at(0).m_horizontalLines, (std::vector<double>{14.0, 12.0}));
}

TEST_F(DisplayMembersTest, PriceStyleParamStoresOneToTenAndAlwaysMarksChanged) {
  for (const std::int32_t index : {1, 10}) {
    put(dispid::PriceStyleParam, {Variant(index), Variant(2.5 * index)});
    EXPECT_EQ(get(dispid::PriceStyleParam, {Variant(index)}).doubleValue(), 2.5 * index);
  }
  // An index outside 1 to 10 stores nothing and reads back as 0.0, yet the put still sets Changed.
  for (const std::int32_t index : {0, 11, -3}) {
    clearMarks();
    put(dispid::PriceStyleParam, {Variant(index), Variant(7.0)});
    EXPECT_EQ(get(dispid::PriceStyleParam, {Variant(index)}).doubleValue(), 0.0) << index;
    EXPECT_EQ(control->Changed, 1) << index;
  }
  // The rejected puts of 7.0 must not have spilled into a valid index, so index 1 still holds 2.5
  // * 1.
  EXPECT_EQ(get(dispid::PriceStyleParam, {Variant(std::int32_t{1})}).doubleValue(), 2.5);
}

TEST_F(DisplayMembersTest, ClearAllSeriesEmptiesButKeepsTheSeries) {
  call(dispid::ClearAllSeries);
  EXPECT_EQ(get(dispid::SeriesName, {Variant(std::int32_t{0})}).stringValue(), "A");
  // The series must still be found by name here, as the result is dereferenced without a null
  // check.
  EXPECT_EQ(control->FindVisibleSeries("B")->RecordCount(), 0);
  EXPECT_EQ(control->m_lastVisible, 0);
  EXPECT_EQ(control->m_needsRecalc, 1);
  EXPECT_EQ(call(dispid::GetVisibleMaxValue, {Variant("A")}).doubleValue(), 0.0);
}

TEST_F(DisplayMembersTest, ResetBarColorsGivesEveryRecordItsSeriesColour) {
  // One entry for each of the four records. After the reset all are -1, the value that stands for
  // the series' own colour.
  control->m_barColors = {5, 6, -1, 7};
  call(dispid::ResetBarColors);
  EXPECT_EQ(control->m_barColors, (std::vector<int>(4, -1)));
}

TEST_F(DisplayMembersTest, TextAreaFontSizeBelowSevenPointTwoGainsTenPoints) {
  struct Case {
    std::int32_t written, stored;
  };
  // Sizes are in tenths of a point, so the added ten points are 100: 71 becomes 171, while 72 is
  // the first size kept as written.
  for (const Case c : {Case{10, 110}, Case{71, 171}, Case{72, 72}, Case{88, 88}}) {
    put(dispid::TextAreaFontSize, {Variant(c.written)});
    EXPECT_EQ(intProperty(dispid::TextAreaFontSize), c.stored) << c.written;
    EXPECT_EQ(control->m_working.textAreaFontSize, c.stored) << c.written;
  }
  put(dispid::TextAreaFontName, {Variant("Courier")});
  EXPECT_EQ(get(dispid::TextAreaFontName).stringValue(), "Courier");
  EXPECT_EQ(control->m_working.textAreaFontName, "Courier");
}

TEST_F(DisplayMembersTest, DisplayColoursReachTheirWorkingCopiesAndMarkModified) {
  struct Case {
    automation::DispId id;
    // A pointer to member lets one loop compare each property with its own working copy.
    std::int32_t WorkingCopies::*working;
  };
  const Case cases[] = {
      {dispid::ValueViewGradientTop, &WorkingCopies::valueViewGradientTop},
      {dispid::ValueViewGradientBottom, &WorkingCopies::valueViewGradientBottom},
      {dispid::BackGradientTop, &WorkingCopies::backGradientTop},
      {dispid::BackGradientBottom, &WorkingCopies::backGradientBottom},
      {dispid::CandleUpOutlineColor, &WorkingCopies::candleUpOutlineColor},
      {dispid::CandleDownOutlineColor, &WorkingCopies::candleDownOutlineColor},
  };
  for (const Case& c : cases) {
    clearMarks();
    put(c.id, {Variant(std::int32_t{0x0A0B0C})});
    EXPECT_EQ(intProperty(c.id), 0x0A0B0C) << c.id;
    EXPECT_EQ(control->m_working.*c.working, 0x0A0B0C) << c.id;
    EXPECT_TRUE(control->isDirty()) << c.id;
    // These puts set the modified flag but leave Changed alone, unlike PriceStyleParam, so the two
    // marks must be kept apart.
    EXPECT_EQ(control->Changed, 0) << c.id;
  }
  // Writing both values means a put that does nothing fails whatever the initial setting was.
  for (const bool on : {true, false}) {
    put(dispid::ThreeDStyle, {Variant::boolean(on)});
    EXPECT_EQ(control->m_working.threeDStyle, on);
    put(dispid::CrossHairs, {Variant::boolean(on)});
    EXPECT_EQ(get(dispid::CrossHairs), Variant::boolean(on));
  }
  put(dispid::YScaleMinTick, {Variant(0.5)});
  EXPECT_EQ(get(dispid::YScaleMinTick).doubleValue(), 0.5);
  put(dispid::MousePointer, {Variant(std::int32_t{2})});
  EXPECT_EQ(intProperty(dispid::MousePointer), 2);
}

// The members that run the full update report its length error.
TEST_F(DisplayMembersTest, FullUpdateMembersReportUnequalSeries) {
  // Series A now has five records against four in B, and the lengths stay unequal to the end of
  // the test.
  append("A", 2456010.5, 1.0);
  struct Case {
    automation::DispId id;
    automation::InvokeKind kind;
    std::vector<Variant> args;
  };
  const Case cases[] = {
      {dispid::CrossHairs, automation::kInvokePropertyPut, {Variant::boolean(false)}},
      {dispid::YScaleMinTick, automation::kInvokePropertyPut, {Variant(1.0)}},
      {dispid::CandleUpOutlineColor, automation::kInvokePropertyPut, {Variant(std::int32_t{1})}},
      {dispid::ResetBarColors, automation::kInvokeMethod, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(invoke(c.id, c.kind, c.args), automation::kException) << c.id;
    EXPECT_EQ(static_cast<std::uint32_t>(exception.scode), 0x800A04FFu) << c.id;
  }
  // Only the value 1 in the member lets unequal series through.
  for (const std::int32_t ignore : {2, 1}) {
    control->m_props.ignoreSeriesLengthErrors = ignore;
    EXPECT_EQ(invoke(dispid::Update, automation::kInvokeMethod, {}),
              ignore == 1 ? automation::kOk : automation::kException)
        << ignore;
  }
  // With the error active again and the series still unequal, the last put could not succeed if it
  // ran the full update.
  control->m_props.ignoreSeriesLengthErrors = 0;
  // Turning the crosshair on does not update.
  EXPECT_EQ(invoke(dispid::CrossHairs, automation::kInvokePropertyPut, {Variant::boolean(true)}),
            automation::kOk);
}

}  // namespace
}  // namespace plotvane::charttest

#include <filesystem>
#include <fstream>

#include "platform/services/help_viewer.h"
#include "platform/services/scripted_services.h"
#include "tests/support/scripted_app.h"

namespace plotvane::charttest {
namespace {

class ShowHelpTest : public ChartControlTest {
protected:
  void SetUp() override {
    ChartControlTest::SetUp();
    platform::installHelpViewer(&viewer);
    m_folder = kesto::testing::makeTemporaryFolder("show-help");
    services.setProgramFolder(m_folder);
    control->SetMessageServices(&services);
  }
  // The installed viewer is a member of this fixture, so it is uninstalled before the fixture is
  // destroyed. The folder goes last, once the base class has finished its own teardown.
  void TearDown() override {
    platform::installHelpViewer(nullptr);
    ChartControlTest::TearDown();
    std::filesystem::remove_all(m_folder);
  }
  std::filesystem::path helpFile(const std::string& name) {
    const std::filesystem::path file = m_folder / name;
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(file) << "help";
    return file;
  }
  void showHelp(const std::string& name, std::int32_t topic) {
    call(dispid::ShowHelp, {Variant(name), Variant(topic)});
  }
  platform::RecordingHelpViewer viewer;
  platform::ScriptedServices services;
  std::filesystem::path m_folder;
};

TEST_F(ShowHelpTest, OpensTheFileInTheProgramFolderOrTheFullPathAtTheTopic) {
  const std::filesystem::path file = helpFile("ta.chm");
  std::filesystem::create_directory(m_folder / "srv");
  // This file lies below the program folder, not directly in it, so the test asks for it by full
  // path.
  const std::filesystem::path elsewhere = m_folder / "srv" / "other.chm";
  std::ofstream(elsewhere) << "help";
  showHelp("ta.chm", 1200);
  showHelp(elsewhere.string(), 7);
  const std::vector<platform::HelpRequest> expected = {{file.string(), 1200},
                                                       {elsewhere.string(), 7}};
  EXPECT_EQ(viewer.requests, expected);
  EXPECT_TRUE(services.messages().empty());
}

// On a file system that tells capitals from small letters the file is found by
// its name whatever the case of either.
TEST_F(ShowHelpTest, TheFileIsFoundWhateverTheCaseOfItsName) {
  struct Case {
    const char* onDisk;
    const char* asked;
  };
  const Case cases[] = {{"ta.chm", "TA.chm"}, {"TA.CHM", "ta.chm"}, {"Ta.Chm", "tA.cHM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onDisk);
    const std::filesystem::path file = helpFile(c.onDisk);
    viewer.requests.clear();
    showHelp(c.asked, 42);
    ASSERT_EQ(viewer.requests.size(), 1u);
    // The viewer gets the name as spelled on disk, not as asked for.
    EXPECT_EQ(viewer.requests[0], (platform::HelpRequest{file.string(), 42}));
    // Left in place, this file would also match the next case, whose names differ only in case.
    std::filesystem::remove(file);
  }
  EXPECT_TRUE(services.messages().empty());
}

// Without the file the user is told that it was not found, and no viewer is
// asked for it; with the file but without a viewer, which file and topic could
// not be shown.
TEST_F(ShowHelpTest, AMissingFileOrViewerIsToldInABox) {
  // No viewer is available in either half, so the first two messages also show that a missing file
  // is reported ahead of a missing viewer.
  viewer.available = false;
  const std::string nowhere = (m_folder / "nowhere" / "ta.chm").string();
  showHelp("ta.chm", 42);
  showHelp(nowhere, 42);
  EXPECT_TRUE(viewer.requests.empty());
  ASSERT_EQ(services.messages().size(), 2u);
  EXPECT_EQ(services.messages()[0].text,
            "The help file ta.chm was not found in the program folder.");
  EXPECT_EQ(services.messages()[0].style, platform::kMbOkOnly);
  // A full path is reported as given, without mention of the program folder.
  EXPECT_EQ(services.messages()[1].text, "The help file " + nowhere + " was not found.");
  services.clearMessages();

  const std::filesystem::path file = helpFile("ta.chm");
  // The same request now finds the file and gets as far as the viewer. The message names the
  // resolved path, not the bare name passed in.
  showHelp("ta.chm", 42);
  ASSERT_EQ(services.messages().size(), 1u);
  EXPECT_EQ(services.messages()[0].text,
            "No help viewer is available to show topic 42 of the help file " + file.string() + ".");
}

}  // namespace
}  // namespace plotvane::charttest
