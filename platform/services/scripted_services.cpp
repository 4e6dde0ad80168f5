/*
 * Stands in for the user and the system with scripted answers. The boxes and dialogs record their
 * request first, then take the front of their own queue, or a fixed fallback when it is empty. The
 * test's callbacks run between recording and answering, so they can still queue the answer to the
 * call in progress.
 */
#include "platform/services/scripted_services.h"

#include <stdexcept>

namespace platform {

// The mask drops the icon and default button bits: kMbYesNo + kMbQuestion is 36, masked to 4,
// which answers kAnswerYes.
int firstButtonAnswer(int style) {
  switch (style & kMbButtonMask) {
    case kMbAbortRetryIgnore: return kAnswerAbort;
    case kMbYesNoCancel:
    case kMbYesNo: return kAnswerYes;
    case kMbRetryCancel: return kAnswerRetry;
    default: return kAnswerOk;
  }
}

int ScriptedServices::messageBox(const std::string& text, int style, const std::string& title) {
  m_messages.push_back({text, style, title});
  // The action gets a reference into m_messages, so it must not use it after clearing the messages
  // or showing another box.
  if (m_messageAction) m_messageAction(m_messages.back());
  if (m_answers.empty()) return firstButtonAnswer(style);
  const int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

void ScriptedServices::endProgram(int exitCode) { throw ProgramEnded(exitCode); }

// Returns at once. setClock moves only the clock: after setClock(1000), sleepMs(50) leaves the
// clock at 1050 and adds 50 to the time slept.
void ScriptedServices::sleepMs(int milliseconds) {
  m_clockMs += milliseconds;
  m_sleptMs += milliseconds;
}

void ScriptedServices::processEvents() {
  ++m_pumpCount;
  if (m_pumpAction) m_pumpAction(m_pumpCount);
}

double ScriptedServices::random() { return nextRandom(m_randomState); }

std::optional<std::filesystem::path> ScriptedServices::openFileDialog(
    const FileDialogRequest& request) {
  m_fileDialogs.push_back(request);
  // A queued nothing also cancels, but it uses up its place in the queue.
  if (m_fileChoices.empty()) return std::nullopt;
  std::optional<std::filesystem::path> choice = std::move(m_fileChoices.front());
  m_fileChoices.pop_front();
  return choice;
}

std::optional<std::int32_t> ScriptedServices::colorDialog(std::int32_t startBgr) {
  m_colorDialogs.push_back(startBgr);
  if (m_colorPicks.empty()) return std::nullopt;
  const std::optional<std::int32_t> pick = m_colorPicks.front();
  m_colorPicks.pop_front();
  return pick;
}

std::optional<std::filesystem::path> ScriptedServices::saveFileDialog(
    const SaveFileDialogRequest& request) {
  m_saveDialogs.push_back(request);
  if (m_saveChoices.empty()) return std::nullopt;
  std::optional<std::filesystem::path> choice = std::move(m_saveChoices.front());
  m_saveChoices.pop_front();
  return choice;
}

std::optional<std::string> ScriptedServices::inputBox(const InputBoxRequest& request) {
  m_inputBoxes.push_back(request);
  if (m_inputAnswers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(m_inputAnswers.front());
  m_inputAnswers.pop_front();
  return answer;
}

bool ScriptedServices::openUrl(const std::string& address) {
  m_openedUrls.push_back(address);
  return m_urlOpenerResult;
}

int ScriptedServices::runModalDialog(ModalDialog& dialog) {
  m_shownDialogs.push_back(dialog.dialogName());
  // The action may close the dialog itself; the script is still taken from the queue, so it does
  // not pass to the next dialog.
  if (m_dialogAction) m_dialogAction(dialog);
  DialogScript script;
  if (!m_dialogScripts.empty()) {
    script = std::move(m_dialogScripts.front());
    m_dialogScripts.pop_front();
  }
  // A script that names a control the dialog lacks is a mistake in the test.
  for (const auto& [name, checked] : script.checks) {
    // Once the dialog is closed the remaining steps are skipped, and their names are no longer
    // checked.
    if (!dialog.isClosed() && !dialog.setCheckBox(name, checked)) {
      throw std::logic_error(dialog.dialogName() + " has no check box " + name);
    }
  }
  for (const std::string& name : script.presses) {
    if (!dialog.isClosed() && !dialog.pressButton(name)) {
      throw std::logic_error(dialog.dialogName() + " has no button " + name);
    }
  }
  // A press may have closed the dialog with its own answer, so script.answer applies only while it
  // is open, and the result is read from the dialog.
  if (!dialog.isClosed()) dialog.finish(script.answer);
  return dialog.answer();
}

}  // namespace platform
