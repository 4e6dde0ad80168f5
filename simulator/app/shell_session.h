// What the control panel's session reaches of the main window: its child windows,
// layout and menus, its chart windows and their templates and history, the quote,
// results and trading activity windows and the message line, as the tables the
// session and the replay call through.
#pragma once

#include "simulator/replay/session_control.h"
#include "simulator/replay/session_start.h"
#include "simulator/seams/replay_hooks.h"

namespace kesto {

// The shell's windows as a session needs them: the main window's child windows,
// layout and menus. The chart controls, their captions and templates and the
// history are the chart windows' to give.
SessionWindows ShellSessionWindows();

// The replay's hooks served by the main window's windows: the charts' price scales,
// records shown, templates, rewinding and history, the progress window, the account
// displays, the quote buttons and the message line.
ReplayHooks ShellReplayHooks();

}  // namespace kesto
