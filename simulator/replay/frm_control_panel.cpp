/*
 * Drives a replay session from one small window: the user picks a start date, starts, stops,
 * pauses or steps the replay, sets its speed and rewinds it. The click handlers steer the play
 * loop through flags in Program::Session, and the loop reaches back through ReplayHooks, whose
 * empty entries the constructor fills with the panel's own functions. Continue, the green bar
 * button and a rewind in a paused session call the loop inside their handlers, so other clicks can
 * arrive while it runs, and they call FinishExit last. Buttons that share a place are swapped by
 * moving one far below the visible panel.
 */
#include "simulator/replay/frm_control_panel.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "simulator/files/daily_trade_log.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/frm_support.h"
#include "simulator/forms/modal_form.h"
#include "simulator/forms/shell_state.h"
#include "simulator/forms/window_routines.h"
#include "simulator/messages/message_windows.h"
#include "simulator/replay/frm_end_of_day.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_control.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/date_helpers.h"

namespace kesto {

namespace {

// The size the panel loads with, in twips.
constexpr int kPanelWidth = 3600;
// A twip is 1/1440 inch, so 3600 by 4500 is 240 by 300 pixels at 96 dots to the inch; a button
// parked 2000 pixels down is well out of sight.
constexpr int kPanelHeight = 4500;

// These numbers select texts in the language table; the English string passed beside them to
// LanguageCaption is the fallback.
constexpr int kTextCaption = 376;
constexpr int kTextBarGrayTip = 378;
constexpr int kTextBarGreenTip = 380;
constexpr int kTextRealTimeTip = 382;
constexpr int kTextRewFFTip = 384;
constexpr int kTextFirstSpeedTip = 394;  // 394 to 402, two apart
constexpr int kTextContinue = 406;
constexpr int kTextDatePickerTip = 408;
constexpr int kTextBarLabel = 410;
constexpr int kTextRewFFLabel = 412;
constexpr int kTextDateLabel = 414;
constexpr int kTextStepReached = 1236;

// Places of the design, in pixels.
constexpr int kButtonRow = 82;
constexpr int kLabelRow = 64;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 40;
constexpr int kSpeedRow = 136;

// One row holds what SpeedOption_Click copies into the session for a speed, plus the button's
// object name, its caption and the location given to WithErrorLocation.
struct SpeedSetting {
  const char* name;
  const char* caption;
  bool realTime;
  std::int32_t step;
  double delaySeconds;
  const char* location;
};

// The rows must stay in the order of ReplaySpeed, because the enum value is the index here and in
// m_speeds. RT and 1X differ only in the realTime flag; from 2X on the delay stays at 0.4 and the
// step grows from 1 to 270.
constexpr std::array<SpeedSetting, 6> kSpeeds{{
    {"OptRT", "RT", true, 1, 1.0, "155"},
    {"Opt1X", "1X", false, 1, 1.0, "155"},
    {"Opt2X", "2X", false, 1, 0.4, "155"},
    {"Opt3X", "3X", false, 10, 0.4, "156"},
    {"Opt4X", "4X", false, 90, 0.4, "157"},
    {"Opt5X", "5X", false, 270, 0.4, "158"},
}};

// The parent widget owns the button, so nobody deletes it by hand.
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& picture, int left,
                           int top) {
  auto* button = new QPushButton(picture, parent);
  button->setObjectName(name);
  button->setGeometry(left, top, kButtonWidth, kButtonHeight);
  return button;
}

QLabel* panelLabel(QWidget* parent, const char* name, int left, int top, int width) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(left, top, width, 16);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

void moveTop(QWidget* widget, int top) { widget->move(widget->x(), top); }

QDate toQDate(const platform::CalendarDate& date) { return QDate(date.year, date.month, date.day); }

platform::CalendarDate fromQDate(const QDate& date) {
  return {date.year(), date.month(), date.day()};
}

// Weekday of an automation date, Sunday 1 to Saturday 7 (day 0 was a Saturday).
int weekdayOf(double automationDate) {
  // floor drops the time of day, for negative dates too, and the second "+ 7) % 7" lifts a
  // negative remainder. Day 1 gives 7 % 7 = 0, so 1, Sunday; day 0 gives 6, so 7, Saturday; day -8
  // gives -2, lifted to 5, so 6, Friday.
  const auto days = static_cast<std::int64_t>(std::floor(automationDate));
  return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

}  // namespace

PlayableDates ComputePlayableDates(const MarketData& market) {
  const double first = AutomationDayOf(market.LastYearFirstDay) + 2;
  const double last = AutomationDayOf(market.LastDay);
  // Data ending in the first days of a year would give a range that runs
  // backwards; it shrinks to the last day instead.
  const double from = std::min(first, last);
  const int weekday = weekdayOf(last);
  // A last day from Monday (2) to Friday (6) is offered as it is. A Saturday goes back three days
  // to Wednesday and a Sunday to Thursday.
  const double offered = weekday > 1 && weekday < 7 ? last : last - 3;
  // The clamp matters for short ranges: with a range from the 3rd to Saturday the 5th, three days
  // back is the 2nd, and the 3rd is offered. std::clamp needs from <= last, which the std::min
  // above ensures.
  return {CalendarDateOf(from), CalendarDateOf(last),
          CalendarDateOf(std::clamp(offered, from, last))};
}

// Days inside the range go to Qt's own drawing; the others get a flat disabled background and a
// grey number. The test uses the calendar's current limits, so it follows the picker's range.
void PlayableDaysCalendar::PaintDay(QPainter& painter, const QRect& rect, QDate date) const {
  if (date >= minimumDate() && date <= maximumDate()) {
    QCalendarWidget::paintCell(&painter, rect, date);
    return;
  }
  const QPen pen = painter.pen();
  painter.fillRect(rect, palette().color(QPalette::Disabled, QPalette::Window));
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(rect, Qt::AlignCenter, QString::number(date.day()));
  // The painter belongs to the caller, so its pen is put back for whatever is drawn next.
  painter.setPen(pen);
}

void PlayableDaysCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
  PaintDay(*painter, rect, date);
}

