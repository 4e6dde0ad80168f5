#include "platform/services/scripted_services.h"

namespace platform {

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
  if (m_answers.empty()) return firstButtonAnswer(style);
  const int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

void ScriptedServices::endProgram(int exitCode) { throw ProgramEnded(exitCode); }

void ScriptedServices::sleepMs(int milliseconds) {
  m_clockMs += milliseconds;
  m_sleptMs += milliseconds;
}

void ScriptedServices::processEvents() {
  ++m_pumpCount;
  if (m_pumpAction) m_pumpAction(m_pumpCount);
}

double ScriptedServices::random() { return nextRandom(m_randomState); }

}  // namespace platform
