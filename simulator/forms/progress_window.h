// The small window that shows how far a long operation has come (loading the
// history bars, a fast forward): a label and a progress bar, in the middle of the
// screen and above the other child windows.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMdiArea;
class QProgressBar;

namespace kesto {

struct ReplayHooks;
struct StartupValues;

// What a long operation reports to; destroying it unloads the window.
class ProgressReport {
public:
  virtual ~ProgressReport() = default;
  virtual void setCaption(const std::string& text) = 0;
  virtual void setMax(int max) = 0;
  // Sets the bar and repaints it at once.
  virtual void setValue(int value) = 0;
  virtual void show() = 0;
};

// A report with no window behind it, for a program without a user interface.
class NoProgressReport final : public ProgressReport {
public:
  void setCaption(const std::string&) override {}
  void setMax(int) override {}
  void setValue(int) override {}
  void show() override {}
};

class frm_OldDataLoad_ProgressBar final : public QMdiSubWindow {
public:
  // Builds the window and runs its load handler: the label shows the loading
  // text, and the window is centred on a screen of the given size (twips) and
  // kept on top.
  frm_OldDataLoad_ProgressBar(std::int32_t screenWidthTwips, std::int32_t screenHeightTwips);

  QLabel* label1() const { return m_label; }
  QProgressBar* ProgressBar1() const { return m_bar; }

private:
  void Form_Load(std::int32_t screenWidthTwips, std::int32_t screenHeightTwips);
  void LanguageChange();

  QLabel* m_label = nullptr;
  QProgressBar* m_bar = nullptr;
};

// The window as a ProgressReport. A window the user closed, or that went with
// the main window, is simply no longer updated.
class ProgressWindowReport final : public ProgressReport {
public:
  explicit ProgressWindowReport(frm_OldDataLoad_ProgressBar* window) : m_window(window) {}
  ~ProgressWindowReport() override;

  void setCaption(const std::string& text) override;
  void setMax(int max) override;
  void setValue(int value) override;
  void show() override;

  frm_OldDataLoad_ProgressBar* window() const { return m_window.data(); }

private:
  QPointer<frm_OldDataLoad_ProgressBar> m_window;
};

// Loads the progress window into the client area of the main window (or on its
// own when there is none) and returns it as a report.
std::unique_ptr<ProgressReport> LoadProgressWindow(const StartupValues& startup);

// Serves the replay's fast-forward progress hooks (shown with its caption and a
// bar of 100, set, closed) with a window that `open` loads.
void ServeFastForwardProgress(ReplayHooks& hooks,
                              std::function<std::unique_ptr<ProgressReport>()> open);

}  // namespace kesto
