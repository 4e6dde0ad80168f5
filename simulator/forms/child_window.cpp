/*
 * Gives the main window's child windows their shared behaviour and lets the layout code place them
 * in twips. A window is constructed first and then loaded into the client area, which runs its
 * load handler while it is hidden. From then on the event handlers decide whether it may close and
 * how it reacts to being minimised or maximised. SubWindowPlace wraps such a window without owning
 * it and converts units on each call.
 */
#include "simulator/forms/child_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/text_fitting.h"
#include "simulator/forms/window_routines.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"

namespace kesto {

ChildWindow::ChildWindow(std::string formName, const QString& caption, int widthTwips,
                         int heightTwips, TitleBarButtons buttons)
    : m_formName(std::move(formName)), m_content(new QWidget), m_buttons(buttons) {
  // Uses the member because the parameter has been moved from.
  setObjectName(QString::fromStdString(m_formName));
  // An accepted close deletes the object, so pointers to it must not be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(m_content);
  setWindowTitle(caption);
  resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void ChildWindow::Load(QMdiArea& area) {
  area.addSubWindow(this);
  hide();
  // Called here and not in the constructor, where a derived class's override would not run yet.
  OnLoad();
}

void ChildWindow::OnLoad() {
  HideCloseButton(this, false);
  showTitleBarButtons();
  widenToTexts();
}

void ChildWindow::widenToTexts() {
  const int needed = WidenControlsToTheirTexts(m_content);
  if (needed == 0) return;
  // The frame has a border on both sides: with texts needing 300 pixels and a border of 4, the
  // window must be at least 308 wide. It is only ever widened here.
  const int frame = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  if (needed + frame <= width()) return;
  // Equal limits mean a fixed width, which would hold back the resize below unless it is raised
  // first.
  if (minimumWidth() == maximumWidth()) setFixedWidth(needed + frame);
  resize(needed + frame, height());
}

void ChildWindow::showTitleBarButtons() {
  const bool minimize =
      m_buttons == TitleBarButtons::Minimize || m_buttons == TitleBarButtons::MinimizeMaximize;
  const bool maximize =
      m_buttons == TitleBarButtons::Maximize || m_buttons == TitleBarButtons::MinimizeMaximize;
  // CustomizeWindowHint switches off the default title bar hints, so the buttons follow the flags
  // set here.
  Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  flags.setFlag(Qt::WindowMinimizeButtonHint, minimize);
  flags.setFlag(Qt::WindowMaximizeButtonHint, maximize);
  if (flags == windowFlags()) return;
  const bool wasVisible = isVisible();
  setWindowFlags(flags);
  // A new set of flags hides a shown window until it is shown again.
  if (wasVisible) show();
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  // When the program allows closing, QueryUnload is not asked at all.
  if (program().ClosingAllowed || QueryUnload()) {
    QMdiSubWindow::closeEvent(event);
    return;
  }
  event->ignore();
}

void ChildWindow::changeEvent(QEvent* event) {
  QMdiSubWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) raise();
  // The client area maximises the window activated after a maximised one; a
  // window without a maximise button goes back to its own size (once the
  // activation is over, so that the size it had is the one restored).
  if (isMaximized() && !windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
    // Clearing the state raises this event again, but the window is then no longer maximised, so
    // it does not loop. With `this` as context, the queued call is dropped if the window is
    // deleted first.
    QMetaObject::invokeMethod(
        this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); },
        Qt::QueuedConnection);
  }
}

// Called by the four setters before they change anything; the getters work in any state.
void SubWindowPlace::requireNormal() const {
  if (m_window->isMinimized() || m_window->isMaximized()) {
    throw std::runtime_error("Can't move or size a minimized or maximized window");
  }
}

std::int32_t SubWindowPlace::Top() const { return PixelsToTwips(m_window->geometry().top()); }
std::int32_t SubWindowPlace::Left() const { return PixelsToTwips(m_window->geometry().left()); }
std::int32_t SubWindowPlace::Height() const { return PixelsToTwips(m_window->height()); }
std::int32_t SubWindowPlace::Width() const { return PixelsToTwips(m_window->width()); }

void SubWindowPlace::SetTop(std::int32_t twips) {
  requireNormal();
  m_window->move(m_window->x(), TwipsToPixels(twips));
}

void SubWindowPlace::SetLeft(std::int32_t twips) {
  requireNormal();
  m_window->move(TwipsToPixels(twips), m_window->y());
}

void SubWindowPlace::SetHeight(std::int32_t twips) {
  requireNormal();
  m_window->resize(m_window->width(), TwipsToPixels(twips));
}

void SubWindowPlace::SetWidth(std::int32_t twips) {
  requireNormal();
  m_window->resize(TwipsToPixels(twips), m_window->height());
}

bool SubWindowPlace::IsMinimized() const { return m_window->isMinimized(); }

bool SubWindowPlace::IsMaximized() const { return m_window->isMaximized(); }

// Also shows a hidden window, unlike ShowNormal.
void SubWindowPlace::Minimize() { m_window->showMinimized(); }

void SubWindowPlace::ShowNormal() {
  // Only the state changes: a hidden window stays hidden.
  m_window->setWindowState(m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

}  // namespace kesto
