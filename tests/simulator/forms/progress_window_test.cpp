/*
 * Checks the progress window in three settings: on its own, driven by a ProgressWindowReport, and
 * behind the hooks of the replay. The report owns the window and deletes it at its end, but it
 * must also survive the window going first. QPointer watches the window in the tests because it
 * turns null when the object is destroyed, where a plain pointer would dangle.
 */
#include "simulator/forms/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <memory>

#include "simulator/files/language_table.h"
#include "simulator/seams/replay_hooks.h"
#include "simulator/shared/setup_record.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

class ProgressWindowTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    testing::ensureQtApplication();
    useBundledLanguageFile();
    // A 1280 x 960 pixel screen.
    m_startup.ScreenWidth = 19200;
    m_startup.ScreenHeight = 14400;
  }

  StartupValues m_startup;
};

TEST_F(ProgressWindowTest, LoadsCentredOnTheScreenAboveTheOtherWindowsWithTheLoadingText) {
  frm_OldDataLoad_ProgressBar window(m_startup.ScreenWidth, m_startup.ScreenHeight);
  EXPECT_EQ(window.label1()->text().toStdString(), Lexo_RTString(426));
  EXPECT_EQ(window.windowTitle(), "Tarvento");
  EXPECT_EQ(window.x(), (1280 - window.width()) / 2);
  EXPECT_EQ(window.y(), (960 - window.height()) / 2);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window.label1()->palette().color(QPalette::WindowText), QColor(64, 64, 64));
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressWindowTest, TheReportDrivesTheWindowAndUnloadsIt) {
  auto* window = new frm_OldDataLoad_ProgressBar(m_startup.ScreenWidth, m_startup.ScreenHeight);
  QPointer<frm_OldDataLoad_ProgressBar> watched(window);
  {
    // The inner scope ends the report's life, and its destructor is what deletes the window
    // allocated above.
    ProgressWindowReport report(window);
    report.setCaption("Loading the history");
    report.setMax(75);
    report.setValue(50);
    report.show();
    EXPECT_EQ(window->label1()->text(), "Loading the history");
    EXPECT_EQ(window->ProgressBar1()->maximum(), 75);
    EXPECT_EQ(window->ProgressBar1()->value(), 50);
    EXPECT_TRUE(window->isVisible());
    // A value past the end holds the bar full rather than leaving it where it was.
    report.setValue(80);
    EXPECT_EQ(window->ProgressBar1()->value(), 75);
  }
  EXPECT_TRUE(watched.isNull());
}

TEST_F(ProgressWindowTest, AWindowGoneBeforeItsReportIsNoLongerTouched) {
  auto* window = new frm_OldDataLoad_ProgressBar(m_startup.ScreenWidth, m_startup.ScreenHeight);
  ProgressWindowReport report(window);
  delete window;
  report.setCaption("after");
  report.setMax(10);
  report.setValue(5);
  report.show();
  // The report notices the deletion and gives null, which is also why the calls above do nothing
  // and its own end does not delete the window twice.
  EXPECT_EQ(report.window(), nullptr);
}

TEST_F(ProgressWindowTest, ServesTheFastForwardProgressOfTheReplay) {
  ReplayHooks hooks;
  frm_OldDataLoad_ProgressBar* shown = nullptr;
  // The factory runs only when the window is asked for, so `shown` stays null until
  // showProgressWindow is called.
  ServeFastForwardProgress(hooks, [&] {
    auto report = LoadProgressWindow(m_startup);
    shown = static_cast<ProgressWindowReport&>(*report).window();
    return report;
  });
  ASSERT_TRUE(hooks.showProgressWindow && hooks.setProgressValue && hooks.closeProgressWindow);
  hooks.setProgressValue(5);  // before the window: nothing to do
  hooks.showProgressWindow("Fast forward");
  ASSERT_NE(shown, nullptr);
  QPointer<frm_OldDataLoad_ProgressBar> watched(shown);
  EXPECT_EQ(shown->label1()->text(), "Fast forward");
  EXPECT_EQ(shown->ProgressBar1()->maximum(), 100);
  EXPECT_TRUE(shown->isVisible());
  hooks.setProgressValue(40);
  EXPECT_EQ(shown->ProgressBar1()->value(), 40);
  hooks.closeProgressWindow();
  EXPECT_TRUE(watched.isNull());
  // Both hooks may still be called after the close; the window is gone by then, and a second close
  // must not delete it again.
  hooks.setProgressValue(60);
  hooks.closeProgressWindow();
}

}  // namespace
}  // namespace kesto
