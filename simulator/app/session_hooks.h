// The program's own procedures behind the shell's hooks (simulator/seams/shell_hooks.h).
#pragma once

#include "simulator/seams/shell_hooks.h"

namespace kesto {

// The session reset, the control panel's dates, Trading Setup, the account displays, the
// order ticket, the Delete Order dialog, the export, the download box, the FAQ, About, the
// chart settings dialogs, Help (through the hidden helper window's chart control), the
// Daily SMA calculator and the control panel's replay hooks.
ShellHooks ProgramShellHooks();

}  // namespace kesto
