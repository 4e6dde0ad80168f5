// The file members of the chart control: what they return, the changed mark, the
// busy flag around a load, the file errors a host receives, and saves that fail
// without leaving anything behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/file_util.h"
#include "tests/chartcontrol/template_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kException;
using automation::kOk;

// Adds a listing of m_folder to the template fixture, so that a test can compare the whole content
// of the folder and notice a file that a save left beside its target.
class ChartFileMembersTest : public TemplateChartTest {
public:
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives the entries in no specified order; sorted, the names can be
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ChartFileMembersTest, SaveAndLoadReturnOneAndClearTheChangedMark) {
  for (const automation::DispId member : {dispid::SaveGeneralTemplate, dispid::SaveFile}) {
    // Set again on each pass: the pass before has cleared the mark, and the check below would then
    // hold even if this member did not touch it.
    put(dispid::Changed, {Variant::boolean(true)});
    ASSERT_EQ(save(path("c.tpl"), member), kOk) << exception.description;
    EXPECT_EQ(result.longValue(), 1);
    EXPECT_FALSE(get(dispid::Changed).boolValue());
  }
  // Both members read the c.tpl that SaveFile wrote last, so LoadGeneralTemplate is also shown to
  // accept a file written by SaveFile.
  for (const automation::DispId member : {dispid::LoadGeneralTemplate, dispid::LoadFile}) {
    put(dispid::Changed, {Variant::boolean(true)});
    ASSERT_EQ(load(path("c.tpl"), member), kOk) << exception.description;
    EXPECT_EQ(result.longValue(), 1);
    EXPECT_FALSE(get(dispid::Changed).boolValue());
    EXPECT_EQ(control->m_fileBusy, 0);
  }
}

TEST_F(ChartFileMembersTest, ChartFileKeepsTheIndicatorsLikeTheTemplate) {
  addReady(typelib::indSimpleMovingAverage, "S", "ES.close", 4);
  update();
  // A copy, so the load and the second update() cannot alter what the recalculated values are
  // compared with.
  const std::vector<double> before = values("S");
  ASSERT_EQ(save(path("chart.dat"), dispid::SaveFile), kOk) << exception.description;
  ASSERT_EQ(load(path("chart.dat"), dispid::LoadFile), kOk) << exception.description;
  update();
  EXPECT_EQ(values("S"), before);
}

TEST_F(ChartFileMembersTest, FilesThatCannotBeReadRaiseTheLoadingError) {
  std::filesystem::create_directory(m_folder / "folder.tpl");
  for (const std::string& name : {path("missing.tpl"), path("folder.tpl"), std::string()}) {
    for (const automation::DispId member : {dispid::LoadGeneralTemplate, dispid::LoadFile}) {
      put(dispid::Changed, {Variant::boolean(true)});
      ASSERT_EQ(load(name, member), kException) << name;
      EXPECT_EQ(exception.scode, controlError(1010));
      // The code spelled out, which also checks controlError() itself: 1010 is 0x3F2, added to
      // 0x800A0000.
      EXPECT_EQ(exception.scode, static_cast<automation::HResult>(0x800A03F2));
      EXPECT_EQ(exception.description, "IO error loading file " + name);
      // The error left the load early: the mark keeps its value, the busy flag
      // does not stay set.
      EXPECT_TRUE(get(dispid::Changed).boolValue());
      EXPECT_EQ(control->m_fileBusy, 0);
    }
  }
}

TEST_F(ChartFileMembersTest, FailedSaveRaisesTheSavingErrorAndLeavesNothingBehind) {
  // The folder stands where a file is to be saved, and it is the one entry the listing may show
  // after each failure: a partly written or temporary file would make the lists differ.
  std::filesystem::create_directory(m_folder / "folder.tpl");
  // The text gives the reason after the file's name.
  const std::vector<std::pair<std::string, std::string>> paths = {
      {path("no-such-folder/t.tpl"),
       std::make_error_code(std::errc::no_such_file_or_directory).message()},
      {path("folder.tpl"), "not a regular file"},
      {std::string(), "no file name"}};
  // The reason for the missing folder comes from the standard library because its wording differs
  // between platforms; the other two are fixed texts.
  for (const auto& [name, reason] : paths) {
    for (const automation::DispId member : {dispid::SaveGeneralTemplate, dispid::SaveFile}) {
      put(dispid::Changed, {Variant::boolean(true)});
      ASSERT_EQ(save(name, member), kException) << name;
      EXPECT_EQ(exception.scode, controlError(1010));
      EXPECT_EQ(exception.description, "IO error saving file " + name + ": " + reason);
      EXPECT_TRUE(get(dispid::Changed).boolValue());
      EXPECT_EQ(folderEntries(), std::vector<std::string>{"folder.tpl"}) << name;
    }
  }
}

