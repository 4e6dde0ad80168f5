/*
 * Checks the helpers that grey a window's Close command, keep it on top and open help, using real
 * Qt widgets and, for help, a real viewer process as well. Tests replace entries of shellHooks()
 * to catch a help request, and read m_services.messages() to learn what the user was told. The
 * second fixture starts the program on a sample and pauses a session before its test runs, so that
 * the chart windows are loaded. That test then collects child windows and dialogs by object name
 * and compares each one's flags with a table row.
 */
#include "simulator/forms/window_routines.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/app/frm_chart.h"
#include "simulator/app/main_window.h"
#include "simulator/app/market_data_export.h"
#include "simulator/app/startup.h"
#include "simulator/chart_windows/chart_settings_dialogs.h"
#include "simulator/chart_windows/daily_sma.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/child_window.h"
#include "simulator/forms/progress_window.h"
#include "simulator/forms/shell_state.h"
#include "simulator/messages/message_windows.h"
#include "simulator/replay/frm_end_of_day.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "simulator/trading/frm_order_delete.h"
#include "simulator/trading/frm_order_types.h"
#include "simulator/trading/frm_setup.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

class WindowRoutinesTest : public testing::ShellAppTest {};

// Qt keeps the mnemonic mark in an action's text, so "&Close" has to lose its '&' before it equals
// "Close". A menu with no such entry records a failure of its own, whatever the caller expects of
// the returned true.
bool closeEntryEnabled(QMdiSubWindow& window) {
  for (QAction* action : window.systemMenu()->actions()) {
    if (action->text().remove('&') == "Close") return action->isEnabled();
  }
  ADD_FAILURE() << "no Close entry";
  return true;
}

TEST_F(WindowRoutinesTest, HideCloseButtonGreysTheCommandOnceAndGivesItBack) {
  QMdiArea area;
  // The area takes ownership in addSubWindow, so the test doesn't delete the window itself.
  auto* window = new QMdiSubWindow;
  area.addSubWindow(window);

  EXPECT_EQ(HideCloseButton(window, false), kCloseButtonDone);
  EXPECT_TRUE(IsCloseCommandGreyed(window));
  EXPECT_FALSE(closeEntryEnabled(*window));
  // The title bar button and the menu entry are separate pieces of state: greying has to disable
  // the entry and also drop the window hint.
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));

  // A second call finds no Close command left to grey and changes nothing.
  EXPECT_EQ(HideCloseButton(window, false), kCloseButtonDone);
  EXPECT_TRUE(IsCloseCommandGreyed(window));

  // Greying isn't counted: a single restore undoes the two calls above.
  EXPECT_EQ(HideCloseButton(window, true), kCloseButtonDone);
  EXPECT_FALSE(IsCloseCommandGreyed(window));
  EXPECT_TRUE(closeEntryEnabled(*window));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(WindowRoutinesTest, HideCloseButtonRefusesWhatIsNotAWindow) {
  QDialog dialog;
  // A button is a widget but no window, so it gets the same refusal as a null pointer. The dialog
  // around it is accepted although it has no MDI system menu.
  auto* button = new QPushButton(&dialog);
  EXPECT_EQ(HideCloseButton(nullptr, false), kCloseButtonNotAWindow);
  EXPECT_EQ(HideCloseButton(button, false), kCloseButtonNotAWindow);
  EXPECT_EQ(HideCloseButton(&dialog, false), kCloseButtonDone);
  EXPECT_TRUE(IsCloseCommandGreyed(&dialog));
}

TEST_F(WindowRoutinesTest, ChildWindowRefusesToCloseUnlessTheProgramIsQuitting) {
  QMdiArea area;
  area.show();
  auto* quote = new frm_quote;
  quote->Load(area);
  EXPECT_TRUE(IsCloseCommandGreyed(quote));
  quote->show();

  // QPointer turns null when the object is destroyed, so the test can ask about the window after
  // its deletion without touching freed memory.
  QPointer<frm_quote> alive = quote;
  EXPECT_FALSE(quote->close());
  EXPECT_TRUE(quote->isVisible());

  // The same close() call is refused before this flag is set and accepted after it.
  program().ClosingAllowed = true;
  EXPECT_TRUE(quote->close());
  // A deletion put off with deleteLater waits for an event loop, and none runs here, so the
  // DeferredDelete events are delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST_F(WindowRoutinesTest, KeepOnTopMakesTheWindowTopmost) {
  QDialog dialog;
  KeepOnTop(&dialog);
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(WindowRoutinesTest, MissingHelpFileIsToldAndTheProgramGoesOn) {
  bool opened = false;
  // The hook only notes that it was reached. With no help file in the folder, the request has to
  // end in the message and never get this far.
  shellHooks().ShowHelp = [&](const std::filesystem::path&, int) { opened = true; };
  ShowHelpTopic(5010);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1254));
  EXPECT_FALSE(opened);
}