// The engine is built before the session control, which takes a reference to it; the member order
// in the class decides this, so keep m_engine declared before m_session.
frm_control_panel::frm_control_panel(Program& program, platform::Services& services,
                                     SessionWindows windows, ReplayHooks hooks)
    : ChildWindow("frm_control_panel", "Control Panel", kPanelWidth, kPanelHeight),
      m_program(program),
      m_services(services),
      m_engine(program, services, ChartSet{}, std::move(hooks)),
      m_session(program, services, m_engine, *this, std::move(windows)) {
  // Only hooks that the caller left empty are filled in, so a hook supplied from outside wins. The
  // lambdas hold this panel, which owns the engine that keeps them.
  ReplayHooks& served = m_engine.hooks();
  if (!served.showPausedButtons) served.showPausedButtons = [this] { showPausedButtons(); };
  if (!served.realTimeOptionSelected) {
    served.realTimeOptionSelected = [this] { return m_speeds[0]->isChecked(); };
  }
  if (!served.endOfDayQuestions) {
    // The dialog gets ResumeSession as a callback, so its OK button also ends a pause and restores
    // the button row.
    served.endOfDayQuestions = [this] {
      AskEndOfDayQuestions(m_program, [this] { ResumeSession(); });
    };
  }
  if (!served.resetWindowState) served.resetWindowState = [this] { resetWindowState(); };
  if (!served.rewindDialog) {
    served.rewindDialog = [this] { return AskRewFF(m_program, m_engine.orders()); };
  }
  // The colours must be set before build(), which paints the speed options with the normal one.
  m_speedNormalColour = QApplication::palette().color(QPalette::Active, QPalette::Button);
  m_speedHighlightColour = QColor(160, 160, 160);
  build();
  ApplyLanguageTexts();
  // This comes after the texts are applied, because the date, bar and rewind columns are measured
  // by the text their labels show.
  fitLabelsToTexts();
}

frm_control_panel::~frm_control_panel() = default;

