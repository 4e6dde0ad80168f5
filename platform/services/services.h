// The seam between the program and the world: message boxes, the program's end,
// its folder, the clock, sleeping, the event pump and the random source. The
// program runs on the Qt implementation; tests run on the scripted one.
#pragma once

#include <cstdint>
#include <filesystem>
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
  virtual void sleepMs(int milliseconds) = 0;
  // Lets pending window messages run once.
  virtual void processEvents() = 0;
  // The next random number, at least 0 and below 1.
  virtual double random() = 0;
};

}  // namespace platform
