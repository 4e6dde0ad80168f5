/*
 * Runs the simulator's start-up through Main() with scripted dialog answers and checks what the
 * user would see and what reaches the setup file. A test lays out its folder first, then queues
 * the path that the next file dialog returns, then runs Main(), since an answer must be waiting
 * when start-up asks for it. Later openings in the same test go through mnuFileOpen_Click on the
 * window that Main() left behind. Results are read from the shared program() record, the main
 * window's child windows, the files on disk and the dialogs and messages recorded by m_services. A
 * start that ends the program surfaces as a ProgramEnded exception.
 */
#include "simulator/app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/app/main_window.h"
#include "simulator/files/error_report.h"
#include "simulator/files/global_messages.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/child_window.h"
#include "simulator/forms/shell_state.h"
#include "simulator/messages/message_windows.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "tests/support/shell_app.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
using platform::ProgramEnded;

// Compared as a whole list, so a missing dialog, an extra one or a changed order fails alike.
const std::vector<std::string> kAllTipsThenSetup = {"frm_Msg_ClickToStart", "frm_Msg_ClickToStart2",
                                                    "frm_Msg_ClickToStart3", "frm_Setup"};

// Built from the language table, so the expectation follows the table's wording and fixes just the
// string numbers and line breaks.
std::string unknownInstrumentMessage() {
  return Lexo_RTString(1204) + "\r\n" + Lexo_RTString(1206) + "\r\n" + Lexo_RTString(1208);
}

class StartupTest : public testing::ShellAppTest {
protected:
  // Dereferences the window pointer directly, so call it after startWith(), which asserts that the
  // window exists.
  frm_main& mainWindow() { return *MainWindow(); }

  // Adds each isVisible() as 0 or 1, so a window that is hidden but still in the client area's
  // list does not count. An opened session gives 5.
  int visibleChildWindows() {
    int count = 0;
    for (QMdiSubWindow* w : mainWindow().ClientArea()->subWindowList()) count += w->isVisible();
    return count;
  }

  // A setup file that hides all start tips, so that a data open shows only
  // Trading Setup.
  void hideStartTips() { writeSetup(setupWithoutStartTips()); }

  // Starts the program on `file` and expects it to keep running.
  void startWith(const fs::path& file) {
    // Main() shows the file dialog itself and returns after the file was loaded or refused, so the
    // answer has to be queued before the call.
    m_services.answerNextFileDialog(file);
    Main();
    ASSERT_NE(MainWindow(), nullptr);
  }
};

TEST_F(StartupTest, FirstRunRebuildsSetupAndLogCreatesDataFolderAndTiles) {
  SetupRecord old;
  // A folder and three values of the old setup are set by hand, so that anything carried over into
  // the rebuilt file breaks the comparison with the defaults below.
  SetDefaultSetup(old, "old-folder/");
  old.RestoreLayout = -1;
  old.HideIntroMessage = 1;
  old.StartingBalance = 123;
  writeSetup(old);
  // The empty ini.tmp makes this a first run; the start has to remove it.
  platform::writeFileAtomically(folder() / "ini.tmp", "");
  platform::writeFileAtomically(folder() / "LogFile.txt", "old trades\r\n");
  // Placed in Samples, so that nothing in this test creates Data and the folder found later is the
  // start's own work.
  const fs::path sample = copySample("ES-Jun-2012.tv1", "Samples");

  startWith(sample);

  EXPECT_TRUE(shellState().FirstRun);
  EXPECT_FALSE(fs::exists(folder() / "ini.tmp"));
  EXPECT_TRUE(fs::is_directory(folder() / "Data"));
  ASSERT_EQ(m_services.fileDialogs().size(), 1u);
  // Appending "" gives the path a trailing separator, and path comparison tells "Data/" from
  // "Data".
  EXPECT_EQ(fs::path(m_services.fileDialogs()[0].initialFolder), fs::path(folder() / "Data" / ""));
  EXPECT_EQ(m_services.fileDialogs()[0].filter, "tv1 files(*.tv1)|*.tv1");
  // The log now holds the bytes of LogFile.bin, so the old trades are gone.
  EXPECT_EQ(platform::readFileBytes(folder() / "LogFile.txt"),
            platform::readFileBytes(folder() / "LogFile.bin"));

  SetupRecord expected;
  SetDefaultSetup(expected, program().Startup.DataFolder);
  // The one departure from the defaults: opening the sample stores the folder it came from.
  expected.LastDataFolder = sample.parent_path().string();
  EXPECT_TRUE(setupOnDisk() == expected);
  EXPECT_EQ(m_services.shownDialogs(), kAllTipsThenSetup);
  EXPECT_TRUE(m_services.messages().empty());

  // Tiled although the old setup asked for the saved layout.
  const ClientArea area = mainWindow().ClientSize();
  // The tiling puts the control panel at the top right with the results window below it, and the
  // trade log at the bottom with the daily log to its right. Edges against the client area may be
  // off by up to 15, while edges between neighbours must match exactly.
  SubWindowPlace panel(mainWindow().ControlPanel());
  SubWindowPlace tradeLog(mainWindow().TradeLog());
  SubWindowPlace dailyLog(mainWindow().DailyLog());
  EXPECT_EQ(panel.Top(), 0);
  EXPECT_NEAR(panel.Left() + panel.Width(), area.width, 15);
  EXPECT_EQ(SubWindowPlace(mainWindow().Stats()).Top(), panel.Height());
  EXPECT_NEAR(tradeLog.Top() + tradeLog.Height(), area.height, 15);
  EXPECT_EQ(dailyLog.Left(), tradeLog.Width());
  EXPECT_EQ(visibleChildWindows(), 5);
}

