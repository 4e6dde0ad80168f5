// The operations that set the session's state wholesale: a fresh session, a
// pause, and the guard that chart edits put in front of themselves.
#pragma once

#include "simulator/seams/replay_hooks.h"
#include "simulator/shared/program.h"

namespace kesto {

inline constexpr int kTextPressPauseHint = 1290;
inline constexpr const char* kPausedMessage = "Program paused, press cont.";

// The state of a fresh session, at every data open and every Play: no fast
// forward or rewind pending and no rewind day list, 0.4 s waits, empty order and
// trade tables and order journal standing before the first tick, no execution
// waiting, a flat account. The speed, the play flags, the clock, the quote and
// `OrderCounter` are left as they are.
void ResetSession(Program& program, const ReplayHooks& hooks);

// Pauses the replay and shows it on the control panel and the main window; a
// running loop returns at its next tick.
void PauseSession(Program& program, const ReplayHooks& hooks);

// True when the session is paused; otherwise asks the loop to blink the
// press-Pause hint and returns false.
bool RequirePause(Program& program);

// Whether Play, Continue, the green bar button or File > Open may start now: not
// while a replay loop still runs (for example in the wait after a confirmed Stop).
bool CanStartReplay(const SessionState& session);

}  // namespace kesto