TEST_F(ChartFileMembersTest, SavingReplacesAnOlderTemplateWhole) {
  // Longer than the new template, so a save that wrote over the start without cutting off the rest
  // would leave 5000 bytes instead of 516.
  writeAll(path("t.tpl"), std::string(5000, 'x'));
  ASSERT_EQ(save(path("t.tpl")), kOk) << exception.description;
  EXPECT_EQ(readAll(path("t.tpl")).size(), 516u);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"t.tpl"});
}

// A template the user has made read-only cannot be written: the save fails and
// the file keeps what it held.
TEST_F(ChartFileMembersTest, ReadOnlyTemplateIsNotOverwritten) {
  const std::string kept(700, 'k');
  writeAll(path("locked.tpl"), kept);
  // Only the file is locked, not its folder. On POSIX systems a rename over the file would still
  // succeed, as that depends on the folder's permissions, so a save that replaces files this way
  // has to look at the file's own state.
  platform::setReadOnly(m_folder / "locked.tpl", true);
  put(dispid::Changed, {Variant::boolean(true)});
  ASSERT_EQ(save(path("locked.tpl")), kException);
  EXPECT_EQ(exception.scode, controlError(1010));
  EXPECT_EQ(exception.description,
            "IO error saving file " + path("locked.tpl") + ": the file is read-only");
  EXPECT_TRUE(get(dispid::Changed).boolValue());
  EXPECT_EQ(readAll(path("locked.tpl")), kept);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"locked.tpl"});
  // Unlocked again because Windows refuses to delete a read-only file, which would hinder removing
  // the folder.
  platform::setReadOnly(m_folder / "locked.tpl", false);
}

TEST_F(ChartFileMembersTest, UpdateAfterAFailedLoadCalculatesWhatTheLoadBrought) {
  // The first block is good; the second names an indicator no chart has.
  std::string bytes = templateBytes(
      {{0, {{typelib::indSimpleMovingAverage, "A", {"ES.close", ""}}}}, {0, {{99, "U", {}}}}});
  writeAll(path("half.tpl"), bytes);
  ASSERT_EQ(load(path("half.tpl")), kException);
  EXPECT_EQ(exception.description, "Invalid technical indicator");
  // The error does not undo the block before it: A stays on the chart, but with no records, since
  // the load ended before calculating.
  ASSERT_NE(control->FindVisibleSeries("A"), nullptr);
  EXPECT_EQ(series("A").RecordCount(), 0);
  setInt("A", 2, 3);
  update();
  // The count goes from 0 to 30, so a failed load must leave A in a state from which a later
  // update() still calculates it.
  EXPECT_EQ(series("A").RecordCount(), 30);
}

TEST_F(ChartFileMembersTest, DispatchersRefuseKindsTheyDoNotKnow) {
  // The control is called directly here, so the error arrives as a C++ exception and not as
  // kException. Kinds 1 and 3 are refused for saving but missing from the loading list below,
  // while 0 and 2 are the reverse.
  for (const std::int32_t kind : {-1, 1, 3, 7}) {
    try {
      control->SaveChartData(path("k.tpl"), kind);
      // Reached only if nothing was thrown; it records the failure and lets the remaining kinds
      // run.
      ADD_FAILURE() << kind;
    } catch (const automation::AutomationError& error) {
      EXPECT_EQ(error.scode(), controlError(1010));
      EXPECT_STREQ(error.what(), "Saving type not suported.");
    }
  }
  for (const std::int32_t kind : {-1, 0, 2, 7}) {
    try {
      control->LoadChartData(path("k.tpl"), kind);
      ADD_FAILURE() << kind;
    } catch (const automation::AutomationError& error) {
      EXPECT_EQ(error.scode(), controlError(1010));
      EXPECT_STREQ(error.what(), "Loading type not suported.");
    }
    // Checked outside the handler, so it covers each kind whether or not the call threw.
    EXPECT_EQ(control->m_fileBusy, 0);
  }
  // A refused save must not even create k.tpl.
  EXPECT_TRUE(folderEntries().empty());
}

}  // namespace
}  // namespace plotvane::charttest
