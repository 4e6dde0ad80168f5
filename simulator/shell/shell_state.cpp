#include "simulator/shell/shell_state.h"

#include "simulator/shared/program.h"
#include "simulator/shell/main_window.h"

namespace kesto {

ShellState::ShellState() = default;

ShellState::~ShellState() {
  // At the process's end the window system may already be gone: the main window
  // is left to the system rather than destroyed after it.
  (void)MainWindow.release();
}

ShellState& shellState() {
  static ShellState state;
  return state;
}

frm_main* MainWindow() { return shellState().MainWindow.get(); }

QWidget* MainWindowWidget() { return shellState().MainWindow.get(); }

void ResetShellState() {
  ShellState& state = shellState();
  if (state.MainWindow) {
    const bool closingAllowed = program().ClosingAllowed;
    program().ClosingAllowed = true;
    state.MainWindow.reset();
    program().ClosingAllowed = closingAllowed;
  }
  state.FirstRun = false;
  state.OpenCancelled = false;
  state.DataFilePath.clear();
  state.DataFileTitle.clear();
}

}  // namespace kesto
