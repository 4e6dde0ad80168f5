// The control's one-shot timers, the text caret that timer 1 shows, and the
// message boxes the control shows on its own. A timer's work runs with no host
// call under way, so an error it meets is shown to the user here instead of
// being raised.
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "chartcontrol/control/control_window.h"
#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/model/chart_panel.h"
#include "platform/automation/dispatch.h"
#include "platform/widgets/qt_services.h"

namespace plotvane {

// The timers by id, each made on its first start.
class ControlTimers {
public:
  explicit ControlTimers(CPlotvaneCtrl& control) : m_control(control) {}
  ControlTimers(const ControlTimers&) = delete;
  ControlTimers& operator=(const ControlTimers&) = delete;
  // The control may go from inside a timer's own signal: the timers are stopped
  // at once and deleted once their signal is over.
  ~ControlTimers() {
    for (auto& [id, timer] : m_timers) {
      timer->stop();
      timer->disconnect();
      timer.release()->deleteLater();
    }
  }

  void start(int id, int milliseconds) {
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (timer == nullptr) {
      timer = std::make_unique<QTimer>();
      timer->setSingleShot(true);
      // Never early: the host counts on the delays (DialogCancel's second call).
      timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
        try {
          m_control.OnTimer(id);
        } catch (...) {
          // A timer's work never lets an error escape into the event loop.
        }
      });
    }
    timer->start(std::max(milliseconds, 0));
  }
  void stop(int id) {
    if (const auto found = m_timers.find(id); found != m_timers.end()) found->second->stop();
  }
  bool active(int id) const {
    const auto found = m_timers.find(id);
    return found != m_timers.end() && found->second->isActive();
  }

private:
  CPlotvaneCtrl& m_control;
  std::map<int, std::unique_ptr<QTimer>> m_timers;
};

namespace {

constexpr int kCaretTimer = 1;
constexpr int kCaretDelayMs = 200;

// Shows the window afresh where the caret is or was.
void presentCaret(QWidget* widget, int x, int y) {
  if (auto* window = dynamic_cast<ControlWindow*>(widget))
    window->present(QRect(x, y, CPlotvaneCtrl::kCaretWidth, CPlotvaneCtrl::kCaretHeight));
}

}  // namespace

void CPlotvaneCtrl::SetObjectTimer(const std::string& name, int timerId, int milliseconds) {
  m_interaction.NameTimerObject(name);
  if (m_timers == nullptr) m_timers = std::make_shared<ControlTimers>(*this);
  m_timers->stop(timerId);
  m_timers->start(timerId, milliseconds);
}

bool CPlotvaneCtrl::TimerPending(int timerId) const {
  return m_timers != nullptr && m_timers->active(timerId);
}

void CPlotvaneCtrl::ShowTextCaret(int x, int y) {
  if (m_interaction.m_caretVisible) {
    m_interaction.m_caretVisible = 0;
    presentCaret(m_window.data(), m_interaction.m_caretX, m_interaction.m_caretY);
  }
  m_interaction.m_caretX = x;
  m_interaction.m_caretY = y;
  if (m_timers == nullptr) m_timers = std::make_shared<ControlTimers>(*this);
  m_timers->stop(kCaretTimer);
  m_timers->start(kCaretTimer, kCaretDelayMs);
}

void CPlotvaneCtrl::HideTextCaret() {
  if (m_timers != nullptr) m_timers->stop(kCaretTimer);
  if (m_interaction.m_caretVisible) {
    m_interaction.m_caretVisible = 0;
    presentCaret(m_window.data(), m_interaction.m_caretX, m_interaction.m_caretY);
  }
  m_interaction.m_caretX = -1;
  m_interaction.m_caretY = -1;
}

void CPlotvaneCtrl::OnTimer(int timerId) {
  const KeepAlive alive(*this);
  const bool hover = timerId >= 600 && timerId <= 699;
  if (timerId != kCaretTimer && (timerId < 2 || timerId > 4) && !hover) return;
  if (m_timers != nullptr) m_timers->stop(timerId);
  if (timerId == kCaretTimer) {
    m_interaction.m_caretVisible = 1;
    presentCaret(m_window.data(), m_interaction.m_caretX, m_interaction.m_caretY);
    return;
  }
  if (hover) {
    // The name is the one given last, to whichever timer.
    for (int p = 0; p < kPanelCount && HasPanels(); ++p) {
      ChartPanel& panel = PanelAt(p);
      if (panel.m_visible) panel.OnTimer(m_interaction.timerObjectName, timerId);
    }
    return;
  }
  if (timerId == 4) {
    FireDialogCancel();
    return;
  }
  m_needsRecalc = timerId == 3 ? 1 : 0;
  try {
    UpdateChart(false);
  } catch (const platform::automation::AutomationError& error) {
    ShowErrorBox(error.what());
  }
}

platform::Services* CPlotvaneCtrl::DialogServices() const {
  if (m_messageServices != nullptr) return m_messageServices;
  return m_site != nullptr ? m_site->ambientServices() : nullptr;
}

platform::Services& CPlotvaneCtrl::ServicesInUse() {
  if (platform::Services* services = DialogServices()) return *services;
  if (m_ownServices == nullptr) m_ownServices = std::make_unique<platform::QtServices>();
  return *m_ownServices;
}

ChartDialogs CPlotvaneCtrl::Dialogs() { return {ServicesInUse(), m_window.data()}; }

int CPlotvaneCtrl::ShowMessageBox(const std::string& text, int style, const std::string& title) {
  return ServicesInUse().messageBox(text, style, title);
}

std::optional<std::int32_t> CPlotvaneCtrl::ChooseColor(std::int32_t initial) {
  return ServicesInUse().colorDialog(initial);
}

}  // namespace plotvane
