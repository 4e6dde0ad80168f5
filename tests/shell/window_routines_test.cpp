/*
 * Exercises the shell's window helpers: greying a window's Close command and giving it back,
 * keeping a window on top, and opening help topics. Messages raised on the way are collected in
 * m_services, and folder() is where the help file is looked for. Two help tests put a lambda in
 * the ShowHelp hook, while the last one leaves the hook alone and goes through a chart helper
 * window to a viewer process. A help call that cannot succeed is expected to leave one message and
 * return normally.
 */
#include "simulator/shell/window_routines.h"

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
#include <thread>

#include "platform/files/file_util.h"
#include "simulator/shared/program.h"
#include "simulator/shell/child_windows.h"
#include "simulator/shell/frm_chart.h"
#include "simulator/shell/language_table.h"
#include "simulator/shell/session_hooks.h"
#include "tests/support/registry_sandbox.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

class WindowRoutinesTest : public testing::ShellAppTest {};

bool closeEntryEnabled(QMdiSubWindow& window) {
  for (QAction* action : window.systemMenu()->actions()) {
    // The mnemonic mark is removed from a copy of the text, so "&Close" matches and the menu entry
    // keeps its own text.
    if (action->text().remove('&') == "Close") return action->isEnabled();
  }
  ADD_FAILURE() << "no Close entry";
  return true;
}

TEST_F(WindowRoutinesTest, HideCloseButtonGreysTheCommandOnceAndGivesItBack) {
  QMdiArea area;
  auto* window = new QMdiSubWindow;
  area.addSubWindow(window);

  EXPECT_EQ(HideCloseButton(window, false), kCloseButtonDone);
  EXPECT_TRUE(IsCloseCommandGreyed(window));
  // The same state is read through the query, the system menu and the window flags, so a change
  // that reaches only one of them fails here.
  EXPECT_FALSE(closeEntryEnabled(*window));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));

  // A second call finds no Close command left to grey and changes nothing.
  EXPECT_EQ(HideCloseButton(window, false), kCloseButtonDone);
  EXPECT_TRUE(IsCloseCommandGreyed(window));

  EXPECT_EQ(HideCloseButton(window, true), kCloseButtonDone);
  EXPECT_FALSE(IsCloseCommandGreyed(window));
  EXPECT_TRUE(closeEntryEnabled(*window));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(WindowRoutinesTest, HideCloseButtonRefusesWhatIsNotAWindow) {
  QDialog dialog;
  auto* button = new QPushButton(&dialog);
  EXPECT_EQ(HideCloseButton(nullptr, false), kCloseButtonNotAWindow);
  // The button is a real widget but sits inside the dialog, so this refusal cannot come from a
  // null check alone.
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

  // QPointer turns null when its object is destroyed, so the deletion can be checked without
  // touching a dangling pointer.
  QPointer<frm_quote> alive = quote;
  EXPECT_FALSE(quote->close());
  EXPECT_TRUE(quote->isVisible());

  program().ClosingAllowed = true;
  EXPECT_TRUE(quote->close());
  // The deletion is only posted by close() and no event loop runs here, so it is delivered by
  // hand; without this line the window would still exist at the next check.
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
  shellHooks().ShowHelp = [&](const std::filesystem::path&, int) { opened = true; };
  // No ta.chm was written to the folder, so the call must end in the message before it reaches the
  // hook.
  ShowHelpTopic(5010);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1254));
  EXPECT_FALSE(opened);
}

TEST_F(WindowRoutinesTest, HelpOpensTheProgramsHelpFileAtTheTopic) {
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
    throw std::runtime_error("the chart control cannot be created");
  };
  ShowHelpTopic(5010);
  // Exactly one message also proves that the successful call for topic 5080 added none.
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, "the chart control cannot be created");
}

// Help goes to the help viewer of the hidden helper window's chart control: a
// viewer program on the search path is started with the file and the topic.
TEST_F(WindowRoutinesTest, HelpReachesTheViewerThroughTheHiddenChartWindow) {
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  ShowHelpTopic(5310);  // no helper window installed yet: told, and the program goes on
  ASSERT_EQ(m_services.messages().size(), 1u);
  // Cleared so that the later check for no messages covers only the second attempt.
  m_services.clearMessages();

  testing::RegistrySandbox sandbox;
  std::filesystem::create_symlink(testing::plotvaneLibraryPath(), folder() / kChartControlLibrary);
  ASSERT_TRUE(RegisterChartControlIfNeeded(m_services));
  const std::filesystem::path viewerFolder = folder() / "viewer";
  std::filesystem::create_directory(viewerFolder);
  const std::filesystem::path shown = folder() / "shown.txt";
  const std::filesystem::path viewer = viewerFolder / "xchm";
  // The script writes to a ".part" file and renames it, so the polling loop below never sees
  // half-written output. It calls mv by its full path because PATH will hold only the viewer's
  // folder.
  std::ofstream(viewer) << "#!/bin/sh\nprintf '%s %s' \"$1\" \"$2\" > '" << shown.string()
                        << ".part' && /bin/mv '" << shown.string() << ".part' '" << shown.string()
                        << "'\n";
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", viewerFolder.c_str(), 1);

  frm_Chart helper;
  SetChartHelperWindow(&helper);
  ShowHelpTopic(5310);
  // The helper is a local, so its pointer is taken back before it goes out of scope.
  SetChartHelperWindow(nullptr);
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(helper.IsLoaded());
  // The viewer runs on its own: wait for what it wrote, a few seconds at most.
  for (int i = 0; i < 200 && !std::filesystem::exists(shown); ++i) {
    // 200 rounds of 50 ms give the viewer about 10 seconds before the comparison below fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(platform::readFileBytes(shown), (folder() / "ta.chm").string() + " 5310");
}

}  // namespace
}  // namespace kesto
