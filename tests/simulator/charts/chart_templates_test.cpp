/*
 * Covers the life of a chart's template files, from naming through loading and deleting to setting
 * a damaged one aside, and the clearing of a chart's series. The naming tests work on paths alone,
 * without touching the disk. The file tests use real files in the test's folder and a recording
 * fake for the control, so they can check both what the control was told and what became of the
 * files.
 */
#include "simulator/charts/chart_templates.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/automation/dispatch.h"
#include "platform/files/file_util.h"
#include "tests/simulator/charts/fake_chart_dispatch.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
using testing::FakeChartDispatch;
using Variant = platform::automation::Variant;

// Whatever is not a stock is marked as futures here, "EURUSD" included; the cases below depend
// only on the stock flag.
InstrumentSpec instrument(const std::string& symbol, bool stock) {
  InstrumentSpec spec;
  spec.Symbol = symbol;
  spec.IsStock = stock;
  spec.IsFutures = !stock;
  return spec;
}

TEST(ChartTemplateNames, StocksShareTheGeneralTemplatesAndDrawingsStayPerSymbol) {
  const fs::path folder = "/opt/kesto";
  struct Case {
    std::string symbol;
    bool stock;
    int chart;
    const char* general;
    const char* objects;
  };
  // Stocks A and B get the same general template but separate object templates. Other instruments
  // have their symbol in both names.
  const Case cases[] = {
      {"A", true, 1, "stock_chart1_Info.tpl", "A_chart1_Info.otp"},
      {"B", true, 1, "stock_chart1_Info.tpl", "B_chart1_Info.otp"},
      {"ES", false, 2, "ES_chart2_Info.tpl", "ES_chart2_Info.otp"},
      {"EURUSD", false, 4, "EURUSD_chart4_Info.tpl", "EURUSD_chart4_Info.otp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeneralTemplatePath(folder, instrument(c.symbol, c.stock), c.chart),
              folder / c.general);
    EXPECT_EQ(ObjectTemplatePath(folder, c.symbol, c.chart), folder / c.objects);
  }
}

TEST(ChartTemplateNames, NoSymbolLeadsOutOfTheProgramFolder) {
  const fs::path folder = "/opt/kesto";
  // Covers climbing with "..", an absolute path, backslashes, a bare ".." and an empty symbol. The
  // absolute one matters because joining a folder with an absolute path drops the folder.
  for (const std::string symbol : {"../../etc/passwd", "/etc/passwd", "a\\..\\..\\b", "..", ""}) {
    for (const fs::path& path : {GeneralTemplatePath(folder, instrument(symbol, false), 3),
                                 ObjectTemplatePath(folder, symbol, 3)}) {
      EXPECT_EQ(path.parent_path(), folder) << symbol;
      const std::string name = path.filename().string();
      EXPECT_EQ(name.find('/'), std::string::npos) << symbol;
      // On POSIX systems a backslash is an ordinary character in a name, so the check of the
      // parent folder would not notice one.
      EXPECT_EQ(name.find('\\'), std::string::npos) << symbol;
      EXPECT_NE(name, "..");
    }
  }
  // The separator becomes an underscore and the dots stay, as they are harmless within a longer
  // name.
  EXPECT_EQ(ObjectTemplatePath(folder, "../x", 1).filename(), ".._x_chart1_Info.otp");
}

class ChartTemplateFilesTest : public testing::ScriptedAppTest {
protected:
  // A name with a subfolder works only if that folder exists already, since opening the stream
  // does not create it.
  fs::path write(const std::string& name) {
    const fs::path path = folder() / name;
    std::ofstream(path) << "template";
    return path;
  }

  FakeChartDispatch m_fake;
  ChartControl m_chart{m_fake};
};