TEST_F(WindowRoutinesTest, HelpOpensTheProgramsHelpFileAtTheTopic) {
  // The file has to exist, or the request would stop at the message of the previous test. Its
  // content is arbitrary, since the replaced hook never opens it.
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  std::filesystem::path file;
  int topic = 0;
  shellHooks().ShowHelp = [&](const std::filesystem::path& f, int t) {
    file = f;
    topic = t;
  };
  ShowHelpTopic(5080);
  EXPECT_EQ(file, folder() / "ta.chm");
  EXPECT_EQ(topic, 5080);

  // A viewer that fails shows its description; the program goes on.
  shellHooks().ShowHelp = [](const std::filesystem::path&, int) {
    // The exception must not leave ShowHelpTopic: its what() text becomes the message, and the
    // call returns normally.
    throw std::runtime_error("the chart control cannot be created");
  };
  ShowHelpTopic(5010);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, "the chart control cannot be created");
}

// Help goes to the help viewer of the hidden helper window's chart control: a
// viewer program on the search path is started with the file and the topic.
TEST_F(WindowRoutinesTest, HelpReachesTheViewerThroughTheHiddenChartWindow) {
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  ShowHelpTopic(5310);  // no helper window installed yet: told, and the program goes on
  ASSERT_EQ(m_services.messages().size(), 1u);
  // Cleared so that the later check for no messages covers the second help request alone.
  m_services.clearMessages();

  // Lives until the end of the test, so both the registration and the later help request fall
  // within its lifetime.
  testing::RegistrySandbox sandbox;
  // The library has to be in the folder under the name kChartControlLibrary before the
  // registration below.
  std::filesystem::create_symlink(testing::plotvaneLibraryPath(), folder() / kChartControlLibrary);
  ASSERT_TRUE(RegisterChartControlIfNeeded(m_services));
  const std::filesystem::path viewerFolder = folder() / "viewer";
  std::filesystem::create_directory(viewerFolder);
  const std::filesystem::path shown = folder() / "shown.txt";
  const std::filesystem::path viewer = viewerFolder / "xchm";
  // The script writes to a ".part" file and then renames it, so the waiting loop never finds a
  // half-written shown.txt. It calls mv by its full path because the search path will hold nothing
  // but the viewer folder; printf is built into the shell.
  std::ofstream(viewer) << "#!/bin/sh\nprintf '%s %s' \"$1\" \"$2\" > '" << shown.string()
                        << ".part' && /bin/mv '" << shown.string() << ".part' '" << shown.string()
                        << "'\n";
  // Without the execute permission the script couldn't be started as a program.
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  // Copied into a string because the setenv call that follows may invalidate the pointer getenv
  // returned.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // The path is replaced, not extended, so a viewer installed on the machine can't be picked up in
  // place of the script.
  setenv("PATH", viewerFolder.c_str(), 1);

  // The helper is a local object, so the registered pointer is set back to null before the helper
  // goes out of scope.
  frm_Chart helper;
  SetChartHelperWindow(&helper);
  ShowHelpTopic(5310);
  SetChartHelperWindow(nullptr);
  // The environment belongs to the whole process, so the path is put back before any check is
  // made.
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(helper.IsLoaded());
  // The viewer runs on its own: wait for what it wrote, a few seconds at most.
  for (int i = 0; i < 200 && !std::filesystem::exists(shown); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The script joined its two arguments with a space: the full path of ta.chm, then 5310.
  EXPECT_EQ(platform::readFileBytes(shown), (folder() / "ta.chm").string() + " 5310");
}

// The buttons of each window's title bar, as the user finds them.
enum class Frame { Borderless, Caption };
// Greyed demands a greyed command and no close hint, Shown demands the opposite of both, and
// AsItIs leaves the close box unchecked.
enum class CloseBox { Greyed, Shown, AsItIs };

// One row of the table; the name in window is the widget's object name, by which it is looked up.
struct TitleBar {
  const char* window;
  Frame frame;
  bool minimize;
  bool maximize;
  CloseBox close;
};

// Whether a child window's system menu offers an entry ("Minimize").
bool systemMenuOffers(QWidget* window, const QString& entry) {
  // The cast gives null for a dialog, which then counts as offering nothing.
  auto* sub = qobject_cast<QMdiSubWindow*>(window);
  if (sub == nullptr || sub->systemMenu() == nullptr) return false;
  for (QAction* action : sub->systemMenu()->actions()) {
    // The first entry with the right text decides, and it must be both visible and enabled: a
    // hidden or a greyed entry isn't on offer.
    if (action->text().remove('&') == entry) return action->isVisible() && action->isEnabled();
  }
  return false;
}

// A failed assertion in SetUp keeps the test body from running, so the body can use the main
// window and chart 4 without checking them again.
class TitleBarButtonsTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    startOnSample("ES-Jun-2012.tv1");
    ASSERT_NE(MainWindow(), nullptr);
    // A session paused at its first tick: the chart windows are loaded.
    m_services.onProcessEvents([](int) {
      // The hook is active only while CommandPlay_Click runs, so the pause has to be pressed from
      // within that call. Once IsPaused is set, later rounds of event processing don't press it
      // again.
      if (program().Session.IsPlaying && !program().Session.IsPaused) {
        MainWindow()->ControlPanel()->CommandPause_Click();
      }
    });
    MainWindow()->ControlPanel()->CommandPlay_Click();
    // An empty function removes the hook, so events processed during the test itself press
    // nothing.
    m_services.onProcessEvents({});
    ASSERT_NE(MainWindow()->Chart(4), nullptr);
  }
};

