/*
 * Asks the user what to do with chart settings and trades when a trading day ends or is stopped,
 * and whether to rewind. AskEndOfDayQuestions shows the dialog, and its OK handler resumes the
 * session, stores the answers in Program::Session and writes two of them to the setup file as the
 * next defaults. The caller reads the answers from the session, as no value is returned. The
 * captions are separate wrapped labels tied to their check boxes by object name and by an event
 * filter.
 */
#include "simulator/replay/frm_end_of_day.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "simulator/files/daily_trade_log.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_routines.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace {

// At 96 dots to the inch these twips make 440 by 280 pixels; the constructor lets the height grow
// if the texts need more.
constexpr int kEndOfDayWidthTwips = 6600;
constexpr int kEndOfDayHeightTwips = 4200;

// Language texts use two tildes for a line break.
QString linedCaption(int number, const char* fallback) {
  return LanguageCaption(number, fallback).replace("~~", "\n");
}

// A check box's caption written as a word-wrapped label beside it, since a
// caption may be wider than the dialog: the label greys out with its box, and a
// click on it ticks or clears the box as a click on the box itself would.
class WrappedCaption final : public QObject {
public:
  // The box is the parent of this object and deletes it, so no one else needs to keep the pointer.
  WrappedCaption(QCheckBox* box, QLabel* caption) : QObject(box), m_box(box), m_caption(caption) {
    box->installEventFilter(this);
    caption->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
    // value. The event is not consumed, and the box still handles it.
    if (watched == m_box && event->type() == QEvent::EnabledChange) {
      m_caption->setEnabled(m_box->isEnabled());
    } else if (watched == m_caption && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // click() makes the box emit toggled, so ticking Rewind by its caption greys out the other
      // boxes too. On a greyed box the click is swallowed.
      if (m_box->isEnabled()) m_box->click();
      return true;
    }
    return false;
  }

private:
  QCheckBox* m_box = nullptr;
  QLabel* m_caption = nullptr;
};

// checkBox names the label with this and setCaption finds it again, so a box's object name must
// not change in between.
QString captionName(const QCheckBox* box) { return box->objectName() + "Caption"; }

// The box itself carries no text; setCaption fills the label beside it later.
QCheckBox* checkBox(QWidget* parent, QVBoxLayout* layout, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  auto* caption = new QLabel(parent);
  caption->setObjectName(captionName(box));
  caption->setWordWrap(true);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  caption->setBuddy(box);
  new WrappedCaption(box, caption);
  auto* row = new QHBoxLayout;
  row->addWidget(box, 0, Qt::AlignTop);
  row->addWidget(caption, 1);
  layout->addLayout(row);
  return box;
}

void setCaption(QCheckBox* box, const QString& text) {
  // The label is looked up among the children of the box's parent and used without a test, so the
  // box must come from checkBox.
  QLabel* caption = box->parentWidget()->findChild<QLabel*>(captionName(box));
  caption->setText(text);
  // The box has no text of its own, so screen readers get the caption this way.
  box->setAccessibleName(text);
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
  m_rewind = checkBox(this, layout, "CheckRewindYN");
  m_saveChartConfig = checkBox(this, layout, "CheckSaveChartConfig");
  m_closeTrades = checkBox(this, layout, "CheckCloseTrades");
  m_saveTrades = checkBox(this, layout, "CheckSaveTrades");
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
    // Unticking Rewind enables the three boxes again. Their ticks are left as they were in both
    // directions.
    for (QCheckBox* box : {m_saveChartConfig, m_closeTrades, m_saveTrades}) {
      box->setEnabled(!rewind);
    }
  });

  // The texts must be in place before the height is measured further down.
  ApplyLanguageTexts();
  HideCloseButton(this, false);
  WithErrorLocation("88341", [&] {
    const SetupRecord& setup = m_program.Setup;
    // Two boxes start with the answers saved last time; Rewind starts clear and Close trades
    // ticked whatever was chosen before.
    m_saveChartConfig->setChecked(setup.EodSaveChartConfigDefault != 0);
    m_saveTrades->setChecked(setup.EodSaveTradesDefault != 0);
    m_rewind->setChecked(false);
    m_closeTrades->setChecked(true);
    m_logLocation->setText(
        QString::fromStdString(DailyTradeLogPath(appServices().programFolder()).string()));
    // Trading the day again is not offered after a Stop.
    m_rewind->setEnabled(!m_program.Session.StopRequested);
    CentreOnScreen(*this, kEndOfDayWidthTwips, kEndOfDayHeightTwips);
    // Captions too long for the dialog's height (in some languages) make it
    // taller rather than being cut.
    const int needed = layout->totalHeightForWidth(width());
    if (needed > height()) {
      // Moving up by half of the growth keeps the dialog centred: from 280 to 340 it goes up by
      // 30.
      move(x(), y() - (needed - height()) / 2);
      setFixedHeight(needed);
    }
    KeepOnTop(this);
  });
}

void frm_EODQs::ApplyLanguageTexts() {
  // Runs one text at a time, so that a failing one leaves its control as it was and the rest are
  // still set. ProgramEnded is passed on, since swallowing it would keep the program from ending.
  const auto apply = [](auto&& step) {
    try {
      step();
    } catch (const platform::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
    }
  };
  apply([&] { m_text1->setText(linedCaption(kTextEodIntro, "The day is about to end/ stop")); });
  apply([&] { setCaption(m_rewind, linedCaption(kTextEodRewind, "Rewind")); });
  apply([&] {
    setCaption(m_saveChartConfig, linedCaption(kTextEodSaveChartConfig, "Save my chart"));
  });
  apply([&] { setCaption(m_closeTrades, linedCaption(kTextEodCloseTrades, "Close my trades")); });
  apply([&] { setCaption(m_saveTrades, linedCaption(kTextEodSaveTrades, "Save my trades")); });
  apply([&] { m_ok->setText(linedCaption(kTextOk, "OK")); });
}

void frm_EODQs::OnOK() {
  WithErrorLocation("12844", [&] {
    SessionState& session = m_program.Session;
    session.BarStepMode = false;
    // The callback lifts the pause and resets the panel's buttons; it may be empty, and is then
    // skipped.
    if (m_resumeSession) m_resumeSession();
    SetupRecord& setup = m_program.Setup;
    // Only these two answers become defaults; those on rewinding and closing trades last for this
    // session alone.
    setup.EodSaveChartConfigDefault = m_saveChartConfig->isChecked() ? 1 : 0;
    setup.EodSaveTradesDefault = m_saveTrades->isChecked() ? 1 : 0;
    // The answers are read from the boxes whether they are greyed out or not.
    session.EodRewind = m_rewind->isChecked();
    session.EodSaveChartConfig = m_saveChartConfig->isChecked();
    session.EodCloseTrades = m_closeTrades->isChecked();
    session.EodSaveTrades = m_saveTrades->isChecked();
    // The file is written after the defaults are updated and before the dialog closes, so the next
    // day end starts from these answers.
    WriteSetupFile(setup);
    closeWith(platform::kAnswerOk);
  });
}

// The dialog lives on the stack and is gone on return, so the answers must be taken from the
// session, not from its boxes.
void AskEndOfDayQuestions(Program& program, const std::function<void()>& resumeSession) {
  frm_EODQs dialog(program, resumeSession, MainWindowWidget());
  ShowModal(dialog);
}

}  // namespace kesto
