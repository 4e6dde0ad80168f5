// The file members of the chart control: what they return, the changed mark, the
// busy flag around a load, the file errors a host receives, and saves that fail
// without leaving anything behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/file_util.h"
#include "tests/chartcontrol/files/template_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kException;
using automation::kOk;

class ChartFileMembersTest : public TemplateChartTest {
public:
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ChartFileMembersTest, SaveAndLoadReturnOneAndClearTheChangedMark) {
  for (const automation::DispId member : {dispid::SaveGeneralTemplate, dispid::SaveFile}) {
    put(dispid::Changed, {Variant::boolean(true)});
    ASSERT_EQ(save(path("c.tpl"), member), kOk) << exception.description;
    EXPECT_EQ(result.longValue(), 1);
    EXPECT_FALSE(get(dispid::Changed).boolValue());
  }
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
  std::filesystem::create_directory(m_folder / "folder.tpl");
  // The text gives the reason after the file's name.
  const std::vector<std::pair<std::string, std::string>> paths = {
      {path("no-such-folder/t.tpl"),
       std::make_error_code(std::errc::no_such_file_or_directory).message()},
      {path("folder.tpl"), "not a regular file"},
      {std::string(), "no file name"}};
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
  writeAll(path("t.tpl"), std::string(5000, 'x'));
  ASSERT_EQ(save(path("t.tpl")), kOk) << exception.description;
  EXPECT_EQ(readAll(path("t.tpl")).size(), 516u);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"t.tpl"});
}

// Saving a template again unchanged (every rewind does) leaves the file as it is:
// the same entry, nothing flushed. A link is still replaced by the file, and a
// file holding other bytes is still replaced.
TEST_F(ChartFileMembersTest, SavingUnchangedBytesLeavesTheFileAlone) {
  namespace fs = std::filesystem;
  const auto entryNumber = [](const std::string& file) {
    struct stat entry {};
    return ::lstat(file.c_str(), &entry) == 0 ? entry.st_ino : ino_t{0};
  };
  ASSERT_EQ(save(path("t.tpl")), kOk) << exception.description;
  const std::string saved = readAll(path("t.tpl"));
  const ino_t first = entryNumber(path("t.tpl"));
  ASSERT_EQ(save(path("t.tpl")), kOk) << exception.description;
  EXPECT_EQ(entryNumber(path("t.tpl")), first);
  EXPECT_EQ(readAll(path("t.tpl")), saved);

  fs::copy_file(path("t.tpl"), path("real.tpl"));
  fs::create_symlink(path("real.tpl"), path("link.tpl"));
  ASSERT_EQ(save(path("link.tpl")), kOk) << exception.description;
  EXPECT_FALSE(fs::is_symlink(path("link.tpl")));
  EXPECT_EQ(readAll(path("link.tpl")), saved);

  // The same length, one byte apart.
  std::string changed = saved;
  changed.back() = static_cast<char>(changed.back() ^ 1);
  writeAll(path("t.tpl"), changed);
  ASSERT_EQ(save(path("t.tpl")), kOk) << exception.description;
  EXPECT_EQ(readAll(path("t.tpl")), saved);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"link.tpl", "real.tpl", "t.tpl"}));

  // A read-only file is refused even when it holds the same bytes.
  platform::setReadOnly(m_folder / "t.tpl", true);
  EXPECT_EQ(save(path("t.tpl")), kException);
  EXPECT_EQ(exception.description,
            "IO error saving file " + path("t.tpl") + ": the file is read-only");
  platform::setReadOnly(m_folder / "t.tpl", false);
}

// A template the user has made read-only cannot be written: the save fails and
// the file keeps what it held.
TEST_F(ChartFileMembersTest, ReadOnlyTemplateIsNotOverwritten) {
  const std::string kept(700, 'k');
  writeAll(path("locked.tpl"), kept);
  platform::setReadOnly(m_folder / "locked.tpl", true);
  put(dispid::Changed, {Variant::boolean(true)});
  ASSERT_EQ(save(path("locked.tpl")), kException);
  EXPECT_EQ(exception.scode, controlError(1010));
  EXPECT_EQ(exception.description,
            "IO error saving file " + path("locked.tpl") + ": the file is read-only");
  EXPECT_TRUE(get(dispid::Changed).boolValue());
  EXPECT_EQ(readAll(path("locked.tpl")), kept);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"locked.tpl"});
  platform::setReadOnly(m_folder / "locked.tpl", false);
}

TEST_F(ChartFileMembersTest, UpdateAfterAFailedLoadCalculatesWhatTheLoadBrought) {
  // The first block is good; the second names an indicator no chart has.
  std::string bytes = templateBytes(
      {{0, {{typelib::indSimpleMovingAverage, "A", {"ES.close", ""}}}}, {0, {{99, "U", {}}}}});
  writeAll(path("half.tpl"), bytes);
  ASSERT_EQ(load(path("half.tpl")), kException);
  EXPECT_EQ(exception.description, "Invalid technical indicator");
  ASSERT_NE(control->FindVisibleSeries("A"), nullptr);
  EXPECT_EQ(series("A").RecordCount(), 0);
  setInt("A", 2, 3);
  update();
  EXPECT_EQ(series("A").RecordCount(), 30);
}

TEST_F(ChartFileMembersTest, DispatchersRefuseKindsTheyDoNotKnow) {
  for (const std::int32_t kind : {-1, 1, 3, 7}) {
    try {
      control->SaveChartData(path("k.tpl"), kind);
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
    EXPECT_EQ(control->m_fileBusy, 0);
  }
  EXPECT_TRUE(folderEntries().empty());
}

}  // namespace
}  // namespace plotvane::charttest
