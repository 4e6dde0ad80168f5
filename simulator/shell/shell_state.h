// The values of the program's start-up and session preparation: whether this is
// the first run after an installation, the market data file in use, and the main
// window, which lives from its creation to the program's end.
#pragma once

#include <memory>
#include <string>

class QWidget;

namespace kesto {

class frm_main;

struct ShellState {
  ShellState();
  ~ShellState();

  // The first-run marker existed at this start.
  bool FirstRun = false;
  // The last open dialog was cancelled, failed or named a missing file.
  bool OpenCancelled = false;
  // Full path of the market data file in use, and its name without the folder.
  std::string DataFilePath;
  std::string DataFileTitle;
  std::unique_ptr<frm_main> MainWindow;
};

ShellState& shellState();

// The main window; null before CreateMainWindow. The second form is for windows
// that only need a parent.
frm_main* MainWindow();
QWidget* MainWindowWidget();

// Forgets every value and closes the main window with its child windows, as at
// the program's end.
void ResetShellState();

}  // namespace kesto
