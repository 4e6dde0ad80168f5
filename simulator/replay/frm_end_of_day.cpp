#include "simulator/replay/frm_end_of_day.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "simulator/shared/app_services.h"
#include "simulator/shell/daily_trade_log.h"
#include "simulator/shell/error_report.h"
#include "simulator/shell/language_table.h"
#include "simulator/shell/setup_file.h"
#include "simulator/shell/shell_state.h"
#include "simulator/shell/window_routines.h"
#include "simulator/trading/error_guard.h"

namespace kesto {

namespace {

constexpr int kTextOk = 364;
constexpr int kWidthTwips = 6600;
constexpr int kHeightTwips = 4200;

// Language texts use two tildes for a line break.
QString languageText(int number, const char* fallback) {
  std::string text = Lexo_RTString(number);
  if (text.empty()) text = fallback;
  return QString::fromStdString(text).replace("~~", "\n");
}

QCheckBox* checkBox(QWidget* parent, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

frm_EODQs::frm_EODQs(Program& program, std::function<void()> resumeSession, QWidget* parent)
    : ModalForm("frm_EODQs", parent),
      m_program(program),
      m_resumeSession(std::move(resumeSession)) {
  setWindowTitle("Tarvento");
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(192, 192, 255));
  setPalette(colours);

  auto* layout = new QVBoxLayout(this);
  m_text1 = new QLabel(this);
  m_text1->setObjectName("Text1");
  m_text1->setWordWrap(true);
  layout->addWidget(m_text1);
  m_rewind = checkBox(this, "CheckRewindYN");
  m_saveChartConfig = checkBox(this, "CheckSaveChartConfig");
  m_closeTrades = checkBox(this, "CheckCloseTrades");
  m_saveTrades = checkBox(this, "CheckSaveTrades");
  for (QCheckBox* box : {m_rewind, m_saveChartConfig, m_closeTrades, m_saveTrades}) {
    layout->addWidget(box);
  }
  m_logLocation = new QLabel(this);
  m_logLocation->setObjectName("LogFileSaveLocation");
  m_logLocation->setWordWrap(true);
  m_logLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(m_logLocation);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_ok = new QPushButton(this);
  m_ok->setObjectName("CommandOK");
  m_ok->setDefault(true);
  auto* help = new QPushButton("Help", this);
  help->setObjectName("CommandHelp");
  buttons->addWidget(m_ok);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopicEndOfDay); });
  // Toggled rather than clicked, so that a box ticked by the program greys out
  // the others as a click would.
  connect(m_rewind, &QCheckBox::toggled, this, [this](bool rewind) {
    for (QCheckBox* box : {m_saveChartConfig, m_closeTrades, m_saveTrades}) {
      box->setEnabled(!rewind);
    }
  });

  ApplyLanguageTexts();
  HideCloseButton(this, false);
  WithErrorLocation("88341", [&] {
    const SetupRecord& setup = m_program.Setup;
    m_saveChartConfig->setChecked(setup.EodSaveChartConfigDefault != 0);
    m_saveTrades->setChecked(setup.EodSaveTradesDefault != 0);
    m_rewind->setChecked(false);
    m_closeTrades->setChecked(true);
    m_logLocation->setText(
        QString::fromStdString(DailyTradeLogPath(appServices().programFolder()).string()));
    // Trading the day again is not offered after a Stop.
    m_rewind->setEnabled(!m_program.Session.StopRequested);
    CentreOnScreen(*this, kWidthTwips, kHeightTwips);
    KeepOnTop(this);
  });
}

void frm_EODQs::ApplyLanguageTexts() {
  const auto apply = [](auto&& step) {
    try {
      step();
    } catch (const platform::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
    }
  };
  apply([&] { m_text1->setText(languageText(kTextEodIntro, "The day is about to end/ stop")); });
  apply([&] { m_rewind->setText(languageText(kTextEodRewind, "Rewind")); });
  apply(
      [&] { m_saveChartConfig->setText(languageText(kTextEodSaveChartConfig, "Save my chart")); });
  apply([&] { m_closeTrades->setText(languageText(kTextEodCloseTrades, "Close my trades")); });
  apply([&] { m_saveTrades->setText(languageText(kTextEodSaveTrades, "Save my trades")); });
  apply([&] { m_ok->setText(languageText(kTextOk, "OK")); });
}

void frm_EODQs::OnOK() {
  WithErrorLocation("12844", [&] {
    SessionState& session = m_program.Session;
    session.BarStepMode = false;
    if (m_resumeSession) m_resumeSession();
    SetupRecord& setup = m_program.Setup;
    setup.EodSaveChartConfigDefault = m_saveChartConfig->isChecked() ? 1 : 0;
    setup.EodSaveTradesDefault = m_saveTrades->isChecked() ? 1 : 0;
    // The answers are read from the boxes whether they are greyed out or not.
    session.EodRewind = m_rewind->isChecked();
    session.EodSaveChartConfig = m_saveChartConfig->isChecked();
    session.EodCloseTrades = m_closeTrades->isChecked();
    session.EodSaveTrades = m_saveTrades->isChecked();
    WriteSetupFile(setup);
    closeWith(platform::kAnswerOk);
  });
}

void AskEndOfDayQuestions(Program& program, const std::function<void()>& resumeSession) {
  frm_EODQs dialog(program, resumeSession, MainWindowWidget());
  ShowModal(dialog);
}

}  // namespace kesto
