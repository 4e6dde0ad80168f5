// The services seam on Qt: real message boxes and file dialogs, the real clock
// and event loop.
#pragma once

#include <QElapsedTimer>

#include "platform/services/services.h"

namespace platform {

// Needs a QApplication, and its dialogs belong on the GUI thread. The calls that wait for the user
// run an event loop of their own, so other handlers may run before they return.
class QtServices : public Services {
public:
  QtServices();

  int messageBox(const std::string& text, int style, const std::string& title) override;
  [[noreturn]] void endProgram(int exitCode) override;
  std::filesystem::path programFolder() const override;
  // Counts from construction, so only the difference between two readings is meaningful.
  std::int64_t monotonicMs() override { return m_clock.elapsed(); }
  std::int32_t secondsSinceMidnight() override;
  void sleepMs(int milliseconds) override;
  void processEvents() override;
  double random() override;
  std::optional<std::filesystem::path> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::int32_t> colorDialog(std::int32_t startBgr) override;
  std::optional<std::filesystem::path> saveFileDialog(
      const SaveFileDialogRequest& request) override;
  std::optional<std::string> inputBox(const InputBoxRequest& request) override;
  bool openUrl(const std::string& address) override;

private:
  QElapsedTimer m_clock;
  // Set once by the constructor; random() works on it from then on.
  std::uint32_t m_randomState;
};

}  // namespace platform