void frm_control_panel::build() {
  QWidget* area = Content();
  area->setAutoFillBackground(true);
  QPalette colours = area->palette();
  colours.setColor(QPalette::Window, QColor(224, 224, 224));
  area->setPalette(colours);
  // The panel sees the mouse events of its free area through this filter; eventFilter turns them
  // into window drags.
  area->installEventFilter(this);

  m_dateLabel = panelLabel(area, "Label15", 12, 8, 150);
  m_datePicker = new QDateEdit(area);
  m_datePicker->setObjectName("DTPicker1");
  m_datePicker->setCalendarPopup(true);
  auto* calendar = new PlayableDaysCalendar(m_datePicker);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  m_datePicker->setCalendarWidget(calendar);
  m_datePicker->setGeometry(12, 26, 150, 24);

  // A parked button stays a visible widget but lies outside the panel: 82 + 2000 = 2082 pixels
  // down. Swapping two buttons therefore means moving them, not hiding them.
  const int parked = kButtonRow + kParkedOffset;
  m_startStop = panelLabel(area, "StartStop", 6, kLabelRow, kButtonWidth + 12);
  m_play = pictureButton(area, "CommandPlay", QString::fromUtf8("\u25B6"), 12, kButtonRow);
  m_stop = pictureButton(area, "CommandStop", QString::fromUtf8("\u25A0"), 12, parked);
  m_pauseCont = panelLabel(area, "PauseCont", 58, kLabelRow, kButtonWidth + 12);
  m_pause = pictureButton(area, "CommandPause", QString::fromUtf8("\u275A\u275A"), 64, kButtonRow);
  m_cont = pictureButton(area, "CommandCont", QString::fromUtf8("\u25B6\u25B6"), 64, parked);
  m_barLabel = panelLabel(area, "Label1", 110, kLabelRow, kButtonWidth + 12);
  m_barGray = pictureButton(area, "CommandBarGray", "", 116, kButtonRow);
  m_barGray->setStyleSheet("background-color: rgb(160, 160, 160);");
  m_barGreen = pictureButton(area, "CommandBarGreen", "", 116, parked);
  m_barGreen->setStyleSheet("background-color: rgb(0, 192, 0);");
  m_rewFFLabel = panelLabel(area, "Label3", 162, kLabelRow, kButtonWidth + 12);
  m_rewFF = pictureButton(area, "CommandRewFF", QString::fromUtf8("\u25C0\u25B6"), 168, kButtonRow);

  // The loop index is at once the table row, the slot in m_speeds and the ReplaySpeed value. The
  // options stand 36 pixels apart, so the sixth runs from 12 + 5 * 36 = 192 to 226.
  for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
    auto* option = new QPushButton(kSpeeds[i].caption, area);
    option->setObjectName(kSpeeds[i].name);
    option->setCheckable(true);
    option->setFont(FormFont("Arial", 8.25, true));
    option->setGeometry(12 + static_cast<int>(i) * 36, kSpeedRow, 34, 26);
    m_speeds[i] = option;
    const auto speed = static_cast<ReplaySpeed>(i);
    connect(option, &QPushButton::clicked, this, [this, speed] { SpeedOption_Click(speed); });
  }
  for (QPushButton* option : m_speeds) setSpeedColour(option, m_speedNormalColour);

  connect(m_play, &QPushButton::clicked, this, [this] { CommandPlay_Click(); });
  connect(m_stop, &QPushButton::clicked, this, [this] { CommandStop_Click(); });
  connect(m_pause, &QPushButton::clicked, this, [this] { CommandPause_Click(); });
  connect(m_cont, &QPushButton::clicked, this, [this] { CommandCont_Click(); });
  connect(m_barGray, &QPushButton::clicked, this, [this] { CommandBarGray_Click(); });
  connect(m_barGreen, &QPushButton::clicked, this, [this] { CommandBarGreen_Click(); });
  connect(m_rewFF, &QPushButton::clicked, this, [this] { CommandRewFF_Click(); });

  // The homes are the row places that the swapping functions move buttons back to. They are read
  // from Play, Pause and the gray bar button, which stand in the row at this point.
  m_playHome = m_play->pos();
  m_pauseHome = m_pause->pos();
  m_barHome = m_barGray->pos();
}

