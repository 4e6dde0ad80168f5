/*
 * Fills the table of procedures that the shell calls, some with working routines and some with
 * simple dialogs built on one shared class. shellHooks() hands out a single table by reference, so
 * an entry replaced by one caller is what later callers get. The routines look up the main window
 * and its children at each call and cope with their absence, so the table can be built before any
 * window exists. Modal dialogs live on the stack until ShowModal returns, while modeless ones are
 * allocated and delete themselves on closing.
 */
#include "simulator/shell/session_hooks.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/services/services.h"
#include "simulator/replay/session_control.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "simulator/shell/error_report.h"
#include "simulator/shell/frm_chart.h"
#include "simulator/shell/language_table.h"
#include "simulator/shell/main_window.h"
#include "simulator/shell/modal_form.h"
#include "simulator/shell/setup_file.h"
#include "simulator/shell/shell_state.h"
#include "simulator/shell/window_routines.h"
#include "simulator/trading/frm_setup.h"
#include "simulator/trading/frm_stats.h"

namespace kesto {

namespace {

constexpr int kTextOk = 364;
constexpr int kTextCancel = 366;
constexpr int kTextHelp = 368;

QString text(int number, const char* fallback) {
  // The fallback is used only when the table gives an empty text.
  const std::string t = Lexo_RTString(number);
  return t.empty() ? QString::fromLatin1(fallback) : QString::fromStdString(t);
}

// A dialog that stands in for one of a later part: its caption, OK and Cancel,
// and, when it edits settings, the setup file read at load and written on OK.
class StandInDialog : public ModalForm {
public:
  // Builds the whole dialog in code. A helpTopic of 0 means no Help button, as for About; Export
  // Data passes 5215 and gets one.
  StandInDialog(const char* formName, const QString& caption, bool editsSetup, int helpTopic = 0)
      : ModalForm(formName, MainWindowWidget()), m_editsSetup(editsSetup) {
    setWindowTitle(caption);
    // Read before the dialog is shown, so that OK writes back what the file held at opening rather
    // than older settings in memory.
    if (m_editsSetup) ReadSetupFile(program().Setup, program().Startup.DataFolder);
    auto* layout = new QVBoxLayout(this);
    m_body = new QLabel(this);
    // Object names let a widget be found by name through Qt, so changing one can break such a
    // lookup without a compile error.
    m_body->setObjectName("Label1");
    m_body->setWordWrap(true);
    layout->addWidget(m_body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(text(kTextOk, "OK"), this);
    ok->setObjectName("CommandOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(text(kTextCancel, "Cancel"), this);
    cancel->setObjectName("CommandCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The lambda goes through the virtual OnOK, so an override in a derived class runs as well.
    // With the dialog as context, the connection ends when the dialog is destroyed.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    if (helpTopic != 0) {
      auto* help = new QPushButton(text(kTextHelp, "Help"), this);
      help->setObjectName("CommandHelp");
      buttons->addWidget(help);
      // The topic is captured by value because the constructor's parameter is gone by the time the
      // button is clicked.
      connect(help, &QPushButton::clicked, this, [helpTopic] { ShowHelpTopic(helpTopic); });
    }
    layout->addLayout(buttons);
    CentreOnScreen(*this, 6000, 2400);
    KeepOnTop(this);
  }

  void SetBody(const QString& body) { m_body->setText(body); }

protected:
  void OnOK() override {
    // Written before the dialog closes, so the file is up to date once the caller of ShowModal
    // goes on.
    if (m_editsSetup) WriteSetupFile(program().Setup);
    closeWith(platform::kAnswerOk);
  }

private:
  bool m_editsSetup;
  // Owned by the dialog as its Qt parent; stays blank unless SetBody is called.
  QLabel* m_body = nullptr;
};

void runStandIn(const char* formName, const QString& caption, bool editsSetup, int helpTopic = 0) {
  StandInDialog dialog(formName, caption, editsSetup, helpTopic);
  ShowModal(dialog);
}

// The session reset of the control panel, for newly opened data; the panel's own
// window state with it when the panel is loaded.
void resetSession() {
  frm_main* window = MainWindow();
  // Without a window or a loaded panel an empty ReplayHooks is passed, so the program's session
  // state is still reset and only the panel's part is left out.
  frm_control_panel* panel = window != nullptr ? window->ControlPanel() : nullptr;
  ResetSession(program(), panel != nullptr ? panel->Engine().hooks() : ReplayHooks{});
}

void initControlPanelDates() {
  // Set before the panel prepares its dates, and set even when no panel is loaded.
  program().Session.TradingReserve = 2;
  if (frm_main* window = MainWindow()) {
    if (frm_control_panel* panel = window->ControlPanel()) panel->InitControlPanelDates();
  }
}

void showTradingSetup() {
  // ProgramEnded is caught ahead of the general handler so that the program's own end passes on
  // and is not reported as an error under code 1033.
  try {
    frm_main* window = MainWindow();
    ShowTradingSetupDialog(MainWindowWidget(), window ? window->Quote() : nullptr,
                           window ? window->Stats() : nullptr);
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), "1033");
  }
}

void updateAccountDisplays() {
  frm_main* window = MainWindow();
  // Called even without a main window; both window pointers are then null.
  UpdateAccountDisplays(program(), window ? window->Stats() : nullptr,
                        window ? window->Quote() : nullptr);
}

void showOrderTicketStandIn(const std::string& quantity) {
  StandInDialog dialog("frm_Order_Types", "Order Ticket", false);
  dialog.SetBody(QString::fromStdString(quantity));
  ShowModal(dialog);
}

void showOrderDeleteStandIn() {
  // Modeless: the replay goes on while it is open.
  auto* dialog = new StandInDialog("frm_Order_Delete", "Delete Order", false);
  // The function returns while the dialog is still open and keeps no pointer to it, so Qt has to
  // delete it on closing. Each call opens a further dialog.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  dialog->show();
}

void showChartSettingsStandIn(ChartSettingsDialog which) {
  // Each case fixes the form name, the caption's text number and the help topic, such as 584 and
  // 5320 for the scale and grid. All three edit the setup, so OK writes the setup file. A new
  // enumerator needs its own case here, or choosing it opens nothing.
  switch (which) {
    case ChartSettingsDialog::PriceStyles:
      runStandIn("frm_SetPriceStyleParameters", text(582, "Price Styles"), true, 5310);
      break;
    case ChartSettingsDialog::ScaleAndGrid:
      runStandIn("frm_SetChartScaleAndGrid", text(584, "Scale And Grid"), true, 5320);
      break;
    case ChartSettingsDialog::ChartColors:
      runStandIn("frm_SetChartColors", text(586, "Chart Colors"), true, 5330);
      break;
  }
}

void showFaqStandIn() {
  // Modeless: it stays open beside the session.
  auto* dialog = new StandInDialog("frm_Msg_FAQ", "FAQ", false);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(false);
  dialog->show();
}

void showDataDownloadStandIn() {
  StandInDialog dialog("frm_Msg_DataDownload",
                       QString::fromStdString(program().Startup.DataDownloadCaption), false);
  // The address is only displayed as text in the dialog's body; nothing is fetched here.
  dialog.SetBody(QString::fromStdString(program().Startup.DataDownloadUrl));
  ShowModal(dialog);
}

// Help through the chart control of the hidden helper window.
void showHelp(const std::filesystem::path& helpFile, int topic) {
  frm_Chart* helper = ChartHelperWindow();
  // Thrown rather than ignored, so the caller has to be ready for an exception when the helper
  // window does not exist.
  if (helper == nullptr) throw std::runtime_error("The help viewer is not available.");
  helper->ShowHelp(helpFile, topic);
}

}  // namespace

ShellHooks StandInShellHooks() {
  ShellHooks hooks;
  hooks.ResetSession = resetSession;
  hooks.InitControlPanelDates = initControlPanelDates;
  hooks.ShowTradingSetup = showTradingSetup;
  hooks.UpdateAccountDisplays = updateAccountDisplays;
  hooks.ShowOrderTicket = showOrderTicketStandIn;
  hooks.ShowOrderDelete = showOrderDeleteStandIn;
  hooks.ShowExport = [] { runStandIn("frm_DoExport", text(458, "Export Data"), false, 5215); };
  hooks.ShowDataDownload = showDataDownloadStandIn;
  hooks.ShowFaq = showFaqStandIn;
  hooks.ShowAbout = [] { runStandIn("frm_Msg_About", text(606, "About"), false); };
  hooks.ShowChartSettings = showChartSettingsStandIn;
  hooks.ShowHelp = showHelp;
  return hooks;
}

ShellHooks& shellHooks() {
  // Built once, at the first call. A test that swaps an entry must put it back, because the change
  // lasts until the process ends.
  static ShellHooks hooks = StandInShellHooks();
  return hooks;
}

}  // namespace kesto
