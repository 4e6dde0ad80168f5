// Deterministic services for tests: message boxes answered from a script and
// recorded, a clock that moves only when the program sleeps, an event pump that
// runs the test's actions, a seeded random source and an end that throws.
#pragma once

#include <deque>
#include <functional>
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

  explicit ScriptedServices(std::filesystem::path folder = {}) : m_folder(std::move(folder)) {}

  // Queues the answer to the next message box; with none queued a box is answered
  // with its first button (OK, Abort, Yes or Retry).
  void answerNext(int answer) { m_answers.push_back(answer); }
  const std::vector<ShownMessage>& messages() const { return m_messages; }
  void clearMessages() { m_messages.clear(); }

  // Called with the number of the pump (1 for the first) each time events run.
  void onProcessEvents(std::function<void(int)> action) { m_pumpAction = std::move(action); }
  int pumpCount() const { return m_pumpCount; }

  void setProgramFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
  void setClock(std::int64_t ms) { m_clockMs = ms; }
  std::int64_t sleptMs() const { return m_sleptMs; }
  void seedRandom(std::uint32_t seed) { m_randomState = seed & 0xFFFFFF; }

  int messageBox(const std::string& text, int style, const std::string& title) override;
  [[noreturn]] void endProgram(int exitCode) override;
  std::filesystem::path programFolder() const override { return m_folder; }
  std::int64_t monotonicMs() override { return m_clockMs; }
  void sleepMs(int milliseconds) override;
  void processEvents() override;
  double random() override;

private:
  std::filesystem::path m_folder;
  std::deque<int> m_answers;
  std::vector<ShownMessage> m_messages;
  std::function<void(int)> m_pumpAction;
  int m_pumpCount = 0;
  std::int64_t m_clockMs = 0;
  std::int64_t m_sleptMs = 0;
  std::uint32_t m_randomState = 0x50000;
};

// The first button of a box's button set: the answer a plain Enter gives.
int firstButtonAnswer(int style);

}  // namespace platform