// Each text is set under its own PassOverErrors, so that trouble with one text does not keep the
// others from being set.
void frm_control_panel::ApplyLanguageTexts() {
  PassOverErrors([&] { setWindowTitle(LanguageCaption(kTextCaption, "Control Panel")); });
  PassOverErrors([&] { m_datePicker->setToolTip(LanguageCaption(kTextDatePickerTip, "")); });
  PassOverErrors([&] { m_dateLabel->setText(LanguageCaption(kTextDateLabel, "Select Date")); });
  PassOverErrors([&] { m_play->setToolTip(LanguageCaption(kTextStart, "Start")); });
  PassOverErrors([&] { m_stop->setToolTip(LanguageCaption(kTextStop, "Stop")); });
  PassOverErrors([&] { m_startStop->setText(LanguageCaption(kTextStart, "Start")); });
  PassOverErrors([&] { m_pause->setToolTip(LanguageCaption(kTextPause, "Pause")); });
  PassOverErrors([&] { m_cont->setToolTip(LanguageCaption(kTextContinue, "Continue")); });
  PassOverErrors([&] { m_pauseCont->setText(LanguageCaption(kTextPause, "Pause")); });
  PassOverErrors([&] { m_barGray->setToolTip(LanguageCaption(kTextBarGrayTip, "")); });
  PassOverErrors([&] { m_barGreen->setToolTip(LanguageCaption(kTextBarGreenTip, "")); });
  PassOverErrors([&] { m_barLabel->setText(LanguageCaption(kTextBarLabel, "Bar")); });
  PassOverErrors([&] { m_rewFF->setToolTip(LanguageCaption(kTextRewFFTip, "")); });
  PassOverErrors([&] { m_rewFFLabel->setText(LanguageCaption(kTextRewFFLabel, "RW/FF")); });
  PassOverErrors([&] { m_speeds[0]->setToolTip(LanguageCaption(kTextRealTimeTip, "")); });
  for (std::size_t i = 1; i < m_speeds.size(); ++i) {
    // The tips lie two numbers apart: option 1 takes 394 and option 5 takes 394 + 2 * 4 = 402.
    // Option 0 has its own number above.
    const int number = kTextFirstSpeedTip + 2 * static_cast<int>(i - 1);
    PassOverErrors([&] { m_speeds[i]->setToolTip(LanguageCaption(number, "")); });
  }
}

void frm_control_panel::fitLabelsToTexts() {
  // The width a label needs for the widest of the texts it shows in turn.
  const auto needed = [](const QLabel* label, const std::vector<QString>& texts) {
    int width = 0;
    for (const QString& text : texts) {
      width = std::max(width, label->fontMetrics().horizontalAdvance(text) + 4);
    }
    return width;
  };
  const int dateWidth = std::max(m_dateLabel->width(), needed(m_dateLabel, {m_dateLabel->text()}));
  m_dateLabel->resize(dateWidth, m_dateLabel->height());

  struct Column {
    QLabel* label;
    std::vector<QString> texts;
    std::vector<QPushButton*> buttons;
  };
  // Start/Stop and Pause/Continue are measured with both of their texts, since the label changes
  // during a session and is not fitted again then.
  const Column columns[] = {
      {m_startStop,
       {LanguageCaption(kTextStart, "Start"), LanguageCaption(kTextStop, "Stop")},
       {m_play, m_stop}},
      {m_pauseCont,
       {LanguageCaption(kTextPause, "Pause"), LanguageCaption(kTextPausedLabel, "Continue")},
       {m_pause, m_cont}},
      {m_barLabel, {m_barLabel->text()}, {m_barGray, m_barGreen}},
      {m_rewFFLabel, {m_rewFFLabel->text()}, {m_rewFF}},
  };
  // The design's columns: labels 12 wider than their buttons, 52 apart.
  constexpr int kDesignLabelWidth = kButtonWidth + 12;
  constexpr int kDesignPitch = 52;
  constexpr int kLabelGap = 10;
  const int margin = m_startStop->x();
  int left = margin;
  int right = m_dateLabel->x() + dateWidth;
  for (const Column& column : columns) {
    // With texts that fit, the design is kept: labels of 56 start at 6, 58, 110 and 162, and each
    // button stands (56 - 44) / 2 = 6 further in. If the first label needs 80, its buttons move to
    // 6 + 18 = 24 and the next column starts at 6 + 80 + 10 = 96.
    const int width = std::max(kDesignLabelWidth, needed(column.label, column.texts));
    column.label->setGeometry(left, column.label->y(), width, column.label->height());
    for (QPushButton* button : column.buttons) {
      // Only x changes, so a parked button stays parked while its column moves.
      button->move(left + (width - kButtonWidth) / 2, button->y());
    }
    right = std::max(right, left + width);
    // A text wider than the design's label keeps a gap to the next one.
    left += width > kDesignLabelWidth ? width + kLabelGap : kDesignPitch;
  }
  // The columns may have moved, so the homes are read again; with the old ones the next swap would
  // put a button back at its design place.
  m_playHome = m_play->pos();
  m_pauseHome = m_pause->pos();
  m_barHome = m_barGray->pos();

  const int frame = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  // The panel is only widened, never narrowed. The frame counts twice, for the left and right
  // borders of the subwindow.
  if (right + margin + frame > width()) resize(right + margin + frame, height());
}

