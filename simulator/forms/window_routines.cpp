#include "simulator/forms/window_routines.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVariant>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/services/help_viewer.h"
#include "platform/services/services.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace {

constexpr const char* kKeepOnTopLocation = "92";
constexpr int kTextHelpFileMissing = 1254;
constexpr const char* kHelpFileName = "ta.chm";
// The window's Close command identifier, as its system menu holds it.
constexpr const char* kCloseCommandProperty = "kestoCloseCommandId";

bool isWindow(const QWidget* widget) {
  return widget != nullptr && (widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget));
}

int closeCommandId(const QWidget* window) {
  const QVariant id = window->property(kCloseCommandProperty);
  return id.isValid() ? id.toInt() : kCloseCommandId;
}

bool isCloseAction(const QAction* action) {
  return action->shortcut() == QKeySequence(QKeySequence::Close) ||
         action->text().remove('&') == QStringLiteral("Close");
}

// Greys out or gives back the Close entry of the system menu and the frame's
// close button.
void showCloseCommand(QWidget* window, bool available) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->systemMenu()) {
    for (QAction* action : sub->systemMenu()->actions()) {
      if (isCloseAction(action)) action->setEnabled(available);
    }
  }
  const bool wasVisible = window->isVisible();
  // The other buttons of the title bar stay as the window has them.
  Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // A child window's title bar draws its close button with the system menu.
  flags.setFlag(Qt::WindowCloseButtonHint, available);
  flags.setFlag(Qt::WindowSystemMenuHint, available);
  if (flags != window->windowFlags()) {
    window->setWindowFlags(flags);
    // A new set of flags hides a shown window until it is shown again.
    if (wasVisible) window->show();
  }
  window->update();
}

}  // namespace

void KeepOnTop(QWidget* window) {
  try {
    if (window == nullptr) return;
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (wasVisible) window->show();
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), kKeepOnTopLocation);
  }
}

int HideCloseButton(QWidget* window, bool restore) {
  if (!isWindow(window)) return kCloseButtonNotAWindow;
  // The command is looked up by its identifier: when it is already in the asked
  // state there is nothing to change.
  const int current = closeCommandId(window);
  if (current != (restore ? kGreyedCloseCommandId : kCloseCommandId)) return kCloseButtonDone;
  window->setProperty(kCloseCommandProperty, restore ? kCloseCommandId : kGreyedCloseCommandId);
  if (closeCommandId(window) == current) return kCloseButtonIdNotChanged;
  showCloseCommand(window, restore);
  return kCloseButtonDone;
}

bool IsCloseCommandGreyed(const QWidget* window) {
  return isWindow(window) && closeCommandId(window) == kGreyedCloseCommandId;
}

void ShowHelpTopic(int topic) {
  platform::Services& services = appServices();
  try {
    const std::optional<std::filesystem::path> path =
        platform::findHelpFile(kHelpFileName, services.programFolder());
    if (!path) {
      platform::tellHelpFileMissing(services, Lexo_RTString(kTextHelpFileMissing));
      return;
    }
    shellHooks().ShowHelp(*path, topic);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    services.messageBox(error.what(), platform::kMbOkOnly, "");
  }
}

}  // namespace kesto
