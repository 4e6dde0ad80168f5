// The kind of window the main window's children are: the five session windows
// (control panel, results, quote, today's trading activity, daily trade log) and
// the four chart windows. Each greys out its Close command when it loads, shows
// only the minimise and maximise buttons it was made with, and refuses to close
// unless the program itself closes it.
#pragma once

#include <QLabel>
#include <QMdiSubWindow>
#include <string>

#include "simulator/forms/window_layout.h"

class QMdiArea;

namespace kesto {

// The buttons a child window's title bar offers besides Close.
enum class TitleBarButtons { None, Minimize, Maximize, MinimizeMaximize };

class ChildWindow : public QMdiSubWindow {
public:
  // The form's name ("frm_quote"), its caption, its size when it loads and the
  // buttons of its title bar.
  ChildWindow(std::string formName, const QString& caption, int widthTwips, int heightTwips,
              TitleBarButtons buttons = TitleBarButtons::None);

  const std::string& FormName() const { return m_formName; }

  // Adds the window to the main window's client area, hidden, and runs its load
  // handler.
  void Load(QMdiArea& area);

protected:
  // The load handler, run once the language's texts are in place; the base greys
  // out the Close command, gives the title bar its buttons and widens the window
  // where its texts need it.
  virtual void OnLoad();
  // Asked before the window closes while the program does not allow closing;
  // the base refuses.
  virtual bool QueryUnload() { return false; }

  void closeEvent(QCloseEvent* event) override;
  // A minimised window's icon is brought above the other windows, so that no
  // window lying along the bottom hides it; a window without a maximise button
  // does not stay maximised.
  void changeEvent(QEvent* event) override;
  QWidget* Content() const { return m_content; }

private:
  void showTitleBarButtons();
  // Widens the window where a language's texts need more room than the design's.
  void widenToTexts();

  std::string m_formName;
  QWidget* m_content = nullptr;
  TitleBarButtons m_buttons;
};

// A child window as the layout routines see it, in twips. Moving or sizing a
// minimized or maximized window throws, as the window cannot take it; the layout
// brings such a window back to its normal state first.
class SubWindowPlace final : public LayoutWindow {
public:
  explicit SubWindowPlace(QMdiSubWindow* window) : m_window(window) {}
  std::int32_t Top() const override;
  std::int32_t Left() const override;
  std::int32_t Height() const override;
  std::int32_t Width() const override;
  void SetTop(std::int32_t twips) override;
  void SetLeft(std::int32_t twips) override;
  void SetHeight(std::int32_t twips) override;
  void SetWidth(std::int32_t twips) override;
  bool IsMinimized() const override;
  bool IsMaximized() const override;
  void Minimize() override;
  void ShowNormal() override;

private:
  void requireNormal() const;
  QMdiSubWindow* m_window = nullptr;
};

}  // namespace kesto
