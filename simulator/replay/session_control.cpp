#include "simulator/replay/session_control.h"

#include <exception>

#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"

namespace kesto {

void ResetSession(Program& program, const ReplayHooks& hooks) {
  WithErrorLocation("182", [&] {
    SessionState& session = program.Session;
    if (hooks.resetWindowState) hooks.resetWindowState();
    session.BarStepMode = false;
    session.FastForwardProgressShown = false;
    session.BlinkRequest = false;
    session.RewindRequested = false;
    session.RewFF.clearDays();
    session.LossColor = BgrColor(255, 224, 192);
    session.GainColor = BgrColor(192, 255, 192);
    session.FastForwardTarget = 0;
    program.ClosingAllowed = false;
    session.ResumeTick = 0;
    session.ResumePassTick = 0;
    session.ResumeTickFed = false;
    session.BookTick = 0;
    session.BookPassTick = 0;
    session.PaceDelaySeconds = 0.4;
    session.SessionStartingBalance.reset();

    TradeBook& book = program.Trades;
    book.Account.NetPosition = 0;
    book.Account.CommissionTotal = Money{};
    book.Account.ProfitLoss = Money{};
    book.pendingOrders.clear();
    book.executedTrades.clear();
    book.orderJournal.clear();
    // An execution still waiting from the last session (a request made while
    // paused before a Stop) must not fill in the new one.
    book.PendingFills.clear();
    // The list texts are shown together whenever either is rebuilt: the last
    // session's would come back with the new session's first order.
    book.PendingListText.clear();
    book.ExecutedListText.clear();
    // The trading activity window shows nothing of the last session.
    if (book.ListsRendered) book.ListsRendered(book);
  });
}

void PauseSession(Program& program, const ReplayHooks& hooks) {
  if (hooks.showPausedButtons) PassOverErrors(hooks.showPausedButtons);
  if (hooks.setMessageLine) PassOverErrors([&] { hooks.setMessageLine(kPausedMessage, true); });
  program.Session.IsPaused = true;
}

bool RequirePause(Program& program) {
  SessionState& session = program.Session;
  if (session.IsPaused) return true;
  session.BlinkText = Lexo_RTString(kTextPressPauseHint);
  session.BlinkRequest = true;
  return false;
}

bool CanStartReplay(const SessionState& session) { return !session.LoopActive; }

}  // namespace kesto