// There is no earlier session to fall back on, so a cancel ends the program before any tip,
// Trading Setup or message appears.
TEST_F(StartupTest, CancellingTheOpenDialogAtStartEndsTheProgramSilently) {
  m_services.answerNextFileDialog(std::nullopt);
  EXPECT_THROW(Main(), ProgramEnded);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(m_services.shownDialogs().empty());
}

// The queued path is never created on disk. One information message comes first, then the same end
// as after a cancel.
TEST_F(StartupTest, ATypedNameOfNoFileIsToldAndCountsAsCancel) {
  m_services.answerNextFileDialog(folder() / "Data" / "ES-Typo-2012.tv1");
  EXPECT_THROW(Main(), ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1138) + "\r\n" + Lexo_RTString(1140));
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbInformation);
}

// Files the session cannot use: at start-up only the main window stays, with
// nothing of a session, and the program goes on.
struct UnusableFileCase {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* label;
  // The name given to a copy of the ES sample. The symbol is taken from it: the same bytes under a
  // ZZ name count as an unknown instrument.
  const char* fileName;
  std::uintmax_t truncateTo;  // 0 keeps the whole file
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// struct's raw bytes.
void PrintTo(const UnusableFileCase& c, std::ostream* out) { *out << c.label; }

// Adds WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and must not do so twice.
class StartupUnusableFileTest : public StartupTest,
                                public ::testing::WithParamInterface<UnusableFileCase> {};

TEST_P(StartupUnusableFileTest, LeavesOnlyTheMainWindow) {
  const UnusableFileCase& c = GetParam();
  const fs::path file = copySample("ES-Jun-2012.tv1", "Data", c.fileName);
  if (c.truncateTo != 0) fs::resize_file(file, c.truncateTo);

  startWith(file);

  ASSERT_EQ(m_services.messages().size(), 1u);
  // A shortened file is refused under its own name; a complete one gets as far as the symbol and
  // fails there.
  const std::string expected =
      c.truncateTo != 0 ? DataFileRefusedMessage(c.fileName) : unknownInstrumentMessage();
  EXPECT_EQ(m_services.messages()[0].text, expected);
  EXPECT_TRUE(mainWindow().ClientArea()->subWindowList().isEmpty());
  EXPECT_EQ(mainWindow().windowTitle(), "Tarvento");
  EXPECT_FALSE(mainWindow().MenuItem("mnuExport")->isEnabled());
  EXPECT_EQ(program().Market.MinuteCount, 0);
  EXPECT_TRUE(program().Instrument.Symbol.empty());
  EXPECT_TRUE(m_services.shownDialogs().empty());
  // File > Open is the way on.
  EXPECT_TRUE(mainWindow().MenuItem("mnuFile")->isEnabled());
}

// The truncated case keeps 21000 + 28 * 10 = 21280 bytes under a valid name, so its refusal comes
// from the content alone.
INSTANTIATE_TEST_SUITE_P(Files, StartupUnusableFileTest,
                         ::testing::Values(UnusableFileCase{"UnknownSymbol", "ZZ-Jun-2012.tv1", 0},
                                           UnusableFileCase{"Truncated", "ES-Jun-2012.tv1",
                                                            21000 + 28 * 10}),
                         [](const auto& info) { return std::string(info.param.label); });

// A market whose prices are finite but far beyond what the instrument's grid can
// hold (every price of an E-mini file times 1e35) is refused at its opening with
// the damaged-file message; the program goes on and opens the next file.
TEST_F(StartupTest, AFileWithPricesTheGridCannotHoldIsRefusedAtItsOpening) {
  hideStartTips();
  marketgen::GeneratedMarket market =
      marketgen::GenerateMarket(*marketgen::ProfileForSymbol("ES"), {{2012, 3, 9}, 20, 5});
  // Generic, so that it serves day and minute records alike. A price of 1300 becomes 1.3e38, still
  // below the float limit of about 3.4e38, so the values stay finite and are refused for their
  // size, not for being infinite.
  const auto scale = [](auto& record) {
    record.Open *= 1e35f;
    record.High *= 1e35f;
    record.Low *= 1e35f;
    record.Close *= 1e35f;
  };
  for (DayRecord& d : market.days) scale(d);
  for (MinuteRecord& m : market.minutes) scale(m);
  const fs::path absurd = folder() / "Data" / "ES-Jun-2012.tv1";
  marketgen::WriteTv1File(absurd, market.days, market.minutes);

  startWith(absurd);

  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, DataFileRefusedMessage("ES-Jun-2012.tv1"));
  EXPECT_TRUE(mainWindow().ClientArea()->subWindowList().isEmpty());
  EXPECT_EQ(program().Market.MinuteCount, 0);
  EXPECT_TRUE(program().Instrument.Symbol.empty());

