// The control panel: the start-date picker, Play and Stop, Pause and Continue,
// the two bar buttons, the rewind button and the six speeds. It owns the
// program's replay engine; Play, Continue and the green bar button run the
// replay inside their click handlers, every other button speaks to a running
// replay through the session flags.
#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QDateEdit>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <array>
#include <optional>

#include "platform/services/services.h"
#include "platform/text/locale_text.h"
#include "simulator/forms/child_window.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/replay/session_start.h"
#include "simulator/shared/program.h"

namespace kesto {

inline constexpr int kTextBarGrayHint = 418;
inline constexpr int kTextBarGrayHint2 = 420;
inline constexpr int kTextStart = 390;
inline constexpr int kTextStop = 392;
inline constexpr int kTextPause = 404;
inline constexpr int kTextPausedLabel = 1352;

// Buttons that share a place: the one not in use lies this far below the row.
inline constexpr int kParkedOffset = 2000;

// The speeds, in the order of the panel's options.
enum class ReplaySpeed { RealTime, X1, X2, X3, X4, X5 };

// The start dates that the data allow: from two days after the first day of the
// data's last calendar year to its last day, and the date offered first (the last
// day when it is a weekday, else three days before it). The range never runs
// backwards, and the offered date lies inside it.
struct PlayableDates {
  platform::CalendarDate FirstPlayableDate;
  platform::CalendarDate LastPlayableDate;
  platform::CalendarDate DefaultPlayDate;
};
PlayableDates ComputePlayableDates(const MarketData& market);

// The start-date picker's calendar: the days outside its range (before the first
// or after the last playable day) are drawn greyed, as they cannot be picked.
class PlayableDaysCalendar final : public QCalendarWidget {
public:
  using QCalendarWidget::QCalendarWidget;
  // Draws `date`'s cell as the calendar shows it.
  void PaintDay(QPainter& painter, const QRect& rect, QDate date) const;

protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

class frm_control_panel final : public ChildWindow, public SessionPanel {
public:
  // The program's panel is made with the program's values and services and the main
  // window's session windows and hooks (simulator/app/shell_session.h).
  frm_control_panel(Program& program, platform::Services& services, SessionWindows windows,
                    ReplayHooks hooks);
  ~frm_control_panel() override;

  // Operations that other windows call on the panel.
  void ClearSpeedColours();
  void DisableQuoteButtons();
  void EnableQuoteButtons();
  void ResetSpeed() override;
  void InitControlPanelDates();

  // The buttons' click handlers.
  void CommandPlay_Click();
  void CommandStop_Click();
  void CommandPause_Click();
  void CommandCont_Click();
  void CommandBarGray_Click();
  void CommandBarGreen_Click();
  void CommandRewFF_Click();
  void SpeedOption_Click(ReplaySpeed speed);

  // SessionPanel.
  void ShowPlayingButtons(bool playing) override;
  void SetDatePickerEnabled(bool enabled) override;
  platform::CalendarDate DatePickerValue() const override;
  void SetDatePickerValue(const platform::CalendarDate& date) override;
  void SetQuoteButtonsEnabled(bool enabled) override;
  void ResumeSession() override;

  ReplayEngine& Engine() { return m_engine; }
  SessionControl& Session() { return m_session; }
  const PlayableDates& Dates() const { return m_dates; }
  QColor SpeedNormalColour() const { return m_speedNormalColour; }
  QColor SpeedHighlightColour() const { return m_speedHighlightColour; }
  // The back colour an option shows.
  QColor SpeedOptionColour(ReplaySpeed speed) const;
  QPushButton* SpeedOption(ReplaySpeed speed) const;
  // The place every shared button returns to.
  QPoint PlayHome() const { return m_playHome; }
  QPoint PauseHome() const { return m_pauseHome; }
  QPoint BarHome() const { return m_barHome; }

protected:
  void OnLoad() override;
  bool QueryUnload() override;
  // A press on the panel's free area drags the window, as its caption would.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void build();
  void ApplyLanguageTexts();
  // Gives each label the width its texts need in the language loaded, spreading
  // the button columns under them and widening the panel when they need it.
  void fitLabelsToTexts();
  void showPausedButtons();
  void setSpeedColour(QPushButton* option, const QColor& colour);
  void resetWindowState();

  Program& m_program;
  platform::Services& m_services;
  ReplayEngine m_engine;
  SessionControl m_session;

  QDateEdit* m_datePicker = nullptr;
  QLabel* m_dateLabel = nullptr;
  QPushButton* m_play = nullptr;
  QPushButton* m_stop = nullptr;
  QLabel* m_startStop = nullptr;
  QPushButton* m_pause = nullptr;
  QPushButton* m_cont = nullptr;
  QLabel* m_pauseCont = nullptr;
  QPushButton* m_barGray = nullptr;
  QPushButton* m_barGreen = nullptr;
  QLabel* m_barLabel = nullptr;
  QPushButton* m_rewFF = nullptr;
  QLabel* m_rewFFLabel = nullptr;
  std::array<QPushButton*, 6> m_speeds{};

  QPoint m_playHome;
  QPoint m_pauseHome;
  QPoint m_barHome;
  QColor m_speedNormalColour;
  QColor m_speedHighlightColour;
  PlayableDates m_dates;
  // Where a drag of the panel started: the mouse and the window, in the parent's
  // coordinates.
  std::optional<QPoint> m_dragStart;
  QPoint m_dragWindowStart;
};

}  // namespace kesto
