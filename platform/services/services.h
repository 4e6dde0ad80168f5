// The seam between the program and the world: message boxes, the program's end,
// its folder, the clock, sleeping, the event pump and the random source. The
// program runs on the Qt implementation; tests run on the scripted one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// Message box styles and answers, as the program's dialogs combine them:
// a button set, plus an icon, plus a default button.
enum MessageStyle : int {
  kMbOkOnly = 0,
  kMbOkCancel = 1,
  kMbAbortRetryIgnore = 2,
  kMbYesNoCancel = 3,
  kMbYesNo = 4,
  kMbRetryCancel = 5,
  kMbCritical = 16,
  kMbQuestion = 32,
  kMbExclamation = 48,
  kMbInformation = 64,
  kMbDefaultButton2 = 256,
  kMbDefaultButton3 = 512,
};
inline constexpr int kMbButtonMask = 0x0F;
inline constexpr int kMbIconMask = 0x70;

enum MessageAnswer : int {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerAbort = 3,
  kAnswerRetry = 4,
  kAnswerIgnore = 5,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

// Thrown by the scripted services when the program asks to end, so that a test
// can watch the end happen and go on.
struct ProgramEnded : std::runtime_error {
  explicit ProgramEnded(int code) : std::runtime_error("program ended"), exitCode(code) {}
  int exitCode;
};

// The random source's sequence: a 24-bit linear congruential generator, the same
// numbers for the same seed. Returns a number at least 0 and below 1.
inline double nextRandom(std::uint32_t& state) {
  state = (state * 1140671485u + 12820163u) & 0xFFFFFFu;
  return static_cast<double>(state) / 16777216.0;
}

// What the open dialog for a file is asked to show. `filter` pairs descriptions
// and patterns with "|" ("tv1 files(*.tv1)|*.tv1"); an empty `initialFolder`
// lets the platform choose where the dialog starts.
struct FileDialogRequest {
  std::string title;
  std::string filter;
  std::filesystem::path initialFolder;
};

// What the save dialog for a file is asked to show: as the open dialog, plus the
// file name it proposes.
struct SaveFileDialogRequest {
  std::string title;
  std::string filter;
  std::string proposedName;
  std::filesystem::path initialFolder;
};

// What an input box is asked to show: a prompt, a title (empty: the program's
// name) and the answer it proposes.
// The product's name, the title of message and input boxes that have none of their own.
inline constexpr char kProductName[] = "Tarvento";

struct InputBoxRequest {
  std::string prompt;
  std::string title;
  std::string defaultAnswer;
};

// A modal dialog of the program, as the services run it. The program builds the
// dialog (its load handler has run) and hands it to `runModalDialog`; on the real
// platform the dialog runs its own event loop, and a test script ticks its boxes
// and presses its buttons instead.
class ModalDialog {
public:
  virtual ~ModalDialog() = default;
  // The form's name ("frm_Msg_ClickToStart").
  virtual std::string dialogName() const = 0;
  // Shows the dialog and waits until it closes; returns the answer it closed with.
  virtual int execModal() = 0;
  // Ticks or clears the check box of that control name, or presses the button of
  // that name, as the user would; false when the dialog has no such control.
  virtual bool setCheckBox(const std::string& name, bool checked) = 0;
  virtual bool pressButton(const std::string& name) = 0;
  // Closes the dialog as its OK (kAnswerOk) or Cancel (kAnswerCancel) button
  // would, running that button's handler.
  virtual void finish(int answer) = 0;
  virtual bool isClosed() const = 0;
  // The answer the dialog closed with; 0 while it is open.
  virtual int answer() const = 0;
};

class Services {
public:
  virtual ~Services() = default;

  // Shows a modal message box; `text` and `title` are UTF-8. Returns the answer.
  virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;
  // Ends the program. Never returns.
  [[noreturn]] virtual void endProgram(int exitCode) = 0;
  // The folder of the program's executable, where its own files live.
  virtual std::filesystem::path programFolder() const = 0;
  // A monotonic clock in milliseconds.
  virtual std::int64_t monotonicMs() = 0;
  // The local time of day in whole seconds since midnight, 0 to 86399.
  virtual std::int32_t secondsSinceMidnight() { return 0; }
  virtual void sleepMs(int milliseconds) = 0;
  // Lets pending window messages run once.
  virtual void processEvents() = 0;
  // The next random number, at least 0 and below 1.
  virtual double random() = 0;

  // Shows the open dialog for one file; the chosen full path, or nothing when the
  // user cancels or the dialog cannot be shown.
  virtual std::optional<std::filesystem::path> openFileDialog(const FileDialogRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // Shows the save dialog for one file; the chosen full path, or nothing when the
  // user cancels or the dialog cannot be shown.
  virtual std::optional<std::filesystem::path> saveFileDialog(
      const SaveFileDialogRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // Shows an input box with one line of text; the text typed (possibly empty)
  // when the user presses OK, nothing on Cancel or when the box cannot be shown.
  virtual std::optional<std::string> inputBox(const InputBoxRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // Asks the desktop to open an address (a web page) in its own program; true
  // when it took the address.
  virtual bool openUrl(const std::string& address) {
    (void)address;
    return false;
  }
  // Runs a modal dialog until it closes; returns its answer.
  virtual int runModalDialog(ModalDialog& dialog) { return dialog.execModal(); }
  // Shows the colour dialog starting at `startBgr` (blue-green-red, red in the
  // low byte); the picked colour, or nothing when the user cancels.
  virtual std::optional<std::int32_t> colorDialog(std::int32_t startBgr) {
    (void)startBgr;
    return std::nullopt;
  }
};

}  // namespace platform