  // File > Open goes on to a usable file.
  m_services.answerNextFileDialog(copySample("CL-May-2012.tv1", "Data"));
  mainWindow().mnuFileOpen_Click();
  EXPECT_EQ(program().Instrument.Symbol, "CL");
  EXPECT_EQ(visibleChildWindows(), 5);
  // Still the single message of the refused file; the second opening added none.
  EXPECT_EQ(m_services.messages().size(), 1u);
}

TEST_F(StartupTest, ABundledSampleOpensAndItsSessionWindowsAppear) {
  hideStartTips();
  const fs::path sample = copySample("ES-Jun-2012.tv1", "Data");
  // Read straight from the file before the start, so the expected counts come from its header and
  // not from fixed numbers.
  const DataFileCheck check = CheckDataFile(sample);
  startWith(sample);

  EXPECT_EQ(program().Instrument.Symbol, "ES");
  EXPECT_EQ(program().Market.DayCount, check.header.DayCount);
  EXPECT_EQ(program().Market.MinuteCount, check.header.MinuteCount);
  EXPECT_EQ(static_cast<int>(program().Market.MinuteRecords.size()), check.header.MinuteCount);
  EXPECT_NE(mainWindow().windowTitle(), "Tarvento");
  EXPECT_TRUE(mainWindow().MenuItem("mnuExport")->isEnabled());
  EXPECT_EQ(visibleChildWindows(), 5);
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_Setup"});
  EXPECT_EQ(program().Session.TradingReserve, 2);
  // The session reset of the control panel ran at the opening: the results
  // window's gain and loss colours are set before any Play.
  EXPECT_EQ(program().Session.GainColor, 0xC0FFC0);
  EXPECT_EQ(program().Session.LossColor, 0xC0E0FF);
  // The banner was up while the data was read, and the file was not left open.
  EXPECT_GE(m_services.sleptMs(), 200);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(StartupTest, TickingTipTwoHidesItFromTheNextOpening) {
  const fs::path sample = copySample("ES-Jun-2012.tv1", "Data");
  m_services.scriptNextDialog({});
  // Scripts are used up in the order the dialogs appear: the empty one above answers the first
  // tip, this one ticks the box in the second.
  m_services.scriptNextDialog({{{"CheckDontShowAgain", true}}, {}, platform::kAnswerOk});
  startWith(sample);
  EXPECT_EQ(m_services.shownDialogs(), kAllTipsThenSetup);
  EXPECT_EQ(setupOnDisk().HideGettingStarted, 1);
  EXPECT_EQ(setupOnDisk().HideIntroMessage, 0);

  m_services.answerNextFileDialog(sample);
  mainWindow().mnuFileOpen_Click();
  // The list covers the whole test. The first opening filled entries 0 to 3, so the second begins
  // at index 4.
  const std::vector<std::string> secondOpening(m_services.shownDialogs().begin() + 4,
                                               m_services.shownDialogs().end());
  EXPECT_EQ(secondOpening, (std::vector<std::string>{"frm_Msg_ClickToStart",
                                                     "frm_Msg_ClickToStart3", "frm_Setup"}));
}

TEST_F(StartupTest, NoVolumeNoticeFollowsTradingSetupUnlessTheVolumePanelIsOff) {
  hideStartTips();
  const fs::path pair = copySample("EURUSD-Jun-2012.tv1", "Data");
  startWith(pair);
  EXPECT_EQ(m_services.shownDialogs(), (std::vector<std::string>{"frm_Setup", "frm_Msg_NoVolume"}));

  // Trading Setup switched the volume panel off and saved it.
  program().Setup.DisableVolumePanel = 1;
  // The setting is now in the record and in the file, so the next opening finds it in either
  // place.
  WriteSetupFile(program().Setup);
  m_services.answerNextFileDialog(pair);
  mainWindow().mnuFileOpen_Click();
  // The list keeps growing, so its last entry decides: a notice would have come after frm_Setup.
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_Setup");
  // Rules out the other reason for a missing notice, an instrument that has volume.
  EXPECT_FALSE(program().Instrument.HasVolume);
}

TEST_F(StartupTest, AnInstrumentWithVolumeShowsNoNotice) {
  hideStartTips();
  startWith(copySample("CL-May-2012.tv1", "Data"));
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_Setup"});
}

TEST_F(StartupTest, TheChosenFolderIsRememberedWhenTradingSetupIsCancelled) {
  hideStartTips();
  const fs::path sample = copySample("ES-Jun-2012.tv1", "Elsewhere");
  // Cancelling Trading Setup must not undo the folder, which is expected both on disk and in
  // memory.
  m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
  startWith(sample);
  EXPECT_EQ(setupOnDisk().LastDataFolder, sample.parent_path().string());
  EXPECT_EQ(program().Setup.LastDataFolder, sample.parent_path().string());

  // The next dialog starts there.
  m_services.answerNextFileDialog(std::nullopt);
  mainWindow().mnuFileOpen_Click();
  EXPECT_EQ(m_services.fileDialogs().back().initialFolder, sample.parent_path());
}

TEST_F(StartupTest, FileOpenOfAnUnusableFileKeepsTheSessionAsItWas) {
  hideStartTips();
  startWith(copySample("ES-Jun-2012.tv1", "Data"));
  const QString caption = mainWindow().windowTitle();
  const int minutes = program().Market.MinuteCount;
  // Kept as a pointer to prove that the very same window survives, not a rebuilt one that looks
  // alike.
  QMdiSubWindow* panel = mainWindow().ControlPanel();

  // Two ways to be unusable: this copy has complete data under an unknown symbol, the next a known
  // symbol with its data cut to 20000 bytes.
  const fs::path unknown = copySample("CL-May-2012.tv1", "Data", "QQ-May-2012.tv1");
  const fs::path truncated = copySample("CL-May-2012.tv1", "Data", "CL-Jun-2012.tv1");
  fs::resize_file(truncated, 20000);
  for (const fs::path& file : {unknown, truncated, fs::path()}) {
    if (file.empty()) {
      m_services.answerNextFileDialog(std::nullopt);  // cancelled
    } else {
      m_services.answerNextFileDialog(file);
    }
    mainWindow().mnuFileOpen_Click();
    EXPECT_EQ(program().Instrument.Symbol, "ES") << file;
    EXPECT_EQ(mainWindow().windowTitle(), caption) << file;
    EXPECT_EQ(program().Market.MinuteCount, minutes) << file;
    EXPECT_TRUE(mainWindow().MenuItem("mnuExport")->isEnabled()) << file;
    EXPECT_EQ(mainWindow().ControlPanel(), panel) << file;
  }
  // Three attempts, two messages: both files are reported, the cancel is silent.
  EXPECT_EQ(m_services.messages().size(), 2u);
}

TEST_F(StartupTest, ASecondOpeningReusesTheSessionWindowsAndRestoresTheSavedLayout) {
  hideStartTips();
  const fs::path sample = copySample("ES-Jun-2012.tv1", "Data");
  startWith(sample);
  frm_control_panel* panel = mainWindow().ControlPanel();
  // The layout as a Stop saved it.
  program().Setup.ControlPanelTop = 1500;
  // The position is changed in memory and not written by the test, so the panel has to be placed
  // from the record that the program holds.
  program().Setup.ControlPanelLeft = 3000;

  m_services.answerNextFileDialog(sample);
  mainWindow().mnuFileOpen_Click();
  EXPECT_EQ(mainWindow().ControlPanel(), panel);
  EXPECT_EQ(mainWindow().ClientArea()->subWindowList().size(), 5);
  // File > Open asks for the saved layout, which this run (not a first one) uses.
  EXPECT_EQ(SubWindowPlace(panel).Top(), 1500);
  EXPECT_EQ(SubWindowPlace(panel).Left(), 3000);
}

TEST_F(StartupTest, TheControlPanelOffersTheStartDatesOfTheOpenedData) {
  hideStartTips();
  startWith(copySample("ES-Jun-2012.tv1", "Data"));
  frm_control_panel* panel = mainWindow().ControlPanel();
  // Computed from the market just loaded, so the test checks that the picker received the dates
  // without fixing any of them.
  const PlayableDates expected = ComputePlayableDates(program().Market);
  const auto qDate = [](const platform::CalendarDate& d) { return QDate(d.year, d.month, d.day); };
  auto* picker = panel->findChild<QDateEdit*>("DTPicker1");
  EXPECT_EQ(picker->date(), qDate(expected.DefaultPlayDate));
  EXPECT_EQ(picker->minimumDate(), qDate(expected.FirstPlayableDate));
  EXPECT_EQ(picker->maximumDate(), qDate(expected.LastPlayableDate));
  // Qt counts Monday as 1 and Sunday as 7, so the two bounds together mean a weekday.
  EXPECT_GE(picker->date().dayOfWeek(), Qt::Monday);
  EXPECT_LE(picker->date().dayOfWeek(), Qt::Friday);
  // No trading before Play.
  EXPECT_FALSE(mainWindow().Quote()->findChild<QPushButton*>("CommandBUY")->isEnabled());
}

TEST_F(StartupTest, AnErrorWhilePreparingTellsTheStepReachedAndEnds) {
  hideStartTips();
  // The hook throws in the middle of preparing the session, after the file has been chosen.
  shellHooks().ResetSession = [] { throw std::runtime_error("Out of memory"); };
  m_services.answerNextFileDialog(copySample("ES-Jun-2012.tv1", "Data"));
  EXPECT_THROW(Main(), ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 3u);
  EXPECT_EQ(m_services.messages()[0].text, "Out of memory");
  // The 9 appended to the table's text is the step that had been reached when the hook threw.
  EXPECT_EQ(m_services.messages()[1].text, Lexo_RTString(1238) + "9");
  EXPECT_EQ(m_services.messages()[2].text, ErrorLocationText("14564"));
}

TEST_F(StartupTest, AFailedFirstRunResetIsToldInFixedWords) {
  // Makes this a first run, which has to replace the log. A non-empty directory at the log's path
  // then defeats that.
  platform::writeFileAtomically(folder() / "ini.tmp", "");
  // A log that cannot be replaced.
  fs::create_directories(folder() / "LogFile.txt" / "locked");
  // No file dialog answer is queued, as the reset fails before a file is asked for.
  EXPECT_THROW(Main(), ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  // Fixed words: the language table may not be there yet.
  EXPECT_EQ(m_services.messages()[1].text,
            "Error in module no: 14578, Please report  to " + globalMessages().SupportSuffix);
}

}  // namespace
}  // namespace kesto