TEST_F(ChartTemplateFilesTest, LoadReadsAnExistingTemplateAndMakesItWritable) {
  const fs::path general = write("ES_chart1_Info.tpl");
  const fs::path objects = write("ES_chart1_Info.otp");
  // Only the general template is made read-only; the last check expects loading to have lifted
  // that.
  platform::setReadOnly(general, true);
  LoadChartTemplate(m_chart, general);
  LoadChartObjectTemplate(m_chart, objects);
  EXPECT_EQ(m_fake.calls,
            (std::vector<std::string>{"call LoadGeneralTemplate " + general.string(),
                                      "call LoadObjectTemplate " + objects.string()}));
  EXPECT_FALSE(platform::isReadOnly(general));
}

// A template that is a link to a read-only file elsewhere: loading and deleting it
// never change that file's attribute.
TEST_F(ChartTemplateFilesTest, ALinkedTemplateLeavesTheFileItNamesAsItWas) {
  fs::create_directory(folder() / "outside");
  const fs::path target = write("outside/theirs.tpl");
  platform::setReadOnly(target, true);
  const fs::path general = folder() / "ES_chart1_Info.tpl";
  fs::create_symlink(target, general);

  LoadChartTemplate(m_chart, general);
  EXPECT_TRUE(platform::isReadOnly(target));
  DeleteChartTemplate(general);
  EXPECT_TRUE(platform::isReadOnly(target));
  // symlink_status looks at the link itself. A plain exists() would follow it to the target, which
  // is still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(general)));
  EXPECT_TRUE(fs::exists(target));
}

TEST_F(ChartTemplateFilesTest, AMissingTemplateIsNoError) {
  LoadChartTemplate(m_chart, folder() / "ES_chart2_Info.tpl");
  LoadChartObjectTemplate(m_chart, folder() / "ES_chart2_Info.otp");
  DeleteChartTemplate(folder() / "ES_chart2_Info.tpl");
  // An empty record shows that the control is not even asked to load a file that is missing.
  EXPECT_TRUE(m_fake.calls.empty());
}

TEST_F(ChartTemplateFilesTest, ATemplateTheControlRefusesIsTheCallersError) {
  const fs::path general = write("ES_chart1_Info.tpl");
  m_fake.failures["LoadGeneralTemplate"] = 1010;
  // The exception is caught by hand because its code and text are checked too; FAIL covers the
  // case that nothing is thrown.
  try {
    LoadChartTemplate(m_chart, general);
    FAIL() << "no error";
  } catch (const platform::automation::AutomationError& error) {
    // The fake's failure number is added to the base: 1010 is 0x3F2, which makes 0x800A03F2.
    EXPECT_EQ(error.scode(), platform::automation::hresult(0x800A0000u + 1010u));
    EXPECT_STREQ(error.what(), "LoadGeneralTemplate failed");
  }
}

TEST_F(ChartTemplateFilesTest, DeleteRemovesOnlyTheGeneralTemplateReadOnlyOrNot) {
  const fs::path general = write("stock_chart1_Info.tpl");
  const fs::path objects = write("A_chart1_Info.otp");
  // The attribute is set first so that the test shows deletion succeeding in spite of it.
  platform::setReadOnly(general, true);
  DeleteChartTemplate(general);
  EXPECT_FALSE(fs::exists(general));
  EXPECT_TRUE(fs::exists(objects));
}

