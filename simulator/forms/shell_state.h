// The values of the program's start-up and session preparation: whether this is
// the first run after an installation, the market data file in use, and the main
// window, which lives from its creation to the program's end. The windows below
// the main window reach it here as a window only: the parent of their dialogs and
// the client area in which child windows open (the main window itself is
// `MainWindow()`, simulator/app/main_window.h).
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

class QMdiArea;
class QWidget;

namespace kesto {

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
  std::unique_ptr<QMainWindow> MainWindow;
};

ShellState& shellState();

// The main window as a parent, and its client area; null before CreateMainWindow.
QWidget* MainWindowWidget();
QMdiArea* MainWindowClientArea();

// Forgets every value and closes the main window with its child windows, as at
// the program's end.
void ResetShellState();

}  // namespace kesto