void frm_control_panel::OnLoad() {
  WithErrorLocation("131", [&] {
    ApplyLanguageTexts();
    ChildWindow::OnLoad();
    // The homes are taken once more after the base class has loaded the window. Play, Pause and
    // the gray bar button must be in the row here, or a parked place would become the home.
    m_playHome = m_play->pos();
    m_pauseHome = m_pause->pos();
    m_barHome = m_barGray->pos();
  });
}

// Closing the panel means ending the program. While a session plays or is being prepared, a notice
// is shown and the close is refused.
bool frm_control_panel::QueryUnload() {
  if (m_program.Session.IsPlaying || m_session.Preparing()) {
    frm_Msg_General1 notice(MainWindowWidget());
    ShowModal(notice);
    return false;
  }
  // The layout is restored at the next start; the program ends without saving.
  m_program.Setup.RestoreLayout = -1;
  // No return follows in this bool function, so it relies on EndProgram not coming back.
  EndProgram(0);
}

bool frm_control_panel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Content()) return ChildWindow::eventFilter(watched, event);
  WithErrorLocation("132", [&] {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
          m_dragStart = press->globalPosition().toPoint();
          m_dragWindowStart = pos();
        }
        break;
      }
      case QEvent::MouseMove:
        // m_dragStart has a value only between a left press and the next release, so plain mouse
        // moves do nothing.
        if (m_dragStart) {
          const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
          // The new place is worked out from the start of the drag, not from the last move, so no
          // error adds up. A press at (500, 300) with the window at (40, 20) and the mouse now at
          // (530, 290) gives (70, 10).
          move(m_dragWindowStart + (now - *m_dragStart));
        }
        break;
      case QEvent::MouseButtonRelease: m_dragStart.reset(); break;
      default: break;
    }
  });
  // The event is passed on in any case; dragging does not consume it.
  return ChildWindow::eventFilter(watched, event);
}

// The colour is also kept as a property, so that SpeedOptionColour can read it back without
// parsing the style sheet.
void frm_control_panel::setSpeedColour(QPushButton* option, const QColor& colour) {
  option->setProperty("backColour", colour);
  option->setStyleSheet(QString("background-color: %1;").arg(colour.name()));
}

// at() throws std::out_of_range for a value outside the six speeds.
QPushButton* frm_control_panel::SpeedOption(ReplaySpeed speed) const {
  return m_speeds.at(static_cast<std::size_t>(speed));
}

QColor frm_control_panel::SpeedOptionColour(ReplaySpeed speed) const {
  return SpeedOption(speed)->property("backColour").value<QColor>();
}

void frm_control_panel::ClearSpeedColours() {
  WithErrorLocation("60", [&] {
    for (QPushButton* option : m_speeds) setSpeedColour(option, m_speedNormalColour);
  });
}

void frm_control_panel::SpeedOption_Click(ReplaySpeed speed) {
  const SpeedSetting& setting = kSpeeds.at(static_cast<std::size_t>(speed));
  WithErrorLocation(setting.location, [&] {
    QPushButton* option = SpeedOption(speed);
    // The options act as push buttons: the chosen speed shows by its colour only.
    option->setChecked(false);
    SessionState& session = m_program.Session;
    session.RealTimeMode = setting.realTime;
    session.SpeedStep = setting.step;
    session.PaceDelaySeconds = setting.delaySeconds;
    // All options are cleared first, so that exactly one is highlighted afterwards.
    ClearSpeedColours();
    setSpeedColour(option, m_speedHighlightColour);
  });
}

void frm_control_panel::ResetSpeed() {
  m_program.Session.SpeedStep = 1;
  m_program.Session.RealTimeMode = false;
  for (QPushButton* option : m_speeds) setSpeedColour(option, m_speedNormalColour);
  setSpeedColour(SpeedOption(ReplaySpeed::X2), m_speedHighlightColour);
  // The window callbacks are optional; one that is not set is skipped, here and in the functions
  // below.
  if (m_session.Windows().ClearZoomActive) m_session.Windows().ClearZoomActive();
}