// A chart file that could not be read whole is renamed beside itself to the
// first name free: the file itself moves, never copied; a name taken by a kept
// file, a folder or a link is passed by and left as it is; and a file that no
// name is left for stays where it was.
TEST_F(ChartTemplateFilesTest, ADamagedFileIsRenamedToTheFirstFreeDamagedName) {
  const fs::path file = folder() / "ES_chart2_Info.tpl";
  const auto named = [&file](const std::string& ending) {
    fs::path path = file;
    // Appends to the file name itself, where the / operator would name an entry beneath the file.
    path += ending;
    return path;
  };
  // A rename keeps the inode number while a copy gets a new one, so equal numbers prove that the
  // file itself moved. lstat does not follow links. The check is an EXPECT because gtest's ASSERT
  // macros need a function that returns void.
  const auto inode = [](const fs::path& path) {
    struct stat entry {};
    EXPECT_EQ(::lstat(path.c_str(), &entry), 0) << path;
    return entry.st_ino;
  };
  // With no file there is nothing to keep: no name is returned and nothing is created in the
  // folder.
  EXPECT_EQ(KeepDamagedFile(file), std::nullopt);
  EXPECT_TRUE(fs::is_empty(folder()));

  std::ofstream(file) << "first";
  const ino_t first = inode(file);
  EXPECT_EQ(KeepDamagedFile(file), named(".damaged"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
  EXPECT_EQ(inode(named(".damaged")), first);
  EXPECT_EQ(platform::readFileBytes(named(".damaged")), "first");

  std::ofstream(file) << "second";
  const ino_t second = inode(file);
  fs::create_directory(named(".damaged2"));
  // This link leads nowhere, so a test that follows links would take the name for free. With
  // ".damaged", the folder and the link in the way, the first free name is ".damaged4".
  fs::create_symlink(folder() / "nowhere", named(".damaged3"));
  EXPECT_EQ(KeepDamagedFile(file), named(".damaged4"));
  EXPECT_EQ(inode(named(".damaged4")), second);
  EXPECT_EQ(platform::readFileBytes(named(".damaged")), "first");
  EXPECT_TRUE(fs::is_directory(named(".damaged2")));
  EXPECT_TRUE(fs::is_symlink(named(".damaged3")));

  // Every name up to ".damaged99" taken.
  for (int number = 5; number <= 99; ++number) {
    // Each file holds its own number, so the last check can tell that ".damaged99" was not
    // overwritten.
    std::ofstream(named(".damaged" + std::to_string(number))) << number;
  }
  std::ofstream(file) << "third";
  EXPECT_EQ(KeepDamagedFile(file), std::nullopt);
  EXPECT_EQ(platform::readFileBytes(file), "third");
  EXPECT_EQ(platform::readFileBytes(named(".damaged99")), "99");
}

// The chart reports more series than it counts (it enumerates hidden panels
// too): every series it reports is cleared.
TEST(ClearChartValues, ClearsEverySeriesTheChartReports) {
  FakeChartDispatch fake;
  ChartControl chart(fake);
  // Starts with an entry from an earlier enumeration. It is gone from the list checked at the end
  // and gets no ClearValues call, so the old list must be emptied before the new one is collected.
  std::vector<EnumeratedSeriesEntry> enumerated = {{"left over", 9}};
  fake.answers["SeriesCount"] = [](auto) { return Variant(std::int32_t{2}); };
  // Plays the chart's part: during the EnumSeries call it reports three series, one more than
  // SeriesCount says. The list is captured by reference because ClearChartValues must see the
  // entries added to it while the call runs.
  fake.answers["EnumSeries"] = [&enumerated](auto) {
    for (const auto& [name, panel] :
         {std::pair{"ES.close", 0}, std::pair{"ES.volume", 1}, std::pair{"RSI 1", 2}}) {
      // Name, panel and a third value, in the order CollectEnumeratedSeries takes them; only the
      // first two reach the entry.
      const Variant args[] = {Variant(name), Variant(std::int32_t{panel}),
                              Variant(std::int32_t{502})};
      CollectEnumeratedSeries(enumerated, args);
    }
    return Variant();
  };
  ClearChartValues(chart, enumerated);
  // Clearing starts after the enumeration has finished and follows its order, with a single Update
  // at the end.
  EXPECT_EQ(fake.calls,
            (std::vector<std::string>{"get SeriesCount", "call EnumSeries",
                                      "call ClearValues ES.close", "call ClearValues ES.volume",
                                      "call ClearValues RSI 1", "call Update"}));
  EXPECT_EQ(enumerated,
            (std::vector<EnumeratedSeriesEntry>{{"ES.close", 0}, {"ES.volume", 1}, {"RSI 1", 2}}));
}

}  // namespace
}  // namespace kesto
