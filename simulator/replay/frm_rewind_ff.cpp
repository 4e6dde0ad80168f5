/*
 * Builds the dialog, fills its lists from the session and hands the picked day, hour and minute to
 * the rewind code. The constructor lays out the controls, builds the day list and then the hour
 * and minute lists, which are refilled whenever the user picks another day. Nothing is parsed
 * here: OK passes the hour and minute on as text, with the day as a row number. The session's
 * rewind data is shared with the replay code and outlives the dialog.
 */
#include "simulator/replay/frm_rewind_ff.h"

#include <algorithm>

#include "platform/dates/julian_date.h"
#include "platform/text/locale_text.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/window_routines.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/shared/date_helpers.h"

namespace kesto {

namespace {

// In twips, 1440 to the inch. The rightmost controls end at 4380 (3080 + 1300 for the help
// button), which leaves the same 240 margin as on the left; widening a control means widening this
// too.
constexpr int kRewindFFWidthTwips = 4620;
constexpr int kRewindFFHeightTwips = 3180;
constexpr std::int32_t kRewindFFColor = BgrColor(192, 192, 255);
constexpr std::int32_t kRewindFFListColor = BgrColor(192, 255, 192);

// Without focus the box stays out of the tab order and serves as a plain display. The parent owns
// it, as it does the other controls made here.
QLineEdit* readOnlyText(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

// With `typed` set the user may enter a value that the list does not hold, so readers must take
// the text and not the index.
QComboBox* comboBox(QWidget* parent, const char* name, bool typed) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(typed);
  return box;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// Fills `list` with the numbers and selects `wanted` when it is among them;
// otherwise nothing is selected.
void fillNumbers(QComboBox* list, const std::vector<std::int32_t>& numbers, int wanted) {
  list->clear();
  for (const std::int32_t n : numbers) list->addItem(QString::number(n));
  const auto at = std::find(numbers.begin(), numbers.end(), wanted);
  // The -1 has to be set explicitly, because Qt makes the first item added to an empty box
  // current. With 9, 10, 11 in the list, a wanted 10 gives index 1 and a wanted 17 gives -1.
  list->setCurrentIndex(at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin()));
}

}  // namespace

frm_ContinuousTrading_RewFF::frm_ContinuousTrading_RewFF(Program& program, OrderEngine& engine,
                                                         QWidget* parent)
    : ModalForm("frm_ContinuousTrading_RewFF", parent), m_program(program), m_engine(engine) {
  setWindowTitle("REW/FF");
  m_currentTime = readOnlyText(this, "Text2");
  m_currentDate = readOnlyText(this, "TextCurrentDate");
  m_daysLabel = new QLabel(this);
  m_daysLabel->setObjectName("Label3");
  m_days = comboBox(this, "ComboRewFFDate", false);
  m_hoursLabel = new QLabel(this);
  m_hoursLabel->setObjectName("Label6");
  m_hours = comboBox(this, "ComboRewFFHr", true);
  m_minutesLabel = new QLabel(this);
  m_minutesLabel->setObjectName("Label9");
  m_minutes = comboBox(this, "ComboRewFFMin", true);
  m_ok = button(this, "CommandOK", "OK");
  m_ok->setDefault(true);
  m_cancel = button(this, "CommandCancel", "Cancel");
  m_help = button(this, "CommandHelp", "Help");
  SetBackColor(this, kRewindFFColor);
  for (QComboBox* list : {m_days, m_hours, m_minutes}) SetBackColor(list, kRewindFFListColor);

  PlaceTwips(m_currentTime, 240, 180, 1500, 285);
  PlaceTwips(m_currentDate, 1800, 180, 2580, 285);
  PlaceTwips(m_daysLabel, 240, 660, 1900, 240);
  PlaceTwips(m_days, 240, 900, 1900, 315);
  PlaceTwips(m_hoursLabel, 2280, 660, 1000, 240);
  PlaceTwips(m_hours, 2280, 900, 1000, 315);
  PlaceTwips(m_minutesLabel, 3420, 660, 960, 240);
  PlaceTwips(m_minutes, 3420, 900, 960, 315);
  PlaceTwips(m_ok, 240, 1800, 1300, 405);
  PlaceTwips(m_cancel, 1660, 1800, 1300, 405);
  PlaceTwips(m_help, 3080, 1800, 1300, 405);

  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopicRewFF); });
  // `activated` fires for the user's choices only, not for `setCurrentIndex`, so the constructor
  // has to fill the time lists itself.
  connect(m_days, qOverload<int>(&QComboBox::activated), this, [this] { FillRewFFTimeCombos(); });

  ApplyLanguageTexts();
  // The request stays as it is: a rewind already chosen and waiting for the
  // loop is not lost by a dialog that is then cancelled.
  m_days->clear();
  // Must run before the loop below, which reads the session's date list. `LastIndex` is inclusive:
  // 2 gives three rows, -1 none. Rows keep the order of `DateList`, so a row number can be used as
  // its index.
  BuildRewFFDateList(m_program);
  const RewindChoice& choice = m_program.Session.RewFF;
  for (std::int32_t i = 0; i <= choice.LastIndex; ++i) {
    m_days->addItem(QString::fromStdString(
        platform::formatShortDate(CalendarDateOf(choice.DateList[static_cast<std::size_t>(i)]))));
  }
  m_days->setCurrentIndex(m_days->count() > 0 ? 0 : -1);

  const platform::DateParts now = platform::JulianToDateParts(m_program.Session.CurrentTickTime);
  // The date box carries both date and time, with the minute padded to two digits, as in 9:05. A
  // time that is not valid leaves it empty.
  if (now.IsValid()) {
    m_currentDate->setText(QString::fromStdString(
        platform::formatShortDate({now.m_year, now.m_month, now.m_day}) + " " +
        std::to_string(now.m_hour) + ":" + (now.m_minute < 10 ? "0" : "") +
        std::to_string(now.m_minute)));
  }
  FillRewFFTimeCombos();
  CentreOnScreen(*this, kRewindFFWidthTwips, kRewindFFHeightTwips);
  KeepOnTop(this);
}

