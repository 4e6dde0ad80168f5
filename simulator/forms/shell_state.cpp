#include "simulator/forms/shell_state.h"

#include <QMdiArea>

#include "simulator/shared/program.h"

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

QWidget* MainWindowWidget() { return shellState().MainWindow.get(); }

QMdiArea* MainWindowClientArea() {
  QMainWindow* window = shellState().MainWindow.get();
  return window != nullptr ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
}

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