// Only the stored colours change here; an option already painted keeps its look until it is next
// given a colour.
void frm_control_panel::resetWindowState() {
  m_speedNormalColour = QApplication::palette().color(QPalette::Active, QPalette::Button);
  m_speedHighlightColour = QColor(160, 160, 160);
  if (m_session.Windows().ResetChartWindowState) m_session.Windows().ResetChartWindowState();
}

void frm_control_panel::SetQuoteButtonsEnabled(bool enabled) {
  if (m_session.Windows().SetQuoteButtonsEnabled)
    m_session.Windows().SetQuoteButtonsEnabled(enabled);
}

void frm_control_panel::DisableQuoteButtons() { SetQuoteButtonsEnabled(false); }
void frm_control_panel::EnableQuoteButtons() { SetQuoteButtonsEnabled(true); }

// Readies the panel for newly opened data: speed, quote buttons and pause state go back to their
// start, then the picker gets the new range and date. The step number records how far it came, for
// the error message: 1 is the reset, 2 the date calculation, 5 the picker.
void frm_control_panel::InitControlPanelDates() {
  int step = 0;
  try {
    step = 1;
    ResetSpeed();
    DisableQuoteButtons();
    m_program.Session.TradingReserve = 2;
    // A data open has reset the session: nothing is left for Continue to save,
    // and the panel starts it as a new one, not paused.
    m_session.DiscardSession();
    ResumeSession();
    step = 2;
    m_dates = ComputePlayableDates(m_program.Market);
    step = 5;
    // The range is set from the empty one, so that no earlier limit stands in the way.
    m_datePicker->setDateRange(toQDate(m_dates.LastPlayableDate),
                               toQDate(m_dates.LastPlayableDate));
    m_datePicker->setDateRange(toQDate(m_dates.FirstPlayableDate),
                               toQDate(m_dates.LastPlayableDate));
    // The date is set after the range, so that it is held against the new limits and not the old
    // ones.
    m_datePicker->setDate(toQDate(m_dates.DefaultPlayDate));
  } catch (const platform::ProgramEnded&) {
    // The end of the program is no error, so it passes through without the message below.
    throw;
  } catch (const std::exception& error) {
    m_services.messageBox(std::string(error.what()) + " error in module no: D777" +
                              Lexo_RTString(kTextStepReached) + std::to_string(step) +
                              Lexo_RTString(kTextPleaseReport) + Lexo_RTString(kTextSupportSuffix),
                          platform::kMbOkOnly, "");
    EndProgram(1);
  }
}

// Puts the usable one of Play and Stop at the shared home and parks the other below it. With the
// home at (12, 82), playing moves Stop to (12, 82) and Play to (12, 2082).
void frm_control_panel::ShowPlayingButtons(bool playing) {
  QPushButton* shown = playing ? m_stop : m_play;
  QPushButton* parked = playing ? m_play : m_stop;
  shown->move(m_playHome);
  parked->move(m_playHome.x(), m_playHome.y() + kParkedOffset);
  m_startStop->setText(playing ? LanguageCaption(kTextStop, "Stop")
                               : LanguageCaption(kTextStart, "Start"));
}

void frm_control_panel::SetDatePickerEnabled(bool enabled) { m_datePicker->setEnabled(enabled); }

platform::CalendarDate frm_control_panel::DatePickerValue() const {
  return fromQDate(m_datePicker->date());
}

void frm_control_panel::SetDatePickerValue(const platform::CalendarDate& date) {
  m_datePicker->setDate(toQDate(date));
}

// The counterpart of ResumeSession for the buttons: Continue and the green bar button take the
// row, Pause and the gray one are parked. It leaves the IsPaused flag alone.
void frm_control_panel::showPausedButtons() {
  const int parked = m_pauseHome.y() + kParkedOffset;
  m_cont->move(m_pauseHome);
  moveTop(m_pause, parked);
  m_barGreen->move(m_barHome);
  moveTop(m_barGray, parked);
  m_pauseCont->setText(LanguageCaption(kTextPausedLabel, "Continue"));
}

// Restores the unpaused layout and clears the flag, but does not run the play loop;
// CommandCont_Click does that itself afterwards.
void frm_control_panel::ResumeSession() {
  WithErrorLocation("D567", [&] {
    if (m_engine.hooks().setMessageLine) m_engine.hooks().setMessageLine("", false);
    m_pause->move(m_pauseHome);
    m_barGray->move(m_barHome);
    m_pauseCont->setText(LanguageCaption(kTextPause, "Pause"));
    moveTop(m_cont, m_pauseHome.y() + kParkedOffset);
    moveTop(m_barGreen, m_pauseHome.y() + kParkedOffset);
  });
  m_program.Session.IsPaused = false;
}