void frm_ContinuousTrading_RewFF::ApplyLanguageTexts() {
  // Each text is fetched under its own guard, and an empty one leaves the control as the
  // constructor made it, so the buttons keep their English captions.
  const auto apply = [](int number, auto&& set) {
    PassOverErrors([&] {
      const std::string text = Lexo_RTString(number);
      if (!text.empty()) set(QString::fromStdString(text));
    });
  };
  apply(kTextRewFFCaption, [this](const QString& t) { setWindowTitle(t); });
  apply(kTextRewFFCurrentTime, [this](const QString& t) { m_currentTime->setText(t); });
  apply(kTextRewFFTo, [this](const QString& t) { m_daysLabel->setText(t); });
  apply(kTextRewFFHour, [this](const QString& t) { m_hoursLabel->setText(t); });
  apply(kTextRewFFMinute, [this](const QString& t) { m_minutesLabel->setText(t); });
  apply(kTextRewFFOk, [this](const QString& t) { m_ok->setText(t); });
  apply(kTextRewFFCancel, [this](const QString& t) { m_cancel->setText(t); });
  apply(kTextRewFFHelp, [this](const QString& t) { m_help->setText(t); });
}

void frm_ContinuousTrading_RewFF::FillRewFFTimeCombos() {
  // An empty day list has current index -1, which becomes 0 here. The index goes into the session
  // as soon as a day is shown or picked, before OK.
  const std::int32_t dateIndex = std::max(0, m_days->currentIndex());
  m_program.Session.RewFF.DateIndex = dateIndex;
  const platform::DateParts now = platform::JulianToDateParts(m_program.Session.CurrentTickTime);
  // Only the hours depend on the day. Both lists are preset to the replay's current time,
  // replacing whatever was typed before; -1 stands for no valid time.
  fillNumbers(m_hours, RewFFHours(m_program, dateIndex), now.IsValid() ? now.m_hour : -1);
  fillNumbers(m_minutes, RewFFMinutes(), now.IsValid() ? now.m_minute : -1);
}

void frm_ContinuousTrading_RewFF::OnOK() {
  RewFFEntry entry;
  // The text is read because a typed hour or minute may have no row in the list.
  entry.HourText = m_hours->currentText().toStdString();
  entry.MinuteText = m_minutes->currentText().toStdString();
  entry.DateIndex = m_days->currentIndex();
  ConfirmRewFF(m_program, m_engine, entry);
  closeWith(platform::kAnswerOk);
}

bool AskRewFF(Program& program, OrderEngine& engine) {
  // The dialog lives only for this call; the confirmed choice reaches the caller through the
  // session, not through the dialog.
  frm_ContinuousTrading_RewFF dialog(program, engine, nullptr);
  return ShowModal(dialog) == platform::kAnswerOk;
}

}  // namespace kesto