// Every child window and dialog of the program, with the title bar that its kind
// of window has: the fixed windows (control panel, results, quote, progress,
// dialogs) can be neither minimised nor maximised, the two log windows only
// minimised, chart 1 only maximised and charts 2 to 4 both.
TEST_F(TitleBarButtonsTest, EveryWindowHasTheButtonsOfItsKind) {
  frm_main& main = *MainWindow();
  QWidget* owner = MainWindowWidget();
  // These three menu commands open the currency, stock and futures windows, which are later found
  // among the client area's child windows.
  main.mnuTradingCurrencies_Click();
  main.mnuTradingStocks_Click();
  main.mnuTradingFutures_Click();
  ChartWindows charts{};
  // Chart numbers start at 1 and array places at 0, so chart 1 goes to charts[0].
  for (int number = 1; number <= kChartCount; ++number) charts[number - 1] = main.Chart(number);

  // The progress window joins the main window's children as it loads.
  std::unique_ptr<ProgressReport> progress = LoadProgressWindow(program().Startup);
  // Belongs to the client area once added, so it isn't put among the dialogs kept below.
  auto* dailySma = new frm_Studies_DailySMA(main.Chart(4));
  main.ClientArea()->addSubWindow(dailySma);
  // Owns the dialogs, most of which also have a Qt parent. A widget takes itself off its parent
  // when it is destroyed, so the parent doesn't delete it a second time.
  std::vector<std::unique_ptr<QWidget>> dialogs;
  const auto keep = [&](QWidget* dialog) {
    dialogs.emplace_back(dialog);
    return dialog;
  };
  // The dialogs are built but never shown, so their flags must already be right after
  // construction. That is why empty callbacks are enough here.
  keep(new frm_EODQs(program(), [] {}, owner));
  keep(new frm_ContinuousTrading_RewFF(program(), main.ControlPanel()->Engine().orders(), owner));
  keep(new frm_Setup(owner, main.Quote(), main.Stats()));
  keep(new frm_Order_Types(owner));
  keep(new frm_Order_Delete([] { return nullptr; }, [] {}));
  keep(new frm_DoExport(owner));
  keep(new frm_SetChartScaleAndGrid(owner, charts));
  keep(new frm_SetPriceStyleParameters(owner, charts));
  keep(new frm_SetChartColors(owner, charts));
  // One class serves all three tips; each kind has an object name of its own and so its own row.
  for (StartTip tip : {StartTip::Intro, StartTip::GettingStarted, StartTip::NextStep}) {
    keep(new StartTipForm(tip, owner));
  }
  keep(new frm_Msg_NoVolume(owner));
  keep(new frm_Msg_General1(owner));
  keep(new frm_Msg_General2(owner));
  keep(new frm_Msg_About(owner));
  keep(new frm_Msg_FAQ(owner));
  keep(new frm_Msg_DataDownload(owner));

  // Keyed by object name, so names must be distinct: a later window with the same name would
  // replace the earlier one.
  std::map<std::string, QWidget*> windows;
  for (QMdiSubWindow* child : main.ClientArea()->subWindowList()) {
    windows[child->objectName().toStdString()] = child;
  }
  for (const auto& dialog : dialogs) windows[dialog->objectName().toStdString()] = dialog.get();

  constexpr bool no = false;
  constexpr bool yes = true;
  // The columns after the frame are minimise, maximise and close. The row of frm_chart1, for
  // example, reads no, yes, Greyed: a maximise button alone, with the Close command greyed.
  const TitleBar expected[] = {
      {"frm_control_panel", Frame::Caption, no, no, CloseBox::Greyed},
      {"frm_stats", Frame::Caption, no, no, CloseBox::Greyed},
      {"frm_quote", Frame::Caption, no, no, CloseBox::Greyed},
      {"frm_Trade_Log", Frame::Caption, yes, no, CloseBox::Greyed},
      {"frm_Trade_Log_Daily", Frame::Caption, yes, no, CloseBox::Greyed},
      {"frm_chart1", Frame::Caption, no, yes, CloseBox::Greyed},
      {"frm_chart2", Frame::Caption, yes, yes, CloseBox::Greyed},
      {"frm_chart3", Frame::Caption, yes, yes, CloseBox::Greyed},
      {"frm_chart4", Frame::Caption, yes, yes, CloseBox::Greyed},
      {"frm_OldDataLoad_ProgressBar", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_Studies_DailySMA", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_CurrencyTrading", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_StocksTrading", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_FuturesTrading", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_EODQs", Frame::Caption, no, no, CloseBox::Greyed},
      {"frm_ContinuousTrading_RewFF", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_Order_Types", Frame::Caption, no, no, CloseBox::Shown},
      {"frm_Order_Delete", Frame::Caption, no, no, CloseBox::Shown},
      {"frm_DoExport", Frame::Caption, no, no, CloseBox::AsItIs},
      {"frm_SetChartScaleAndGrid", Frame::Caption, no, no, CloseBox::Shown},
      {"frm_SetPriceStyleParameters", Frame::Caption, no, no, CloseBox::Shown},
      {"frm_SetChartColors", Frame::Caption, no, no, CloseBox::Shown},
      {"frm_Setup", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_ClickToStart", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_ClickToStart2", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_ClickToStart3", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_NoVolume", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_General1", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_General2", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_About", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_FAQ", Frame::Borderless, no, no, CloseBox::AsItIs},
      {"frm_Msg_DataDownload", Frame::Borderless, no, no, CloseBox::AsItIs},
  };
  // There are 32 rows, 14 for child windows and 18 for the dialogs kept above. Equal counts,
  // together with finding each row's name below, mean that no collected window lacks a row. A new
  // window therefore needs a row here as well.
  EXPECT_EQ(windows.size(), std::size(expected));
  for (const TitleBar& bar : expected) {
    // Adds the window's name to any failure in this round, since the checks below don't print it.
    SCOPED_TRACE(bar.window);
    const auto found = windows.find(bar.window);
    // Stops the test before the end iterator is used, so the rows after a missing window aren't
    // checked.
    ASSERT_NE(found, windows.end());
    QWidget* window = found->second;
    const Qt::WindowFlags flags = window->windowFlags();
    // Compared as equal values, so a frameless window in a Caption row fails just as a framed one
    // does in a Borderless row.
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), bar.frame == Frame::Borderless);
    const bool sub = qobject_cast<QMdiSubWindow*>(window) != nullptr;
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), bar.minimize);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), bar.maximize);
    if (sub) {
      // A child window's system menu offers what its title bar does.
      EXPECT_EQ(systemMenuOffers(window, "Minimize"), bar.minimize);
      EXPECT_EQ(systemMenuOffers(window, "Maximize"), bar.maximize);
    }
    if (bar.close == CloseBox::Greyed) {
      EXPECT_TRUE(IsCloseCommandGreyed(window));
      EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    } else if (bar.close == CloseBox::Shown) {
      EXPECT_FALSE(IsCloseCommandGreyed(window));
      EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    }
  }
}

}  // namespace
}  // namespace kesto