void frm_control_panel::CommandPlay_Click() {
  m_session.CommandPlay();
  m_session.FinishExit();
}

void frm_control_panel::CommandStop_Click() { m_session.CommandStop(); }

void frm_control_panel::CommandPause_Click() {
  // A second Pause while already paused does nothing.
  if (!m_program.Session.IsPaused) PauseSession(m_program, m_engine.hooks());
}

void frm_control_panel::CommandCont_Click() {
  if (!CanStartReplay(m_program.Session) || m_session.Preparing()) return;
  // Each step has its own guard, so that a failure in one still lets the later ones and FinishExit
  // run.
  PassOverErrors([&] { ResumeSession(); });
  if (m_program.Session.IsPlaying) PassOverErrors([&] { m_engine.RunPlayLoop(); });
  // If IsPaused is set again here, the loop was left by a new pause and the session is kept for
  // the next Continue; otherwise the plot is ended.
  if (!m_program.Session.IsPaused) PassOverErrors([&] { m_session.EndThePlot(); });
  // A Stop confirmed in the wait in which the replay was paused.
  PassOverErrors([&] { m_session.EndStoppedPausedDay(); });
  m_session.FinishExit();
}

// The gray button stands in the row while the session is not paused; it only explains itself with
// two hint texts on separate lines.
void frm_control_panel::CommandBarGray_Click() {
  m_services.messageBox(Lexo_RTString(kTextBarGrayHint) + "\r\n" + Lexo_RTString(kTextBarGrayHint2),
                        platform::kMbInformation, "");
}

void frm_control_panel::CommandBarGreen_Click() {
  if (!CanStartReplay(m_program.Session) || m_session.Preparing()) return;
  SessionState& session = m_program.Session;
  // Both flags must be set before the loop runs: step mode on, and the pause lifted so that the
  // loop can advance.
  session.BarStepMode = true;
  session.IsPaused = false;
  // Clicks are still handled while the loop runs, so the button is disabled to keep a second click
  // from starting a loop inside this one.
  m_barGreen->setEnabled(false);
  if (session.IsPlaying) m_engine.RunPlayLoop();
  m_barGreen->setEnabled(true);
  // A disabled widget loses the keyboard focus; giving it back lets the user step again from the
  // keyboard.
  m_barGreen->setFocus();
  session.BarStepMode = false;
  // The session is paused again after the step, which also brings back the paused buttons for the
  // next one.
  PauseSession(m_program, m_engine.hooks());
  PassOverErrors([&] { m_session.EndStoppedPausedDay(); });
  m_session.FinishExit();
}

void frm_control_panel::CommandRewFF_Click() {
  SessionState& session = m_program.Session;
  // A rewind being applied, or a session being prepared, is let finish first.
  if (session.RewindApplying || m_session.Preparing()) return;
  session.BarStepMode = false;
  if (!session.IsPlaying) return;
  ReplayHooks& hooks = m_engine.hooks();
  // A missing dialog or a refused one ends the click before any rewind is applied.
  if (!hooks.rewindDialog || !hooks.rewindDialog()) return;
  m_engine.ApplyRewind();
  // Paused, the session goes to the target at once and pauses there: the book,
  // the quote, the charts and every display then show that one moment.
  if (session.IsPaused && CanStartReplay(session)) {
    // A replay that is not paused has its loop running already, so the loop is started here only
    // for a paused one. The pause is lifted to let it run, and PauseAtCatchUpEnd asks it to pause
    // again at the target.
    session.IsPaused = false;
    session.PauseAtCatchUpEnd = true;
    PassOverErrors([&] { m_engine.RunPlayLoop(); });
    // The request holds for this run only and must be cleared, or it would still stand in a later
    // one.
    session.PauseAtCatchUpEnd = false;
    if (!session.IsPaused) PassOverErrors([&] { m_session.EndThePlot(); });
    PassOverErrors([&] { m_session.EndStoppedPausedDay(); });
  }
  // An exit chosen while the rewind rebuilt a paused session's charts.
  m_session.FinishExit();
}

}  // namespace kesto
