// Deterministic services for tests: message boxes answered from a script and
// recorded, a clock that moves only when the program sleeps, an event pump that
// runs the test's actions, a seeded random source and an end that throws.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/services/services.h"

namespace platform {

class ScriptedServices : public Services {
public:
  struct ShownMessage {
    std::string text;
    int style = 0;
    std::string title;
  };

  // How the next modal dialog is answered: boxes ticked or cleared, then buttons
  // pressed (a press may close it), then, while it is still open, it is ended
  // with `answer` (OK or Cancel).
  struct DialogScript {
    std::vector<std::pair<std::string, bool>> checks;
    std::vector<std::string> presses;
    int answer = kAnswerOk;
  };

  explicit ScriptedServices(std::filesystem::path folder = {}) : m_folder(std::move(folder)) {}

  // Queues the answer to the next message box; with none queued a box is answered
  // with its first button (OK, Abort, Yes or Retry).
  void answerNext(int answer) { m_answers.push_back(answer); }
  const std::vector<ShownMessage>& messages() const { return m_messages; }
  void clearMessages() { m_messages.clear(); }

  // Called with each message box as it is shown, before it is answered.
  void onMessageBox(std::function<void(const ShownMessage&)> action) {
    m_messageAction = std::move(action);
  }

  // Called with the number of the pump (1 for the first) each time events run.
  void onProcessEvents(std::function<void(int)> action) { m_pumpAction = std::move(action); }
  int pumpCount() const { return m_pumpCount; }

  // Queues the choice of the next open dialog: a path, or nothing for Cancel.
  // With none queued the dialog is cancelled.
  void answerNextFileDialog(std::optional<std::filesystem::path> choice) {
    m_fileChoices.push_back(std::move(choice));
  }
  const std::vector<FileDialogRequest>& fileDialogs() const { return m_fileDialogs; }

  // Queues the pick of the next colour dialog: a colour, or nothing for Cancel.
  // With none queued the dialog is cancelled.
  void answerNextColorDialog(std::optional<std::int32_t> pick) { m_colorPicks.push_back(pick); }
  // The start colours of the colour dialogs shown so far, in order.
  const std::vector<std::int32_t>& colorDialogs() const { return m_colorDialogs; }

  // Queues the choice of the next save dialog: a path, or nothing for Cancel.
  // With none queued the dialog is cancelled.
  void answerNextSaveDialog(std::optional<std::filesystem::path> choice) {
    m_saveChoices.push_back(std::move(choice));
  }
  const std::vector<SaveFileDialogRequest>& saveDialogs() const { return m_saveDialogs; }

  // Queues the answer of the next input box: a text for OK, or nothing for
  // Cancel. With none queued the box is cancelled.
  void answerNextInputBox(std::optional<std::string> answer) {
    m_inputAnswers.push_back(std::move(answer));
  }
  const std::vector<InputBoxRequest>& inputBoxes() const { return m_inputBoxes; }

  // The addresses handed to the desktop so far, and what the desktop answers
  // (true unless set otherwise).
  const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
  void setUrlOpenerResult(bool opened) { m_urlOpenerResult = opened; }

  // Queues the script of the next modal dialog; with none queued a dialog is
  // ended with OK and nothing else changed.
  void scriptNextDialog(DialogScript script) { m_dialogScripts.push_back(std::move(script)); }
  // The names of the modal dialogs run so far, in order.
  const std::vector<std::string>& shownDialogs() const { return m_shownDialogs; }
  // Called with each modal dialog as it is run, before its script is applied.
  void onModalDialog(std::function<void(ModalDialog&)> action) {
    m_dialogAction = std::move(action);
  }

  void setProgramFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
  void setClock(std::int64_t ms) { m_clockMs = ms; }
  // The time of day the services report, in seconds since midnight (0 at first).
  void setTimeOfDay(std::int32_t seconds) { m_secondsOfDay = seconds; }
  std::int64_t sleptMs() const { return m_sleptMs; }
  void seedRandom(std::uint32_t seed) { m_randomState = seed & 0xFFFFFF; }

  int messageBox(const std::string& text, int style, const std::string& title) override;
  [[noreturn]] void endProgram(int exitCode) override;
  std::filesystem::path programFolder() const override { return m_folder; }
  std::int64_t monotonicMs() override { return m_clockMs; }
  std::int32_t secondsSinceMidnight() override { return m_secondsOfDay; }
  void sleepMs(int milliseconds) override;
  void processEvents() override;
  double random() override;
  std::optional<std::filesystem::path> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> saveFileDialog(
      const SaveFileDialogRequest& request) override;
  std::optional<std::string> inputBox(const InputBoxRequest& request) override;
  bool openUrl(const std::string& address) override;
  int runModalDialog(ModalDialog& dialog) override;
  std::optional<std::int32_t> colorDialog(std::int32_t startBgr) override;

private:
  std::filesystem::path m_folder;
  std::deque<int> m_answers;
  std::vector<ShownMessage> m_messages;
  std::function<void(int)> m_pumpAction;
  std::function<void(const ShownMessage&)> m_messageAction;
  int m_pumpCount = 0;
  std::int64_t m_clockMs = 0;
  std::int32_t m_secondsOfDay = 0;
  std::int64_t m_sleptMs = 0;
  std::uint32_t m_randomState = 0x50000;
  std::deque<std::optional<std::filesystem::path>> m_fileChoices;
  std::vector<FileDialogRequest> m_fileDialogs;
  std::deque<std::optional<std::int32_t>> m_colorPicks;
  std::vector<std::int32_t> m_colorDialogs;
  std::deque<std::optional<std::filesystem::path>> m_saveChoices;
  std::vector<SaveFileDialogRequest> m_saveDialogs;
  std::deque<std::optional<std::string>> m_inputAnswers;
  std::vector<InputBoxRequest> m_inputBoxes;
  std::vector<std::string> m_openedUrls;
  bool m_urlOpenerResult = true;
  std::deque<DialogScript> m_dialogScripts;
  std::vector<std::string> m_shownDialogs;
  std::function<void(ModalDialog&)> m_dialogAction;
};

// The first button of a box's button set: the answer a plain Enter gives.
int firstButtonAnswer(int style);

}  // namespace platform
