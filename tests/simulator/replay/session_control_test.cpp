/*
 * Checks the functions that reset a session, pause it, and refuse an action unless it is paused.
 * They work on the shared Program and reach the windows through ReplayHooks, so the tests set the
 * state directly, put lambdas in the hooks and then look at both.
 */
#include "simulator/replay/session_control.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "simulator/files/language_table.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

class SessionControlTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }

  Program m_program;
  ReplayHooks m_hooks;
};

// Gives the fields values other than their fresh ones first, so that a field that was reset can be
// told from one that was kept.
TEST_F(SessionControlTest, ResetSessionMakesAFreshSessionAndKeepsSpeedAndPlayState) {
  SessionState& session = m_program.Session;
  session.IsPlaying = true;
  session.IsPaused = true;
  session.StopRequested = true;
  session.RewindRequested = true;
  session.BarStepMode = true;
  session.RealTimeMode = true;
  session.SpeedStep = 270;
  // Goes back to 0.4 although SpeedStep keeps its 270, so a caller that wants another pace has to
  // set it after ResetSession.
  session.PaceDelaySeconds = 1.0;
  session.FastForwardTarget = 500;
  session.ResumeTick = 44;
  session.ResumePassTick = 25;
  session.BlinkRequest = true;
  session.FastForwardProgressShown = true;
  session.TickCounter = 44;
  session.CurrentBid = 99.5;
  m_program.ClosingAllowed = true;
  TradeBook& book = m_program.Trades;
  // Survives the reset even though the order and trade tables are emptied; numbering from the
  // start again is up to the caller.
  book.OrderCounter = 7;
  book.pendingOrders.row(3).Contracts = 1;
  book.executedTrades.row(2).Contracts = 1;
  book.PendingFills.push_back({1, "Buy", 7});
  book.Account.NetPosition = -1;
  book.Account.ProfitLoss = Money::fromAmount(12.5);
  bool windowStateReset = false;
  m_hooks.resetWindowState = [&] { windowStateReset = true; };

  ResetSession(m_program, m_hooks);

  EXPECT_FALSE(session.RewindRequested);
  EXPECT_FALSE(session.BarStepMode);
  EXPECT_FALSE(session.BlinkRequest);
  EXPECT_FALSE(session.FastForwardProgressShown);
  EXPECT_EQ(session.FastForwardTarget, 0);
  EXPECT_EQ(session.ResumeTick, 0);
  EXPECT_EQ(session.PaceDelaySeconds, 0.4);
  EXPECT_EQ(session.GainColor, 0xC0FFC0);
  EXPECT_EQ(session.LossColor, 0xC0E0FF);
  EXPECT_FALSE(m_program.ClosingAllowed);
  EXPECT_FALSE(book.pendingOrders.row(3).isLive());
  EXPECT_FALSE(book.executedTrades.row(2).isLive());
  EXPECT_TRUE(book.PendingFills.empty());
  EXPECT_EQ(book.Account.NetPosition, 0);
  EXPECT_EQ(book.Account.ProfitLoss, Money{});
  EXPECT_TRUE(windowStateReset);
  // Left for Play and the speed options.
  EXPECT_TRUE(session.IsPlaying);
  EXPECT_TRUE(session.IsPaused);
  EXPECT_TRUE(session.StopRequested);
  EXPECT_TRUE(session.RealTimeMode);
  EXPECT_EQ(session.SpeedStep, 270);
  EXPECT_EQ(session.TickCounter, 44);
  EXPECT_EQ(session.CurrentBid, 99.5);
  EXPECT_EQ(book.OrderCounter, 7);
}

TEST_F(SessionControlTest, PauseSessionShowsThePauseAndPassesOverFailingSteps) {
  std::vector<std::string> lines;
  // The first step fails on purpose: the pause must still be set and the message line still
  // written, without an error message to the user.
  m_hooks.showPausedButtons = [] { throw std::runtime_error("no control panel"); };
  m_hooks.setMessageLine = [&](const std::string& text, bool visible) {
    if (visible) lines.push_back(text);
  };
  PauseSession(m_program, m_hooks);
  // A second pause is no toggle: the session stays paused and the message is shown again.
  PauseSession(m_program, m_hooks);
  EXPECT_TRUE(m_program.Session.IsPaused);
  EXPECT_EQ(lines, (std::vector<std::string>{kPausedMessage, kPausedMessage}));
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(SessionControlTest, RequirePauseAsksForTheHintUnlessPaused) {
  SessionState& session = m_program.Session;
  // While the session runs, the refusal also leaves a request for the blinking hint, with its
  // text, in the session.
  EXPECT_FALSE(RequirePause(m_program));
  EXPECT_TRUE(session.BlinkRequest);
  EXPECT_EQ(session.BlinkText, Lexo_RTString(kTextPressPauseHint));

  // Cleared so that the checks below show that a paused session raises no new hint.
  session.BlinkRequest = false;
  session.BlinkText.clear();
  session.IsPaused = true;
  EXPECT_TRUE(RequirePause(m_program));
  EXPECT_FALSE(session.BlinkRequest);
  EXPECT_EQ(session.BlinkText, "");
}

}  // namespace
}  // namespace kesto
