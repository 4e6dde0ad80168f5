#include "simulator/shell/window_routines.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <filesystem>

#include "platform/files/file_util.h"
#include "simulator/shared/program.h"
#include "simulator/shell/child_windows.h"
#include "simulator/shell/language_table.h"
#include "simulator/shell/session_hooks.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

class WindowRoutinesTest : public testing::ShellAppTest {};

bool closeEntryEnabled(QMdiSubWindow& window) {
  for (QAction* action : window.systemMenu()->actions()) {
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

  QPointer<frm_quote> alive = quote;
  EXPECT_FALSE(quote->close());
  EXPECT_TRUE(quote->isVisible());

  program().ClosingAllowed = true;
  EXPECT_TRUE(quote->close());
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
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, "the chart control cannot be created");
}

TEST_F(WindowRoutinesTest, TheStandInHelpViewerNamesFileAndTopic) {
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  ShowHelpTopic(5310);
  ASSERT_EQ(m_services.messages().size(), 1u);
  const std::string& text = m_services.messages()[0].text;
  EXPECT_NE(text.find((folder() / "ta.chm").string()), std::string::npos) << text;
  EXPECT_NE(text.find("5310"), std::string::npos) << text;
}

}  // namespace
}  // namespace kesto
